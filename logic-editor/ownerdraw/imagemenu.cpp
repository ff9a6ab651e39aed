/*
 * Keeps a record of text, flags and image for each item of a menu whose items are owner-drawn, and
 * the images shared by all such menus. LoadMenu builds a tree of objects from a menu template, and
 * each item goes through AppendOwnerDrawnItem, which ties the record to the menu item and finds
 * its image. The images lie in one static list beside a list of command ids, and records hold only
 * indexes into it. A static map leads from a menu handle back to its object. ResyncItems brings
 * the records back in line after the menu was changed directly, and DestroyMenu takes down the
 * whole tree.
 */
#include "imagemenu.h"

#include "syscolors.h"
#include "winlook.h"
#include "winres.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>

using namespace winmenu;

namespace {

// Maps each attached handle to its object without owning it: Attach adds the entry and DestroyMenu
// removes it.
std::map<HMENU, CImageMenu *> &menuObjects()
{
    static std::map<HMENU, CImageMenu *> objects;
    return objects;
}

std::u16string lower(const std::u16string &s)
{
    const QString q = QString::fromStdU16String(s).toLower();
    return q.toStdU16String();
}

// Decides whether a command gets three images in a row, normal, light and shadow, instead of one.
bool flatThreeVariants()
{
    return winlook::FlatStyle() && winlook::ThreeVariantImages();
}

// The standard greys of a 16-colour bitmap in the current button colours.
QImage mapSystemColours(const QImage &in)
{
    QImage out = in.convertToFormat(QImage::Format_ARGB32);
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(128, 128, 128), silver = qRgb(192, 192, 192),
               white = qRgb(255, 255, 255);
    const QRgb text = GetSysColor(COLOR_BTNTEXT).rgb(), shadow = GetSysColor(COLOR_BTNSHADOW).rgb(),
               face = GetSysColor(COLOR_BTNFACE).rgb(), light = GetSysColor(COLOR_BTNHIGHLIGHT).rgb();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The alpha is forced to opaque for the comparison, so only the colour decides. The
            // chain of tests changes a pixel at most once, so a system colour that equals one of
            // the four keys is not mapped again.
            const QRgb c = line[x] | 0xff000000u;
            if (c == black)
                line[x] = text;
            else if (c == grey)
                line[x] = shadow;
            else if (c == silver)
                line[x] = face;
            else if (c == white)
                line[x] = light;
        }
    }
    return out;
}

} // namespace

std::vector<HMENU> &CImageMenu::SubmenuRegistry()
{
    static std::vector<HMENU> registry;
    return registry;
}

// Runs parallel to SharedImageIds: the image at an index belongs to the command at the same index,
// so both lists must grow and be cleared together.
ImageList &CImageMenu::SharedImages()
{
    static ImageList images;
    return images;
}

std::vector<uintptr_t> &CImageMenu::SharedImageIds()
{
    static std::vector<uintptr_t> ids;
    return ids;
}

bool CImageMenu::IsRegisteredSubmenu(HMENU menu)
{
    const std::vector<HMENU> &r = SubmenuRegistry();
    return std::find(r.begin(), r.end(), menu) != r.end();
}

// Item records keep plain indexes into the shared images, and clearing the lists does not reset
// the indexes of menus that still exist.
void CImageMenu::FreeRegistries()
{
    SubmenuRegistry().clear();
    SharedImages().clear();
    SharedImageIds().clear();
}

CImageMenu::CImageMenu() = default;

CImageMenu::~CImageMenu()
{
    DestroyMenu();
}

// From here on the object owns the handle and DestroyMenu destroys it. Fails for a handle that is
// not a menu, or if this object already has one.
bool CImageMenu::Attach(HMENU menu)
{
    if (m_menu || !IsMenu(menu))
        return false;
    m_menu = menu;
    menuObjects()[menu] = this;
    return true;
}

CImageMenu *CImageMenu::FromHandle(HMENU menu)
{
    auto it = menuObjects().find(menu);
    return it != menuObjects().end() ? it->second : nullptr;
}

bool CImageMenu::LoadMenu(int resource)
{
    return LoadMenu(winres::NumericName(resource));
}

