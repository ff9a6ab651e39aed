#ifndef SHEET_DELEGATE_H
#define SHEET_DELEGATE_H

#include "panelforge4_global.h"

#include <QtWidgets/QItemDelegate>

class QTreeView;

namespace qdesigner_internal {

// Draws the top-level rows of a tree view as push-button category bars
// with a branch indicator; child rows are drawn as usual.
class PANELFORGE4_EXPORT SheetDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    SheetDelegate(QTreeView *view, QWidget *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTreeView *m_view;
};

} // namespace qdesigner_internal

#endif
