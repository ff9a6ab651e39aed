/*
 * Checks a graphics view that embeds a widget at a zoom percentage and keeps its own size in step
 * with the widget's. A subclass with a fixed frame makes the expected numbers independent of the
 * style: the view is the widget size times the zoom factor, plus 8 pixels each way. Size changes
 * travel in both directions, and the cases check that neither one echoes back to where it began.
 * The zoom is also shared between the view and its menu, so a change in one has to show in the
 * other.
 */
#include <QtTest>
#include <QAction>
#include <QMenu>

#include "zoomwidget.h"

#include <climits>

using namespace qdesigner_internal;

namespace {

// Zoom widget whose proxy has a window frame of 4 pixels on each side,
// whatever the style would draw.
class FramedZoomWidget : public ZoomWidget
{
public:
    // Borrowed pointer to the proxy created last, mutable because the factory that sets it is
    // const. It is not cleared when that proxy is deleted.
    mutable QGraphicsProxyWidget *lastProxy = nullptr;

protected:
    QGraphicsProxyWidget *createProxyWidget(QGraphicsItem *parent, Qt::WindowFlags flags) const override
    {
        // The base class still chooses the proxy type; just the margins are replaced. 4 + 4 on
        // each axis gives a decoration of 8 x 8.
        lastProxy = ZoomWidget::createProxyWidget(parent, flags);
        lastProxy->setWindowFrameMargins(4, 4, 4, 4);
        return lastProxy;
    }
};

class HintedWidget : public QWidget
{
public:
    // Odd numbers, so that halving gives 50.5 and 25.5 and the rounding becomes visible.
    QSize sizeHint() const override { return QSize(101, 51); }
};

// Shows the zoom widget at 50 % with a 400 x 300 widget embedded.
QWidget *showHalfZoomed(ZoomWidget &zw, QWidget *w)
{
    zw.show();
    // Failure is reported as a null result, because QVERIFY returns without a value and cannot be
    // used in a function that returns a pointer. Callers verify the result instead.
    if (!QTest::qWaitForWindowExposed(&zw))
        return nullptr;
    zw.setZoom(50);
    w->resize(400, 300);
    zw.setWidget(w);
    return w;
}

// deleteLater() posts an event that normally waits for control to return to the event loop.
// Sending the pending ones with a null receiver carries out those deletions at once, for objects
// of any parent.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_ZoomWidget : public QObject
{
    Q_OBJECT
private slots:
    void menuEntries();
    void menuSetZoomAndTrigger();
    void viewZoomAndMenu();
    void widgetFollowsZoom();
    void limitsFromWidget();
    void viewResizedFromOutside();
    void widgetResizeDrivesView();
    void extremes_data();
    void extremes();
    void proxyStaysAtOrigin();
    void replaceWidget();
    void widgetContextMenu();
};

void tst_ZoomWidget::menuEntries()
{
    ZoomMenu zoomMenu;
    QMenu menu;
    zoomMenu.addActions(&menu);
    QStringList texts;
    for (QAction *a : menu.actions())
        texts << (a->isSeparator() ? QString("-") : a->text());
    // 100 % stands alone above the separator and the others rise from 25 to 200, so eight values
    // make nine actions.
    QCOMPARE(texts, (QStringList{"100 %", "-", "25 %", "50 %", "75 %", "125 %", "150 %", "175 %", "200 %"}));
    QCOMPARE(zoomMenu.zoom(), 100);
    QCOMPARE(ZoomMenu::zoomValues(), (QList<int>{100, 25, 50, 75, 125, 150, 175, 200}));
}

void tst_ZoomWidget::menuSetZoomAndTrigger()
{
    ZoomMenu zoomMenu;
    QMenu menu;
    zoomMenu.addActions(&menu);
    QSignalSpy changed(&zoomMenu, &ZoomMenu::zoomChanged);

    // 110 has no entry and leaves the menu at 100. Setting the zoom from code stays silent even
    // when it succeeds; the trigger below, which moves the menu from 175 to 100, does emit.
    zoomMenu.setZoom(110);
    QCOMPARE(zoomMenu.zoom(), 100);
    zoomMenu.setZoom(175);
    QCOMPARE(zoomMenu.zoom(), 175);
    QCOMPARE(changed.size(), 0);

    // Triggering the checked entry still reports it.
    QAction *hundred = menu.actions().first();
    hundred->trigger();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 100);
    QCOMPARE(zoomMenu.zoom(), 100);
}

