// The in-place text editors of buttons (placement, alignment, typing
// through to the property of the whole selection, closing by Escape, by a
// selection change and with the edited widget's size) and the text dialog
// of plain-text edits, answered by the test.
#include "taskmenutest.h"

#include "button_taskmenu.h"
#include "inplace_editor.h"
#include "textedit_taskmenu.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QCommandLinkButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>

#include <functional>

using qdesigner_internal::ButtonTaskMenu;
using qdesigner_internal::InPlaceEditor;
using qdesigner_internal::TaskMenuInlineEditor;
using tmtest::Screen;

namespace {

// Opens the editor through the task menu's action of that text.
InPlaceEditor *startEditing(Screen &s, QWidget *w, const QString &actionText = QStringLiteral("Change text..."))
{
    // A menu that cannot be made gives null, so callers check the returned editor with QVERIFY
    // before they use it.
    auto *menu = s.taskMenu<ButtonTaskMenu>(w);
    if (!menu)
        return nullptr;
    // The loop has no early exit: an action whose text equals actionText exactly is triggered. A
    // text that fits none triggers nothing, and the result is then null unless an editor was
    // already open.
    for (QAction *a : menu->taskActions()) {
        if (a->text() == actionText)
            a->trigger();
    }
    // The starters are looked up as child objects of the menu because the action itself hands
    // nothing back. A menu can own more than one, for example for the text and the description of
    // a command link, and the first that reports an open editor is taken.
    const QList<TaskMenuInlineEditor *> starters = menu->findChildren<TaskMenuInlineEditor *>();
    for (TaskMenuInlineEditor *starter : starters) {
        if (starter->editor())
            return starter->editor();
    }
    return nullptr;
}

// Passes a null editor on as null. The tests use the result at once, so they must have verified
// the editor first.
QLineEdit *lineEditOf(InPlaceEditor *editor)
{
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}

// The area in which the style draws the button's text and icon, in the button's own coordinates.
// initFrom fills only the general part of the option (rectangle, state, font metrics), so the
// button-specific features keep their defaults.
QRect contentsArea(QAbstractButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
}

// Answers the next modal dialog once it is shown.
void answerDialog(const std::function<void(QDialog *)> &answer)
{
    // The timer has no parent and belongs to nobody after this function returns; it deletes itself
    // once it has answered a dialog.
    auto *timer = new QTimer;
    // Polling is needed because the trigger that opens a modal dialog does not return until the
    // dialog is closed. The timer still fires inside the dialog's own event loop, which is why
    // answerDialog has to be called before the trigger.
    timer->setInterval(10);
    // Timer and answer are captured by value, since the locals of this function are gone by the
    // time the slot runs.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, so that events handled while answering cannot fire
            // it a second time. It is deleted later and not at once, because this slot is running
            // on the timer's own signal and the lambda lives in that connection.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

} // namespace

// Each test builds a Screen of its own, so selection, command history and open editors do not
// carry over from one test to the next.
class tst_TaskMenuTextEditors : public QObject
{
    Q_OBJECT

private slots:
    void editorOverButton();
    void typingReachesSelection();
    void escapeKeepsText();
    void selectionChangeCloses();
    void followsResize();
    void alignment();
    void linkDescription();
    void plainTextDialog();
    void richTextDialog();
};

void tst_TaskMenuTextEditors::editorOverButton()
{
    Screen s;
    auto *b = s.add<QPushButton>(QStringLiteral("b1"), QRect(20, 20, 120, 40));
    b->setText(QStringLiteral("Hello"));
    s.select({ b });
    InPlaceEditor *editor = startEditing(s, b);
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), QStringLiteral("__qt__passive_m_editor"));
    QCOMPARE(editor->parentWidget(), b->window());
    QCOMPARE(b->window(), &s.host);
    QCOMPARE(editor->text(), QStringLiteral("Hello"));
    // The whole text is selected on opening, so the first key typed replaces it instead of adding
    // to it.
    QCOMPARE(lineEditOf(editor)->selectedText(), QStringLiteral("Hello"));
    // The editor is a child of the window, not of the button, so the button's contents rectangle
    // has to be moved into window coordinates before the two can be compared. The size needs no
    // change.
    const QRect area = contentsArea(b);
    QCOMPARE(editor->geometry(), QRect(b->mapTo(b->window(), area.topLeft()), area.size()));
    QVERIFY(editor->isVisible());
}

