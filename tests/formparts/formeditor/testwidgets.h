// A compiled-in widget plug-in of the form editor tests: a widget with an
// enumeration whose first choice is stored as 1 and a text that can carry a
// binding (so that its reserved length travels with the screen), and a
// container with position values of its own. The tests are built with
// QT_STATICPLUGIN; this header imports the plug-in into the test program.
#ifndef TESTWIDGETS_H
#define TESTWIDGETS_H

#include "qdesignercustomwidgetinterface.h"
#include "qhmiwidget.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>

class TestGauge : public QHmiWidget
{
    Q_OBJECT
public:
    explicit TestGauge(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        addProperty(QStringLiteral("mode"), QStringLiteral("Mode"), QStringLiteral("Gauge"), QStringLiteral("uchar"),
                    QStringList{ QStringLiteral("off"), QStringLiteral("slow"), QStringLiteral("fast"),
                                 QStringLiteral("max") },
                    1, 0, false);
        addProperty(QStringLiteral("caption"), QStringLiteral("Caption"), QStringLiteral("Gauge"),
                    QStringLiteral("string"), QVariant(QStringLiteral("gauge")), true);
    }
};

class TestPanel : public QHmiWidget
{
    Q_OBJECT
public:
    explicit TestPanel(QWidget *parent = nullptr) : QHmiWidget(parent) { Init(); }
};

template <class Widget, bool Container>
class TestComponent : public QDesignerCustomWidgetInterface
{
public:
    explicit TestComponent(const QString &name) : m_name(name) { }
    QString name() const override { return m_name; }
    QString group() const override { return QStringLiteral("Test Widgets"); }
    QString toolTip() const override { return QString(); }
    QString whatsThis() const override { return QString(); }
    QString includeFile() const override { return QString(); }
    QIcon icon() const override { return QIcon(); }
    bool isContainer() const override { return Container; }
    QWidget *createWidget(QWidget *parent) override { return new Widget(parent); }

private:
    QString m_name;
};

class TestWidgetsPlugin : public QObject, public CustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidgetCollection")
    Q_INTERFACES(CustomWidgetCollectionInterface)
public:
    ~TestWidgetsPlugin() override { qDeleteAll(m_components); }
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_components; }

private:
    QList<QDesignerCustomWidgetInterface *> m_components{
        new TestComponent<TestGauge, false>(QStringLiteral("TestGauge")),
        new TestComponent<TestPanel, true>(QStringLiteral("TestPanel"))
    };
};

Q_IMPORT_PLUGIN(TestWidgetsPlugin)

#endif
