/*
 * Checks a form window's editing side: deleting widgets as one undo step, finding the drop target
 * under the mouse, producing the file text and reloading registered properties. Small subclasses
 * record what the form does while it works, such as the property names it writes. Where a test
 * needs a core, it declares it ahead of the form, so the form is destroyed first. The warnings
 * switch of QSimpleResource is static, so the test that changes it has to put it back.
 */
#include "editorcore.h"
#include "editorwindows.h"
#include "qsimpleresource.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>

using editortest::EditorFormWindow;
using qdesigner_internal::FormWindowBase;

namespace {

// A sheet that logs the names of the properties it is given.
class LoggingSheet : public QDesignerPropertySheet
{
public:
    using QDesignerPropertySheet::QDesignerPropertySheet;
    // Logs the name, then forwards, so the object behind the sheet still receives the value.
    void setProperty(int index, const QVariant &value) override
    {
        names.append(propertyName(index));
        QDesignerPropertySheet::setProperty(index, value);
    }
    QStringList names;
};

class ContentsFormWindow : public EditorFormWindow
{
public:
    using EditorFormWindow::EditorFormWindow;
    QString contents() const override
    {
        warningsDuringContents = qdesigner_internal::QSimpleResource::warningsEnabled();
        return QStringLiteral("screen");
    }
    // Starts true, so the check for false passes only if contents() ran with warnings off. It is
    // mutable because contents() is const.
    mutable bool warningsDuringContents = true;
};

// Turns the address of an int into a distinct handle. It may be compared but not dereferenced,
// since no resource set lives there.
QtResourceSet *resourceSet(int &tag)
{
    return reinterpret_cast<QtResourceSet *>(&tag);
}

} // namespace

class TestFormWindowEditing : public QObject
{
    Q_OBJECT

private slots:
    void deleteWidgetListIsOneMacro_data();
    void deleteWidgetListIsOneMacro();
    void widgetUnderMouse();
    void fileContentsSilencesTheBuilders();
    void reloadableProperties();
};

// The command text names the widget when there is exactly one. An empty list still leaves one
// command on the stack, with no children.
void TestFormWindowEditing::deleteWidgetListIsOneMacro_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << QStringList{ "label1" } << "Delete 'label1'";
    QTest::newRow("two") << QStringList{ "label1", "label2" } << "Delete";
    QTest::newRow("none") << QStringList() << "Delete";
}

void TestFormWindowEditing::deleteWidgetListIsOneMacro()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    editortest::EditorCore e;
    EditorFormWindow form(e.core);
    auto *top = new QWidget(&form);
    form.setMainContainer(top);
    QList<QWidget *> widgets;
    for (const QString &name : names) {
        auto *w = new QWidget(top);
        w->setObjectName(name);
        form.manageWidget(w);
        widgets.append(w);
    }
    // isVisible() needs shown ancestors, so without this the visibility check after the undo would
    // fail.
    form.show();

    QUndoStack *stack = form.commandHistory();
    QStringList removed;
    QList<int> commandsBefore;
    // An open macro already counts as a command on the stack, and its children are the deletions
    // recorded so far. Two widgets therefore give 0, then 1; -1 marks a removal at any other stack
    // size.
    connect(&form, &QDesignerFormWindowInterface::widgetRemoved, this, [&](QWidget *w) {
        // The macro is open, and the widget's own command not yet in it.
        commandsBefore.append(stack->count() == 1 ? stack->command(0)->childCount() : -1);
        removed.append(w->objectName());
    });
    form.deleteWidgetList(widgets);
    QCOMPARE(removed, names);
    for (int i = 0; i < commandsBefore.size(); ++i)
        QCOMPARE(commandsBefore.at(i), i);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), text);
    QCOMPARE(stack->command(0)->childCount(), int(names.size()));
    for (QWidget *w : std::as_const(widgets))
        QVERIFY(!form.isManaged(w));
    // A single undo has to bring back the whole list.
    stack->undo();
    for (QWidget *w : std::as_const(widgets))
        QVERIFY(form.isManaged(w) && w->isVisible());
}

