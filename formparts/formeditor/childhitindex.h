#ifndef CHILDHITINDEX_H
#define CHILDHITINDEX_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include <vector>

namespace qdesigner_internal {

// Where a point falls among the direct children of a widget, found in a grid
// of cells over it instead of by a look through every child: the toolkit's
// look at a point asks each child in turn, which on a screen of thousands of
// widgets is what each mouse move of a drag costs. It answers exactly what
// QWidget::childAt() answers for the state the children had when the index
// was made; it is made for a drag, during which the screen does not change,
// and made again when the number of children differs.
class PANELFORGECOMPONENTS4_EXPORT ChildHitIndex
{
public:
    explicit ChildHitIndex(QWidget *parent);

    QWidget *parent() const { return m_parent; }
    // Made for the parent as it is now (same children count).
    bool isCurrent() const;
    // QWidget::childAt(pos) of the parent (pos in its coordinates).
    QWidget *childAt(const QPoint &pos) const;
    // The topmost direct child of `parent` that takes the point, without
    // looking further down.
    static QWidget *topChildAt(const QWidget *parent, const QPoint &pos);

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect geometry;
    };

    QPointer<QWidget> m_parent;
    qsizetype m_childCount = 0;
    std::vector<Entry> m_entries; // stacking order, lowest first
    std::vector<std::vector<int>> m_cells;
    int m_columns = 0;
    int m_rows = 0;
};

} // namespace qdesigner_internal

#endif
