/*
 * Finds text in the cells of an item view by stepping through its model one place at a time,
 * forwards or backwards. searchStep() picks the starting cell, walkModel() steps and tests each
 * cell with cellMatches(), and a second walk from the far end covers the case where the first
 * finds nothing. The two step functions must stay exact mirrors of each other, or searching back
 * would visit cells in another order than searching on. The walk holds only a Place and asks the
 * model for the rest at each step.
 */
#include "itemviewfindwidget.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QRegularExpression>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {

// A place in the walk: the cell (row, column) below parent. Columns and
// rows may lie one step outside the level, as the walk's starting points do.
// The walk stays below root, the view's root index.
struct Place
{
    // Together with row and column this names a cell; an invalid parent means the model's top
    // level.
    QModelIndex parent;
    int row;
    int column;
    QModelIndex root;
};

// Both counts are needed: a level with rows but no columns has no cell to stand on.
bool hasChildLevel(const QAbstractItemModel *model, const QModelIndex &cell)
{
    return cell.isValid() && model->rowCount(cell) > 0 && model->columnCount(cell) > 0;
}

// Continues the forward walk after the cells of row and after the child
// levels of its cells in columns at and above belowColumn.
bool forwardAfterRow(const QAbstractItemModel *model, Place *p, int belowColumn)
{
    // The loop works on copies, so a false result leaves the caller's place as it was.
    QModelIndex parent = p->parent;
    int row = p->row;
    while (true) {
        // Levels are entered from right to left. With children below (0,0) and (0,1), the walk
        // goes (0,0), (0,1), the level below (0,1), the level below (0,0), then row 1.
        for (int c = belowColumn - 1; c >= 0; --c) {
            const QModelIndex cell = model->index(row, c, parent);
            if (hasChildLevel(model, cell)) {
                *p = {cell, 0, 0, p->root};
                return true;
            }
        }
        if (row + 1 < model->rowCount(parent)) {
            *p = {parent, row + 1, 0, p->root};
            return true;
        }
        // The second test ends the climb at the model's top when the starting place did not lie
        // below root.
        if (parent == p->root || !parent.isValid())
            return false;
        // This level is done: back to the parent cell's row.
        belowColumn = parent.column();
        // The row has to be taken before parent moves up. Together with the column just stored, it
        // makes the next round look only at levels to the left of the finished one.
        row = parent.row();
        parent = parent.parent();
    }
}

// Moves right within the row first. A start at column -1 therefore lands on column 0.
bool stepForward(const QAbstractItemModel *model, Place *p)
{
    const int columns = model->columnCount(p->parent);
    if (p->column + 1 < columns) {
        ++p->column;
        return true;
    }
    return forwardAfterRow(model, p, columns);
}

// The last place the forward walk visits in the block of a row: the cells
// and the levels below them.
Place lastOfRow(const QAbstractItemModel *model, QModelIndex parent, int row, const QModelIndex &root)
{
    // Goes down through the leftmost cell that has children, since its level is the one the
    // forward walk visits last, and there to the last row. It ends at the last cell of a row in
    // which no cell has children.
    while (true) {
        const int columns = model->columnCount(parent);
        bool descended = false;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex cell = model->index(row, c, parent);
            if (hasChildLevel(model, cell)) {
                parent = cell;
                row = model->rowCount(cell) - 1;
                descended = true;
                break;
            }
        }
        if (!descended)
            return {parent, row, columns - 1, root};
    }
}

// Undoes one stepForward(). At the first cell below root it returns false and leaves the place
// unchanged.
bool stepBackward(const QAbstractItemModel *model, Place *p)
{
    if (p->column > 0) {
        const int columns = model->columnCount(p->parent);
        // A start one past the end of a row continues with its last cell.
        p->column = std::min(p->column - 1, columns - 1);
        return true;
    }
    // The place before a row is the end of the previous row's whole block. A start at row 5 of a
    // level with 5 rows is first cut to 5 and then gives row 4.
    if (p->row > 0) {
        *p = lastOfRow(model, p->parent, std::min(p->row, model->rowCount(p->parent)) - 1, p->root);
        return true;
    }
    if (p->parent == p->root || !p->parent.isValid())
        return false;
    // Before the first row of a level: the level hangs below a parent cell,
    // after the levels of the cells to its right.
    const QModelIndex cell = p->parent;
    const QModelIndex grandParent = cell.parent();
    const int columns = model->columnCount(grandParent);
    // The nearest level to the right is the one visited just before this one. If there is none,
    // the step ends on the last cell of the parent's row, because a row's cells come before its
    // levels.
    for (int c = cell.column() + 1; c < columns; ++c) {
        const QModelIndex right = model->index(cell.row(), c, grandParent);
        if (hasChildLevel(model, right)) {
            *p = lastOfRow(model, right, model->rowCount(right) - 1, p->root);
            return true;
        }
    }
    *p = {grandParent, cell.row(), columns - 1, p->root};
    return true;
}

} // namespace

ItemViewFindWidget::ItemViewFindWidget(FindBarOptions flags, QWidget *parent)
    : AbstractFindWidget(flags, parent)
{
}

// Moves the event filter from the old view to the new one, so that only one view is watched at a
// time. Null stops the watching, and searches then do nothing.
void ItemViewFindWidget::watchItemView(QAbstractItemView *itemView)
{
    if (m_itemView)
        m_itemView->removeEventFilter(this);
    m_itemView = itemView;
    if (m_itemView)
        m_itemView->installEventFilter(this);
}

// Gives the keyboard back to the view before the base class does its part.
void ItemViewFindWidget::deactivate()
{
    if (m_itemView)
        m_itemView->setFocus(Qt::OtherFocusReason);
    AbstractFindWidget::deactivate();
}

