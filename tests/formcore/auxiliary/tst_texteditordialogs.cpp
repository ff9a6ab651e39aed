/*
 * Drives the plain and rich text dialogs and the rich text editor's tool bar the way a user would.
 * Modal calls block, so an answer is queued first and then pressed from within the dialog's event
 * loop. The dialogs reach an in-memory settings store through the core they are built on; one
 * dialog writes its geometry there when it is destroyed and the next one reads it, which is why
 * some tests use inner scopes. Tool bar tests trigger actions and read the editor's document, or
 * move the cursor and read the tool bar.
 */
#include <QtTest>

#include <memory>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolBar>

#include "memorysettings.h"
#include "plaintexteditor.h"
#include "savedgeometry.h"
#include "qdesignerformeditorinterface.h"
#include "richtexteditor.h"

using namespace qdesigner_internal;

namespace {

// Ok and Cancel click a button, Return and Escape are keys, and Close shuts the window. Only Ok
// and Return accept the dialog.
enum class Answer { Ok, Return, Cancel, Escape, Close };

// Answers the next modal dialog the way a user would.
void answerDialog(Answer answer, QString *seenText = nullptr)
{
    // Must be called before showDialog, which does not return until this lambda has closed the
    // dialog. The pointer is copied, so the string behind it has to live until then.
    QTimer::singleShot(0, qApp, [answer, seenText] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Read before the dialog is closed, to capture what the user would see. The string stays
        // as it was if the dialog has no plain text edit.
        if (seenText) {
            if (auto *plain = dialog->findChild<QPlainTextEdit *>())
                *seenText = plain->toPlainText();
        }
        auto *box = dialog->findChild<QDialogButtonBox *>();
        switch (answer) {
        case Answer::Ok:
            box->button(QDialogButtonBox::Ok)->click();
            break;
        case Answer::Return:
            // The key goes to the dialog itself, where it presses the default button. Sent to the
            // text edit, it would add a line.
            QTest::keyClick(dialog, Qt::Key_Return);
            break;
        case Answer::Cancel:
            box->button(QDialogButtonBox::Cancel)->click();
            break;
        case Answer::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Answer::Close:
            dialog->close();
            break;
        }
    });
}

// Declare this before the dialogs built on its core. Locals are destroyed in reverse order, so the
// settings are still there when a dialog stores its geometry on destruction.
struct CoreFixture
{
    QDesignerFormEditorInterface core;
    // Kept as a pointer so that tests can prepare and inspect the stored values directly.
    MemorySettings *settings = new MemorySettings;
    CoreFixture() { core.setSettingsManager(settings); }
};

