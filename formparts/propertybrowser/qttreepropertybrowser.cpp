/*
 * Shows properties as a tree with columns for name, value and marker, and lets the user edit
 * values in place. Insertions, removals and changes of browser items reach the private class,
 * which ties each item to its row through two opposite maps. The view turns keys and clicks into
 * edits, the delegate creates editors and paints cells, and both find the property through the
 * private class. Their pointer to it is cleared when the browser is destroyed, so it is tested
 * before use. The current item is synchronized in both directions, with guards that stop an echo.
 */
#include "qttreepropertybrowser.h"
#include "qttreepropertybrowser_p.h"

#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>

namespace {
// Used both as the width of column 2 and as the clickable strip at the left edge of rows without
// value.
const int MarkerColumnWidth = 20;

// What a row shows of a text: no row is wider than this many characters,
// and a longer text, laid out whole at every change of it (each key typed
// into it), would hold the window in proportion to its length. A
// character of two code units is not cut in two.
QString shownInRow(const QString &text)
{
    // Counted in UTF-16 code units. A text of exactly 1000 is returned unchanged; one of 1001 is
    // cut to 1000 units plus the ellipsis.
    constexpr qsizetype shownLength = 1000;
    if (text.size() <= shownLength)
        return text;
    qsizetype length = shownLength;
    // If the unit at index 999 opens a surrogate pair, its second half would fall beyond the cut,
    // so the pair is dropped whole and 999 units remain.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

// The branch indicator shown in column 0 of rows without value: closed in
// the Off state, open in the On state.
QIcon drawIndicatorIcon(const QPalette &palette, QStyle *style)
{
    QPixmap pix(14, 14);
    pix.fill(Qt::transparent);
    QStyleOption branchOption;
    // The 9 by 9 indicator starts 2 pixels in, which leaves a margin inside the 14 by 14 picture.
    branchOption.rect = QRect(2, 2, 9, 9);
    branchOption.palette = palette;
    branchOption.state = QStyle::State_Children;

    QPainter p;
    p.begin(&pix);
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &branchOption, &p);
    // The painter has to be finished before the pixmap goes into the icon and before it is filled
    // anew below.
    p.end();
    QIcon rc;
    rc.addPixmap(pix, QIcon::Normal, QIcon::Off);
    // The same picture is registered for Selected, so that the icon is not tinted when its row is
    // selected.
    rc.addPixmap(pix, QIcon::Selected, QIcon::Off);

    branchOption.state |= QStyle::State_Open;
    // The pixmap is used again for the open state and must be wiped first, or both indicators
    // would lie on top of each other.
    pix.fill(Qt::transparent);
    p.begin(&pix);
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &branchOption, &p);
    p.end();
    rc.addPixmap(pix, QIcon::Normal, QIcon::On);
    rc.addPixmap(pix, QIcon::Selected, QIcon::On);
    return rc;
}

QColor gridLineColor(const QStyleOptionViewItem &option)
{
    // The style hint comes back as an int that carries an RGB value, hence the cast before the
    // colour is built.
    return QColor(static_cast<QRgb>(QApplication::style()->styleHint(QStyle::SH_Table_GridLineColor, &option)));
}

// Two flags tested together: the callers compare the masked result with the whole mask, since a
// plain non-zero test would pass with just one of them set.
const Qt::ItemFlags EditableAndEnabled = Qt::ItemIsEditable | Qt::ItemIsEnabled;

// Icons cannot be compared as values; the same picture has the same key.
// Setting an icon that is already shown would still repaint the cell.
void setIcon(QTreeWidgetItem *item, int column, const QIcon &icon)
{
    if (item->icon(column).cacheKey() != icon.cacheKey())
        item->setIcon(column, icon);
}
}

// -------------------------------------------------------- QtPropertyEditorView

QtPropertyEditorView::QtPropertyEditorView(QWidget *parent) : QTreeWidget(parent)
{
    // A double click on a header section fits that column to its contents.
    connect(header(), &QHeaderView::sectionDoubleClicked, this, &QTreeView::resizeColumnToContents);
}

void QtPropertyEditorView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    if (m_editorPrivate) {
        // An index without a property is treated as having a value, so it gets the normal
        // background and not the dark one.
        bool hasValue = true;
        if (const QtProperty *property = m_editorPrivate->indexToProperty(index))
            hasValue = property->hasValue();
        if (!hasValue && m_editorPrivate->markPropertiesWithoutValue()) {
            const QColor c = option.palette.color(QPalette::Dark);
            painter->fillRect(option.rect, c);
            // The base class paints alternating rows with AlternateBase; setting it to the same
            // colour keeps it from covering the dark fill on every second row.
            opt.palette.setColor(QPalette::AlternateBase, c);
        } else {
            const QColor c = m_editorPrivate->calculatedBackgroundColor(m_editorPrivate->indexToBrowserItem(index));
            if (c.isValid()) {
                painter->fillRect(option.rect, c);
                // Alternate rows stay distinguishable under a custom colour: they get it 12
                // percent lighter, as the delegate does for its cells.
                opt.palette.setColor(QPalette::AlternateBase, c.lighter(112));
            }
        }
    }
    QTreeWidget::drawRow(painter, opt, index);
    painter->save();
    painter->setPen(QPen(gridLineColor(opt)));
    // The line takes the lowest pixel row of the item, drawn after the base class so that the
    // cells do not cover it; updateEditorGeometry leaves this pixel free.
    painter->drawLine(opt.rect.x(), opt.rect.bottom(), opt.rect.right(), opt.rect.bottom());
    painter->restore();
}

