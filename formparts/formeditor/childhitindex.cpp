/*
 * Finds the child under a point by dividing the parent's rectangle into square cells of 32 pixels.
 * The constructor walks the children once and lists in each cell the entries whose rectangles
 * touch it. childAt() then tests the entries of a single cell and leaves any deeper search to the
 * hit widget's own childAt(). Positions are those stored at construction, while size and mask are
 * asked at each look-up.
 */
#include "childhitindex.h"

#include <QtGui/QRegion>

#include <algorithm>

namespace qdesigner_internal {

namespace {

constexpr int CellSize = 32;

// The point hits the widget as the toolkit sees it (pos in the widget's own
// coordinates): inside its rectangle and, unless told otherwise, its mask.
bool hits(const QWidget *w, const QPoint &pos)
{
    if (!w->rect().contains(pos))
        return false;
    if (w->testAttribute(Qt::WA_MouseNoMask))
        return true;
    const QRegion mask = w->mask();
    return mask.isEmpty() || mask.contains(pos);
}

bool takesPoints(const QWidget *w)
{
    return !w->isWindow() && !w->isHidden() && !w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

ChildHitIndex::ChildHitIndex(QWidget *parent) : m_parent(parent)
{
    if (!parent)
        return;
    const QObjectList &children = parent->children();
    m_childCount = children.size();
    const QRect area = parent->rect();
    // Rounds up so that a partly covered last cell counts: a width of 100 gives (100 + 31) / 32 =
    // 4 columns.
    m_columns = std::max(1, (area.width() + CellSize - 1) / CellSize);
    m_rows = std::max(1, (area.height() + CellSize - 1) / CellSize);
    m_cells.resize(size_t(m_columns) * size_t(m_rows));
    for (QObject *child : children) {
        if (!child->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(child);
        if (!takesPoints(w))
            continue;
        // Clipping to the parent keeps the cell numbers below inside the grid for children that
        // stick out.
        const QRect r = w->geometry() & area;
        if (r.isEmpty())
            continue;
        const int index = int(m_entries.size());
        m_entries.push_back({ w, w->geometry() });
        // bottom() and right() are inclusive: a child at x 20 with width 50 ends at 69 and is
        // listed in columns 0 to 2.
        for (int row = r.top() / CellSize; row <= r.bottom() / CellSize; ++row) {
            for (int column = r.left() / CellSize; column <= r.right() / CellSize; ++column)
                m_cells[size_t(row) * size_t(m_columns) + size_t(column)].push_back(index);
        }
    }
}

QWidget *ChildHitIndex::topChildAt(const QWidget *parent, const QPoint &pos)
{
    const QObjectList &children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(*it);
        if (takesPoints(w) && hits(w, pos - w->pos()))
            return w;
    }
    return nullptr;
}

bool ChildHitIndex::isCurrent() const
{
    return m_parent && m_parent->children().size() == m_childCount;
}

QWidget *ChildHitIndex::childAt(const QPoint &pos) const
{
    if (!m_parent || !m_parent->rect().contains(pos))
        return nullptr;
    const std::vector<int> &cell = m_cells[size_t(pos.y() / CellSize) * size_t(m_columns) + size_t(pos.x() / CellSize)];
    // Indices were added in stacking order, so the backward walk meets the topmost child first.
    for (auto it = cell.crbegin(); it != cell.crend(); ++it) {
        const Entry &entry = m_entries[size_t(*it)];
        QWidget *w = entry.widget;
        // The guarded pointer is null once the child has been deleted.
        if (!w || !entry.geometry.contains(pos))
            continue;
        const QPoint inner = pos - entry.geometry.topLeft();
        if (!hits(w, inner))
            continue;
        if (QWidget *deeper = w->childAt(inner))
            return deeper;
        return w;
    }
    return nullptr;
}

} // namespace qdesigner_internal