// Looks through all descendants for an exact match of the text and returns the first one, or null
// when there is none.
QAction *toolAction(QWidget *root, const QString &text)
{
    for (QAction *a : root->findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class tst_TextEditorDialogs : public QObject
{
    Q_OBJECT
private slots:
    void plainTextResult_data();
    void plainTextResult();
    void plainTextGeometryRemembered();
    void richTextLoadsAndReturns();
    void richTextDefaultFont();
    void richTextGeometryAndButtons();
    void restoredGeometryWithinTheScreen_data();
    void restoredGeometryWithinTheScreen();
    void colourAppliesToWholeText();
    void superscriptTurnsSubscriptOff();
    void lineSpaceOnSecondParagraph();
    void toolBarFollowsEditor();
    void sizeAndFamilyInputs();
};

void tst_TextEditorDialogs::plainTextResult_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("result");

    QTest::newRow("OK") << Answer::Ok << int(QDialog::Accepted);
    QTest::newRow("Return") << Answer::Return << int(QDialog::Accepted);
    QTest::newRow("Cancel") << Answer::Cancel << int(QDialog::Rejected);
    QTest::newRow("Escape") << Answer::Escape << int(QDialog::Rejected);
    QTest::newRow("closed") << Answer::Close << int(QDialog::Rejected);
}

void tst_TextEditorDialogs::plainTextResult()
{
    QFETCH(Answer, answer);
    QFETCH(int, result);

    CoreFixture f;
    PlainTextEditorDialog dialog(&f.core);
    QCOMPARE(dialog.windowTitle(), QString("Edit text"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    dialog.setText("first line\nsecond line");
    QFont font("Monospace", 13);
    dialog.setDefaultFont(font);
    QCOMPARE(dialog.findChild<QPlainTextEdit *>()->font().pointSize(), 13);
    QString seen;
    answerDialog(answer, &seen);
    QCOMPARE(dialog.showDialog(), result);
    QCOMPARE(seen, QString("first line\nsecond line"));
    // Still two lines after the Return row, so the key did not reach the text.
    QCOMPARE(dialog.findChild<QPlainTextEdit *>()->document()->blockCount(), 2);
    // The text can be read even after a rejection, so a caller has to go by the result of
    // showDialog before using it.
    QCOMPARE(dialog.text(), QString("first line\nsecond line"));
}

void tst_TextEditorDialogs::plainTextGeometryRemembered()
{
    CoreFixture f;
    QSize defaultSize;
    {
        PlainTextEditorDialog first(&f.core);
        // Nothing is stored while the dialog exists. The end of this scope destroys it, and that
        // writes the entry checked below.
        QVERIFY(!f.settings->contains("PlainTextDialog/Geometry"));
        defaultSize = first.size();
        // The uneven extra size cannot be mistaken for the default when the second dialog opens.
        first.resize(defaultSize + QSize(123, 45));
    }
    QVERIFY(f.settings->values.contains("PlainTextDialog/Geometry"));
    PlainTextEditorDialog second(&f.core);
    QCOMPARE(second.size(), defaultSize + QSize(123, 45));
}

void tst_TextEditorDialogs::richTextLoadsAndReturns()
{
    CoreFixture f;
    RichTextEditorDialog dialog(&f.core);
    auto *editor = dialog.findChild<RichTextEditor *>();
    QVERIFY(editor);
    // With rich text turned off for input, pasted text loses its formatting. Formatted text can
    // still be set from code, as the next step does.
    QVERIFY(!editor->acceptRichText());

    dialog.setText("plain <b>bold</b> words");
    QCOMPARE(dialog.text(Qt::PlainText), QString("plain bold words"));
    QVERIFY(dialog.text(Qt::AutoText).contains("font-weight"));
    // The value 3 is none of PlainText, RichText and AutoText, which are 0, 1 and 2, and the
    // editor then answers with plain text.
    QCOMPARE(editor->text(Qt::TextFormat(3)), QString("plain bold words"));

    // A lone less-than sign followed by a blank is plain text.
    dialog.setText("a < b");
    QCOMPARE(dialog.text(Qt::PlainText), QString("a < b"));
    // In HTML the sign has to be escaped. AutoText also answers with a whole HTML document here,
    // although the text carries no formatting.
    QVERIFY(dialog.text(Qt::RichText).contains("&lt;"));
    QVERIFY(dialog.text(Qt::AutoText).startsWith("<!DOCTYPE"));
}

void tst_TextEditorDialogs::richTextDefaultFont()
{
    CoreFixture f;
    RichTextEditorDialog dialog(&f.core);
    auto *editor = dialog.findChild<RichTextEditor *>();
    QFont pixelFont("Sans");
    pixelFont.setPixelSize(30);
    QSignalSpy changed(editor, &QTextEdit::textChanged);
    dialog.setDefaultFont(pixelFont);
    QCOMPARE(editor->document()->defaultFont().pixelSize(), 30);
    // A font set in pixels returns -1 as its point size, so the expected value comes from
    // QFontInfo. That is a whole number, hence the rounding.
    QCOMPARE(qRound(editor->fontPointSize()), QFontInfo(pixelFont).pointSize());
    QVERIFY(changed.size() >= 1);

    QFont pointFont("Sans", 17);
    dialog.setDefaultFont(pointFont);
    QCOMPARE(editor->fontPointSize(), 17.0);
}

void tst_TextEditorDialogs::richTextGeometryAndButtons()
{
    CoreFixture f;
    QSize enlarged;
    {
        RichTextEditorDialog first(&f.core);
        auto *box = first.findChild<QDialogButtonBox *>();
        QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QString("&OK"));
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QString("&Cancel"));
        QVERIFY(box->button(QDialogButtonBox::Ok)->isDefault());
        first.setText("keep me");
        // The same dialog is rejected and then accepted, which shows that it can be opened again
        // after either result.
        answerDialog(Answer::Cancel);
        QCOMPARE(first.showDialog(), int(QDialog::Rejected));
        answerDialog(Answer::Ok);
        QCOMPARE(first.showDialog(), int(QDialog::Accepted));
        // Measured after both runs, because showing a dialog can still change its size.
        enlarged = first.size() + QSize(50, 60);
        first.resize(enlarged);
    }
    RichTextEditorDialog second(&f.core);
    QCOMPARE(second.size(), enlarged);
}

void tst_TextEditorDialogs::restoredGeometryWithinTheScreen_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QSize>("savedScreen");
    QTest::addColumn<qreal>("savedScale");
    QTest::addColumn<QRect>("saved");

    // Each case runs for both dialogs, and the prefix keeps the row names apart.
    for (const bool rich : { false, true }) {
        const QString kind = rich ? QStringLiteral("rich text: ") : QStringLiteral("plain text: ");
        QTest::newRow(qPrintable(kind + "larger than the screen")) << rich << QSize(2560, 1600) << 1.0
                                                                   << QRect(300, 200, 1900, 1300);
        // 2000 + 520 and 1200 + 380 end at 2520 and 1580. That fits on the saved screen of 2560 by
        // 1600 but lies outside a smaller one.
        QTest::newRow(qPrintable(kind + "past the right and bottom edges")) << rich << QSize(2560, 1600) << 1.0
                                                                            << QRect(2000, 1200, 520, 380);
        QTest::newRow(qPrintable(kind + "saved at 200 %")) << rich << QSize(1600, 1000) << 2.0
                                                           << QRect(200, 100, 560, 380);
        // An empty size: this screen's own; the dialog was moved past its
        // right and bottom edges.
        QTest::newRow(qPrintable(kind + "this screen, past its edges")) << rich << QSize() << 1.0
                                                                        << QRect(-260, -190, 520, 380);
    }
}

