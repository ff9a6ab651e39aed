#ifndef PLUGINDIALOG_H
#define PLUGINDIALOG_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtWidgets/QDialog>

class QDesignerFormEditorInterface;
class QTreeWidgetItem;

namespace qdesigner_internal {

class Ui_PluginDialog;

// What the plug-in dialog reports on: the plug-in files that loaded and the
// widget components each offers, the files that failed and why, and, where
// the designer's own integration runs, a rescan of the plug-in folders.
// The default source has no plug-in manager to ask: it lists nothing and
// offers no rescan; the designer installs one that reads its plug-in
// manager and integration.
class PANELFORGE4_EXPORT PluginInformationSource
{
public:
    struct Component
    {
        QString name;
        QString toolTip;
        QString whatsThis;
        QIcon icon;
    };

    virtual ~PluginInformationSource();

    virtual QStringList registeredPlugins(QDesignerFormEditorInterface *core) const;
    virtual QStringList failedPlugins(QDesignerFormEditorInterface *core) const;
    virtual QString failureReason(QDesignerFormEditorInterface *core, const QString &path) const;
    // The components of a loaded plug-in, in its order; none when its
    // library gives no instance or the instance offers no widgets.
    virtual QList<Component> components(QDesignerFormEditorInterface *core, const QString &path) const;
    // Whether a rescan is possible (the integration is the designer's own).
    virtual bool canUpdateCustomWidgetPlugins(QDesignerFormEditorInterface *core) const;
    virtual void updateCustomWidgetPlugins(QDesignerFormEditorInterface *core);
    // Entries of the widget database.
    virtual int widgetCount(QDesignerFormEditorInterface *core) const;

    static PluginInformationSource *instance();
    // Installs a source (not owned); null restores the default one.
    static void setInstance(PluginInformationSource *source);
};

// "Plugin Information": loaded and failed widget plug-ins, with Refresh.
class PANELFORGE4_EXPORT PluginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PluginDialog(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~PluginDialog() override;

    QDesignerFormEditorInterface *core() const { return m_core; }

private slots:
    void updateCustomWidgetPlugins();

private:
    void fillPluginTree();
    QTreeWidgetItem *addCategoryItem(const QString &label);
    QTreeWidgetItem *addPluginItem(QTreeWidgetItem *categoryItem, const QString &label, const QFont &font);
    void addComponentItem(QTreeWidgetItem *pluginItem, const QString &name, const QString &toolTip,
                          const QString &whatsThis, const QIcon &icon);
    QIcon componentIcon(const QIcon &icon) const;

    QDesignerFormEditorInterface *m_core;
    Ui_PluginDialog *m_ui;
};

} // namespace qdesigner_internal

#endif
