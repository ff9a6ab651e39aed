#ifndef WIDGETBOXCATEGORYLISTVIEW_H
#define WIDGETBOXCATEGORYLISTVIEW_H

#include "panelforgecomponents4_global.h"
#include "qdesignerwidgetboxinterface.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtGui/QIcon>
#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QListView>

class QDesignerFormEditorInterface;
class QSortFilterProxyModel;

namespace qdesigner_internal {

// The XML a widget-box entry stands for: its own XML, or, when it has
// none, a "ui" document with one empty widget of the entry's name as class.
PANELFORGECOMPONENTS4_EXPORT QString effectiveXml(const QDesignerWidgetBoxInterface::Widget &widget);

// The entries of one widget-box category. Entries of the scratchpad are
// editable: they can be selected, renamed (in list mode) and removed.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxCategoryModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The role the filter of the list view matches: the entry name.
    enum { FilterRole = Qt::UserRole + 11 };

    explicit WidgetBoxCategoryModel(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~WidgetBoxCategoryModel() override;

    QListView::ViewMode viewMode() const { return m_viewMode; }
    // Views fetch the texts again when the mode changes.
    void setViewMode(QListView::ViewMode vm);

    void appendEntry(const QDesignerWidgetBoxInterface::Widget &widget, const QIcon &icon, bool editable);
    // A default record for a row out of range.
    QDesignerWidgetBoxInterface::Widget entryAt(int row) const;
    // The first row of that exact name, or -1.
    int rowOfName(const QString &name) const;
    // The entries in row order, under an empty name.
    QDesignerWidgetBoxInterface::Category categoryRecord() const;
    // Removes the plug-in entries; true when there were any.
    bool dropCustomEntries();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Renames an entry; a bare "widget" element takes the new name too.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct BoxEntry
    {
        QDesignerWidgetBoxInterface::Widget widget;
        QString toolTip;
        QString whatsThis;
        QIcon icon;
        bool editable = false;
    };

    QDesignerFormEditorInterface *m_core;
    QList<BoxEntry> m_items;
    QListView::ViewMode m_viewMode = QListView::ListMode;
};

// Restricts typed entry names to identifiers.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxCategoryEntryDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit WidgetBoxCategoryEntryDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// The list of one category under its row of the widget-box tree. It shows
// the model through a filter on the entry names; a press on an entry is
// announced with the entry's name and XML and the cursor position.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxCategoryListView : public QListView
{
    Q_OBJECT
public:
    // Whether a row counts in the filtered list or in the model.
    enum RowAccess { ViaFilter = 0, Direct = 1 };

    explicit WidgetBoxCategoryListView(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);

    void setViewMode(ViewMode vm);

    int count(RowAccess access) const;
    QDesignerWidgetBoxInterface::Widget entryAt(RowAccess access, int row) const;
    // Removes the row without a signal.
    void removeRow(RowAccess access, int row);
    void setCurrentRow(RowAccess access, int row);
    int modelRow(int filterRow) const;
    bool containsName(const QString &name) const;

    void appendEntry(const QDesignerWidgetBoxInterface::Widget &widget, const QIcon &icon, bool editable);
    QDesignerWidgetBoxInterface::Category categoryRecord() const;
    bool dropCustomEntries();

    WidgetBoxCategoryModel *categoryModel() const { return m_model; }

signals:
    void scratchPadChanged();
    void pressed(const QString &name, const QString &xml, const QPoint &globalPos);
    void itemRemoved();
    void lastItemRemoved();

public slots:
    void filter(const QRegularExpression &re);

private slots:
    void slotPressed(const QModelIndex &index);
    void removeCurrentItem();
    void editCurrentItem();

private:
    friend class WidgetBoxTreeWidget;

    QSortFilterProxyModel *m_proxyModel;
    WidgetBoxCategoryModel *m_model;
};

} // namespace qdesigner_internal

#endif
