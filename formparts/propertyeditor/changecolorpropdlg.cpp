/*
 * Builds the dialog that binds a colour property to a digital value, an analog value with limits,
 * an expression or a script. The constructor copies the given binding into the public members,
 * fills the two colour tables from them and lets updateTypePage() show the kind held in propType.
 * After that a click on a kind button goes through slotChangePropType(), which sets propType and
 * shows the page again. accept() lets the base class deal with scripts and empty texts first,
 * checks what was typed, and leaves a newly built binding in dynProperty; the binding passed in is
 * not written to.
 */
#include "changecolorpropdlg.h"

#include "fieldfocus.h"
#include "hmipickers.h"
#include "numberfield.h"
#include "propertyeditordialogs.h"
#include "qhmidynproperty.h"
#include "qtcolorbutton.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace qdesigner_internal {

namespace {

// Looks a text up under the context "changeColorProp", while tr() uses the context of the class. A
// text moved from one to the other is searched for in another place and shows untranslated if it
// has no entry there.
QString formText(const char *text)
{
    return QCoreApplication::translate("changeColorProp", text);
}

// The values of the public propType, so callers see these numbers too.
enum Kind { Digital = 0, Analog = 1, ExpressionKind = 2, ScriptKind = 3 };
// Indexes into m_colorStack. They must follow the order in which the constructor adds the pages:
// analog, script, digital.
enum Page { AnalogPage = 0, ScriptPage = 1, DigitalPage = 2 };

// Both tables have the same two columns: what the colour stands for in column 0, its button in
// column 1. colorAt() and accept() rely on that order.
QTableWidget *makeTable(QWidget *parent, const QString &objectName)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(objectName);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels(
        { ChangeColorPropDlg::tr("Value"), ChangeColorPropDlg::tr("Color") });
    return table;
}

