// The widget box window: the category tree assembled from the catalogue
// and the plug-ins, its rows, lists, view modes, settings, context menu
// and filter; the scratchpad (drops, renames, removal, saving); dragging
// an entry out of the box.
#include "widgetboxtest.h"

#include "domui.h"
#include "formeditorhooks.h"
#include "qdesigner_dnditem.h"
#include "qdesignersettingsinterface.h"
#include "widgetbox.h"
#include "widgetbox_dnditem.h"
#include "widgetboxcategorylistview.h"
#include "widgetboxtreewidget.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <memory>

using qdesigner_internal::FormEditorHooks;
using qdesigner_internal::QDesignerWidgetBox;
using qdesigner_internal::WidgetBox;
using qdesigner_internal::WidgetBoxCategoryListView;
using qdesigner_internal::WidgetBoxCategoryModel;
using qdesigner_internal::WidgetBoxTreeWidget;
using Category = QDesignerWidgetBoxInterface::Category;
using Widget = QDesignerWidgetBoxInterface::Widget;

namespace {

// The catalogue built into the program, which has no categories of its own. A box loaded from it
// therefore shows just what the plug-ins supply.
const QString builtIn = QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml");

// The rows are in category order, so a position found in this list can be used as the category
// index of the box.
QStringList rowTexts(const WidgetBoxTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

// Reads through the interface of the box and not from the views, so an active filter does not
// change the result.
QStringList entryNames(const WidgetBox &box, int cat)
{
    QStringList names;
    for (int i = 0; i < box.widgetCount(cat); ++i)
        names.append(box.widget(cat, i).name());
    return names;
}

// A separator has an empty text, so it shows up here as an empty string. The expected lists of
// contextMenu_data count on that.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts.append(a->text());
    return texts;
}

// The text must match exactly; null means that the menu does not offer the action.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// A screen widget dragged onto the box: its document has the fake
// top-level widget of a drag, with the widget under it (or nothing).
class ScreenItem : public QDesignerDnDItemInterface
{
public:
    // Builds the document the way a drag delivers it: a QWidget on top, and the dragged widget, if
    // wanted, as its only child. Without a child there is nothing the scratchpad could store.
    ScreenItem(const QString &name, bool withChild) : m_ui(new DomUI)
    {
        m_widget.setObjectName(name);
        auto *top = new DomWidget;
        top->setAttributeClass(QStringLiteral("QWidget"));
        if (withChild) {
            auto *child = new DomWidget;
            child->setAttributeClass(QStringLiteral("WbAlpha"));
            child->setAttributeName(name);
            top->setElementWidget({ child });
        }
        // The top widget is handed to the document, as the child was handed to the top widget;
        // nothing in this class deletes them on its own.
        m_ui->setElementWidget(top);
    }
    // The document stays with the item. A receiver that wants to keep it has to make its own copy,
    // since it ends with the item.
    DomUI *domUi() const override { return m_ui.get(); }
    // The interface wants a non-const pointer from a const method, while the widget is held here
    // by value; hence the cast. It is never null, which marks the item as coming from a screen.
    QWidget *widget() const override { return const_cast<QWidget *>(&m_widget); }
    QWidget *decoration() const override { return nullptr; }
    QPoint hotSpot() const override { return QPoint(); }
    DropType type() const override { return MoveDrop; }
    QWidget *source() const override { return nullptr; }

private:
    std::unique_ptr<DomUI> m_ui;
    QWidget m_widget;
};

// An item of a designer drag: a screen widget (moved or copied), or an entry
// of the widget box itself, which has no widget yet.
class DraggedItem : public QDesignerDnDItemInterface
{
public:
    // Unlike ScreenItem the document always has a child here; what varies is the drop type and
    // whether there is a widget.
    DraggedItem(const QString &name, bool screenWidget, DropType type) : m_ui(new DomUI), m_type(type)
    {
        auto *top = new DomWidget;
        top->setAttributeClass(QStringLiteral("QWidget"));
        auto *child = new DomWidget;
        child->setAttributeClass(QStringLiteral("WbAlpha"));
        child->setAttributeName(name);
        top->setElementWidget({ child });
        m_ui->setElementWidget(top);
        // Without this step widget() returns null, and that is how the box tells its own entries
        // from widgets of a screen.
        if (screenWidget) {
            m_widget = std::make_unique<QWidget>();
            m_widget->setObjectName(name);
        }
    }
    DomUI *domUi() const override { return m_ui.get(); }
    QWidget *widget() const override { return m_widget.get(); }
    QWidget *decoration() const override { return nullptr; }
    QPoint hotSpot() const override { return QPoint(); }
    DropType type() const override { return m_type; }
    QWidget *source() const override { return nullptr; }

private:
    std::unique_ptr<DomUI> m_ui;
    std::unique_ptr<QWidget> m_widget;
    DropType m_type;
};

// A loaded widget box for one test. The constructor fixes the order: the file name must be set
// before the first load.
struct Box
{
    explicit Box(QDesignerFormEditorInterface *core, const QString &file = builtIn) : box(core)
    {
        box.resize(240, 600);
        box.setFileName(file);
        // Loaded twice on purpose, so that every test that builds a Box also relies on a repeated
        // load adding nothing.
        box.load();
        box.load();
    }
    WidgetBoxTreeWidget *tree() const { return box.treeWidget(); }
    WidgetBox box;
};

} // namespace

