// The owner-drawn menu: version classes and the theme test, building from a
// menu template, separators, the shared images with their variants,
// mnemonics, resynchronising, lookups, destruction, and the measuring and
// painting of items in the two looks.
#include "imagemenu.h"
#include "imagemenupopup.h"
#include "syscolors.h"
#include "winlook.h"
#include "winres.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>
#include <QtTest>

using namespace winmenu;

namespace {

// Builds a leaf of a menu template. Text after a TAB is the accelerator, and an empty text with id
// 0 comes out of the loader as a separator, as loadFromTemplate checks.
winres::MenuTemplateItem item(const char16_t *text, uint16_t id, uint16_t flags = 0)
{
    winres::MenuTemplateItem i;
    i.text = text;
    i.id = id;
    i.flags = flags;
    return i;
}

// Builds a template entry that opens a submenu. The children are taken by value and moved in, so a
// nested braced list can be passed directly; id and flags keep their defaults.
winres::MenuTemplateItem popup(const char16_t *text, std::vector<winres::MenuTemplateItem> children)
{
    winres::MenuTemplateItem i;
    i.text = text;
    i.popup = true;
    i.children = std::move(children);
    return i;
}

// Turns the UTF-16 text of a record into a QString, so that QCOMPARE can print both sides when
// they differ.
QString text(const MenuItemRecord *r)
{
    return QString::fromStdU16String(r->text);
}

// A 32 x 15 strip of two images: a red square and a blue one on the face
// colour.
void registerStrip(int id)
{
    // Each image is a cell 16 pixels wide. The blue square starts at 19, which is x = 3 in the
    // second cell, so in either image (5, 5) lies inside the square and (0, 0) lies on the
    // background.
    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(GetSysColor(COLOR_BTNFACE));
    QPainter p(&strip);
    p.fillRect(3, 3, 8, 8, Qt::red);
    p.fillRect(19, 3, 8, 8, Qt::blue);
    // Painting ends before the strip is handed over, so that the registered image holds both
    // squares.
    p.end();
    winres::RegisterBitmap(id, { strip, 24, 0 });
}

// Sets platform version, theme and cache for a test. Only 7 is told apart: it becomes version 5.1,
// and any other number becomes 6.1, which is classified as 1. Passing 3, say, would therefore give
// class 1 and not class 3.
void useLook(int versionClass, bool classicTheme)
{
    winlook::PlatformVersion v;
    if (versionClass == 7) {
        v.major = 5;
        v.minor = 1;
    } else {
        v.major = 6;
        v.minor = 1;
    }
    winlook::SetPlatformVersion(v);
    winlook::SetCurrentTheme(classicTheme ? QStringLiteral("C:\\WINDOWS\\Resources\\Themes\\Windows Classic.theme")
                                          : QStringLiteral("Luna.theme"));
    // The look is remembered after it is first read, so without this reset the version and theme
    // set above could go unseen by the next query.
    winlook::ResetLookCache();
}

// Paints one record into a fresh image, with the item rectangle at the origin, so the pixel
// positions in the tests are item coordinates. The magenta ground makes pixels the menu leaves
// unpainted stand out, so that they cannot pass for a menu colour by chance.
QImage drawItem(CImageMenu &menu, MenuItemRecord *rec, uint32_t state, int width = 160, int height = 24,
                bool palette = false, bool ownCheck = false)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    DrawItemRequest d;
    d.painter = &p;
    d.item = QRect(0, 0, width, height);
    d.state = state;
    d.data = rec;
    d.paletteDevice = palette;
    d.hasOwnCheckBitmap = ownCheck;
    menu.DrawItem(d);
    return img;
}

} // namespace

// Qt Test calls each private slot as a test and runs init() before it, and again before each data
// row. A slot whose name ends in _data supplies the rows for the slot it is named after.
class TestImageMenu : public QObject
{
    Q_OBJECT

private slots:
    // The resources, the image and submenu registries and the look are shared by the whole
    // process. Clearing them here lets a test count on image numbers that start at 0, and on the
    // flat look unless it chooses another.
    void init()
    {
        winres::ClearResources();
        CImageMenu::FreeRegistries();
        useLook(7, false);
    }

