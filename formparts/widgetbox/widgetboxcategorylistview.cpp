/*
 * Shows one category of the widget box as a filterable list. A flat model stores the entries, and
 * a sort-filter proxy stands between it and the view, so the view's indexes are proxy indexes and
 * must be mapped before they reach the model. RowAccess tells which of the two numberings a caller
 * means. A press sends out the entry's name, XML and cursor position; renames and removals are
 * announced by separate signals.
 */
#include "widgetboxcategorylistview.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QTextStream>
#include <QtGui/QCursor>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLineEdit>
#include <QtXml/QDomDocument>

namespace qdesigner_internal {

// An entry without XML is described by its name alone: "QLabel" gives a ui document holding one
// widget of class QLabel.
QString effectiveXml(const QDesignerWidgetBoxInterface::Widget &widget)
{
    const QString xml = widget.xml();
    if (!xml.isEmpty())
        return xml;
    return QStringLiteral("<ui><widget class=\"") + widget.name() + QStringLiteral("\"/></ui>");
}

// ---------------------------------------------------------------- model

WidgetBoxCategoryModel::WidgetBoxCategoryModel(QDesignerFormEditorInterface *core, QObject *parent)
    : QAbstractListModel(parent), m_core(core)
{
}

WidgetBoxCategoryModel::~WidgetBoxCategoryModel() = default;

void WidgetBoxCategoryModel::setViewMode(QListView::ViewMode vm)
{
    if (m_viewMode == vm)
        return;
    m_viewMode = vm;
    // Display texts, tool tips and the editable flag all depend on the mode, so attached views
    // must read everything again. An empty model has nothing to refresh.
    if (!m_items.isEmpty()) {
        beginResetModel();
        endResetModel();
    }
}

void WidgetBoxCategoryModel::appendEntry(const QDesignerWidgetBoxInterface::Widget &widget, const QIcon &icon,
                                         bool editable)
{
    BoxEntry entry;
    entry.widget = widget;
    entry.icon = icon;
    entry.editable = editable;
    // Texts of the class of the same name, where the database has one.
    if (QDesignerWidgetDataBaseInterface *db = m_core ? m_core->widgetDataBase() : nullptr) {
        const int index = db->indexOfClassName(widget.name(), true);
        if (QDesignerWidgetDataBaseItemInterface *item = index != -1 ? db->item(index) : nullptr) {
            const QString toolTip = item->toolTip();
            if (!toolTip.isEmpty())
                entry.toolTip = toolTip;
            const QString whatsThis = item->whatsThis();
            if (!whatsThis.isEmpty())
                entry.whatsThis = whatsThis;
        }
    }
    // New entries go to the end, so the rows of existing ones do not change.
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(entry);
    endInsertRows();
}

QDesignerWidgetBoxInterface::Widget WidgetBoxCategoryModel::entryAt(int row) const
{
    // Row -1, which an invalid index reports, also ends here; callers recognise the default record
    // with isNull().
    if (row < 0 || row >= m_items.size())
        return QDesignerWidgetBoxInterface::Widget();
    return m_items.at(row).widget;
}

// Compares exactly, including case, and returns the first match if a name occurs twice.
int WidgetBoxCategoryModel::rowOfName(const QString &name) const
{
    const int count = int(m_items.size());
    for (int row = 0; row < count; ++row) {
        if (m_items.at(row).widget.name() == name)
            return row;
    }
    return -1;
}

QDesignerWidgetBoxInterface::Category WidgetBoxCategoryModel::categoryRecord() const
{
    // Entries keep their model order. Only they are filled in here; the category's name is left
    // unset.
    QDesignerWidgetBoxInterface::Category category;
    for (const BoxEntry &entry : m_items)
        category.addWidget(entry.widget);
    return category;
}

bool WidgetBoxCategoryModel::dropCustomEntries()
{
    bool changed = false;
    // Runs backwards so that a removal does not shift rows still to be checked: with custom
    // entries in rows 1 and 3, row 3 goes first and row 1 is still row 1.
    for (qsizetype row = m_items.size() - 1; row >= 0; --row) {
        if (m_items.at(row).widget.type() == QDesignerWidgetBoxInterface::Widget::CustomEntry) {
            // The reset is opened at the first hit only, so views are not disturbed when there is
            // no custom entry.
            if (!changed)
                beginResetModel();
            m_items.removeAt(row);
            changed = true;
        }
    }
    if (changed)
        endResetModel();
    return changed;
}

int WidgetBoxCategoryModel::rowCount(const QModelIndex &) const
{
    return int(m_items.size());
}

QVariant WidgetBoxCategoryModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_items.size())
        return QVariant();
    const BoxEntry &entry = m_items.at(row);
    switch (role) {
    case Qt::DisplayRole:
        // Icon mode shows no text; the name then moves to the first line of the tool tip instead.
        return m_viewMode == QListView::ListMode ? entry.widget.name() : QString();
    case Qt::DecorationRole:
        return entry.icon;
    case Qt::EditRole:
        return entry.widget.name();
    case Qt::ToolTipRole: {
        if (m_viewMode == QListView::ListMode)
            return entry.toolTip;
        QString tip = entry.widget.name();
        if (!entry.toolTip.isEmpty())
            tip += QLatin1Char('\n') + entry.toolTip;
        return tip;
    }
    case Qt::WhatsThisRole:
        return entry.whatsThis;
    // Independent of the view mode, so filtering by name also works in icon mode, where the
    // display text is empty.
    case FilterRole:
        return entry.widget.name();
    default:
        break;
    }
    return QVariant();
}