// Each test makes its own box, but the settings and the runners of FormEditorHooks outlive a box.
// init and cleanup run around every test function, and every data row, to put those back.
class tst_WidgetBoxTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpWithPlugins();
    void mergingCategories();
    void outOfRange();
    void pluginsOnlyAndReplaceLoad();
    void viewModesAndSettings();
    void contextMenu_data();
    void contextMenu();
    void filter();
    void scratchpadDropSaveAndReload();
    void scratchpadRemovalIsDeferred();
    void scratchpadRename();
    void dropWithoutChildAddsNothing();
    void foreignDragIgnored();
    void designerDrops_data();
    void designerDrops();
    void dragStartsOnLeftPress();
    void decorationSize_data();
    void decorationSize();
    void iconForWidget();
};

void tst_WidgetBoxTree::init()
{
    // Each test starts from the default view: list mode, nothing closed.
    wbtest::Core core;
    // The settings are shared by the boxes of all tests, as viewModesAndSettings uses them to
    // carry a state from one box to the next. Left in place, its icon mode and closed category
    // would change the rows of later tests.
    QDesignerSettingsInterface *settings = core.core->settingsManager();
    settings->beginGroup(QStringLiteral("WidgetBox"));
    settings->remove(QStringLiteral("Closed categories"));
    settings->remove(QStringLiteral("View mode"));
    settings->endGroup();
}

void tst_WidgetBoxTree::cleanup()
{
    // The runners set by the tests hold references to local variables of the test function. They
    // must be gone before the next test starts, and cleanup runs even when a check has ended the
    // test early.
    FormEditorHooks::setDragRunner(nullptr);
    FormEditorHooks::setMenuRunner(nullptr);
}

void tst_WidgetBoxTree::startUpWithPlugins()
{
    wbtest::Core core({ "wp_text", "wp_rectangle", "wp_switch1" });
    Box b(core.core);
    const QStringList rows = rowTexts(b.tree());
    QVERIFY2(rows.contains(QLatin1String("Switch")) && rows.contains(QLatin1String("Custom Widgets"))
                 && rows.contains(QLatin1String("Basic Widgets")),
             qPrintable(rows.join(',')));
    // removeDuplicates returns how many strings it took out, so zero means that no category
    // appears twice. It works on a copy because rows is needed unchanged below.
    QCOMPARE(QStringList(rows).removeDuplicates(), 0);
    // One row for each category: this is what allows row numbers and category indexes to be used
    // for each other in all these tests.
    QCOMPARE(b.box.categoryCount(), rows.size());
    const int sw = rows.indexOf(QLatin1String("Switch"));
    // The first of two entries of one text wins; the second load adds nothing.
    const QStringList switchEntries = entryNames(b.box, sw);
    // The plug-ins offer two entries with the text Alpha. Merging compares by name and keeps one,
    // and loading twice must not bring back the other.
    QCOMPARE(switchEntries.count(QLatin1String("Alpha")), 1);
    QVERIFY(switchEntries.contains(QLatin1String("Switch1")));
    const QStringList basic = entryNames(b.box, rows.indexOf(QLatin1String("Basic Widgets")));
    QVERIFY(basic.contains(QLatin1String("Text")) && basic.contains(QLatin1String("Rectangle")));
    // Without closed categories in the settings every row starts open. The record from category()
    // must agree with the row text and with the count the box reports.
    for (int i = 0; i < b.tree()->topLevelItemCount(); ++i) {
        QVERIFY(b.tree()->topLevelItem(i)->isExpanded());
        QCOMPARE(b.box.category(i).name(), rows.at(i));
        QCOMPARE(b.box.category(i).widgetCount(), b.box.widgetCount(i));
    }
    // Plug-in entries are read-only.
    WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sw);
    // Enabled only: such an entry can be dragged out, but not selected, removed or renamed.
    QCOMPARE(view->model()->flags(view->model()->index(0, 0)), Qt::ItemIsEnabled);
}

