/*
 * Tests how the widget factory turns class names into widgets, and what it answers about widgets
 * that are already there. Every test function builds its own EditorCore and works through the
 * factory and database found in it. Plug-in classes take a longer path: a test fills the shared
 * component list, calls loadPlugins(), and then asks the factory for a widget. That list outlives
 * a single test, so cleanup() has to empty it. Log messages that a test relies on are announced
 * with ignoreMessage() before the call that causes them.
 */
#include "editorcore.h"
#include "qhmiwindow.h"
#include "testformwindow.h"
#include "widgetfactory.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QCursor>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>

using namespace qdesigner_internal;
using editortest::FakeComponent;

namespace {

// The Q_OBJECT macro gives this class a meta-object of its own. The qobject_cast in
// pluginClasses() needs it to tell a widget made by the plug-in from a plain QFrame.
class TestDial : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// Inherits TestDial, so it is a valid result for a plug-in registered under that name. Its own
// meta-object lets laterPluginWins() see which of two plug-ins made the widget.
class TestSpecialDial : public TestDial
{
    Q_OBJECT
public:
    using TestDial::TestDial;
};

} // namespace

// Qt Test runs the private slots in the order of declaration and calls cleanup() after each test
// function. A failing QVERIFY or QCOMPARE returns from the slot at once, so work that must happen
// in any case belongs in cleanup() and not at the end of a test.
class TestWidgetFactory : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void screenWindowNeedsAFormWindow();
    void plainContainers();
    void unknownClassesArePromoted();
    void baseClassCycleEnds();
    void pluginClasses();
    void failingPluginHasNoFallback();
    void laterPluginWins();
    void emptyClassName();
    void classNameOf();
    void passiveTabBars();
    void passiveScrollBarsAndNames();
    void passiveAnswerIsCachedPerWidget();
    void styles();
    void containers();
    void comboBoxesKeepTheFocus();
};

// The EditorCore of a test is a local variable and is already destroyed when this runs, so the
// components outlive the core that loaded them.
void TestWidgetFactory::cleanup()
{
    // The list holds plain pointers to components made with new. They are deleted before clear(),
    // which by itself would only drop the pointers.
    qDeleteAll(editortest::compiledInComponents());
    editortest::compiledInComponents().clear();
}

// Asks for the same class name three times. What comes back depends on whether a form window can
// be found, from the parent or from the factory's current form window.
void TestWidgetFactory::screenWindowNeedsAFormWindow()
{
    editortest::EditorCore e;
    TestFormWindow form(e.core);

    // With a form window found from the parent: a screen window, prepared
    // for editing.
    QWidget *w = e.widgetFactory->createWidget(QStringLiteral("window"), &form);
    auto *window = qobject_cast<QHmiWindow *>(w);
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), &form);
    QVERIFY(WidgetFactory::isFormEditorObject(window));
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(e.extensionManager, window);
    QVERIFY(sheet->isChanged(sheet->indexOf(QStringLiteral("hmi_name"))));
    // The name reported is the one used to create the widget, not the C++ class name QHmiWindow.
    QCOMPARE(WidgetFactory::classNameOf(e.core, window), QStringLiteral("window"));

    // With the current form window set, also for a parent outside any form.
    QWidget outside;
    // currentFormWindow() sets a new form window and returns the previous one. Here it returns
    // null and stores the form; the call with nullptr below returns the form and leaves none set,
    // which the last case depends on.
    QVERIFY(!e.widgetFactory->currentFormWindow(&form));
    QVERIFY(qobject_cast<QHmiWindow *>(e.widgetFactory->createWidget(QStringLiteral("window"), &outside)));
    QCOMPARE(e.widgetFactory->currentFormWindow(nullptr), &form);

    // Without a form window: a plain widget, not prepared.
    QWidget *plain = e.widgetFactory->createWidget(QStringLiteral("window"), &outside);
    QVERIFY(plain && !qobject_cast<QHmiWidget *>(plain));
    QCOMPARE(QByteArray(plain->metaObject()->className()), QByteArray("QWidget"));
    QVERIFY(!WidgetFactory::isFormEditorObject(plain));
    // The fallback widget has a parent and must stay a child widget, not become a top-level
    // window.
    QVERIFY(!plain->isWindow());
}

