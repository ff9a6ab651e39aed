/*
 * Paints parentless indexes as buttons with a centred title and leaves nested ones to
 * QItemDelegate. Style, expansion and enabled state are read from the view at paint time, so the
 * view must outlive its use here.
 */
#include "sheet_delegate.h"

#include <QtCore/QAbstractItemModel>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QTreeView>

namespace qdesigner_internal {

SheetDelegate::SheetDelegate(QTreeView *view, QWidget *parent) : QItemDelegate(parent), m_view(view) { }

void SheetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    // An index without a model takes the standard path too, so the model can be used unchecked
    // below.
    if (!model || model->parent(index).isValid()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }

    QStyle *style = m_view->style();

    QStyleOptionButton buttonOption;
    // Without the focus flag the style draws no focus frame on the bar.
    buttonOption.state = option.state & ~QStyle::State_HasFocus;
    buttonOption.rect = option.rect;
    buttonOption.palette = option.palette;
    buttonOption.features = QStyleOptionButton::None;
    style->drawControl(QStyle::CE_PushButton, &buttonOption, painter, m_view);

    QStyleOption branchOption;
    const QRect &r = option.rect;
    // A 9 x 9 indicator 4 pixels in, vertically centred; the text starts
    // after it and keeps a 4-pixel margin on the right.
    const int indicatorSize = 9;
    // In a row 21 pixels high the top offset is (21 - 9) / 2 = 6.
    branchOption.rect = QRect(r.left() + 4, r.top() + (r.height() - indicatorSize) / 2, indicatorSize, indicatorSize);
    branchOption.palette = option.palette;
    branchOption.state = QStyle::State_Children;
    if (m_view->isExpanded(index))
        branchOption.state |= QStyle::State_Open;
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &branchOption, painter, m_view);

    // The indicator ends at 4 + 9 = 13, which leaves a gap of 5. A row 200 wide gives the text 200
    // - 22 = 178 pixels.
    const QRect textRect(r.left() + 18, r.top(), r.width() - 22, r.height());
    const QString text = option.fontMetrics.elidedText(model->data(index, Qt::DisplayRole).toString(),
                                                       Qt::ElideMiddle, textRect.width());
    style->drawItemText(painter, textRect, Qt::AlignCenter, option.palette, m_view->isEnabled(), text);
}

QSize SheetDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QItemDelegate::sizeHint(option, index) + QSize(2, 2);
}

} // namespace qdesigner_internal
