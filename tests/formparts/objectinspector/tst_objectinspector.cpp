// The object inspector: its model over the objects of a screen (rows,
// order, kinds, in-place refresh and rebuild, renaming through an
// undoable command) and its window (selection carried in both directions,
// the find bar, the name editors, Space, the context menu). A refresh
// after any change shows what a fresh inspector shows, and one of an
// unchanged form does not walk it.
#include "formeditortest.h"

#include "itemviewfindwidget.h"
#include "objectinspector.h"
#include "objectinspectormodel.h"
#include "qdesignercontainerextension.h"
#include "qdesignermetadatabaseinterface.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"
#include "taskmenu_component.h"
#include "textpropertyeditor.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>

#include <algorithm>
#include <new>

using fetest::Editor;
using fetest::WidgetSpec;
using qdesigner_internal::FormWindow;
using qdesigner_internal::InspectorEntry;
using qdesigner_internal::ObjectInspector;
using qdesigner_internal::ObjectInspectorModel;

// Class names the inspector shortens.
class QDesignerPanel : public QWidget
{
    Q_OBJECT
};

// The whole name is the part the inspector shortens, so nothing follows it: "QDesigner" comes out
// as "Q", where "QDesignerPanel" comes out as "QPanel".
class QDesigner : public QWidget
{
    Q_OBJECT
};

namespace {

// Both the class asked of the widget factory and the text expected in the class column.
const QString rect = QStringLiteral("rectangle");

// The names are listed in an order that differs from the sorted one: created b2, B1, a3, but shown
// B1, a3, b2, because capitals compare lower than small letters. A model that kept the creation
// order would fail the tests that compare whole name lists.
QString screen()
{
    return fetest::screenXml({ { rect, QStringLiteral("b2"), QRect(10, 10, 40, 30) },
                               { rect, QStringLiteral("B1"), QRect(60, 10, 40, 30) },
                               { rect, QStringLiteral("a3"), QRect(110, 10, 40, 30) } });
}

// Reads one level, the rows directly below the first top-level row, which is the main container.
// Grandchildren are left out; treeRows() covers the whole depth.
QStringList childNames(const ObjectInspectorModel &model, int column = 0, int role = Qt::DisplayRole)
{
    QStringList names;
    const QModelIndex root = model.index(0, 0);
    for (int r = 0; r < model.rowCount(root); ++r)
        names.append(model.index(r, column, root).data(role).toString());
    return names;
}

// The first row of the object, or an invalid index if it has none, since value(0) of an empty list
// is a default QModelIndex. For an object listed under several widgets, use indexesOfObject()
// instead.
QModelIndex rowOf(const ObjectInspectorModel &model, QObject *object)
{
    return model.indexesOfObject(object).value(0);
}

// The widgets come in the order of the form's cursor, so comparing the result with a list of
// several widgets also compares that order; the tests with two widgets check the size instead.
QList<QWidget *> formSelection(FormWindow *fw)
{
    QList<QWidget *> widgets;
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    for (int i = 0; i < cursor->selectedWidgetCount(); ++i)
        widgets.append(cursor->selectedWidget(i));
    return widgets;
}

// The main container owns the group. Being its child is not enough for a row: the inspector lists
// a group once the meta database knows it, so the registration here is what makes it appear.
QButtonGroup *addGroup(Editor &e, FormWindow *fw, const QString &name)
{
    auto *group = new QButtonGroup(fw->mainContainer());
    group->setObjectName(name);
    e.core->metaDataBase()->add(group);
    return group;
}

// The widget given both owns the action and lists it. An action can be added to a second widget
// later, which gives it a second row while its owner stays the same.
QAction *addAction(Editor &e, QWidget *to, const QString &name, bool separator = false)
{
    auto *action = new QAction(name, to);
    action->setObjectName(name);
    action->setSeparator(separator);
    e.core->metaDataBase()->add(action);
    to->addAction(action);
    return action;
}

// Room for one widget of a form, made again and again at the same address.
// Whatever lives there leaves the form and goes before the room does.
class OneAddress
{
public:
    // The form window must outlive this object, because destroy() still calls it. The tests
    // declare it after the Editor, so it goes first at the end of the scope.
    explicit OneAddress(FormWindow *fw) : m_fw(fw) { }
    ~OneAddress() { destroy(); }
    Q_DISABLE_COPY(OneAddress)

    template <class Widget>
    Widget *make(const QString &name)
    {
        // The room holds one object at a time: the previous widget has to be gone before the next
        // is constructed over the same bytes.
        destroy();
        // The widget is a child of the main container but not from the heap. It must therefore be
        // ended through destroy() before its parent goes, as the parent would call delete on
        // memory that new never allocated.
        auto *w = new (m_storage) Widget(m_fw->mainContainer());
        m_living = w;
        w->setObjectName(name);
        m_fw->manageWidget(w);
        return w;
    }
    // May be called with the room empty, as the first make() and a destructor after an explicit
    // destroy() do; then it does nothing.
    void destroy()
    {
        if (!m_living)
            return;
        // The form lets go of the widget while it is still a complete object; after the destructor
        // the pointer could no longer be handed to it.
        m_fw->unmanageWidget(m_living);
        // An explicit call, since the bytes belong to this object and must not be freed. The
        // destructor is virtual, so a QFrame is taken down as a QFrame, and it also removes the
        // widget from its parent's children.
        m_living->~QWidget();
        m_living = nullptr;
    }
    const void *address() const { return m_storage; }

private:
    FormWindow *m_fw;
    // Big enough for either of the two classes and aligned for the derived one, which suits its
    // base QWidget as well. A larger class given to make() needs its size added here.
    alignas(QFrame) unsigned char m_storage[std::max(sizeof(QWidget), sizeof(QFrame))];
    QWidget *m_living = nullptr;
};

// Every row of the tree, depth first: the indented text of both columns.
QStringList treeRows(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex(), int depth = 0)
{
    // The rows of two models can be compared as plain lists: a row is followed by its descendants,
    // and the indent tells its depth, so a difference in nesting shows as well as one in text or
    // order.
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        // Two spaces for each level: a page of a stacked widget on the form is at depth 2, so it
        // reads "    page2 | QWidget" with four spaces in front.
        rows.append(QString(depth * 2, QLatin1Char(' ')) + index.data().toString() + QLatin1String(" | ")
                    + index.siblingAtColumn(1).data().toString());
        rows += treeRows(model, index, depth + 1);
    }
    return rows;
}

