#ifndef CELLTYPING_H
#define CELLTYPING_H

#include <QtWidgets/QAbstractItemView>

class QEvent;
class QString;

namespace managersupport {

// For a table's edit(): a cell that takes no typing (its value is picked,
// fixed, or not used by its row) refuses what is typed into it with a
// message instead of dropping it. A key goes into the cell at `index` when
// it is typed there (trigger AnyKeyPressed) and the table starts editing on
// any key or the cell's editor is open (a read-only or disabled editor
// leaves the key to the table). When it does and `refusal`, why the cell
// takes no typing, is not empty, the refusal is shown as a warning under
// `title` and true returned: the key is used up. Otherwise false, and the
// table edits as usual.
bool refuseTyping(QAbstractItemView *view, const QModelIndex &index, QAbstractItemView::EditTrigger trigger,
                  const QEvent *event, const QString &title, const QString &refusal);

} // namespace managersupport

#endif // CELLTYPING_H
