// The form window's state (file name, modified state, resource files,
// widgets under a point, containers, tools), its cursor and the rule that
// keeps object names unique.

#include "formeditortest.h"

#include "formwindowcursor.h"
#include "qdesignerformwindowtoolinterface.h"
#include "widgetselection.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>

using namespace fetest;
using namespace qdesigner_internal;

namespace {

// Three 40 by 40 rectangles in one row with gaps of 40. The numbers are relied on below: a must
// return to (20, 20, 40, 40) after an undo, the point (300, 20) must miss all three, and the
// cursor test expects c at index 3, so the order counts too.
const QList<WidgetSpec> threeRectangles = {
    { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(20, 20, 40, 40) },
    { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(100, 20, 40, 40) },
    { QStringLiteral("rectangle"), QStringLiteral("c"), QRect(180, 20, 40, 40) },
};

// A container on the screen with the rectangle "a" inside it.
QWidget *addFrameWithChild(Editor &e, FormWindow *fw, QWidget **child)
{
    // The frame starts at y 100 while the rectangles end at y 59, so it covers none of them. The
    // form must have been built with a widget named "a", which is looked up by name and then
    // moved.
    QWidget *frame = addFrame(e, fw, fw->mainContainer(), QStringLiteral("frame"), QRect(200, 100, 150, 150));
    *child = widgetNamed(fw, QStringLiteral("a"));
    moveInto(e, *child, frame, QRect(10, 10, 40, 40));
    return frame;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every test builds its own Editor, so no
// form, selection or undo history passes from one to the next.
class FormWindowStateTest : public QObject
{
    Q_OBJECT
private slots:
    void fileNameSignalsOnChange();
    void modifiedStateFollowsTheUndoStack();
    void resourceFiles();
    void widgetAtAndContainers();
    void containersGetADottedFrame();
    void managingSignals();
    void toolIndexesAreChecked();
    void closingAFormLeavesTheManager();
    void resizeBurstGivesOneGeometrySignal();
    void doubleClickActivatesASelectedWidget();

    void cursorOnAnEmptyForm();
    void cursorWrapsAround();
    void cursorStandsForTheMainContainer();
    void cursorRefusesUnknownMoves();

    void uniqueNames_data();
    void uniqueNames();
    void nameFromTheClass();
};

void FormWindowStateTest::fileNameSignalsOnChange()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    // The spy is attached after the form is loaded, so only the two calls below can count. The
    // second passes the same name and must stay silent.
    QSignalSpy spy(fw, &QDesignerFormWindowInterface::fileNameChanged);
    fw->setFileName(QStringLiteral("/tmp/p/s1.xml"));
    fw->setFileName(QStringLiteral("/tmp/p/s1.xml"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(fw->absoluteDir().absolutePath(), QStringLiteral("/tmp/p"));
}

void FormWindowStateTest::modifiedStateFollowsTheUndoStack()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QUndoStack *stack = fw->commandHistory();
    QVERIFY(!fw->isDirty());

    fw->pushGeometryChange(a, QRect(30, 30, 40, 40));
    QVERIFY(fw->isDirty());
    // Marks the state after the push as the saved one. Undo then moves away from it and makes the
    // form dirty, and redo comes back to it and makes the form clean again.
    fw->setDirty(false);
    stack->undo();
    QVERIFY(fw->isDirty());
    stack->redo();
    QVERIFY(!fw->isDirty());

    // An undo, then a new command: the saved state is lost for good.
    stack->undo();
    // Begin and end wrap the change in one step, so the single undo below takes it back. Pushing
    // after an undo also discards the redo branch, and with it the state marked as saved.
    fw->beginCommand(QStringLiteral("other"));
    fw->pushGeometryChange(a, QRect(50, 50, 40, 40));
    fw->endCommand();
    stack->undo();
    QVERIFY(fw->isDirty());
    // The rectangle is back where it was loaded, yet the form is dirty: the saved state had it at
    // (30, 30), and that state can no longer be reached.
    QCOMPARE(a->geometry(), QRect(20, 20, 40, 40));

    // setDirty(true) holds until the index changes again.
    fw->setDirty(false);
    // No command is pushed here, so the form has to turn dirty although the undo stack still
    // stands at its clean index.
    fw->setDirty(true);
    QVERIFY(fw->isDirty());
}

void FormWindowStateTest::resourceFiles()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    QSignalSpy spy(fw, &QDesignerFormWindowInterface::resourceFilesChanged);
    fw->addResourceFile(QStringLiteral("a.qrc"));
    fw->addResourceFile(QStringLiteral("a.qrc"));
    QCOMPARE(fw->resourceFiles(), QStringList() << QStringLiteral("a.qrc"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(fw->isDirty());
    fw->setDirty(false);
    // Removing a file that was never added must neither dirty the form nor emit. The final count
    // of 2 is therefore one real add and one real removal.
    fw->removeResourceFile(QStringLiteral("b.qrc"));
    QVERIFY(!fw->isDirty());
    fw->removeResourceFile(QStringLiteral("a.qrc"));
    QVERIFY(fw->resourceFiles().isEmpty());
    QCOMPARE(spy.count(), 2);
}

void FormWindowStateTest::widgetAtAndContainers()
{
    Editor e;
    // The screen is 400 by 300 within a form window of 500 by 400. That leaves a strip on the
    // right and at the bottom, where (450, 350) hits the form window and not the screen.
    FormWindow *fw = e.newForm(screenXml(threeRectangles, QSize(400, 300)), QSize(500, 400));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    QWidget *a = nullptr;
    QWidget *frame = addFrameWithChild(e, fw, &a);
    QWidget *window = fw->mainContainer();
    // The main container fills the form window.
    window->setFixedSize(400, 300);

    QCOMPARE(fw->widgetAt(formPos(fw, b)), b);
    QCOMPARE(fw->widgetAt(QPoint(300, 20)), window);
    QCOMPARE(fw->widgetAt(QPoint(450, 350)), static_cast<QWidget *>(fw));

    // A handle stands for what lies below it.
    fw->selectWidget(b, true);
    // The handle's place is worked out from b's origin in form window coordinates and b's size.
    // The extra (4, 4) moves the point from the handle's corner to its inside.
    const QPoint onHandle = WidgetSelection::handlePosition(WidgetHandle::HandleTopLeft, b->mapTo(fw, QPoint(0, 0)),
                                                            b->size())
        + QPoint(4, 4);
    // Makes sure that a handle really is the topmost child at this point. Without this check the
    // next line could pass just by hitting b directly.
    QVERIFY(qobject_cast<WidgetHandle *>(fw->childAt(onHandle)));
    QCOMPARE(fw->widgetAt(onHandle), b);

    // A plain widget yields the container around it, the main container yields itself, and the
    // form window, which lies outside the main container, yields null.
    QCOMPARE(fw->findContainer(a, false), frame);
    QCOMPARE(fw->findContainer(b, false), window);
    QCOMPARE(fw->findContainer(window, false), window);
    QCOMPARE(fw->findContainer(fw, false), nullptr);
    QCOMPARE(fw->containerAt(formPos(fw, a)), frame);
}

void FormWindowStateTest::containersGetADottedFrame()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QWidget *a = nullptr;
    QWidget *frame = addFrameWithChild(e, fw, &a);

    QImage image(frame->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // With empty render flags neither the window background nor the children are drawn. Pixels the
    // frame does not paint itself keep the white fill, which makes the outline easy to detect.
    frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The outline darkens the outermost pixels, not the inside.
    int darkened = 0;
    for (int x = 0; x < image.width(); ++x)
        darkened += qGray(image.pixel(x, 0)) < 255;
    // A dotted line leaves gaps, so a full row cannot be demanded. For the frame's width of 150
    // more than 37 dark pixels are needed; on failure the count is printed.
    QVERIFY2(darkened > image.width() / 4, qPrintable(QString::number(darkened)));
    QCOMPARE(qGray(image.pixel(70, 100)), 255);
}

void FormWindowStateTest::managingSignals()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    // A stack object with a parent: it is declared after the Editor, so it is destroyed first and
    // leaves its parent before the parent deletes its children.
    QWidget extra(fw->mainContainer());
    QSignalSpy managed(fw, &QDesignerFormWindowInterface::widgetManaged);
    QSignalSpy aboutToUnmanage(fw, &QDesignerFormWindowInterface::aboutToUnmanageWidget);
    fw->manageWidget(&extra);
    fw->manageWidget(&extra);
    QCOMPARE(managed.count(), 1);
    QVERIFY(fw->isManaged(&extra));
    QVERIFY(e.core->metaDataBase()->item(&extra));
    // Selected on purpose, so that unmanaging has to drop the widget from the selection as well as
    // from the meta database, after which the main container is the current widget again.
    fw->selectWidget(&extra, true);
    fw->unmanageWidget(&extra);
    fw->unmanageWidget(&extra);
    QCOMPARE(aboutToUnmanage.count(), 1);
    QVERIFY(!fw->isWidgetSelected(&extra));
    QVERIFY(!e.core->metaDataBase()->item(&extra));
    QCOMPARE(fw->currentEditWidget(), fw->mainContainer());
}

void FormWindowStateTest::toolIndexesAreChecked()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    QCOMPARE(fw->toolCount(), 1);
    QCOMPARE(fw->currentTool(), 0);
    QVERIFY(!fw->tool(1));
    QVERIFY(!fw->tool(-1));
    QSignalSpy toolChanged(fw, &QDesignerFormWindowInterface::toolChanged);
    // The expected message has to be announced before the call that prints it. Qt Test also fails
    // the test if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "FormWindowWidgetStack::setCurrentTool(): invalid index: 5");
    fw->setCurrentTool(5);
    // Tool 0 is already current, so neither this call nor the refused index 5 may emit
    // toolChanged.
    fw->setCurrentTool(0);
    QCOMPARE(fw->currentTool(), 0);
    QCOMPARE(toolChanged.count(), 0);
    QCOMPARE(fw->tool(0)->editor(), fw->mainContainer());
}

void FormWindowStateTest::closingAFormLeavesTheManager()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QSignalSpy removed(e.manager, &QDesignerFormWindowManagerInterface::formWindowRemoved);
    QCOMPARE(e.manager->formWindowCount(), 1);
    // The form is deleted directly and not through the manager, which must still emit the removal
    // once and forget its active form. The pointer fw must not be used after this.
    delete fw;
    QCOMPARE(removed.count(), 1);
    QCOMPARE(e.manager->formWindowCount(), 0);
    QVERIFY(!e.manager->activeFormWindow());
}

