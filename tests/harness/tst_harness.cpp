#include <QtTest>
#include <QImage>
#include <QPainter>

// Proves what every other test relies on: the offscreen platform paints,
// and each test runs with a private home and configuration folder.
class HarnessTest : public QObject
{
    Q_OBJECT
private slots:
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
        const QString home = qEnvironmentVariable("HOME");
        QVERIFY(home.endsWith(QLatin1String("test-home/tst_harness")));
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(home));
    }
};

QTEST_MAIN(HarnessTest)
#include "tst_harness.moc"