// A widget is hit through nested geometry: stack spans 100,100 to 299,249 on the form, and page
// covers just part of it. Once stack has a container extension, its current page is the drop
// target in its place.
void TestFormWindowEditing::widgetUnderMouse()
{
    editortest::EditorCore e;
    auto *containers = new editortest::TestContainerFactory(e.extensionManager);
    e.extensionManager->registerExtensions(containers, QStringLiteral("com.orvane.Qt.StaVio.Container"));

    EditorFormWindow form(e.core);
    form.resize(400, 300);
    auto *top = new QWidget(&form);
    top->setGeometry(0, 0, 400, 300);
    form.setMainContainer(top);
    auto *plain = new QWidget(top);
    plain->setGeometry(10, 10, 50, 50);
    auto *stack = new QWidget(top);
    stack->setGeometry(100, 100, 200, 150);
    auto *page = new QWidget(stack);
    page->setGeometry(10, 20, 100, 50); // 110,120 .. 209,169 on the form
    auto *onPage = new QWidget(page);
    onPage->setGeometry(0, 0, 20, 20);
    // The page is not in the managed list; the form reaches it through the container extension.
    form.managed = { plain, stack, onPage };
    form.containers = { stack };
    form.show();

    using Mode = FormWindowBase::WidgetUnderMouseMode;
    QCOMPARE(form.widgetUnderMouse(QPoint(20, 20), Mode::FindSingleSelectionDropTarget), plain);
    QCOMPARE(form.widgetUnderMouse(QPoint(350, 20), Mode::FindSingleSelectionDropTarget), top);

    // The container without pages yet: no extension for it.
    QCOMPARE(form.widgetUnderMouse(QPoint(250, 200), Mode::FindSingleSelectionDropTarget), stack);
    containers->forWidget = stack;
    QCOMPARE(form.widgetUnderMouse(QPoint(250, 200), Mode::FindSingleSelectionDropTarget), nullptr); // no page
    containers->made->pages = { page };
    containers->made->current = 0;
    // The point is 5,5 on the page and so inside onPage, yet the page is the target and not its
    // managed child.
    QCOMPARE(form.widgetUnderMouse(QPoint(115, 125), Mode::FindMultiSelectionDropTarget), page);
    // The last pixel of the page: 110 + 100 - 1 and 120 + 50 - 1.
    QCOMPARE(form.widgetUnderMouse(QPoint(209, 169), Mode::FindMultiSelectionDropTarget), page);
    // Inside stack but off its page. The search does not fall back to stack or top.
    QCOMPARE(form.widgetUnderMouse(QPoint(250, 200), Mode::FindMultiSelectionDropTarget), nullptr);

    // A main container that is a multi-page container is no target.
    auto *topContainers = new editortest::TestContainerFactory(e.extensionManager);
    e.extensionManager->registerExtensions(topContainers, QStringLiteral("com.orvane.Qt.StaVio.Container"));
    topContainers->forWidget = top;
    // The same point gave top before top had a container extension.
    QCOMPARE(form.widgetUnderMouse(QPoint(350, 20), Mode::FindSingleSelectionDropTarget), nullptr);
}

// The file text is built with warnings off, and afterwards the switch returns to its earlier
// state.
void TestFormWindowEditing::fileContentsSilencesTheBuilders()
{
    ContentsFormWindow form(nullptr);
    QVERIFY(qdesigner_internal::QSimpleResource::warningsEnabled());
    QCOMPARE(form.fileContents(), QStringLiteral("screen"));
    QVERIFY(!form.warningsDuringContents);
    QVERIFY(qdesigner_internal::QSimpleResource::warningsEnabled());

    // Starting from off shows that the old state is restored rather than warnings simply being
    // turned on.
    qdesigner_internal::QSimpleResource::setWarningsEnabled(false);
    form.fileContents();
    QVERIFY(!qdesigner_internal::QSimpleResource::warningsEnabled());
    // setWarningsEnabled() returns the previous state, so this line checks it and also turns
    // warnings back on for later tests.
    QVERIFY(qdesigner_internal::QSimpleResource::setWarningsEnabled(true) == false);
}

void TestFormWindowEditing::reloadableProperties()
{
    editortest::EditorCore e;
    auto *propertyEditor = new editortest::EditorPropertyEditor;
    e.core->setPropertyEditor(propertyEditor);

    QComboBox combo;
    combo.setProperty("first", 1);
    combo.setProperty("second", 2);
    combo.setProperty("third", 3);
    LoggingSheet logging(&combo, nullptr);
    LoggingSheet *sheet = &logging;
    const int first = sheet->indexOf(QStringLiteral("first"));
    const int third = sheet->indexOf(QStringLiteral("third"));
    // The expected logs below rely on "first" having the lower index.
    QVERIFY(first > 0 && third > first);

    // Declared after the sheet and the combo box, so the form, which is given pointers to both, is
    // destroyed before them.
    EditorFormWindow form(e.core);
    // Registered out of order, and "first" twice. A reload still writes each property once, by
    // ascending index, and skips the unregistered "second".
    form.addReloadableProperty(sheet, third);
    form.addReloadableProperty(sheet, first);
    form.addReloadableProperty(sheet, first);
    form.addReloadablePropertySheet(sheet, &combo);

    LoggingSheet &log = logging;
    form.reloadProperties();
    QCOMPARE(log.names, QStringList({ "first", "third" }));
    // Reloading writes the current value back, so the property keeps its 3.
    QCOMPARE(combo.property("third").toInt(), 3);

    // Only the form's own resource set, and only when it changed.
    int mine = 0, other = 0;
    form.setResourceSet(resourceSet(mine));
    log.names.clear();
    // The first call has the wrong set and the second reports no change, so neither may cause a
    // reload.
    form.resourceSetActivated(resourceSet(other), true);
    form.resourceSetActivated(resourceSet(mine), false);
    QVERIFY(log.names.isEmpty());
    // Still 0 although reloadProperties() ran above: a direct reload does not reach the property
    // editor.
    QCOMPARE(propertyEditor->resourceReloads, 0);
    form.resourceSetActivated(resourceSet(mine), true);
    QCOMPARE(log.names, QStringList({ "first", "third" }));
    QCOMPARE(propertyEditor->resourceReloads, 1);

    form.removeReloadableProperty(sheet, third);
    // One removal is enough even though "first" was added twice.
    form.removeReloadableProperty(sheet, first);
    form.removeReloadablePropertySheet(sheet);
    log.names.clear();
    form.reloadProperties();
    QVERIFY(log.names.isEmpty());
    delete propertyEditor;
}

QTEST_MAIN(TestFormWindowEditing)
#include "tst_formwindowediting.moc"