// A stacked widget's pages as the designer sees them: the extension reads
// and changes the widget itself.
class StackPages : public QObject, public QDesignerContainerExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerContainerExtension)
public:
    // The stack is borrowed, not owned. The parent is the one the extension manager passes in,
    // which takes care of deleting the extension.
    StackPages(QStackedWidget *stack, QObject *parent) : QObject(parent), m_stack(stack) { }
    int count() const override { return m_stack->count(); }
    QWidget *widget(int index) const override { return m_stack->widget(index); }
    int currentIndex() const override { return m_stack->currentIndex(); }
    void setCurrentIndex(int index) override { m_stack->setCurrentIndex(index); }
    void addWidget(QWidget *page) override { m_stack->addWidget(page); }
    void insertWidget(int index, QWidget *page) override { m_stack->insertWidget(index, page); }
    // Takes the page out of the stack without deleting it; the page stays a child of the stacked
    // widget and can be inserted again.
    void remove(int index) override { m_stack->removeWidget(m_stack->widget(index)); }

private:
    QStackedWidget *m_stack;
};

// Makes the pages of a QStackedWidget known to the inspector. It has to be registered with the
// extension manager for the container interface before a form with such a widget is shown.
class StackPagesFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    // The interface id is ignored because the factory is registered for one interface. Null for
    // other objects says that they have no container extension from here.
    QObject *createExtension(QObject *object, const QString &, QObject *parent) const override
    {
        auto *stack = qobject_cast<QStackedWidget *>(object);
        return stack ? new StackPages(stack, parent) : nullptr;
    }
};

} // namespace

// The tests share no members. Each builds its Editor first and the models or inspectors after it,
// so that these are destroyed before the core they work on. A slot whose name ends in _data
// supplies the rows for the test of the same name without that ending.
class tst_ObjectInspector : public QObject
{
    Q_OBJECT

private slots:
    void rowsAndOrder();
    void classNames_data();
    void classNames();
    void refreshOrRebuild();
    void reusedAddressIsANewObject();
    void refreshShowsWhatAWalkShows_data();
    void refreshShowsWhatAWalkShows();
    void unchangedLargeFormIsNotWalked();
    void renameThroughModel();
    void selectionFollowsForm();
    void treeSelectionReachesForm();
    void groupRowSelection();
    void selectionTakenOverInRanges_data();
    void selectionTakenOverInRanges();
    void rowSelectionOfRepeatedObject();
    void findBar();
    void nameEditorsAndSpace();
    void contextMenu();
    void treeInput();
    void nestedWidgets();
    void formWindowDestroyed();
};

void tst_ObjectInspector::rowsAndOrder()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    // By name alone "aaGroup" would stand between "a3" and "b2". Its place behind all the widgets
    // shows that the kind is compared before the name.
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("aaGroup"));
    auto *action = new QAction(QStringLiteral("act"), fw->mainContainer());
    action->setObjectName(QStringLiteral("act"));
    // Neither a text nor an object name is given, yet the row is expected to read "separator":
    // that word comes from the kind of action, not from the object.
    auto *separator = new QAction(fw->mainContainer());
    separator->setSeparator(true);
    e.core->metaDataBase()->add(action);
    e.core->metaDataBase()->add(separator);
    fw->mainContainer()->addAction(action);
    fw->mainContainer()->addAction(separator);
    // Not in the meta database: not listed.
    new QButtonGroup(fw->mainContainer());

    ObjectInspectorModel model;
    // There are no rows yet that could be kept, so the first sync reports a rebuild.
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Object"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Class"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.objectOfIndex(model.index(0, 0)), fw->mainContainer());
    // Widgets by name (capitals first), then groups, then actions.
    QCOMPARE(childNames(model), QStringList({ "B1", "a3", "b2", "aaGroup", "act", "separator" }));
    QCOMPARE(childNames(model, 1).first(), rect);
    // Object to row and back has to end at the same object, from the class column as well as from
    // the name column.
    QCOMPARE(model.objectOfIndex(rowOf(model, group)), group);
    QCOMPARE(model.objectOfIndex(rowOf(model, group).siblingAtColumn(1)), group);
    // The sum of Qt's flags: selectable 1, editable 2, drop enabled 8 and enabled 32 give 43. The
    // class column lacks the 2 and gives 41, so a name can be edited in place and a class cannot.
    QCOMPARE(model.flags(rowOf(model, group)), Qt::ItemFlags(43));
    QCOMPARE(model.flags(rowOf(model, group).siblingAtColumn(1)), Qt::ItemFlags(41));
    QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole), model.index(0, 1).data());
    // An index without a row gives null and an object without a row gives an empty list, so
    // callers can test the result instead of checking beforehand.
    QVERIFY(!model.objectOfIndex(QModelIndex()));
    QVERIFY(model.indexesOfObject(new QObject(&model)).isEmpty());

    // An unnamed object shows "<noname>" but is edited from an empty text.
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    a3->setObjectName(QString());
    // The empty name sorts first: a new shape.
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model).first(), QStringLiteral("<noname>"));
    // Looked up after the rebuild, because a model reset makes the indexes taken before it
    // invalid.
    const QModelIndex unnamed = rowOf(model, a3);
    QCOMPARE(unnamed.data().toString(), QStringLiteral("<noname>"));
    QCOMPARE(unnamed.data(Qt::EditRole).toString(), QString());
}

// The first column is a position in the array of widgets that classNames() builds, so its order
// and the numbers here have to stay in step.
void tst_ObjectInspector::classNames_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prefix and more") << 0 << "QPanel";
    QTest::newRow("prefix alone") << 1 << "Q";
    QTest::newRow("plain") << 2 << "QWidget";
}

void tst_ObjectInspector::classNames()
{
    QFETCH(int, which);
    QFETCH(QString, shown);
    Editor e;
    QDesignerPanel panel;
    QDesigner bare;
    QWidget plain;
    QWidget *widgets[] = { &panel, &bare, &plain };
    // The entries are built directly, without a form or a model: the context needs the core alone,
    // and a null parent stands for an entry at the top.
    const InspectorEntry::BuildContext ctx(e.core);
    const InspectorEntry entry(nullptr, widgets[which], ctx);
    QCOMPARE(entry.className(), shown);
    QCOMPARE(entry.kind(), InspectorEntry::PlainWidget);
}