void tst_WidgetBoxTree::mergingCategories()
{
    wbtest::Core core;
    Box b(core.core);
    // The number of categories from the plug-ins. It is also the index at which the next new
    // category will appear.
    const int before = b.box.categoryCount();

    // A category without entries gets no row.
    b.box.addCategory(Category(QStringLiteral("Empty")));
    QCOMPARE(b.box.categoryCount(), before);

    // The type makes this the scratchpad, not the name: the row is shown with the fixed title
    // whatever name was given.
    Category scratch(QStringLiteral("anything"), Category::ScratchpadCategory);
    scratch.addWidget(Widget(QStringLiteral("s1"), QStringLiteral("<widget class=\"WbAlpha\"/>")));
    b.box.addCategory(scratch);
    QCOMPARE(b.tree()->topLevelItem(before)->text(0), QStringLiteral("Scratchpad"));

    // A new category goes in front of the scratchpad; a known name only
    // takes entries of new names.
    Category mine(QStringLiteral("Mine"));
    mine.addWidget(Widget(QStringLiteral("one")));
    mine.addWidget(Widget(QStringLiteral("two")));
    b.box.addCategory(mine);
    Category more(QStringLiteral("Mine"));
    // "two" is already known and is skipped with its XML; only "three" is new.
    more.addWidget(Widget(QStringLiteral("two"), QStringLiteral("<widget class=\"other\"/>")));
    more.addWidget(Widget(QStringLiteral("three")));
    b.box.addCategory(more);
    // Two more than at the start, the scratchpad and "Mine": the second "Mine" was merged into the
    // first. The scratchpad has moved from index before to before + 1, as it stays last.
    QCOMPARE(b.box.categoryCount(), before + 2);
    QCOMPARE(b.tree()->topLevelItem(before)->text(0), QStringLiteral("Mine"));
    QCOMPARE(b.tree()->findScratchpad(), before + 1);
    QCOMPARE(entryNames(b.box, before), QStringList({ "one", "two", "three" }));
    // The XML is still empty, so the entry that was there first was not overwritten by the later
    // one of the same name.
    QCOMPARE(b.box.widget(before, 1).xml(), QString());
    QCOMPARE(b.box.category(before + 1).type(), Category::ScratchpadCategory);

    // addWidget does not look at names.
    b.box.addWidget(before, Widget(QStringLiteral("one")));
    QCOMPARE(entryNames(b.box, before), QStringList({ "one", "two", "three", "one" }));
    // Removal goes by position: the first "one" disappears and the one appended last stays,
    // although the names are equal.
    b.box.removeWidget(before, 0);
    QCOMPARE(entryNames(b.box, before), QStringList({ "two", "three", "one" }));
    // With "Mine" gone the scratchpad moves up one place again; category indexes must not be kept
    // across such changes.
    b.box.removeCategory(before);
    QCOMPARE(b.box.categoryCount(), before + 1);
    QCOMPARE(b.tree()->findScratchpad(), before);
}

void tst_WidgetBoxTree::outOfRange()
{
    wbtest::Core core;
    Box b(core.core);
    const int count = b.box.categoryCount();
    QVERIFY(count > 0);
    // The first index past the end, one well past it and a negative one.
    for (int index : { count, count + 3, -1 }) {
        // Reading calls answer a bad index with a null record or zero, and changing calls ignore
        // it, so callers need no range check of their own.
        QVERIFY(b.box.category(index).isNull());
        QCOMPARE(b.box.widgetCount(index), 0);
        QVERIFY(b.box.widget(index, 0).isNull());
        b.box.addWidget(index, Widget(QStringLiteral("x")));
        b.box.removeWidget(index, 0);
        b.box.removeCategory(index);
        QCOMPARE(b.box.categoryCount(), count);
    }
    // The same for entry positions in a category that exists: the count itself is the first
    // position that is out of range.
    const int entries = b.box.widgetCount(0);
    b.box.removeWidget(0, entries);
    b.box.removeWidget(0, -1);
    QCOMPARE(b.box.widgetCount(0), entries);
    QVERIFY(b.box.widget(0, entries).isNull());
}

void tst_WidgetBoxTree::pluginsOnlyAndReplaceLoad()
{
    wbtest::Core core;
    Box b(core.core);
    // The name is that of a plug-in category, so "own" joins the existing row instead of making a
    // new one. This puts both kinds of entry into one list.
    Category mine(QStringLiteral("Switch"));
    mine.addWidget(Widget(QStringLiteral("own")));
    b.box.addCategory(mine);
    const int sw = rowTexts(b.tree()).indexOf(QLatin1String("Switch"));
    const int entries = b.box.widgetCount(sw);

    b.box.setLoadMode(QDesignerWidgetBox::LoadCustomWidgetsOnly);
    // Plug-in entries are dropped and added again at the end, so "own", which was last, is now
    // first. The total stays the same, which shows that nothing was doubled.
    QVERIFY(b.box.load());
    // The plug-in entries are made again; other entries stay.
    QCOMPARE(b.box.widgetCount(sw), entries);
    QCOMPARE(entryNames(b.box, sw).count(QLatin1String("own")), 1);
    QCOMPARE(entryNames(b.box, sw).first(), QStringLiteral("own"));

    b.box.setLoadMode(QDesignerWidgetBox::LoadReplace);
    // The catalogue knows nothing of "own", so a replacing load loses it. The row is looked up
    // again here, as the categories have been rebuilt.
    QVERIFY(b.box.load());
    QCOMPARE(entryNames(b.box, rowTexts(b.tree()).indexOf(QLatin1String("Switch"))).count(QLatin1String("own")), 0);

    // A file that cannot be read changes nothing.
    b.box.setLoadMode(QDesignerWidgetBox::LoadMerge);
    const int rows = b.box.categoryCount();
    b.box.setFileName(QStringLiteral("/nonexistent/box.xml"));
    QVERIFY(!b.box.load());
    // This text is well-formed XML, but its entry holds an element the catalogue does not take.
    // The whole text is refused, and the category "x", which was read before the error, is not
    // added either.
    QVERIFY(!b.box.loadContents(QStringLiteral("<widgetbox><category name=\"x\"><categoryentry name=\"e\">"
                                               "<hmiwidget/></categoryentry></category></widgetbox>")));
    QCOMPARE(b.box.categoryCount(), rows);
}

