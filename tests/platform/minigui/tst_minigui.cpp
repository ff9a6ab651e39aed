// The GUI library stand-in: bitmap files, drawing with a colour key and
// clipping, the drawing primitives, the cursor and the screen picture.
#include "bmpfixture.h"
#include "minigui.h"

#include <QTemporaryDir>
#include <QTest>

using namespace bmpfixture;

namespace {

// The 8 by 6 screen as text: '.' black, '#' white (the pen and the text),
// 'o' green (the brush), '?' any other pixel.
QStringList screenText()
{
    QStringList rows;
    // The bounds repeat the 8 by 6 given to minigui_init in init(); a test that makes another
    // screen size can't use this text.
    for (int y = 0; y < 6; ++y) {
        QString row;
        for (int x = 0; x < 8; ++x) {
            const gal_pixel p = minigui_pixel(x, y);
            // The match is exact, so a pixel one step off, such as 0x00FE00, shows as '?' and
            // makes the comparison fail with the place visible in the text.
            row += p == 0 ? '.' : p == 0xFFFFFF ? '#' : p == 0x00FF00 ? 'o' : '?';
        }
        rows << row;
    }
    return rows;
}

// Names the rows of drawsShapes_data. A value travels through the data table as an int and is cast
// back in drawsShapes. A new shape needs a value here, a row there and a case in the switch;
// without the case nothing is drawn and the screen stays black.
enum Shape {
    DiagonalLine, DottedLine, DashedLine, WidePen, RectangleOutline, FillBoxCut, ClipRect, FilledEllipse,
    EllipseOutline, Triangle, FloodFillInside, ArcUpperLeft
};

} // namespace

// QTest calls init and cleanup around each test function and each data row, so a test starts on a
// new 8 by 6 screen and pixels don't carry over. Only the temporary folder is shared, which is why
// file names must not clash.
class TestMiniGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the bytes to a new file in the shared folder and returns its path, or an empty path
    // if writing failed.
    QString file(const QByteArray &bytes)
    {
        // The counter lives as long as the process, so the rows get f1.bmp, f2.bmp and so on, and
        // none reads a file left by another.
        static int n = 0;
        const QString path = m_dir.filePath(QString("f%1.bmp").arg(++n));
        return write(path, bytes) ? path : QString();
    }