void QtPropertyEditorView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // While an editor is open these keys do not start another one and go on to the base class.
        if (m_editorPrivate && !m_editorPrivate->m_delegate->editedItem()) {
            if (const QTreeWidgetItem *item = currentItem()) {
                // columnCount counts the columns that hold data. updateItem fills column 1 only
                // for a property with value, so a row without value has one column and is not
                // edited.
                if (item->columnCount() >= 2 && (item->flags() & EditableAndEnabled) == EditableAndEnabled) {
                    event->accept();
                    QModelIndex index = currentIndex();
                    // The delegate creates editors in column 1 only, so a current cell in the name
                    // column is first moved to its neighbour.
                    if (index.column() == 0) {
                        index = index.sibling(index.row(), 1);
                        setCurrentIndex(index);
                    }
                    edit(index);
                    return;
                }
            }
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void QtPropertyEditorView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the current row and the selection are already up to date when
    // an edit starts below.
    QTreeWidget::mousePressEvent(event);
    if (!m_editorPrivate)
        return;
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(pos);
    if (!item)
        return;
    // The row under edit is left out so that a click does not restart its editor. The column is
    // taken from the header, which also holds when the view is scrolled sideways.
    if (item != m_editorPrivate->m_delegate->editedItem() && event->button() == Qt::LeftButton
        && header()->logicalIndexAt(pos.x()) == 1 && (item->flags() & EditableAndEnabled) == EditableAndEnabled) {
        editItem(item, 1);
    } else if (!m_editorPrivate->hasValue(item) && m_editorPrivate->markPropertiesWithoutValue() && !rootIsDecorated()) {
        // Reached only while the tree draws no branch controls of its own. Adding the header
        // offset turns the position into one of the scrolled content, so the strip moves along
        // with the row's left edge.
        if (pos.x() + header()->offset() < MarkerColumnWidth)
            m_editorPrivate->setRowExpanded(item, !m_editorPrivate->isRowExpanded(item));
    }
}

// Keeps the user's split between name and value when the view is resized;
// the marker column stays at its fixed width.
void QtPropertyEditorView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // A ratio of 0 stands for no layout yet: the sections do not hold a user's choice at this
    // point, so the first resize splits the space evenly.
    if (m_ratio == 0.0f) {
        m_ratio = 1.0f;
    } else {
        // The ratio is read back from the header before the sections are resized, so a divider
        // dragged since the last resize is taken over.
        const int w0 = header()->sectionSize(0);
        const int w1 = header()->sectionSize(1);
        // A section of width 0 would give a division by zero or a ratio of 0, which means unset;
        // the last ratio is kept instead.
        if (w0 <= 0 || w1 <= 0)
            return;
        m_ratio = float(w0) / float(w1);
    }
    const int width = event->size().width();
    if (width <= MarkerColumnWidth)
        return;
    const float available = float(width - MarkerColumnWidth);
    // With sections of 200 and 100 the ratio is 2. A new width of 620 leaves 600 after the marker
    // column, so the value gets 600 / 3 = 200 and the name 400.
    header()->resizeSection(1, int(available / (m_ratio + 1.0f)));
    header()->resizeSection(0, int(m_ratio * available / (m_ratio + 1.0f)));
}

// ---------------------------------------------------- QtPropertyEditorDelegate

QWidget *QtPropertyEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &index) const
{
    // Only the value column is edited in place; the marker column is handled by slotItemClicked.
    if (index.column() != 1 || !m_editorPrivate)
        return nullptr;
    QtProperty *property = m_editorPrivate->indexToProperty(index);
    QTreeWidgetItem *item = m_editorPrivate->indexToItem(index);
    if (!property || !item || !(item->flags() & Qt::ItemIsEnabled))
        return nullptr;
    QWidget *editor = m_editorPrivate->createEditor(property, parent);
    if (!editor)
        return nullptr;
    editor->setAutoFillBackground(true);
    // createEditor is const by its interface, while an event filter has to be a non-const object,
    // hence the cast. The filter leads to eventFilter below.
    editor->installEventFilter(const_cast<QtPropertyEditorDelegate *>(this));
    // Connected before the maps are filled, so that their entries go away with the editor, whoever
    // deletes it.
    connect(editor, &QObject::destroyed, this, &QtPropertyEditorDelegate::slotEditorDestroyed);
    m_propertyToEditor[property] = editor;
    m_editorToProperty[editor] = property;
    // The destroyed signal delivers a QObject whose widget part no longer exists, so it cannot be
    // cast back; this map gives the widget pointer for it.
    m_objectToEditor[editor] = editor;
    // The view reads this row to decide whether a key or click may open an editor.
    m_editedItem = item;
    m_editedWidget = editor;
    return editor;
}

void QtPropertyEditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    // One pixel is left free at the bottom for the horizontal grid line painted by drawRow.
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

void QtPropertyEditorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    bool hasValue = true;
    QtProperty *property = m_editorPrivate ? m_editorPrivate->indexToProperty(index) : nullptr;
    if (property)
        hasValue = property->hasValue();
    QStyleOptionViewItem opt = option;
    // A modified property is shown in bold: with a value just its name, without a value every cell
    // of the row.
    if (((m_editorPrivate && index.column() == 0) || !hasValue) && property && property->isModified()) {
        opt.font.setBold(true);
        // The metrics are computed again because the old ones belong to the regular font and would
        // misplace or cut the bold text.
        opt.fontMetrics = QFontMetrics(opt.font);
    }
    QColor c;
    if (m_editorPrivate) {
        if (!hasValue && m_editorPrivate->markPropertiesWithoutValue()) {
            c = opt.palette.color(QPalette::Dark);
            // The text changes together with the dark background, to stay readable on it.
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::BrightText));
        } else {
            // Finds the colour of the nearest coloured ancestor when the item has none itself; an
            // invalid colour means that nothing is filled.
            c = m_editorPrivate->calculatedBackgroundColor(m_editorPrivate->indexToBrowserItem(index));
            if (c.isValid() && (opt.features & QStyleOptionViewItem::Alternate))
                c = c.lighter(112);
        }
    }
    if (c.isValid())
        painter->fillRect(option.rect, c);
    // Removed so that the base class draws no focus frame around the single cell.
    opt.state &= ~QStyle::State_HasFocus;
    QItemDelegate::paint(painter, opt, index);

    opt.palette.setCurrentColorGroup(QPalette::Active);
    painter->save();
    painter->setPen(QPen(gridLineColor(opt)));
    // The divider is left out after the visually last column and in rows without value, which so
    // appear as one undivided band.
    if (!m_editorPrivate || (!m_editorPrivate->lastColumn(index.column()) && hasValue)) {
        // In a right-to-left layout the next column lies to the left, so the line moves to the
        // left edge.
        const int right = (option.direction == Qt::LeftToRight) ? option.rect.right() : option.rect.left();
        painter->drawLine(right, option.rect.y(), right, option.rect.bottom());
    }
    painter->restore();
}

QSize QtPropertyEditorDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Adds room around the text, part of which is taken by the grid lines.
    return QItemDelegate::sizeHint(option, index) + QSize(5, 6);
}

bool QtPropertyEditorDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto *fe = static_cast<QFocusEvent *>(event);
        // The base class commits and closes an editor that loses focus. When just the active
        // window changes, the event is kept from it, so the editor stays open while the user is in
        // another window.
        if (fe->reason() == Qt::ActiveWindowFocusReason)
            return false;
    }
    return QItemDelegate::eventFilter(object, event);
}

void QtPropertyEditorDelegate::closeEditor(QtProperty *property)
{
    // Deletion is deferred because this may be called from within the editor's own signal. The
    // maps keep their entries until slotEditorDestroyed runs.
    if (QWidget *editor = m_propertyToEditor.value(property, nullptr))
        editor->deleteLater();
}

void QtPropertyEditorDelegate::forgetRow(QTreeWidgetItem *row)
{
    // Called before the row is deleted. The editor may live a little longer, and a dangling row
    // pointer here could equal the address of a new row.
    if (m_editedItem == row)
        m_editedItem = nullptr;
}

// The editor is being destroyed; it is only looked up, never used.
void QtPropertyEditorDelegate::slotEditorDestroyed(QObject *object)
{
    QWidget *editor = m_objectToEditor.take(object);
    if (editor) {
        const auto it = m_editorToProperty.find(editor);
        if (it != m_editorToProperty.end()) {
            // A newer editor may already be registered for the same property while the old one
            // waits for deletion; its entry must not be removed by the old one's end.
            if (m_propertyToEditor.value(it.value(), nullptr) == editor)
                m_propertyToEditor.remove(it.value());
            m_editorToProperty.erase(it);
        }
    }
    // Likewise the edited row is reset only by the editor that is still the current one.
    if (editor && m_editedWidget == editor) {
        m_editedWidget = nullptr;
        m_editedItem = nullptr;
    }
}