// A limit is a number of the generated C code, whatever the user's locale.
NumberRule limitRule()
{
    // The lower bound is the negated max(), because min() of a floating type is its smallest
    // positive normal value and would shut out 0 and negative limits.
    return NumberRule::realNumbers(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// The button is handed to setCellWidget(), after which the table owns it and deletes it with its
// row.
QtColorButton *colorButton(QTableWidget *table, const QColor &color)
{
    auto *button = new QtColorButton(table);
    button->setColor(color);
    return button;
}

} // namespace

ChangeColorPropDlg::ChangeColorPropDlg(QWidget *parent, QHmiDynProperty *binding)
    : BindingDialog(parent)
{
    // The object names here and below do not affect the binding; they serve lookups and style
    // sheets, so a renamed one can break code that finds a widget by name.
    setObjectName(QStringLiteral("changeColorProp"));
    toolwindows::resizeWithinScreen(this, QSize(584, 544));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWindowTitle(formText("Dynamic Color Property Configuration"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *groupBox = new QGroupBox(formText("Select Dynamic Color Property Type"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *horizontalLayout2 = new QHBoxLayout(groupBox);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_digitRB = new QRadioButton(formText("Digital"), groupBox);
    m_digitRB->setObjectName(QStringLiteral("digitRB"));
    horizontalLayout2->addWidget(m_digitRB);
    m_analogRB = new QRadioButton(formText("Analog"), groupBox);
    m_analogRB->setObjectName(QStringLiteral("analogRB"));
    horizontalLayout2->addWidget(m_analogRB);
    m_customdRB = new QRadioButton(formText("Expression"), groupBox);
    m_customdRB->setObjectName(QStringLiteral("customdRB"));
    horizontalLayout2->addWidget(m_customdRB);
    m_scriptRB = new QRadioButton(formText("Script"), groupBox);
    m_scriptRB->setObjectName(QStringLiteral("scriptRB"));
    horizontalLayout2->addWidget(m_scriptRB);
    verticalLayout->addWidget(groupBox);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *label = new QLabel(formText("Variable or Expression:"), this);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    m_varExpEdit = new QLineEdit(this);
    m_varExpEdit->setObjectName(QStringLiteral("varExpEdit"));
    horizontalLayout->addWidget(m_varExpEdit);
    auto *varBtn = new QPushButton(formText("Variable"), this);
    varBtn->setObjectName(QStringLiteral("varBtn"));
    horizontalLayout->addWidget(varBtn);
    auto *funcVar = new QPushButton(formText("Function"), this);
    funcVar->setObjectName(QStringLiteral("funcVar"));
    horizontalLayout->addWidget(funcVar);
    verticalLayout->addLayout(horizontalLayout);

    // The pages are added in the order of the Page enum; a page put in between shifts the indexes
    // after it.
    m_colorStack = new QStackedWidget(this);
    m_colorStack->setObjectName(QStringLiteral("colorStack"));
    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("page_3"));
    auto *gridLayout2 = new QGridLayout(page3);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    m_analogColorTable = makeTable(page3, QStringLiteral("analogColorTable"));
    gridLayout2->addWidget(m_analogColorTable, 0, 0);
    m_colorStack->addWidget(page3);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *gridLayout3 = new QGridLayout(page);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    m_scriptEdit = new QPlainTextEdit(page);
    m_scriptEdit->setObjectName(QStringLiteral("scriptEdit"));
    gridLayout3->addWidget(m_scriptEdit, 0, 0);
    m_colorStack->addWidget(page);
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    auto *gridLayout = new QGridLayout(page2);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_digitColorTable = makeTable(page2, QStringLiteral("digitColorTable"));
    gridLayout->addWidget(m_digitColorTable, 0, 0);
    m_colorStack->addWidget(page2);
    m_colorStack->setCurrentIndex(DigitalPage);
    verticalLayout->addWidget(m_colorStack);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(buttonBox);
    // OK runs the override below, which can return without closing the dialog, so a press of OK
    // does not yet mean a result.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ChangeColorPropDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ChangeColorPropDlg::reject);

    // The cast is made outside the branches because the colour list is needed again further down,
    // once the table exists. It gives null for a null binding and for one of another class.
    auto *analogBinding = qobject_cast<QHmiDynAnalogColorProperty *>(binding);
    // The type word picks the kind, and an empty one means a plain expression. Without a binding
    // the members keep their defaults: digital, empty texts and black colours.
    if (binding && !binding->type.isEmpty()) {
        if (binding->type == QLatin1String("script")) {
            propType = ScriptKind;
            script = binding->code;
        } else if (binding->type == QLatin1String("color_digit")) {
            propType = Digital;
            // The type word alone sets the kind. The source and colours are read only if the
            // object really is of the matching class, else the defaults stay.
            if (auto *digit = qobject_cast<QHmiDynDigitColorProperty *>(binding)) {
                digitExpression = digit->source;
                openColor = digit->openColor;
                closeColor = digit->closeColor;
            }
        } else if (binding->type == QLatin1String("color_analog")) {
            propType = Analog;
            if (analogBinding) {
                analogExpression = analogBinding->source;
                defaultColor = analogBinding->defaultColor;
            }
        }
    } else if (binding) {
        propType = ExpressionKind;
        expression = binding->expression;
    }

    // Row 0 is the colour for 1 and row 1 the colour for 0; accept() reads them back by these row
    // numbers.
    m_digitColorTable->setRowCount(2);
    m_digitColorTable->setCellWidget(0, 0, new QLabel(tr("Open(1)"), m_digitColorTable));
    m_digitColorTable->setCellWidget(0, 1, colorButton(m_digitColorTable, openColor));
    m_digitColorTable->setCellWidget(1, 0, new QLabel(tr("Close(0)"), m_digitColorTable));
    m_digitColorTable->setCellWidget(1, 1, colorButton(m_digitColorTable, closeColor));
    // Row 0 of the analog table is the default colour and carries a label instead of an edit. The
    // limits start at row 1, so the first entry of colorList lands in row 1 and the second in row
    // 2.
    m_analogColorTable->setRowCount(1);
    m_analogColorTable->setCellWidget(0, 0, new QLabel(tr("Default"), m_analogColorTable));
    m_analogColorTable->setCellWidget(0, 1, colorButton(m_analogColorTable, defaultColor));
    if (propType == Analog && analogBinding) {
        for (const QHmiDynAnalogColorProperty::ColorEntry &entry : qAsConst(analogBinding->colorList))
            addAnalogRow(entry.limit, entry.color);
    }

    // With this policy the table shows its own actions as the context menu, so adding the two
    // actions is enough and no menu has to be built.
    m_analogColorTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *addAction = new QAction(tr("add color"), m_analogColorTable);
    connect(addAction, &QAction::triggered, this, &ChangeColorPropDlg::slotAddAnalogColor);
    m_analogColorTable->addAction(addAction);
    auto *deleteAction = new QAction(tr("delete color"), m_analogColorTable);
    connect(deleteAction, &QAction::triggered, this, &ChangeColorPropDlg::slotDelAnalogColor);
    m_analogColorTable->addAction(deleteAction);

    // Comes after the members and tables are filled, and before the buttons are connected, so that
    // checking the first button does not run slotChangePropType() during construction.
    updateTypePage();

    for (QRadioButton *button : { m_digitRB, m_analogRB, m_scriptRB, m_customdRB })
        connect(button, &QRadioButton::toggled, this, &ChangeColorPropDlg::slotChangePropType);
    connect(varBtn, &QPushButton::clicked, this, &ChangeColorPropDlg::slotSelectVar);
    connect(funcVar, &QPushButton::clicked, this, &ChangeColorPropDlg::slotSelectFunc);
    // Tells the base class where a picked variable or function goes: the script edit while
    // scriptChosen() holds, else the expression line.
    setPickTargets(m_varExpEdit, m_scriptEdit);
    toolwindows::focusFirstField(this);
}

ChangeColorPropDlg::~ChangeColorPropDlg() = default;

// A limit keeps what is typed; OK reads it (limitRule()).
void ChangeColorPropDlg::addAnalogRow(const QString &limit, const QColor &color)
{
    // The old row count is the index of the new row: with the default row alone it is 1, the table
    // grows to 2 rows and the limit goes into row 1.
    const int row = m_analogColorTable->rowCount();
    m_analogColorTable->setRowCount(row + 1);
    auto *edit = new QLineEdit(limit, m_analogColorTable);
    m_analogColorTable->setCellWidget(row, 0, edit);
    m_analogColorTable->setCellWidget(row, 1, colorButton(m_analogColorTable, color));
}

// Brings the widgets in line with propType: the checked button, the text of the kind, the page,
// and what is enabled. The constructor and slotChangePropType() both end their choice of a kind
// here. Checking a button that is already checked emits nothing, so a call from the slot does not
// start the slot again.
void ChangeColorPropDlg::updateTypePage()
{
    switch (propType) {
    case Digital:
        m_digitRB->setChecked(true);
        m_varExpEdit->setEnabled(true);
        m_colorStack->setEnabled(true);
        m_colorStack->setCurrentIndex(DigitalPage);
        m_varExpEdit->setText(digitExpression);
        break;
    case Analog:
        m_analogRB->setChecked(true);
        m_varExpEdit->setEnabled(true);
        m_colorStack->setEnabled(true);
        m_colorStack->setCurrentIndex(AnalogPage);
        m_varExpEdit->setText(analogExpression);
        break;
    case ExpressionKind:
        m_customdRB->setChecked(true);
        m_varExpEdit->setEnabled(true);
        // An expression yields the colour itself, so no table applies. The stack stays on the page
        // it had and is only greyed out, which is why the other kinds enable it again.
        m_colorStack->setEnabled(false);
        m_varExpEdit->setText(expression);
        break;
    case ScriptKind:
        m_scriptRB->setChecked(true);
        // A script takes the place of the expression line, so the line is disabled while the
        // script page is in use.
        m_varExpEdit->setEnabled(false);
        m_colorStack->setEnabled(true);
        m_colorStack->setCurrentIndex(ScriptPage);
        m_scriptEdit->setPlainText(script);
        break;
    default:
        break;
    }
}

// The buttons exclude one another, so one click flips two of them and this runs twice. It asks
// which button is checked instead of looking at the sender, and therefore both runs arrive at the
// same kind.
void ChangeColorPropDlg::slotChangePropType()
{
    if (m_digitRB->isChecked())
        propType = Digital;
    else if (m_analogRB->isChecked())
        propType = Analog;
    else if (m_customdRB->isChecked())
        propType = ExpressionKind;
    else if (m_scriptRB->isChecked())
        propType = ScriptKind;
    updateTypePage();
}

void ChangeColorPropDlg::slotAddAnalogColor()
{
    // The new row has no limit yet; accept() passes over a row whose limit is still empty.
    addAnalogRow(QString(), defaultColor);
}

void ChangeColorPropDlg::slotDelAnalogColor()
{
    const int row = m_analogColorTable->currentRow();
    // currentRow() is -1 when nothing is current, and row 0 is the default colour that accept()
    // expects to find there. Neither may be removed.
    if (row > 0)
        m_analogColorTable->removeRow(row);
}

bool ChangeColorPropDlg::scriptChosen() const
{
    return propType == ScriptKind;
}

QColor ChangeColorPropDlg::colorAt(QTableWidget *table, int row) const
{
    // A cell without a colour button gives an invalid QColor instead of a crash.
    auto *button = qobject_cast<QtColorButton *>(table->cellWidget(row, 1));
    return button ? button->color() : QColor();
}

void ChangeColorPropDlg::accept()
{
    // The order of the two checks matters: startBinding() drops the result of an earlier OK and
    // finishes a script or a confirmed empty text itself, so bare names are looked for only in an
    // expression that will be used. The titles are marked with QT_TR_NOOP and passed untranslated,
    // since the base class translates them.
    const QString text = m_varExpEdit->text();
    if (!startBinding(QT_TR_NOOP("Color Dynamic Property"), &dynProperty)
        || !acceptBareReferences(QT_TR_NOOP("Color Dynamic Property"), text))
        return;

    switch (propType) {
    case Digital: {
        digitExpression = text;
        auto *binding = new QHmiDynDigitColorProperty;
        binding->type = QStringLiteral("color_digit");
        binding->source = text;
        // The source and both colours are set before generateExpression() is called, and
        // dynProperty gets the binding once it is complete.
        binding->openColor = colorAt(m_digitColorTable, 0);
        binding->closeColor = colorAt(m_digitColorTable, 1);
        binding->generateExpression();
        dynProperty = binding;
        break;
    }
    case Analog: {
        // Every limit typed must be a number before any of them goes into
        // the generated expression, where it stands in its plain C form (a
        // leading 0 would make it octal there).
        const NumberRule rule = limitRule();
        // Holds one entry for each limit row, with an empty string for a row left blank, so that
        // entry row - 1 belongs to that row. With limits 10, blank and 20 in rows 1 to 3 the list
        // has three entries, and row 3 finds its 20 at index 2.
        QStringList limits;
        for (int row = 1; row < m_analogColorTable->rowCount(); ++row) {
            auto *edit = qobject_cast<QLineEdit *>(m_analogColorTable->cellWidget(row, 0));
            double limit = 0;
            if (!edit || edit->text().isEmpty()) {
                limits.append(QString());
            } else if (rule.read(edit->text(), &limit)) {
                limits.append(rule.text(limit));
            } else {
                // Returning here leaves the dialog open for a correction. No binding has been
                // created yet, so there is nothing to delete.
                PropertyEditorDialogs::warning(this, tr("Color Dynamic Property"),
                                               rule.refusal(tr("A limit"), edit->text()));
                return;
            }
        }
        analogExpression = text;
        auto *binding = new QHmiDynAnalogColorProperty;
        binding->type = QStringLiteral("color_analog");
        binding->source = text;
        binding->defaultColor = colorAt(m_analogColorTable, 0);
        // The second pass pairs each limit with the colour of its row and skips the blank ones:
        // 10, blank and 20 give two colours, in table order.
        for (int row = 1; row < m_analogColorTable->rowCount(); ++row) {
            auto *button = qobject_cast<QtColorButton *>(m_analogColorTable->cellWidget(row, 1));
            const QString &limit = limits.at(row - 1);
            if (button && !limit.isEmpty())
                binding->addColor(limit, button->color());
        }
        binding->generateExpression();
        dynProperty = binding;
        break;
    }
    // This is the expression kind: startBinding() does not let a script come this far. The binding
    // is a plain one that holds the text as typed.
    default: {
        expression = text;
        auto *binding = new QHmiDynProperty;
        binding->expression = text;
        dynProperty = binding;
        break;
    }
    }
    // The base version closes the dialog with the accepted result; an unqualified call would enter
    // this function again.
    QDialog::accept();
}

} // namespace qdesigner_internal