void tst_ZoomWidget::viewZoomAndMenu()
{
    ZoomView view;
    view.setZoom(150);
    QCOMPARE(view.zoom(), 150);
    QCOMPARE(view.zoomFactor(), 1.5);
    QCOMPARE(view.transform(), QTransform::fromScale(1.5, 1.5));

    // The menu is first asked for after the zoom was set, so it has to pick up the current 150. A
    // second call returns the same object.
    ZoomMenu *menu = view.zoomMenu();
    QCOMPARE(view.zoomMenu(), menu);
    QCOMPARE(menu->zoom(), 150);
    QMenu popup;
    menu->addActions(&popup);
    // Index 0 is 100 % and index 1 the separator, so 25 % is at index 2.
    popup.actions().at(2)->trigger(); // 25 %
    QCOMPARE(view.zoom(), 25);
    QCOMPARE(view.transform(), QTransform::fromScale(0.25, 0.25));

    view.setZoom(200);
    QCOMPARE(menu->zoom(), 200);

    // Zero and negative percentages are ignored and the 200 stays. A scale factor of 0 would give
    // a transform without an inverse.
    view.setZoom(0);
    view.setZoom(-50);
    QCOMPARE(view.zoom(), 200);
    QCOMPARE(view.property("zoom").toInt(), 200);
}

void tst_ZoomWidget::widgetFollowsZoom()
{
    FramedZoomWidget zw;
    QVERIFY(showHalfZoomed(zw, new HintedWidget));
    QCOMPARE(zw.widgetDecorationSizeF(), QSizeF(8, 8));
    // 400 * 0.5 + 8 = 208 and 300 * 0.5 + 8 = 158. The frame is added after scaling, so at 200 %
    // the view is 808 x 608, not 816 x 616.
    QCOMPARE(zw.size(), QSize(208, 158));
    QCOMPARE(zw.widgetSize(), QSize(400, 300));
    QCOMPARE(zw.sizeHint(), QSize(51, 26)); // 101 x 51 at 50 %, rounded, no frame

    zw.setZoom(200);
    QCOMPARE(zw.size(), QSize(808, 608));
    QCOMPARE(zw.widgetSize(), QSize(400, 300));
}

void tst_ZoomWidget::limitsFromWidget()
{
    FramedZoomWidget zw;
    zw.setMinimumSize(11, 12);
    zw.setMaximumSize(900, 800);
    auto *w = new QWidget;
    w->resize(100, 100);
    zw.setWidget(w);
    // 0 x 0 minimum and the maximum widget size are left alone.
    QCOMPARE(zw.minimumSize(), QSize(11, 12));
    QCOMPARE(zw.maximumSize(), QSize(900, 800));

    bool valid = true;
    // 0 as a minimum and QWIDGETSIZE_MAX as a maximum mean "no limit" and pass through without
    // scaling or frame. With no real limit in either dimension, valid becomes false. In the next
    // call the height is real, 10 + 8 = 18, and valid is true.
    QCOMPARE(zw.widgetSizeToViewSize(QSize(0, QWIDGETSIZE_MAX), &valid), QSize(0, QWIDGETSIZE_MAX));
    QVERIFY(!valid);
    QCOMPARE(zw.widgetSizeToViewSize(QSize(0, 10), &valid), QSize(0, 18));
    QVERIFY(valid);

    zw.setZoom(50);
    w->setMinimumSize(100, 50);
    w->setMaximumSize(300, QWIDGETSIZE_MAX);
    // The 100 x 100 widget already fits the new limits and keeps its size, so the view is told
    // directly to take them over: 100 * 0.5 + 8 = 58, 50 * 0.5 + 8 = 33 and 300 * 0.5 + 8 = 158.
    zw.resizeToWidgetSize();
    QCOMPARE(zw.minimumSize(), QSize(58, 33));
    QCOMPARE(zw.maximumSize(), QSize(158, QWIDGETSIZE_MAX));
}

void tst_ZoomWidget::viewResizedFromOutside()
{
    FramedZoomWidget zw;
    QWidget *w = showHalfZoomed(zw, new QWidget);
    QVERIFY(w);

    zw.resize(300, 200);
    // 300 / 0.5 - 8 = 592 and 200 / 0.5 - 8 = 392.
    QCOMPARE(w->size(), QSize(592, 392));
    QCOMPARE(zw.sceneRect(), QRectF(0, 0, 592, 392));
    QCOMPARE(zw.scrollPosition(), QPoint(0, 0));
    // Fed back, 592 x 392 would make the view 592 * 0.5 + 8 = 304 by 204, so an echo would show.
    QCOMPARE(zw.size(), QSize(300, 200)); // not fed back into the view
}

void tst_ZoomWidget::widgetResizeDrivesView()
{
    FramedZoomWidget zw;
    QWidget *w = showHalfZoomed(zw, new QWidget);
    QVERIFY(w);
    w->resize(200, 100);
    // 200 * 0.5 + 8 = 108 and 100 * 0.5 + 8 = 58. An echo from this view size would give the
    // widget 108 / 0.5 - 8 = 208 by 108, which the next check would catch.
    QCOMPARE(zw.size(), QSize(108, 58));
    QCOMPARE(w->size(), QSize(200, 100));
}