// ----------------------------------------------- QtTreePropertyBrowserPrivate

void QtTreePropertyBrowserPrivate::init()
{
    QtTreePropertyBrowser *q = q_ptr;
    auto *layout = new QHBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    m_treeWidget = new QtPropertyEditorView(q);
    m_treeWidget->setEditorPrivate(this);
    m_treeWidget->setIconSize(QSize(18, 18));
    layout->addWidget(m_treeWidget);

    // The columns must exist before their sections are given modes and sizes below.
    m_treeWidget->setColumnCount(3);
    m_treeWidget->setHeaderLabels({QtTreePropertyBrowser::tr("Property"), QtTreePropertyBrowser::tr("Value"), QString()});
    m_treeWidget->setAlternatingRowColors(true);
    // The tree itself reacts only to the platform's edit key; Return, Enter, Space and clicks are
    // handled by the view's own event functions.
    m_treeWidget->setEditTriggers(QAbstractItemView::EditKeyPressed);

    m_delegate = new QtPropertyEditorDelegate(q);
    m_delegate->setEditorPrivate(this);
    m_treeWidget->setItemDelegate(m_delegate);

    QHeaderView *header = m_treeWidget->header();
    // The last section is the narrow marker column, so it must not take up the remaining width;
    // resizeEvent shares that out between the other two.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    // The toolkit's smallest section is wider than the marker column.
    if (header->minimumSectionSize() > MarkerColumnWidth)
        header->setMinimumSectionSize(MarkerColumnWidth);
    header->resizeSection(2, MarkerColumnWidth);
    header->setSectionResizeMode(2, QHeaderView::Fixed);

    // Drawn once with the palette and style of this moment and then shared by the rows that show
    // it.
    m_expandIcon = drawIndicatorIcon(q->palette(), q->style());

    QObject::connect(m_treeWidget, &QTreeView::collapsed, q, &QtTreePropertyBrowser::slotCollapsed);
    QObject::connect(m_treeWidget, &QTreeView::expanded, q, &QtTreePropertyBrowser::slotExpanded);
    QObject::connect(m_treeWidget, &QTreeWidget::currentItemChanged, q, &QtTreePropertyBrowser::slotCurrentTreeItemChanged);
    QObject::connect(m_treeWidget, &QTreeWidget::itemClicked, q, &QtTreePropertyBrowser::slotItemClicked);
    // The browser's own signal comes back to it here, so that a current item set from code also
    // moves the current row of the tree.
    QObject::connect(q, &QtAbstractPropertyBrowser::currentItemChanged, q, &QtTreePropertyBrowser::slotCurrentBrowserItemChanged);
}

QtBrowserItem *QtTreePropertyBrowserPrivate::currentItem() const
{
    if (QTreeWidgetItem *treeItem = m_treeWidget->currentItem())
        return m_itemToIndex.value(treeItem, nullptr);
    return nullptr;
}

void QtTreePropertyBrowserPrivate::setCurrentItem(QtBrowserItem *browserItem, bool block)
{
    // The earlier state is restored instead of plain unblocking, which keeps an outer block in
    // force.
    const bool blocked = block ? m_treeWidget->blockSignals(true) : false;
    // A null item, or one without a row, clears the current row.
    m_treeWidget->setCurrentItem(browserItem ? m_indexToItem.value(browserItem, nullptr) : nullptr);
    if (block)
        m_treeWidget->blockSignals(blocked);
}

bool QtTreePropertyBrowserPrivate::isRowExpanded(QTreeWidgetItem *row) const
{
    // Expansion is kept in two places: by the tree for rows with children, and in m_expandedLeaves
    // for rows without.
    return row->isExpanded() || m_expandedLeaves.contains(row);
}

void QtTreePropertyBrowserPrivate::setRowExpanded(QTreeWidgetItem *row, bool expanded)
{
    // A row without children cannot show its state in the tree, so it is remembered here;
    // propertyInserted passes it on when the first child arrives.
    if (row->childCount() == 0) {
        if (expanded)
            m_expandedLeaves.insert(row);
        else
            m_expandedLeaves.remove(row);
        return;
    }
    row->setExpanded(expanded);
}

QtProperty *QtTreePropertyBrowserPrivate::indexToProperty(const QModelIndex &index) const
{
    QTreeWidgetItem *item = m_treeWidget->indexToItem(index);
    QtBrowserItem *idx = m_itemToIndex.value(item, nullptr);
    return idx ? idx->property() : nullptr;
}

QtBrowserItem *QtTreePropertyBrowserPrivate::indexToBrowserItem(const QModelIndex &index) const
{
    QTreeWidgetItem *item = m_treeWidget->indexToItem(index);
    return m_itemToIndex.value(item, nullptr);
}

