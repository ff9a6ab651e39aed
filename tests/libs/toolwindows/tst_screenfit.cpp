// Windows that open within the available area of their screen, whatever
// size they ask for, however their layout grows them, wherever they were
// placed and whatever screen their saved geometry comes from; run on the
// offscreen platform's screen and on a screen of 1600 by 1000 pixels at
// 100 % and at 200 %.
#include "savedgeometry.h"
#include "screenfit.h"

#include <QDialog>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QRect area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect &frame)
{
    return frameInArea(frame, area());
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
        QVERIFY2(area().contains(frame), qPrintable(describe(frame)));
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

    void restoredWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("savedScreen");
        QTest::addColumn<qreal>("savedScale");
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<bool>("maximised");
        // The saved geometry fits this test's screen as it is.
        QTest::addColumn<bool>("fits");

        const QSize large(2560, 1600);
        const QSize medium(1600, 1000);
        QTest::newRow("larger than the screen") << large << 1.0 << QRect(100, 80, 2200, 1400) << false << false;
        QTest::newRow("past the right and bottom edges") << large << 1.0 << QRect(2000, 1200, 500, 300) << false << false;
        QTest::newRow("where it fits") << large << 1.0 << QRect(100, 80, 400, 300) << false << true;
        QTest::newRow("maximised") << large << 1.0 << QRect(100, 80, 2200, 1400) << true << false;
        QTest::newRow("screen of this size, past the bottom") << medium << 1.0 << QRect(1200, 800, 600, 400) << false
                                                               << false;
        // An empty size: this screen's own; the window was moved past its
        // right and bottom edges.
        QTest::newRow("this screen, past its edges") << QSize() << 1.0 << QRect(-260, -190, 520, 380) << false << false;
        QTest::newRow("at 200 %, where it fits") << medium << 2.0 << QRect(300, 200, 480, 280) << false << true;
        QTest::newRow("at 200 %, maximised") << medium << 2.0 << QRect(30, 20, 700, 400) << true << false;
    }

    // A window restored from a geometry saved on another screen, larger or
    // at another scale, lies with its frame within the available area of
    // this screen, where it was and as large as it was where that fits; one
    // saved maximised is maximised.
    void restoredWithinTheScreen()
    {
        QFETCH(QSize, savedScreen);
        QFETCH(qreal, savedScale);
        QFETCH(QRect, saved);
        QFETCH(bool, maximised);
        QFETCH(bool, fits);
        placeOnThisScreen(savedScreen, saved);
        const QByteArray geometry = savedWindow(savedScreen, savedScale, saved, maximised).geometry;
        QVERIFY(!geometry.isEmpty());

        QWidget window;
        window.setMinimumSize(100, 60);
        QVERIFY(toolwindows::restoreWithinScreen(&window, geometry));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.isMaximized(), maximised);
        if (maximised) {
            QVERIFY2(area().contains(window.normalGeometry()), qPrintable(describe(window.normalGeometry())));
            return;
        }
        QVERIFY2(area().contains(window.frameGeometry()), qPrintable(describe(window.frameGeometry())));
        const QSize room = area().size().shrunkBy(window.windowHandle()->frameMargins());
        QCOMPARE(window.size(), saved.size().boundedTo(room));
        if (fits)
            QCOMPARE(window.geometry(), saved);
    }

    // What is no saved geometry leaves the window as it was.
    void noSavedGeometry()
    {
        QWidget window;
        window.setGeometry(40, 30, 200, 100);
        QVERIFY(!toolwindows::restoreWithinScreen(&window, QByteArray("no geometry")));
        QCOMPARE(window.geometry(), QRect(40, 30, 200, 100));
        QVERIFY(!window.isMaximized());
    }

    // A dock widget that floated past this screen's edges on a larger screen
    // comes back floating within the available area.
    void restoredFloatingDockWithinTheScreen()
    {
        const SavedWindow saved = savedWindow(QSize(2560, 1600), 1.0, QRect(100, 80, 1200, 800), false,
                                              QStringLiteral("floating"), QRect(2000, 1200, 500, 300));
        QVERIFY(!saved.state.isEmpty());
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("window")));
        auto *dock = new QDockWidget(QStringLiteral("dock"), &window);
        dock->setObjectName(QStringLiteral("floating"));
        dock->setWidget(new QLabel(QStringLiteral("dock")));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.resize(300, 200);
        QVERIFY(window.restoreState(saved.state));
        toolwindows::keepFloatingWithinScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(dock->isFloating());
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        QVERIFY2(area().contains(dock->frameGeometry()), qPrintable(describe(dock->frameGeometry())));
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