void tst_WidgetBoxTree::viewModesAndSettings()
{
    wbtest::Core core;
    {
        // The inner scope destroys the first box before the second is made, so what the second
        // shows can have come only from the settings.
        Box b(core.core);
        Category scratch(QStringLiteral("s"), Category::ScratchpadCategory);
        scratch.addWidget(Widget(QStringLiteral("s1")));
        b.box.addCategory(scratch);
        // The position lies outside all rows, so the menu has just its common actions. The caller
        // owns the menu, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(b.tree()->createContextMenu(QPoint(-10, -10)));
        QAction *icon = actionNamed(menu.get(), QStringLiteral("Icon View"));
        QVERIFY(icon && !icon->isChecked());
        icon->trigger();
        QVERIFY(b.tree()->isIconMode());
        const int sw = rowTexts(b.tree()).indexOf(QLatin1String("Switch"));
        WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sw);
        QCOMPARE(view->viewMode(), QListView::IconMode);
        // Icon mode: no text, the name as tool tip.
        const QModelIndex first = view->model()->index(0, 0);
        QCOMPARE(first.data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(first.data(Qt::ToolTipRole).toString(), QStringLiteral("Alpha"));
        // The switch leaves the list of the scratchpad in list mode, so its entries keep their
        // names in view.
        QCOMPARE(b.tree()->viewOfCategory(b.tree()->findScratchpad())->viewMode(), QListView::ListMode);
        // Switch is closed and nothing else, so that the second box must tell one closed category
        // from the open ones.
        b.tree()->topLevelItem(sw)->setExpanded(false);
    }
    // A new box of the same settings comes back in icon mode with the
    // category closed.
    Box again(core.core);
    QVERIFY(again.tree()->isIconMode());
    const int sw = rowTexts(again.tree()).indexOf(QLatin1String("Switch"));
    // Looked up by text and not by the old index: the second box has no scratchpad, as that was
    // not saved by this test.
    QVERIFY(!again.tree()->topLevelItem(sw)->isExpanded());
    QVERIFY(again.tree()->topLevelItem(rowTexts(again.tree()).indexOf(QLatin1String("Custom Widgets")))->isExpanded());
    std::unique_ptr<QMenu> menu(again.tree()->createContextMenu(QPoint(-10, -10)));
    QVERIFY(actionNamed(menu.get(), QStringLiteral("Icon View"))->isChecked());
    // Switching back works on all the plug-in lists at once; one of them is checked.
    actionNamed(menu.get(), QStringLiteral("List View"))->trigger();
    QCOMPARE(again.tree()->viewOfCategory(sw)->viewMode(), QListView::ListMode);
    actionNamed(menu.get(), QStringLiteral("Expand all"))->trigger();
    QVERIFY(again.tree()->topLevelItem(sw)->isExpanded());
}

void tst_WidgetBoxTree::contextMenu_data()
{
    QTest::addColumn<bool>("onScratchpad");
    QTest::addColumn<bool>("iconMode");
    QTest::addColumn<QStringList>("texts");
    // The empty string is the text of a separator, as actionTexts reports it.
    const QStringList common{ "Expand all", "Collapse all", QString(), "List View", "Icon View" };
    QTest::newRow("category") << false << false << common;
    // A menu on the scratchpad adds removal and renaming. In icon mode names cannot be edited, so
    // "Edit name" is left out while "Remove" stays.
    QTest::newRow("scratchpad") << true << false << (common + QStringList{ QString(), "Remove", "Edit name" });
    QTest::newRow("scratchpad, icons") << true << true << (common + QStringList{ QString(), "Remove" });
}

void tst_WidgetBoxTree::contextMenu()
{
    QFETCH(bool, onScratchpad);
    QFETCH(bool, iconMode);
    QFETCH(QStringList, texts);
    wbtest::Core core;
    Box b(core.core);
    Category scratch(QStringLiteral("s"), Category::ScratchpadCategory);
    scratch.addWidget(Widget(QStringLiteral("s1")));
    b.box.addCategory(scratch);
    // The box has to be on screen, because the event is sent to a real position taken from the
    // laid-out tree.
    b.box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    if (iconMode) {
        std::unique_ptr<QMenu> menu(b.tree()->createContextMenu(QPoint()));
        // The mode is changed through the menu, just as a user does it, and before the position is
        // worked out below, since it can change the layout.
        actionNamed(menu.get(), QStringLiteral("Icon View"))->trigger();
    }
    // Row 0 belongs to a plug-in category: the scratchpad is always placed last, and the plug-ins
    // supply at least one category before it.
    const int row = onScratchpad ? b.tree()->findScratchpad() : 0;
    // A scratchpad added with addCategory starts closed, and a closed row has no visible child
    // whose rectangle could be used.
    b.tree()->topLevelItem(row)->setExpanded(true);
    // Each category row has a single child item that carries the list of its entries, so this is
    // the area of the list, not of one entry.
    const QRect rect = b.tree()->visualItemRect(b.tree()->topLevelItem(row)->child(0));
    QVERIFY(rect.isValid());

    QStringList shown;
    // The runner takes the place of the popup, which would otherwise block until someone chose an
    // action. It notes the texts and returns null, as if the menu had been closed without a
    // choice.
    FormEditorHooks::setMenuRunner([&](QMenu *menu, const QPoint &) {
        shown = actionTexts(menu);
        return static_cast<QAction *>(nullptr);
    });
    // A context menu event needs the position twice, relative to the receiver and on the screen.
    // It goes to the viewport because that is the widget which gets mouse events in a scroll area.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), b.tree()->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(b.tree()->viewport(), &event);
    QCOMPARE(shown, texts);
    QVERIFY(event.isAccepted());
}