// Reads a binary menu template. Each item is a flags word, a command word unless it is a popup,
// and a text of 16-bit characters ended by zero. The items of a popup follow it directly, so a
// stack holds the menus still being filled. An unknown resource leaves the present menu as it was.
bool CImageMenu::LoadMenu(const QString &resource)
{
    const QByteArray *bytes = winres::FindMenu(resource);
    if (!bytes)
        return false;
    DestroyMenu();
    if (!Attach(CreateMenu()))
        return false;
    const QByteArray &t = *bytes;
    // Joins two bytes, low byte first. It does not check the range, so each caller first makes
    // sure that two bytes remain.
    auto word = [&t](qsizetype at) {
        return uint16_t(uint8_t(t[at]) | (uint16_t(uint8_t(t[at + 1])) << 8));
    };
    if (t.size() < 4)
        return false;
    // The word at offset 2 gives the length of any further header, which is skipped.
    qsizetype pos = 4 + word(2);
    std::vector<CImageMenu *> stack { this };
    // One mark per menu on the stack, set once the last item of that level has been read.
    std::vector<int> ending { 0 };
    while (!stack.empty() && pos + 2 <= t.size()) {
        uint16_t flags = word(pos);
        pos += 2;
        uint16_t id = 0;
        if (!(flags & MF_POPUP)) {
            if (pos + 2 > t.size())
                break;
            id = word(pos);
            pos += 2;
        }
        std::u16string text;
        while (pos + 2 <= t.size()) {
            const char16_t c = char16_t(word(pos));
            pos += 2;
            if (c == 0)
                break;
            text += c;
        }
        const bool end = flags & MF_END;
        // The end mark only structures the template and must not reach the menu as an item flag.
        flags &= uint16_t(~MF_END);
        CImageMenu *top = stack.back();
        if (flags & MF_POPUP) {
            // The popup is the last item of its level, but its own items are still to come, so the
            // level is only marked here and closed after them.
            if (end)
                ending.back() = 1;
            auto *sub = new CImageMenu;
            sub->checkImages = checkImages;
            // Marks the list as the parent's, so that the submenu does not delete it in
            // DestroyMenu.
            sub->checkImagesShared = true;
            sub->selectedCheckImage = selectedCheckImage;
            sub->unselectedCheckImage = unselectedCheckImage;
            sub->Attach(CreatePopupMenu());
            // The handle serves as the item's command. This call also records the submenu for
            // deletion with its parent.
            top->AppendOwnerDrawnItem(text, flags, reinterpret_cast<uintptr_t>(sub->Handle()), -1);
            stack.push_back(sub);
            ending.push_back(0);
        } else {
            top->AppendOwnerDrawnItem(text, flags, id, -1);
            if (end)
                ending.back() = 1;
            // Closes each level that is complete, innermost first. If the last item of a submenu
            // ends it and that submenu was itself the last item of its parent, both are closed
            // here. Accelerators are aligned only now, because the widest text of a level is known
            // only at its end.
            while (!stack.empty() && ending.back()) {
                stack.back()->AlignAccelerators();
                stack.pop_back();
                ending.pop_back();
            }
        }
    }
    // The top-level items of the bar are plain text items again.
    for (int i = 0; i < int(items.size()) && i < GetMenuItemCount(m_menu); ++i) {
        MenuItemRecord *rec = items[size_t(i)];
        if (HMENU sub = GetSubMenu(m_menu, i)) {
            ModifyMenu(m_menu, i, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(sub), rec->text);
            rec->flags = MF_BYPOSITION | MF_POPUP;
        } else {
            ModifyMenu(m_menu, i, MF_BYPOSITION, rec->command, rec->text);
            rec->flags = MF_BYPOSITION;
        }
    }
    // Makes later appends refresh the texts of the top-level items.
    loadedFromResource = true;
    return true;
}