void tst_TaskMenuTextEditors::typingReachesSelection()
{
    Screen s;
    auto *b1 = s.add<QPushButton>(QStringLiteral("b1"), QRect(20, 20, 100, 30));
    auto *b2 = s.add<QPushButton>(QStringLiteral("b2"), QRect(20, 60, 100, 30));
    auto *b3 = s.add<QPushButton>(QStringLiteral("b3"), QRect(20, 100, 100, 30));
    s.select({ b1, b2, b3 });
    QUndoStack *stack = s.fw->commandHistory();
    // Read after the buttons are set up and selected, so that the difference later comes from
    // typing alone.
    const int commands = stack->count();
    // Only b1 is edited; b2 and b3 can get the text only through the selection.
    InPlaceEditor *editor = startEditing(s, b1);
    QVERIFY(editor);
    QTest::keyClick(lineEditOf(editor), Qt::Key_O);
    QCOMPARE(b1->text(), QStringLiteral("o"));
    QTest::keyClick(lineEditOf(editor), Qt::Key_K);
    // Every key reaches the property at once, on all three buttons.
    for (QPushButton *b : { b1, b2, b3 })
        QCOMPARE(b->text(), QStringLiteral("ok"));
    QVERIFY(editor->isVisible());
    // How many commands two keys make is left open; it is only required that there is something to
    // undo.
    QVERIFY(stack->count() > commands);
    // Going back to the old index undoes every command the typing made. The check reads b2, which
    // was never edited directly, to show that undo covers the selection too; its text was empty at
    // the start.
    stack->setIndex(commands);
    QCOMPARE(b2->text(), QString());
}

void tst_TaskMenuTextEditors::escapeKeepsText()
{
    Screen s;
    auto *b = s.add<QPushButton>(QStringLiteral("b1"), QRect(20, 20, 100, 30));
    s.select({ b });
    // A QPointer turns null when the editor is destroyed, which is what this test waits for; a
    // plain pointer would be left dangling.
    QPointer<InPlaceEditor> editor = startEditing(s, b);
    QVERIFY(editor);
    QTest::keyClicks(lineEditOf(editor), QStringLiteral("kept"));
    // The key goes to the editor widget itself, whereas the typing above went to the line edit
    // inside it.
    QTest::keyClick(editor.data(), Qt::Key_Escape);
    // The wait runs the event loop, so the editor may be destroyed at once or on a later pass.
    QTRY_VERIFY(!editor);
    // Escape closes the editor but takes nothing back, because each key had already been written
    // to the button.
    QCOMPARE(b->text(), QStringLiteral("kept"));
}

void tst_TaskMenuTextEditors::selectionChangeCloses()
{
    Screen s;
    auto *b1 = s.add<QPushButton>(QStringLiteral("b1"), QRect(20, 20, 100, 30));
    auto *b2 = s.add<QPushButton>(QStringLiteral("b2"), QRect(20, 60, 100, 30));
    s.select({ b1 });
    QPointer<InPlaceEditor> editor = startEditing(s, b1);
    QVERIFY(editor);
    // The new selection is in place before the signal is sent, so a listener that asks for the
    // selection finds b2 and not the edited b1.
    s.select({ b2 });
    s.fw->emitSelectionChanged();
    QTRY_VERIFY(!editor);
}

void tst_TaskMenuTextEditors::followsResize()
{
    Screen s;
    auto *b = s.add<QPushButton>(QStringLiteral("b1"), QRect(20, 20, 100, 30));
    s.select({ b });
    InPlaceEditor *editor = startEditing(s, b);
    QVERIFY(editor);
    const QRect before = editor->geometry();
    // From 100 by 30 to 140 by 50 the button grows by 40 and 20. The margins around the contents
    // stay the same, so the editor must grow by just that much with its top left corner unmoved.
    // The comparison follows directly, without a pass of the event loop.
    b->resize(140, 50);
    QCOMPARE(editor->geometry(), QRect(before.topLeft(), before.size() + QSize(40, 20)));
}