QTreeWidgetItem *QtTreePropertyBrowserPrivate::indexToItem(const QModelIndex &index) const
{
    return m_treeWidget->indexToItem(index);
}

bool QtTreePropertyBrowserPrivate::lastColumn(int column) const
{
    // Compares the visual position, since the order on screen can differ from the logical column
    // numbers.
    return m_treeWidget->header()->visualIndex(column) == m_treeWidget->columnCount() - 1;
}

void QtTreePropertyBrowserPrivate::closeEditors(QTreeWidgetItem *item) const
{
    // Closes by property, then descends, so editors on deeper levels are found as well; a property
    // without an open editor is passed over.
    if (QtBrowserItem *browserItem = m_itemToIndex.value(item, nullptr))
        m_delegate->closeEditor(browserItem->property());
    const int childCount = item->childCount();
    for (int i = 0; i < childCount; ++i)
        closeEditors(item->child(i));
}

// The toolkit clears the enabled flag of the rows below a disabled row
// itself; the editors of the whole subtree are closed here.
void QtTreePropertyBrowserPrivate::disableItem(QTreeWidgetItem *item) const
{
    // An already disabled row ends the call, so its subtree is not walked again.
    const Qt::ItemFlags flags = item->flags();
    if (!(flags & Qt::ItemIsEnabled))
        return;
    item->setFlags(flags & ~Qt::ItemIsEnabled);
    closeEditors(item);
}

// Enables a row and the rows below it whose properties are enabled; a
// disabled sub-property keeps itself and its subtree disabled.
void QtTreePropertyBrowserPrivate::enableItem(QTreeWidgetItem *item) const
{
    item->setFlags(item->flags() | Qt::ItemIsEnabled);
    const int childCount = item->childCount();
    for (int i = 0; i < childCount; ++i) {
        QTreeWidgetItem *child = item->child(i);
        QtBrowserItem *browserItem = m_itemToIndex.value(child, nullptr);
        if (browserItem && browserItem->property()->isEnabled())
            enableItem(child);
        else
            child->setFlags(child->flags() & ~Qt::ItemIsEnabled);
    }
}

bool QtTreePropertyBrowserPrivate::hasValue(QTreeWidgetItem *item) const
{
    // A row that is not in the map counts as having no value.
    QtBrowserItem *browserItem = m_itemToIndex.value(item, nullptr);
    return browserItem && browserItem->property()->hasValue();
}

void QtTreePropertyBrowserPrivate::propertyInserted(QtBrowserItem *index, QtBrowserItem *afterIndex)
{
    QTreeWidgetItem *afterItem = afterIndex ? m_indexToItem.value(afterIndex, nullptr) : nullptr;
    // Parents are expected to have their row before their children do; without a parent row the
    // new one lands on the top level.
    QTreeWidgetItem *parentItem = index->parent() ? m_indexToItem.value(index->parent(), nullptr) : nullptr;

    QTreeWidgetItem *newItem = parentItem ? new QTreeWidgetItem(parentItem, afterItem)
                                          : new QTreeWidgetItem(m_treeWidget, afterItem);
    // Both maps have to be filled before updateItem, which looks the item up and would otherwise
    // leave the row blank.
    m_itemToIndex[newItem] = index;
    m_indexToItem[index] = newItem;

    // Each row gets the editable flag; whether it can really be edited is decided by its value
    // column and by createEditor.
    newItem->setFlags(newItem->flags() | Qt::ItemIsEditable);
    // A new row counts as expanded from the start, though it has no children yet.
    m_expandedLeaves.insert(newItem);
    // The first child turns a leaf into a parent: the remembered state is removed from the set and
    // handed to the tree. If the user had closed the leaf, remove() returns false and it stays
    // closed.
    if (parentItem && m_expandedLeaves.remove(parentItem))
        parentItem->setExpanded(true);
    updateItem(newItem);
}

void QtTreePropertyBrowserPrivate::propertyRemoved(QtBrowserItem *index)
{
    QTreeWidgetItem *item = m_indexToItem.value(index, nullptr);
    if (!item)
        return;
    // Clearing the current row before the deletion keeps the tree from moving on to a neighbour by
    // itself and reporting that as a choice.
    if (m_treeWidget->currentItem() == item)
        m_treeWidget->setCurrentItem(nullptr);
    // Tells each running slotItemClicked that its row is going away; the flag must be set while
    // the pointer can still be compared with a live row.
    for (RowWatch *watch : qAsConst(m_rowWatches)) {
        if (watch->row == item)
            watch->gone = true;
    }
    m_delegate->forgetRow(item);
    m_expandedLeaves.remove(item);

    delete item;

    m_indexToItem.remove(index);
    // The row is already deleted; its address serves only as a key. Without these removals a later
    // item at the same address would find old entries, such as a foreign background colour.
    m_itemToIndex.remove(item);
    m_indexToBackgroundColor.remove(index);
}

