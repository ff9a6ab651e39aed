/*
 * Checks the find bar on item views and on text edits. A small tree with children below both
 * columns fixes the order in which cells are visited, and the text edit tests use strings with
 * known match positions. Results are read from outside: the current index or text cursor, the red
 * base colour of the input field for no match, and the label that tells of a wrapped search.
 * Typing into the field searches at once, so tests that want a single explicit step set the text
 * with signals blocked.
 */
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "itemviewfindwidget.h"
#include "texteditfindwidget.h"

namespace {

using Options = AbstractFindWidget::FindBarOptions;

// Two columns; the first row's cells both have children, the second's
// child has a child of its own.
//   A0 A1
//     a1 (below A1): p q
//     a0 (below A0): r s
//   B0 B1
//     b0 (below B0): t u
//       c (below t): v
void fillTree(QStandardItemModel &model)
{
    // The items are handed to the model with appendRow(), which then owns them. The returned list
    // stays usable for attaching children to the same items.
    auto row = [](const char *x, const char *y) {
        return QList<QStandardItem *>{new QStandardItem(x), new QStandardItem(y)};
    };
    model.setColumnCount(2);
    const auto a = row("A0 x", "A1 x");
    model.appendRow(a);
    a.at(1)->appendRow(row("p x", "q x"));
    a.at(0)->appendRow(row("r x", "s x"));
    const auto b = row("B0 x", "B1 x");
    model.appendRow(b);
    const auto t = row("t x", "u x");
    b.at(0)->appendRow(t);
    t.at(0)->appendRow(row("v x", "w x"));
}

// The order a forward search has to follow: the cells of a row, then the children of its higher
// column (p q below A1), then those of the lower one (r s below A0), then the next row. Each text
// ends in x, so a search for x stops at all twelve cells.
const QStringList treeOrder{"A0 x", "A1 x", "p x", "q x", "r x", "s x", "B0 x", "B1 x", "t x", "u x", "v x", "w x"};

// Sets up a tree view and a find bar in one window, with the bar watching the view. The layout
// makes both children of the window, which deletes them; the model is a member and is destroyed
// before the window, which Qt's views allow.
struct ViewFixture
{
    QWidget window;
    QTreeView *view = new QTreeView;
    ItemViewFindWidget *bar;
    QStandardItemModel model;

    explicit ViewFixture(Options flags = Options())
        : bar(new ItemViewFindWidget(flags))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(bar);
        fillTree(model);
        view->setModel(&model);
        // Selection by single cells; by rows, selecting one cell would bring in its neighbour and
        // blur the order tests.
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->expandAll();
        bar->watchItemView(view);
    }

    QLineEdit *field() const { return bar->findChild<QLineEdit *>(); }
    // Asks isHidden() and not isVisible(): most tests never show the window, and then nothing in
    // it is visible.
    bool wrappedShown() const { return !bar->findChild<QLabel *>()->isHidden(); }
    bool fieldRed() const
    {
        return field()->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 102, 102);
    }
    QString current() const { return view->currentIndex().data().toString(); }
    // Blocks the field's signals, so that no search runs yet and the next findNext() or
    // findPrevious() starts from the place the test has set.
    void setText(const QString &text)
    {
        QSignalBlocker block(field());
        field()->setText(text);
    }
    // The text has to include the ampersand of the shortcut, as in "&Next"; null if no button has
    // it.
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : bar->findChildren<QToolButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

} // namespace

class tst_FindWidget : public QObject
{
    Q_OBJECT
private slots:
    void treeOrderForwardAndBackward();
    void firstHitFromNothingIsWrapped();
    void notFoundKeepsPlace();
    void emptyTextAndNoModel();
    void matching_data();
    void matching();
    void typingExtendsCurrentMatch();
    void selectionOrder();
    void allColumnsShowFocusSkipsRow();
    void comparator();
    void staysBelowRootIndex();
    void escapeHandling();
    void layoutAndFlags();
    void textEditSearch_data();
    void textEditSearch();
    void textEditIncremental();
    void textEditWithoutTarget();
};