void tst_WidgetBoxTree::filter()
{
    wbtest::Core core;
    Box b(core.core);
    const QStringList rows = rowTexts(b.tree());
    const int sw = rows.indexOf(QLatin1String("Switch"));
    const int custom = rows.indexOf(QLatin1String("Custom Widgets"));

    // Matches inside the name and regardless of case: "GAM" finds Gamma and nothing in the Custom
    // Widgets category, whose row is hidden as it has no match left.
    b.tree()->filter(QStringLiteral("GAM"));
    QCOMPARE(b.tree()->viewOfCategory(sw)->count(WidgetBoxCategoryListView::ViaFilter), 1);
    // With ViaFilter the rows are counted among the matches: Gamma is row 0 here, although it is
    // the second entry of the unfiltered list.
    QCOMPARE(b.tree()->viewOfCategory(sw)->entryAt(WidgetBoxCategoryListView::ViaFilter, 0).name(),
             QStringLiteral("Gamma"));
    QVERIFY(!b.tree()->topLevelItem(sw)->isHidden());
    QVERIFY(b.tree()->topLevelItem(custom)->isHidden());
    // The text is taken literally, not as a pattern.
    b.tree()->filter(QStringLiteral("G.mma"));
    QVERIFY(b.tree()->topLevelItem(sw)->isHidden());
    // Unfiltered counts are what the interface reports.
    QCOMPARE(b.box.widgetCount(sw), 3);
    // An empty text lifts the filter, and the rows hidden for want of a match come back.
    b.tree()->filter(QString());
    QVERIFY(!b.tree()->topLevelItem(sw)->isHidden());
    QVERIFY(!b.tree()->topLevelItem(custom)->isHidden());
    QCOMPARE(b.tree()->viewOfCategory(sw)->count(WidgetBoxCategoryListView::ViaFilter), 3);
}

void tst_WidgetBoxTree::scratchpadDropSaveAndReload()
{
    wbtest::Core core;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/box.xml");
    QVERIFY(QFile::copy(builtIn, file));
    // A file copied out of the resources is read-only, and the box has to write to it when
    // something is dropped.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        Box b(core.core, file);
        const int rows = b.box.categoryCount();
        ScreenItem item(QStringLiteral("rect1"), true);
        // A drop does several things in one call: it makes the scratchpad if there is none, adds
        // an entry for each item, makes the new entry current and saves the catalogue.
        b.box.dropWidgets({ &item }, QPoint());
        QCOMPARE(b.box.categoryCount(), rows + 1);
        const int sp = b.tree()->findScratchpad();
        QCOMPARE(sp, rows);
        QCOMPARE(b.tree()->topLevelItem(sp)->text(0), QStringLiteral("Scratchpad"));
        // A drop opens the scratchpad to show the new entry, unlike addCategory, after which it is
        // closed.
        QVERIFY(b.tree()->topLevelItem(sp)->isExpanded());
        QCOMPARE(entryNames(b.box, sp), QStringList({ "rect1" }));
        WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sp);
        QCOMPARE(view->currentIndex().row(), 0);
        QCOMPARE(view->model()->flags(view->currentIndex()),
                 Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // The drag's document is left as it was.
        QCOMPARE(item.domUi()->elementWidget()->elementWidget().size(), 1);

        // The entry can be dragged again: its document is one xmlToUi takes.
        const Widget entry = b.box.widget(sp, 0);
        // The stored text is a complete XML document with its declaration, not a bare widget
        // element.
        QVERIFY(entry.xml().startsWith(QLatin1String("<?xml")));
        // The caller owns the document that xmlToUi makes. The fake QWidget on top is still there,
        // with the dropped widget as its child, which is the form a drag needs.
        std::unique_ptr<DomUI> ui(QDesignerWidgetBox::xmlToUi(entry.name(), entry.xml(), true));
        QVERIFY(ui && ui->elementWidget());
        QCOMPARE(ui->elementWidget()->elementWidget().value(0)->attributeClass(), QStringLiteral("WbAlpha"));

        ScreenItem second(QStringLiteral("rect2"), true);
        // The second drop goes into the existing scratchpad: no further row is made, and the
        // current entry moves on to the new one.
        b.box.dropWidgets({ &second }, QPoint());
        QCOMPARE(entryNames(b.box, sp), QStringList({ "rect1", "rect2" }));
        QCOMPARE(view->currentIndex().row(), 1);
    }
    // Saved on each drop: the catalogue file now holds the scratchpad.
    QFile saved(file);
    // Read after the box of the inner scope has ended, from the file on disk and not from the box.
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    QFile golden(QFINDTESTDATA("data/scratchpad_out.xml"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    if (text != QString::fromUtf8(golden.readAll()))
        qWarning().noquote() << text;
    // The comparison above has read the file to its end; without going back to the start the
    // second read would give an empty string.
    golden.seek(0);
    QCOMPARE(text, QString::fromUtf8(golden.readAll()));

    // Reading the file into a fresh box shows that the saved documents can be parsed again. Both
    // names must come back in the order of the drops.
    Box reloaded(core.core, file);
    const int sp = reloaded.tree()->findScratchpad();
    QVERIFY(sp >= 0);
    QCOMPARE(entryNames(reloaded.box, sp), QStringList({ "rect1", "rect2" }));
}

void tst_WidgetBoxTree::scratchpadRemovalIsDeferred()
{
    wbtest::Core core;
    Box b(core.core);
    ScreenItem one(QStringLiteral("a1"), true);
    ScreenItem two(QStringLiteral("a2"), true);
    // Two items in one drop make two entries in a scratchpad made once.
    b.box.dropWidgets({ &one, &two }, QPoint());
    const int sp = b.tree()->findScratchpad();
    WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sp);
    // Direct counts the entries of the model itself, past any filter.
    QCOMPARE(view->count(WidgetBoxCategoryListView::Direct), 2);

    QSignalSpy removed(view, &WidgetBoxCategoryListView::itemRemoved);
    QSignalSpy last(view, &WidgetBoxCategoryListView::lastItemRemoved);
    b.box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    const QRect rect = b.tree()->visualItemRect(b.tree()->topLevelItem(sp)->child(0));
    // A new menu is made for each removal, as its actions depend on the state at that moment. The
    // position lies in the list of the scratchpad, otherwise "Remove" would not be offered.
    auto removeCurrent = [&] {
        std::unique_ptr<QMenu> menu(b.tree()->createContextMenu(rect.center()));
        QAction *remove = actionNamed(menu.get(), QStringLiteral("Remove"));
        QVERIFY(remove);
        remove->trigger();
    };
    // "Remove" acts on the current entry of the list, not on the one under the menu position, so
    // the current row has to be set first.
    view->setCurrentRow(WidgetBoxCategoryListView::Direct, 0);
    removeCurrent();
    // While other entries remain, itemRemoved is sent. For the last one lastItemRemoved is sent
    // instead, so the two counts end at one each.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(last.size(), 0);
    QCOMPARE(b.box.widget(sp, 0).name(), QStringLiteral("a2"));

    view->setCurrentRow(WidgetBoxCategoryListView::Direct, 0);
    removeCurrent();
    QCOMPARE(removed.size(), 1);
    // The signal is what leads to the removal of the whole row. The list is still sending it at
    // this point, so deleting the row with its list right here would destroy the sender during its
    // own signal.
    QCOMPARE(last.size(), 1);
    // The row goes on a later pass of the event loop, not during removal.
    QCOMPARE(b.tree()->findScratchpad(), sp);
    QTRY_COMPARE(b.tree()->findScratchpad(), -1);
}