// Command 0 makes a separator whatever the flags say, which also drops the popup flag, so a null
// handle is never registered as a submenu. The menu itself gets an empty text and the record as
// item data; the text lives in the record, which this object owns through items.
bool CImageMenu::AppendOwnerDrawnItem(const std::u16string &text, uint32_t flags, uintptr_t command, int bitmapResource)
{
    if (command == 0)
        flags = (flags & MF_BYPOSITION) ? (MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION) : (MF_SEPARATOR | MF_OWNERDRAW);
    else
        flags |= MF_OWNERDRAW;
    if (flags & MF_POPUP) {
        SubmenuRegistry().push_back(reinterpret_cast<HMENU>(command));
        // DestroyMenu deletes the object attached to this handle, so a CImageMenu passed in this
        // way must have been created with new.
        submenus.push_back(reinterpret_cast<HMENU>(command));
    }
    auto *rec = new MenuItemRecord;
    rec->text = text;
    items.push_back(rec);
    if (bitmapResource == -1) {
        // Minus one loads nothing and reuses an image already registered for the command, if there
        // is one.
        rec->sharedImage = FindSharedImage(command);
    } else {
        // The position of the command among the toolbar's buttons picks its image from the strip;
        // a command the toolbar lacks gets the first one.
        const int index = FindToolbarImageIndex(uint32_t(command), bitmapResource);
        ImageList scratch;
        if (AddBitmapResource(scratch, bitmapResource))
            rec->sharedImage = RegisterSharedImage(scratch, index, command);
    }
    rec->command = command;
    rec->flags = flags;
    const bool ok = winmenu::AppendMenu(m_menu, flags, command, std::u16string(), rec);
    if (loadedFromResource)
        RefreshTopLevelText();
    return ok;
}

// Puts a new record on an existing position. The record is not added to items: the caller has to
// keep it, as ResyncItems does in its new list.
MenuItemRecord *CImageMenu::ReplaceItemAt(int position, uint32_t flags, uintptr_t command, const std::u16string &text)
{
    auto *rec = new MenuItemRecord;
    rec->text = text;
    rec->flags = flags;
    rec->command = command;
    rec->sharedImage = (flags & MF_SEPARATOR) ? -1 : FindSharedImage(command);
    ModifyMenu(m_menu, position, flags | MF_BYPOSITION, command, std::u16string(), rec);
    return rec;
}

// Finds how far the menu's positions are shifted against the records, as happens when an entry is
// put in front. If the text of record 0 is found at position 1, the start is 1. Items without text
// are passed over, a negative shift counts as 0, and so does no match at all.
int CImageMenu::FindTopLevelStart() const
{
    const int count = GetMenuItemCount(m_menu);
    for (int pos = 0; pos < count; ++pos) {
        const std::u16string text = GetMenuString(m_menu, pos);
        for (size_t i = 0; i < items.size(); ++i)
            if (!text.empty() && items[i]->text == text)
                return pos - int(i) >= 0 ? pos - int(i) : 0;
    }
    return 0;
}

void CImageMenu::RefreshTopLevelText()
{
    const int start = FindTopLevelStart();
    const int count = GetMenuItemCount(m_menu);
    for (int i = 0; i < int(items.size()) && start + i < count; ++i) {
        // Only entries with a submenu are turned back into plain text; others keep their
        // owner-drawn state.
        if (HMENU sub = GetSubMenu(m_menu, start + i)) {
            ModifyMenu(m_menu, start + i, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(sub),
                       items[size_t(i)]->text);
            items[size_t(i)]->flags = MF_BYPOSITION | MF_POPUP;
        }
    }
}

// A position is looked up in this menu's records, a command in the whole tree below it. On false,
// text is left untouched.
bool CImageMenu::GetItemText(uint32_t item, uint32_t flags, std::u16string &text) const
{
    if (flags & MF_BYPOSITION) {
        if (item < items.size()) {
            text = items[item]->text;
            return true;
        }
        return false;
    }
    const std::pair<HMENU, int> at = LocateCommand(item);
    if (!at.first)
        return false;
    // The object's record is preferred because an owner-drawn item has an empty text in the menu
    // itself. The second call goes by position and so does not search again.
    if (const CImageMenu *owner = FromHandle(at.first))
        return owner->GetItemText(uint32_t(at.second), MF_BYPOSITION, text);
    text = GetMenuString(at.first, at.second);
    return true;
}

// Searches depth first and returns the first match in menu order. An entry with a submenu is
// entered but never matched itself; no match gives a null handle and -1.
std::pair<HMENU, int> CImageMenu::LocateCommand(uint32_t command) const
{
    struct Search {
        static std::pair<HMENU, int> in(HMENU menu, uint32_t command)
        {
            const int count = GetMenuItemCount(menu);
            for (int pos = 0; pos < count; ++pos) {
                if (HMENU sub = GetSubMenu(menu, pos)) {
                    const std::pair<HMENU, int> found = in(sub, command);
                    if (found.first)
                        return found;
                } else if (GetMenuItemID(menu, pos) == command) {
                    return { menu, pos };
                }
            }
            return { nullptr, -1 };
        }
    };
    return Search::in(m_menu, command);
}

