#ifndef QDESIGNER_FORMWINDOWMANAGER_H
#define QDESIGNER_FORMWINDOWMANAGER_H

#include "panelforge4_global.h"
#include "qdesignerformwindowmanagerinterface.h"

class QAction;
class QActionGroup;

namespace qdesigner_internal {

// Base of the form window manager: three action accessors that the derived
// manager fills in (none here), the signal sent after a screen's settings
// changed, and the plug-in information dialog.
class PANELFORGE4_EXPORT QDesignerFormWindowManager : public QDesignerFormWindowManagerInterface
{
    Q_OBJECT
public:
    explicit QDesignerFormWindowManager(QObject *parent = nullptr);
    ~QDesignerFormWindowManager() override;

    virtual QAction *actionDefaultPreview() const;
    virtual QActionGroup *actionGroupPreviewInStyle() const;
    virtual QAction *actionShowFormWindowSettingsDialog() const;

signals:
    void formWindowSettingsChanged(QDesignerFormWindowInterface *fw);

public slots:
    // Runs the plug-in information dialog modally over the core's window.
    void aboutPlugins();
};

} // namespace qdesigner_internal

#endif