    // The rows cover both families. For NT, 4.0, 5.0 and 5.1 have classes of their own and the
    // other versions listed fall to 1; for the rest, 3.10, 4.10 and 4.90 have their own and the
    // others fall to 2.
    void versionClasses_data()
    {
        QTest::addColumn<bool>("nt");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("block");
        QTest::addColumn<int>("versionClass");
        QTest::newRow("win32s") << false << 3 << 10 << true << 0;
        QTest::newRow("nt 3.51") << true << 3 << 51 << true << 1;
        QTest::newRow("nt 4") << true << 4 << 0 << true << 5;
        QTest::newRow("2000") << true << 5 << 0 << true << 6;
        QTest::newRow("xp") << true << 5 << 1 << true << 7;
        QTest::newRow("2003") << true << 5 << 2 << true << 1;
        QTest::newRow("vista and later") << true << 6 << 0 << true << 1;
        QTest::newRow("95") << false << 4 << 0 << true << 2;
        QTest::newRow("98") << false << 4 << 10 << true << 3;
        QTest::newRow("me") << false << 4 << 90 << true << 4;
        QTest::newRow("later non-nt") << false << 5 << 0 << true << 2;
        // The numbers are those of the xp row, yet the class is 1 instead of 7: without the
        // version block the version numbers do not count, only the family does.
        QTest::newRow("nt without version block") << true << 5 << 1 << false << 1;
        QTest::newRow("non-nt without version block") << false << 4 << 10 << false << 2;
    }

