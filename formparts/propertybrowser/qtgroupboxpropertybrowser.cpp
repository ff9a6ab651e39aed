/*
 * Keeps a tree of records, one per browser item, in step with nested grid layouts. The public
 * class forwards the item callbacks to the private class, which finds the record by its item and
 * shifts the grid rows when one comes or goes. A record's row is derived from its position in the
 * sibling list, so list and grid have to change together. A first child turns a plain row into a
 * group box at once, while the loss of the last child only queues the record, and slotUpdate
 * rebuilds the row later. Editors report their destruction by signal, which clears the record's
 * pointer.
 */
#include "qtgroupboxpropertybrowser.h"

#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

// Does the layout work and owns the records, which are freed in propertyRemoved or in the
// browser's destructor. The widgets belong to their parent widgets, so the pointers in the records
// are mere references.
class QtGroupBoxPropertyBrowserPrivate
{
public:
    explicit QtGroupBoxPropertyBrowserPrivate(QtGroupBoxPropertyBrowser *q) : q_ptr(q) {}

    // A record has two shapes. As a plain row it uses label together with widget or widgetLabel.
    // As a group box it uses groupBox and layout, label is null because the title shows the name,
    // and line exists only if there was an editor to separate from the children.
    struct WidgetItem
    {
        QWidget *widget = nullptr;      // the editor
        QLabel *label = nullptr;        // the name
        QLabel *widgetLabel = nullptr;  // the value text, when there is no editor
        QGroupBox *groupBox = nullptr;
        QGridLayout *layout = nullptr;
        QFrame *line = nullptr;
        WidgetItem *parent = nullptr;
        QList<WidgetItem *> children;
    };

    void init();
    void propertyInserted(QtBrowserItem *index, QtBrowserItem *afterIndex);
    void propertyRemoved(QtBrowserItem *index);
    void propertyChanged(QtBrowserItem *index);
    void slotEditorDestroyed(QObject *editor);
    void slotUpdate();

    // The header is the editor in row 0 and the line in row 1 of a group box. While it is there,
    // the rows of the children start at 2.
    static bool hasHeader(const WidgetItem *item) { return item->widget != nullptr; }
    // The widget, layout and row in which an item's own row lies.
    void placeOf(WidgetItem *item, QWidget **widget, QGridLayout **layout, int *row) const;
    static void insertRow(QGridLayout *layout, int row);
    static void removeRow(QGridLayout *layout, int row);
    void updateItem(WidgetItem *item);
    void updateLater();

    QtGroupBoxPropertyBrowser *const q_ptr;
    QMap<QtBrowserItem *, WidgetItem *> m_indexToItem;
    // The reverse of m_indexToItem. Both maps are filled and emptied together, and updateItem
    // needs this one to get from a record to its property.
    QMap<WidgetItem *, QtBrowserItem *> m_itemToIndex;
    // The editors by their object address, so that a destroyed one is found
    // without being touched.
    QMap<QObject *, WidgetItem *> m_widgetToItem;
    QGridLayout *m_mainLayout = nullptr;
    // The top-level records in display order. The position in this list is the row in
    // m_mainLayout.
    QList<WidgetItem *> m_children;
    // Records that lost their last child and wait for slotUpdate to give them a plain row again. A
    // record must leave this queue before it is deleted or becomes a group box again.
    QList<WidgetItem *> m_recreateQueue;
};

void QtGroupBoxPropertyBrowserPrivate::init()
{
    m_mainLayout = new QGridLayout();
    q_ptr->setLayout(m_mainLayout);
    // The expanding spacer starts in row 0 and is pushed down by each insertRow, so it stays below
    // the properties and takes up the spare height.
    auto *item = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_mainLayout->addItem(item, 0, 0);
}

void QtGroupBoxPropertyBrowserPrivate::updateLater()
{
    // A zero timer fires once control is back in the event loop. With q_ptr as its context, the
    // call is dropped if the browser is destroyed first.
    QTimer::singleShot(0, q_ptr, &QtGroupBoxPropertyBrowser::slotUpdate);
}

void QtGroupBoxPropertyBrowserPrivate::placeOf(WidgetItem *item, QWidget **widget, QGridLayout **layout, int *row) const
{
    WidgetItem *par = item->parent;
    if (!par) {
        *widget = q_ptr;
        *layout = m_mainLayout;
        *row = int(m_children.indexOf(item));
    } else {
        *widget = par->groupBox;
        *layout = par->layout;
        *row = int(par->children.indexOf(item));
        // The third child of a parent with an editor has index 2 and so lies in row 4.
        if (hasHeader(par))
            *row += 2;
    }
}

