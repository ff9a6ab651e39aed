// A widget plug-in for the form builder tests. PROBE_VARIANT tells the
// builds apart: each one's widget carries the variant in its object
// property "variant". PROBE_COLLECTION builds a collection of two widgets.
#include "qdesignercustomwidgetinterface.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtWidgets/QFrame>

namespace {

class ProbeWidget : public QDesignerCustomWidgetInterface
{
public:
    // The name passed here is the class word a builder looks the widget up by; the tests ask for
    // "probe" and "gauge_probe".
    explicit ProbeWidget(const QString &name) : m_name(name) { }

    QString name() const override { return m_name; }
    QString group() const override { return QStringLiteral("Probes"); }
    QString toolTip() const override { return QString(); }
    QString whatsThis() const override { return QString(); }
    QString includeFile() const override { return QString(); }
    QIcon icon() const override { return QIcon(); }
    bool isContainer() const override { return false; }
    // The new frame belongs to the parent, or to the caller when parent is null. It gets no object
    // name here, so naming it is left to the builder.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *widget = new QFrame(parent);
        widget->setProperty("variant", PROBE_VARIANT);
        return widget;
    }

private:
    QString m_name;
};

} // namespace

#ifdef PROBE_COLLECTION

class ProbeCollection : public QObject, public CustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PF_IID_CUSTOMWIDGETCOLLECTION)
    Q_INTERFACES(CustomWidgetCollectionInterface)
public:
    ProbeCollection() : m_first(QStringLiteral("probe")), m_second(QStringLiteral("gauge_probe")) { }
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override
    {
        // The method is const, which makes the members const as well, while the list wants plain
        // pointers, hence the casts. The pointers lead into this object: they last as long as the
        // collection does, and a caller must not delete them.
        return { const_cast<ProbeWidget *>(&m_first), const_cast<ProbeWidget *>(&m_second) };
    }

private:
    ProbeWidget m_first;
    ProbeWidget m_second;
};

#else

// The plug-in's root object is itself the widget description. QObject has to stay the first base
// class, because moc demands it.
class ProbePlugin : public QObject, public ProbeWidget
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PF_IID_CUSTOMWIDGET)
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    ProbePlugin() : ProbeWidget(QStringLiteral("probe")) { }
};

#endif

#include "probeplugin.moc"
