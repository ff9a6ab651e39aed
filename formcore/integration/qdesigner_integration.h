#ifndef QDESIGNER_INTEGRATION_H
#define QDESIGNER_INTEGRATION_H

#include "panelforge4_global.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintegrationinterface.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class QDesignerFormEditorInterface;
class QDesignerResourceBrowserInterface;

namespace qdesigner_internal {

class QDesignerIntegrationPrivate;
struct Selection;

// Ties the tool windows to the form windows: edits made in the property
// editor become undoable commands on the active form window, the property
// editor and the object inspector follow the active form window and its
// selection, the named gradients are loaded at start and saved at exit,
// and widget plug-ins are (re)loaded into the widget database and factory.
class PANELFORGE4_EXPORT QDesignerIntegration : public QDesignerIntegrationInterface
{
    Q_OBJECT
public:
    enum ResourceFileWatcherBehaviour {
        NoResourceFileWatcher = 0,
        ReloadResourceFileSilently = 1,
        PromptToReloadResourceFile = 2
    };

    explicit QDesignerIntegration(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~QDesignerIntegration() override;

    QWidget *containerWindow(QWidget *widget) const override;
    // No resource browser in this suite: null.
    virtual QDesignerResourceBrowserInterface *createResourceBrowser(QWidget *parent = nullptr);

    // The object the property editor shows, or null.
    QObject *propertyEditorObject();
    void getSelection(Selection &s);
    // "<class>::<property>" of the property under the property editor's
    // cursor, or the class alone.
    QString contextHelpId() const;

    ResourceFileWatcherBehaviour resourceFileWatcherBehaviour() const;
    void setResourceFileWatcherBehaviour(ResourceFileWatcherBehaviour behaviour);
    bool isResourceEditingEnabled() const;
    void setResourceEditingEnabled(bool enable);
    bool isSlotNavigationEnabled() const;
    void setSlotNavigationEnabled(bool enable);

    // Loads the plug-ins into the widget database and the widget factory
    // and records the default property values.
    static void initializePlugins(QDesignerFormEditorInterface *core);
    static void requestHelp(const QDesignerFormEditorInterface *core, const QString &manual,
                            const QString &document);

    void emitObjectNameChanged(QDesignerFormWindowInterface *formWindow, QObject *object, const QString &newName,
                               const QString &oldName);
    void emitNavigateToSlot(const QString &objectName, const QString &signalSignature,
                            const QStringList &parameterNames);
    void emitNavigateToSlot(const QString &slotSignature);

signals:
    void propertyChanged(QDesignerFormWindowInterface *formWindow, const QString &name, const QVariant &value);
    void objectNameChanged(QDesignerFormWindowInterface *formWindow, QObject *object, const QString &newName,
                           const QString &oldName);
    void helpRequested(const QString &manual, const QString &document);
    void navigateToSlot(const QString &objectName, const QString &signalSignature,
                        const QStringList &parameterNames);
    void navigateToSlot(const QString &slotSignature);

public slots:
    virtual void updateProperty(const QString &name, const QVariant &value, bool enableSubPropertyHandling);
    virtual void resetProperty(const QString &name);
    virtual void addDynamicProperty(const QString &name, const QVariant &value);
    virtual void removeDynamicProperty(const QString &name);
    virtual void updateActiveFormWindow(QDesignerFormWindowInterface *formWindow);
    virtual void setupFormWindow(QDesignerFormWindowInterface *formWindow);
    virtual void updateSelection();
    virtual void updateGeometry();
    virtual void activateWidget(QWidget *widget);
    // Rescans the plug-in folders and reloads the plug-in widgets.
    void updateCustomWidgetPlugins();

private slots:
    void updatePropertyPrivate(const QString &name, const QVariant &value);

private:
    void initialize();
    // The active form window when it has a selection, which is filled in.
    QDesignerFormWindowInterface *commandTarget(Selection &selection);

    QDesignerIntegrationPrivate *m_d;
};

} // namespace qdesigner_internal

#endif