// Counts the depth of both cells and settles the case where one hangs below the other. Otherwise
// it lifts the deeper cell to the other's depth and compares there. Equal indexes give false, as
// std::sort requires.
bool ItemViewFindWidget::indexLessThan(const QModelIndex &a, const QModelIndex &b)
{
    int depthA = 0;
    for (QModelIndex i = a.parent(); i.isValid(); i = i.parent()) {
        if (i == b)
            return true;
        ++depthA;
    }
    int depthB = 0;
    for (QModelIndex i = b.parent(); i.isValid(); i = i.parent()) {
        if (i == a)
            return false;
        ++depthB;
    }

    QModelIndex x = a;
    QModelIndex y = b;
    for (; depthA > depthB; --depthA)
        x = x.parent();
    for (; depthB > depthA; --depthB)
        y = y.parent();

    if (x.parent() == y.parent()) {
        if (x.row() != y.row())
            return x.row() < y.row();
        return x.column() < y.column();
    }

    // Both cells are now at the same depth with different parents. They climb together until those
    // parents share a level, at the latest the top one.
    while (x.parent().parent() != y.parent().parent()) {
        x = x.parent();
        y = y.parent();
    }
    const QModelIndex px = x.parent();
    const QModelIndex py = y.parent();
    if (px.row() != py.row())
        return px.row() < py.row();
    // The comparison is reversed because levels further right come first: cells below (0,1) sort
    // before cells below (0,0).
    return px.column() > py.column();
}

// Tests the display text, using the case and whole-word boxes as they are at this moment.
bool ItemViewFindWidget::cellMatches(const QModelIndex &index, const QString &text) const
{
    if (!index.isValid())
        return false;
    const QString display = index.data(Qt::DisplayRole).toString();
    const Qt::CaseSensitivity cs = caseBoxChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (wholeWordsBoxChecked()) {
        QRegularExpression::PatternOptions options;
        if (cs == Qt::CaseInsensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        // The text is escaped so that it is taken literally: a.b does not find axb. With the word
        // limits, cat is found in "the cat sat" but not in "category".
        const QRegularExpression rx(QLatin1String("\\b") + QRegularExpression::escape(text)
                                        + QLatin1String("\\b"),
                                    options);
        return rx.match(display).hasMatch();
    }
    return display.contains(text, cs);
}

// Needs a watched view with a model. Without skipAhead the starting cell counts as a candidate, so
// typing more letters can stay on the same cell. Returns an invalid index at the end of the walk;
// wrapping round is left to searchStep().
QModelIndex ItemViewFindWidget::walkModel(const QString &text, bool skipAhead, bool backward,
                                          const QModelIndex &parent, int row, int column) const
{
    const QAbstractItemModel *model = m_itemView->model();
    Place p{parent, row, column, m_itemView->rootIndex()};
    if (!skipAhead) {
        const QModelIndex start = model->index(row, column, parent);
        if (cellMatches(start, text))
            return start;
    }
    while (backward ? stepBackward(model, &p) : stepForward(model, &p)) {
        const QModelIndex cell = model->index(p.row, p.column, p.parent);
        if (cellMatches(cell, text))
            return cell;
    }
    return QModelIndex();
}

// Sets *wrapped only to true, and leaves both results untouched when there is no view or nothing
// in the model, so the caller has to initialise them.
void ItemViewFindWidget::searchStep(const QString &text, bool skipAhead, bool backward, bool *found,
                                    bool *wrapped)
{
    if (!m_itemView)
        return;
    const QAbstractItemModel *model = m_itemView->model();
    if (!model || !model->hasChildren())
        return;

    QModelIndex idx;
    const QItemSelectionModel *selection = m_itemView->selectionModel();
    // A repeated search starts from the end of the selection that faces its direction: the first
    // selected cell going back, the last going on.
    if (skipAhead && selection && selection->hasSelection()) {
        QModelIndexList selected = selection->selectedIndexes();
        std::sort(selected.begin(), selected.end(), indexLessThan);
        idx = backward ? selected.first() : selected.last();
    } else {
        idx = m_itemView->currentIndex();
    }

    *found = true;
    QModelIndex newIdx = idx;

    // Empty text counts as found and keeps the cell.
    if (!text.isEmpty()) {
        if (idx.isValid()) {
            int column = idx.column();
            const auto *tree = qobject_cast<const QTreeView *>(m_itemView);
            // Here the whole row is shown as current, so another hit in the same row would look
            // like no movement. Starting at the row's edge skips its remaining cells.
            if (skipAhead && tree && tree->allColumnsShowFocus())
                column = backward ? 0 : model->columnCount(idx.parent()) - 1;
            newIdx = walkModel(text, skipAhead, backward, idx.parent(), idx.row(), column);
        }

        // Also serves as the only walk when there was no starting cell.
        if (!newIdx.isValid()) {
            // These starts lie just outside the cells, hence skipAhead is true below. With 5 rows,
            // going back starts at (5,0) and first reaches the end of row 4's block; going on
            // starts at (0,-1) and first reaches (0,0).
            const int row = backward ? model->rowCount(m_itemView->rootIndex()) : 0;
            const int column = backward ? 0 : -1;
            newIdx = walkModel(text, true, backward, m_itemView->rootIndex(), row, column);
            if (newIdx.isValid()) {
                *wrapped = true;
            } else {
                *found = false;
                newIdx = idx;
            }
        }
    }

    if (!isVisible())
        show();

    // Without a hit this sets the starting cell again, so a failed search does not move the user.
    m_itemView->setCurrentIndex(newIdx);
}