void tst_ObjectInspector::refreshOrRebuild()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    // The spies are attached after the first build, so that its own reset is not counted and any
    // later signal comes from a sync under test.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::RowsUpdated);

    // A new name that keeps the order only refreshes the texts.
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    const QModelIndex row = rowOf(model, b2);
    // The rows were B1, a3, b2. The widget is the last one and "zzz" still sorts last, so no row
    // has to move.
    b2->setObjectName(QStringLiteral("zzz"));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::RowsUpdated);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    // The index was taken before the sync and is still the row of the widget. A reset would have
    // made it invalid, and with it the selection and the open branches of a view.
    QCOMPARE(rowOf(model, b2), row);
    QCOMPARE(row.data().toString(), QStringLiteral("zzz"));
    // One that changes the order is a new shape.
    b2->setObjectName(QStringLiteral("A0"));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model), QStringList({ "A0", "B1", "a3" }));
    // Not synced by itself: the next sync finds this name and the added widget together, and its
    // list ends in "zzz".
    b2->setObjectName(QStringLiteral("zzz"));

    // A new widget rebuilds.
    QWidget *w = e.core->widgetFactory()->createWidget(rect, fw->mainContainer());
    w->setObjectName(QStringLiteral("c9"));
    fw->manageWidget(w);
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    QCOMPARE(childNames(model), QStringList({ "B1", "a3", "c9", "zzz" }));

    // A widget destroyed before the next walk is never handed out.
    const QModelIndex c9 = rowOf(model, w);
    fw->unmanageWidget(w);
    delete w;
    QVERIFY(!model.objectOfIndex(c9));

    // Without a form the rows go but the headers remain, so an empty inspector still shows its two
    // column titles.
    QCOMPARE(model.syncWithForm(nullptr), ObjectInspectorModel::FormCleared);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Class"));
}

// A widget destroyed and another object made at the very same address: the
// next walk describes the new object (its class), not the entry the old one
// left at that address.
void tst_ObjectInspector::reusedAddressIsANewObject()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    OneAddress place(fw);
    // The first sync has to see this object, so that the model holds an entry for the address
    // before the address changes hands.
    QWidget *living = place.make<QWidget>(QStringLiteral("b5"));
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, living).siblingAtColumn(1).data().toString(), QStringLiteral("QWidget"));

    // Same name, same parent and same place in the order as the widget just destroyed. The class
    // column is the one thing that can reveal a stale entry.
    auto *frame = place.make<QFrame>(QStringLiteral("b5"));
    // Checks the premise of the test: without the same address it would pass for a model that
    // recognises objects by their pointer alone.
    QCOMPARE(static_cast<const void *>(frame), place.address());
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, frame).siblingAtColumn(1).data().toString(), QStringLiteral("QFrame"));
}

// What is done to the form between two refreshes. The test data carries the value as an int; a new
// value needs a row there and a case in the switch of refreshShowsWhatAWalkShows().
enum Change {
    Renamed,
    RenamedListedTwice,
    WidgetAdded,
    WidgetDeleted,
    WidgetDeletedAndUndone,
    DeletedWidgetChanged,
    Reparented,
    GroupAdded,
    GroupRemoved,
    GroupRemovedAndTakenBack,
    ActionAdded,
    ActionRemoved,
    ActionRemovedAndTakenBack,
    MainContainerReplaced,
    AddressReused,
    RaisedAmongEqualNames,
    PagesReordered,
    PageAdded
};

void tst_ObjectInspector::refreshShowsWhatAWalkShows_data()
{
    QTest::addColumn<int>("change");
    // The object given a new name after the change (by its name, the main
    // container's is "form"), and that name.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("name");
    // Whether the last refresh walks the form, and whether the tree differs
    // from the one before the change.
    QTest::addColumn<bool>("walks");
    QTest::addColumn<bool>("shows");
    // An empty target skips the rename at the end, for the changes that are complete by
    // themselves.
    const QString none;
    // The widgets directly on the form are a3, b2, book, frame. "b9" still lies between "a3" and
    // "book", as the digit 9 compares lower than the letter o, so the row keeps its place.
    QTest::newRow("rename keeping the order") << int(Renamed) << "b2" << "b9" << false << true;
    // Here a3 moves from the first place to behind "frame", and a moved row needs the walk.
    QTest::newRow("rename changing the order") << int(Renamed) << "a3" << "zz" << true << true;
    // With two equal names the order depends on the order of the children, which the names alone
    // do not tell, so a walk is due.
    QTest::newRow("rename to a neighbour's name") << int(Renamed) << "b2" << "a3" << true << true;
    QTest::newRow("rename of the main container") << int(Renamed) << "form" << "overview" << false << true;
    QTest::newRow("rename of a button group") << int(Renamed) << "group1" << "group2" << false << true;
    // By name "a" would go before "page1". No walk is needed because pages stand in the order of
    // their container, not sorted by name.
    QTest::newRow("rename of a page") << int(Renamed) << "page2" << "a" << false << true;
    // Actions keep the order in which the widget lists them, so "zact" stays in front of the
    // separator.
    QTest::newRow("rename of an action") << int(Renamed) << "act" << "zact" << false << true;
    // The row of a separator reads "separator" whatever its object name is, so the tree is the
    // same before and after.
    QTest::newRow("rename of a separator") << int(Renamed) << "sep" << "sep2" << false << false;
    QTest::newRow("rename of an action listed twice") << int(RenamedListedTwice) << "act" << "act2" << true << true;
    QTest::newRow("widget added") << int(WidgetAdded) << none << none << true << true;
    QTest::newRow("widget deleted") << int(WidgetDeleted) << none << none << true << true;
    // The tree ends as it began, but the refresh after the deletion had dropped the row; getting
    // it back takes a walk.
    QTest::newRow("widget deleted and undone") << int(WidgetDeletedAndUndone) << none << none << true << false;
    // Kept for an undo but no longer listed: no longer watched either.
    QTest::newRow("deleted widget renamed and raised") << int(DeletedWidgetChanged) << none << none << false << true;
    QTest::newRow("widget reparented") << int(Reparented) << none << none << true << true;
    QTest::newRow("button group added") << int(GroupAdded) << none << none << true << true;
    QTest::newRow("button group removed") << int(GroupRemoved) << none << none << true << true;
    QTest::newRow("button group removed and taken back") << int(GroupRemovedAndTakenBack) << none << none << true
                                                         << false;
    QTest::newRow("action added") << int(ActionAdded) << none << none << true << true;
    QTest::newRow("action removed") << int(ActionRemoved) << none << none << true << true;
    QTest::newRow("action removed and taken back") << int(ActionRemovedAndTakenBack) << none << none << true << false;
    QTest::newRow("main container replaced") << int(MainContainerReplaced) << none << none << true << true;
    // Destroyed after a walk; the new object takes its address and place
    // and is watched like any other: a new name that keeps the order is
    // written without a walk.
    QTest::newRow("new object at a destroyed one's address") << int(AddressReused) << "b5" << "b6" << false << true;
    QTest::newRow("raised among equal names") << int(RaisedAmongEqualNames) << none << none << true << true;
    QTest::newRow("pages reordered") << int(PagesReordered) << none << none << true << true;
    QTest::newRow("page added") << int(PageAdded) << none << none << true << true;
}

