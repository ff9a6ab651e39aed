// Conversion of a 24-bit bitmap into the panel's raw RGB565 start-up screen.

#include "rgbconvert.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace {

// Describes the file that bitmap() builds. The defaults give a valid 3 x 2 picture, and a test row
// changes just the fields it is about. A negative height means rows stored from the top down.
struct Bitmap {
    QByteArray type = "BM";
    qint32 width = 3;
    qint32 height = 2;
    int bits = 24;
    int compression = 0;
    int colours = 0;
    int infoSize = 40;
    int dropTail = 0; // bytes cut from the end of the file
};

// Bitmap headers and the raw screen words are both little-endian: 0xFA02 is appended as 02 FA.
void put16(QByteArray &b, int v)
{
    b.append(char(v)).append(char(v >> 8));
}

// Negative values come out in two's complement, which the top-down rows need: a height of -2
// becomes FE FF FF FF.
void put32(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
}

// Pixel (x, y from the top): blue 0x10 * x, green 0x40 * y, red 0xFF - x.
void pixel(int x, int y, uchar *bgr)
{
    // Stored in the bitmap's order of blue, green, red. Every position in a small picture gets its
    // own colour, so swapped rows, columns or channels show up. The values wrap at 256, so in the
    // 800-pixel row blue repeats every 16 pixels.
    bgr[0] = uchar(0x10 * x);
    bgr[1] = uchar(0x40 * y);
    bgr[2] = uchar(0xFF - x);
}

// Builds the whole file in memory: 14 bytes of file header, the information header, then the pixel
// rows. The headers always describe the complete picture, even when dropTail cuts the end off.
QByteArray bitmap(const Bitmap &b)
{
    const int rows = qAbs(b.height);
    // Rows are padded to a multiple of four bytes: 3 pixels take 9 and become 12, 1 pixel takes 3
    // and becomes 4, and 800 pixels take 2400 with no padding.
    const int stride = (b.width * 3 + 3) / 4 * 4;
    const int offset = 14 + b.infoSize;
    QByteArray bytes = b.type;
    put32(bytes, offset + stride * rows);
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, b.infoSize);
    put32(bytes, b.width);
    put32(bytes, b.height);
    put16(bytes, 1);
    put16(bytes, b.bits);
    put32(bytes, b.compression);
    put32(bytes, stride * rows);
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, b.colours);
    put32(bytes, 0);
    // Filler for information headers longer than 40 bytes. A reader that assumed pixels at 54, and
    // not at the stored offset, would take these bytes for colours.
    bytes.append(QByteArray(b.infoSize - 40, '\x77'));
    for (int stored = 0; stored < rows; ++stored) {
        // With a positive height the bottom row is stored first: of two rows, stored row 0 is y =
        // 1.
        const int y = b.height > 0 ? rows - 1 - stored : stored;
        QByteArray row(stride, '\x99'); // padding that must not show
        for (int x = 0; x < b.width; ++x)
            pixel(x, y, reinterpret_cast<uchar *>(row.data()) + 3 * x);
        bytes.append(row);
    }
    // Cut last, so the sizes in the headers still promise the full data.
    bytes.chop(b.dropTail);
    return bytes;
}

// The expected output, worked out from pixel() without the bitmap file: rows from the top, no
// header and no padding, two bytes a pixel.
QByteArray expectedScreen(int width, int height)
{
    QByteArray bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uchar bgr[3];
            pixel(x, y, bgr);
            // Five bits of red, six of green, five of blue. Pixel (1, 1) has red 0xFE, green 0x40
            // and blue 0x10, which give 31, 16 and 2 and the word 0xFA02.
            const int word = ((bgr[2] >> 3) << 11) | ((bgr[1] >> 2) << 5) | (bgr[0] >> 3);
            put16(bytes, word);
        }
    }
    return bytes;
}

} // namespace

// Needed for Bitmap as a column type in the data tables. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Bitmap)

class TestRgbConvert : public QObject
{
    Q_OBJECT

private slots:
    void pixelWords_data();
    void pixelWords();
    void converts_data();
    void converts();
    void refuses_data();
    void refuses();
    void missingFilesAreNamed();
};

