// The list of one widget-box category: its model's rows, roles and flags,
// removal ranges, exact name look-up, dropping plug-in entries, and the
// press signal.
#include "widgetboxtest.h"

#include "widgetboxcategorylistview.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using qdesigner_internal::WidgetBoxCategoryListView;
using qdesigner_internal::WidgetBoxCategoryModel;
using Widget = QDesignerWidgetBoxInterface::Widget;

namespace {

// Rows 0 and 2 are plug-in entries without an icon, row 1 is an ordinary entry with one. The
// capital in "Two" lets the tests tell an exact name look-up from one that ignores case.
void fill(WidgetBoxCategoryModel &model, bool editable)
{
    model.appendEntry(Widget(QStringLiteral("one"), QString(), QString(), Widget::CustomEntry), QIcon(), editable);
    model.appendEntry(Widget(QStringLiteral("Two")), wbtest::redIcon(), editable);
    model.appendEntry(Widget(QStringLiteral("three"), QString(), QString(), Widget::CustomEntry), QIcon(), editable);
}

} // namespace

class tst_WidgetBoxCategoryList : public QObject
{
    Q_OBJECT

private slots:
    void rolesAndFlags();
    void removeRows_data();
    void removeRows();
    void namesAndCustomEntries();
    void pressOnEntry();
};

void tst_WidgetBoxCategoryList::rolesAndFlags()
{
    wbtest::Core core;
    WidgetBoxCategoryModel model(core.core);
    fill(model, false);
    const QModelIndex two = model.index(1, 0);
    // Display, edit and filter role give the same name in list mode. In icon mode the display text
    // goes away, so the filter has a role of its own.
    QCOMPARE(two.data(Qt::DisplayRole).toString(), QStringLiteral("Two"));
    QCOMPARE(two.data(Qt::EditRole).toString(), QStringLiteral("Two"));
    QCOMPARE(two.data(WidgetBoxCategoryModel::FilterRole).toString(), QStringLiteral("Two"));
    QVERIFY(!two.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(two.data(Qt::ToolTipRole).toString(), QString());
    // Three rows are numbered 0 to 2. The index for row 3 is invalid, and its data is an invalid
    // variant.
    QVERIFY(!model.index(3, 0).data().isValid());
    // Entries that are not editable are enabled only: they can be pressed, but neither selected
    // nor renamed.
    QCOMPARE(model.flags(two), Qt::ItemIsEnabled);

    // Icon mode: no text, the name as tool tip.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The mode changes the texts of all rows, which is announced by one reset.
    model.setViewMode(QListView::IconMode);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(two.data(Qt::DisplayRole).toString(), QString());
    QCOMPARE(two.data(Qt::ToolTipRole).toString(), QStringLiteral("Two"));
    // Setting the mode that is already active must not reset again, since a reset makes a view
    // drop its selection and current row.
    model.setViewMode(QListView::IconMode);
    QCOMPARE(reset.size(), 1);

    // Editable entries can be selected, and renamed in list mode only.
    WidgetBoxCategoryModel scratch(core.core);
    fill(scratch, true);
    // The third argument of appendEntry decides this for each entry, so the same names behave
    // differently in the two models.
    QCOMPARE(scratch.flags(scratch.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    scratch.setViewMode(QListView::IconMode);
    QCOMPARE(scratch.flags(scratch.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void tst_WidgetBoxCategoryList::removeRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("left");
    // Removing row 1 takes out "Two" and closes the gap. A range is removed only if all of it
    // exists: row 2 with a count of 2 would need rows 2 and 3, and as row 3 does not exist, row 2
    // stays as well.
    QTest::newRow("one") << 1 << 1 << true << QStringList({ "one", "three" });
    QTest::newRow("all") << 0 << 3 << true << QStringList();
    QTest::newRow("none") << 1 << 0 << false << QStringList({ "one", "Two", "three" });
    QTest::newRow("negative row") << -1 << 1 << false << QStringList({ "one", "Two", "three" });
    QTest::newRow("past the end") << 2 << 2 << false << QStringList({ "one", "Two", "three" });
}

void tst_WidgetBoxCategoryList::removeRows()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, removed);
    QFETCH(QStringList, left);
    wbtest::Core core;
    WidgetBoxCategoryModel model(core.core);
    fill(model, true);
    // The return value is checked along with the names, so a refused range must both report false
    // and leave the list unchanged.
    QCOMPARE(model.removeRows(row, count), removed);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names.append(model.entryAt(r).name());
    QCOMPARE(names, left);
}

void tst_WidgetBoxCategoryList::namesAndCustomEntries()
{
    wbtest::Core core;
    WidgetBoxCategoryModel model(core.core);
    fill(model, false);
    QCOMPARE(model.rowOfName(QStringLiteral("Two")), 1);
    QCOMPARE(model.rowOfName(QStringLiteral("two")), -1);
    // A row past the end gives a null record, so a caller can test the result and need not check
    // the range first.
    QVERIFY(model.entryAt(7).isNull());
    QCOMPARE(model.categoryRecord().widgetCount(), 3);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Returns whether something was dropped. Rows 0 and 2 go under a single reset, and "Two" moves
    // from row 1 to row 0.
    QVERIFY(model.dropCustomEntries());
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.entryAt(0).name(), QStringLiteral("Two"));
    // Nothing more to drop: no reset.
    QVERIFY(!model.dropCustomEntries());
    QCOMPARE(reset.size(), 1);
}

void tst_WidgetBoxCategoryList::pressOnEntry()
{
    wbtest::Core core;
    WidgetBoxCategoryListView view(core.core);
    view.appendEntry(Widget(QStringLiteral("Dial")), QIcon(), false);
    // This entry has XML but no name. It still takes up a row in the list, yet counts as null,
    // because the name decides that.
    view.appendEntry(Widget(QString(), QStringLiteral("<widget class=\"x\"/>")), QIcon(), false);
    view.resize(200, 100);
    view.show();
    // The position of a row can be relied on only after the view has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy pressed(&view, &WidgetBoxCategoryListView::pressed);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(view.model()->index(0, 0)).center());
    // The signal comes with the press itself; no release is sent.
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(0).toString(), QStringLiteral("Dial"));
    // The second argument is the completed XML: the entry was added with a name only, and the
    // document was made from it.
    QCOMPARE(pressed.first().at(1).toString(), QStringLiteral("<ui><widget class=\"Dial\"/></ui>"));
    // An entry without a name is a null record: nothing is announced.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(view.model()->index(1, 0)).center());
    QCOMPARE(pressed.size(), 1);
}

Q_IMPORT_PLUGIN(TestBoxPlugins)

QTEST_MAIN(tst_WidgetBoxCategoryList)
#include "tst_widgetbox_categorylist.moc"
