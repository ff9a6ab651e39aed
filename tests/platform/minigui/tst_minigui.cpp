// The GUI library stand-in: bitmap files, drawing with a colour key and
// clipping, the cursor and the screen picture.
#include "bmpfixture.h"
#include "minigui.h"

#include <QTemporaryDir>
#include <QTest>

using namespace bmpfixture;

class TestMiniGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString file(const QByteArray &bytes)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QString("f%1.bmp").arg(++n));
        return write(path, bytes) ? path : QString();
    }

private slots:
    void init() { QVERIFY(minigui_init(8, 6)); }
    void cleanup() { minigui_term(); }

    void loadsBitmaps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<quint32>>("pixels");
        const QList<quint32> six { 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203 };
        QTest::newRow("24 bits, bottom-up, padded rows") << bmp(3, 2, six) << six;
        QTest::newRow("32 bits, top-down") << bmp(3, 2, six, 32, true) << six;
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
        for (Uint32 y = 0; y < b.bmHeight; ++y)
            for (Uint32 x = 0; x < b.bmWidth; ++x)
                got << reinterpret_cast<const gal_pixel *>(b.bmBits + y * b.bmPitch)[x];
        QCOMPARE(got, pixels);
        UnloadBitmap(&b);
        QVERIFY(!b.bmBits);
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        const QByteArray good = bmp(3, 2, { 1, 2, 3, 4, 5, 6 });
        QByteArray rle = good;
        rle[30] = 1;
        QByteArray wide = good;
        wide.replace(18, 4, le(1000, 4));
        QByteArray sixteen = good;
        sixteen.replace(28, 2, le(16, 2));
        QTest::newRow("no file") << QByteArray() << ERR_BMP_FILEIO;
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
        minigui_fill(0x808080);
        b.bmType = BMP_TYPE_COLORKEY;
        b.bmColorKey = RGB2Pixel(dc, 0, 0, 0);
        QVERIFY(FillBoxWithBitmap(dc, -1, 5, 0, 0, &b));
        QCOMPARE(minigui_pixel(0, 5), gal_pixel(0xFF0000));
        QCOMPARE(minigui_pixel(1, 5), gal_pixel(0x00FF00));
        QCOMPARE(minigui_pixel(2, 5), gal_pixel(0x808080));
        QCOMPARE(minigui_pixel(0, 4), gal_pixel(0x808080));
        b.bmType = BMP_TYPE_NORMAL;
        QVERIFY(FillBoxWithBitmap(dc, 5, 0, 3, 2, &b));
        QCOMPARE(minigui_pixel(5, 0), gal_pixel(0));
        QCOMPARE(minigui_pixel(7, 1), gal_pixel(0xFFFFFF));
        UnloadBitmap(&b);
        QVERIFY(!FillBoxWithBitmap(dc, 0, 0, 0, 0, &b));
    }

    void cursorAndScreen()
    {
        QCOMPARE(g_rcScr.right, 8);
        QCOMPARE(g_rcScr.bottom, 6);
        const HCURSOR initial = minigui_cursor();
        QVERIFY(initial != 0);
        QCOMPARE(SetCursorEx(0, TRUE), initial);
        QCOMPARE(minigui_cursor(), HCURSOR(0));
        QVERIFY(!minigui_init(0, 5));
        QVERIFY(CreatePrivateDC(HWND_DESKTOP) == 0);
        QVERIFY(minigui_init(2, 1));
        minigui_fill(0x102030);
        const QString path = m_dir.filePath("screen.ppm");
        QVERIFY(minigui_save_screen(QFile::encodeName(path).constData()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("P6\n2 1\n255\n\x10\x20\x30\x10\x20\x30"));
    }
};

QTEST_GUILESS_MAIN(TestMiniGui)
#include "tst_minigui.moc"
