/*
 * Builds the dialog that binds a text property to an integer, float, double or string expression,
 * or to a script. The kinds share one expression line and two width edits, so the members keep a
 * separate expression for each expression kind and separate widths for each number kind.
 * slotChangePropType() first saves the edits under the kind being left, then sets propType, and
 * updateTypePage() loads the new kind into the same edits. accept() reads the edits directly and
 * leaves a newly built binding in dynProperty.
 */
#include "changetextpropdlg.h"

#include "fieldfocus.h"
#include "hmipickers.h"
#include "numberfield.h"
#include "propertyeditordialogs.h"
#include "qhmidynproperty.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>

#include <limits>

namespace qdesigner_internal {

namespace {

// Uses the context "changeTextProp" for the texts of the form, while messages go through tr() and
// the context of the class.
QString formText(const char *text)
{
    return QCoreApplication::translate("changeTextProp", text);
}

// The three number kinds must stay first and next to each other: the code tests for IntKind to
// DoubleKind as a range and uses the value as an index into m_typedWidths.
enum Kind { IntKind = 0, FloatKind = 1, DoubleKind = 2, StringKind = 3, ScriptKind = 4 };
// Indexes into m_textStack, in the order in which the constructor adds the pages.
enum Page { ScriptPage = 0, ExpressionPage = 1 };

// A width of the text: a whole number from 0 up.
NumberRule widthRule()
{
    return NumberRule::wholeNumbers(0, std::numeric_limits<int>::max());
}

// What a kind keeps of a width while the kinds are switched: an empty edit
// counts as 0, and so does a text OK would refuse (the kind keeps that text
// too).
int widthOf(const QLineEdit *edit)
{
    // The cast loses nothing, since the rule lets through whole numbers from 0 up to the largest
    // int.
    double value = 0;
    return widthRule().read(edit->text(), &value) ? int(value) : 0;
}

// This helper and the radio and push button ones below take the untranslated text and look it up
// through formText(), so callers pass the plain literal. The geometry is relative to the parent.
QLabel *makeLabel(const char *text, QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(formText(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QRadioButton *makeRadio(const char *text, QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QRadioButton(formText(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton *makeButton(const char *text, QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(formText(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

ChangeTextPropDlg::ChangeTextPropDlg(QWidget *parent, QHmiDynProperty *binding)
    : BindingDialog(parent)
{
    setObjectName(QStringLiteral("changeTextProp"));
    resize(500, 330);
    setWindowTitle(formText("Change Dynamic Text Property"));

    auto *groupBox = new QGroupBox(formText("Choose Dynamic Property Type"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(30, 10, 441, 61);
    // Radio buttons exclude one another within a parent. These two form one group and the four
    // expression kinds in groupBox_2 another, so choosing the script leaves the expression kind
    // checked underneath.
    m_expRB = makeRadio("Expression", groupBox, "expRB", QRect(20, 30, 177, 16));
    m_expRB->setChecked(true);
    m_scriptRB = makeRadio("Dynamic Script", groupBox, "scriptRB", QRect(200, 30, 161, 16));

    m_textStack = new QStackedWidget(this);
    m_textStack->setObjectName(QStringLiteral("textStack"));
    m_textStack->setGeometry(30, 80, 441, 191);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    m_scriptEdit = new QPlainTextEdit(page);
    m_scriptEdit->setObjectName(QStringLiteral("scriptEdit"));
    m_scriptEdit->setGeometry(10, 10, 421, 181);
    m_textStack->addWidget(page);
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    // The expression, at the top of its page, comes first in focus order.
    makeLabel("Variable & Expression:", page2, "label_3", QRect(10, 30, 141, 16));
    m_varExpEdit = makeEdit(page2, "varExpEdit", QRect(160, 30, 271, 20));
    auto *groupBox2 = new QGroupBox(formText("Select expression type"), page2);
    groupBox2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox2->setGeometry(10, 70, 421, 61);
    m_intRB = makeRadio("Integer", groupBox2, "intRB", QRect(10, 30, 81, 16));
    m_floatRB = makeRadio("Float", groupBox2, "floatRB", QRect(90, 30, 81, 16));
    m_doubleRB = makeRadio("Double", groupBox2, "doubleRB", QRect(170, 30, 81, 16));
    m_stringRB = makeRadio("String", groupBox2, "stringRB", QRect(280, 30, 81, 16));
    makeLabel("Integaral Number:", page2, "label", QRect(10, 160, 111, 16));
    m_intNumEdit = makeEdit(page2, "intNumEdit", QRect(130, 160, 71, 20));
    makeLabel("Decimal Number:", page2, "label_2", QRect(210, 160, 111, 16));
    m_decNumEdit = makeEdit(page2, "decNumEdit", QRect(320, 160, 71, 20));
    m_textStack->addWidget(page2);
    m_textStack->setCurrentIndex(ExpressionPage);

    auto *varBtn = makeButton("Variable", this, "varBtn", QRect(40, 290, 75, 23));
    auto *funcBtn = makeButton("Function", this, "funcBtn", QRect(150, 290, 75, 23));
    auto *okBtn = makeButton("OK", this, "okBtn", QRect(270, 290, 75, 23));
    auto *cancelBtn = makeButton("Cancel", this, "cancelBtn", QRect(390, 290, 75, 23));
    connect(okBtn, &QPushButton::clicked, this, &ChangeTextPropDlg::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &ChangeTextPropDlg::reject);

    // The type word picks the kind; an empty one is the string kind, which has no widths and is a
    // plain binding. The source and widths exist only in QHmiDynTextProperty, so without a
    // successful cast the kind is set and its members keep their defaults.
    if (binding && !binding->type.isEmpty()) {
        auto *textBinding = qobject_cast<QHmiDynTextProperty *>(binding);
        if (binding->type == QLatin1String("script")) {
            propType = ScriptKind;
            script = binding->code;
            // The script edit is filled here and not in updateTypePage(), which leaves it alone.
            m_scriptEdit->setPlainText(script);
        } else if (binding->type == QLatin1String("text_int")) {
            propType = IntKind;
            if (textBinding) {
                intExpression = textBinding->source;
                intWidth = textBinding->intWidth;
            }
        } else if (binding->type == QLatin1String("text_float")) {
            propType = FloatKind;
            if (textBinding) {
                floatExpression = textBinding->source;
                floatIntWidth = textBinding->intWidth;
                floatDecWidth = textBinding->decWidth;
            }
        } else if (binding->type == QLatin1String("text_double")) {
            propType = DoubleKind;
            if (textBinding) {
                doubleExpression = textBinding->source;
                doubleIntWidth = textBinding->intWidth;
                doubleDecWidth = textBinding->decWidth;
            }
        }
    } else if (binding) {
        propType = StringKind;
        stringExpression = binding->expression;
    }

    // Must come before the connections. updateTypePage() checks a button before it fills the
    // edits, so a connected slot would save the still empty line over the expression just read: a
    // loaded integer expression with width 5 would turn into an empty one with width 0.
    updateTypePage();

    for (QRadioButton *button : { m_expRB, m_scriptRB, m_intRB, m_floatRB, m_doubleRB, m_stringRB })
        connect(button, &QRadioButton::toggled, this, &ChangeTextPropDlg::slotChangePropType);
    connect(varBtn, &QPushButton::clicked, this, &ChangeTextPropDlg::slotSelectVar);
    connect(funcBtn, &QPushButton::clicked, this, &ChangeTextPropDlg::slotSelectFunc);
    setPickTargets(m_varExpEdit, m_scriptEdit);
    toolwindows::focusFirstField(this);
}

ChangeTextPropDlg::~ChangeTextPropDlg() = default;

// Shows the kind in propType: its buttons, its page, its expression and, for a number kind, its
// widths. It changes none of the stored texts itself.
void ChangeTextPropDlg::updateTypePage()
{
    switch (propType) {
    case IntKind:
        m_expRB->setChecked(true);
        m_intRB->setChecked(true);
        m_textStack->setCurrentIndex(ExpressionPage);
        m_varExpEdit->setText(intExpression);
        // An integer has no decimals; -1 tells showWidths() to leave the decimal edit alone.
        showWidths(intWidth, -1);
        break;
    case FloatKind:
        m_expRB->setChecked(true);
        m_floatRB->setChecked(true);
        m_textStack->setCurrentIndex(ExpressionPage);
        m_varExpEdit->setText(floatExpression);
        showWidths(floatIntWidth, floatDecWidth);
        break;
    case DoubleKind:
        m_expRB->setChecked(true);
        m_doubleRB->setChecked(true);
        m_textStack->setCurrentIndex(ExpressionPage);
        m_varExpEdit->setText(doubleExpression);
        showWidths(doubleIntWidth, doubleDecWidth);
        break;
    case StringKind:
        m_expRB->setChecked(true);
        m_stringRB->setChecked(true);
        m_textStack->setCurrentIndex(ExpressionPage);
        // The width edits keep what they showed before. The string kind neither saves nor reads
        // them.
        m_varExpEdit->setText(stringExpression);
        break;
    // No text is loaded, because the script has an edit to itself and what was typed there
    // survives a change of kind.
    case ScriptKind:
        m_scriptRB->setChecked(true);
        m_textStack->setCurrentIndex(ScriptPage);
        break;
    default:
        break;
    }
}

// The widths of the current number kind: the text typed into each while it
// was shown, else the number (a decimal width below 0 is left as it is).
void ChangeTextPropDlg::showWidths(int integral, int decimals)
{
    // The range test guards the index: the string and script kinds lie beyond the number kinds.
    // typed then points to a pair, the integral text at 0 and the decimal text at 1.
    const bool numberKind = propType >= IntKind && propType <= DoubleKind;
    const QString *typed = numberKind ? m_typedWidths[propType] : nullptr;
    // A null string means this kind's edit was never saved, an empty one that the user cleared it.
    // So a cleared width comes back empty instead of as 0, and "abc" comes back as "abc" although
    // the number kept for it is 0.
    m_intNumEdit->setText(typed && !typed[0].isNull() ? typed[0] : QString::number(integral));
    if (decimals >= 0)
        m_decNumEdit->setText(typed && !typed[1].isNull() ? typed[1] : QString::number(decimals));
}

// Runs once for each radio button whose state flips; the second run of a
// click finds nothing new.
void ChangeTextPropDlg::slotChangePropType()
{
    // propType still names the kind being left, and the edits still show its values, so saving has
    // to come before the new kind is worked out. On a click from Integer to Float the first run
    // saves under index 0, sets propType to 1 and loads the float values; the second saves these
    // under index 1 and shows them again.
    if (propType >= IntKind && propType <= DoubleKind) {
        m_typedWidths[propType][0] = m_intNumEdit->text();
        // While the integer kind is shown, the decimal edit may hold the text of another kind, so
        // it is not recorded for it.
        if (propType != IntKind)
            m_typedWidths[propType][1] = m_decNumEdit->text();
    }
    switch (propType) {
    case IntKind:
        intExpression = m_varExpEdit->text();
        intWidth = widthOf(m_intNumEdit);
        break;
    case FloatKind:
        floatExpression = m_varExpEdit->text();
        floatIntWidth = widthOf(m_intNumEdit);
        floatDecWidth = widthOf(m_decNumEdit);
        break;
    case DoubleKind:
        doubleExpression = m_varExpEdit->text();
        doubleIntWidth = widthOf(m_intNumEdit);
        doubleDecWidth = widthOf(m_decNumEdit);
        break;
    case StringKind:
        stringExpression = m_varExpEdit->text();
        break;
    // The script kind has nothing to save: the expression line was stored when its kind was left,
    // and the script stays in its own edit.
    default:
        break;
    }

    // The expression kind button stays checked while a script is chosen, so coming back from the
    // script returns to the kind used before. If none was checked yet, as after opening a script
    // binding, the integer kind is taken.
    if (m_expRB->isChecked()) {
        if (m_floatRB->isChecked())
            propType = FloatKind;
        else if (m_doubleRB->isChecked())
            propType = DoubleKind;
        else if (m_stringRB->isChecked())
            propType = StringKind;
        else
            propType = IntKind;
    } else if (m_scriptRB->isChecked()) {
        propType = ScriptKind;
    }
    updateTypePage();
}

// An empty width is 0; any other text must be one widthRule() takes.
bool ChangeTextPropDlg::readWidth(QLineEdit *edit, const QString &subject, int *width)
{
    const QString typed = edit->text();
    // Stays 0 for an empty edit, because the test below then stops before the rule reads anything.
    double value = 0;
    if (typed.isEmpty() || widthRule().read(typed, &value)) {
        *width = int(value);
        return true;
    }
    // Puts the cursor into the refused edit, so that the user can correct it once the message is
    // closed.
    edit->setFocus();
    PropertyEditorDialogs::warning(this, tr("Text Dynamic Property"), widthRule().refusal(subject, typed));
    return false;
}

bool ChangeTextPropDlg::scriptChosen() const
{
    // propType follows the buttons on each toggle, so it is current whenever the base class asks.
    return propType == ScriptKind;
}

void ChangeTextPropDlg::accept()
{
    // The current kind is read from the edit itself, since its member is updated only when the
    // kind is changed. startBinding() comes first: it drops an earlier result and finishes a
    // script or a confirmed empty text, so the code below deals with expressions only.
    const QString text = m_varExpEdit->text();
    if (!startBinding(QT_TR_NOOP("Text Dynamic Property"), &dynProperty)
        || !acceptBareReferences(QT_TR_NOOP("Text Dynamic Property"), text))
        return;

    // A string expression needs no format. It becomes a plain binding whose type word is not set
    // here, and the constructor reads an empty type word back as the string kind.
    if (propType == StringKind) {
        stringExpression = text;
        auto *binding = new QHmiDynProperty;
        binding->expression = text;
        dynProperty = binding;
    } else {
        QHmiDynTextProperty::TextPropType textType = QHmiDynTextProperty::TextInt;
        if (propType == FloatKind) {
            floatExpression = text;
            textType = QHmiDynTextProperty::TextFloat;
        } else if (propType == DoubleKind) {
            doubleExpression = text;
            textType = QHmiDynTextProperty::TextDouble;
        } else {
            // Script and string are already dealt with, so what is left is the integer kind, for
            // which textType has its starting value.
            intExpression = text;
        }
        int integral = 0;
        int decimals = 0;
        // Both widths are read before the binding is created, so a refusal returns with nothing to
        // delete. The decimal edit is not looked at for an integer, and a refused integral width
        // ends the test, so one OK shows one message at most.
        if (!readWidth(m_intNumEdit, tr("Integral number"), &integral)
            || (textType != QHmiDynTextProperty::TextInt
                && !readWidth(m_decNumEdit, tr("Decimal number"), &decimals))) {
            return;
        }
        auto *binding = new QHmiDynTextProperty(textType);
        binding->source = text;
        binding->intWidth = integral;
        // For an integer decWidth keeps what the constructor of the binding gave it.
        if (textType != QHmiDynTextProperty::TextInt)
            binding->decWidth = decimals;
        // Called once the source and the widths are in place, like in the colour dialog.
        binding->generateExpression();
        dynProperty = binding;
    }
    // Reached only with a finished binding in dynProperty; the returns above leave the dialog
    // open.
    QDialog::accept();
}

} // namespace qdesigner_internal