void QtTreePropertyBrowserPrivate::propertyChanged(QtBrowserItem *index)
{
    if (QTreeWidgetItem *item = m_indexToItem.value(index, nullptr))
        updateItem(item);
}

QIcon QtTreePropertyBrowserPrivate::markerIcon(QtProperty *property)
{
    // Two pictures are cached, index 0 for an empty dynamic property and 1 for a filled one.
    // Sharing them gives equal cache keys, so setIcon skips cells that already show the right one.
    QIcon &icon = m_markerIcons[property->isDynamicPropertyEmpty() ? 0 : 1];
    if (icon.isNull())
        icon = dynamicMarkerIcon(property);
    return icon;
}

void QtTreePropertyBrowserPrivate::updateItem(QTreeWidgetItem *item)
{
    QtBrowserItem *browserItem = m_itemToIndex.value(item, nullptr);
    if (!browserItem)
        return;
    QtProperty *property = browserItem->property();
    QIcon expandIcon;
    if (property->hasValue()) {
        const QString valueText = shownInRow(property->valueText());
        QString toolTip = property->toolTip();
        // The value text stands in for a missing tool tip; either one is shortened to the length
        // that a row shows.
        toolTip = toolTip.isEmpty() ? valueText : shownInRow(toolTip);
        item->setToolTip(1, toolTip);
        setIcon(item, 1, property->valueIcon());
        item->setText(1, valueText);
        if (property->propertyManager()->supportsDynamicProperty(property))
            setIcon(item, 2, markerIcon(property));
    } else if (markPropertiesWithoutValue() && !m_treeWidget->rootIsDecorated()) {
        // Only needed when the tree draws no branch controls for its top level; setRootIsDecorated
        // therefore refreshes these rows.
        expandIcon = m_expandIcon;
    }
    // For other rows the icon is null here, which removes an indicator left from an earlier
    // setting.
    setIcon(item, 0, expandIcon);
    item->setToolTip(0, property->displayName());
    item->setStatusTip(0, property->statusTip());
    item->setWhatsThis(0, property->whatsThis());
    item->setText(0, property->displayName());

    const bool wasEnabled = item->flags() & Qt::ItemIsEnabled;
    bool isEnabled = false;
    // A row is enabled only if its property and its parent row are. An enabled property below a
    // disabled row stays disabled until enableItem reaches it from above.
    if (property->isEnabled()) {
        QTreeWidgetItem *parent = item->parent();
        isEnabled = !parent || (parent->flags() & Qt::ItemIsEnabled);
    }
    // Acts on a real change only, since both functions walk the subtree.
    if (wasEnabled != isEnabled) {
        if (isEnabled)
            enableItem(item);
        else
            disableItem(item);
    }
    m_treeWidget->viewport()->update();
}

void QtTreePropertyBrowserPrivate::refreshRowsWithoutValue()
{
    // Works on a copy of the keys and looks each row up again, so a row that has left the map
    // meanwhile is skipped.
    const QList<QTreeWidgetItem *> rows = m_itemToIndex.keys();
    for (QTreeWidgetItem *row : rows) {
        QtBrowserItem *browserItem = m_itemToIndex.value(row, nullptr);
        if (browserItem && !browserItem->property()->hasValue())
            updateItem(row);
    }
}

QColor QtTreePropertyBrowserPrivate::calculatedBackgroundColor(QtBrowserItem *item) const
{
    // The nearest entry wins: with a red group and a blue child, everything below the child is
    // blue and the group's other rows are red.
    for (QtBrowserItem *i = item; i; i = i->parent()) {
        const auto it = m_indexToBackgroundColor.constFind(i);
        if (it != m_indexToBackgroundColor.cend())
            return it.value();
    }
    return QColor();
}

void QtTreePropertyBrowserPrivate::slotCollapsed(const QModelIndex &index)
{
    if (QTreeWidgetItem *item = indexToItem(index))
        emit q_ptr->collapsed(m_itemToIndex.value(item, nullptr));
}

void QtTreePropertyBrowserPrivate::slotExpanded(const QModelIndex &index)
{
    if (QTreeWidgetItem *item = indexToItem(index))
        emit q_ptr->expanded(m_itemToIndex.value(item, nullptr));
}

void QtTreePropertyBrowserPrivate::slotCurrentBrowserItemChanged(QtBrowserItem *item)
{
    // The flag is set while the change comes from the tree itself, which is then already in place.
    // Otherwise the row is set with the tree's signals blocked, so it does not report back.
    if (!m_browserChangedBlocked && item != currentItem())
        setCurrentItem(item, true);
}

