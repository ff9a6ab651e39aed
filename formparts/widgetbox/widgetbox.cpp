/*
 * Puts a tree view into the widget box window and passes the box's category, entry and file calls
 * on to it. What the box does itself is drag and drop. A press reported by the tree is turned into
 * a parsed document, then into a drag item, and is handed to the form window manager. In the other
 * direction, drag events are checked for the form editor's own data, and a drop passes its items
 * to the tree before the moved widgets leave their form.
 */
#include "widgetbox.h"

#include "qdesigner_dnditem.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "widgetbox_dnditem.h"
#include "widgetboxtreewidget.h"

#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace qdesigner_internal {

WidgetBox::WidgetBox(QDesignerFormEditorInterface *core, QWidget *parent, Qt::WindowFlags flags)
    : QDesignerWidgetBox(parent, flags), m_core(core), m_view(new WidgetBoxTreeWidget(core))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view was created without a parent; adding it to the layout makes it a child of the box,
    // which then deletes it.
    layout->addWidget(m_view);

    connect(m_view, &WidgetBoxTreeWidget::pressed, this, &WidgetBox::handleMousePress);
    setAcceptDrops(true);
}

WidgetBox::~WidgetBox() = default;

int WidgetBox::categoryCount() const
{
    return m_view->categoryCount();
}

QDesignerWidgetBoxInterface::Category WidgetBox::category(int catIndex) const
{
    return m_view->category(catIndex);
}

void WidgetBox::addCategory(const Category &category)
{
    m_view->addCategory(category);
}

void WidgetBox::removeCategory(int catIndex)
{
    m_view->removeCategory(catIndex);
}

int WidgetBox::widgetCount(int catIndex) const
{
    return m_view->widgetCount(catIndex);
}

QDesignerWidgetBoxInterface::Widget WidgetBox::widget(int catIndex, int wgtIndex) const
{
    return m_view->widget(catIndex, wgtIndex);
}

void WidgetBox::addWidget(int catIndex, const Widget &widget)
{
    m_view->addWidget(catIndex, widget);
}

void WidgetBox::removeWidget(int catIndex, int wgtIndex)
{
    m_view->removeWidget(catIndex, wgtIndex);
}

// The drop position is ignored: the tree alone decides where the new entries go.
void WidgetBox::dropWidgets(const QList<QDesignerDnDItemInterface *> &itemList, const QPoint &)
{
    m_view->dropWidgets(itemList);
}

void WidgetBox::setFileName(const QString &fileName)
{
    m_view->setFileName(fileName);
}

QString WidgetBox::fileName() const
{
    return m_view->fileName();
}

bool WidgetBox::load()
{
    return m_view->load(loadMode());
}

bool WidgetBox::save()
{
    return m_view->save();
}

bool WidgetBox::loadContents(const QString &contents)
{
    return m_view->loadContents(contents);
}

QIcon WidgetBox::iconForWidget(const QString &className, const QString &category) const
{
    Widget widgetData;
    // With no matching entry the result is a null icon, and the tree is not asked.
    if (!findWidget(this, className, category, &widgetData))
        return QIcon();
    return m_view->iconForName(widgetData.iconName());
}

void WidgetBox::handleMousePress(const QString &name, const QString &xml, const QPoint &globalPos)
{
    // The whole button state is compared, so a press of the left button while the right one is
    // held starts no drag either.
    if (QApplication::mouseButtons() != Qt::LeftButton)
        return;
    // XML that gives no document ends the press here, before an item is built.
    DomUI *ui = xmlToUi(name, xml, true);
    if (!ui)
        return;
    QDesignerFormWindowManagerInterface *manager = m_core ? m_core->formWindowManager() : nullptr;
    auto *item = new WidgetBoxDnDItem(m_core, ui, globalPos);
    if (!manager) {
        // The item already owns the document and the decoration, so deleting it releases all
        // three.
        delete item;
        return;
    }
    // The drag's data takes the item over.
    manager->dragItems(QList<QDesignerDnDItemInterface *>() << item);
}

const QDesignerMimeData *WidgetBox::acceptDesignerDrag(QDropEvent *event, bool acceptWidgetBoxItems)
{
    const auto *mimeData = qobject_cast<const QDesignerMimeData *>(event->mimeData());
    if (!mimeData) {
        event->ignore();
        return nullptr;
    }
    // Items dragged out of the box itself have no source widget. They are let through while
    // hovering but refused on the drop, so an entry cannot be dropped back as a copy of itself.
    // The first item stands for the whole list.
    if (!acceptWidgetBoxItems && !mimeData->items().isEmpty() && !mimeData->items().first()->widget()) {
        event->ignore();
        return nullptr;
    }
    mimeData->acceptEvent(event);
    return mimeData;
}

void WidgetBox::dragEnterEvent(QDragEnterEvent *event)
{
    acceptDesignerDrag(event, true);
}

void WidgetBox::dragMoveEvent(QDragMoveEvent *event)
{
    acceptDesignerDrag(event, true);
}

void WidgetBox::dropEvent(QDropEvent *event)
{
    const QDesignerMimeData *mimeData = acceptDesignerDrag(event, false);
    if (!mimeData)
        return;
    dropWidgets(mimeData->items(), event->position().toPoint());
    // Comes after dropWidgets() so that the tree has dealt with the items before their widgets are
    // taken off the source form.
    QDesignerMimeData::removeMovedWidgetsFromSourceForm(mimeData->items());
}

} // namespace qdesigner_internal