// The words are written out by hand, so the packing is checked apart from expectedScreen(). For
// "mixed", red 0xFF, green 0x80 and blue 0x10 give 31, 32 and 2, that is 0xFC02, stored as 02 FC.
void TestRgbConvert::pixelWords_data()
{
    QTest::addColumn<QByteArray>("bgr");
    QTest::addColumn<QByteArray>("word");

    QTest::newRow("mixed") << QByteArray("\x10\x80\xFF", 3) << QByteArray("\x02\xFC", 2);
    QTest::newRow("white") << QByteArray("\xFF\xFF\xFF", 3) << QByteArray("\xFF\xFF", 2);
    QTest::newRow("black") << QByteArray("\0\0\0", 3) << QByteArray("\0\0", 2);
    // Blue and red lose three bits and green two, so 7, 3 and 7 are the largest values that still
    // turn into black.
    QTest::newRow("low bits dropped") << QByteArray("\x07\x03\x07", 3) << QByteArray("\0\0", 2);
}

void TestRgbConvert::pixelWords()
{
    QFETCH(QByteArray, bgr);
    QFETCH(QByteArray, word);

    QByteArray bytes("BM");
    // 58 bytes in all: 54 of headers and one row of three colour bytes with one of padding.
    put32(bytes, 58);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, 1);
    put32(bytes, 1);
    put16(bytes, 1);
    put16(bytes, 24);
    // Fills the information header up to its 40 bytes; compression and the colour count are
    // thereby zero.
    bytes.append(QByteArray(24, '\0'));
    bytes.append(bgr).append('\0');

    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("a.bmp")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(bytes);
    // Closing writes the buffered bytes out before the conversion opens the file by name.
    in.close();
    QString message;
    QVERIFY(rgbconvert(in.fileName(), dir.filePath(QStringLiteral("logo")), message, 1, 1));
    QFile out(dir.filePath(QStringLiteral("logo")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), word);
}

void TestRgbConvert::converts_data()
{
    QTest::addColumn<Bitmap>("input");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");
    QTest::addColumn<QByteArray>("screen");

    // Rows of a 3-pixel bitmap are 12 bytes apart; the screen has none of
    // the padding.
    QTest::newRow("3 x 2") << Bitmap() << 3 << 2 << expectedScreen(3, 2);
    Bitmap one;
    one.width = 1;
    one.height = 4;
    QTest::newRow("1 x 4") << one << 1 << 4 << expectedScreen(1, 4);
    Bitmap wide;
    wide.width = 800;
    wide.height = 3;
    QTest::newRow("800 x 3") << wide << 800 << 3 << expectedScreen(800, 3);
    Bitmap longHeader;
    longHeader.infoSize = 108;
    QTest::newRow("longer information header") << longHeader << 3 << 2 << expectedScreen(3, 2);
    // Without an expected size any size converts.
    Bitmap other;
    other.width = 5;
    other.height = 3;
    QTest::newRow("no expected size") << other << 0 << 0 << expectedScreen(5, 3);
    // The width 7 does not match the picture's 5, yet it converts: a width given without a height
    // is not enforced.
    QTest::newRow("expected width only") << other << 7 << 0 << expectedScreen(5, 3);
    Bitmap topDown;
    topDown.height = -2;
    QTest::newRow("top-down, no expected size") << topDown << 0 << 0 << QByteArray();
}

void TestRgbConvert::converts()
{
    QFETCH(Bitmap, input);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);
    QFETCH(QByteArray, screen);

    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("a.bmp")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(bitmap(input));
    in.close();
    const QString out = dir.filePath(QStringLiteral("logo"));
    // A successful conversion must leave the caller's message as it was.
    QString message = QStringLiteral("untouched");
    QVERIFY(rgbconvert(in.fileName(), out, message, expectedWidth, expectedHeight));
    QCOMPARE(message, QStringLiteral("untouched"));
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), screen);
}

