#ifndef SHARED_UTILS_H
#define SHARED_UTILS_H

#include "panelforge4_global.h"

#include <QtCore/QString>

class QAction;
class QDesignerFormEditorInterface;
class QObject;
class QWidget;

namespace qdesigner_internal {

// The one channel of the form-editor libraries for warnings:
// "Designer: <message>" through the toolkit's warning output.
PANELFORGE4_EXPORT void designerWarning(const QString &message);

// The default object name for a class name: a leading "Q" or "K" before a
// capital is dropped, then the leading run of capitals is lowered
// (QLineEdit gives lineEdit, QHMIButton gives hmibutton).
PANELFORGE4_EXPORT QString qtify(const QString &name);

// The action triggered when a widget of a screen is activated: the
// preferred action of the widget's task-menu extension, else its first
// task action; then the same through the internal task-menu extension.
PANELFORGE4_EXPORT QAction *preferredEditAction(QDesignerFormEditorInterface *core,
                                                QWidget *managedWidget);

// True for objects the form editor made for a form window: they carry the
// dynamic property "_q_formEditorObject", whatever its value.
PANELFORGE4_EXPORT bool isFormEditorObject(const QObject *object);

// Switches a visible widget's painting off for the guard's lifetime; it
// restores only what it changed, so guards nest.
class PANELFORGE4_EXPORT UpdateBlocker
{
public:
    explicit UpdateBlocker(QWidget *w);
    ~UpdateBlocker();

private:
    Q_DISABLE_COPY(UpdateBlocker)
    QWidget *m_widget;
    bool m_enabled;
};

} // namespace qdesigner_internal

#endif