void FormWindowStateTest::resizeBurstGivesOneGeometrySignal()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    QSignalSpy geometry(fw, &QDesignerFormWindowInterface::geometryChanged);
    // The three resizes follow one another without returning to the event loop, so they can be
    // merged into one signal that is delivered later.
    for (int width : { 410, 420, 430 })
        fw->resize(width, 300);
    QVERIFY(geometry.wait(2000));
    // Leaves time for a surplus second signal to arrive; without it the count would be checked as
    // soon as the first one came in.
    QTest::qWait(50);
    QCOMPARE(geometry.count(), 1);
}

void FormWindowStateTest::doubleClickActivatesASelectedWidget()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    QSignalSpy activated(fw, &QDesignerFormWindowInterface::activated);
    // The plain click selects a, so the double click that follows reaches a widget that is already
    // selected.
    click(a, QPoint(5, 5));
    sendMouse(a, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    release(a, QPoint(5, 5));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().value<QWidget *>(), a);
    QCOMPARE(fw->mouseState(), FormWindow::NoMouseState);

    // A double click that reaches an unselected widget activates nothing.
    sendMouse(b, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // The state lasts until the button is released. The double click on b neither activates nor
    // selects it.
    QCOMPARE(fw->mouseState(), FormWindow::MouseDoubleClicked);
    release(b, QPoint(5, 5));
    QCOMPARE(activated.count(), 1);
    QVERIFY(!fw->isWidgetSelected(b));
}