void tst_TaskMenuTextEditors::alignment()
{
    Screen s;
    auto *push = s.add<QPushButton>(QStringLiteral("push"), QRect(20, 20, 100, 30));
    auto *check = s.add<QCheckBox>(QStringLiteral("check"), QRect(20, 60, 100, 30));
    s.select({ push });
    InPlaceEditor *pushEditor = startEditing(s, push);
    QVERIFY(pushEditor);
    // The alignment also carries a vertical part; the mask leaves only the horizontal bits to
    // compare.
    QCOMPARE(lineEditOf(pushEditor)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    s.select({ check });
    InPlaceEditor *checkEditor = startEditing(s, check);
    QVERIFY(checkEditor);
    // A check box has its text beside the indicator, so its editor is not centred like that of a
    // push button.
    QCOMPARE(lineEditOf(checkEditor)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

// A command link has two texts, each with its own action. Typing into the description must leave
// the title alone, so both are checked.
void tst_TaskMenuTextEditors::linkDescription()
{
    Screen s;
    auto *link = s.add<QCommandLinkButton>(QStringLiteral("link"), QRect(20, 20, 160, 60));
    link->setText(QStringLiteral("title"));
    s.select({ link });
    InPlaceEditor *editor = startEditing(s, link, QStringLiteral("Change description..."));
    QVERIFY(editor);
    QTest::keyClick(lineEditOf(editor), Qt::Key_D);
    QCOMPARE(link->description(), QStringLiteral("d"));
    QCOMPARE(link->text(), QStringLiteral("title"));
}

void tst_TaskMenuTextEditors::plainTextDialog()
{
    Screen s;
    auto *edit = s.add<QPlainTextEdit>(QStringLiteral("pte"), QRect(20, 20, 160, 80));
    edit->setPlainText(QStringLiteral("abc"));
    s.select({ edit });
    auto *menu = s.taskMenu<qdesigner_internal::TextEditTaskMenu>(edit);
    QVERIFY(menu);
    QUndoStack *stack = s.fw->commandHistory();
    const int commands = stack->count();

    QString title;
    // Capturing title by reference is fine here, since the answer runs inside the trigger call
    // below while this function is still active.
    answerDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    // Returns only when the dialog has been closed, so the checks after it see the final state.
    menu->preferredEditAction()->trigger();
    QCOMPARE(title, QStringLiteral("Edit Text"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
    // A cancelled dialog must not leave a command behind, not even one without effect.
    QCOMPARE(stack->count(), commands);

    // Accepted unchanged: nothing; accepted with a new text: one command.
    answerDialog([](QDialog *dialog) { dialog->accept(); });
    menu->preferredEditAction()->trigger();
    QCOMPARE(stack->count(), commands);
    answerDialog([](QDialog *dialog) {
        // The dialog's text field is found by its type. If there were none, the dialog would be
        // accepted unchanged and the comparison below would fail.
        if (auto *text = dialog->findChild<QPlainTextEdit *>())
            text->setPlainText(QStringLiteral("new text"));
        dialog->accept();
    });
    menu->preferredEditAction()->trigger();
    QCOMPARE(edit->toPlainText(), QStringLiteral("new text"));
    QCOMPARE(stack->count(), commands + 1);
}

// The same menu class serves QTextEdit, but there the dialog edits HTML. The results are compared
// as plain text, so the markup around them does not matter.
void tst_TaskMenuTextEditors::richTextDialog()
{
    Screen s;
    auto *edit = s.add<QTextEdit>(QStringLiteral("te"), QRect(20, 20, 160, 80));
    edit->setPlainText(QStringLiteral("old"));
    s.select({ edit });
    auto *menu = s.taskMenu<qdesigner_internal::TextEditTaskMenu>(edit);
    QVERIFY(menu);
    QString title;
    answerDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    menu->preferredEditAction()->trigger();
    QCOMPARE(title, QStringLiteral("Edit HTML"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("old"));

    answerDialog([](QDialog *dialog) {
        if (auto *text = dialog->findChild<QTextEdit *>())
            text->setPlainText(QStringLiteral("rich"));
        dialog->accept();
    });
    menu->preferredEditAction()->trigger();
    QCOMPARE(edit->toPlainText(), QStringLiteral("rich"));
}

// The test class is declared in this source file and not in a header, so its generated meta-object
// code has to be included after it.
QTEST_MAIN(tst_TaskMenuTextEditors)
#include "tst_taskmenu_texteditors.moc"