void QtTreePropertyBrowserPrivate::slotCurrentTreeItemChanged(QTreeWidgetItem *newItem, QTreeWidgetItem *)
{
    QtBrowserItem *browserItem = newItem ? m_itemToIndex.value(newItem, nullptr) : nullptr;
    // Raised just around the call, because setCurrentItem can emit currentItemChanged, which leads
    // to slotCurrentBrowserItemChanged.
    m_browserChangedBlocked = true;
    q_ptr->setCurrentItem(browserItem);
    m_browserChangedBlocked = false;
}

// A click on the marker column edits the dynamic property. The edit may run
// a modal dialog whose outcome rebuilds the tree, so the row is refreshed
// only when it still exists afterwards.
void QtTreePropertyBrowserPrivate::slotItemClicked(QTreeWidgetItem *item, int column)
{
    if (column != 2)
        return;
    QtBrowserItem *browserItem = m_itemToIndex.value(item, nullptr);
    if (!browserItem)
        return;
    QtProperty *property = browserItem->property();
    QtAbstractPropertyManager *manager = property->propertyManager();
    if (!manager->supportsDynamicProperty(property))
        return;

    // The browser itself may be deleted while the dialog is open, and this object with it; the
    // guard turns null in that case.
    QPointer<QtTreePropertyBrowser> guard(q_ptr);
    // Lives on the stack while the list holds its address, so it must be taken out before the
    // function ends. A list is used because another click can be handled while this one is
    // waiting.
    RowWatch watch{item, false};
    m_rowWatches.append(&watch);
    manager->editDynamicProperty(property);
    // Nothing of this object may be touched any more, not even the list; it went away together
    // with the browser.
    if (!guard)
        return;
    m_rowWatches.removeOne(&watch);
    if (!watch.gone)
        updateItem(item);
}

void QtTreePropertyBrowserPrivate::editItem(QtBrowserItem *browserItem)
{
    if (QTreeWidgetItem *treeItem = m_indexToItem.value(browserItem, nullptr)) {
        // The cell is made current first, so that the browser's current item follows the edit.
        m_treeWidget->setCurrentItem(treeItem, 1);
        m_treeWidget->editItem(treeItem, 1);
    }
}

// ------------------------------------------------------- QtTreePropertyBrowser

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget *parent)
    : QtAbstractPropertyBrowser(parent), d_ptr(new QtTreePropertyBrowserPrivate(this))
{
    // Runs after d_ptr is set, because the slots connected in it go through d_ptr.
    d_ptr->init();
}

QtTreePropertyBrowser::~QtTreePropertyBrowser()
{
    // Nothing may reach this half-destroyed browser once its state is gone:
    // neither the managers nor the view and the delegate, which outlive it.
    stopTracking();
    // The view is deleted later by the base class as a child widget; signals it sends then would
    // reach slots that use the deleted d_ptr.
    d_ptr->m_treeWidget->disconnect(this);
    disconnect(this, &QtAbstractPropertyBrowser::currentItemChanged, this,
               &QtTreePropertyBrowser::slotCurrentBrowserItemChanged);
    // With a null pointer the view and the delegate fall back to plain painting and open no
    // editors.
    d_ptr->m_treeWidget->setEditorPrivate(nullptr);
    d_ptr->m_delegate->setEditorPrivate(nullptr);
    delete d_ptr;
}

int QtTreePropertyBrowser::indentation() const { return d_ptr->m_treeWidget->indentation(); }
void QtTreePropertyBrowser::setIndentation(int i) { d_ptr->m_treeWidget->setIndentation(i); }
bool QtTreePropertyBrowser::rootIsDecorated() const { return d_ptr->m_treeWidget->rootIsDecorated(); }

void QtTreePropertyBrowser::setRootIsDecorated(bool show)
{
    d_ptr->m_treeWidget->setRootIsDecorated(show);
    // The indicator icon depends on this setting, so the rows that may carry it are updated.
    d_ptr->refreshRowsWithoutValue();
}

bool QtTreePropertyBrowser::alternatingRowColors() const { return d_ptr->m_treeWidget->alternatingRowColors(); }
void QtTreePropertyBrowser::setAlternatingRowColors(bool enable) { d_ptr->m_treeWidget->setAlternatingRowColors(enable); }
bool QtTreePropertyBrowser::isHeaderVisible() const { return d_ptr->m_headerVisible; }

void QtTreePropertyBrowser::setHeaderVisible(bool visible)
{
    if (d_ptr->m_headerVisible == visible)
        return;
    d_ptr->m_headerVisible = visible;
    d_ptr->m_treeWidget->header()->setVisible(visible);
}

QtTreePropertyBrowser::ResizeMode QtTreePropertyBrowser::resizeMode() const { return d_ptr->m_resizeMode; }

