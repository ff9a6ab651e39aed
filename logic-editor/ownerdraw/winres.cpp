/*
 * Holds icons, bitmaps, tool-bar lists and menu templates in four in-memory tables, each split by
 * module. The register calls fill a table and the load and find calls read it; an entry of the
 * framework part hides one with the same key in the executable part. Numeric ids become keys such
 * as #128, while menus are keyed by the name as given. BuildMenuTemplate makes the bytes that
 * RegisterMenu can store.
 */
#include "winres.h"

#include <map>

namespace winres {

namespace {

template<class T>
struct Table {
    std::map<QString, T> framework;
    std::map<QString, T> executable;

    void put(const QString &key, const T &value, Module m) { (m == FrameworkModule ? framework : executable)[key] = value; }
    // The pointer aims into the map: it stays good while other keys are added, sees a new value
    // put under the same key and module, and is dead after clear().
    const T *find(const QString &key) const
    {
        auto it = framework.find(key);
        if (it != framework.end())
            return &it->second;
        it = executable.find(key);
        return it != executable.end() ? &it->second : nullptr;
    }
    void clear()
    {
        framework.clear();
        executable.clear();
    }
};

Table<QPixmap> &icons()
{
    static Table<QPixmap> t;
    return t;
}

Table<Bitmap> &bitmaps()
{
    static Table<Bitmap> t;
    return t;
}

Table<std::vector<uint32_t>> &toolbars()
{
    static Table<std::vector<uint32_t>> t;
    return t;
}

Table<QByteArray> &menus()
{
    static Table<QByteArray> t;
    return t;
}

void putWord(QByteArray &out, uint16_t w)
{
    // Low byte first: 0x1234 is written as 34 12.
    out.append(char(w & 0xff));
    out.append(char(w >> 8));
}

void writeItems(QByteArray &out, const std::vector<MenuTemplateItem> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuTemplateItem &item = items[i];
        const bool popup = item.popup || !item.children.empty();
        uint16_t flags = item.flags;
        if (popup)
            flags |= 0x10;
        // No item count is written, so this bit on the last item is what closes a level.
        if (i + 1 == items.size())
            flags |= 0x80;
        putWord(out, flags);
        // A pop-up has no id word; its own items follow its text instead.
        if (!popup)
            putWord(out, item.id);
        for (char16_t c : item.text)
            putWord(out, uint16_t(c));
        putWord(out, 0);
        if (popup)
            writeItems(out, item.children);
    }
}

} // namespace

QString NumericName(int id)
{
    return QStringLiteral("#%1").arg(id);
}

void RegisterIcon(int id, const QPixmap &icon, Module module)
{
    icons().put(NumericName(id), icon, module);
}

QPixmap LoadIcon(int id)
{
    // A missing icon gives a null pixmap, where the find calls give a null pointer.
    const QPixmap *p = icons().find(NumericName(id));
    return p ? *p : QPixmap();
}

void RegisterBitmap(int id, const Bitmap &bitmap, Module module)
{
    bitmaps().put(NumericName(id), bitmap, module);
}

const Bitmap *FindBitmap(int id)
{
    return bitmaps().find(NumericName(id));
}

void RegisterToolbar(int id, const std::vector<uint32_t> &commands, Module module)
{
    toolbars().put(NumericName(id), commands, module);
}

const std::vector<uint32_t> *FindToolbar(int id)
{
    return toolbars().find(NumericName(id));
}

void RegisterMenu(const QString &name, const QByteArray &templateBytes, Module module)
{
    menus().put(name, templateBytes, module);
}

const QByteArray *FindMenu(const QString &name)
{
    return menus().find(name);
}

void ClearResources()
{
    icons().clear();
    bitmaps().clear();
    toolbars().clear();
    menus().clear();
}

QByteArray BuildMenuTemplate(const std::vector<MenuTemplateItem> &items)
{
    // A single item "A" with id 5 gives the words 0, 0, 0x80, 5, 0x41, 0, which are twelve bytes.
    QByteArray out;
    putWord(out, 0);
    putWord(out, 0);
    writeItems(out, items);
    return out;
}

} // namespace winres
