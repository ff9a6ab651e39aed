// The three binding dialogs of number, colour and text properties: what
// they show for a binding, what they hand back on OK, the question before
// a binding is emptied, and where picked variables and functions go.

#include "propertyeditortestkit.h"

#include "changecolorpropdlg.h"
#include "changenumberpropdlg.h"
#include "changetextpropdlg.h"
#include "hmifuncdlg.h"
#include "qhmidynproperty.h"
#include "qtcolorbutton.h"

#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>

using namespace petest;
using namespace qdesigner_internal;

namespace {

// Looks a widget up by object name at any depth below the dialog. A missing name or a wrong type
// ends the whole test program through qFatal, so callers use the pointer without a check. Renaming
// a widget in a dialog therefore stops the run at the first test that asks for it.
template <class T>
T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Together with box and radio this fixes the widget type for child, so a name that exists but
// belongs to another kind of widget also ends the run.
QLineEdit *line(QWidget *d, const char *name)
{
    return child<QLineEdit>(d, name);
}

QPlainTextEdit *box(QWidget *d, const char *name)
{
    return child<QPlainTextEdit>(d, name);
}

QRadioButton *radio(QWidget *d, const char *name)
{
    return child<QRadioButton>(d, name);
}

// Presses OK: true when the dialog closed accepted.
bool pressOk(QDialog *dialog)
{
    // The dialogs are never executed here, so the result code is all that tells whether accept
    // went through. It is reset first because a test may press OK twice on one dialog, and an
    // Accepted left from an earlier press would hide a refusal. accept is virtual, so the dialog's
    // own checks run, and a refusal leaves the Rejected set here.
    dialog->setResult(QDialog::Rejected);
    dialog->accept();
    return dialog->result() == QDialog::Accepted;
}

// Column 1 of both colour tables holds the button, column 0 the label or limit edit. The cast
// gives null when the cell has no such button, and the tests use the result unchecked.
QtColorButton *colorButton(QTableWidget *table, int row)
{
    return qobject_cast<QtColorButton *>(table->cellWidget(row, 1));
}

// Returns a new object that the caller must take over; the tests put it into a QHmiDynPropertyRef
// straight away.
QHmiDynProperty *scriptBinding(const QString &code)
{
    auto *binding = new QHmiDynProperty;
    binding->type = QStringLiteral("script");
    binding->code = code;
    return binding;
}

// Answers the function dialog with a function's text.
void answerFunction(ModalScript &script, const QString &text)
{
    // The text is captured by value because the handler runs later, when a test clicks the
    // function button. By then the string passed in, often a temporary, is gone.
    script.onDialog<HmiFuncDlg>([text](HmiFuncDlg *d) {
        d->funcOutput = text;
        d->done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. There is no common setup: each test builds
// its own dialogs, scripts and pickers, so it can be run alone.
class tst_PropEditorBindingDialogs : public QObject
{
    Q_OBJECT
private slots:
    void numberNewExpression();
    void numberEmptyingAsks_data();
    void numberEmptyingAsks();
    void numberScriptSwitchedToExpression();
    void numberUnknownTypeWord();
    void numberPickedTextsGoToTheChosenEdit();

    void colourDigitalByDefault();
    void colourEmptyExpression_data();
    void colourEmptyExpression();
    void colourAnalogRows();
    void colourAnalogLimitsMustBeNumbers_data();
    void colourAnalogLimitsMustBeNumbers();
    void colourKindsKeepWhatTheyOpenedWith();
    void colourScriptBinding();
    void colourPickedTextsGoToTheChosenEdit();

    void textNewIntegerBinding();
    void textWidthsPerKind();
    void textWidthsMustBeNumbers_data();
    void textWidthsMustBeNumbers();
    void textWidthsKeepWhatIsTypedAcrossKinds();
    void textScriptBinding();
    void textEmptyExpressionRemoves();
    void textPickedVariableGoesToTheScript();

    void bareNamesAtOk_data();
    void bareNamesAtOk();
};

// ---------------------------------------------------------------- number

void tst_PropEditorBindingDialogs::numberNewExpression()
{
    // A null binding stands for a property that has none yet. The dialog then opens on the
    // expression, and only the edit of the chosen kind is enabled.
    ChangeNumberPropDlg dialog(nullptr, nullptr);
    QVERIFY(radio(&dialog, "chkExp")->isChecked());
    QVERIFY(line(&dialog, "txtExp")->isEnabled());
    QVERIFY(!box(&dialog, "txtScript")->isEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Number Dynamic Property"));

    ModalScript script;
    line(&dialog, "txtExp")->setText(QStringLiteral("a+1"));
    QVERIFY(pressOk(&dialog));
    QHmiDynProperty binding;
    // The code is filled beforehand to show that updateDynProperty leaves it alone when an
    // expression was chosen. It writes into the object it is given, whereas the colour and text
    // dialogs hand out a new one in dynProperty.
    binding.code = QStringLiteral("kept");
    dialog.updateDynProperty(&binding);
    QCOMPARE(binding.type, QString());
    QCOMPARE(binding.expression, QStringLiteral("a+1"));
    QCOMPARE(binding.code, QStringLiteral("kept"));

    // An empty line on a new binding asks nothing.
    ChangeNumberPropDlg empty(nullptr, nullptr);
    QVERIFY(pressOk(&empty));
    QCOMPARE(empty.expression, QString());
    QVERIFY(script.messages.isEmpty());
}

// Each kind of binding is paired with both answers. The dialog closes exactly when the answer is
// Yes, whichever kind was emptied.
void tst_PropEditorBindingDialogs::numberEmptyingAsks_data()
{
    QTest::addColumn<bool>("isScript");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("expression, yes") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("expression, no") << false << int(QMessageBox::No) << false;
    QTest::newRow("script, yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("script, no") << true << int(QMessageBox::No) << false;
}

void tst_PropEditorBindingDialogs::numberEmptyingAsks()
{
    QFETCH(bool, isScript);
    QFETCH(int, answer);
    QFETCH(bool, closes);

    // Only the field belonging to the chosen kind is filled, so clearing that one edit later
    // leaves the dialog with nothing at all.
    QHmiDynPropertyRef binding;
    if (isScript) {
        binding = scriptBinding(QStringLiteral("x=1;"));
    } else {
        binding = new QHmiDynProperty;
        binding->expression = QStringLiteral("a*2");
    }
    ChangeNumberPropDlg dialog(nullptr, binding.data());
    // The type word "script" alone decides which radio button is checked; an empty type word means
    // an expression.
    QCOMPARE(radio(&dialog, "chkScript")->isChecked(), isScript);
    if (isScript)
        box(&dialog, "txtScript")->clear();
    else
        line(&dialog, "txtExp")->clear();

    ModalScript script;
    // The answer has to be in place before OK is pressed, because the question comes up inside
    // accept and nothing else in the test could reply to it.
    script.answer(static_cast<QMessageBox::StandardButton>(answer));
    QCOMPARE(pressOk(&dialog), closes);
    // The wording follows the kind that is chosen when OK is pressed, so a message about the wrong
    // kind fails here even if the answer is handled correctly.
    QCOMPARE(script.messages,
             QStringList{ isScript ? QStringLiteral("Script is empty,are you sure to delete it?")
                                   : QStringLiteral("Expression is empty,are you sure to delete it?") });
    QCOMPARE(script.messageTitles, QStringList{ QStringLiteral("Number Dynamic Property") });
    // After No the dialog is still open and has no result to write back.
    if (!closes)
        return;
    // Agreeing to the deletion does not reset the kind: an emptied script still has the type
    // "script". Whether the binding is to go is read from isEmptyProperty, not from the type.
    dialog.updateDynProperty(binding.data());
    QCOMPARE(binding->type, isScript ? QStringLiteral("script") : QString());
    QVERIFY(binding->isEmptyProperty());
}

// Changing the kind is not destructive. The type word becomes empty and the expression is taken,
// but the old script text stays in the binding, so code1 is still there after the update.
void tst_PropEditorBindingDialogs::numberScriptSwitchedToExpression()
{
    QHmiDynPropertyRef binding(scriptBinding(QStringLiteral("code1")));
    ChangeNumberPropDlg dialog(nullptr, binding.data());
    QCOMPARE(box(&dialog, "txtScript")->toPlainText(), QStringLiteral("code1"));
    QVERIFY(!line(&dialog, "txtExp")->isEnabled());
    radio(&dialog, "chkExp")->setChecked(true);
    QVERIFY(line(&dialog, "txtExp")->isEnabled());
    QVERIFY(!box(&dialog, "txtScript")->isEnabled());
    line(&dialog, "txtExp")->setText(QStringLiteral("x"));
    QVERIFY(pressOk(&dialog));
    dialog.updateDynProperty(binding.data());
    QCOMPARE(binding->type, QString());
    QCOMPARE(binding->expression, QStringLiteral("x"));
    QCOMPARE(binding->code, QStringLiteral("code1"));
}

void tst_PropEditorBindingDialogs::numberUnknownTypeWord()
{
    // This type word belongs to the colour dialog. The number dialog falls back to the expression
    // kind but does not show the expression it found, so the line is empty although the binding
    // holds "hidden".
    QHmiDynProperty binding;
    binding.type = QStringLiteral("color_digit");
    binding.expression = QStringLiteral("hidden");
    ChangeNumberPropDlg dialog(nullptr, &binding);
    QVERIFY(radio(&dialog, "chkExp")->isChecked());
    QCOMPARE(line(&dialog, "txtExp")->text(), QString());
}

void tst_PropEditorBindingDialogs::numberPickedTextsGoToTheChosenEdit()
{
    ChangeNumberPropDlg dialog(nullptr, nullptr);
    auto *exp = line(&dialog, "txtExp");
    auto *code = box(&dialog, "txtScript");
    auto *variable = child<QPushButton>(&dialog, "btnVar");
    auto *function = child<QPushButton>(&dialog, "btnFunction");

    // No database: the button does nothing.
    variable->click();
    QCOMPARE(exp->text(), QString());

    RegisteredPickers pickers;
    ModalScript script;
    exp->setText(QStringLiteral("x=+1"));
    // Position 2 lies between "=" and "+", so the pick must land in the middle: "x=" and "+1" end
    // up on either side of "$plant.level".
    exp->setCursorPosition(2);
    variable->click();
    QCOMPARE(exp->text(), QStringLiteral("x=$plant.level+1"));
    // A single entry shows that the variable picker was opened once, by the second click, and that
    // the click made before registration did not reach it.
    QCOMPARE(pickers.rtdb.modes, QList<int>{ 3 });

    // A selection is replaced.
    exp->setSelection(0, 1);
    answerFunction(script, QStringLiteral("abs()"));
    function->click();
    QCOMPARE(exp->text(), QStringLiteral("abs()=$plant.level+1"));

    // From here on the same two buttons must feed the script edit, because the target is chosen by
    // the checked radio button at the time of the click.
    radio(&dialog, "chkScript")->setChecked(true);
    variable->click();
    QCOMPARE(code->toPlainText(), QStringLiteral("$plant.level"));
    // Pickers closed without a choice insert nothing.
    pickers.rtdb.result = 0;
    variable->click();
    script.reject<HmiFuncDlg>();
    function->click();
    QCOMPARE(code->toPlainText(), QStringLiteral("$plant.level"));
    QCOMPARE(script.unexpected, 0);
}

// ---------------------------------------------------------------- colour

void tst_PropEditorBindingDialogs::colourDigitalByDefault()
{
    ChangeColorPropDlg dialog(nullptr, nullptr);
    auto *table = child<QTableWidget>(&dialog, "digitColorTable");
    QVERIFY(radio(&dialog, "digitRB")->isChecked());
    // The pages of colorStack are not in the order of the radio buttons: 2 is the digital table, 0
    // the analog table and 1 the script. Reordering the pages breaks the index checks in the
    // colour tests.
    QCOMPARE(child<QStackedWidget>(&dialog, "colorStack")->currentIndex(), 2);
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QString());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(qobject_cast<QLabel *>(table->cellWidget(0, 0))->text(), QStringLiteral("Open(1)"));
    QCOMPARE(qobject_cast<QLabel *>(table->cellWidget(1, 0))->text(), QStringLiteral("Close(0)"));
    QCOMPARE(colorButton(table, 0)->color(), QColor(Qt::black));
    QCOMPARE(colorButton(table, 1)->color(), QColor(Qt::black));

    // Only the colour of row 0 is changed, so that the result shows which row feeds openColor and
    // which feeds closeColor.
    line(&dialog, "varExpEdit")->setText(QStringLiteral("$plant.on"));
    colorButton(table, 0)->setColor(Qt::green);
    QVERIFY(pressOk(&dialog));
    // The dialog leaves the object it made on OK to its caller. The tests hold it in a unique_ptr
    // because a failing QVERIFY or QCOMPARE returns from the function at once and would skip a
    // delete at its end.
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    auto *digit = qobject_cast<QHmiDynDigitColorProperty *>(result.get());
    QVERIFY(digit);
    QCOMPARE(digit->type, QStringLiteral("color_digit"));
    QCOMPARE(digit->source, QStringLiteral("$plant.on"));
    QCOMPARE(digit->openColor, QColor(Qt::green));
    QCOMPARE(digit->closeColor, QColor(Qt::black));
    // The source goes in parentheses in front of the "?", so an expression with operators is still
    // tested as a whole. Colours are written in hexadecimal without leading zeros: green is 0xff00
    // and black is 0x0.
    QCOMPARE(digit->expression, QStringLiteral("($plant.on)?0xff00:0x0"));
}

void tst_PropEditorBindingDialogs::colourEmptyExpression_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes removes") << int(QMessageBox::Yes);
    QTest::newRow("no stays") << int(QMessageBox::No);
}

// Unlike the number dialog, this one asks even when there was no binding to begin with.
// dynProperty is null after either answer, so a caller must look at the dialog's result first:
// accepted with null means remove, rejected means nothing was decided.
void tst_PropEditorBindingDialogs::colourEmptyExpression()
{
    QFETCH(int, answer);
    ChangeColorPropDlg dialog(nullptr, nullptr);
    ModalScript script;
    script.answer(static_cast<QMessageBox::StandardButton>(answer));
    QCOMPARE(pressOk(&dialog), answer == QMessageBox::Yes);
    QCOMPARE(script.messages, QStringList{ QStringLiteral("Expression is empty,are you sure to delete it?") });
    QCOMPARE(script.messageTitles, QStringList{ QStringLiteral("Color Dynamic Property") });
    QVERIFY(!dialog.dynProperty);
}

// Follows an analog binding through showing, deleting and adding rows to the result. Row 0 of the
// table is the default colour, so entry 0 of colorList is shown in row 1 and entry 1 in row 2.
void tst_PropEditorBindingDialogs::colourAnalogRows()
{
    QHmiDynAnalogColorProperty binding;
    binding.type = QStringLiteral("color_analog");
    binding.source = QStringLiteral("$t");
    binding.defaultColor = Qt::green;
    binding.addColor(QStringLiteral("10"), Qt::red);
    binding.addColor(QStringLiteral("20"), Qt::blue);

    ChangeColorPropDlg dialog(nullptr, &binding);
    auto *table = child<QTableWidget>(&dialog, "analogColorTable");
    QVERIFY(radio(&dialog, "analogRB")->isChecked());
    QCOMPARE(child<QStackedWidget>(&dialog, "colorStack")->currentIndex(), 0);
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QStringLiteral("$t"));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(qobject_cast<QLabel *>(table->cellWidget(0, 0))->text(), QStringLiteral("Default"));
    QCOMPARE(qobject_cast<QLineEdit *>(table->cellWidget(1, 0))->text(), QStringLiteral("10"));
    QCOMPARE(qobject_cast<QLineEdit *>(table->cellWidget(2, 0))->text(), QStringLiteral("20"));
    QCOMPARE(colorButton(table, 2)->color(), QColor(Qt::blue));

    // The default row stays; another row goes.
    const QList<QAction *> actions = table->actions();
    QCOMPARE(actions.size(), 2);
    // Removal works on the current cell's row, so the cell has to be set before the action is
    // triggered. The first attempt aims at the default row and must change nothing.
    table->setCurrentCell(0, 0);
    actions.at(1)->trigger();
    QCOMPARE(table->rowCount(), 3);
    table->setCurrentCell(2, 0);
    actions.at(1)->trigger();
    QCOMPARE(table->rowCount(), 2);

    // A new row takes the default colour the dialog opened with.
    colorButton(table, 0)->setColor(Qt::yellow);
    actions.at(0)->trigger();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(colorButton(table, 2)->color(), QColor(Qt::green));
    // Its limit is left empty, so it is not taken.
    QVERIFY(pressOk(&dialog));
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    auto *analog = qobject_cast<QHmiDynAnalogColorProperty *>(result.get());
    QVERIFY(analog);
    QCOMPARE(analog->type, QStringLiteral("color_analog"));
    QCOMPARE(analog->defaultColor, QColor(Qt::yellow));
    // Of the limits, only 10 with red is left: the row for 20 was removed, and the added row has
    // no limit text and is passed over without a message.
    QCOMPARE(analog->colorList.size(), 1);
    QCOMPARE(analog->colorList.at(0).limit, QStringLiteral("10"));
    QCOMPARE(analog->colorList.at(0).color, QColor(Qt::red));
    QVERIFY(!analog->expression.isEmpty());
}

// An empty taken text doubles as the mark for a refused limit, so an accepted row has to name the
// text it expects. The text may differ from what was entered: "1e3" must come out as "1000" and
// "010" as "10".
void tst_PropEditorBindingDialogs::colourAnalogLimitsMustBeNumbers_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("typed"); // key by key, else set as a whole
    QTest::addColumn<QString>("taken"); // empty: refused
    QTest::newRow("integer") << "10" << false << "10";
    QTest::newRow("negative decimal") << "-2.5" << false << "-2.5";
    QTest::newRow("sign alone") << "-" << false << "";
    QTest::newRow("unfinished exponent") << "1e" << false << "";
    QTest::newRow("decimal comma") << "1,5" << false << "";
    QTest::newRow("letters typed") << "abc" << true << "";
    QTest::newRow("decimal comma typed") << "1,5" << true << "";
    QTest::newRow("exponent typed") << "1e3" << true << "1000";
    QTest::newRow("infinity") << "inf" << false << "";
    // A leading 0 would make the generated C read it as octal.
    QTest::newRow("leading zeros") << "010" << true << "10";
    QTest::newRow("blanks and a plus") << " +7 " << false << "7";
}

// The limits go into generated C code: each must be a number in the C
// form, or the dialog stays open with a warning that quotes it; the code
// gets the number in its plain C form.
void tst_PropEditorBindingDialogs::colourAnalogLimitsMustBeNumbers()
{
    QFETCH(QString, limit);
    QFETCH(bool, typed);
    QFETCH(QString, taken);
    const bool accepted = !taken.isEmpty();

    ChangeColorPropDlg dialog(nullptr, nullptr);
    radio(&dialog, "analogRB")->setChecked(true);
    line(&dialog, "varExpEdit")->setText(QStringLiteral("$t"));
    auto *table = child<QTableWidget>(&dialog, "analogColorTable");
    // A new analog table has just the default row, so the added one is row 1, the row the next
    // line reads its limit edit from.
    table->actions().at(0)->trigger();
    auto *cell = qobject_cast<QLineEdit *>(table->cellWidget(1, 0));
    // The two ways differ: key clicks pass through the edit's key handling and any validator on
    // it, while setText bypasses a validator. Text that could not be typed may therefore still be
    // there when OK is pressed.
    if (typed)
        QTest::keyClicks(cell, limit);
    else
        cell->setText(limit);
    // The entry must arrive unchanged, even "abc". The edit may not swallow characters, since the
    // refusal belongs to OK and its message quotes the whole text.
    QCOMPARE(cell->text(), limit);

    ModalScript script;
    QCOMPARE(pressOk(&dialog), accepted);
    // After a refusal the pointer is null, which unique_ptr accepts, so both outcomes can share
    // this line.
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    QCOMPARE(result != nullptr, accepted);
    QCOMPARE(script.messages.size(), accepted ? 0 : 1);
    if (accepted)
        QCOMPARE(qobject_cast<QHmiDynAnalogColorProperty *>(result.get())->colorList.at(0).limit, taken);
    else
        QVERIFY2(script.messages.constFirst().contains(QStringLiteral("\"%1\"").arg(limit)),
                 qPrintable(script.messages.constFirst()));
}

// Each kind comes back with the source it had when the dialog opened, not with what was typed
// since: "$b" is lost on leaving the digital kind and "$a" returns. The text dialog behaves
// differently and keeps what was typed for each kind.
void tst_PropEditorBindingDialogs::colourKindsKeepWhatTheyOpenedWith()
{
    QHmiDynDigitColorProperty binding;
    binding.type = QStringLiteral("color_digit");
    binding.source = QStringLiteral("$a");
    ChangeColorPropDlg dialog(nullptr, &binding);
    auto *edit = line(&dialog, "varExpEdit");
    QCOMPARE(edit->text(), QStringLiteral("$a"));
    edit->setText(QStringLiteral("$b"));
    radio(&dialog, "analogRB")->setChecked(true);
    // The binding was digital, so the analog kind has no source of its own to show.
    QCOMPARE(edit->text(), QString());
    radio(&dialog, "customdRB")->setChecked(true);
    QVERIFY(!child<QStackedWidget>(&dialog, "colorStack")->isEnabled());
    radio(&dialog, "digitRB")->setChecked(true);
    QCOMPARE(edit->text(), QStringLiteral("$a"));
}

void tst_PropEditorBindingDialogs::colourScriptBinding()
{
    QHmiDynPropertyRef binding(scriptBinding(QStringLiteral("c=1;")));
    ChangeColorPropDlg dialog(nullptr, binding.data());
    QVERIFY(radio(&dialog, "scriptRB")->isChecked());
    QVERIFY(!line(&dialog, "varExpEdit")->isEnabled());
    QCOMPARE(child<QStackedWidget>(&dialog, "colorStack")->currentIndex(), 1);
    auto *code = box(&dialog, "scriptEdit");
    QCOMPARE(code->toPlainText(), QStringLiteral("c=1;"));

    RegisteredPickers pickers;
    // Picks go in at the cursor. Without this move the expected order, the old script first and
    // the variable after it, would not be certain.
    code->moveCursor(QTextCursor::End);
    child<QPushButton>(&dialog, "varBtn")->click();
    QCOMPARE(code->toPlainText(), QStringLiteral("c=1;$plant.level"));
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QString());
    QVERIFY(pressOk(&dialog));
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    QCOMPARE(result->type, QStringLiteral("script"));
    QCOMPARE(result->code, QStringLiteral("c=1;$plant.level"));
}

void tst_PropEditorBindingDialogs::colourPickedTextsGoToTheChosenEdit()
{
    RegisteredPickers pickers;
    ModalScript script;
    ChangeColorPropDlg dialog(nullptr, nullptr);
    auto *variable = child<QPushButton>(&dialog, "varBtn");
    auto *function = child<QPushButton>(&dialog, "funcVar");
    // Every kind but the script takes the picks into its expression line.
    for (const char *kind : { "digitRB", "analogRB", "customdRB" }) {
        radio(&dialog, kind)->setChecked(true);
        // The line is emptied in each round, so a pick made for an earlier kind cannot pass for
        // the present one.
        line(&dialog, "varExpEdit")->clear();
        variable->click();
        QCOMPARE(line(&dialog, "varExpEdit")->text(), QStringLiteral("$plant.level"));
    }
    radio(&dialog, "scriptRB")->setChecked(true);
    variable->click();
    answerFunction(script, QStringLiteral("abs()"));
    function->click();
    QCOMPARE(box(&dialog, "scriptEdit")->toPlainText(), QStringLiteral("$plant.levelabs()"));
    // This is still the pick from the last round of the loop. It shows that choosing the script
    // does not clear the expression line and that neither of the later picks went there.
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QStringLiteral("$plant.level"));
    QCOMPARE(script.unexpected, 0);
}

