// The pixel records of rendered texts, on small synthetic images.
#include "bitmaprecords.h"

#include <QImage>
#include <QTest>

// Checks the hex text that wp::bitmapRecordString makes of an image's pixels: white gives nothing,
// black one six-digit record of its position, other colours that record with its top bit set and
// six colour digits after it. Each test paints its own image and compares the whole text or its
// length, so the tests share no state.
class TestBitmapRecords : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void scanIsColumnByColumn();
    void areaIsBoundedByTheImage();
    void coordinatesBeyondARecordAreLeftOut();
};

void TestBitmapRecords::records_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QString>("expected");
    // x = 5 shifted up 12 bits is 0x5000, and y = 300 is 0x12C: together 00512C.
    QTest::newRow("main text") << qRgb(0, 0, 0) << "00512C";
    QTest::newRow("grey") << qRgb(128, 128, 128) << "80512C808080";
    QTest::newRow("colour digits as RRGGBB") << qRgb(0x12, 0xab, 0xef) << "80512C12ABEF";
    // Only exact white is background; one step off in blue still gives a record.
    QTest::newRow("almost white") << qRgb(255, 255, 254) << "80512CFFFFFE";
    QTest::newRow("background") << qRgb(255, 255, 255) << "";
}

void TestBitmapRecords::records()
{
    QFETCH(QRgb, pixel);
    QFETCH(QString, expected);
    QImage image(8, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(5, 300, pixel);
    QCOMPARE(wp::bitmapRecordString(image, 8, 400), expected);
    // Any format the renderer hands over reads the same.
    QCOMPARE(wp::bitmapRecordString(image.convertToFormat(QImage::Format_RGB888), 8, 400), expected);
}

void TestBitmapRecords::scanIsColumnByColumn()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(0, 2, qRgb(0, 0, 0));
    image.setPixel(0, 1, qRgb(255, 0, 0));
    // Column 0 comes first, top to bottom: red at y = 1, black at y = 2, then x = 1 as 001000.
    QCOMPARE(wp::bitmapRecordString(image, 3, 3), QStringLiteral("800001FF0000" "000002" "001000"));
}

void TestBitmapRecords::areaIsBoundedByTheImage()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QCOMPARE(wp::bitmapRecordString(image, 1, 2), QStringLiteral("000000000001"));
    // An area larger than the image stops at its edge.
    QCOMPARE(wp::bitmapRecordString(image, 40, 40).size(), 16 * 6);
    QCOMPARE(wp::bitmapRecordString(QImage(), 10, 10), QString());
}

void TestBitmapRecords::coordinatesBeyondARecordAreLeftOut()
{
    // x = 2048 would read as a coloured record of x = 0.
    QImage image(2050, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(2047, 1, qRgb(0, 0, 0));
    image.setPixel(2048, 1, qRgb(0, 0, 0));
    // Must precede the call; the test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "Text pixels beyond 2048x4096 are left out of the pixel records");
    QCOMPARE(wp::bitmapRecordString(image, 2050, 2), QStringLiteral("7FF001"));
}

QTEST_MAIN(TestBitmapRecords)
#include "tst_bitmaprecords.moc"
