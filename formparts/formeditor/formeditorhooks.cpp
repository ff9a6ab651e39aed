/*
 * Passes each step that waits for the user to a runner if one is set, and otherwise to the
 * toolkit's own call. The runners sit in one object shared by the whole process, so a runner stays
 * in force for every form until it is replaced. An empty function tests as false, which is how a
 * null runner brings the default back.
 */
#include "formeditorhooks.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

namespace qdesigner_internal {

namespace {

struct Runners
{
    FormEditorHooks::DialogRunner dialog;
    FormEditorHooks::MenuRunner menu;
    FormEditorHooks::DragRunner drag;
};

Runners &runners()
{
    static Runners r;
    return r;
}

} // namespace

int FormEditorHooks::execDialog(QDialog *dialog)
{
    if (runners().dialog)
        return runners().dialog(dialog);
    return dialog->exec();
}

QAction *FormEditorHooks::execMenu(QMenu *menu, const QPoint &globalPos)
{
    if (runners().menu)
        return runners().menu(menu, globalPos);
    return menu->exec(globalPos);
}

Qt::DropAction FormEditorHooks::execDrag(const QDesignerDnDItems &items, QWidget *dragSource)
{
    if (runners().drag)
        return runners().drag(items, dragSource);
    return QDesignerMimeData::execDrag(items, dragSource);
}

void FormEditorHooks::setDialogRunner(const DialogRunner &runner)
{
    runners().dialog = runner;
}

void FormEditorHooks::setMenuRunner(const MenuRunner &runner)
{
    runners().menu = runner;
}

void FormEditorHooks::setDragRunner(const DragRunner &runner)
{
    runners().drag = runner;
}

} // namespace qdesigner_internal
