/*
 * Checks the code that the designer's interface classes bring along themselves, using subclasses
 * that fill in the required overrides with fixed answers or simple lists. The tests cover the
 * search for the form window an object belongs to, the selection test of the cursor, category
 * lookup in the widget box, the defaults of the form window manager, the image choosers, and the
 * widget database. The database items count their deletions through a pointer to an integer in the
 * test, which shows how often each was deleted.
 */
#include "testformwindow.h"

#include "stubdialoggui.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"

#include <QtTest>
#include <QDialog>
#include <QLabel>

namespace {

// The selection is a public list, and three overrides answer from it. isWidgetSelected() is not
// overridden, so the base class's version runs and learns of the selection through these
// overrides.
class Cursor : public QDesignerFormWindowCursorInterface
{
public:
    QDesignerFormWindowInterface *formWindow() const override { return nullptr; }
    bool movePosition(MoveOperation, MoveMode) override { return false; }
    int position() const override { return 0; }
    void setPosition(int, MoveMode) override { }
    QWidget *current() const override { return nullptr; }
    int widgetCount() const override { return 0; }
    QWidget *widget(int) const override { return nullptr; }
    bool hasSelection() const override { return !selection.isEmpty(); }
    int selectedWidgetCount() const override { return int(selection.size()); }
    // value() gives null for an index out of range, where at() would assert.
    QWidget *selectedWidget(int i) const override { return selection.value(i); }
    void setProperty(const QString &, const QVariant &) override { }
    void setWidgetProperty(QWidget *, const QString &, const QVariant &) override { }
    void resetWidgetProperty(QWidget *, const QString &) override { }
    QList<QWidget *> selection;
};

// Keeps real categories but no widgets, which is enough for findOrInsertCategory(), a function
// left to the base class.
class WidgetBox : public QDesignerWidgetBoxInterface
{
public:
    int categoryCount() const override { return int(categories.size()); }
    Category category(int i) const override { return categories.value(i); }
    // A new category goes to the end, so its index is the count before the call.
    void addCategory(const Category &c) override { categories.append(c); }
    // Needs a valid index, unlike category(), which answers an index out of range with an empty
    // category.
    void removeCategory(int i) override { categories.removeAt(i); }
    int widgetCount(int) const override { return 0; }
    Widget widget(int, int) const override { return Widget(); }
    void addWidget(int, const Widget &) override { }
    void removeWidget(int, int) override { }
    void dropWidgets(const QList<QDesignerDnDItemInterface *> &, const QPoint &) override { }
    void setFileName(const QString &) override { }
    QString fileName() const override { return QString(); }
    bool load() override { return true; }
    bool save() override { return true; }
    QList<Category> categories;
};

// Overrides only dragItems(), so the answers checked in the test are those of the base class.
class Manager : public QDesignerFormWindowManagerInterface
{
public:
    void dragItems(const QList<QDesignerDnDItemInterface *> &) override { }
};

// A database entry in which just the name and the container and custom flags hold real values. The
// other getters give fixed answers, and their setters do nothing.
class Item : public QDesignerWidgetDataBaseItemInterface
{
public:
    Item(const QString &name, bool container, bool custom, int *deletions)
        : m_name(name), m_container(container), m_custom(custom), m_deletions(deletions)
    {
    }
    // Adds one to the test's counter. The integer must outlive the item, so tests declare it
    // before the database that deletes the items.
    ~Item() override { ++*m_deletions; }
    QString name() const override { return m_name; }
    void setName(const QString &n) override { m_name = n; }
    QString group() const override { return {}; }
    void setGroup(const QString &) override { }
    QString toolTip() const override { return {}; }
    void setToolTip(const QString &) override { }
    QString whatsThis() const override { return {}; }
    void setWhatsThis(const QString &) override { }
    QIcon icon() const override { return {}; }
    void setIcon(const QIcon &) override { }
    bool isCompat() const override { return false; }
    void setCompat(bool) override { }
    bool isContainer() const override { return m_container; }
    void setContainer(bool c) override { m_container = c; }
    bool isCustom() const override { return m_custom; }
    void setCustom(bool c) override { m_custom = c; }
    QString pluginPath() const override { return {}; }
    void setPluginPath(const QString &) override { }
    bool isPromoted() const override { return false; }
    void setPromoted(bool) override { }
    QString extends() const override { return {}; }
    void setExtends(const QString &) override { }
    void setDefaultPropertyValues(const QList<QVariant> &) override { }
    QList<QVariant> defaultPropertyValues() const override { return {}; }

private:
    QString m_name;
    bool m_container;
    bool m_custom;
    int *m_deletions;
};

} // namespace

class tst_SdkInterfaces : public QObject
{
    Q_OBJECT
private slots:
    void findFormWindow();
    void isWidgetSelected();
    void findOrInsertCategory();
    void formWindowManagerDefaults();
    void imageChoosersFollowFileChoosers();
    void widgetDataBase();
    void widgetDataBaseOwnership();
};

