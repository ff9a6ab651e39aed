#ifndef WIDGETBOXTREEWIDGET_H
#define WIDGETBOXTREEWIDGET_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_widgetbox.h"

#include <QtCore/QMap>
#include <QtGui/QIcon>
#include <QtWidgets/QTreeWidget>

class DomUI;
class QDesignerDnDItemInterface;
class QDesignerFormEditorInterface;
class QMenu;
class QTimer;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace qdesigner_internal {

class WidgetBoxCategoryListView;

// Writes the document of a catalogue or scratchpad entry: its widget inside
// a "ui" element, which the catalogue reader and xmlToUi() take back.
PANELFORGECOMPONENTS4_EXPORT void writeEntryDocument(QXmlStreamWriter &writer, const DomUI *ui);

// The category tree of the widget box: one row per category with the
// category's list embedded under it. It assembles the catalogue from the
// catalogue file and the widget plug-ins, writes it back, keeps the
// scratchpad (always the last row), switches between list and icon mode
// and keeps the view mode and the collapsed categories in the settings.
class PANELFORGECOMPONENTS4_EXPORT WidgetBoxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    using Widget = QDesignerWidgetBoxInterface::Widget;
    using Category = QDesignerWidgetBoxInterface::Category;
    using CategoryList = QDesignerWidgetBoxInterface::CategoryList;

    explicit WidgetBoxTreeWidget(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~WidgetBoxTreeWidget() override;

    int categoryCount() const;
    Category category(int catIndex) const;
    void addCategory(const Category &category);
    void removeCategory(int catIndex);

    int widgetCount(int catIndex) const;
    Widget widget(int catIndex, int wgtIndex) const;
    void addWidget(int catIndex, const Widget &widget);
    void removeWidget(int catIndex, int wgtIndex);

    // Stores dragged screen widgets in the scratchpad.
    void dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList);

    void setFileName(const QString &fileName);
    QString fileName() const;
    bool load(QDesignerWidgetBox::LoadMode loadMode);
    bool loadContents(const QString &contents);
    bool save();

    QIcon iconForName(QString iconName) const;
    bool isIconMode() const { return m_iconMode; }

    // The catalogue format.
    static bool parseCatalogue(const QString &fileName, const QString &contents, CategoryList &categories,
                               QString *errorMessage);
    static bool readEntryXml(Widget &widget, const QString &contents, QXmlStreamReader &reader);
    static void writeCatalogue(QXmlStreamWriter &writer, const CategoryList &categories);
    // The categories of the loaded widget plug-ins, one per group.
    CategoryList pluginCategories();

    // The context menu of a position of the viewport (owned by the caller),
    // as the tree shows it there.
    QMenu *createContextMenu(const QPoint &viewportPos);

    // The list embedded under a row, or null.
    WidgetBoxCategoryListView *viewOfCategory(int catIndex) const;
    // The scratchpad's row, or -1.
    int findScratchpad() const;

signals:
    void pressed(const QString &name, const QString &xml, const QPoint &globalPos);

public slots:
    void filter(const QString &text);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private slots:
    void slotSave();
    void slotScratchPadItemDeleted();
    void slotLastScratchPadItemDeleted();
    void handleMousePress(QTreeWidgetItem *item);
    void deleteScratchpad();
    void slotListMode();
    void slotIconMode();

private:
    enum TopLevelRole { NormalCategory = 0, ScratchCategory = 1 };

    void mergePluginCategories(bool replace);
    int obtainScratchpad();
    int categoryIndexByName(const QString &name) const;
    WidgetBoxCategoryListView *createCategoryView(QTreeWidgetItem *item, bool iconMode);
    WidgetBoxCategoryListView *categoryViewAt(int catIndex) const;
    void fitCategoryView(QTreeWidgetItem *item);
    void applyViewMode();
    void restoreBoxState();
    void storeBoxState() const;
    static int topLevelRole(const QTreeWidgetItem *item);

    QDesignerFormEditorInterface *m_core;
    QString m_fileName;
    QMap<QString, QIcon> m_pluginIcons;
    bool m_iconMode = false;
    QTimer *m_scratchPadDeleteTimer = nullptr;
};

} // namespace qdesigner_internal

#endif