// ---------------------------------------------------------------- cursor

void FormWindowStateTest::cursorOnAnEmptyForm()
{
    Editor e;
    // The form comes straight from the manager and no screen is loaded into it, so the cursor has
    // no widgets and each call has to cope with an empty list.
    auto *fw = static_cast<FormWindow *>(e.manager->createFormWindow(nullptr));
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    QCOMPARE(cursor->widgetCount(), 0);
    QVERIFY(!cursor->movePosition(QDesignerFormWindowCursorInterface::Next));
    cursor->setPosition(0);
    QVERIFY(!cursor->hasSelection());
    QVERIFY(!cursor->widget(0));
}

void FormWindowStateTest::cursorWrapsAround()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    // The screen window is managed first, then the widgets.
    QCOMPARE(cursor->widgetCount(), 4);
    QCOMPARE(cursor->widget(0), fw->mainContainer());
    QWidget *a = cursor->widget(1);
    QWidget *c = cursor->widget(3);
    QCOMPARE(c->objectName(), QStringLiteral("c"));

    // The main container is current: position 0 whether it counts or not.
    QCOMPARE(cursor->position(), 0);
    cursor->setPosition(3);
    QCOMPARE(cursor->current(), c);
    QCOMPARE(cursor->position(), 3);
    // Next from the last index, 3, wraps to 0. Further down, Prev from 0 wraps to 3, which is c.
    QVERIFY(cursor->movePosition(QDesignerFormWindowCursorInterface::Next));
    QCOMPARE(cursor->position(), 0);
    QVERIFY(cursor->movePosition(QDesignerFormWindowCursorInterface::Next));
    QCOMPARE(cursor->current(), a);
    // A move without KeepAnchor replaces the selection: only a is left, although c was selected
    // before.
    QCOMPARE(fw->selectedWidgetList(), QList<QWidget *>() << a);
    cursor->setPosition(0);
    QVERIFY(cursor->movePosition(QDesignerFormWindowCursorInterface::Prev));
    QCOMPARE(cursor->current(), c);
    // KeepAnchor adds to the selection.
    QVERIFY(cursor->movePosition(QDesignerFormWindowCursorInterface::Prev,
                                 QDesignerFormWindowCursorInterface::KeepAnchor));
    QCOMPARE(fw->selectedWidgetList().size(), 2);
    // An index beyond the widgets means the first.
    cursor->setPosition(17);
    QCOMPARE(cursor->position(), 0);
}