private slots:
    // If this check fails, QTest skips the test function but still runs cleanup.
    void init() { QVERIFY(minigui_init(8, 6)); }
    void cleanup() { minigui_term(); }

    void loadsBitmaps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<quint32>>("pixels");
        // Top row first, left to right. The colours differ from each other and in their three
        // bytes, so a swapped row, column or colour channel shows up.
        const QList<quint32> six { 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203 };
        // Three pixels of 3 bytes make 9, and a bitmap file pads each row to a multiple of 4, so a
        // row takes 12 bytes. A loader that ignored the padding would read the second row 3 bytes
        // off.
        QTest::newRow("24 bits, bottom-up, padded rows") << bmp(3, 2, six) << six;
        QTest::newRow("32 bits, top-down") << bmp(3, 2, six, 32, true) << six;
        // The palette holds two colours, so index 2, the third pixel of the top row, has no entry
        // and is expected as 0.
        QTest::newRow("8 bits, index beyond the palette is black")
            << bmp(3, 2, { 0, 1, 2, 1, 0, 1 }, 8, false, { 0xFF0000, 0x00FF00 })
            << QList<quint32> { 0xFF0000, 0x00FF00, 0, 0x00FF00, 0xFF0000, 0x00FF00 };
    }

    void loadsBitmaps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<quint32>, pixels);
        HDC dc = CreatePrivateDC(HWND_DESKTOP);
        BITMAP b;
        QCOMPARE(LoadBitmapFromFile(dc, &b, QFile::encodeName(file(bytes)).constData()), ERR_BMP_OK);
        QCOMPARE(b.bmWidth, 3u);
        QCOMPARE(b.bmHeight, 2u);
        QList<quint32> got;
        // bmPitch counts bytes, so the row offset is added before the cast to pixels. A row may be
        // longer in memory than its visible pixels.
        for (Uint32 y = 0; y < b.bmHeight; ++y)
            for (Uint32 x = 0; x < b.bmWidth; ++x)
                got << reinterpret_cast<const gal_pixel *>(b.bmBits + y * b.bmPitch)[x];
        QCOMPARE(got, pixels);
        UnloadBitmap(&b);
        // The cleared pointer marks the bitmap as unloaded; drawsWithKeyAndClipping relies on it
        // when it draws after unloading.
        QVERIFY(!b.bmBits);
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        // The files below are this one with a single thing spoilt, so each row tests one reason to
        // refuse. At 24 bits it has 54 bytes of headers and two rows of 12 bytes, 78 in all.
        const QByteArray good = bmp(3, 2, { 1, 2, 3, 4, 5, 6 });
        QByteArray rle = good;
        // Byte 30 starts the header's compression field; 0 means plain pixels and 1 means
        // run-length coding.
        rle[30] = 1;
        QByteArray wide = good;
        // The width field is the 4 bytes at offset 18. At 1000 pixels a row would need 3000 bytes,
        // far more than the file holds, so a loader trusting the header would read past the data.
        wide.replace(18, 4, le(1000, 4));
        QByteArray sixteen = good;
        // The bits per pixel are the 2 bytes at offset 28.
        sixteen.replace(28, 2, le(16, 2));
        // A null array, unlike an empty one, tells refusesBadFiles to write no file and to use a
        // path that doesn't exist.
        QTest::newRow("no file") << QByteArray() << ERR_BMP_FILEIO;
        // Padded to 80 bytes, longer than the good file, so that shortness is not what gets it
        // refused.
        QTest::newRow("not a bitmap") << QByteArray("GIF89a").leftJustified(80, '\0') << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("pixels cut short") << good.left(good.size() - 1) << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("header cut short") << good.left(40) << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("compressed") << rle << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("16 bits") << sixteen << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("width beyond the file") << wide << ERR_BMP_UNKNOWN_TYPE;
        QTest::newRow("no pixels") << bmp(0, 2, {}) << ERR_BMP_UNKNOWN_TYPE;
    }

    void refusesBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        const QString path = bytes.isNull() ? m_dir.filePath("missing.bmp") : file(bytes);
        BITMAP b;
        QCOMPARE(LoadBitmapFromFile(CreatePrivateDC(HWND_DESKTOP), &b, QFile::encodeName(path).constData()), result);
        // b is given no value before the call, so the loader itself has to clear bmBits when it
        // refuses a file. Callers can then test the pointer after a failure.
        QVERIFY(!b.bmBits);
    }

    // Keyed pixels leave the screen as it was; what lies off the screen is
    // cut away.
    void drawsWithKeyAndClipping()
    {
        HDC dc = CreatePrivateDC(HWND_DESKTOP);
        BITMAP b;
        QVERIFY(write(m_dir.filePath("k.bmp"), bmp(3, 2, { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF })));
        QCOMPARE(LoadBitmapFromFile(dc, &b, QFile::encodeName(m_dir.filePath("k.bmp")).constData()), 0);
        // Grey is not among the bitmap's colours, so a pixel the drawing left alone can be told
        // from one it painted.
        minigui_fill(0x808080);
        b.bmType = BMP_TYPE_COLORKEY;
        b.bmColorKey = RGB2Pixel(dc, 0, 0, 0);
        // Width and height 0 stand for the bitmap's own size. Its columns fall on x = -1, 0 and 1
        // and its rows on y = 5 and 6, so only red and green of the top row land on the screen, at
        // (0, 5) and (1, 5).
        QVERIFY(FillBoxWithBitmap(dc, -1, 5, 0, 0, &b));
        QCOMPARE(minigui_pixel(0, 5), gal_pixel(0xFF0000));
        QCOMPARE(minigui_pixel(1, 5), gal_pixel(0x00FF00));
        QCOMPARE(minigui_pixel(2, 5), gal_pixel(0x808080));
        QCOMPARE(minigui_pixel(0, 4), gal_pixel(0x808080));
        b.bmType = BMP_TYPE_NORMAL;
        // Without the key black is painted like any other colour: the bitmap's top left pixel
        // turns (5, 0) from grey to black, and its last one puts white at (7, 1).
        QVERIFY(FillBoxWithBitmap(dc, 5, 0, 3, 2, &b));
        QCOMPARE(minigui_pixel(5, 0), gal_pixel(0));
        QCOMPARE(minigui_pixel(7, 1), gal_pixel(0xFFFFFF));
        UnloadBitmap(&b);
        QVERIFY(!FillBoxWithBitmap(dc, 0, 0, 0, 0, &b));
    }

    // Each primitive on the black 8 by 6 screen, pen white, brush green.
    void drawsShapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("screen");
        QTest::newRow("line, both ends drawn") << int(DiagonalLine)
            << QStringList { "#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.." };
        QTest::newRow("dotted line") << int(DottedLine)
            << QStringList { "........", "#.#.#.#.", "........", "........", "........", "........" };
        // The pattern repeats after six pixels: x 0 to 3 drawn, 4 and 5 left out, 6 and 7 drawn
        // again.
        QTest::newRow("dashed line, four on and two off") << int(DashedLine)
            << QStringList { "........", "........", "####..##", "........", "........", "........" };
        // The points run from (2, 2) to (4, 2); one more pixel on each side gives x 1 to 5 and y 1
        // to 3.
        QTest::newRow("pen three wide: a square around each point") << int(WidePen)
            << QStringList { "........", ".#####..", ".#####..", ".#####..", "........", "........" };
        QTest::newRow("rectangle, corners in either order") << int(RectangleOutline)
            << QStringList { "........", ".######.", ".#....#.", ".#....#.", ".######.", "........" };
        // The box starts at (-2, -1) and is 4 by 3, so it covers x -2 to 1 and y -1 to 1, of which
        // 2 by 2 pixels are visible.
        QTest::newRow("box cut at the screen's edge") << int(FillBoxCut)
            << QStringList { "oo......", "oo......", "........", "........", "........", "........" };
        // Right and bottom of the rectangle are not part of it: 2, 1, 5, 4 lets through x 2 to 4
        // and y 1 to 3.
        QTest::newRow("clip rectangle") << int(ClipRect)
            << QStringList { "........", "..ooo...", "..ooo...", "..ooo...", "........", "........" };
        QTest::newRow("filled ellipse touches every side of its box") << int(FilledEllipse)
            << QStringList { "..oooo..", ".oooooo.", "oooooooo", "oooooooo", ".oooooo.", "..oooo.." };
        QTest::newRow("ellipse outline") << int(EllipseOutline)
            << QStringList { "..####..", ".#....#.", "#......#", "#......#", ".#....#.", "..####.." };
        // The slanted edge is at x = 7 - 7y/5, which gives 7, 5.6, 4.2, 2.8 and 1.4 for rows 0 to
        // 4. Rounded down and with the edge pixel included, that fills 8, 6, 5, 3 and 2 pixels.
        QTest::newRow("polygon: the slanted edge rounds down, the bottom row is left out") << int(Triangle)
            << QStringList { "oooooooo", "oooooo..", "ooooo...", "ooo.....", "oo......", "........" };
        QTest::newRow("flood fill stops at the outline") << int(FloodFillInside)
            << QStringList { "........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........" };
        // With centre (5, 5) and radius 4 the arc starts at (1, 5), 180 degrees, and the negative
        // sweep takes it clockwise to (5, 1).
        QTest::newRow("arc from 9 to 12 o'clock") << int(ArcUpperLeft)
            << QStringList { "........", "...###..", "..##....", ".##.....", ".#......", ".#......" };
    }

    void drawsShapes()
    {
        QFETCH(int, shape);
        QFETCH(QStringList, screen);
        HDC dc = CreatePrivateDC(HWND_DESKTOP);
        // Colours, width and line type are set before each shape, so a row doesn't depend on what
        // earlier drawing left in the context.
        SetPenColor(dc, 0xFFFFFF);
        SetBrushColor(dc, 0x00FF00);
        SetPenWidth(dc, 1);
        SetPenType(dc, PT_SOLID);
        switch (Shape(shape)) {
        case DiagonalLine: LineEx(dc, 0, 0, 5, 5); break;
        case DottedLine: SetPenType(dc, PT_DOT); LineEx(dc, 0, 1, 7, 1); break;
        case DashedLine: SetPenType(dc, PT_DASH); LineEx(dc, 0, 2, 7, 2); break;
        case WidePen: SetPenWidth(dc, 3); MoveTo(dc, 2, 2); LineTo(dc, 4, 2); break;
        case RectangleOutline: Rectangle(dc, 6, 4, 1, 1); break;
        case FillBoxCut: FillBox(dc, -2, -1, 4, 3); break;
        case ClipRect: {
            const RECT clip = { 2, 1, 5, 4 };
            SelectClipRect(dc, &clip);
            FillBox(dc, 0, 0, 8, 6);
            SelectClipRect(dc, nullptr);
            break;
        }
        case FilledEllipse: FillEllipseBox(dc, 0, 0, 7, 5); break;
        case EllipseOutline: EllipseBox(dc, 7, 5, 0, 0); break;
        case Triangle: {
            const POINT p[] = { { 0, 0 }, { 7, 0 }, { 0, 5 } };
            QVERIFY(FillPolygon(dc, p, 3));
            break;
        }
        case FloodFillInside: Rectangle(dc, 1, 1, 6, 4); QVERIFY(FloodFill(dc, 3, 2)); break;
        case ArcUpperLeft: ArcEx(dc, 5, 5, 4, 180, -90); break;
        }
        QCOMPARE(screenText(), screen);
    }

    // A far end point or a huge pen stays cheap and cut to the screen; a
    // context of no screen draws nothing.
    void drawsSafelyAtTheLimits()
    {
        HDC dc = CreatePrivateDC(HWND_DESKTOP);
        SetPenColor(dc, 0xFFFFFF);
        SetPenWidth(dc, 100000);
        // The ends are 4000000000 apart, more than a signed 32-bit int holds, so the length can't
        // be worked out in int. The pen reaches far beyond all six rows, hence 48 white pixels.
        LineEx(dc, -2000000000, 3, 2000000000, 3);
        QCOMPARE(screenText().join(""), QString(48, '#'));
        SetBrushColor(dc, 0x00FF00);
        QVERIFY(FloodFill(dc, 0, 0));
        // x = 8 is the first column past the edge; a start point off the screen is refused.
        QVERIFY(!FloodFill(dc, 8, 0));
        QCOMPARE(minigui_pixel(7, 5), gal_pixel(0x00FF00));
        minigui_fill(0);
        // The check of pixel (1, 1) further down needs this box, 40001 pixels wide, to leave that
        // pixel black. It also needs the one-point ellipse that follows not to spread, although
        // the pen is still 100000 wide.
        FillEllipseBox(dc, -20000, 0, 20000, 5);
        EllipseBox(dc, 0, 0, 0, 0);
        QCOMPARE(minigui_pixel(0, 0), gal_pixel(0xFFFFFF));
        QVERIFY(!FillPolygon(dc, nullptr, 3));
        LineEx(0, 0, 0, 7, 5);
        SetPixel(0, 1, 1, 0xFFFFFF);
        QCOMPARE(minigui_pixel(1, 1), gal_pixel(0));
        SetPenWidth(dc, 1);
    }

    // The block font: a cell per byte, the last column and row of each
    // cell left blank, spaces blank, the width returned even for what is
    // cut away.
    void textCells()
    {
        HDC dc = CreatePrivateDC(HWND_DESKTOP);
        SetTextColor(dc, 0xFFFFFF);
        // Only three characters count, "a b", in cells 3 wide, so the width is 9 although the
        // screen ends at 8. The cells start at x = 0, 3 and 6, the middle one being the space.
        QCOMPARE(minigui_text_cells(dc, 0, 0, "a bc", 3, 3, 4, FALSE), 9);
        QCOMPARE(minigui_pixel(0, 0), gal_pixel(0xFFFFFF));
        QCOMPARE(minigui_pixel(6, 0), gal_pixel(0xFFFFFF));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x >= 3 && x < 6) || x % 3 == 2 || y >= 3)
                    QVERIFY2(minigui_pixel(x, y) == 0, qPrintable(QString("%1,%2").arg(x).arg(y)));
        // A length of -1 measures up to the terminating zero. Three characters give 9 although a
        // cell 1 wide was asked for, so a cell counts as at least 3 wide.
        QCOMPARE(minigui_text_cells(dc, 0, 0, "abc", -1, 1, 1, FALSE), 9);
        // The width is worked out even without a context: two cells of 4.
        QCOMPARE(minigui_text_cells(0, 0, 0, "ab", -1, 4, 8, FALSE), 8);
        QCOMPARE(minigui_text_cells(dc, 0, 0, nullptr, -1, 4, 8, FALSE), 0);
    }

    void sineTable()
    {
        // The results are fixed-point numbers with 16 bits of fraction: 65536 is 1, and the sine
        // of 210 degrees, -0.5, is -32768. Negative angles and those past 360 wrap round, so 450
        // equals 90.
        QCOMPARE(minigui_sin16(0), 0);
        QCOMPARE(minigui_sin16(90), 65536);
        QCOMPARE(minigui_sin16(-90), -65536);
        QCOMPARE(minigui_sin16(210), -32768);
        QCOMPARE(minigui_sin16(450), 65536);
        QCOMPARE(minigui_sin16(135), minigui_sin16(45));
    }

    void cursorAndScreen()
    {
        QCOMPARE(g_rcScr.right, 8);
        QCOMPARE(g_rcScr.bottom, 6);
        const HCURSOR initial = minigui_cursor();
        QVERIFY(initial != 0);
        // The call hands back the cursor it replaces, so a caller can restore it later.
        QCOMPARE(SetCursorEx(0, TRUE), initial);
        QCOMPARE(minigui_cursor(), HCURSOR(0));
        // A refused size also leaves no earlier screen behind: the next line gets no context until
        // another minigui_init succeeds.
        QVERIFY(!minigui_init(0, 5));
        QVERIFY(CreatePrivateDC(HWND_DESKTOP) == 0);
        QVERIFY(minigui_init(2, 1));
        minigui_fill(0x102030);
        const QString path = m_dir.filePath("screen.ppm");
        QVERIFY(minigui_save_screen(QFile::encodeName(path).constData()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A binary PPM has a text header with width, height and highest value, then red, green and
        // blue bytes for each pixel, so 0x102030 is written as 10 20 30.
        QCOMPARE(f.readAll(), QByteArray("P6\n2 1\n255\n\x10\x20\x30\x10\x20\x30"));
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestMiniGui)
#include "tst_minigui.moc"