void TestWidgetFactory::plainContainers()
{
    editortest::EditorCore e;
    TestFormWindow form(e.core);
    QWidget *frame = e.widgetFactory->createWidget(QStringLiteral("QFrame"), &form);
    QCOMPARE(QByteArray(frame->metaObject()->className()), QByteArray("QFrame"));
    QVERIFY(WidgetFactory::isFormEditorObject(frame));
    // Sets the attribute by hand so that initialize() has something to undo. Without this line the
    // check below would pass even if initialize() did nothing.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    e.widgetFactory->initialize(frame);
    QVERIFY(!frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Created without a parent, so nothing else deletes this widget and the test does it at the
    // end.
    QWidget *widget = e.widgetFactory->createWidget(QStringLiteral("QWidget"), nullptr);
    QCOMPARE(QByteArray(widget->metaObject()->className()), QByteArray("QWidget"));
    QVERIFY(!isPromoted(e.core, widget));
    delete widget;
}

void TestWidgetFactory::unknownClassesArePromoted()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;

    // The built-in entry of the screen window's class has no base class.
    QScopedPointer<QWidget> hmiWindow(e.widgetFactory->createWidget(QStringLiteral("QHmiWindow"), nullptr));
    QVERIFY(!qobject_cast<QHmiWindow *>(hmiWindow.data()));
    QCOMPARE(WidgetFactory::classNameOf(e.core, hmiWindow.data()), QStringLiteral("QHmiWindow"));

    // A class nobody knows gets an entry, and the entry is used again.
    QScopedPointer<QWidget> gauge(e.widgetFactory->createWidget(QStringLiteral("MysteryGauge"), nullptr));
    // The real class stays QWidget. The unknown name is kept beside it as the promoted class name.
    QCOMPARE(QByteArray(gauge->metaObject()->className()), QByteArray("QWidget"));
    QCOMPARE(promotedCustomClassName(e.core, gauge.data()), QStringLiteral("MysteryGauge"));
    const int index = db->indexOfClassName(QStringLiteral("MysteryGauge"));
    QVERIFY(index >= 0);
    const QDesignerWidgetDataBaseItemInterface *item = db->item(index);
    // The group name is made from the class name, here "MysteryGauge" followed by " Widget".
    QCOMPARE(item->group(), QStringLiteral("MysteryGauge Widget"));
    QCOMPARE(item->extends(), QStringLiteral("QWidget"));
    QVERIFY(item->isPromoted() && item->isCustom());
    // Counted after the first creation has added its entry. An equal count after the second
    // creation shows that the entry was found and not appended again.
    const int count = db->count();
    QScopedPointer<QWidget> again(e.widgetFactory->createWidget(QStringLiteral("MysteryGauge"), nullptr));
    QCOMPARE(db->count(), count);

    // A promoted class made as its base class from the database.
    appendDerived(db, QStringLiteral("FramedGauge"), QString(), QStringLiteral("QFrame"), QString(), true, true);
    // The entry extends QFrame, so a QFrame is made and marked with the promoted name.
    // classNameOf() prefers that name to the one in the meta-object.
    QScopedPointer<QWidget> framed(e.widgetFactory->createWidget(QStringLiteral("FramedGauge"), nullptr));
    QVERIFY(qobject_cast<QFrame *>(framed.data()));
    QCOMPARE(WidgetFactory::classNameOf(e.core, framed.data()), QStringLiteral("FramedGauge"));
}

// Following the base classes of a promoted class must end even when the entries point back at each
// other.
void TestWidgetFactory::baseClassCycleEnds()
{
    editortest::EditorCore e;
    // Builds two cycles: LoopA extends LoopB, which extends LoopA again, and Self extends itself.
    for (const auto &pair : { qMakePair("LoopA", "LoopB"), qMakePair("LoopB", "LoopA"), qMakePair("Self", "Self") }) {
        auto *item = new WidgetDataBaseItem(QLatin1String(pair.first));
        item->setExtends(QLatin1String(pair.second));
        item->setPromoted(true);
        e.widgetDataBase->append(item);
    }
    // The pattern needs to match only a part of the message. If no such message arrives, Qt Test
    // fails the function, so this line is also a check.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Recursive promotion")));
    QScopedPointer<QWidget> loop(e.widgetFactory->createWidget(QStringLiteral("LoopA"), nullptr));
    QVERIFY(loop);
    // No usable base class can be found in the cycle, so the widget is a plain QWidget. It still
    // carries LoopA, the name asked for, and not LoopB.
    QCOMPARE(QByteArray(loop->metaObject()->className()), QByteArray("QWidget"));
    QCOMPARE(promotedCustomClassName(e.core, loop.data()), QStringLiteral("LoopA"));
    QScopedPointer<QWidget> self(e.widgetFactory->createWidget(QStringLiteral("Self"), nullptr));
    QCOMPARE(promotedCustomClassName(e.core, self.data()), QStringLiteral("Self"));
}