// ---------------------------------------------------------------- text

void tst_PropEditorBindingDialogs::textNewIntegerBinding()
{
    ChangeTextPropDlg dialog(nullptr, nullptr);
    QVERIFY(radio(&dialog, "expRB")->isChecked());
    QVERIFY(radio(&dialog, "intRB")->isChecked());
    // In textStack page 0 is the script and page 1 the expression with its widths.
    QCOMPARE(child<QStackedWidget>(&dialog, "textStack")->currentIndex(), 1);
    QCOMPARE(line(&dialog, "intNumEdit")->text(), QStringLiteral("0"));

    line(&dialog, "varExpEdit")->setText(QStringLiteral("$plant.level"));
    QVERIFY(pressOk(&dialog));
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    auto *text = qobject_cast<QHmiDynTextProperty *>(result.get());
    QVERIFY(text);
    QCOMPARE(text->type, QStringLiteral("text_int"));
    QCOMPARE(text->intWidth, 0);
    QCOMPARE(text->source, QStringLiteral("$plant.level"));
    // The source is set in parentheses as the first argument, and the integral width, here 0,
    // follows as the second.
    QCOMPARE(text->expression, QStringLiteral("(long2str2(($plant.level),0))"));
}

// The expression and both widths are held separately for each kind. The test moves between
// integer, float and double and expects each to come back as it was left.
void tst_PropEditorBindingDialogs::textWidthsPerKind()
{
    QHmiDynTextProperty binding(QHmiDynTextProperty::TextDouble);
    binding.source = QStringLiteral("$d");
    binding.intWidth = 6;
    binding.decWidth = 3;
    ChangeTextPropDlg dialog(nullptr, &binding);
    auto *exp = line(&dialog, "varExpEdit");
    auto *intWidth = line(&dialog, "intNumEdit");
    auto *decWidth = line(&dialog, "decNumEdit");
    QVERIFY(radio(&dialog, "doubleRB")->isChecked());
    QCOMPARE(intWidth->text(), QStringLiteral("6"));
    QCOMPARE(decWidth->text(), QStringLiteral("3"));

    radio(&dialog, "intRB")->setChecked(true);
    QCOMPARE(exp->text(), QString());
    // Typed here and looked for again after two more switches, to show that the dialog stores the
    // line of the kind being left before it shows the next one.
    exp->setText(QStringLiteral("$i"));
    radio(&dialog, "floatRB")->setChecked(true);
    // The binding was a double, so the float kind starts with the defaults 0 and 2 and does not
    // take over 6 and 3.
    QCOMPARE(intWidth->text(), QStringLiteral("0"));
    QCOMPARE(decWidth->text(), QStringLiteral("2"));
    radio(&dialog, "doubleRB")->setChecked(true);
    QCOMPARE(exp->text(), QStringLiteral("$d"));
    QCOMPARE(intWidth->text(), QStringLiteral("6"));
    QCOMPARE(decWidth->text(), QStringLiteral("3"));
    radio(&dialog, "intRB")->setChecked(true);
    QCOMPARE(exp->text(), QStringLiteral("$i"));

    // An empty width counts as 0.
    radio(&dialog, "floatRB")->setChecked(true);
    exp->setText(QStringLiteral("$f"));
    intWidth->clear();
    decWidth->setText(QStringLiteral("4"));
    QVERIFY(pressOk(&dialog));
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    auto *text = qobject_cast<QHmiDynTextProperty *>(result.get());
    // The kind chosen at the moment of OK decides the type word and the widths. The binding opened
    // as a double, but the result is a float with widths 0 and 4.
    QCOMPARE(text->type, QStringLiteral("text_float"));
    QCOMPARE(text->intWidth, 0);
    QCOMPARE(text->decWidth, 4);
}