// Rebuilds items so that record and menu position agree again. Records are matched by command,
// reused where possible and created where missing; those left over are deleted.
void CImageMenu::ResyncItems()
{
    for (MenuItemRecord *r : items)
        r->syncMark = 0;
    // Hands out each record once. Separators all have command 0, so without the mark several of
    // them would end up sharing one record.
    auto take = [this](uintptr_t command) -> MenuItemRecord * {
        for (MenuItemRecord *r : items) {
            if (!r->syncMark && r->command == command) {
                r->syncMark = 1;
                return r;
            }
        }
        return nullptr;
    };
    std::vector<MenuItemRecord *> fresh;
    const int count = GetMenuItemCount(m_menu);
    for (int pos = 0; pos < count; ++pos) {
        const uint32_t state = GetMenuState(m_menu, pos);
        const std::u16string current = GetMenuString(m_menu, pos);
        if (HMENU sub = GetSubMenu(m_menu, pos)) {
            const uintptr_t handle = reinterpret_cast<uintptr_t>(sub);
            MenuItemRecord *r = take(handle);
            if (!r)
                r = ReplaceItemAt(pos, ((state & 0xff) & ~MF_POPUP) | 0x510, handle, current);
            else if (!current.empty())
                r->text = current;
            fresh.push_back(r);
        } else if (state & MF_SEPARATOR) {
            MenuItemRecord *r = take(0);
            // The record is attached again to the position where the separator now stands.
            if (r)
                ModifyMenu(m_menu, pos, r->flags | MF_BYPOSITION, 0, std::u16string(), r);
            else
                r = ReplaceItemAt(pos, (state & kStateBits) | MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW, 0,
                                  std::u16string());
            fresh.push_back(r);
        } else {
            const uint32_t command = GetMenuItemID(m_menu, pos);
            const uint32_t flags = (state & kStateBits) | MF_BYPOSITION | MF_OWNERDRAW;
            MenuItemRecord *r = take(command);
            if (r) {
                r->flags = flags;
                if (!current.empty())
                    r->text = current;
                ModifyMenu(m_menu, pos, flags, command, std::u16string(), r);
            } else {
                r = ReplaceItemAt(pos, flags, command, current);
            }
            fresh.push_back(r);
        }
    }
    // Deletion waits until every position has its record, so only records that no item claimed are
    // freed.
    for (MenuItemRecord *r : items)
        if (std::find(fresh.begin(), fresh.end(), r) == fresh.end())
            delete r;
    items = fresh;
}

// Looks for the character after an ampersand, ignoring case, so "o" finds "&Open". The result
// holds the position in the low word and 2 in the high word: position 3 gives 0x20003. A hit at
// position 0 thus still differs from 0, which means none.
uint32_t CImageMenu::MatchMnemonic(char16_t character, uint32_t flags, HMENU menu)
{
    if (!menu || !(flags & MF_POPUP))
        return 0;
    const std::u16string key = lower(std::u16string { u'&', character });
    // A differing count shows that the menu was changed without the records, and the positions
    // returned would be wrong.
    if (GetMenuItemCount(m_menu) != int(items.size()))
        ResyncItems();
    for (size_t pos = 0; pos < items.size(); ++pos)
        if (lower(items[pos]->text).find(key) != std::u16string::npos)
            return uint32_t(pos) | (2u << 16);
    return 0;
}

// Pads the text before each tab with spaces until all are at least as wide as the widest one plus
// a space. With a space of 4 pixels and texts of 30 and 50, the target is 54 and the shorter one
// gets six spaces. Items without a tab count for the width but are not changed. A further run
// would widen the texts again, so LoadMenu calls it once per level.
void CImageMenu::AlignAccelerators()
{
    const QFontMetrics fm(winlook::MenuFont());
    int widest = 0;
    for (const MenuItemRecord *r : items) {
        const QString text = QString::fromStdU16String(r->text);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        widest = std::max(widest, fm.horizontalAdvance((tab < 0 ? text : text.left(tab)) + QLatin1Char(' ')));
    }
    for (MenuItemRecord *r : items) {
        QString text = QString::fromStdU16String(r->text);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        QString head = text.left(tab);
        while (fm.horizontalAdvance(head) < widest)
            head += QLatin1Char(' ');
        r->text = (head + text.mid(tab)).toStdU16String();
    }
}

