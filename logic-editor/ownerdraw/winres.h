// Resources of the program as the owner-drawn menu and the image button
// find them: icons, bitmaps, tool-bar command lists and menu templates, in
// the framework's resource module or in the executable.
#ifndef WINRES_H
#define WINRES_H

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace winres {

enum Module { FrameworkModule, Executable };

// A numeric resource id and a resource name share one key space.
QString NumericName(int id);

void RegisterIcon(int id, const QPixmap &icon, Module module = Executable);
QPixmap LoadIcon(int id);

// A bitmap with the colour depth it was stored in (1, 4, 8, 24 bits) and
// the number of colours its header names (0: none named).
struct Bitmap {
    QImage image;
    int bitsPerPixel = 24;
    int usedColours = 0;
};
void RegisterBitmap(int id, const Bitmap &bitmap, Module module = Executable);
const Bitmap *FindBitmap(int id);

// The buttons of a tool bar resource in order; 0 is a separator.
void RegisterToolbar(int id, const std::vector<uint32_t> &commands, Module module = Executable);
const std::vector<uint32_t> *FindToolbar(int id);

void RegisterMenu(const QString &name, const QByteArray &templateBytes, Module module = Executable);
const QByteArray *FindMenu(const QString &name);

void ClearResources();

// One entry of a menu template: a pop-up when it has children (or is
// marked so), a separator when its id and text are empty.
struct MenuTemplateItem {
    std::u16string text;
    uint16_t id = 0;
    uint16_t flags = 0;
    bool popup = false;
    std::vector<MenuTemplateItem> children;
};
// The standard menu template layout: version, header size, then the items
// with the end bit on the last item of each level.
QByteArray BuildMenuTemplate(const std::vector<MenuTemplateItem> &items);

} // namespace winres

#endif