// The field column holds the object name of the edit to type into. A taken value of -1 can stand
// for refusal because an accepted width is never below 0.
void tst_PropEditorBindingDialogs::textWidthsMustBeNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("taken"); // -1: refused
    QTest::newRow("negative integral width") << "intNumEdit" << "-3" << -1;
    QTest::newRow("letters") << "intNumEdit" << "abc" << -1;
    QTest::newRow("sign alone") << "intNumEdit" << "-" << -1;
    QTest::newRow("fraction") << "decNumEdit" << "1.5" << -1;
    QTest::newRow("letter for decimals") << "decNumEdit" << "x" << -1;
    QTest::newRow("integral width") << "intNumEdit" << "7" << 7;
    QTest::newRow("decimal width") << "decNumEdit" << "3" << 3;
}

// A width is a whole number from 0 up; what is typed otherwise stays, and
// OK refuses it with a message naming the field and the text.
void tst_PropEditorBindingDialogs::textWidthsMustBeNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, taken);

    ChangeTextPropDlg dialog(nullptr, nullptr);
    // The float kind is chosen because the rows cover both the integral and the decimal width.
    radio(&dialog, "floatRB")->setChecked(true);
    line(&dialog, "varExpEdit")->setText(QStringLiteral("$f"));
    QLineEdit *edit = line(&dialog, qPrintable(field));
    // The width edits open with a number in them. Without clearing, the typed digit would join it,
    // and a 3 for the decimals could read as 23.
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);

    ModalScript script;
    QCOMPARE(pressOk(&dialog), taken >= 0);
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    if (taken < 0) {
        QVERIFY(!result);
        QCOMPARE(script.messages.size(), 1);
        const QString subject = field == QLatin1String("intNumEdit") ? QStringLiteral("Integral number")
                                                                      : QStringLiteral("Decimal number");
        QVERIFY2(script.messages.constFirst().startsWith(subject), qPrintable(script.messages.constFirst()));
        QVERIFY2(script.messages.constFirst().contains(QStringLiteral("\"%1\"").arg(typed)),
                 qPrintable(script.messages.constFirst()));
        // The refused text must still be there after the message, so that it can be corrected and
        // OK pressed again.
        QCOMPARE(edit->text(), typed);
        return;
    }
    auto *text = qobject_cast<QHmiDynTextProperty *>(result.get());
    QVERIFY(text);
    QCOMPARE(field == QLatin1String("intNumEdit") ? text->intWidth : text->decWidth, taken);
    QCOMPARE(script.messages, QStringList());
}