// Goes through the whole tree and round again. With no current index the first step counts as
// wrapped, and the thirteenth is back at the first cell. Backward, the first step from A0 wraps to
// w and the twelfth ends at A0, so the reversed list must equal treeOrder.
void tst_FindWidget::treeOrderForwardAndBackward()
{
    ViewFixture f;
    f.setText("x");
    QStringList forward;
    for (int i = 0; i < treeOrder.size(); ++i) {
        f.bar->findNext();
        forward << f.current();
        QCOMPARE(f.wrappedShown(), i == 0);
    }
    QCOMPARE(forward, treeOrder);
    f.bar->findNext();
    QCOMPARE(f.current(), treeOrder.first());
    QVERIFY(f.wrappedShown());

    QStringList backward;
    for (int i = 0; i < treeOrder.size(); ++i) {
        f.bar->findPrevious();
        backward << f.current();
        QCOMPARE(f.wrappedShown(), i == 0); // the first step passes the beginning
    }
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(backward, treeOrder);
}

void tst_FindWidget::firstHitFromNothingIsWrapped()
{
    ViewFixture f;
    QVERIFY(!f.view->currentIndex().isValid());
    f.setText("B1");
    f.bar->findCurrentText();
    QCOMPARE(f.current(), QString("B1 x"));
    QVERIFY(f.wrappedShown());
    QVERIFY(!f.fieldRed());
    QVERIFY(!f.bar->isHidden()); // a search shows the bar
}

// A failed search turns the field red but moves nothing, and it does not claim to have wrapped
// although the whole tree was searched.
void tst_FindWidget::notFoundKeepsPlace()
{
    ViewFixture f;
    f.view->setCurrentIndex(f.model.index(1, 0));
    f.setText("nowhere");
    f.bar->findNext();
    QCOMPARE(f.current(), QString("B0 x"));
    QVERIFY(f.fieldRed());
    QVERIFY(!f.wrappedShown());
}

void tst_FindWidget::emptyTextAndNoModel()
{
    ViewFixture f;
    // Set with signals on, unlike the fixture's setText(), because the buttons are enabled by the
    // change of text.
    f.field()->setText("q");
    QVERIFY(f.button("&Next")->isEnabled());
    f.field()->clear(); // runs the incremental search for nothing
    QVERIFY(!f.button("&Next")->isEnabled());
    QVERIFY(!f.button("&Previous")->isEnabled());
    QVERIFY(!f.fieldRed());
    QVERIFY(!f.wrappedShown());

    QStandardItemModel empty;
    // The model is changed after the bar began watching. Red shows that the bar searches the new,
    // empty one: the old tree has plenty of x.
    f.view->setModel(&empty);
    f.setText("x");
    f.bar->findNext();
    QVERIFY(f.fieldRed());

    // With no view at all, typing has to end as not found as well.
    ItemViewFindWidget unwatched;
    unwatched.findChild<QLineEdit *>()->setText("x");
    QCOMPARE(unwatched.findChild<QLineEdit *>()->palette().color(QPalette::Active, QPalette::Base),
             QColor(255, 102, 102));
}

// An empty expected text means that nothing is found. The rows rely on the order of the items in
// matching(): "label1" stands before "Lab x", so only whole words or case can lead to the latter,
// and "axb c" stands before "a.b c", so a dot taken as a wildcard would stop too early.
void tst_FindWidget::matching_data()
{
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("substring any case") << false << false << "LAB" << "label1";
    QTest::newRow("case sensitive misses capitals") << true << false << "LAB" << "";
    QTest::newRow("case sensitive") << true << false << "Lab" << "Lab x";
    QTest::newRow("whole word") << false << true << "lab" << "Lab x";
    QTest::newRow("whole word and case") << true << true << "lab" << "";
    QTest::newRow("special characters escaped") << false << true << "a.b" << "a.b c";
    QTest::newRow("special characters not wildcards") << false << false << "a.b" << "a.b c";
}