void tst_SdkInterfaces::findFormWindow()
{
    TestFormWindow form;
    auto *container = new QWidget(&form);
    auto *label = new QLabel(container);
    // The search climbs the parents: label, container, form.
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(label), &form);
    // The cast picks the overload for plain objects, which must agree with the one for widgets.
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(static_cast<QObject *>(label)), &form);
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(&form), &form);
    // The helper is no widget, yet its parent is one, so the search must pass from objects to
    // widgets on its way up.
    auto *helper = new QObject(label);
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(helper), &form);

    // A dialog whose parent is the form window is a window of its own.
    auto *dialog = new QDialog(&form);
    auto *inDialog = new QLabel(dialog);
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(inDialog), nullptr);
    // ... unless the form editor made it for the form.
    dialog->setProperty("_q_formEditorObject", false);
    // The property is set to false and the form is found all the same: what counts is that the
    // property exists, not its value.
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(inDialog), &form);

    // A bare nullptr would fit both overloads and not compile, hence the casts.
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(static_cast<QWidget *>(nullptr)), nullptr);
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(static_cast<QObject *>(nullptr)), nullptr);
    QObject loose;
    QCOMPARE(QDesignerFormWindowInterface::findFormWindow(&loose), nullptr);
}

void tst_SdkInterfaces::isWidgetSelected()
{
    Cursor cursor;
    QWidget a, b;
    QVERIFY(!cursor.isWidgetSelected(&a));
    QVERIFY(!cursor.isWidgetSelected(nullptr));
    // The widget looked for stands second, so a check of the first entry alone would not find it.
    cursor.selection = { &b, &a };
    QVERIFY(cursor.isWidgetSelected(&a));
    QWidget c;
    QVERIFY(!cursor.isWidgetSelected(&c));
}

// The function returns the index of the category with the given name and appends a new one only if
// there is none. The second call for "Shapes" therefore gives 0 again and leaves the count at 1.
void tst_SdkInterfaces::findOrInsertCategory()
{
    WidgetBox box;
    QCOMPARE(box.findOrInsertCategory("Shapes"), 0);
    QCOMPARE(box.categories.size(), 1);
    QCOMPARE(box.categories.at(0).name(), QStringLiteral("Shapes"));
    QCOMPARE(int(box.categories.at(0).type()), 0);
    QCOMPARE(box.categories.at(0).widgetCount(), 0);
    QCOMPARE(box.findOrInsertCategory("Shapes"), 0);
    QCOMPARE(box.categories.size(), 1);
    QCOMPARE(box.findOrInsertCategory("shapes"), 1); // names compare exactly
    // The new "shapes" went to index 1, behind the older entry, so "Shapes" is still found at 0.
    QCOMPARE(box.findOrInsertCategory("Shapes"), 0);
}

void tst_SdkInterfaces::formWindowManagerDefaults()
{
    Manager m;
    using Accessor = QAction *(QDesignerFormWindowManagerInterface::*)() const;
    // Pointers to the const getters let one loop check every action for null.
    const Accessor accessors[] = {
        &QDesignerFormWindowManagerInterface::actionCut, &QDesignerFormWindowManagerInterface::actionCopy,
        &QDesignerFormWindowManagerInterface::actionPaste, &QDesignerFormWindowManagerInterface::actionDelete,
        &QDesignerFormWindowManagerInterface::actionSelectAll, &QDesignerFormWindowManagerInterface::actionLower,
        &QDesignerFormWindowManagerInterface::actionRaise, &QDesignerFormWindowManagerInterface::actionUndo,
        &QDesignerFormWindowManagerInterface::actionRedo, &QDesignerFormWindowManagerInterface::actionAlignLeft,
        &QDesignerFormWindowManagerInterface::actionAlignRight, &QDesignerFormWindowManagerInterface::actionAlignTop,
        &QDesignerFormWindowManagerInterface::actionAlignBottom, &QDesignerFormWindowManagerInterface::actionAlignHCenter,
        &QDesignerFormWindowManagerInterface::actionAlignVCenter, &QDesignerFormWindowManagerInterface::actionSameWidth,
        &QDesignerFormWindowManagerInterface::actionSameHeight, &QDesignerFormWindowManagerInterface::actionSameWidthHeight,
        &QDesignerFormWindowManagerInterface::actionSpaceAcross, &QDesignerFormWindowManagerInterface::actionSpaceDown,
        &QDesignerFormWindowManagerInterface::actionZoomWidgets, &QDesignerFormWindowManagerInterface::actionAdjustSize,
        &QDesignerFormWindowManagerInterface::actionLock,
    };
    for (Accessor accessor : accessors)
        QCOMPARE((m.*accessor)(), nullptr);
    QCOMPARE(m.activeFormWindow(), nullptr);
    QCOMPARE(m.formWindowCount(), 0);
    QCOMPARE(m.formWindow(0), nullptr);
    QCOMPARE(m.createFormWindow(), nullptr);
    QCOMPARE(m.core(), nullptr);
    TestFormWindow form;
    QSignalSpy added(&m, &QDesignerFormWindowManagerInterface::formWindowAdded);
    // Called by name, so the check also covers the slot's name and argument type: invokeMethod()
    // returns false when no slot matches. The base versions accept the call and do nothing, so the
    // spy counts no signal.
    QVERIFY(QMetaObject::invokeMethod(&m, "addFormWindow", Q_ARG(QDesignerFormWindowInterface *, &form)));
    QVERIFY(QMetaObject::invokeMethod(&m, "setActiveFormWindow", Q_ARG(QDesignerFormWindowInterface *, &form)));
    QVERIFY(QMetaObject::invokeMethod(&m, "removeFormWindow", Q_ARG(QDesignerFormWindowInterface *, &form)));
    QCOMPARE(added.count(), 0);
}