void TestRgbConvert::refuses_data()
{
    QTest::addColumn<Bitmap>("input");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");
    QTest::addColumn<QString>("message");

    const QString format = QStringLiteral("invalid file format,please select 24 bits bmp format!");
    // One object is reused and set back to the defaults before each new kind of fault, so a row
    // differs from a valid picture only in what it names.
    Bitmap b;
    b.type = "MB";
    QTest::newRow("not BM") << b << 3 << 2 << format;
    b = Bitmap();
    b.bits = 32;
    QTest::newRow("32 bits") << b << 3 << 2 << format;
    b.bits = 8;
    QTest::newRow("8 bits") << b << 3 << 2 << format;
    b = Bitmap();
    b.colours = 16;
    QTest::newRow("palette") << b << 3 << 2 << format;
    b = Bitmap();
    b.compression = 1;
    QTest::newRow("compressed") << b << 3 << 2 << format;
    b = Bitmap();
    QTest::newRow("wrong width") << b << 4 << 2 << QStringLiteral("bmp file width isn't correct,must be 4 pixels!");
    QTest::newRow("wrong height") << b << 3 << 5 << QStringLiteral("bmp file height isn't correct,must be 5 pixels!");
    // The width is compared first, so only its message appears when both are wrong.
    QTest::newRow("wrong width and height") << b << 4 << 5
                                            << QStringLiteral("bmp file width isn't correct,must be 4 pixels!");
    // The signed height is what counts: -2 does not match the expected 2, although the picture has
    // two rows.
    b.height = -2;
    QTest::newRow("top-down with expected size") << b << 3 << 2
                                                 << QStringLiteral("bmp file height isn't correct,must be 2 pixels!");
    b = Bitmap();
    // The two rows take 24 bytes; without the last five the second row is incomplete while the
    // headers still announce it.
    b.dropTail = 5;
    QTest::newRow("pixel rows cut short") << b << 3 << 2 << format;
    b = Bitmap();
    b.width = 100000;
    b.height = 1;
    // One row of 100000 pixels is exactly 300000 bytes, so only the 54 header bytes remain and the
    // width has no data behind it.
    b.dropTail = 300000;
    QTest::newRow("absurd width") << b << 0 << 0 << format;
}

void TestRgbConvert::refuses()
{
    QFETCH(Bitmap, input);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("a.bmp")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(bitmap(input));
    in.close();
    // A screen file of an earlier conversion stays as it was.
    const QString out = dir.filePath(QStringLiteral("logo"));
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();

    QString text;
    QVERIFY(!rgbconvert(in.fileName(), out, text, expectedWidth, expectedHeight));
    QCOMPARE(text, message);
    // Opened again only after the call, so the content read is what the refused conversion left on
    // disk.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier"));
}

// Takes the failures in the order a conversion meets them: no input, an input too short for its
// headers, and a good input whose output cannot be created. The first and last messages carry the
// path concerned.
void TestRgbConvert::missingFilesAreNamed()
{
    QTemporaryDir dir;
    QString message;
    const QString missing = dir.filePath(QStringLiteral("none.bmp"));
    QVERIFY(!rgbconvert(missing, dir.filePath(QStringLiteral("logo")), message, 0, 0));
    QCOMPARE(message, QStringLiteral("Can't open screen file:%1!").arg(missing));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("logo"))));

    // Too short for its headers.
    QFile in(dir.filePath(QStringLiteral("short.bmp")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write("BM\0\0", 4);
    in.close();
    QVERIFY(!rgbconvert(in.fileName(), dir.filePath(QStringLiteral("logo")), message, 0, 0));
    QCOMPARE(message, QStringLiteral("invalid file format,please select 24 bits bmp format!"));

    QFile good(dir.filePath(QStringLiteral("good.bmp")));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(bitmap(Bitmap()));
    good.close();
    const QString unwritable = dir.filePath(QStringLiteral("no/folder/logo"));
    // The expected size matches the picture, so the only thing left to fail is the output, whose
    // folder does not exist.
    QVERIFY(!rgbconvert(good.fileName(), unwritable, message, 3, 2));
    QCOMPARE(message, QStringLiteral("Can't write screen file:%1!").arg(unwritable));
}

QTEST_GUILESS_MAIN(TestRgbConvert)
#include "tst_rgbconvert.moc"