// What is typed into a width stays with its kind while the kinds are
// switched, as a number does.
void tst_PropEditorBindingDialogs::textWidthsKeepWhatIsTypedAcrossKinds()
{
    ChangeTextPropDlg dialog(nullptr, nullptr);
    radio(&dialog, "floatRB")->setChecked(true);
    QLineEdit *intWidth = line(&dialog, "intNumEdit");
    intWidth->clear();
    // "1x" is no valid width, so it can only survive the switch if the text itself is stored.
    // Keeping a converted number instead would lose it.
    QTest::keyClicks(intWidth, QStringLiteral("1x"));
    radio(&dialog, "doubleRB")->setChecked(true);
    // The double kind shows its own default, so the unfinished text has not leaked into it.
    QCOMPARE(intWidth->text(), QStringLiteral("0"));
    radio(&dialog, "floatRB")->setChecked(true);
    QCOMPARE(intWidth->text(), QStringLiteral("1x"));
}

void tst_PropEditorBindingDialogs::textScriptBinding()
{
    QHmiDynPropertyRef binding(scriptBinding(QStringLiteral("s=1;")));
    ChangeTextPropDlg dialog(nullptr, binding.data());
    QVERIFY(radio(&dialog, "scriptRB")->isChecked());
    QCOMPARE(child<QStackedWidget>(&dialog, "textStack")->currentIndex(), 0);
    QCOMPARE(box(&dialog, "scriptEdit")->toPlainText(), QStringLiteral("s=1;"));
    // A script binding names no text kind, so going over to the expression selects the integer
    // kind, and propType reads 0.
    radio(&dialog, "expRB")->setChecked(true);
    QCOMPARE(child<QStackedWidget>(&dialog, "textStack")->currentIndex(), 1);
    QVERIFY(radio(&dialog, "intRB")->isChecked());
    QCOMPARE(dialog.propType, 0);
}