// After each change the refreshed tree is the one a fresh inspector shows
// of the same form (rows, nesting, both columns); only what cannot have
// changed the tree is refreshed without a walk.
void tst_ObjectInspector::refreshShowsWhatAWalkShows()
{
    QFETCH(int, change);
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(bool, walks);
    QFETCH(bool, shows);
    Editor e;
    // Registered before the form and its stacked widget exist. The extension manager is the parent
    // of the factory and so its owner.
    e.core->extensionManager()->registerExtensions(new StackPagesFactory(e.core->extensionManager()),
                                                   QString::fromLatin1(qobject_interface_iid<QDesignerContainerExtension *>()));
    FormWindow *fw = e.newForm(screen());
    QWidget *main = fw->mainContainer();
    // A known name, so that a data row can pick the main container by it like any other object.
    main->setObjectName(QStringLiteral("form"));
    QWidget *frame = fetest::addFrame(e, fw, main, QStringLiteral("frame"), QRect(10, 60, 200, 100));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    // Puts one widget a level deeper, so that the comparison covers nested rows and the later
    // cases have a container with something in it.
    fetest::moveInto(e, fetest::widgetNamed(fw, QStringLiteral("B1")), frame, QRect(5, 5, 40, 30));
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("group1"));
    QAction *action = addAction(e, main, QStringLiteral("act"));
    addAction(e, main, QStringLiteral("sep"), true);
    // A book whose pages only its extension lists.
    auto *book = new QStackedWidget(main);
    book->setObjectName(QStringLiteral("book"));
    fw->manageWidget(book);
    for (const QString &page : { QStringLiteral("page1"), QStringLiteral("page2"), QStringLiteral("page3") }) {
        // The pages are not handed to the form window as managed widgets. Their rows depend on the
        // extension, and the stack becomes their parent by being given them.
        book->addWidget(new QWidget);
        book->widget(book->count() - 1)->setObjectName(page);
    }

    ObjectInspector inspector(e.core);
    ObjectInspectorModel *model = inspector.model();
    inspector.setFormWindow(fw);
    const QStringList before = treeRows(*model);
    // Makes sure that the pages are listed at all. Without the extension both inspectors would
    // agree on a tree without pages and the page cases would prove nothing.
    QVERIFY(before.contains(QStringLiteral("    page2 | QWidget")));

    // Declared outside the switch, because the widget made in it has to live until the trees have
    // been compared.
    OneAddress place(fw);

    // Some cases refresh in the middle. That puts their preparation into the tree, so that the
    // refresh measured below meets the last step alone.
    switch (Change(change)) {
    case Renamed:
        break;
    case RenamedListedTwice:
        // The action now has a row under the main container and one under the frame. Both are in
        // the tree before the rename, which has to reach the two of them.
        frame->addAction(action);
        inspector.setFormWindow(fw);
        break;
    case WidgetAdded: {
        QWidget *w = e.core->widgetFactory()->createWidget(rect, frame);
        w->setObjectName(QStringLiteral("c1"));
        fw->manageWidget(w);
        break;
    }
    case WidgetDeleted:
    case WidgetDeletedAndUndone:
    case DeletedWidgetChanged:
        // deleteWidgets() works on the form's selection, so b2 has to be the one widget in it.
        fw->clearSelection(false);
        fw->selectWidget(b2);
        fw->deleteWidgets();
        // No longer managed, but not destroyed: the pointer is used again below, after an undo or
        // for changes to the deleted widget.
        QVERIFY(!fw->isManaged(b2));
        if (change == WidgetDeletedAndUndone) {
            inspector.setFormWindow(fw);
            fw->commandHistory()->undo();
            QVERIFY(fw->isManaged(b2));
        } else if (change == DeletedWidgetChanged) {
            inspector.setFormWindow(fw);
            // Both changes would call for a walk on a listed widget: "a0" would sort to the front,
            // and raise() changes the order of the children.
            b2->setObjectName(QStringLiteral("a0"));
            b2->raise();
        }
        break;
    case Reparented:
        fetest::moveInto(e, a3, frame, QRect(50, 5, 40, 30));
        break;
    case GroupAdded:
        addGroup(e, fw, QStringLiteral("group0"));
        break;
    case GroupRemoved:
    case GroupRemovedAndTakenBack:
    case ActionRemovedAndTakenBack: {
        // The cast gives the conditional a common type: an action and a button group are unrelated
        // classes below QObject.
        QObject *removed = change == ActionRemovedAndTakenBack ? static_cast<QObject *>(action) : group;
        // The object itself stays alive with the same parent. Being forgotten by the meta database
        // is what takes its row away, and adding it again brings the row back.
        e.core->metaDataBase()->remove(removed);
        if (change != GroupRemoved) {
            inspector.setFormWindow(fw);
            e.core->metaDataBase()->add(removed);
        }
        break;
    }
    case ActionAdded:
        addAction(e, frame, QStringLiteral("act0"));
        break;
    case ActionRemoved:
        // The action still exists and is still in the meta database; it loses its row because no
        // widget lists it any more.
        main->removeAction(action);
        break;
    case MainContainerReplaced:
        // From here on the pointers to the old contents must not be used. This case has no target
        // to rename, and the checks below ask the form for its widgets.
        fw->setContents(fetest::screenXml({ { rect, QStringLiteral("x1"), QRect(10, 10, 40, 30) } }));
        break;
    case AddressReused: {
        place.make<QWidget>(QStringLiteral("b5"));
        // Gives the model an entry for the plain widget before the frame takes its address. The
        // refresh after that must describe the frame, and the rename to "b6" then tests whether
        // the frame is watched too.
        inspector.setFormWindow(fw);
        auto *reused = place.make<QFrame>(QStringLiteral("b5"));
        QCOMPARE(static_cast<const void *>(reused), place.address());
        inspector.setFormWindow(fw);
        QCOMPARE(rowOf(*model, reused).siblingAtColumn(1).data().toString(), QStringLiteral("QFrame"));
        break;
    }
    case RaisedAmongEqualNames:
        // Equal names keep the order of the children.
        a3->setObjectName(QStringLiteral("same"));
        frame->setObjectName(QStringLiteral("same"));
        inspector.setFormWindow(fw);
        // raise() moves the widget to the end of its parent's children. Of the two rows named
        // "same" the frame's now comes first, although no name has changed since the last refresh.
        a3->raise();
        break;
    case PagesReordered: {
        // The stack moves a page behind the current one without telling
        // its listed objects.
        QWidget *page = book->widget(2);
        // Taking out page3 and inserting it at 1 gives page1, page3, page2. The parent stays the
        // same throughout, as the check below confirms, so the parent cannot serve as a sign of
        // the move.
        book->removeWidget(page);
        book->insertWidget(1, page);
        QCOMPARE(page->parent(), book);
        break;
    }
    case PageAdded:
        book->insertWidget(1, new QWidget);
        book->widget(1)->setObjectName(QStringLiteral("page0"));
        break;
    }
    if (!target.isEmpty()) {
        // findChild() searches below an object and not the object itself, so the main container is
        // compared by its own name first.
        QObject *renamed = main->objectName() == target ? main : main->findChild<QObject *>(target);
        QVERIFY(renamed);
        renamed->setObjectName(name);
    }

    // Read directly before the refresh under test, so that the walks of the refreshes inside the
    // switch do not count.
    const quint64 walksBefore = model->walkCount();
    inspector.setFormWindow(fw);
    QCOMPARE(model->walkCount() > walksBefore, walks);
    // An inspector without a past has to walk the form, which makes its tree the reference for
    // what the refreshed one should show.
    ObjectInspector fresh(e.core);
    fresh.setFormWindow(fw);
    QCOMPARE(treeRows(*model), treeRows(*fresh.model()));
    // Guards against a change that had no effect: the two trees would agree then as well, but the
    // old one would be unaltered.
    QCOMPARE(treeRows(*model) != before, shows);
    // The objects behind the rows are the fresh inspector's too.
    for (QWidget *w : fw->widgets()) {
        const QModelIndex row = rowOf(*model, w);
        // A widget without a row fails here, because its invalid index gives null and not the
        // widget.
        QCOMPARE(model->objectOfIndex(row), w);
        QCOMPARE(treeRows(*model, row), treeRows(*fresh.model(), rowOf(*fresh.model(), w)));
    }
}