void FormWindowStateTest::cursorStandsForTheMainContainer()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    // With nothing selected, hasSelection says no while the count is still 1: the main container
    // stands in. It is also the answer for an index out of range, such as 5.
    QVERIFY(!cursor->hasSelection());
    QCOMPARE(cursor->selectedWidgetCount(), 1);
    QCOMPARE(cursor->selectedWidget(0), fw->mainContainer());
    QCOMPARE(cursor->selectedWidget(5), fw->mainContainer());

    cursor->setProperty(QStringLiteral("hmi_bkcolor"), QColor(1, 2, 3));
    QCOMPARE(hmiValue(fw->mainContainer(), QStringLiteral("bkcolor")).value<QColor>(), QColor(1, 2, 3));

    // Every selected widget, as one step.
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    fw->selectWidget(a);
    fw->selectWidget(b);
    // Taken after the selection is made, so that the counts below measure the property commands:
    // one for both widgets together, then one more for the reset.
    const int before = fw->commandHistory()->count();
    cursor->setProperty(QStringLiteral("hmi_fillcolor"), QColor(9, 9, 9));
    QCOMPARE(fw->commandHistory()->count(), before + 1);
    QCOMPARE(hmiValue(a, QStringLiteral("fillcolor")).value<QColor>(), QColor(9, 9, 9));
    QCOMPARE(hmiValue(b, QStringLiteral("fillcolor")).value<QColor>(), QColor(9, 9, 9));

    cursor->resetWidgetProperty(a, QStringLiteral("hmi_fillcolor"));
    QCOMPARE(fw->commandHistory()->count(), before + 2);

    // An unknown property is only reported in a debug message. No command is pushed, so the count
    // stays at before + 2.
    QTest::ignoreMessage(QtDebugMsg, "Unable to set property  \"nosuch\" .");
    cursor->setWidgetProperty(a, QStringLiteral("nosuch"), 1);
    QTest::ignoreMessage(QtDebugMsg, "Unable to reset property  \"nosuch\" .");
    cursor->resetWidgetProperty(a, QStringLiteral("nosuch"));
    QCOMPARE(fw->commandHistory()->count(), before + 2);
}

void FormWindowStateTest::cursorRefusesUnknownMoves()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml(threeRectangles));
    QDesignerFormWindowCursorInterface *cursor = fw->cursor();
    fw->selectWidget(widgetNamed(fw, QStringLiteral("b")));
    // Moves other than Next and Prev. A refused move also clears the selection, which is why b is
    // selected again on every pass.
    for (int op : { 0, 1, 2, 5, 8 }) {
        fw->selectWidget(widgetNamed(fw, QStringLiteral("b")));
        QVERIFY(!cursor->movePosition(QDesignerFormWindowCursorInterface::MoveOperation(op)));
        QVERIFY(!cursor->hasSelection());
    }
}

// ---------------------------------------------------------------- names

