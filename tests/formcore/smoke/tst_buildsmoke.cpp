#include <QtTest>
#include <QImage>
#include <QPainter>

extern "C" const char *panelforge4_version();
extern "C" const char *panelforgecomponents4_version();

// Proves the toolchain: both libraries link, the offscreen platform paints,
// and the private home folder the test harness gives is in place.
class BuildSmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void librariesLink()
    {
        QCOMPARE(QByteArray(panelforge4_version()), QByteArray(panelforgecomponents4_version()));
    }
    void offscreenPaints()
    {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.fillRect(QRect(0, 0, 4, 4), Qt::red);
        p.end();
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(img.pixelColor(6, 6), QColor(Qt::white));
    }
    void privateHome()
    {
        QVERIFY(qEnvironmentVariable("HOME").contains(QLatin1String("test-home")));
    }
};

QTEST_MAIN(BuildSmokeTest)
#include "tst_buildsmoke.moc"