void QtTreePropertyBrowser::setResizeMode(ResizeMode mode)
{
    if (d_ptr->m_resizeMode == mode)
        return;
    d_ptr->m_resizeMode = mode;
    QHeaderView::ResizeMode m = QHeaderView::Stretch;
    switch (mode) {
    case Interactive:
        m = QHeaderView::Interactive;
        break;
    case Fixed:
        m = QHeaderView::Fixed;
        break;
    case ResizeToContents:
        m = QHeaderView::ResizeToContents;
        break;
    // A value outside the enumeration is handled like Stretch.
    case Stretch:
    default:
        m = QHeaderView::Stretch;
        break;
    }
    QHeaderView *header = d_ptr->m_treeWidget->header();
    for (int i = 0; i < header->count(); ++i)
        header->setSectionResizeMode(i, m);
}

int QtTreePropertyBrowser::splitterPosition() const { return d_ptr->m_treeWidget->header()->sectionSize(0); }
void QtTreePropertyBrowser::setSplitterPosition(int position) { d_ptr->m_treeWidget->header()->resizeSection(0, position); }
bool QtTreePropertyBrowser::propertiesWithoutValueMarked() const { return d_ptr->m_markPropertiesWithoutValue; }

void QtTreePropertyBrowser::setPropertiesWithoutValueMarked(bool mark)
{
    if (d_ptr->m_markPropertiesWithoutValue == mark)
        return;
    d_ptr->m_markPropertiesWithoutValue = mark;
    // The rows need new icons, while the dark background is chosen at paint time and follows from
    // the repaint.
    d_ptr->refreshRowsWithoutValue();
    d_ptr->m_treeWidget->viewport()->update();
}

void QtTreePropertyBrowser::setBackgroundColor(QtBrowserItem *item, const QColor &color)
{
    // Colours are accepted only for items with a row, so propertyRemoved can clear every entry in
    // the end.
    if (!d_ptr->m_indexToItem.contains(item))
        return;
    // An invalid colour removes the entry, and the item takes the colour of its nearest coloured
    // ancestor again.
    if (color.isValid())
        d_ptr->m_indexToBackgroundColor[item] = color;
    else
        d_ptr->m_indexToBackgroundColor.remove(item);
    d_ptr->m_treeWidget->viewport()->update();
}

QColor QtTreePropertyBrowser::backgroundColor(QtBrowserItem *item) const
{
    // The item's own colour only, invalid if none was set; calculatedBackgroundColor includes the
    // ancestors.
    return d_ptr->m_indexToBackgroundColor.value(item);
}

QColor QtTreePropertyBrowser::calculatedBackgroundColor(QtBrowserItem *item) const
{
    return d_ptr->calculatedBackgroundColor(item);
}

bool QtTreePropertyBrowser::isExpanded(QtBrowserItem *item) const
{
    QTreeWidgetItem *treeItem = d_ptr->m_indexToItem.value(item, nullptr);
    // Also true for a row without children that is remembered as expanded.
    return treeItem && d_ptr->isRowExpanded(treeItem);
}

void QtTreePropertyBrowser::setExpanded(QtBrowserItem *item, bool expanded)
{
    if (QTreeWidgetItem *treeItem = d_ptr->m_indexToItem.value(item, nullptr))
        d_ptr->setRowExpanded(treeItem, expanded);
}

bool QtTreePropertyBrowser::isItemVisible(QtBrowserItem *item) const
{
    QTreeWidgetItem *treeItem = d_ptr->m_indexToItem.value(item, nullptr);
    // Looks at the row's own hidden flag, so a row inside a collapsed parent still counts as
    // visible.
    return treeItem && !treeItem->isHidden();
}

void QtTreePropertyBrowser::setItemVisible(QtBrowserItem *item, bool visible)
{
    if (QTreeWidgetItem *treeItem = d_ptr->m_indexToItem.value(item, nullptr))
        treeItem->setHidden(!visible);
}

void QtTreePropertyBrowser::editItem(QtBrowserItem *item) { d_ptr->editItem(item); }

void QtTreePropertyBrowser::itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem)
{
    d_ptr->propertyInserted(item, afterItem);
}

void QtTreePropertyBrowser::itemRemoved(QtBrowserItem *item) { d_ptr->propertyRemoved(item); }
void QtTreePropertyBrowser::itemChanged(QtBrowserItem *item) { d_ptr->propertyChanged(item); }

void QtTreePropertyBrowser::slotCollapsed(const QModelIndex &index) { d_ptr->slotCollapsed(index); }
void QtTreePropertyBrowser::slotExpanded(const QModelIndex &index) { d_ptr->slotExpanded(index); }
void QtTreePropertyBrowser::slotCurrentBrowserItemChanged(QtBrowserItem *item) { d_ptr->slotCurrentBrowserItemChanged(item); }

void QtTreePropertyBrowser::slotCurrentTreeItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    d_ptr->slotCurrentTreeItemChanged(current, previous);
}

void QtTreePropertyBrowser::slotItemClicked(QTreeWidgetItem *item, int column) { d_ptr->slotItemClicked(item, column); }
