// Shared fixture of the widget box tests: a form-editor core built by the
// components library whose plug-in manager loads a few widget plug-ins of
// the build, copied into a temporary "modules" folder, beside the widget
// plug-ins compiled into the test (imported here; the tests are built with
// QT_STATICPLUGIN; each test imports them once with Q_IMPORT_PLUGIN).
#ifndef WIDGETBOXTEST_H
#define WIDGETBOXTEST_H

#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtPlugin>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>

#include <functional>

namespace wbtest {

// A compiled-in widget component with the group, text and icon given.
class Component : public QDesignerCustomWidgetInterface
{
public:
    using Maker = std::function<QWidget *(QWidget *)>;

    Component(const QString &name, const QString &group, const QString &text, const QIcon &icon, Maker maker,
              const QString &xml = QStringLiteral("default"))
        : m_name(name), m_group(group), m_text(text), m_icon(icon), m_maker(std::move(maker)), m_xml(xml)
    {
    }
    QString name() const override { return m_name; }
    QString group() const override { return m_group; }
    QString toolTip() const override { return QString(); }
    QString whatsThis() const override { return QString(); }
    QString includeFile() const override { return m_text; }
    QIcon icon() const override { return m_icon; }
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override { return m_maker ? m_maker(parent) : nullptr; }
    QString domXml() const override
    {
        return m_xml == QLatin1String("default") ? QDesignerCustomWidgetInterface::domXml() : m_xml;
    }

private:
    QString m_name;
    QString m_group;
    QString m_text;
    QIcon m_icon;
    Maker m_maker;
    QString m_xml;
};

inline QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

inline QWidget *makeFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    frame->setPalette(palette);
    return frame;
}

// A widget whose size hint (40 by 20) is below its minimum size hint in
// width (60 by 10).
class SizedWidget : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(40, 20); }
    QSize minimumSizeHint() const override { return QSize(60, 10); }
};

inline QWidget *makeSized(QWidget *parent)
{
    return new SizedWidget(parent);
}

// The build's plug-ins copied into a temporary modules folder.
class ModulesFolder
{
public:
    explicit ModulesFolder(const QStringList &modules)
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("modules"));
        const QString source = qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules/");
        for (const QString &module : modules) {
            const QString file = module + QStringLiteral(".so");
            if (!QFile::copy(source + file, path() + QLatin1Char('/') + file))
                qWarning("cannot copy %s", qPrintable(file));
        }
    }
    QString path() const { return m_dir.path() + QStringLiteral("/modules"); }

private:
    QTemporaryDir m_dir;
};

// The core as the designer builds it, its plug-ins read from `modules`.
struct Core
{
    explicit Core(const QStringList &modules = QStringList()) : folder(modules)
    {
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(nullptr);
        core->pluginManager()->setPluginPaths(QStringList() << folder.path());
        QDesignerComponents::initializePlugins(core);
    }
    ~Core() { delete core; }

    ModulesFolder folder;
    QDesignerFormEditorInterface *core = nullptr;

    Q_DISABLE_COPY(Core)
};

} // namespace wbtest

// Registered in this order: A (group "Switch", an icon of its own), B (no
// group, no icon: its widget is grabbed), C (group "Switch", neither icon
// nor widget), D ("[invisible]"), E (no XML), F (same text as A), G (group
// "Switch", a widget with size hints).
class TestBoxPlugins : public QObject, public CustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidgetCollection")
    Q_INTERFACES(CustomWidgetCollectionInterface)
public:
    ~TestBoxPlugins() override { qDeleteAll(m_components); }
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_components; }

private:
    QList<QDesignerCustomWidgetInterface *> m_components{
        new wbtest::Component(QStringLiteral("WbAlpha"), QStringLiteral("Switch"), QStringLiteral("Alpha"), wbtest::redIcon(),
                      wbtest::makeFrame),
        new wbtest::Component(QStringLiteral("WbBeta"), QString(), QString(), QIcon(), wbtest::makeFrame),
        new wbtest::Component(QStringLiteral("WbGamma"), QStringLiteral("Switch"), QStringLiteral("Gamma"), QIcon(),
                      nullptr),
        new wbtest::Component(QStringLiteral("WbDelta"), QStringLiteral("[invisible]"), QStringLiteral("Delta"), QIcon(),
                      wbtest::makeFrame),
        new wbtest::Component(QStringLiteral("WbEpsilon"), QStringLiteral("Switch"), QStringLiteral("Epsilon"), QIcon(),
                      wbtest::makeFrame, QString()),
        new wbtest::Component(QStringLiteral("WbZeta"), QStringLiteral("Switch"), QStringLiteral("Alpha"), QIcon(),
                      wbtest::makeFrame),
        new wbtest::Component(QStringLiteral("WbSized"), QStringLiteral("Switch"), QStringLiteral("Sized"),
                              wbtest::redIcon(), wbtest::makeSized),
    };
};



#endif
