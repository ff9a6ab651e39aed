/*
 * Shows a platform menu through the toolkit's QMenu and reports the chosen command. A recursive
 * walk turns each item into a submenu, a plain action or separator, or a widget that passes
 * measuring and painting to the CImageMenu owning the handle. A choice returns by two routes:
 * widgets write the command through a shared pointer and close the menus, while other actions
 * carry it as their data. The widgets keep the handle and position, so the platform menu must not
 * change its items while the toolkit menu exists.
 */
#include "imagemenupopup.h"

#include "imagemenu.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWidgetAction>

#include <algorithm>

namespace {

// One item, painted by the menu that owns its record.
class ItemWidget : public QWidget
{
public:
    ItemWidget(CImageMenu *owner, winmenu::HMENU menu, int position, uint32_t *chosen, QWidget *parent)
        : QWidget(parent), m_owner(owner), m_menu(menu), m_position(position), m_chosen(chosen)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        MeasureItemRequest m;
        // The size is taken once, on construction; later changes to the text or look do not resize
        // the item.
        m.data = record();
        m_owner->MeasureItem(m);
        // A separator asks for no width of its own; the toolkit's menu drops
        // an item without width, so it gets one pixel and the menu's width.
        setMinimumSize(std::max(m.itemWidth, 1), m.itemHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DrawItemRequest d;
        d.painter = &p;
        d.item = rect();
        d.menu = m_menu;
        d.command = winmenu::GetMenuItemID(m_menu, m_position);
        d.data = record();
        // State is read again on each paint, so a check or gray flag changed after the menu was
        // built still shows.
        const uint32_t state = winmenu::GetMenuState(m_menu, m_position);
        if (underMouse())
            d.state |= DrawItemRequest::Selected;
        if (state & winmenu::MF_GRAYED)
            d.state |= DrawItemRequest::Grayed;
        if (state & winmenu::MF_DISABLED)
            d.state |= DrawItemRequest::Disabled;
        if (state & winmenu::MF_CHECKED)
            d.state |= DrawItemRequest::Checked;
        m_owner->DrawItem(d);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        // Grayed, disabled and separator items ignore the click, which leaves the menu open and
        // the chosen command untouched.
        const uint32_t state = winmenu::GetMenuState(m_menu, m_position);
        if (state & (winmenu::MF_GRAYED | winmenu::MF_DISABLED | winmenu::MF_SEPARATOR))
            return;
        *m_chosen = winmenu::GetMenuItemID(m_menu, m_position);
        // Closes the whole chain of open menus.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->close();
    }
    // Repaints on entering and leaving, because the highlight follows underMouse.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    MenuItemRecord *record() const
    {
        // The cast relies on the item data being a MenuItemRecord; fill creates these widgets only
        // for owner-drawn items of a menu that has a CImageMenu.
        return static_cast<MenuItemRecord *>(winmenu::GetItemData(m_menu, m_position));
    }

    CImageMenu *m_owner;
    winmenu::HMENU m_menu;
    int m_position;
    // Owned by the caller and shared by the widgets of all levels; it must outlive them.
    uint32_t *m_chosen;
};

void fill(QMenu *menu, winmenu::HMENU handle, uint32_t *chosen)
{
    // Looked up anew at each level, so a submenu is painted by its own owner. Without one, its
    // items become plain actions.
    CImageMenu *owner = CImageMenu::FromHandle(handle);
    const int count = winmenu::GetMenuItemCount(handle);
    for (int pos = 0; pos < count; ++pos) {
        const uint32_t state = winmenu::GetMenuState(handle, pos);
        if (winmenu::HMENU sub = winmenu::GetSubMenu(handle, pos)) {
            auto *rec = static_cast<MenuItemRecord *>(winmenu::GetItemData(handle, pos));
            QString title = rec ? QString::fromStdU16String(rec->text)
                                : QString::fromStdU16String(winmenu::GetMenuString(handle, pos));
            QMenu *child = menu->addMenu(title);
            fill(child, sub, chosen);
            continue;
        }
        if (!owner || !(state & winmenu::MF_OWNERDRAW)) {
            if (state & winmenu::MF_SEPARATOR) {
                menu->addSeparator();
            } else {
                QAction *a = menu->addAction(QString::fromStdU16String(winmenu::GetMenuString(handle, pos)));
                a->setData(winmenu::GetMenuItemID(handle, pos));
                a->setEnabled(!(state & (winmenu::MF_GRAYED | winmenu::MF_DISABLED)));
            }
            continue;
        }
        auto *action = new QWidgetAction(menu);
        action->setDefaultWidget(new ItemWidget(owner, handle, pos, chosen, menu));
        action->setData(winmenu::GetMenuItemID(handle, pos));
        // Disabling separators too keeps the toolkit from triggering them.
        action->setEnabled(!(state & (winmenu::MF_GRAYED | winmenu::MF_DISABLED | winmenu::MF_SEPARATOR)));
        menu->addAction(action);
    }
}

} // namespace

// The result belongs to parent, or to the caller when parent is null. Nothing is written to chosen
// until an item widget is clicked.
QMenu *BuildImageMenu(winmenu::HMENU popup, uint32_t *chosen, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    fill(menu, popup, chosen);
    return menu;
}

uint32_t TrackImageMenu(winmenu::HMENU popup, const QPoint &screenPoint, QWidget *parent)
{
    uint32_t chosen = 0;
    QMenu *menu = BuildImageMenu(popup, &chosen, parent);
    // A click on an item widget has already stored its command and closed the menu, so a null
    // result must leave chosen alone. It stays 0 when the menu is dismissed.
    if (QAction *plain = menu->exec(screenPoint))
        chosen = plain->data().toUInt();
    delete menu;
    return chosen;
}