// Can be called repeatedly, since the lists are emptied and the pointers set to null. Deleting a
// submenu's object runs this method for that submenu, so the tree goes down from the leaves before
// this menu's own records and handle. Handles leave the registry and the map as well, so that no
// later lookup finds a dead menu.
void CImageMenu::DestroyMenu()
{
    std::vector<HMENU> &registry = SubmenuRegistry();
    if (m_menu)
        registry.erase(std::remove(registry.begin(), registry.end(), m_menu), registry.end());
    for (auto it = submenus.rbegin(); it != submenus.rend(); ++it) {
        registry.erase(std::remove(registry.begin(), registry.end(), *it), registry.end());
        delete FromHandle(*it);
    }
    submenus.clear();
    for (MenuItemRecord *r : items)
        delete r;
    items.clear();
    // A list borrowed from the parent menu is only forgotten here, not deleted.
    if (!checkImagesShared)
        delete checkImages;
    checkImages = nullptr;
    if (m_menu) {
        menuObjects().erase(m_menu);
        winmenu::DestroyMenu(m_menu);
        m_menu = nullptr;
    }
}

int CImageMenu::FindToolbarImageIndex(uint32_t command, int toolbarResource) const
{
    const std::vector<uint32_t> *buttons = winres::FindToolbar(toolbarResource);
    if (!buttons)
        return 0;
    int image = 0;
    for (uint32_t c : *buttons) {
        // Zero entries are separators and have no image in the strip. With buttons 10, 0, 11 the
        // command 11 has image 1, not 2.
        if (c == 0)
            continue;
        if (c == command)
            return image > 0 ? image : 0;
        ++image;
    }
    return 0;
}

// Makes each pixel of the mask colour fully transparent, whatever its alpha was.
QImage CImageMenu::maskedImage(const QImage &image, const QColor &mask) const
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = mask.rgb() | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
    }
    return out;
}

// Appends to the list and returns false if nothing was added. In icon mode that is one scaled
// icon, otherwise each whole image of the strip: 50 pixels at a width of 16 give three images, and
// the last 2 pixels are dropped.
bool CImageMenu::AddBitmapResource(ImageList &list, int resource) const
{
    const size_t before = list.size();
    if (iconMode) {
        const QPixmap icon = winres::LoadIcon(resource);
        if (!icon.isNull())
            list.push_back(icon.toImage().convertToFormat(QImage::Format_ARGB32).scaled(imageWidth, imageHeight));
    } else if (const winres::Bitmap *b = winres::FindBitmap(resource)) {
        int colours = b->usedColours;
        // A count of zero means the full palette of the bit depth, so 4 bits give 16 colours.
        // Greater depths stay at 0 and are not mapped.
        if (colours == 0)
            colours = b->bitsPerPixel == 1 ? 2 : b->bitsPerPixel == 4 ? 16 : b->bitsPerPixel == 8 ? 256 : 0;
        const QImage source = colours == 16 ? mapSystemColours(b->image) : b->image;
        // Mapping has to come before masking: it turns silver into the button face, which is the
        // mask colour unless the menu has its own background, and so silver becomes transparent.
        const QImage masked = maskedImage(source, useImageBackground ? imageBackground : GetSysColor(COLOR_BTNFACE));
        // A strip holds one image per image width.
        for (int x = 0; x + imageWidth <= masked.width(); x += imageWidth)
            list.push_back(masked.copy(x, 0, imageWidth, imageHeight));
    }
    if (list.size() == before)
        return false;
    if (flatThreeVariants()) {
        // Only the first image just added gets a light and a shadow variant here.
        QImage light = RenderImageToBitmap(list, int(before));
        QImage shadow = light;
        MakeLightVariant(light);
        MakeShadowVariant(shadow);
        list.push_back(maskedImage(light, GetSysColor(COLOR_BTNFACE)));
        list.push_back(maskedImage(shadow, GetSysColor(COLOR_BTNFACE)));
    }
    return true;
}