bool WidgetBoxCategoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row();
    // Only a real QString is taken; a variant that could merely be converted to one is refused.
    if (role != Qt::EditRole || row < 0 || row >= m_items.size() || value.metaType() != QMetaType::fromType<QString>())
        return false;

    QDesignerWidgetBoxInterface::Widget &widget = m_items[row].widget;
    const QString newName = value.toString();
    widget.setName(newName);

    // A bare "widget" element carries the name as well; other documents
    // keep theirs.
    QDomDocument doc;
    doc.setContent(effectiveXml(widget));
    // Looks at the document's root only. With a ui root, or XML that cannot be parsed, the element
    // is null and the stored XML stays untouched.
    QDomElement widgetElement = doc.firstChildElement(QStringLiteral("widget"));
    if (!widgetElement.isNull()) {
        widgetElement.setAttribute(QStringLiteral("name"), newName);
        QString xml;
        QTextStream stream(&xml);
        widgetElement.save(stream, 2);
        stream.flush();
        widget.setXml(xml);
    }
    // The list view passes this on as scratchPadChanged, which is how a rename becomes known
    // outside.
    emit dataChanged(index, index);
    return true;
}

bool WidgetBoxCategoryModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1)
        return false;
    const int last = row + count - 1;
    // The range is checked as a whole before anything is removed: with 5 entries, row 3 and count
    // 2 give last = 4 and pass, while count 3 gives 5 and removes nothing.
    if (last >= m_items.size())
        return false;
    beginRemoveRows(parent, row, last);
    for (int r = last; r >= row; --r)
        m_items.removeAt(r);
    endRemoveRows();
    return true;
}

Qt::ItemFlags WidgetBoxCategoryModel::flags(const QModelIndex &index) const
{
    // Entries that are not editable stay enabled, so they can still be pressed and dragged, but
    // they cannot be selected.
    Qt::ItemFlags rc = Qt::ItemIsEnabled;
    const int row = index.row();
    if (row >= 0 && row < m_items.size() && m_items.at(row).editable) {
        rc |= Qt::ItemIsSelectable;
        if (m_viewMode == QListView::ListMode)
            rc |= Qt::ItemIsEditable;
    }
    return rc;
}

// ---------------------------------------------------------------- delegate

WidgetBoxCategoryEntryDelegate::WidgetBoxCategoryEntryDelegate(QObject *parent) : QItemDelegate(parent)
{
}

QWidget *WidgetBoxCategoryEntryDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                      const QModelIndex &index) const
{
    QWidget *editor = QItemDelegate::createEditor(parent, option, index);
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor)) {
        // Limits names to the form of an identifier: "_box1" can be typed, "1box" cannot. The
        // validator matches the whole text, so the pattern needs no anchors.
        const QRegularExpression re(QStringLiteral("[_a-zA-Z][_a-zA-Z0-9]*"));
        lineEdit->setValidator(new QRegularExpressionValidator(re, lineEdit));
    }
    return editor;
}

// ---------------------------------------------------------------- list view