// A text dialog whose remembered geometry was saved on another screen,
// larger or at another scale, opens within the available area of this
// one.
void tst_TextEditorDialogs::restoredGeometryWithinTheScreen()
{
    QFETCH(bool, rich);
    QFETCH(QSize, savedScreen);
    QFETCH(qreal, savedScale);
    QFETCH(QRect, saved);

    // Comes before savedWindow, which builds the geometry from the same two variables.
    placeOnThisScreen(savedScreen, saved);
    CoreFixture f;
    const QByteArray geometry = savedWindow(savedScreen, savedScale, saved, false).geometry;
    QVERIFY(!geometry.isEmpty());
    // Stored before the dialog is built, under the key that this kind of dialog uses.
    f.settings->values.insert(QLatin1String(rich ? "RichTextDialog/Geometry" : "PlainTextDialog/Geometry"), geometry);
    // The type is chosen at run time, so a pointer to the common base is held. It is declared
    // after the fixture and therefore destroyed before it.
    std::unique_ptr<QDialog> dialog;
    if (rich)
        dialog = std::make_unique<RichTextEditorDialog>(&f.core);
    else
        dialog = std::make_unique<PlainTextEditorDialog>(&f.core);
    dialog->show();
    // The window frame is known only once the window is on the screen, and the checks below depend
    // on it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect area = dialog->screen()->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(frameInArea(frame, area)));
    // As large as it was, where the screen has room for it.
    const QSize room = area.size().shrunkBy(dialog->windowHandle()->frameMargins());
    // With room for 1280 by 770, a saved 1900 by 1300 becomes 1280 by 770, while 520 by 380 stays
    // as it was. The minimum size is applied last, so it wins over both.
    QCOMPARE(dialog->size(), saved.size().boundedTo(room).expandedTo(dialog->minimumSize()));
    dialog->reject();
}

void tst_TextEditorDialogs::colourAppliesToWholeText()
{
    CoreFixture f;
    RichTextEditorDialog dialog(&f.core);
    auto *editor = dialog.findChild<RichTextEditor *>();
    dialog.setText("one two three");
    QTextCursor cursor = editor->textCursor();
    // Positions 4 to 7 select the word two, so a colour on the other words cannot come from the
    // selection alone.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    QAction *colorAction = toolAction(&dialog, "Text Color");
    QVERIFY(colorAction);
    // Queued before trigger(), which blocks until the colour dialog is closed.
    QTimer::singleShot(0, qApp, [] {
        auto *colorDialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(colorDialog);
        colorDialog->setCurrentColor(QColor(200, 10, 10));
        colorDialog->accept();
    });
    colorAction->trigger();

    QVERIFY(editor->textCursor().hasSelection());
    QCOMPARE(editor->textCursor().selectedText(), QString("one two three"));
    // A cursor's format is that of the character before it. Positions 1, 5 and 10 therefore read a
    // letter of one, two and three.
    for (int pos : {1, 5, 10}) {
        QTextCursor probe(editor->document());
        probe.setPosition(pos);
        QCOMPARE(probe.charFormat().foreground().color(), QColor(200, 10, 10));
    }
}