void tst_WidgetBoxTree::scratchpadRename()
{
    wbtest::Core core;
    Box b(core.core);
    Category scratch(QStringLiteral("s"), Category::ScratchpadCategory);
    // The two entries differ in form: a bare widget element and a whole ui document. Renaming
    // treats them differently.
    scratch.addWidget(Widget(QStringLiteral("bare"), QStringLiteral("<widget class=\"WbAlpha\" name=\"bare\"/>")));
    scratch.addWidget(Widget(QStringLiteral("doc"), QStringLiteral("<ui><widget class=\"WbAlpha\" name=\"doc\"/></ui>")));
    b.box.addCategory(scratch);
    const int sp = b.tree()->findScratchpad();
    QVERIFY(!b.tree()->topLevelItem(sp)->isExpanded());
    WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sp);
    QSignalSpy changed(view, &WidgetBoxCategoryListView::scratchPadChanged);
    QAbstractItemModel *model = view->model();

    // Without a role setData means the edit role, the only one the model takes.
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("renamed")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(b.box.widget(sp, 0).name(), QStringLiteral("renamed"));
    // In a bare widget element the name attribute follows the new entry name.
    QVERIFY(b.box.widget(sp, 0).xml().contains(QLatin1String("name=\"renamed\"")));
    QVERIFY(model->setData(model->index(1, 0), QStringLiteral("doc2")));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(b.box.widget(sp, 1).name(), QStringLiteral("doc2"));
    // A whole document is kept as it is: only the entry is called doc2, while the widget inside is
    // still named doc.
    QCOMPARE(b.box.widget(sp, 1).xml(), QStringLiteral("<ui><widget class=\"WbAlpha\" name=\"doc\"/></ui>"));
    // A value that is not a string is refused, although QVariant could turn the number into one;
    // so is a role other than the edit role.
    QVERIFY(!model->setData(model->index(0, 0), 5));
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x"), Qt::DisplayRole));

    // The name editor takes identifiers only.
    QStyleOptionViewItem option;
    // The editor gets no parent, so the test owns it and frees it through the unique_ptr.
    std::unique_ptr<QWidget> editor(view->itemDelegate()->createEditor(nullptr, option, model->index(0, 0)));
    auto *lineEdit = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(lineEdit && lineEdit->validator());
    QString text = QStringLiteral("1abc");
    // validate takes text and position by non-const reference, so both have to be variables.
    int pos = 0;
    // A digit in front makes the text invalid at once, not just incomplete, so it cannot even be
    // typed. A leading underscore is allowed, and digits are too after the first character.
    QCOMPARE(lineEdit->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("_abc1");
    QCOMPARE(lineEdit->validator()->validate(text, pos), QValidator::Acceptable);
}

void tst_WidgetBoxTree::dropWithoutChildAddsNothing()
{
    wbtest::Core core;
    QTemporaryDir dir;
    // Only the path is prepared, and no file is made there. That it still does not exist at the
    // end proves that this drop saved nothing.
    const QString file = dir.path() + QStringLiteral("/box.xml");
    Box b(core.core, file);
    const int rows = b.box.categoryCount();
    // The document has the top widget of a drag, but nothing below it.
    ScreenItem empty(QStringLiteral("nothing"), false);
    b.box.dropWidgets({ &empty }, QPoint());
    // The row is made all the same, but holds nothing and nothing is saved.
    QCOMPARE(b.box.categoryCount(), rows + 1);
    QCOMPARE(b.box.widgetCount(b.tree()->findScratchpad()), 0);
    QVERIFY(!QFile::exists(file));
}