void tst_PropEditorBindingDialogs::textEmptyExpressionRemoves()
{
    // A plain binding with an empty type word, not a QHmiDynTextProperty. The dialog takes it as
    // the string kind and shows its expression as the source.
    QHmiDynProperty binding;
    binding.expression = QStringLiteral("$name");
    ChangeTextPropDlg dialog(nullptr, &binding);
    QVERIFY(radio(&dialog, "stringRB")->isChecked());
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QStringLiteral("$name"));
    line(&dialog, "varExpEdit")->clear();
    ModalScript script;
    // The answers are used in the order given: the first OK gets No and the dialog stays, the
    // second gets Yes and it closes with no binding.
    script.answer(QMessageBox::No).answer(QMessageBox::Yes);
    QVERIFY(!pressOk(&dialog));
    QVERIFY(pressOk(&dialog));
    QVERIFY(!dialog.dynProperty);
    QCOMPARE(script.messages.size(), 2);
    QCOMPARE(script.messageTitles.constFirst(), QStringLiteral("Text Dynamic Property"));
}

void tst_PropEditorBindingDialogs::textPickedVariableGoesToTheScript()
{
    RegisteredPickers pickers;
    ModalScript script;
    ChangeTextPropDlg dialog(nullptr, nullptr);
    radio(&dialog, "scriptRB")->setChecked(true);
    child<QPushButton>(&dialog, "varBtn")->click();
    answerFunction(script, QStringLiteral("now()"));
    child<QPushButton>(&dialog, "funcBtn")->click();
    QCOMPARE(box(&dialog, "scriptEdit")->toPlainText(), QStringLiteral("$plant.levelnow()"));
    QCOMPARE(line(&dialog, "varExpEdit")->text(), QString());
    // The expression line is empty at this point, yet OK closes the dialog, because with the
    // script kind chosen it is the script text that counts.
    QVERIFY(pressOk(&dialog));
    std::unique_ptr<QHmiDynProperty> result(dialog.dynProperty);
    QCOMPARE(result->type, QStringLiteral("script"));
}