void tst_FindWidget::matching()
{
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QWidget window;
    auto *view = new QTreeView(&window);
    QStandardItemModel model;
    for (const char *s : {"axb c", "label1", "a.b c", "Lab x"})
        model.appendRow(new QStandardItem(s));
    view->setModel(&model);
    ItemViewFindWidget bar;
    bar.watchItemView(view);
    // The case box comes first and the whole-words box second; the two checks on the bar confirm
    // this before the search depends on it.
    const auto boxes = bar.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 2);
    boxes.at(0)->setChecked(caseSensitive);
    boxes.at(1)->setChecked(wholeWords);
    QCOMPARE(bar.caseBoxChecked(), caseSensitive);
    QCOMPARE(bar.isWholeWords(), wholeWords);

    // Set after the boxes, since it starts the search right away with the options as they are
    // then. An invalid current index gives an empty text.
    bar.findChild<QLineEdit *>()->setText(text);
    QCOMPARE(view->currentIndex().data().toString(), expected);
}

// A longer text is tried at the current match first, so "B" and then "B0" both stay at B0. Return
// looks beyond it: with the text back at "B" it goes on to B1.
void tst_FindWidget::typingExtendsCurrentMatch()
{
    ViewFixture f;
    QTest::keyClicks(f.field(), "B");
    QCOMPARE(f.current(), QString("B0 x"));
    QTest::keyClicks(f.field(), "0"); // still matches: stays
    QCOMPARE(f.current(), QString("B0 x"));
    QTest::keyClick(f.field(), Qt::Key_Backspace);
    QTest::keyClick(f.field(), Qt::Key_Return); // next match after the current one
    QCOMPARE(f.current(), QString("B1 x"));
}

// With cells selected, the search starts from the selection: forward from the last cell in sorted
// order, backward from the first. The cells are selected out of order so that the result cannot
// come from the order of the clicks.
void tst_FindWidget::selectionOrder()
{
    ViewFixture f;
    f.view->setSelectionMode(QAbstractItemView::MultiSelection);
    const QModelIndex a0 = f.model.index(0, 0);
    const QModelIndex r = f.model.index(0, 0, a0);
    const QModelIndex b0 = f.model.index(1, 0);
    QItemSelectionModel *sel = f.view->selectionModel();
    sel->select(a0, QItemSelectionModel::Select);
    sel->select(b0, QItemSelectionModel::Select);
    sel->select(r, QItemSelectionModel::Select);
    f.setText("x");

    // Sorted: r (below a0) before a0 before b0.
    f.bar->findNext();
    QCOMPARE(f.current(), QString("B1 x"));
    sel->clearSelection();
    sel->select(b0, QItemSelectionModel::Select);
    sel->select(r, QItemSelectionModel::Select);
    // The current index is still B1 here, whose predecessor would be B0. Reaching q shows that the
    // selection takes precedence.
    f.bar->findPrevious();
    QCOMPARE(f.current(), QString("q x")); // before r in tree order
}

void tst_FindWidget::allColumnsShowFocusSkipsRow()
{
    ViewFixture f;
    // The view now marks a whole row as current, so a step in either direction has to leave the
    // row and not stop at its other cell.
    f.view->setAllColumnsShowFocus(true);
    f.setText("x");
    f.view->setCurrentIndex(f.model.index(1, 0)); // B0
    f.bar->findNext();
    QCOMPARE(f.current(), QString("t x")); // B1 belongs to the current row
    f.view->setCurrentIndex(f.model.index(1, 1)); // B1
    f.bar->findPrevious();
    QCOMPARE(f.current(), QString("s x")); // B0 belongs to the current row
}

// Tests the order used for sorting selected cells, with no view involved. It is not the search
// order: here a child comes before its ancestor, while treeOrder has A0 before r.
void tst_FindWidget::comparator()
{
    QStandardItemModel model;
    fillTree(model);
    const QModelIndex a0 = model.index(0, 0), a1 = model.index(0, 1);
    const QModelIndex r = model.index(0, 0, a0), p = model.index(0, 0, a1);
    const QModelIndex b0 = model.index(1, 0), t = model.index(0, 0, b0);
    const QModelIndex v = model.index(0, 0, t);

    QVERIFY(ItemViewFindWidget::indexLessThan(r, a0));   // below its ancestor
    QVERIFY(!ItemViewFindWidget::indexLessThan(a0, r));
    QVERIFY(ItemViewFindWidget::indexLessThan(v, b0));
    QVERIFY(ItemViewFindWidget::indexLessThan(a0, a1));  // same row: column
    QVERIFY(ItemViewFindWidget::indexLessThan(a0, b0));  // rows
    QVERIFY(ItemViewFindWidget::indexLessThan(r, v));    // by their top rows
    // Nothing may be less than itself; sorting with a comparison that breaks this is undefined.
    QVERIFY(!ItemViewFindWidget::indexLessThan(b0, b0));
    // Parents in one row: the higher column first.
    QVERIFY(ItemViewFindWidget::indexLessThan(p, r));
    QVERIFY(!ItemViewFindWidget::indexLessThan(r, p));
}