// A refresh of an unchanged form, after each selection change as the
// designer does, reads none of its objects; neither does a new name that
// keeps the order.
void tst_ObjectInspector::unchangedLargeFormIsNotWalked()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    QList<QWidget *> widgets;
    for (int i = 0; i < 1000; ++i) {
        QWidget *w = e.core->widgetFactory()->createWidget(rect, fw->mainContainer());
        // Padded to four digits, r0000 to r0999, so that the order by name is the order of
        // creation.
        w->setObjectName(QStringLiteral("r%1").arg(i, 4, 10, QLatin1Char('0')));
        fw->manageWidget(w);
        widgets.append(w);
    }
    ObjectInspector inspector(e.core);
    ObjectInspectorModel *model = inspector.model();
    inspector.setFormWindow(fw);
    const quint64 walks = model->walkCount();
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();
    for (int i = 0; i < 50; ++i) {
        fw->clearSelection(false);
        // Every twentieth widget, from r0000 to r0980, so that the selection jumps across the
        // whole list.
        fw->selectWidget(widgets.at(i * 20));
        inspector.setFormWindow(fw);
        // The refresh still has work to do, as the current row must follow the form; it must
        // manage that from the rows it already has.
        QCOMPARE(model->objectOfIndex(selection->currentIndex()), widgets.at(i * 20));
    }
    // "r0500a" sorts after "r0500" and before "r0501", so the row stays where it is.
    widgets.at(500)->setObjectName(QStringLiteral("r0500a"));
    QCOMPARE(model->syncWithForm(fw), ObjectInspectorModel::RowsUpdated);
    QCOMPARE(rowOf(*model, widgets.at(500)).data().toString(), QStringLiteral("r0500a"));
    QCOMPARE(model->walkCount(), walks);
    // Selecting every widget is taken over without a walk as well.
    for (QWidget *w : std::as_const(widgets))
        fw->selectWidget(w, true);
    inspector.setFormWindow(fw);
    // One row for each of the 1000 widgets, and none for the three of the screen, which were not
    // selected.
    QCOMPARE(selection->selectedRows(0).size(), widgets.size());
    QCOMPARE(model->walkCount(), walks);
}

void tst_ObjectInspector::renameThroughModel()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    ObjectInspectorModel model;
    // Before the first sync there is no row, so there is nothing to rename.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x")));
    model.syncWithForm(fw);
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QUndoStack *stack = fw->commandHistory();
    // Counted relative to this value, because building the form may have left commands on the
    // stack.
    const int commands = stack->count();

    // The text is accepted in the edit role alone, which is the default of setData() used in the
    // next line.
    QVERIFY(!model.setData(rowOf(model, a3), QStringLiteral("x"), Qt::DisplayRole));
    QVERIFY(model.setData(rowOf(model, a3), QStringLiteral("renamed")));
    // One edit is one step for the user: a single undo further down takes the whole rename back.
    QCOMPARE(stack->count(), commands + 1);
    QCOMPARE(a3->objectName(), QStringLiteral("renamed"));
    // The name is kept in two places, as the object name and as the property of the item; the
    // command has to change both.
    QCOMPARE(fetest::hmiValue(a3, QStringLiteral("name")).toString(), QStringLiteral("renamed"));
    model.syncWithForm(fw);
    QCOMPARE(rowOf(model, a3).data().toString(), QStringLiteral("renamed"));
    stack->undo();
    QCOMPARE(a3->objectName(), QStringLiteral("a3"));

    // A name in use is made unique.
    model.syncWithForm(fw);
    // Succeeds although b2 exists: the edit is accepted and the name altered to a free one. The
    // checks fix that it differs and keeps the start, not the exact ending.
    QVERIFY(model.setData(rowOf(model, a3), QStringLiteral("b2")));
    QVERIFY(a3->objectName() != QLatin1String("b2"));
    QVERIFY(a3->objectName().startsWith(QLatin1String("b")));

    // Without form window nothing happens.
    model.syncWithForm(nullptr);
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("y")));
}