void QtGroupBoxPropertyBrowserPrivate::slotEditorDestroyed(QObject *editor)
{
    // The editor is already in its destructor here, so its address serves only as a key. Editors
    // deleted by propertyRemoved are no longer in the map and end the search here.
    const auto it = m_widgetToItem.find(editor);
    if (it == m_widgetToItem.end())
        return;
    it.value()->widget = nullptr;
    m_widgetToItem.erase(it);
}

void QtGroupBoxPropertyBrowserPrivate::slotUpdate()
{
    // The queue is copied and cleared first, so records queued during the loop wait for their own
    // pass. If several timers were started, the later ones find an empty queue.
    const QList<WidgetItem *> queue = m_recreateQueue;
    m_recreateQueue.clear();
    for (WidgetItem *item : queue) {
        QWidget *w = nullptr;
        QGridLayout *l = nullptr;
        int oldRow = -1;
        placeOf(item, &w, &l, &oldRow);
        if (!w || !l)
            continue;

        // The kept editor is taken back from the browser into the right parent. A value label was
        // deleted when the row became a group box, so a new one is made for a record that has
        // neither.
        if (item->widget)
            item->widget->setParent(w);
        else if (item->widgetLabel)
            item->widgetLabel->setParent(w);
        else
            item->widgetLabel = new QLabel(w);
        int span = 1;
        if (item->widget) {
            l->addWidget(item->widget, oldRow, 1, 1, 1);
            // Needed because propertyRemoved hid the editor, and setParent hides a widget as well.
            item->widget->show();
        } else if (item->widgetLabel) {
            l->addWidget(item->widgetLabel, oldRow, 1, 1, 1);
            item->widgetLabel->show();
        } else {
            span = 2;
        }
        // The old name label was deleted when the group box was made, so the row needs a new one.
        // updateItem fills in its text.
        item->label = new QLabel(w);
        item->label->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
        l->addWidget(item->label, oldRow, 0, 1, span);
        updateItem(item);
    }
}

void QtGroupBoxPropertyBrowserPrivate::propertyInserted(QtBrowserItem *index, QtBrowserItem *afterIndex)
{
    WidgetItem *afterItem = afterIndex ? m_indexToItem.value(afterIndex, nullptr) : nullptr;
    WidgetItem *parentItem = index->parent() ? m_indexToItem.value(index->parent(), nullptr) : nullptr;

    auto *newItem = new WidgetItem();
    newItem->parent = parentItem;

    QList<WidgetItem *> &siblings = parentItem ? parentItem->children : m_children;
    // Without a predecessor the new record goes first. After a sibling at index 1 it gets index 2,
    // and under a parent with an editor the lines below turn that into grid row 4.
    int row = afterItem ? int(siblings.indexOf(afterItem)) + 1 : 0;
    siblings.insert(row, newItem);
    if (parentItem && hasHeader(parentItem))
        row += 2;

    QGridLayout *layout = nullptr;
    QWidget *parentWidget = nullptr;
    if (!parentItem) {
        layout = m_mainLayout;
        parentWidget = q_ptr;
    } else {
        if (!parentItem->groupBox) {
            // The parent becomes a group box holding its editor, a line and
            // the rows of its sub-properties.
            m_recreateQueue.removeAll(parentItem);
            QWidget *w = nullptr;
            QGridLayout *l = nullptr;
            int oldRow = -1;
            placeOf(parentItem, &w, &l, &oldRow);
            parentItem->groupBox = new QGroupBox(w);
            parentItem->layout = new QGridLayout();
            parentItem->groupBox->setLayout(parentItem->layout);
            // The title of the group box takes over the name, so the label goes.
            if (parentItem->label) {
                l->removeWidget(parentItem->label);
                delete parentItem->label;
                parentItem->label = nullptr;
            }
            // The existing editor is moved, not created anew, and keeps its state. A value label
            // has no place in a group box and is deleted instead.
            if (parentItem->widget) {
                l->removeWidget(parentItem->widget);
                parentItem->widget->setParent(parentItem->groupBox);
                parentItem->layout->addWidget(parentItem->widget, 0, 0, 1, 2);
                parentItem->widget->show();
                parentItem->line = new QFrame(parentItem->groupBox);
            } else if (parentItem->widgetLabel) {
                l->removeWidget(parentItem->widgetLabel);
                delete parentItem->widgetLabel;
                parentItem->widgetLabel = nullptr;
            }
            if (parentItem->line) {
                parentItem->line->setFrameShape(QFrame::HLine);
                parentItem->line->setFrameShadow(QFrame::Sunken);
                parentItem->layout->addWidget(parentItem->line, 1, 0, 1, 2);
            }
            // The group box takes the row the parent had, across both the name and the editor
            // column, so no other row has to move.
            l->addWidget(parentItem->groupBox, oldRow, 0, 1, 2);
            updateItem(parentItem);
        }
        layout = parentItem->layout;
        parentWidget = parentItem->groupBox;
    }

    newItem->label = new QLabel(parentWidget);
    newItem->label->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    // createEditor may return null, and the row then shows the value as text.
    newItem->widget = q_ptr->createEditor(index->property(), parentWidget);
    if (!newItem->widget) {
        newItem->widgetLabel = new QLabel(parentWidget);
    } else {
        // An editor can be destroyed by other code. The signal and the map entry let
        // slotEditorDestroyed clear the pointer before anything uses it again.
        QObject::connect(newItem->widget, &QObject::destroyed, q_ptr, &QtGroupBoxPropertyBrowser::slotEditorDestroyed);
        m_widgetToItem[newItem->widget] = newItem;
    }

    // The row has to be freed before the widgets are added, or they would share cells with the
    // sibling that was there.
    insertRow(layout, row);
    int span = 1;
    if (newItem->widget)
        layout->addWidget(newItem->widget, row, 1);
    else if (newItem->widgetLabel)
        layout->addWidget(newItem->widgetLabel, row, 1);
    else
        span = 2;
    layout->addWidget(newItem->label, row, 0, 1, span);

    // The maps must be filled before updateItem, which returns early for a record it can't find.
    m_itemToIndex[newItem] = index;
    m_indexToItem[index] = newItem;
    updateItem(newItem);
}

