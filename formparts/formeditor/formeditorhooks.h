#ifndef FORMEDITORHOOKS_H
#define FORMEDITORHOOKS_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_dnditem.h"

#include <QtCore/QPoint>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace qdesigner_internal {

// The steps of the form editor that wait for the user: modal dialogs,
// context menus and drags. Each runs through a replaceable runner, so that
// a host without a user (a test, a script) can answer it. A null runner
// restores the toolkit's own behaviour.
class PANELFORGECOMPONENTS4_EXPORT FormEditorHooks
{
public:
    using DialogRunner = std::function<int(QDialog *)>;
    using MenuRunner = std::function<QAction *(QMenu *, const QPoint &)>;
    using DragRunner = std::function<Qt::DropAction(const QDesignerDnDItems &, QWidget *)>;

    // QDialog::exec().
    static int execDialog(QDialog *dialog);
    // QMenu::exec() at a global position.
    static QAction *execMenu(QMenu *menu, const QPoint &globalPos);
    // QDesignerMimeData::execDrag().
    static Qt::DropAction execDrag(const QDesignerDnDItems &items, QWidget *dragSource);

    static void setDialogRunner(const DialogRunner &runner);
    static void setMenuRunner(const MenuRunner &runner);
    static void setDragRunner(const DragRunner &runner);
};

} // namespace qdesigner_internal

#endif
