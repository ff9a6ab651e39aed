// A stand-in of the platform's menus as the owner-drawn menu uses them:
// menu handles with positions holding a flags word, a command or a pop-up
// handle, a text or owner-drawn item data.
#ifndef WINMENU_H
#define WINMENU_H

#include <cstdint>
#include <string>
#include <vector>

namespace winmenu {

constexpr uint32_t MF_STRING = 0x0;
constexpr uint32_t MF_GRAYED = 0x1;
constexpr uint32_t MF_DISABLED = 0x2;
constexpr uint32_t MF_CHECKED = 0x8;
constexpr uint32_t MF_POPUP = 0x10;
constexpr uint32_t MF_END = 0x80;
constexpr uint32_t MF_OWNERDRAW = 0x100;
constexpr uint32_t MF_BYPOSITION = 0x400;
constexpr uint32_t MF_SEPARATOR = 0x800;
// The state bits an item keeps from its flags.
constexpr uint32_t kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

struct Menu;
using HMENU = Menu *;

struct MenuItem {
    uint32_t flags = 0;
    uintptr_t id = 0;      // command, or the pop-up's handle
    std::u16string text;   // empty for owner-drawn items
    void *data = nullptr;  // owner-drawn item data
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the pop-ups it still holds.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);
// Appends an item: text for a string item, data for an owner-drawn one.
bool AppendMenu(HMENU menu, uint32_t flags, uintptr_t id, const std::u16string &text, void *data = nullptr);
// Replaces the item at a position.
bool ModifyMenu(HMENU menu, int position, uint32_t flags, uintptr_t id, const std::u16string &text,
                void *data = nullptr);
int GetMenuItemCount(HMENU menu);
// The command of a position; uint32 -1 for a pop-up or a bad position.
uint32_t GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The text of a string item; empty for owner-drawn items and separators.
std::u16string GetMenuString(HMENU menu, int position);
uint32_t GetMenuState(HMENU menu, int position);
void *GetItemData(HMENU menu, int position);

} // namespace winmenu

#endif