void tst_WidgetBoxTree::foreignDragIgnored()
{
    wbtest::Core core;
    Box b(core.core);
    QMimeData data;
    data.setText(QStringLiteral("text"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Set to accepted beforehand, so that the refusal has to come from the box and is not just the
    // state the event began with.
    enter.setAccepted(true);
    QApplication::sendEvent(&b.box, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent although entering was refused, to show that the drop handler checks the
    // data for itself.
    QApplication::sendEvent(&b.box, &drop);
    QCOMPARE(b.tree()->findScratchpad(), -1);
}

// The box takes the data of a designer drag as the drag runs them: it
// accepts them on entering and moving with the items' own action, and a
// drop of screen widgets makes them scratchpad entries, while a drop of
// its own entries (no widget yet) is refused and adds nothing.
void tst_WidgetBoxTree::designerDrops_data()
{
    QTest::addColumn<bool>("screenWidgets");
    // The enum values are passed as int to keep the columns to plain types; the test casts the
    // drop type back.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("entries"); // empty: refused
    QTest::newRow("screen widgets moved") << true << int(QDesignerDnDItemInterface::MoveDrop)
                                          << int(Qt::MoveAction) << QStringList{ "w1", "w2" };
    QTest::newRow("screen widgets copied") << true << int(QDesignerDnDItemInterface::CopyDrop)
                                           << int(Qt::CopyAction) << QStringList{ "w1", "w2" };
    QTest::newRow("entries of the box") << false << int(QDesignerDnDItemInterface::CopyDrop)
                                        << int(Qt::CopyAction) << QStringList();
}

void tst_WidgetBoxTree::designerDrops()
{
    QFETCH(bool, screenWidgets);
    QFETCH(int, type);
    QFETCH(int, action);
    QFETCH(QStringList, entries);

    wbtest::Core core;
    Box b(core.core);
    QWidget source;
    const auto dropType = QDesignerDnDItemInterface::DropType(type);
    // Two items, so that the order of the entries after the drop can be checked as well.
    const qdesigner_internal::QDesignerDnDItems items = { new DraggedItem(QStringLiteral("w1"), screenWidgets, dropType),
                                                          new DraggedItem(QStringLiteral("w2"), screenWidgets, dropType) };
    // The drag itself ends at once here; its data stay with the source.
    qdesigner_internal::QDesignerMimeData::execDrag(items, &source);
    // The drag is a child object of the source widget, which is how the test gets at the mime data
    // without a real drag going on.
    const QList<QDrag *> drags = source.findChildren<QDrag *>();
    QCOMPARE(drags.size(), 1);
    const QMimeData *data = drags.first()->mimeData();
    // The box recognises its own kind of drag by this class; with other data the events below
    // would be refused, as in foreignDragIgnored.
    QVERIFY(qobject_cast<const qdesigner_internal::QDesignerMimeData *>(data));

    // Both actions are offered each time, so the one reported by the event is the choice of the
    // box, made from the drop type of the items.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 5), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.box, &enter);
    // Accepted even for entries of the box itself; those are refused only at the drop.
    QVERIFY(enter.isAccepted());
    QCOMPARE(int(enter.dropAction()), action);
    QDragMoveEvent move(QPoint(6, 6), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.box, &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(int(move.dropAction()), action);

    QDropEvent drop(QPointF(6, 6), offered, data, Qt::LeftButton, Qt::NoModifier);
    // Starts as not accepted, so that an acceptance can come only from the box.
    drop.setAccepted(false);
    QApplication::sendEvent(&b.box, &drop);
    QCOMPARE(drop.isAccepted(), !entries.isEmpty());
    const int scratchpad = b.tree()->findScratchpad();
    if (entries.isEmpty()) {
        // A refused drop must not even leave an empty scratchpad row behind. There are no entries
        // to check after that, so the row ends here.
        QCOMPARE(scratchpad, -1);
        return;
    }
    QVERIFY(scratchpad >= 0);
    QCOMPARE(int(drop.dropAction()), action);
    QCOMPARE(entryNames(b.box, scratchpad), entries);
}

void tst_WidgetBoxTree::dragStartsOnLeftPress()
{
    wbtest::Core core;
    Box b(core.core);
    b.box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.box));
    const int sw = rowTexts(b.tree()).indexOf(QLatin1String("Switch"));
    WidgetBoxCategoryListView *view = b.tree()->viewOfCategory(sw);
    // The row rectangle is in viewport coordinates, and the mouse events below are sent to the
    // viewport as well.
    const QPoint pos = view->visualRect(view->model()->index(0, 0)).center();

    int drags = 0;
    QString widgetClass;
    QPoint hotSpot;
    // Both flags start with the opposite of what is expected at the end, so the checks fail if the
    // runner never sees a single item.
    bool copy = false;
    bool hasWidget = true;
    // Runs in place of the real drag, which would block until a drop. It only counts the call and
    // copies out what the checks need.
    FormEditorHooks::setDragRunner([&](const qdesigner_internal::QDesignerDnDItems &items, QWidget *) {
        ++drags;
        if (items.size() == 1) {
            QDesignerDnDItemInterface *item = items.first();
            copy = item->type() == QDesignerDnDItemInterface::CopyDrop;
            hasWidget = item->widget() != nullptr;
            hotSpot = item->hotSpot();
            DomWidget *top = item->domUi()->elementWidget();
            // The child class is noted only if the document has the form of a drag: a QWidget on
            // top with exactly one widget in it.
            if (top && top->attributeClass() == QLatin1String("QWidget") && top->elementWidget().size() == 1)
                widgetClass = top->elementWidget().first()->attributeClass();
        }
        // The runner has to free the items here, so everything of interest was copied out of them
        // before.
        qDeleteAll(items);
        // Reports a drag that ended without a drop.
        return Qt::IgnoreAction;
    });

    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    // The right button is left for the context menu and must not start a drag.
    QCOMPARE(drags, 0);

    QSignalSpy pressed(b.tree(), &WidgetBoxTreeWidget::pressed);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    // The drag begins with the press, without waiting for a movement of the mouse.
    QCOMPARE(drags, 1);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(0).toString(), QStringLiteral("Alpha"));
    // This entry has XML of its own, so the signal carries it unchanged, without a ui element
    // around it.
    QCOMPARE(pressed.first().at(1).toString(), QStringLiteral("<widget class=\"WbAlpha\" name=\"wbalpha\"/>"));
    QVERIFY(copy);
    // An entry of the box is always copied and has no widget yet; the new one is made from the
    // document where it is dropped.
    QVERIFY(!hasWidget);
    QCOMPARE(widgetClass, QStringLiteral("WbAlpha"));
    QCOMPARE(hotSpot, QPoint(5, 5));

    // A press on a category header toggles it.
    QTreeWidgetItem *header = b.tree()->topLevelItem(sw);
    const QPoint headerPos = b.tree()->visualItemRect(header).center();
    QTest::mousePress(b.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, headerPos);
    QTest::mouseRelease(b.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, headerPos);
    // The row was open after loading, so one press closes it. The drag count is still one, as a
    // header has no entry to drag.
    QVERIFY(!header->isExpanded());
    QCOMPARE(drags, 1);
}

void tst_WidgetBoxTree::decorationSize_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSize>("size");
    // A widget without size hints gets the default size of 100 by 32.
    QTest::newRow("no size hints") << "WbBeta" << QSize(100, 32);
    // Where the minimum size is larger than the size hint, the minimum wins.
    QTest::newRow("minimum above hint") << "WbSized" << QSize(60, 20);
    // A widget that cannot be made is shown as a placeholder.
    QTest::newRow("not creatable") << "WbGamma" << QSize(100, 32);
}