void tst_ObjectInspector::selectionFollowsForm()
{
    Editor e;
    ObjectInspector inspector(e.core);
    e.core->setObjectInspector(&inspector);
    FormWindow *fw = e.newForm(screen());
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));

    QSignalSpy formSelection(fw, &QDesignerFormWindowInterface::selectionChanged);
    fw->clearSelection(false);
    fw->selectWidget(b2);
    fw->selectWidget(a3);
    inspector.setFormWindow(fw);
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();
    const QModelIndexList rows = selection->selectedRows(0);
    QCOMPARE(rows.size(), 2);
    // Of several selected rows one is current, and it has to be the widget that the form's cursor
    // calls current.
    QCOMPARE(inspector.model()->objectOfIndex(selection->currentIndex()), fw->cursor()->current());
    // Taking over the form's selection sends nothing back.
    formSelection.clear();
    inspector.setFormWindow(fw);
    QCOMPARE(formSelection.size(), 0);
    QCOMPARE(selection->selectedRows(0).size(), 2);

    // Selects this one row in place of the two before. An object without a row is refused with
    // false.
    QVERIFY(inspector.selectObject(b2));
    QVERIFY(!inspector.selectObject(new QObject(&inspector)));

    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    QCOMPARE(s.managedWidgets, QList<QWidget *>({ b2 }));
    QVERIFY(s.unmanagedWidgets.isEmpty() && s.objects.isEmpty());

    // The main container changing drops the form.
    QVERIFY(inspector.model()->rowCount() > 0);
    emit fw->mainContainerChanged(fw->mainContainer());
    QCOMPARE(inspector.model()->rowCount(), 0);
    // The inspector was declared after the Editor and is destroyed first; the core must not be
    // left with a pointer to it.
    e.core->setObjectInspector(nullptr);
}

void tst_ObjectInspector::treeSelectionReachesForm()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    QWidget *B1 = fetest::widgetNamed(fw, QStringLiteral("B1"));
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();

    QSignalSpy changed(fw, &QDesignerFormWindowInterface::selectionChanged);
    // The tree selects whole rows, so the change is made with the Rows flag as a click would make
    // it.
    selection->select(rowOf(*inspector.model(), b2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw), QList<QWidget *>({ b2 }));
    // The form's selection is already right at this point, but its signal may come later from the
    // event loop, so the test waits for it.
    QTRY_VERIFY(changed.size() >= 1);
    selection->select(rowOf(*inspector.model(), B1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw).size(), 2);

    // Deselecting everything clears the form; within clearSelection() the
    // form is not told.
    selection->select(rowOf(*inspector.model(), B1), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QCOMPARE(formSelection(fw), QList<QWidget *>({ b2 }));
    inspector.clearSelection();
    QVERIFY(!formSelection(fw).contains(b2));
}