void TestWidgetFactory::pluginClasses()
{
    editortest::EditorCore e;
    auto *dial = new FakeComponent(QStringLiteral("TestDial"));
    dial->make = [](QWidget *parent) { return new TestDial(parent); };
    auto *wrong = new FakeComponent(QStringLiteral("TestWrong"));
    wrong->make = [](QWidget *parent) { return new QFrame(parent); };
    // The list must be filled before loadPlugins(); the factory is asked for these classes only
    // after that.
    editortest::compiledInComponents() = { dial, wrong };
    e.loadPlugins();

    TestFormWindow form(e.core);
    QWidget *w = e.widgetFactory->createWidget(QStringLiteral("TestDial"), &form);
    QVERIFY(qobject_cast<TestDial *>(w));
    QVERIFY(WidgetFactory::isFormEditorObject(w));
    // The base class of the plug-in class is the nearest one the database
    // knows.
    const QDesignerWidgetDataBaseItemInterface *item =
        e.widgetDataBase->item(e.widgetDataBase->indexOfClassName(QStringLiteral("TestDial")));
    // TestDial derives directly from QFrame, and QFrame is known to the database, so the search
    // ends at the first base class.
    QCOMPARE(item->extends(), QStringLiteral("QFrame"));

    // A widget of another class is used, with a warning, unless it inherits
    // the class asked for.
    QTest::ignoreMessage(QtWarningMsg,
                         "Designer: A class name mismatch occurred when creating a widget using the custom widget "
                         "factory registered for widgets of class TestWrong. It returned a widget of class QFrame.");
    // The plug-in returns a QFrame, which does not inherit TestWrong. The widget is handed on all
    // the same, so the caller gets a QFrame and not null.
    QVERIFY(qobject_cast<QFrame *>(e.widgetFactory->createWidget(QStringLiteral("TestWrong"), &form)));
}

// Once a plug-in is registered for a class name, its failure is final: the factory does not go
// back to the built-in QFrame.
void TestWidgetFactory::failingPluginHasNoFallback()
{
    editortest::EditorCore e;
    // No make function is set here, unlike in the other plug-in tests, so this component has no
    // widget to return.
    editortest::compiledInComponents() = { new FakeComponent(QStringLiteral("QFrame")) };
    // The name collides with a class the database already has, which causes a warning while
    // loading. It has to be announced before loadPlugins(), separately from the warning about the
    // null result.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("matches that of an existing class")));
    e.loadPlugins();
    QTest::ignoreMessage(QtWarningMsg,
                         "Designer: The custom widget factory registered for widgets of class QFrame returned 0.");
    QVERIFY(!e.widgetFactory->createWidget(QStringLiteral("QFrame"), nullptr));
}

// Two plug-ins claim the same class name, and the one later in the list is used.
void TestWidgetFactory::laterPluginWins()
{
    editortest::EditorCore e;
    auto *first = new FakeComponent(QStringLiteral("TestDial"));
    first->make = [](QWidget *parent) { return new TestDial(parent); };
    auto *second = new FakeComponent(QStringLiteral("TestDial"));
    second->make = [](QWidget *parent) { return new TestSpecialDial(parent); };
    editortest::compiledInComponents() = { first, second };
    e.loadPlugins();
    QScopedPointer<QWidget> w(e.widgetFactory->createWidget(QStringLiteral("TestDial"), nullptr));
    // A cast to TestDial would succeed for both plug-ins. Only the cast to the derived class
    // proves that the second one was called.
    QVERIFY(qobject_cast<TestSpecialDial *>(w.data()));
}