// With B0 as root only t, u, v and w take part. The fifth step is back at t, and the step backward
// from there wraps to w without reaching the cells outside.
void tst_FindWidget::staysBelowRootIndex()
{
    ViewFixture f;
    f.view->setRootIndex(f.model.index(1, 0)); // B0: t u, below t: v w
    f.setText("x");
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        f.bar->findNext();
        seen << f.current();
    }
    QCOMPARE(seen, (QStringList{"t x", "u x", "v x", "w x", "t x"}));
    f.bar->findPrevious();
    QCOMPARE(f.current(), QString("w x"));
    QVERIFY(f.wrappedShown());
}

// Uses a shown and active window, since keyboard focus is only reliable there. Escape in the field
// hides the bar and returns the focus to the view; Escape in the view is caught by the bar's event
// filter, as long as the bar is visible.
void tst_FindWidget::escapeHandling()
{
    ViewFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));

    f.bar->activate();
    QVERIFY(f.bar->isVisible());
    // Waits, because the focus may arrive only after events have been processed.
    QTRY_COMPARE(QApplication::focusWidget(), f.field());
    QTest::keyClick(f.field(), Qt::Key_Escape);
    QVERIFY(!f.bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.view));

    // Escape in the view only hides the bar and is not passed on.
    f.bar->activate();
    f.view->setFocus();
    // Handed to the filter directly because its return value is the point: true means that the
    // view does not get the key.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(f.bar->eventFilter(f.view, &escape));
    QVERIFY(!f.bar->isVisible());
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!f.bar->eventFilter(f.view, &again)); // hidden: the view gets it

    // Unwatching removes the filter.
    f.bar->watchItemView(nullptr);
    // The bar is visible again, so a filter still in place would hide it on the next Escape.
    f.bar->activate();
    QTest::keyClick(f.view, Qt::Key_Escape);
    QVERIFY(f.bar->isVisible());
}

// Checks what the flags leave out: one row or a column as layout, and which check boxes exist. A
// bar stays hidden until it is used, and an option without its box counts as off.
void tst_FindWidget::layoutAndFlags()
{
    ItemViewFindWidget wide;
    QVERIFY(wide.isHidden());
    QCOMPARE(wide.findChildren<QCheckBox *>().size(), 2);
    QVERIFY(qobject_cast<QHBoxLayout *>(wide.layout()));
    QVERIFY(wide.findChild<QLabel *>()->text().contains(":/quillsoft/shared/images/wrap.png"));

    ItemViewFindWidget inspector(AbstractFindWidget::CompactLayout | AbstractFindWidget::HideWholeWords);
    QVERIFY(qobject_cast<QVBoxLayout *>(inspector.layout()));
    const auto boxes = inspector.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QString("&Case sensitive"));
    QVERIFY(!inspector.isWholeWords());

    // Without both boxes: case-insensitive substrings.
    TextEditFindWidget bare(AbstractFindWidget::HideCaseBox | AbstractFindWidget::HideWholeWordsBox);
    QVERIFY(bare.findChildren<QCheckBox *>().isEmpty());
    QTextEdit edit;
    edit.setPlainText("one TwOfold");
    bare.watchTextEdit(&edit);
    // Matches inside "TwOfold", which needs both: case ignored and parts of words allowed.
    bare.findChild<QLineEdit *>()->setText("two");
    QCOMPARE(edit.textCursor().selectedText(), QString("TwO"));

    QVERIFY(!AbstractFindWidget::findBarIcon().isNull());
    QVERIFY(!AbstractFindWidget::loadSharedIcon("wrap.png").isNull());
    // A missing file gives a null icon, which callers can test for.
    QVERIFY(AbstractFindWidget::loadSharedIcon("missing.png").isNull());
}