void tst_ObjectInspector::groupRowSelection()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("group1"));
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    inspector.setFormWindow(fw);
    QItemSelectionModel *selection = inspector.treeView()->selectionModel();

    // A group row with a widget row: only the widget stays selected.
    selection->select(rowOf(*inspector.model(), b2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Both rows are asked for, but a group cannot be selected in the form beside a widget. The
    // inspector takes the group's row out of the tree's selection again.
    selection->select(rowOf(*inspector.model(), group), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(selection->selectedRows(0).size(), 1);
    QCOMPARE(inspector.model()->objectOfIndex(selection->selectedRows(0).first()), b2);

    // The group row alone: the form's selection is cleared.
    selection->select(rowOf(*inspector.model(), group), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(!formSelection(fw).contains(b2));
    // The form knows nothing of a selected group, so getSelection() has to report it from the
    // tree, among the objects that are not widgets.
    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    QCOMPARE(s.objects, QList<QObject *>({ group }));

    // A refresh while only the form is current keeps the group selected.
    inspector.setFormWindow(fw);
    QCOMPARE(inspector.model()->objectOfIndex(selection->selectedRows(0).value(0)), group);
}

namespace {

// Six rectangles on the screen and four in a frame there: rows a1 to a6
// and the frame's below the screen's, f1 to f4 below the frame's.
FormWindow *twoLevelForm(Editor &e)
{
    // All ten start on the screen, a1 to a6 in one line and f1 to f4 in a line below it, before
    // the second four are moved into the frame.
    QList<WidgetSpec> widgets;
    for (int i = 1; i <= 6; ++i)
        widgets.append({ rect, QStringLiteral("a%1").arg(i), QRect(10 + 30 * i, 10, 20, 20) });
    for (int i = 1; i <= 4; ++i)
        widgets.append({ rect, QStringLiteral("f%1").arg(i), QRect(10 + 30 * i, 40, 20, 20) });
    FormWindow *fw = e.newForm(fetest::screenXml(widgets));
    QWidget *frame = fetest::addFrame(e, fw, fw->mainContainer(), QStringLiteral("frame"), QRect(10, 100, 300, 100));
    // The positions are now relative to the frame: x runs from 40 to 130, inside its width of 300.
    for (int i = 1; i <= 4; ++i)
        fetest::moveInto(e, fetest::widgetNamed(fw, QStringLiteral("f%1").arg(i)), frame, QRect(10 + 30 * i, 10, 20, 20));
    return fw;
}

} // namespace

void tst_ObjectInspector::selectionTakenOverInRanges_data()
{
    // In the order the form selects them; the ranges of neighbouring rows
    // under one parent that hold them.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("ranges");
    QTest::newRow("one") << QStringList{ "a1" } << 1;
    // a2 lies between them and is not selected, so the two rows cannot be one range.
    QTest::newRow("apart") << QStringList{ "a3", "a1" } << 2;
    // The order of selecting does not matter: sorted by row they are a1, a2, a3 without a gap.
    QTest::newRow("neighbours out of order") << QStringList{ "a2", "a3", "a1" } << 1;
    // f2 and f3 are neighbours under the frame and make one range; a2 under the screen is the
    // other.
    QTest::newRow("two parents") << QStringList{ "f3", "a2", "f2" } << 2;
    // Under the screen a1 to a2 and a4 to frame, with a gap at a3; under the frame f1 to f2 and f4
    // alone, with a gap at f3. That makes two and two.
    QTest::newRow("runs under both parents")
        << QStringList{ "f4", "a6", "a1", "frame", "f1", "a4", "a2", "a5", "f2" } << 4;
    // A range lies under one parent, so two is the least possible for a selection on both levels.
    QTest::newRow("everything")
        << QStringList{ "f1", "f2", "f3", "f4", "a1", "a2", "a3", "a4", "a5", "a6", "frame" } << 2;
}

// The inspector takes over the form's selection: the rows of exactly the
// selected widgets, neighbouring ones as one range, the current widget's
// row current.
void tst_ObjectInspector::selectionTakenOverInRanges()
{
    QFETCH(QStringList, selected);
    QFETCH(int, ranges);
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = twoLevelForm(e);
    inspector.setFormWindow(fw);
    // The frame sorts behind a6 and is thus its neighbour, which the expected numbers of ranges
    // rely on.
    QCOMPARE(childNames(*inspector.model()), QStringList({ "a1", "a2", "a3", "a4", "a5", "a6", "frame" }));
    fw->clearSelection(false);
    QSet<QObject *> expected;
    for (const QString &name : std::as_const(selected)) {
        QWidget *w = fetest::widgetNamed(fw, name);
        QVERIFY2(w, qPrintable(name));
        fw->selectWidget(w, true);
        expected.insert(w);
    }
    inspector.setFormWindow(fw);

    QItemSelectionModel *selection = inspector.treeView()->selectionModel();
    const QModelIndexList rows = selection->selectedRows(0);
    QSet<QObject *> shown;
    for (const QModelIndex &row : rows)
        shown.insert(inspector.model()->objectOfIndex(row));
    // Compared apart from the sets, because a set would hide a row that is selected twice.
    QCOMPARE(rows.size(), selected.size());
    QCOMPARE(shown, expected);
    // A QItemSelection is a list of ranges, so its size counts ranges and not rows. Selecting a
    // large form row by row would give as many ranges as widgets.
    QCOMPARE(selection->selection().size(), ranges);
    QCOMPARE(inspector.model()->objectOfIndex(selection->currentIndex()), fw->cursor()->current());
}

// An object with a row under each widget that holds it (an action of two):
// both rows, beside the others asked for, each once.
void tst_ObjectInspector::rowSelectionOfRepeatedObject()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QAction *action = addAction(e, b2, QStringLiteral("shared"));
    a3->addAction(action);
    ObjectInspectorModel model;
    model.syncWithForm(fw);
    const QModelIndexList actionRows = model.indexesOfObject(action);
    QCOMPARE(actionRows.size(), 2);

    // The action is named twice and has two rows, so a careless union would hold its rows twice.
    const QItemSelection selection = model.rowSelection({ action, b2, action, a3 });
    QSet<QModelIndex> rows;
    for (const QModelIndex &index : selection.indexes())
        rows.insert(index);
    // The expected indexes are all of the first column: the ranges name the rows there, and
    // extending them over the full width is left to the selecting.
    QCOMPARE(rows, QSet<QModelIndex>({ actionRows.at(0), actionRows.at(1), rowOf(model, b2), rowOf(model, a3) }));
    // Equal sizes mean that no index was dropped when the set was filled, so none occurs twice.
    QCOMPARE(selection.indexes().size(), rows.size());
}

void tst_ObjectInspector::findBar()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    inspector.show();
    // Whether a child is visible depends on its window being shown, so the checks of the bar need
    // the window first.
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    ItemViewFindWidget *find = inspector.findWidget();
    QVERIFY(!find->isVisible());

    // The Find action opens the bar.
    QAction *findAction = nullptr;
    // Looked up by its shortcut, which ties the key sequence to the action that opens the bar.
    for (QAction *a : inspector.actions()) {
        if (a->shortcut() == QKeySequence(QKeySequence::Find))
            findAction = a;
    }
    QVERIFY(findAction);
    QCOMPARE(findAction->text(), QStringLiteral("&Find in Text..."));
    findAction->trigger();
    QVERIFY(find->isVisible());

    auto *edit = find->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Found although the case differs: the row reads "a3".
    edit->setText(QStringLiteral("A3"));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    QCOMPARE(inspector.model()->objectOfIndex(inspector.treeView()->currentIndex()), a3);
    // The tree's selection follows the current row, and so does the form.
    QCOMPARE(formSelection(fw), QList<QWidget *>({ a3 }));

    a3->setObjectName(QString());
    // The row has to show the new text before it can be found; the bar looks at what is displayed,
    // "<noname>", and not at the empty object name.
    inspector.setFormWindow(fw);
    edit->setText(QStringLiteral("noname"));
    QCOMPARE(inspector.model()->objectOfIndex(inspector.treeView()->currentIndex()), a3);
}

void tst_ObjectInspector::nameEditorsAndSpace()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    ObjectInspectorModel *model = inspector.model();
    QAbstractItemDelegate *delegate = inspector.treeView()->itemDelegate();
    QStyleOptionViewItem option;

    // There is no parent widget to delete the editor, so the test owns it.
    std::unique_ptr<QWidget> rootEditor(delegate->createEditor(nullptr, option, model->index(0, 0)));
    auto *root = qobject_cast<qdesigner_internal::TextPropertyEditor *>(rootEditor.get());
    QVERIFY(root);
    // The main container takes a name with scopes, the objects below it a plain one, so the two
    // editors differ in what they let through.
    QCOMPARE(root->textPropertyValidationMode(), qdesigner_internal::ScopedObjectNameValidation);
    const QModelIndex child = model->index(0, 0, model->index(0, 0));
    std::unique_ptr<QWidget> childEditor(delegate->createEditor(nullptr, option, child));
    auto *name = qobject_cast<qdesigner_internal::TextPropertyEditor *>(childEditor.get());
    QVERIFY(name);
    QCOMPARE(name->textPropertyValidationMode(), qdesigner_internal::ObjectNameValidation);
    std::unique_ptr<QWidget> classEditor(delegate->createEditor(nullptr, option, child.siblingAtColumn(1)));
    // Holds for no editor as well as for one of another kind: the cast of a null pointer is null.
    QVERIFY(!qobject_cast<qdesigner_internal::TextPropertyEditor *>(classEditor.get()));

    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    inspector.treeView()->setCurrentIndex(child);
    // The first child has no rows below it, so Space opens its name editor. treeInput() has the
    // opposite case.
    QTest::keyClick(inspector.treeView(), Qt::Key_Space);
    QVERIFY(inspector.treeView()->findChild<qdesigner_internal::TextPropertyEditor *>());
}