// The expected texts are compared as a whole and contain the full signatures. A change to the
// name, parameters or constness of these methods has to be repeated here.
void TestWidgetFactory::emptyClassName()
{
    editortest::EditorCore e;
    QTest::ignoreMessage(QtWarningMsg, "** WARNING virtual QWidget* qdesigner_internal::WidgetFactory::createWidget("
                                       "const QString&, QWidget*) const called with an empty class name");
    QVERIFY(!e.widgetFactory->createWidget(QString(), nullptr));
    QTest::ignoreMessage(QtWarningMsg, "** WARNING QObject* qdesigner_internal::WidgetFactory::createObject("
                                       "const QString&, QObject*) const called with an empty class name");
    QVERIFY(!e.widgetFactory->createObject(QString(), nullptr));
    // A valid class name gives null as well, so createObject() does not make a QTimer; no message
    // is expected for it.
    QVERIFY(!e.widgetFactory->createObject(QStringLiteral("QTimer"), nullptr));
}

// Goes through the sources of a name: null gives an empty string, ordinary objects give the name
// of their meta-object, a screen window gives "window", and a promotion replaces that.
void TestWidgetFactory::classNameOf()
{
    editortest::EditorCore e;
    QHmiWindow window(nullptr);
    QCOMPARE(WidgetFactory::classNameOf(e.core, nullptr), QString());
    QObject plain;
    QCOMPARE(WidgetFactory::classNameOf(e.core, &plain), QStringLiteral("QObject"));
    QFrame frame;
    QCOMPARE(WidgetFactory::classNameOf(e.core, &frame), QStringLiteral("QFrame"));
    QCOMPARE(WidgetFactory::classNameOf(e.core, &window), QStringLiteral("window"));
    promoteWidget(e.core, &window, QStringLiteral("SpecialWindow"));
    QCOMPARE(WidgetFactory::classNameOf(e.core, &window), QStringLiteral("SpecialWindow"));
}

void TestWidgetFactory::passiveTabBars()
{
    editortest::EditorCore e;
    QTabWidget tabWidget;
    tabWidget.addTab(new QWidget, QStringLiteral("one"));
    // The bar inside a QTabWidget is passive although the test has not placed the cursor on it.
    QVERIFY(e.widgetFactory->isPassiveInteractor(tabWidget.findChild<QTabBar *>()));

    QTabBar bar;
    QVERIFY(!e.widgetFactory->isPassiveInteractor(&bar)); // no tabs
    QTabBar tabs;
    // Without expanding, the tabs keep their natural width and leave free space in the 300 pixel
    // wide bar. The case at x 299 needs that space.
    tabs.setExpanding(false);
    tabs.addTab(QStringLiteral("first"));
    tabs.addTab(QStringLiteral("second"));
    tabs.resize(300, 30);
    tabs.show();
    // The cases below convert tab positions to global ones, so the window must be on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    // QTabBar makes the first tab added the current one. So tab 0 is the current tab here and tab
    // 1 is the other one.
    const struct {
        QPoint pos;
        bool passive;
    } cases[] = {
        { tabs.tabRect(1).center(), true },   // another tab
        { tabs.tabRect(0).center(), false },  // the current tab
        { QPoint(299, 15), false },           // beside the tabs
        { QPoint(400, 15), false },           // outside the bar
    };
    for (const auto &c : cases) {
        QWidget other;
        // The first case answers true. Without a question about another widget in between, the
        // second case would get that true again, although it expects false.
        e.widgetFactory->isPassiveInteractor(&other); // forget the cached answer
        // isPassiveInteractor() takes no position. The answer for a tab bar follows the global
        // cursor, so the test moves the real one.
        QCursor::setPos(tabs.mapToGlobal(c.pos));
        QCOMPARE(e.widgetFactory->isPassiveInteractor(&tabs), c.passive);
    }
}