// ---------------------------------------------------------------- names without "$"

void tst_PropEditorBindingDialogs::bareNamesAtOk_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("answer"); // to the message, NoButton when none comes
    QTest::addColumn<bool>("accepted");

    for (const char *dialog : { "number", "colour", "text" }) {
        const QString d = QLatin1String(dialog);
        QTest::newRow(qPrintable(d + ", no such variable")) << d << QStringLiteral("plant.nosuch*2") << int(QMessageBox::Ok) << false;
        QTest::newRow(qPrintable(d + ", a variable, kept")) << d << QStringLiteral("plant.level*2") << int(QMessageBox::Yes) << true;
        QTest::newRow(qPrintable(d + ", a variable, not kept")) << d << QStringLiteral("plant.level*2") << int(QMessageBox::No) << false;
        QTest::newRow(qPrintable(d + ", with $")) << d << QStringLiteral("$plant.level*2+$plant.nosuch") << int(QMessageBox::NoButton)
                                               << true;
    }
}

// A database's name and a full stop in an expression without "$" (a typing
// slip): OK refuses a name of no variable with a message, and asks whether a
// variable's name so written stays.
void tst_PropEditorBindingDialogs::bareNamesAtOk()
{
    QFETCH(QString, dialog);
    QFETCH(QString, expression);
    QFETCH(int, answer);
    QFETCH(bool, accepted);

    RegisteredPickers pickers;
    // bare lists the names the test database reports as written without "$", and missing those of
    // them that have no variable. "plant.level" is in the first list only, so it leads to the
    // question and not to the refusal.
    pickers.rtdb.bare = QStringList{ QStringLiteral("plant.nosuch"), QStringLiteral("plant.level") };
    pickers.rtdb.missing = QStringList{ QStringLiteral("plant.nosuch") };
    // Held as a plain QDialog so that the steps after the branches are the same for all three;
    // only the class and the name of the expression edit differ.
    std::unique_ptr<QDialog> d;
    if (dialog == QLatin1String("number")) {
        d = std::make_unique<ChangeNumberPropDlg>(nullptr, nullptr);
        line(d.get(), "txtExp")->setText(expression);
    } else if (dialog == QLatin1String("colour")) {
        d = std::make_unique<ChangeColorPropDlg>(nullptr, nullptr);
        line(d.get(), "varExpEdit")->setText(expression);
    } else {
        d = std::make_unique<ChangeTextPropDlg>(nullptr, nullptr);
        line(d.get(), "varExpEdit")->setText(expression);
    }
    ModalScript script;
    // Rows that expect no message queue no answer.
    if (answer != QMessageBox::NoButton)
        script.answer(QMessageBox::StandardButton(answer));
    QCOMPARE(pressOk(d.get()), accepted);
    QCOMPARE(script.unexpected, 0);
    // The object made on OK is not examined here but still has to be freed. After a refusal the
    // pointer is null and delete does nothing. The number dialog hands out no object, so it has no
    // such step.
    if (auto *colour = qobject_cast<ChangeColorPropDlg *>(d.get()))
        delete colour->dynProperty;
    if (auto *text = qobject_cast<ChangeTextPropDlg *>(d.get()))
        delete text->dynProperty;
    if (expression.startsWith(QLatin1Char('$'))) {
        QCOMPARE(script.messages, QStringList());
        return;
    }
    QCOMPARE(script.messages.size(), 1);
    // Takes what stands before the first "*", so "plant.nosuch*2" gives "plant.nosuch", the name
    // the message should quote.
    const QString name = expression.section(QLatin1Char('*'), 0, 0);
    // The name must be quoted both as it was typed and with "$" in front. The two checks do not
    // cover each other, since the opening quotation mark is part of the text searched for.
    QVERIFY2(script.messages.constFirst().contains(QStringLiteral("\"%1\"").arg(name)),
             qPrintable(script.messages.constFirst()));
    QVERIFY2(script.messages.constFirst().contains(QStringLiteral("\"$%1\"").arg(name)),
             qPrintable(script.messages.constFirst()));
}

// QTEST_MAIN supplies main with the application object that widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_PropEditorBindingDialogs)
#include "tst_propeditor_bindingdialogs.moc"
