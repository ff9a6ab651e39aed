// The plug-in information dialog reports on the core's plug-in manager and
// rescans through the designer's integration.

#include "plugindialog.h"
#include "pluginmanager.h"
#include "qdesigner_integration.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"

namespace qdesigner_internal {

namespace {

// Keeps no state of its own: each call looks up the plug-in manager or the integration afresh from
// the core it is given. One instance can therefore serve several cores, and a null core gives
// empty lists, an empty reason and no rescan.
class PluginManagerInformation : public PluginInformationSource
{
public:
    QStringList registeredPlugins(QDesignerFormEditorInterface *core) const override
    {
        const QDesignerPluginManager *manager = pluginManager(core);
        return manager ? manager->registeredPlugins() : QStringList();
    }

    QStringList failedPlugins(QDesignerFormEditorInterface *core) const override
    {
        const QDesignerPluginManager *manager = pluginManager(core);
        return manager ? manager->failedPlugins() : QStringList();
    }

    QString failureReason(QDesignerFormEditorInterface *core, const QString &path) const override
    {
        const QDesignerPluginManager *manager = pluginManager(core);
        return manager ? manager->failureReason(path) : QString();
    }

    // Asks the plug-in manager for the root object of the library at this path and lists the
    // widgets it offers. A path without an instance, or a root of neither interface below, gives
    // an empty list.
    QList<Component> components(QDesignerFormEditorInterface *core, const QString &path) const override
    {
        QList<Component> result;
        const QDesignerPluginManager *manager = pluginManager(core);
        QObject *root = manager ? manager->instance(path) : nullptr;
        QList<QDesignerCustomWidgetInterface *> widgets;
        // The single-widget interface is tried first, so a root that offers both interfaces is
        // listed as one widget.
        if (auto *c = qobject_cast<QDesignerCustomWidgetInterface *>(root))
            widgets.append(c);
        else if (auto *collection = qobject_cast<CustomWidgetCollectionInterface *>(root))
            widgets = collection->customWidgets();
        for (const QDesignerCustomWidgetInterface *c : std::as_const(widgets)) {
            if (c)
                result.append(Component{ c->name(), c->toolTip(), c->whatsThis(), c->icon() });
        }
        return result;
    }

    // True under the same condition in which updateCustomWidgetPlugins acts; with an integration
    // of another type that call does nothing.
    bool canUpdateCustomWidgetPlugins(QDesignerFormEditorInterface *core) const override
    {
        return integration(core) != nullptr;
    }

    void updateCustomWidgetPlugins(QDesignerFormEditorInterface *core) override
    {
        if (QDesignerIntegration *i = integration(core))
            i->updateCustomWidgetPlugins();
    }

private:
    static QDesignerPluginManager *pluginManager(QDesignerFormEditorInterface *core)
    {
        return core ? core->pluginManager() : nullptr;
    }

    static QDesignerIntegration *integration(QDesignerFormEditorInterface *core)
    {
        return qobject_cast<QDesignerIntegration *>(core ? core->integration() : nullptr);
    }
};

// Installed when the library is loaded; a program or test that installs a
// source of its own replaces it.
struct Installer
{
    Installer()
    {
        // Static because setInstance receives a bare pointer: the source has to outlive this
        // constructor.
        static PluginManagerInformation source;
        PluginInformationSource::setInstance(&source);
    }
};

// Its dynamic initialisation runs the constructor above; nothing else refers to this object.
const Installer installer;

} // namespace

} // namespace qdesigner_internal