void QtGroupBoxPropertyBrowserPrivate::propertyRemoved(QtBrowserItem *index)
{
    WidgetItem *item = m_indexToItem.value(index, nullptr);
    if (!item)
        return;
    m_indexToItem.remove(index);
    m_itemToIndex.remove(item);

    WidgetItem *parentItem = item->parent;
    QList<WidgetItem *> &siblings = parentItem ? parentItem->children : m_children;
    // The row must be read before the record leaves the list, since indexOf would give -1
    // afterwards.
    int row = int(siblings.indexOf(item));
    siblings.removeAll(item);
    if (parentItem && hasHeader(parentItem))
        row += 2;

    if (item->widget) {
        // Taking the editor out of the map first makes the destroyed signal sent by the delete
        // find nothing to clear.
        m_widgetToItem.remove(item->widget);
        delete item->widget;
    }
    delete item->label;
    delete item->widgetLabel;
    delete item->groupBox;

    if (!parentItem) {
        removeRow(m_mainLayout, row);
    } else if (!parentItem->children.isEmpty()) {
        removeRow(parentItem->layout, row);
    } else {
        // The parent has no sub-items left and becomes a plain row again,
        // rebuilt on the next pass of the event loop. Its editor waits
        // hidden inside the browser, so it is never left without an owner.
        WidgetItem *par = parentItem->parent;
        QGridLayout *l = par ? par->layout : m_mainLayout;
        // The editor is a child of the group box, so it has to move out before the group box is
        // deleted, or it would be deleted too.
        if (parentItem->widget) {
            parentItem->widget->hide();
            parentItem->widget->setParent(q_ptr);
        } else if (parentItem->widgetLabel) {
            parentItem->widgetLabel->hide();
            parentItem->widgetLabel->setParent(q_ptr);
        }
        if (l && parentItem->groupBox)
            l->removeWidget(parentItem->groupBox);
        // The layout and the line go with the group box, so all three pointers are cleared
        // together. The parent's row in the outer grid stays empty until slotUpdate fills it.
        delete parentItem->groupBox;
        parentItem->groupBox = nullptr;
        parentItem->line = nullptr;
        parentItem->layout = nullptr;
        if (!m_recreateQueue.contains(parentItem))
            m_recreateQueue.append(parentItem);
        updateLater();
    }
    // The record may itself be queued because its own last child was removed just before. Left
    // there, slotUpdate would use a deleted record.
    m_recreateQueue.removeAll(item);
    delete item;
}

// Moves the items at or below the given row down by one and leaves that row empty. With rows 0 to
// 2 in use and row 1 given, rows 1 and 2 become 2 and 3.
void QtGroupBoxPropertyBrowserPrivate::insertRow(QGridLayout *layout, int row)
{
    // QRect merely carries four numbers here: row, column, row span and column span. All items are
    // taken out before one is put back, because addItem appends to the list being walked and a
    // moved item would be met and moved again.
    QMap<QLayoutItem *, QRect> itemToPos;
    int idx = 0;
    while (idx < layout->count()) {
        int r, c, rs, cs;
        layout->getItemPosition(idx, &r, &c, &rs, &cs);
        // takeAt closes the gap in the list, so idx then already points at the next item and must
        // not advance.
        if (r >= row)
            itemToPos[layout->takeAt(idx)] = QRect(r + 1, c, rs, cs);
        else
            ++idx;
    }
    for (auto it = itemToPos.cbegin(); it != itemToPos.cend(); ++it) {
        const QRect r = it.value();
        layout->addItem(it.key(), r.x(), r.y(), r.width(), r.height());
    }
}