void tst_SdkInterfaces::imageChoosersFollowFileChoosers()
{
    StubDialogGui dialogs; // overrides only the plain file choosers
    QDesignerDialogGuiInterface &gui = dialogs;
    QString selected;
    // Both calls get the same title, folder, filter and options, so an image chooser that passes
    // them on must give the same answer. The second call gets null for the selected filter, so the
    // text checked next can come only from the first.
    QCOMPARE(gui.getOpenImageFileName(nullptr, "Pick", "/tmp", "*.png", &selected, QFileDialog::ReadOnly),
             gui.getOpenFileName(nullptr, "Pick", "/tmp", "*.png", nullptr, QFileDialog::ReadOnly));
    QCOMPARE(selected, QStringLiteral("chosen"));
    // The expected list is made of the title and folder passed in, which shows that both reach the
    // plain chooser in the right order.
    QCOMPARE(gui.getOpenImageFileNames(nullptr, "Pick", "/tmp"), (QStringList{ "Pick", "/tmp" }));
}

void tst_SdkInterfaces::widgetDataBase()
{
    // Declared before the database and so destroyed after it: the items still write to this
    // counter while the database deletes them.
    int deletions = 0;
    QDesignerWidgetDataBaseInterface db;
    QCOMPARE(db.count(), 0);
    // An index below zero or past the end gives null.
    QCOMPARE(db.item(-1), nullptr);
    QCOMPARE(db.item(0), nullptr);
    auto *frame = new Item("QFrame", true, false, &deletions);
    // An item that has not been added yet is reported as -1.
    QCOMPARE(db.indexOf(frame), -1);

    db.append(frame);
    auto *label = new Item("QLabel", false, true, &deletions);
    db.append(label);
    db.append(new Item("QLabel", true, false, &deletions)); // same name: the first wins
    QCOMPARE(db.count(), 3);
    QCOMPARE(db.item(1), label);
    QCOMPARE(db.item(3), nullptr);
    QCOMPARE(db.indexOfClassName("QLabel"), 1);
    QCOMPARE(db.indexOfClassName("qlabel"), -1);
    QCOMPARE(db.indexOfClassName("QWidget"), -1);

    QFrame f;
    QLabel l;
    QWidget w;
    QCOMPARE(db.indexOfObject(&l, false), 1);
    QVERIFY(db.isContainer(&f));
    // The two QLabel entries have opposite flags: the first is custom and no container, the second
    // a container and not custom. This answer and the next thus show that the first entry was
    // used.
    QVERIFY(!db.isContainer(&l));
    QVERIFY(db.isCustom(&l));
    // QWidget has no entry, so the answer is false, as it is for a null object.
    QVERIFY(!db.isContainer(&w));
    QVERIFY(!db.isCustom(nullptr));
    QCOMPARE(db.indexOfObject(nullptr), -1);

    // Inserting at the front moves the others up by one: the order becomes label, QFrame, label,
    // second QLabel, which makes 4 entries.
    db.insert(0, label); // held twice now: first occurrence counts
    QCOMPARE(db.item(0), label);
    QCOMPARE(db.indexOf(label), 0);
    QCOMPARE(db.count(), 4);
    QCOMPARE(db.core(), nullptr);
}

void tst_SdkInterfaces::widgetDataBaseOwnership()
{
    int deletions = 0;
    {
        QDesignerWidgetDataBaseInterface db;
        auto *item = new Item("A", false, false, &deletions);
        db.append(item);
        db.append(new Item("B", false, false, &deletions));
        // The list is now A, A, B, with the same pointer in the first two places. Deleting entry
        // by entry without regard to repeats would delete A twice.
        db.insert(0, item);
        // Combines an index far past the end with a null item; neither may disturb the insertion
        // or the clean-up that follows.
        db.insert(99, nullptr);
    }
    // Each item once, the one held twice included.
    QCOMPARE(deletions, 2);
}

QTEST_MAIN(tst_SdkInterfaces)
#include "tst_sdkinterfaces.moc"
