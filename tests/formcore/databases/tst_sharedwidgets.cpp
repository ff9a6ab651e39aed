/*
 * Tests three small shared helpers: a child widget its parent is not told about, an item delegate
 * that paints top-level rows as bars, and the icon loader. The delegate is checked by painting
 * into an image and comparing pixels with a plain QItemDelegate, so no window has to be shown. The
 * icon checks tell a found picture from a missing one by whether the icon is null.
 */
#include "iconloader.h"
#include "invisible_widget.h"
#include "sheet_delegate.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QTreeView>

using namespace qdesigner_internal;

namespace {

// Records the type of each child event the widget receives, in order of arrival.
class ChildEventLog : public QWidget
{
public:
    QList<QEvent::Type> events;

protected:
    void childEvent(QChildEvent *event) override { events.append(event->type()); }
};

} // namespace

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void invisibleWidgetIsNotAnnounced();
    void sheetDelegateDrawsCategoryBars();
    void icons();
};

void TestSharedWidgets::invisibleWidgetIsNotAnnounced()
{
    ChildEventLog parent;
    auto *invisible = new InvisibleWidget(&parent);
    QCOMPARE(invisible->parentWidget(), &parent);
    QVERIFY(!parent.events.contains(QEvent::ChildAdded));
    // The counter-check: an ordinary child does reach the log, so the silence above is due to
    // InvisibleWidget. The parent deletes both children.
    new QWidget(&parent);
    QVERIFY(parent.events.contains(QEvent::ChildAdded));
}

void TestSharedWidgets::sheetDelegateDrawsCategoryBars()
{
    QStandardItemModel model;
    auto *category = new QStandardItem(QStringLiteral("A category with a rather long name"));
    category->appendRow(new QStandardItem(QStringLiteral("entry")));
    model.appendRow(category);
    QTreeView view;
    view.setModel(&model);
    view.resize(200, 100);
    SheetDelegate sheet(&view, &view);
    QItemDelegate plain;

    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, 120, 24);
    const QModelIndex top = model.index(0, 0);
    const QModelIndex child = model.index(0, 0, top);
    // Both levels are 2 pixels wider and higher than with the plain delegate, not just the
    // category rows.
    for (const QModelIndex &index : { top, child })
        QCOMPARE(sheet.sizeHint(option, index), plain.sizeHint(option, index) + QSize(2, 2));

    // A top-level row is a bar across the whole row; a child row is drawn
    // as usual and leaves the row's start untouched.
    const auto render = [&](const QAbstractItemDelegate &delegate, const QModelIndex &index) {
        // Starting from a fully transparent image, any pixel with a non-zero alpha was painted by
        // the delegate.
        QImage image(120, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        painter.end();
        return image;
    };
    const QImage bar = render(sheet, top);
    QVERIFY(qAlpha(bar.pixel(1, 12)) != 0);
    QVERIFY(qAlpha(bar.pixel(118, 12)) != 0);
    QCOMPARE(render(sheet, child), render(plain, child));
}

void TestSharedWidgets::icons()
{
    QVERIFY(!emptyIcon().isNull());
    // Equal cache keys mean that both calls hand out the same icon data and not a freshly built
    // copy.
    QCOMPARE(emptyIcon().cacheKey(), emptyIcon().cacheKey());
    QVERIFY(!createIconSet(QStringLiteral("emptyicon.png")).isNull());
    // An unknown name gives a null icon, which callers can test for.
    QVERIFY(createIconSet(QStringLiteral("no-such-icon.png")).isNull());
}

QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