WidgetBoxCategoryListView::WidgetBoxCategoryListView(QDesignerFormEditorInterface *core, QWidget *parent)
    : QListView(parent), m_proxyModel(new QSortFilterProxyModel(this)), m_model(new WidgetBoxCategoryModel(core, this))
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(22, 22));
    setSpacing(1);
    setTextElideMode(Qt::ElideMiddle);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);

    setItemDelegate(new WidgetBoxCategoryEntryDelegate(this));

    connect(this, &QListView::pressed, this, &WidgetBoxCategoryListView::slotPressed);
    setEditTriggers(QAbstractItemView::AnyKeyPressed);

    m_proxyModel->setSourceModel(m_model);
    // Without this the proxy would filter on the display text, which is empty in icon mode.
    m_proxyModel->setFilterRole(WidgetBoxCategoryModel::FilterRole);
    setModel(m_proxyModel);
    // Covers edits only; removals are reported by removeCurrentItem().
    connect(m_model, &QAbstractItemModel::dataChanged, this, &WidgetBoxCategoryListView::scratchPadChanged);
}

void WidgetBoxCategoryListView::setViewMode(ViewMode vm)
{
    // Both have to change together: the view arranges the items, and the model picks texts and
    // flags to suit.
    QListView::setViewMode(vm);
    m_model->setViewMode(vm);
}

int WidgetBoxCategoryListView::count(RowAccess access) const
{
    return access == ViaFilter ? m_proxyModel->rowCount() : m_model->rowCount();
}

int WidgetBoxCategoryListView::modelRow(int filterRow) const
{
    // A row outside the filtered list maps to -1, for which the model returns a null entry or
    // refuses the removal.
    return m_proxyModel->mapToSource(m_proxyModel->index(filterRow, 0)).row();
}

QDesignerWidgetBoxInterface::Widget WidgetBoxCategoryListView::entryAt(RowAccess access, int row) const
{
    return m_model->entryAt(access == ViaFilter ? modelRow(row) : row);
}

void WidgetBoxCategoryListView::removeRow(RowAccess access, int row)
{
    m_model->removeRows(access == ViaFilter ? modelRow(row) : row, 1);
}

void WidgetBoxCategoryListView::setCurrentRow(RowAccess access, int row)
{
    // An entry hidden by the filter has no proxy index, so the current item then stays as it was.
    const QModelIndex index = access == ViaFilter ? m_proxyModel->index(row, 0)
                                                  : m_proxyModel->mapFromSource(m_model->index(row, 0));
    if (index.isValid())
        setCurrentIndex(index);
}

bool WidgetBoxCategoryListView::containsName(const QString &name) const
{
    return m_model->rowOfName(name) != -1;
}

void WidgetBoxCategoryListView::appendEntry(const QDesignerWidgetBoxInterface::Widget &widget, const QIcon &icon,
                                            bool editable)
{
    m_model->appendEntry(widget, icon, editable);
}

QDesignerWidgetBoxInterface::Category WidgetBoxCategoryListView::categoryRecord() const
{
    return m_model->categoryRecord();
}

bool WidgetBoxCategoryListView::dropCustomEntries()
{
    return m_model->dropCustomEntries();
}

void WidgetBoxCategoryListView::filter(const QRegularExpression &re)
{
    m_proxyModel->setFilterRegularExpression(re);
}

void WidgetBoxCategoryListView::slotPressed(const QModelIndex &index)
{
    // The pressed index belongs to the proxy. With a filter active its row can differ from the
    // model's, so using it directly could pick another entry.
    const QDesignerWidgetBoxInterface::Widget widget = m_model->entryAt(m_proxyModel->mapToSource(index).row());
    if (widget.isNull())
        return;
    emit pressed(widget.name(), effectiveXml(widget), QCursor::pos());
}

void WidgetBoxCategoryListView::removeCurrentItem()
{
    const QModelIndex index = currentIndex();
    // The proxy translates the row and forwards the removal to the model; if that fails, neither
    // signal is sent.
    if (!index.isValid() || !m_proxyModel->removeRow(index.row()))
        return;
    // The unfiltered count decides: an emptied filter is not an empty list.
    if (m_model->rowCount())
        emit itemRemoved();
    else
        emit lastItemRemoved();
}

void WidgetBoxCategoryListView::editCurrentItem()
{
    const QModelIndex index = currentIndex();
    // The model allows editing only for editable entries in list mode, so in icon mode this opens
    // no editor.
    if (index.isValid())
        edit(index);
}

} // namespace qdesigner_internal