void tst_ZoomWidget::extremes_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("view");

    // Results round up and are capped at QWIDGETSIZE_MAX. At 1 %, 16777214 * 0.01 + 8 = 167780.14
    // becomes 167781, and 1 * 0.01 + 8 = 8.01 becomes 9. In the last row INT_MAX + 8 would
    // overflow an int, so the width must be capped before it is converted.
    QTest::newRow("largest size at 200 %") << 200 << QSize(QWIDGETSIZE_MAX - 1, 1) << QSize(QWIDGETSIZE_MAX, 10);
    QTest::newRow("largest size at 1 %") << 1 << QSize(QWIDGETSIZE_MAX - 1, 1) << QSize(167781, 9);
    QTest::newRow("largest percentage") << INT_MAX << QSize(1000, 1) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("largest int width") << 100 << QSize(INT_MAX, 5) << QSize(QWIDGETSIZE_MAX, 13);
}

void tst_ZoomWidget::extremes()
{
    QFETCH(int, percent);
    QFETCH(QSize, widget);
    QFETCH(QSize, view);

    FramedZoomWidget zw;
    zw.setWidget(new QWidget);
    zw.setZoom(percent);
    QCOMPARE(zw.widgetSizeToViewSize(widget), view);

    // From outside, the widget size stays within what a widget can be.
    // (The event alone: a window that large cannot be shown.)
    QResizeEvent resize(QSize(QWIDGETSIZE_MAX, 1), zw.size());
    QCoreApplication::sendEvent(&zw, &resize);
    const QSize ws = zw.widgetSize();
    QVERIFY(ws.width() >= 0 && ws.width() <= QWIDGETSIZE_MAX);
    QVERIFY(ws.height() >= 0 && ws.height() <= QWIDGETSIZE_MAX);
}

void tst_ZoomWidget::proxyStaysAtOrigin()
{
    FramedZoomWidget zw;
    QVERIFY(!zw.itemAcceptDrops());
    zw.setWidget(new QWidget);
    QGraphicsProxyWidget *proxy = zw.lastProxy;
    QVERIFY(qobject_cast<ZoomProxyWidget *>(proxy));
    // The proxy has to refuse the move, as the size and scroll arithmetic counts from the scene
    // origin.
    proxy->setPos(30, 40);
    QCOMPARE(proxy->pos(), QPointF(0, 0));
    zw.setItemAcceptDrops(true);
    QVERIFY(zw.itemAcceptDrops());
    zw.setItemAcceptDrops(false);
    QVERIFY(!zw.itemAcceptDrops());
}

void tst_ZoomWidget::replaceWidget()
{
    FramedZoomWidget zw;
    zw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zw));
    QPointer<QWidget> first = new QWidget;
    first->resize(100, 100);
    zw.setWidget(first);
    QGraphicsProxyWidget *firstProxy = zw.lastProxy;
    auto *second = new QWidget;
    second->resize(50, 60);
    zw.setWidget(second);
    // The first proxy still awaits its deferred deletion, so its address cannot have been reused
    // and the comparison is meaningful. It has already left the scene, though.
    QVERIFY(zw.lastProxy != firstProxy);
    QCOMPARE(zw.scene().items().size(), 1);
    QCOMPARE(zw.size(), QSize(58, 68));

    // The first widget no longer drives the view.
    first->resize(300, 300);
    QCOMPARE(zw.size(), QSize(58, 68));
    flushDeferredDeletes(); // the old proxy takes its widget along
    QVERIFY(first.isNull());
    QCOMPARE(second->findChildren<QObject *>("__qt_ZoomedEventFilterRedirector").size(), 1);
}

class ContextMenuCounter : public QWidget
{
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
};

void tst_ZoomWidget::widgetContextMenu()
{
    FramedZoomWidget zw;
    auto *w = new ContextMenuCounter;
    zw.setWidget(w);
    zw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zw));

    QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(10, 10), w->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(w, &plain);
    QCOMPARE(w->menus, 1);

    // With the widget zoom menu on, the zoom menu takes the event.
    zw.setWidgetZoomContextMenuEnabled(true);
    zw.setZoom(50);
    QStringList entries;
    // Queued first, since the menu runs its own event loop inside sendEvent(). The texts are
    // copied out while the menu is still open.
    QTimer::singleShot(0, qApp, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            entries << (a->isSeparator() ? QString("-") : a->text());
        menu->close();
    });
    QContextMenuEvent zoomed(QContextMenuEvent::Mouse, QPoint(10, 10), w->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(w, &zoomed);
    // Still 1 from the first event: the second did not reach the widget's own handler.
    QCOMPARE(w->menus, 1);
    QCOMPARE(entries.size(), 9);
    QCOMPARE(zw.zoomMenu()->zoom(), 50);
}

QTEST_MAIN(tst_ZoomWidget)
#include "tst_zoomwidget.moc"