// Closes the gap left by a removed row. The widgets of that row must be gone already, since items
// in the row itself are not moved. After removing row 1, rows 2 and 3 become 1 and 2.
void QtGroupBoxPropertyBrowserPrivate::removeRow(QGridLayout *layout, int row)
{
    QMap<QLayoutItem *, QRect> itemToPos;
    int idx = 0;
    while (idx < layout->count()) {
        int r, c, rs, cs;
        layout->getItemPosition(idx, &r, &c, &rs, &cs);
        if (r > row)
            itemToPos[layout->takeAt(idx)] = QRect(r - 1, c, rs, cs);
        else
            ++idx;
    }
    for (auto it = itemToPos.cbegin(); it != itemToPos.cend(); ++it) {
        const QRect r = it.value();
        layout->addItem(it.key(), r.x(), r.y(), r.width(), r.height());
    }
}

void QtGroupBoxPropertyBrowserPrivate::propertyChanged(QtBrowserItem *index)
{
    if (WidgetItem *item = m_indexToItem.value(index, nullptr))
        updateItem(item);
}

void QtGroupBoxPropertyBrowserPrivate::updateItem(WidgetItem *item)
{
    QtBrowserItem *index = m_itemToIndex.value(item, nullptr);
    if (!index)
        return;
    QtProperty *property = index->property();
    if (item->groupBox) {
        // An underlined name marks a modified property. For a group box the name is its title.
        QFont font = item->groupBox->font();
        font.setUnderline(property->isModified());
        item->groupBox->setFont(font);
        item->groupBox->setTitle(property->propertyName());
        item->groupBox->setToolTip(property->toolTip());
        item->groupBox->setStatusTip(property->statusTip());
        item->groupBox->setWhatsThis(property->whatsThis());
        item->groupBox->setEnabled(property->isEnabled());
    }
    if (item->label) {
        QFont font = item->label->font();
        font.setUnderline(property->isModified());
        item->label->setFont(font);
        item->label->setText(property->propertyName());
        item->label->setToolTip(property->toolTip());
        item->label->setStatusTip(property->statusTip());
        item->label->setWhatsThis(property->whatsThis());
        item->label->setEnabled(property->isEnabled());
    }
    if (item->widgetLabel) {
        // Child widgets inherit the font of their group box, so the underline is switched off here
        // and for the editor, or a modified parent would underline them as well.
        QFont font = item->widgetLabel->font();
        font.setUnderline(false);
        item->widgetLabel->setFont(font);
        item->widgetLabel->setText(property->valueText());
        item->widgetLabel->setEnabled(property->isEnabled());
    }
    if (item->widget) {
        QFont font = item->widget->font();
        font.setUnderline(false);
        item->widget->setFont(font);
        item->widget->setEnabled(property->isEnabled());
        // The tool tip of the editor shows the value as text, while that of the name shows the
        // property's own tip.
        item->widget->setToolTip(property->valueText());
    }
}

QtGroupBoxPropertyBrowser::QtGroupBoxPropertyBrowser(QWidget *parent)
    : QtAbstractPropertyBrowser(parent), d_ptr(new QtGroupBoxPropertyBrowserPrivate(this))
{
    d_ptr->init();
}

QtGroupBoxPropertyBrowser::~QtGroupBoxPropertyBrowser()
{
    stopTracking();
    // The editors are child widgets and are destroyed by the QWidget destructor, after d_ptr is
    // gone. Without the disconnect their destroyed signal would lead to a slot that uses d_ptr.
    const QList<QObject *> editors = d_ptr->m_widgetToItem.keys();
    for (QObject *editor : editors)
        disconnect(editor, &QObject::destroyed, this, &QtGroupBoxPropertyBrowser::slotEditorDestroyed);
    // The records are plain structs without an owner, so they are deleted by hand. The widgets
    // they point to are left to the browser.
    const QList<QtGroupBoxPropertyBrowserPrivate::WidgetItem *> records = d_ptr->m_itemToIndex.keys();
    qDeleteAll(records);
    delete d_ptr;
}

void QtGroupBoxPropertyBrowser::itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem)
{
    d_ptr->propertyInserted(item, afterItem);
}

void QtGroupBoxPropertyBrowser::itemRemoved(QtBrowserItem *item) { d_ptr->propertyRemoved(item); }
void QtGroupBoxPropertyBrowser::itemChanged(QtBrowserItem *item) { d_ptr->propertyChanged(item); }
void QtGroupBoxPropertyBrowser::slotUpdate() { d_ptr->slotUpdate(); }
// The signal arrives without a use of its argument, so the editor is taken from sender(), which is
// valid only while the slot runs from a signal.
void QtGroupBoxPropertyBrowser::slotEditorDestroyed() { d_ptr->slotEditorDestroyed(sender()); }
