// CImageMenu: the owner-drawn menu of the logic editor. Beside the platform
// menu it keeps one record per item (text, image, flags, command), builds
// itself from a menu template or item by item, takes item images from one
// process-wide image list, and measures and paints its items in the classic
// or the flat look.
#ifndef IMAGEMENU_H
#define IMAGEMENU_H

#include "winmenu.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QPainter;

struct MenuItemRecord {
    std::u16string text;   // a TAB separates the accelerator text
    int sharedImage = -1;  // index into the shared image list
    uint32_t flags = 0;
    uintptr_t command = 0; // or the pop-up's handle
    int syncMark = 0;
};

// The platform's request to measure an owner-drawn item.
struct MeasureItemRequest {
    MenuItemRecord *data = nullptr;
    int itemWidth = 0;
    int itemHeight = 0;
};

// The platform's request to paint an owner-drawn item.
struct DrawItemRequest {
    enum State { Selected = 0x1, Grayed = 0x2, Disabled = 0x4, Checked = 0x8 };
    QPainter *painter = nullptr;
    QRect item;                // left, top, right and bottom as the platform gives them
    uint32_t state = 0;
    winmenu::HMENU menu = nullptr;
    uint32_t command = 0;
    MenuItemRecord *data = nullptr;
    bool paletteDevice = false;
    bool printing = false;
    bool hasOwnCheckBitmap = false;
};

using ImageList = std::vector<QImage>;

class CImageMenu
{
public:
    CImageMenu();
    virtual ~CImageMenu();
    CImageMenu(const CImageMenu &) = delete;
    CImageMenu &operator=(const CImageMenu &) = delete;

    virtual void DrawItem(const DrawItemRequest &request);
    virtual void MeasureItem(MeasureItemRequest &request);
    virtual bool LoadMenu(int resource);
    virtual bool LoadMenu(const QString &resource);
    virtual void DestroyMenu();

    winmenu::HMENU Handle() const { return m_menu; }
    bool Attach(winmenu::HMENU menu);
    static CImageMenu *FromHandle(winmenu::HMENU menu);

    bool AppendOwnerDrawnItem(const std::u16string &text, uint32_t flags, uintptr_t command, int bitmapResource);
    MenuItemRecord *ReplaceItemAt(int position, uint32_t flags, uintptr_t command, const std::u16string &text);
    bool GetItemText(uint32_t item, uint32_t flags, std::u16string &text) const;
    // The menu and position of a command, searched depth first.
    std::pair<winmenu::HMENU, int> LocateCommand(uint32_t command) const;
    void ResyncItems();
    // Answer to the platform's menu-character request: position in the low
    // word and 2 (execute) in the high word, or 0.
    uint32_t MatchMnemonic(char16_t character, uint32_t flags, winmenu::HMENU menu);
    void AlignAccelerators();

    int FindToolbarImageIndex(uint32_t command, int toolbarResource) const;
    bool AddBitmapResource(ImageList &list, int resource) const;
    int RegisterSharedImage(const ImageList &list, int index, uintptr_t command) const;
    static int FindSharedImage(uintptr_t command);
    static bool HasThreeVariants(int index);
    QImage RenderImageToBitmap(const ImageList &list, int index) const;
    static void MakeLightVariant(QImage &bitmap);
    static void MakeShadowVariant(QImage &bitmap);

    // Process-wide registries.
    static std::vector<winmenu::HMENU> &SubmenuRegistry();
    static ImageList &SharedImages();
    static std::vector<uintptr_t> &SharedImageIds();
    static bool IsRegisteredSubmenu(winmenu::HMENU menu);
    static void FreeRegistries();

    std::vector<MenuItemRecord *> items;
    std::vector<winmenu::HMENU> submenus;
    int imageWidth = 16;
    int imageHeight = 15;
    QColor imageBackground { 192, 192, 192 };
    bool useImageBackground = false;
    bool alternativeDisabled = false;
    ImageList *checkImages = nullptr;
    bool checkImagesShared = false;
    int selectedCheckImage = -1;
    int unselectedCheckImage = -1;
    bool iconMode = false;
    bool loadedFromResource = false;

private:
    void RefreshTopLevelText();
    int FindTopLevelStart() const;
    QImage maskedImage(const QImage &image, const QColor &mask) const;
    void drawClassic(const DrawItemRequest &request, QPainter &p, const QRect &r);
    void drawFlat(const DrawItemRequest &request, QPainter &p, const QRect &r);
    void drawText(QPainter &p, const QRect &r, const std::u16string &text, const QColor &c) const;

    winmenu::HMENU m_menu = nullptr;
};

// Painting helpers shared by the two looks.
void PaintTick(QPainter &p, int x, int y, const QColor &c);
void PaintDot(QPainter &p, int x, int y, const QColor &c);
void PaintClassicCheckBox(QPainter &p, const QRect &box, bool selected, bool hasOwnBitmap);
void PaintFlatCheckBox(QPainter &p, const QRect &box, bool hasOwnBitmap);
void PaintDisabledEmbossed(QPainter &p, int x, int y, int w, int h, const QImage &bitmap, const QColor &background);
void PaintDisabledMask(QPainter &p, int x, int y, int w, int h, const QImage &bitmap, const QColor &background);

#endif
