/*
 * Decides whether a typed key is answered with a warning instead of being left to the table's
 * usual editing.
 */
#include "celltyping.h"

#include "managersupport.h"

#include <QtGui/QKeyEvent>

bool managersupport::refuseTyping(QAbstractItemView *view, const QModelIndex &index,
                                  QAbstractItemView::EditTrigger trigger, const QEvent *event,
                                  const QString &title, const QString &refusal)
{
    // Keys that carry no text, such as the arrows, do not count as typing.
    if (refusal.isEmpty() || trigger != QAbstractItemView::AnyKeyPressed || !index.isValid() || !event
        || event->type() != QEvent::KeyPress || static_cast<const QKeyEvent *>(event)->text().isEmpty())
        return false;
    if (!view->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed) && !view->indexWidget(index))
        return false;
    showMessage(view, QMessageBox::Warning, title, refusal);
    return true;
}
