/*
 * Keeps menus as heap objects whose addresses serve as handles, with a set of the live ones to
 * check a handle against. The create calls put a menu into the set and DestroyMenu takes it out;
 * the other calls look the handle up first, so a null or destroyed one gets a failure value. A
 * pop-up hangs below an item through its handle in the id field, marked by MF_POPUP.
 */
#include "winmenu.h"

#include <set>

namespace winmenu {

namespace {

std::set<HMENU> &liveMenus()
{
    static std::set<HMENU> menus;
    return menus;
}

HMENU create(bool popup)
{
    auto *m = new Menu;
    m->popup = popup;
    liveMenus().insert(m);
    return m;
}

bool valid(HMENU menu, int position)
{
    return IsMenu(menu) && position >= 0 && position < int(menu->items.size());
}

} // namespace

HMENU CreateMenu()
{
    return create(false);
}

HMENU CreatePopupMenu()
{
    return create(true);
}

// Compares the address without reading through it, so a destroyed handle may be asked about; it
// answers false until a new menu happens to get the same address.
bool IsMenu(HMENU menu)
{
    return menu && liveMenus().count(menu) != 0;
}

bool DestroyMenu(HMENU menu)
{
    if (!IsMenu(menu))
        return false;
    // Taken out of the set before the items are walked: a pop-up that leads back to this menu then
    // ends the recursion instead of being deleted twice.
    liveMenus().erase(menu);
    for (const MenuItem &item : menu->items)
        if (item.flags & MF_POPUP)
            DestroyMenu(reinterpret_cast<HMENU>(item.id));
    delete menu;
    return true;
}

bool AppendMenu(HMENU menu, uint32_t flags, uintptr_t id, const std::u16string &text, void *data)
{
    if (!IsMenu(menu))
        return false;
    MenuItem item;
    item.flags = flags & ~(MF_BYPOSITION | MF_END);
    item.id = id;
    if (flags & MF_OWNERDRAW)
        item.data = data;
    else if (!(flags & MF_SEPARATOR))
        item.text = text;
    menu->items.push_back(item);
    return true;
}

bool ModifyMenu(HMENU menu, int position, uint32_t flags, uintptr_t id, const std::u16string &text, void *data)
{
    if (!valid(menu, position))
        return false;
    MenuItem &item = menu->items[size_t(position)];
    // The whole item is replaced. A pop-up handle it held is overwritten, not destroyed, so that
    // pop-up stays live.
    item.flags = flags & ~(MF_BYPOSITION | MF_END);
    item.id = id;
    item.text.clear();
    item.data = nullptr;
    if (flags & MF_OWNERDRAW)
        item.data = data;
    else if (!(flags & MF_SEPARATOR))
        item.text = text;
    return true;
}

int GetMenuItemCount(HMENU menu)
{
    return IsMenu(menu) ? int(menu->items.size()) : -1;
}

uint32_t GetMenuItemID(HMENU menu, int position)
{
    if (!valid(menu, position) || (menu->items[size_t(position)].flags & MF_POPUP))
        return uint32_t(-1);
    return uint32_t(menu->items[size_t(position)].id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!valid(menu, position) || !(menu->items[size_t(position)].flags & MF_POPUP))
        return nullptr;
    return reinterpret_cast<HMENU>(menu->items[size_t(position)].id);
}

std::u16string GetMenuString(HMENU menu, int position)
{
    return valid(menu, position) ? menu->items[size_t(position)].text : std::u16string();
}

uint32_t GetMenuState(HMENU menu, int position)
{
    // The failure value has all bits set, so compare with it before testing a single flag.
    return valid(menu, position) ? menu->items[size_t(position)].flags : uint32_t(-1);
}

void *GetItemData(HMENU menu, int position)
{
    return valid(menu, position) ? menu->items[size_t(position)].data : nullptr;
}

} // namespace winmenu