void FormWindowStateTest::uniqueNames_data()
{
    // The column names must match the QFETCH names in uniqueNames(), which runs once for each row
    // added here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("free") << QStringLiteral("pump") << QStringLiteral("pump");
    // Both label and label_2 are taken, so the first free number is 3.
    QTest::newRow("taken twice over") << QStringLiteral("label") << QStringLiteral("label_3");
    QTest::newRow("numbered") << QStringLiteral("label_7") << QStringLiteral("label_8");
    // Digits count as a number only after an underscore. label7 is thus a whole name and gets _2,
    // whereas label_7 is counted up to label_8.
    QTest::newRow("digits without underscore") << QStringLiteral("label7") << QStringLiteral("label7_2");
    // An underscore with nothing behind it counts as number 0, so the next name is label_1.
    QTest::newRow("trailing underscore") << QStringLiteral("label_") << QStringLiteral("label_1");
    QTest::newRow("a digit alone") << QStringLiteral("5") << QStringLiteral("5_2");
    QTest::newRow("underscore digit") << QStringLiteral("_5") << QStringLiteral("_6");
    QTest::newRow("window") << QStringLiteral("window") << QStringLiteral("window_2");
    QTest::newRow("int") << QStringLiteral("int") << QStringLiteral("int_2");
    QTest::newRow("NULL") << QStringLiteral("NULL") << QStringLiteral("NULL_2");
    QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("null_2");
    QTest::newRow("finality") << QStringLiteral("finality") << QStringLiteral("finality_2");
    QTest::newRow("synchronized") << QStringLiteral("synchronized") << QStringLiteral("synchronized_2");
    // Reserved names are compared with case: int is refused above, Int is free.
    QTest::newRow("Int") << QStringLiteral("Int") << QStringLiteral("Int");
    QTest::newRow("finally") << QStringLiteral("finally") << QStringLiteral("finally");
    // The widget being named does not clash with itself, so it can keep the name it already has.
    QTest::newRow("own name") << QStringLiteral("self") << QStringLiteral("self");
    QTest::newRow("unmanaged inner part") << QStringLiteral("inner") << QStringLiteral("inner");
    // The digits exceed a signed 64-bit integer, so they are not counted up but kept as part of
    // the name, and _2 is appended.
    QTest::newRow("digits beyond a counter") << QStringLiteral("n_12345678901234567890")
                                             << QStringLiteral("n_12345678901234567890_2");
}

void FormWindowStateTest::uniqueNames()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    Editor e;
    QList<WidgetSpec> widgets;
    for (const char *taken : { "label", "label_2", "label_7", "label7", "label_", "5", "_5", "self",
                               "n_12345678901234567890" })
        widgets.append({ QStringLiteral("rectangle"), QLatin1String(taken), QRect(0, 0, 10, 10) });
    FormWindow *fw = e.newForm(screenXml(widgets));
    // Pins the size of the reserved list, so adding or dropping a name there means changing this
    // number too.
    QCOMPARE(reservedNames().size(), 83);

    QWidget *self = widgetNamed(fw, QStringLiteral("self"));
    // A child that is never handed to manageWidget, so its name does not block others, as the row
    // for "inner" expects.
    QWidget inner(self);
    inner.setObjectName(QStringLiteral("inner"));

    QString candidate = name;
    // The name is passed by reference and rewritten in place. The result tells whether it was
    // already free: for "label" it is false and candidate becomes label_3.
    const bool unchanged = makeNameUnique(fw, self, candidate, true);
    QCOMPARE(candidate, result);
    QCOMPARE(unchanged, name == result);

    // Without the change allowed the name stays as it was.
    QString kept = name;
    QCOMPARE(makeNameUnique(fw, self, kept, false), name == result);
    QCOMPARE(kept, name);
}

void FormWindowStateTest::nameFromTheClass()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("frame"), QRect(0, 0, 10, 10) } }));
    // No object name is set here, so the expected one starts from the class: QFrame gives frame,
    // which the rectangle already holds, hence frame_2.
    QWidget *frame = e.core->widgetFactory()->createWidget(QStringLiteral("QFrame"), fw->mainContainer());
    fw->manageWidget(frame);
    fw->ensureUniqueObjectName(frame);
    QCOMPARE(frame->objectName(), QStringLiteral("frame_2"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(FormWindowStateTest)
#include "tst_formeditor_window.moc"