void tst_WidgetBoxTree::decorationSize()
{
    QFETCH(QString, className);
    QFETCH(QSize, size);
    wbtest::Core core;
    DomUI *ui = QDesignerWidgetBox::xmlToUi(className, QStringLiteral("<widget class=\"%1\" name=\"w\"/>").arg(className),
                                            true);
    QVERIFY(ui);
    // The point is the position of the mouse pointer on the screen at the start of the drag.
    qdesigner_internal::WidgetBoxDnDItem item(core.core, ui, QPoint(200, 100));
    QWidget *decoration = item.decoration();
    QVERIFY(decoration);
    QCOMPARE(decoration->size(), size);
    // The decoration sits 5 pixels left of and above the pointer: 200 - 5 = 195 and 100 - 5 = 95.
    // The hot spot of (5, 5) puts the pointer back at (200, 100), so the two values must be
    // changed together.
    QCOMPARE(decoration->pos(), QPoint(195, 95));
    QVERIFY(decoration->windowFlags().testFlag(Qt::ToolTip));
    QCOMPARE(item.hotSpot(), QPoint(5, 5));
    // The item hands out the very document it was given, not a copy.
    QCOMPARE(item.domUi(), ui);
    // Only direct children are searched, so this is the widget made for the entry and not a part
    // inside it. It has to fill the decoration completely.
    QWidget *child = decoration->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(child);
    QCOMPARE(child->geometry(), QRect(QPoint(0, 0), size));
    // A placeholder is not built from the widget element, so it is not asked for the name given
    // there.
    if (className != QLatin1String("WbGamma"))
        QCOMPARE(child->objectName(), QStringLiteral("w"));
}

void tst_WidgetBoxTree::iconForWidget()
{
    wbtest::Core core;
    Box b(core.core);
    QVERIFY(!b.box.iconForWidget(QStringLiteral("WbAlpha")).isNull());
    // With a category the search is limited to it: the class is found in Switch, but not in Custom
    // Widgets. An unknown class gives a null icon, not the default image.
    QVERIFY(!b.box.iconForWidget(QStringLiteral("WbAlpha"), QStringLiteral("Switch")).isNull());
    QVERIFY(b.box.iconForWidget(QStringLiteral("WbAlpha"), QStringLiteral("Custom Widgets")).isNull());
    QVERIFY(b.box.iconForWidget(QStringLiteral("NoSuchClass")).isNull());
}

// Registers the static test plug-ins, without which the Switch and Custom Widgets categories would
// be absent from every box here.
Q_IMPORT_PLUGIN(TestBoxPlugins)

QTEST_MAIN(tst_WidgetBoxTree)
#include "tst_widgetbox_tree.moc"