    void versionClasses()
    {
        QFETCH(bool, nt);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, block);
        QFETCH(int, versionClass);
        QCOMPARE(winlook::ClassifyWindowsVersion({ nt, major, minor, block }), versionClass);
    }

    void theme()
    {
        // The name matches in any letter case and with or without a directory before it, but it
        // has to be the full file name: "Classic.theme" alone is refused.
        QVERIFY(winlook::ThemeNameIsClassic("C:\\x\\Windows Classic.theme"));
        QVERIFY(winlook::ThemeNameIsClassic("windows classic.THEME"));
        QVERIFY(!winlook::ThemeNameIsClassic("Classic.theme"));
        QVERIFY(!winlook::ThemeNameIsClassic("Luna.theme"));
        // Class 7 would give the flat look, and the classic theme alone turns it off.
        useLook(7, true);
        QVERIFY(winlook::IsClassicThemeSelected());
        QVERIFY(!winlook::FlatStyle());
        // Read once: a later change of theme is not seen.
        winlook::SetCurrentTheme("Luna.theme");
        QVERIFY(winlook::IsClassicThemeSelected());
        // The second argument matters as well as the name: with false the classic name does not
        // count, even though the cache has been dropped and the theme is read anew.
        winlook::SetCurrentTheme("Windows Classic.theme", false);
        winlook::ResetLookCache();
        QVERIFY(!winlook::IsClassicThemeSelected());
        // Here the theme is not the classic one, so it is the version class alone that rules out
        // the flat look.
        useLook(1, false);
        QVERIFY(!winlook::FlatStyle());
        QVERIFY(!winlook::NewShell());
        useLook(7, false);
        QVERIFY(winlook::FlatStyle());
        QVERIFY(winlook::NewShell());
    }

    void loadFromTemplate()
    {
        winres::RegisterMenu(winres::NumericName(128),
                             winres::BuildMenuTemplate({
                                 popup(u"&File", { item(u"&Open\tCtrl+O", 100), item(u"", 0), item(u"E&xit", 101) }),
                                 popup(u"&Edit", { item(u"&Copy\tCtrl+C", 200), item(u"Paste", 201, MF_GRAYED),
                                                   popup(u"More", { item(u"X", 300) }) }),
                             }));
        CImageMenu menu;
        // An id with no registered menu makes the load fail and leaves the object usable, since
        // the same object then loads 128.
        QVERIFY(!menu.LoadMenu(129));
        QVERIFY(menu.LoadMenu(128));
        QVERIFY(menu.loadedFromResource);
        HMENU bar = menu.Handle();
        QCOMPARE(GetMenuItemCount(bar), 2);
        // Top-level items are plain text again, the rest is owner-drawn.
        QCOMPARE(GetMenuState(bar, 0) & MF_OWNERDRAW, 0u);
        QCOMPARE(QString::fromStdU16String(GetMenuString(bar, 0)), QStringLiteral("&File"));
        // The comparison is for exact equality, so it also shows that the record of a top-level
        // item no longer carries the owner-draw flag.
        QCOMPARE(menu.items[1]->flags, MF_BYPOSITION | MF_POPUP);
        HMENU file = GetSubMenu(bar, 0);
        HMENU edit = GetSubMenu(bar, 1);
        QCOMPARE(GetMenuItemCount(file), 3);
        QVERIFY(GetMenuState(file, 0) & MF_OWNERDRAW);
        QVERIFY(GetMenuState(file, 1) & MF_SEPARATOR);
        QVERIFY(GetMenuState(edit, 1) & MF_GRAYED);
        // The loader made a menu object for the submenu as well; it is found by its platform
        // handle, and its records are used for the alignment check below.
        CImageMenu *fileMenu = CImageMenu::FromHandle(file);
        QVERIFY(fileMenu && fileMenu->checkImagesShared);
        // Accelerators lined up: the part before the TAB is as wide as the
        // widest item text plus a space.
        const QFontMetrics fm(winlook::MenuFont());
        const QString open = text(fileMenu->items[0]);
        QVERIFY(open.endsWith("\tCtrl+O"));
        // "&Open" is padded with spaces until it is at least as wide as "E&xit ", and the
        // accelerator follows after the TAB. Only a lower bound is tested, because padding goes by
        // whole spaces and can overshoot.
        QVERIFY(fm.horizontalAdvance(open.section('\t', 0, 0)) >= fm.horizontalAdvance("E&xit "));
        QVERIFY(open.section('\t', 0, 0).startsWith("&Open "));
        // The last pop-up closed every level.
        HMENU more = GetSubMenu(edit, 2);
        QVERIFY(more);
        QCOMPARE(GetMenuItemID(more, 0), 300u);
        // The search goes down through the submenus. Command 300 lies two levels below the bar,
        // and the answer is the submenu that holds it with the position inside that submenu, here
        // 0.
        const std::pair<HMENU, int> found = menu.LocateCommand(300);
        QCOMPARE(found.first, more);
        QCOMPARE(found.second, 0);
        std::u16string t;
        // With flags 0 the number is a command id and is found inside submenus too; with
        // MF_BYPOSITION it is a position in this menu. An unknown id returns false.
        QVERIFY(menu.GetItemText(201, 0, t));
        QCOMPARE(QString::fromStdU16String(t), QStringLiteral("Paste"));
        QVERIFY(menu.GetItemText(1, MF_BYPOSITION, t));
        QCOMPARE(QString::fromStdU16String(t), QStringLiteral("&Edit"));
        QVERIFY(!menu.GetItemText(999, 0, t));
        // The three entries are File, Edit and More. The bar belongs to the local object and is
        // not registered.
        QCOMPARE(CImageMenu::SubmenuRegistry().size(), size_t(3));
        // Destroying the bar takes the nested menus with it. The handles were copied out
        // beforehand so that they can still be asked about afterwards.
        menu.DestroyMenu();
        QVERIFY(CImageMenu::SubmenuRegistry().empty());
        QVERIFY(!IsMenu(file) && !IsMenu(more) && !IsMenu(bar));
    }

    void separatorsAndMnemonics()
    {
        CImageMenu menu;
        QVERIFY(menu.Attach(CreatePopupMenu()));
        // Zero flags with id 0 make a separator even though a text is given. The next call has an
        // empty text and MF_BYPOSITION; it becomes a separator too and keeps the caller's flag.
        QVERIFY(menu.AppendOwnerDrawnItem(u"ignored", 0, 0, -1));
        QVERIFY(menu.AppendOwnerDrawnItem(u"", MF_BYPOSITION, 0, -1));
        QVERIFY(menu.AppendOwnerDrawnItem(u"E&Xit", 0, 7, -1));
        QCOMPARE(menu.items[0]->flags, MF_SEPARATOR | MF_OWNERDRAW);
        QCOMPARE(menu.items[1]->flags, MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION);
        QVERIFY(GetMenuState(menu.Handle(), 0) & MF_SEPARATOR);
        // The answer packs two values: the item position in the low 16 bits and 2, the platform's
        // code for executing the item, in the high 16 bits. For position 2 that is 2 + 131072 =
        // 131074. Either letter case matches.
        QCOMPARE(menu.MatchMnemonic(u'x', MF_POPUP, menu.Handle()), 2u | (2u << 16));
        QCOMPARE(menu.MatchMnemonic(u'X', MF_POPUP, menu.Handle()), 2u | (2u << 16));
        // Zero means no match. It is returned when the MF_POPUP flag is missing, when the menu
        // handle is null and when no item has the letter.
        QCOMPARE(menu.MatchMnemonic(u'x', 0, menu.Handle()), 0u);
        QCOMPARE(menu.MatchMnemonic(u'x', MF_POPUP, nullptr), 0u);
        QCOMPARE(menu.MatchMnemonic(u'q', MF_POPUP, menu.Handle()), 0u);
    }

    void sharedImages()
    {
        // Tool bar 300 has buttons 500 and 501 (the red and the blue image).
        registerStrip(300);
        winres::RegisterToolbar(300, { 500, 0, 501 });
        CImageMenu menu;
        menu.Attach(CreatePopupMenu());
        // The 0 in the button list is a gap and uses up no image, so 501 is the third entry but
        // has image 1. An unknown command or tool bar gives 0, the same number as the first image.
        QCOMPARE(menu.FindToolbarImageIndex(501, 300), 1);
        QCOMPARE(menu.FindToolbarImageIndex(500, 300), 0);
        QCOMPARE(menu.FindToolbarImageIndex(777, 300), 0);
        QCOMPARE(menu.FindToolbarImageIndex(501, 999), 0);
        QVERIFY(menu.AppendOwnerDrawnItem(u"Blue", 0, 501, 300));
        // Records hold an index into the shared image list, not an image of their own, which is
        // what makes the replacement further down reach the other items.
        const int blue = menu.items[0]->sharedImage;
        QCOMPARE(blue, 0);
        // The flat look keeps a light and a shadow variant beside each image.
        QCOMPARE(CImageMenu::SharedImageIds(), std::vector<uintptr_t>({ 501, 501, 501 }));
        // The question is asked with the index of the first image of a set. Index 1 is the light
        // variant in the middle of this one and does not count as a start.
        QVERIFY(CImageMenu::HasThreeVariants(blue));
        QVERIFY(!CImageMenu::HasThreeVariants(1));
        // The square keeps its colour while the button face around it has become transparent, so
        // the image can lie on any item background.
        QCOMPARE(CImageMenu::SharedImages()[0].pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(CImageMenu::SharedImages()[0].pixelColor(0, 0).alpha(), 0);
        // Light: blended toward white by 0.3; shadow: the shadow colour.
        QCOMPARE(CImageMenu::SharedImages()[1].pixelColor(5, 5), BlendTowardWhite(QColor(Qt::blue), 0.3));
        QCOMPARE(CImageMenu::SharedImages()[2].pixelColor(5, 5).rgb(), GetSysColor(COLOR_BTNSHADOW).rgb());
        // Another item of the command shares the image.
        QVERIFY(menu.AppendOwnerDrawnItem(u"Again", 0, 501, -1));
        // Passing -1 names no tool bar, yet the item gets the image that is already registered for
        // its command id.
        QCOMPARE(menu.items[1]->sharedImage, blue);
        // A new image for the command replaces it in place: tool bar 310
        // gives command 501 the red image.
        registerStrip(310);
        winres::RegisterToolbar(310, { 501, 500 });
        QVERIFY(menu.AppendOwnerDrawnItem(u"Red", 0, 501, 310));
        // The index stays 0 and the list stays at three entries, so the two earlier items, which
        // hold the same index, now show the red image as well.
        QCOMPARE(menu.items[2]->sharedImage, blue);
        QCOMPARE(CImageMenu::SharedImages().size(), size_t(3));
        QCOMPARE(CImageMenu::SharedImages()[0].pixelColor(5, 5), QColor(Qt::red));
        // A bitmap that is not there leaves the item without an image.
        QVERIFY(menu.AppendOwnerDrawnItem(u"None", 0, 502, 999));
        QCOMPARE(menu.items[3]->sharedImage, -1);
        // Without the flat look one image per command.
        CImageMenu::FreeRegistries();
        // The registries are emptied before the look changes, because the entries stored so far
        // come in sets of three and the look chosen here stores single ones.
        useLook(1, false);
        QVERIFY(menu.AppendOwnerDrawnItem(u"Plain", 0, 500, 300));
        QCOMPARE(CImageMenu::SharedImageIds(), std::vector<uintptr_t>({ 500 }));
    }

    void blendTowardWhite()
    {
        // Each channel moves the given part of its way to 255 and the fraction is cut off: 100 +
        // 155 * 0.5 = 177.5 gives 177, 0 gives 127, and 255 stays. A factor of 0 or one above 1
        // returns the colour unchanged.
        QCOMPARE(BlendTowardWhite(QColor(100, 0, 255), 0.5), QColor(177, 127, 255));
        QCOMPARE(BlendTowardWhite(QColor(10, 20, 30), 0), QColor(10, 20, 30));
        QCOMPARE(BlendTowardWhite(QColor(10, 20, 30), 1.5), QColor(10, 20, 30));
        QCOMPARE(BlendTowardWhite(QColor(0, 0, 0), 1), QColor(255, 255, 255));
    }

    void resyncKeepsRecords()
    {
        registerStrip(300);
        winres::RegisterToolbar(300, { 500 });
        CImageMenu menu;
        menu.Attach(CreatePopupMenu());
        menu.AppendOwnerDrawnItem(u"A", 0, 500, 300);
        menu.AppendOwnerDrawnItem(u"B", 0, 600, -1);
        MenuItemRecord *a = menu.items[0];
        // The platform menu changes behind the records: A moves to the end,
        // a new plain item comes first.
        HMENU h = menu.Handle();
        // The menu goes from A, B to B, C, A in three steps: slot 0 takes the id and record of B,
        // slot 1 becomes the plain item C, and A is appended with its own record. The record list
        // still says A, B until the resync.
        ModifyMenu(h, 0, MF_BYPOSITION | MF_OWNERDRAW, 600, std::u16string(), menu.items[1]);
        ModifyMenu(h, 1, MF_BYPOSITION | MF_STRING, 700, u"C");
        AppendMenu(h, MF_OWNERDRAW, 500, std::u16string(), a);
        menu.ResyncItems();
        QCOMPARE(menu.items.size(), size_t(3));
        QCOMPARE(text(menu.items[0]), QStringLiteral("B"));
        QCOMPARE(text(menu.items[1]), QStringLiteral("C"));
        // The same pointer is expected, not an equal copy, so A keeps its image index. Item C had
        // no record; it has been given one and turned into an owner-drawn item.
        QCOMPARE(menu.items[2], a);
        QCOMPARE(a->sharedImage, 0);
        QVERIFY(GetMenuState(h, 1) & MF_OWNERDRAW);
        QCOMPARE(static_cast<MenuItemRecord *>(GetItemData(h, 2)), a);
    }

    void measuring()
    {
        CImageMenu menu;
        menu.Attach(CreatePopupMenu());
        menu.AppendOwnerDrawnItem(u"Open\tCtrl+O", 0, 1, -1);
        menu.AppendOwnerDrawnItem(u"", 0, 0, -1);
        MeasureItemRequest m;
        m.data = menu.items[0];
        menu.MeasureItem(m);
        const int textWidth = QFontMetrics(winlook::MenuFont()).horizontalAdvance(QStringLiteral("Open\tCtrl+O"));
        // The width is that of the whole string, TAB included, plus a fixed 31 pixels.
        QCOMPARE(m.itemWidth, textWidth + 16 + 7 + 8);
        // The bar height counts unless it is below a minimum: 22 in the flat look, 19 in the
        // other. A separator takes half the bar height, at least 11. With a bar height of 20 these
        // are 22, 20 and 11.
        QCOMPARE(m.itemHeight, std::max(winlook::MenuBarHeight(), 22));
        m.data = menu.items[1];
        menu.MeasureItem(m);
        QCOMPARE(m.itemWidth, 0);
        QCOMPARE(m.itemHeight, std::max(winlook::MenuBarHeight() / 2, 11));
        // The items are not rebuilt: measuring asks for the look on every call, so the same record
        // gives another height at once.
        useLook(1, false);
        m.data = menu.items[0];
        menu.MeasureItem(m);
        QCOMPARE(m.itemHeight, std::max(winlook::MenuBarHeight(), 19));
    }

    void flatLook()
    {
        CImageMenu menu;
        menu.Attach(CreatePopupMenu());
        menu.AppendOwnerDrawnItem(u"Open\tCtrl+O", 0, 1, -1);
        MenuItemRecord *rec = menu.items[0];
        const QColor highlight = GetSysColor(COLOR_HIGHLIGHT);
        const QColor column = GetSysColor(COLOR_BTNFACE);
        QImage img = drawItem(menu, rec, 0);
        // Image column (23 pixels) in the face colour, the rest white.
        QCOMPARE(img.pixelColor(10, 12), column);
        QCOMPARE(img.pixelColor(150, 2), GetSysColor(COLOR_WINDOW));
        img = drawItem(menu, rec, DrawItemRequest::Selected);
        // Inside, the selection is a light tint of the highlight colour, while the outermost
        // column keeps the full colour as a frame.
        QCOMPARE(img.pixelColor(10, 12), BlendTowardWhite(highlight, 0.7));
        QCOMPARE(img.pixelColor(0, 12), highlight);
        // Grayed is never highlighted.
        img = drawItem(menu, rec, DrawItemRequest::Selected | DrawItemRequest::Grayed);
        QCOMPARE(img.pixelColor(10, 12), column);
        // A checked item without image: a 16 x 16 tinted box with a tick.
        img = drawItem(menu, rec, DrawItemRequest::Checked);
        // Both come to 4, so the samples below are the frame at (4, 4), the tint at (5, 5) and the
        // tick at (9, 10).
        const int bx = (23 - 15) / 2, by = (23 - 15) / 2;
        QCOMPARE(img.pixelColor(bx, by), highlight);
        QCOMPARE(img.pixelColor(bx + 1, by + 1), BlendTowardWhite(highlight, 0.85));
        QCOMPARE(img.pixelColor(bx + 5, by + 4 + 2), GetSysColor(COLOR_MENUTEXT));
        // The accelerator ends w pixels before the right edge.
        img = drawItem(menu, rec, 0, 200);
        // Both flags are needed. The band from 185 to 198 has to stay blank, but it would also be
        // blank if no accelerator were drawn, so the band before it must contain some text pixels.
        bool beyond = false, before = false;
        for (int y = 0; y < 24; ++y) {
            for (int x = 185; x < 199; ++x)
                beyond = beyond || img.pixelColor(x, y) != GetSysColor(COLOR_WINDOW);
            for (int x = 150; x < 184; ++x)
                before = before || img.pixelColor(x, y) != GetSysColor(COLOR_WINDOW);
        }
        QVERIFY(before);
        QVERIFY(!beyond);
    }

    void classicLook()
    {
        useLook(1, false);
        CImageMenu menu;
        menu.Attach(CreatePopupMenu());
        menu.AppendOwnerDrawnItem(u"Open", 0, 1, -1);
        MenuItemRecord *rec = menu.items[0];
        const QColor bg = GetSysColor(COLOR_MENU);
        QImage img = drawItem(menu, rec, DrawItemRequest::Selected);
        QCOMPARE(img.pixelColor(2, 12), GetSysColor(COLOR_HIGHLIGHT));
        // Checked: the bar starts after the image box.
        img = drawItem(menu, rec, DrawItemRequest::Selected | DrawItemRequest::Checked);
        // The box takes the first 21 columns: x = 21 already has the bar colour and x = 20 does
        // not.
        QCOMPARE(img.pixelColor(16 + 5, 0), GetSysColor(COLOR_HIGHLIGHT));
        QVERIFY(img.pixelColor(16 + 4, 0) != GetSysColor(COLOR_HIGHLIGHT));
        // A highlighted grayed item keeps the bar.
        img = drawItem(menu, rec, DrawItemRequest::Selected | DrawItemRequest::Grayed);
        // This differs from the flat look, where graying an item removes its highlight altogether.
        QCOMPARE(img.pixelColor(2, 12), GetSysColor(COLOR_HIGHLIGHT));
        img = drawItem(menu, rec, 0);
        QCOMPARE(img.pixelColor(2, 12), bg);
        // A palette device is always drawn classic, even in the flat look.
        useLook(7, false);
        img = drawItem(menu, rec, DrawItemRequest::Selected, 160, 24, true);
        QCOMPARE(img.pixelColor(2, 12), GetSysColor(COLOR_HIGHLIGHT));
        // The same call without the palette flag gives the flat tint, which shows that the flag
        // and not a stale look caused the classic bar above.
        img = drawItem(menu, rec, DrawItemRequest::Selected, 160, 24, false);
        QCOMPARE(img.pixelColor(2, 12), BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.7));
    }

    // The pop-up the toolkit shows paints each owner-drawn item as the menu
    // draws it, in the item's own state and rectangle.
    void popupPaintsItsItems()
    {
        registerStrip(300);
        winres::RegisterToolbar(300, { 500, 0, 501 });
        CImageMenu menu;
        QVERIFY(menu.Attach(CreatePopupMenu()));
        QVERIFY(menu.AppendOwnerDrawnItem(u"Open\tCtrl+O", 0, 500, 300));
        QVERIFY(menu.AppendOwnerDrawnItem(u"", 0, 0, -1));
        QVERIFY(menu.AppendOwnerDrawnItem(u"Paste", MF_GRAYED, 501, 300));
        QVERIFY(menu.AppendOwnerDrawnItem(u"Checked", MF_CHECKED, 7, -1));
        uint32_t chosen = 0;
        // The pop-up is declared after the menu and is therefore destroyed first, while the
        // records its widgets draw from still exist.
        std::unique_ptr<QMenu> shown(BuildImageMenu(menu.Handle(), &chosen, nullptr));
        // Away from the pointer: no item is under the mouse.
        shown->popup(QCursor::pos() + QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // One state for each appended item, in the same order. The index also picks the action and
        // the record in the loop below, so the three lists must stay in step.
        const uint32_t states[] = { 0, 0, DrawItemRequest::Grayed, DrawItemRequest::Checked };
        const QList<QAction *> actions = shown->actions();
        QCOMPARE(actions.size(), 4);
        for (int i = 0; i < actions.size(); ++i) {
            auto *action = qobject_cast<QWidgetAction *>(actions[i]);
            QVERIFY(action && action->defaultWidget());
            QWidget *w = action->defaultWidget();
            QVERIFY(w->isVisible());
            QCOMPARE(w->width(), shown->actionGeometry(action).width());
            // Both images have to be in the same format for the comparison. The expected one is
            // drawn at the size the layout gave the widget, since that size depends on the font.
            const QImage painted = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage expected = drawItem(menu, menu.items[size_t(i)], states[i], w->width(), w->height());
            QVERIFY2(painted == expected, qPrintable(QString::number(i)));
        }
        shown->close();
        // Closing the pop-up without choosing an item leaves the command at 0.
        QCOMPARE(chosen, 0u);
    }

    // With the origin at (2, 2), column 4 is black from y = 6 to 8 and column 8 from y = 2 to 4.
    // The white pixels just past those ends, and in column 9, show that the tick is no longer or
    // wider than that.
    void checkMarks()
    {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PaintTick(p, 2, 2, Qt::black);
        p.end();
        // Column x + 2 runs from y + 4 to y + 6; column x + 6 from y to y + 2.
        QCOMPARE(img.pixelColor(4, 6), QColor(Qt::black));
        QCOMPARE(img.pixelColor(4, 8), QColor(Qt::black));
        QCOMPARE(img.pixelColor(4, 9), QColor(Qt::white));
        QCOMPARE(img.pixelColor(8, 2), QColor(Qt::black));
        QCOMPARE(img.pixelColor(8, 5), QColor(Qt::white));
        QCOMPARE(img.pixelColor(9, 4), QColor(Qt::white));
    }
};

// Supplies a main function with a QApplication, which the fonts and widgets need. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestImageMenu)
#include "tst_imagemenu.moc"