void tst_TextEditorDialogs::superscriptTurnsSubscriptOff()
{
    CoreFixture f;
    RichTextEditorDialog dialog(&f.core);
    auto *editor = dialog.findChild<RichTextEditor *>();
    QAction *super = toolAction(&dialog, "Superscript");
    QAction *sub = toolAction(&dialog, "Subscript");
    sub->trigger();
    QVERIFY(sub->isChecked());
    // A character has a single vertical alignment, so switching on one of the two actions has to
    // uncheck the other.
    super->trigger();
    QVERIFY(super->isChecked());
    QVERIFY(!sub->isChecked());
    // Without any text, the actions set only the format for what is typed next. Inserting text
    // makes that format visible in the document.
    editor->insertPlainText("up");
    QTextCursor probe(editor->document());
    probe.setPosition(1);
    QCOMPARE(probe.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);

    QAction *bold = toolAction(&dialog, "Bold");
    bold->trigger();
    QCOMPARE(editor->fontWeight(), int(QFont::Bold));
    bold->trigger();
    QCOMPARE(editor->fontWeight(), int(QFont::Normal));
}

void tst_TextEditorDialogs::lineSpaceOnSecondParagraph()
{
    CoreFixture f;
    RichTextEditorDialog dialog(&f.core);
    auto *editor = dialog.findChild<RichTextEditor *>();
    editor->setPlainText("first\nsecond");
    QTextCursor cursor = editor->textCursor();
    // The word first and its line break take positions 0 to 5, so 8 lies inside the second
    // paragraph.
    cursor.setPosition(8);
    editor->setTextCursor(cursor);
    dialog.findChild<QSpinBox *>()->setValue(10);
    QCOMPARE(editor->document()->findBlockByNumber(1).blockFormat().topMargin(), 10.0);
    // The margin belongs to the paragraph with the cursor, so the first one keeps 0.
    QCOMPARE(editor->document()->findBlockByNumber(0).blockFormat().topMargin(), 0.0);

    // Back in the first paragraph the spin box shows its margin.
    cursor.setPosition(1);
    editor->setTextCursor(cursor);
    // Moving the cursor alone brings the value from 10 back to 0.
    QCOMPARE(dialog.findChild<QSpinBox *>()->value(), 0);
}

void tst_TextEditorDialogs::toolBarFollowsEditor()
{
    auto *editor = new RichTextEditor;
    // The bar gets no parent, so the test has to delete it itself.
    QToolBar *bar = editor->makeToolBar(nullptr);
    QVERIFY(bar->isEnabled());
    QAction *left = toolAction(bar, "Left Align");
    QAction *center = toolAction(bar, "Center");
    center->trigger();
    QCOMPARE(editor->alignment(), Qt::AlignCenter);
    left->trigger();
    QCOMPARE(editor->alignment(), Qt::AlignLeft);
    delete editor;
    // Called by name, so the method has to stay known to the meta-object system. With its editor
    // gone, the bar must disable itself and not use the deleted object.
    QMetaObject::invokeMethod(bar, "updateActions");
    QVERIFY(!bar->isEnabled());
    delete bar;
}

void tst_TextEditorDialogs::sizeAndFamilyInputs()
{
    auto *editor = new RichTextEditor;
    QToolBar *bar = editor->makeToolBar(nullptr);
    QComboBox *sizeCombo = nullptr;
    for (QComboBox *c : bar->findChildren<QComboBox *>()) {
        // QFontComboBox is a QComboBox too, so it has to be skipped to find the box for the size.
        if (!qobject_cast<QFontComboBox *>(c))
            sizeCombo = c;
    }
    QVERIFY(sizeCombo);
    QCOMPARE(sizeCombo->count(), QFontDatabase::standardSizes().size());
    const int index = sizeCombo->findText("24");
    QVERIFY(index >= 0);
    // Emitted by hand, because Qt sends this signal for a choice by the user and not for a change
    // made in code.
    emit sizeCombo->textActivated("24");
    QCOMPARE(editor->fontPointSize(), 24.0);
    emit sizeCombo->textActivated("big"); // not a number: nothing
    QCOMPARE(editor->fontPointSize(), 24.0);
    editor->insertPlainText("x");
    QCOMPARE(sizeCombo->currentText(), QString("24"));
    // The bar goes first here, the reverse of toolBarFollowsEditor, so both orders of destruction
    // are exercised.
    delete bar;
    delete editor;
}

// Creates the QApplication that widgets need before running the tests. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_TextEditorDialogs)
#include "tst_texteditordialogs.moc"
