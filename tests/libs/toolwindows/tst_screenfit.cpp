// Windows that open within the available area of their screen, whatever
// size they ask for, however their layout grows them and wherever they
// were placed; run on the offscreen platform's screen and on a screen of
// 1600 by 1000 pixels at 200 %.
#include "screenfit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QRect area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

    // A window of the program is shown, so that its frame is known.
    QWidget m_main;

private slots:
    void initTestCase()
    {
        m_main.resize(200, 100);
        m_main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_main));
    }

    void opensWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("asked");
        // A child of this height makes the layout grow the window.
        QTest::addColumn<int>("contentHeight");
        // Where the window was placed before it is shown (none: where the
        // toolkit puts it), as a share of the area's width and height.
        QTest::addColumn<QPointF>("placed");
        QTest::newRow("larger than the screen") << QSize(4000, 3000) << 0 << QPointF(-1, -1);
        QTest::newRow("as high as the screen") << QSize(300, 3000) << 0 << QPointF(-1, -1);
        QTest::newRow("grown by its layout") << QSize(300, 100) << -40 << QPointF(-1, -1);
        QTest::newRow("grown by its layout near the bottom") << QSize(300, 100) << -40 << QPointF(0.2, 0.9);
        QTest::newRow("placed past the right edge") << QSize(300, 200) << 0 << QPointF(0.95, 0.1);
        QTest::newRow("placed above the top") << QSize(300, 200) << 0 << QPointF(0.1, -0.3);
    }

    // Each window, shown, lies with its frame within the available area,
    // as large as it asked for where that fits.
    void opensWithinTheScreen()
    {
        QFETCH(QSize, asked);
        QFETCH(int, contentHeight);
        QFETCH(QPointF, placed);
        QDialog window(&m_main);
        if (contentHeight != 0) {
            // Its height is the area's, less |contentHeight|.
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *content = new QWidget(&window);
            content->setMinimumHeight(area().height() + contentHeight);
            layout->addWidget(content);
        }
        toolwindows::resizeWithinScreen(&window, asked);
        if (placed.x() >= 0 || placed.y() >= 0)
            window.move(area().left() + int(placed.x() * area().width()),
                        area().top() + int(placed.y() * area().height()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        QVERIFY2(area().contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())
                                                         .arg(area().width())
                                                         .arg(area().height())));
        const QMargins margins = window.windowHandle()->frameMargins();
        const QSize room = area().size().shrunkBy(margins);
        QCOMPARE(window.width(), std::min(std::max(asked.width(), window.minimumSizeHint().width()), room.width()));
        if (contentHeight == 0)
            QCOMPARE(window.height(), std::min(asked.height(), room.height()));
    }

    // A window that fits keeps the size it asked for and the place the
    // toolkit gave it.
    void aWindowThatFitsIsLeftAsItIs()
    {
        QDialog window(&m_main);
        toolwindows::resizeWithinScreen(&window, QSize(240, 120));
        window.move(area().topLeft() + QPoint(30, 40));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(240, 120));
        QCOMPARE(window.pos(), area().topLeft() + QPoint(30, 40));
    }

    // A maximised window is the window system's to place.
    void aMaximisedWindowIsLeftAlone()
    {
        QDialog window(&m_main);
        toolwindows::resizeWithinScreen(&window, QSize(240, 120));
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.windowState() & Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