void tst_ObjectInspector::contextMenu()
{
    Editor e;
    // Supplies the task menus of objects that are not managed widgets; it has to be there before
    // the group's menu is asked for.
    qdesigner_internal::TaskMenuComponent taskMenus(e.core);
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    QButtonGroup *group = addGroup(e, fw, QStringLiteral("group1"));
    inspector.setFormWindow(fw);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));

    QStringList shown;
    int menus = 0;
    // Takes the place of showing the menu, which would wait for a user. It notes the texts and
    // returns null, as if nothing had been chosen. It refers to local variables and is therefore
    // taken out again at the end of the test.
    qdesigner_internal::FormEditorHooks::setMenuRunner([&](QMenu *menu, const QPoint &) {
        ++menus;
        shown.clear();
        for (const QAction *a : menu->actions())
            shown.append(a->text());
        return static_cast<QAction *>(nullptr);
    });
    // A managed widget gets the form's menu; a group its own task menu.
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    // The position is in the coordinates of the tree's viewport, in which visualRect() also
    // answers.
    emit inspector.treeView()->customContextMenuRequested(
        inspector.treeView()->visualRect(rowOf(*inspector.model(), b2)).center());
    QCOMPARE(menus, 1);
    QVERIFY(!shown.isEmpty());
    emit inspector.treeView()->customContextMenuRequested(
        inspector.treeView()->visualRect(rowOf(*inspector.model(), group)).center());
    QCOMPARE(menus, 2);
    QCOMPARE(shown, QStringList({ "Break", "Select members" }));
    // Nowhere near a row: nothing.
    emit inspector.treeView()->customContextMenuRequested(QPoint(-5, -5));
    QCOMPARE(menus, 2);
    qdesigner_internal::FormEditorHooks::setMenuRunner(nullptr);
}

void tst_ObjectInspector::treeInput()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    inspector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inspector));
    QTreeView *tree = inspector.treeView();
    const QModelIndex first = inspector.model()->index(0, 0, inspector.model()->index(0, 0));
    tree->setCurrentIndex(first);
    // Starts from exactly one selected row, so that a selection extended by the key would show as
    // two.
    tree->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Shift with the arrow keys does not extend the selection.
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(tree->selectionModel()->selectedRows(0).size(), 1);
    // The key press is swallowed whole: the current row does not move down either.
    QCOMPARE(tree->currentIndex(), first);
    // Space on a row with children (the screen) does not edit it.
    tree->setCurrentIndex(inspector.model()->index(0, 0));
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(!tree->findChild<qdesigner_internal::TextPropertyEditor *>());

    // A double click on a header section fits the column to its contents.
    tree->setColumnWidth(0, 5);
    emit tree->header()->sectionDoubleClicked(0);
    QVERIFY(tree->columnWidth(0) > 5);
}

void tst_ObjectInspector::nestedWidgets()
{
    Editor e;
    FormWindow *fw = e.newForm(screen());
    QWidget *frame = fetest::addFrame(e, fw, fw->mainContainer(), QStringLiteral("frame"), QRect(10, 60, 200, 100));
    QWidget *a3 = fetest::widgetNamed(fw, QStringLiteral("a3"));
    fetest::moveInto(e, a3, frame, QRect(5, 5, 40, 30));
    ObjectInspectorModel model;
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    // The container's children hang below its row.
    QCOMPARE(childNames(model), QStringList({ "B1", "b2", "frame" }));
    const QModelIndex frameRow = rowOf(model, frame);
    QCOMPARE(model.rowCount(frameRow), 1);
    QCOMPARE(model.objectOfIndex(model.index(0, 0, frameRow)), a3);
    const InspectorEntry::BuildContext ctx(e.core);
    // The kind comes from the widget, not from its place in the tree: the frame can hold others
    // and counts as a container, the rectangle inside it does not.
    QCOMPARE(InspectorEntry(fw->mainContainer(), frame, ctx).kind(), InspectorEntry::ContainerWidget);
    QCOMPARE(InspectorEntry(frame, a3, ctx).kind(), InspectorEntry::PlainWidget);
    // Moving a widget to another parent is a new shape.
    fetest::moveInto(e, a3, fw->mainContainer(), QRect(110, 10, 40, 30));
    QCOMPARE(model.syncWithForm(fw), ObjectInspectorModel::TreeRebuilt);
    // The frame keeps its own row when the last widget in it has left.
    QCOMPARE(model.rowCount(rowOf(model, frame)), 0);
}

void tst_ObjectInspector::formWindowDestroyed()
{
    Editor e;
    ObjectInspector inspector(e.core);
    FormWindow *fw = e.newForm(screen());
    inspector.setFormWindow(fw);
    QWidget *b2 = fetest::widgetNamed(fw, QStringLiteral("b2"));
    // Kept over the destruction of the form: the model is not reset by it, so the index still
    // names a row whose object is dead.
    const QModelIndex row = rowOf(*inspector.model(), b2);
    inspector.treeView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    delete fw;
    // The rows stay until the next refresh, but hand out no dead object.
    QVERIFY(!inspector.model()->objectOfIndex(row));
    qdesigner_internal::Selection s;
    inspector.getSelection(s);
    // The row is still selected in the tree, but an object that no longer exists must not get into
    // the result.
    QVERIFY(s.empty());
    QVERIFY(!inspector.model()->setData(row, QStringLiteral("x")));
    // A menu request and a change of the selection both lead to the form in normal use. Here they
    // have to end quietly, without one.
    emit inspector.treeView()->customContextMenuRequested(inspector.treeView()->visualRect(row).center());
    inspector.treeView()->selectionModel()->clearSelection();
    // The first refresh after the destruction; it finally removes the rows that were left over.
    inspector.setFormWindow(nullptr);
    QCOMPARE(inspector.model()->rowCount(), 0);
}

// Provides the main function with the application object that widgets need. The include below
// brings in the meta-object code of the Q_OBJECT classes defined here, which has to see their
// definitions.
QTEST_MAIN(tst_ObjectInspector)
#include "tst_objectinspector.moc"