void tst_FindWidget::textEditSearch_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("matchStart"); // -1: not found
    QTest::addColumn<bool>("wrapped");

    // "Cat cat concat cat"
    //  0   4   8      15
    QTest::newRow("forward") << false << false << false << 1 << "cat" << 4 << false;
    // Position 16 is inside the last word, so no match is left after it, and the search goes on at
    // 0, where "Cat" matches because case is ignored.
    QTest::newRow("forward wraps") << false << false << false << 16 << "cat" << 0 << true;
    // The match at 11 is the end of "concat"; it ends at 14, before the start at 15.
    QTest::newRow("backward") << true << false << false << 15 << "cat" << 11 << false;
    QTest::newRow("backward wraps") << true << false << false << 0 << "cat" << 15 << true;
    QTest::newRow("case sensitive") << false << true << false << 5 << "Cat" << 0 << true;
    // From 5 the next "cat" is at 11 but belongs to "concat", so the word at 15 is the hit.
    QTest::newRow("whole words skip concat") << false << false << true << 5 << "cat" << 15 << false;
    QTest::newRow("not found") << false << false << false << 3 << "dog" << -1 << false;
}

void tst_FindWidget::textEditSearch()
{
    QFETCH(bool, backward);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(int, matchStart);
    QFETCH(bool, wrapped);

    QTextEdit edit;
    edit.setPlainText("Cat cat concat cat");
    TextEditFindWidget bar;
    bar.setTargetEdit(&edit);
    const auto boxes = bar.findChildren<QCheckBox *>();
    boxes.at(0)->setChecked(caseSensitive);
    boxes.at(1)->setChecked(wholeWords);
    QTextCursor cursor = edit.textCursor();
    // Sets a bare position without a selection, so the search starts exactly there and a failed
    // one can be checked for having left the cursor alone.
    cursor.setPosition(start);
    edit.setTextCursor(cursor);
    auto *field = bar.findChild<QLineEdit *>();
    {
        // The inner block ends the blocking before the search, so only the explicit call below
        // moves the cursor.
        QSignalBlocker block(field);
        field->setText(text);
    }
    if (backward)
        bar.findPrevious();
    else
        bar.findNext();

    const QTextCursor result = edit.textCursor();
    const bool red = field->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 102, 102);
    if (matchStart < 0) {
        QVERIFY(red);
        QVERIFY(!result.hasSelection());
        QCOMPARE(result.position(), start);
    } else {
        QVERIFY(!red);
        QCOMPARE(result.selectionStart(), matchStart);
        // Compared in lower case, as a search for "cat" may select "Cat".
        QCOMPARE(result.selectedText().toLower(), text.toLower());
    }
    QCOMPARE(!bar.findChild<QLabel *>()->isHidden(), wrapped);
    QVERIFY(!bar.isHidden()); // a search shows the bar
}

// The words start at 0, 3 and 7. "ab" matches at 0; adding "c" searches again from 0, where that
// match began, and finds "abc" at 3; Return moves on to the "abc" in "abcd" at 7.
void tst_FindWidget::textEditIncremental()
{
    QTextEdit edit;
    edit.setPlainText("ab abc abcd");
    TextEditFindWidget bar;
    bar.watchTextEdit(&edit);
    auto *field = bar.findChild<QLineEdit *>();
    QTest::keyClicks(field, "ab");
    QCOMPARE(edit.textCursor().selectionStart(), 0);
    QTest::keyClicks(field, "c"); // from the anchor of the current match
    QCOMPARE(edit.textCursor().selectionStart(), 3);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(edit.textCursor().selectionStart(), 7);
}

// Without an edit to search, typing marks the field red, but the bar stays hidden; a search with a
// target shows it.
void tst_FindWidget::textEditWithoutTarget()
{
    TextEditFindWidget bar;
    auto *field = bar.findChild<QLineEdit *>();
    field->setText("x");
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(255, 102, 102));
    QVERIFY(bar.isHidden());
}

QTEST_MAIN(tst_FindWidget)
#include "tst_findwidget.moc"