void TestWidgetFactory::passiveScrollBarsAndNames()
{
    editortest::EditorCore e;
    QWidget vContainer, hContainer, other;
    // Qt gives these two names to the containers around the scroll bars of a scroll area. The name
    // of the parent decides here, so plain widgets with these names are enough.
    vContainer.setObjectName(QStringLiteral("qt_scrollarea_vcontainer"));
    hContainer.setObjectName(QStringLiteral("qt_scrollarea_hcontainer"));
    QScrollBar *inV = new QScrollBar(&vContainer);
    QScrollBar *inH = new QScrollBar(&hContainer);
    QScrollBar *elsewhere = new QScrollBar(&other);
    QScrollBar free;
    QWidget passive, named;
    passive.setObjectName(QStringLiteral("__qt__passive_button"));
    // Differs from the name above only in upper case, which shows that the prefix is compared with
    // case.
    named.setObjectName(QStringLiteral("__QT__passive_button"));

    QVERIFY(e.widgetFactory->isPassiveInteractor(inV));
    QVERIFY(e.widgetFactory->isPassiveInteractor(inH));
    QVERIFY(!e.widgetFactory->isPassiveInteractor(elsewhere));
    QVERIFY(!e.widgetFactory->isPassiveInteractor(&free));
    QVERIFY(e.widgetFactory->isPassiveInteractor(&passive));
    QVERIFY(!e.widgetFactory->isPassiveInteractor(&named));
    // Null counts as passive, so callers get true and not false for a missing widget.
    QVERIFY(e.widgetFactory->isPassiveInteractor(nullptr));
}

void TestWidgetFactory::passiveAnswerIsCachedPerWidget()
{
    editortest::EditorCore e;
    // Allocated with new so that it can be destroyed in the middle of the test.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("__qt__passive_x"));
    QVERIFY(e.widgetFactory->isPassiveInteractor(w));
    // A fresh look at this name would give false. The true that follows can therefore come only
    // from the cache.
    w->setObjectName(QStringLiteral("plain"));
    QVERIFY(e.widgetFactory->isPassiveInteractor(w)); // still the cached answer
    delete w;

    // The cache forgets a destroyed widget, even if a new one takes its place.
    QWidget fresh;
    fresh.setObjectName(QStringLiteral("plain"));
    QVERIFY(!e.widgetFactory->isPassiveInteractor(&fresh));
}

void TestWidgetFactory::styles()
{
    editortest::EditorCore e;
    WidgetFactory *f = e.widgetFactory;
    // This is the class name of the style, not a key of QStyleFactory. getStyle() and
    // setStyleName() are expected to accept it too.
    const QString applicationStyle = QString::fromUtf8(QApplication::style()->metaObject()->className());
    QCOMPARE(f->style(), QApplication::style());
    QCOMPARE(f->styleName(), applicationStyle);

    QStyle *fusion = f->getStyle(QStringLiteral("Fusion"));
    QVERIFY(fusion);
    // The second request returns the same object. The pointer comparisons below rely on this.
    QCOMPARE(f->getStyle(QStringLiteral("Fusion")), fusion);
    QCOMPARE(f->getStyle(applicationStyle), QApplication::style());
    QCOMPARE(f->getStyle(QString()), QApplication::style());

    f->setStyleName(QStringLiteral("Fusion"));
    QCOMPARE(f->style(), fusion);
    QScopedPointer<QWidget> styled(f->createWidget(QStringLiteral("QFrame"), nullptr));
    QCOMPARE(styled->style(), fusion);
    f->setStyleName(applicationStyle);
    QCOMPARE(f->style(), QApplication::style());
    // Sets Fusion once more so that the empty name has something to reset; otherwise the next
    // check would hold without any effect.
    f->setStyleName(QStringLiteral("Fusion"));
    f->setStyleName(QString());
    QCOMPARE(f->style(), QApplication::style());

    QTest::ignoreMessage(QtWarningMsg, "Designer: Cannot create style 'NoSuchStyle'.");
    QVERIFY(!f->getStyle(QStringLiteral("NoSuchStyle")));
    // One ignoreMessage() call covers one message, so the second attempt needs its own.
    QTest::ignoreMessage(QtWarningMsg, "Designer: Cannot create style 'NoSuchStyle'.");
    f->setStyleName(QStringLiteral("NoSuchStyle"));
    QCOMPARE(f->style(), QApplication::style());

    // A top-level widget takes style and palette, its descendants the style.
    QWidget top;
    QWidget *child = new QWidget(&top);
    QWidget *grandChild = new QWidget(child);
    f->applyStyleTopLevel(QStringLiteral("Fusion"), &top);
    QCOMPARE(top.style(), fusion);
    QCOMPARE(top.palette(), fusion->standardPalette());
    QCOMPARE(child->style(), fusion);
    QCOMPARE(grandChild->style(), fusion);

    // A form window's style follows the active form window.
    f->setStyleName(QStringLiteral("Fusion"));
    TestFormWindow form(e.core);
    // Calls the slot by name through the meta-object. The result of invokeMethod() is not checked,
    // so a misspelt slot or argument type shows up only in the comparison below.
    QMetaObject::invokeMethod(f, "activeFormWindowChanged", Q_ARG(QDesignerFormWindowInterface *, &form));
    QCOMPARE(f->style(), QApplication::style());
}