// Returns the index of the command's normal image, or -1 if the source index is out of range or
// its image is null. A command already known has its images replaced in place, so indexes held by
// existing records stay valid.
int CImageMenu::RegisterSharedImage(const ImageList &list, int index, uintptr_t command) const
{
    ImageList &shared = SharedImages();
    std::vector<uintptr_t> &ids = SharedImageIds();
    if (index < 0 || index >= int(list.size()) || list[size_t(index)].isNull())
        return -1;
    const QImage image = list[size_t(index)].scaled(imageWidth, imageHeight);
    const bool three = flatThreeVariants();
    QImage light, shadow;
    if (three) {
        light = RenderImageToBitmap(list, index);
        // The shadow starts from the untouched rendering, so the copy is taken before the light
        // variant changes it.
        shadow = light;
        MakeLightVariant(light);
        MakeShadowVariant(shadow);
        light = maskedImage(light, GetSysColor(COLOR_BTNFACE));
        shadow = maskedImage(shadow, GetSysColor(COLOR_BTNFACE));
    }
    auto at = std::find(ids.begin(), ids.end(), command);
    if (at != ids.end()) {
        const size_t j = size_t(at - ids.begin());
        shared[j] = image;
        // The variants are replaced only if the command already holds three places in a row.
        // Adding places in the middle would shift the indexes of all later commands.
        if (three && j + 2 < ids.size() && ids[j + 1] == command && ids[j + 2] == command) {
            shared[j + 1] = light;
            shared[j + 2] = shadow;
        }
        return int(j);
    }
    shared.push_back(image);
    ids.push_back(command);
    // Taken before the variants are added, so that it points at the normal image.
    const int normal = int(shared.size()) - 1;
    if (three) {
        shared.push_back(light);
        shared.push_back(shadow);
        ids.push_back(command);
        ids.push_back(command);
    }
    return normal;
}

// A command with variants has three equal ids, and the first of them is the normal image. Gives -1
// for a command without an image.
int CImageMenu::FindSharedImage(uintptr_t command)
{
    const std::vector<uintptr_t> &ids = SharedImageIds();
    auto at = std::find(ids.begin(), ids.end(), command);
    return at != ids.end() ? int(at - ids.begin()) : -1;
}

// Expects the index of a normal image. With ids 7, 7, 7, 9 index 0 has variants and index 3 has
// none.
bool CImageMenu::HasThreeVariants(int index)
{
    const std::vector<uintptr_t> &ids = SharedImageIds();
    return index >= 0 && size_t(index) + 2 < ids.size() && ids[size_t(index)] == ids[size_t(index) + 1]
        && ids[size_t(index)] == ids[size_t(index) + 2];
}

// Draws the image on an opaque button face, which the variant methods then treat as background. An
// index out of range gives the bare face.
QImage CImageMenu::RenderImageToBitmap(const ImageList &list, int index) const
{
    QImage bitmap(imageWidth, imageHeight, QImage::Format_RGB32);
    bitmap.fill(GetSysColor(COLOR_BTNFACE));
    if (index >= 0 && index < int(list.size())) {
        QPainter p(&bitmap);
        p.drawImage(QRect(0, 0, imageWidth, imageHeight), list[size_t(index)]);
    }
    return bitmap;
}

void CImageMenu::MakeLightVariant(QImage &bitmap)
{
    const QRgb background = GetSysColor(COLOR_BTNFACE).rgb();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QColor c = bitmap.pixelColor(x, y);
            // Background pixels must keep the exact face colour, because maskedImage later finds
            // them by it and makes them transparent.
            if (c.rgb() != background)
                bitmap.setPixelColor(x, y, BlendTowardWhite(c, 0.3));
        }
}

// Gives every pixel that is not background the same colour, so only the outline shape of the image
// remains. Without the themed look that colour is lightened first.
void CImageMenu::MakeShadowVariant(QImage &bitmap)
{
    const QRgb background = GetSysColor(COLOR_BTNFACE).rgb();
    QColor shadow = GetSysColor(COLOR_BTNSHADOW);
    if (!winlook::ThemedLook())
        shadow = BlendTowardWhite(shadow, 0.49);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixelColor(x, y).rgb() != background)
                bitmap.setPixelColor(x, y, shadow);
}