void TestWidgetFactory::containers()
{
    editortest::EditorCore e;
    auto *containers = new editortest::TestContainerFactory(e.extensionManager);
    e.extensionManager->registerExtensions(containers, QStringLiteral("com.orvane.Qt.StaVio.Container"));
    QWidget stack;
    QWidget *page1 = new QWidget(&stack);
    QWidget *page2 = new QWidget(&stack);
    // The extension is offered for this widget. page1 has none, so containerOfWidget() returns
    // page1 itself.
    containers->forWidget = &stack;
    QCOMPARE(e.widgetFactory->containerOfWidget(page1), page1);
    QCOMPARE(e.widgetFactory->containerOfWidget(&stack), &stack); // no current page
    // made is used only after containerOfWidget(&stack) has asked for the extension. Keep this
    // order.
    containers->made->pages = { page1, page2 };
    containers->made->current = 1;
    // The current index is 1 and counts from zero, so the answer is the second page.
    QCOMPARE(e.widgetFactory->containerOfWidget(&stack), page2);

    // The container of a widget: a catalogued container or a form's top
    // widget, walking up.
    TestFormWindow form(e.core);
    QWidget *top = new QWidget(&form);
    QWidget *frame = new QFrame(top);
    QWidget *inner = new QWidget(frame);
    QWidget *deep = new QWidget(inner);
    // The walk goes from deep to inner, both plain QWidgets that do not stop it, and ends at the
    // QFrame before it reaches top.
    QCOMPARE(e.widgetFactory->widgetOfContainer(deep), frame);
    QCOMPARE(e.widgetFactory->widgetOfContainer(top), top);
    QWidget loose;
    // This widget is neither in a form nor inside a catalogued container, so the walk runs out of
    // parents and gives null.
    QVERIFY(!e.widgetFactory->widgetOfContainer(&loose));
    QVERIFY(!e.widgetFactory->widgetOfContainer(nullptr));

    QToolBox toolBox;
    QWidget *toolPage = new QWidget;
    toolBox.addItem(toolPage, QStringLiteral("page"));
    // QToolBox puts a page into a scroll area of its own. The walk has to pass these inner widgets
    // to reach the tool box.
    QCOMPARE(e.widgetFactory->widgetOfContainer(toolPage), &toolBox);
}

void TestWidgetFactory::comboBoxesKeepTheFocus()
{
    editortest::EditorCore e;
    QComboBox combo;
    combo.setProperty("hmi_name", QString());
    e.widgetFactory->initialize(&combo);
    // The line edit comes into being here, after initialize(), so its focus policy has to be set
    // later.
    combo.setEditable(true);
    combo.show();
    // Waits with the event loop running, since the new line edit is not handled at once.
    QTRY_COMPARE(combo.lineEdit()->focusPolicy(), Qt::NoFocus);

    QFontComboBox fontCombo;
    fontCombo.setProperty("hmi_name", QString());
    e.widgetFactory->initialize(&fontCombo);
    // A QFontComboBox is editable from the start. Its line edit exists when initialize() runs, so
    // this check needs no waiting.
    QCOMPARE(fontCombo.lineEdit()->focusPolicy(), Qt::NoFocus);
}

// Registers the statically linked plug-in at start-up. Without a reference like this the linker
// may leave it out.
Q_IMPORT_PLUGIN(CompiledInPlugin)

QTEST_MAIN(TestWidgetFactory)
#include "tst_widgetfactory.moc"
