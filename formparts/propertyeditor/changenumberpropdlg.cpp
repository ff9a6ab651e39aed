/*
 * Builds the dialog that binds a number property to a one-line expression or a script. Unlike the
 * colour and text dialogs it creates no binding: the constructor copies the given one into
 * expression, script and propType, accept() replaces these with what was typed, and the caller
 * then has updateDynProperty() write them into a binding. Until OK succeeds the members keep what
 * was read, so while the user types, the radio buttons and edits hold the newer state. The
 * variable and function buttons come from the base class.
 */
#include "changenumberpropdlg.h"

#include "fieldfocus.h"
#include "hmipickers.h"
#include "propertyeditordialogs.h"
#include "qhmidynproperty.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace qdesigner_internal {

namespace {

// Uses the context "changeNumberProp", where the texts of the form are translated; the messages of
// accept() go through tr() and so the context of the class.
QString formText(const char *text)
{
    return QCoreApplication::translate("changeNumberProp", text);
}

// The type word of a script binding, shared by the constructor that reads it and
// updateDynProperty() that writes it, so that the two cannot drift apart.
const QLatin1String scriptType("script");

} // namespace

ChangeNumberPropDlg::ChangeNumberPropDlg(QWidget *parent, QHmiDynProperty *dynProperty)
    : BindingDialog(parent)
{
    setObjectName(QStringLiteral("changeNumberProp"));
    resize(499, 453);
    setWindowTitle(formText("Number Dynamic Property"));

    auto *groupBox = new QGroupBox(formText("Choose Dynamic Property Type"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(20, 20, 431, 80);
    m_chkExp = new QRadioButton(formText("Expression"), groupBox);
    m_chkExp->setObjectName(QStringLiteral("chkExp"));
    m_chkExp->setGeometry(20, 30, 177, 16);
    // The starting choice, which stands when no binding is given. Both buttons sit in one group
    // box, so checking the other clears this one.
    m_chkExp->setChecked(true);
    m_chkScript = new QRadioButton(formText("Dynamic Script"), groupBox);
    m_chkScript->setObjectName(QStringLiteral("chkScript"));
    m_chkScript->setGeometry(200, 30, 359, 16);

    auto *groupBox2 = new QGroupBox(formText("Expression"), this);
    groupBox2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox2->setGeometry(20, 110, 431, 61);
    m_txtExp = new QLineEdit(groupBox2);
    m_txtExp->setObjectName(QStringLiteral("txtExp"));
    m_txtExp->setGeometry(10, 20, 411, 31);

    auto *groupBox3 = new QGroupBox(formText("Dynamic Script"), this);
    groupBox3->setObjectName(QStringLiteral("groupBox_3"));
    groupBox3->setGeometry(20, 180, 431, 211);
    m_txtScript = new QPlainTextEdit(groupBox3);
    m_txtScript->setObjectName(QStringLiteral("txtScript"));
    m_txtScript->setGeometry(10, 20, 411, 181);

    auto *layoutWidget = new QWidget(this);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    layoutWidget->setGeometry(20, 410, 461, 31);
    auto *horizontalLayout = new QHBoxLayout(layoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    auto *btnVar = new QPushButton(formText("Variable"), layoutWidget);
    btnVar->setObjectName(QStringLiteral("btnVar"));
    horizontalLayout->addWidget(btnVar);
    auto *btnFunction = new QPushButton(formText("Function"), layoutWidget);
    btnFunction->setObjectName(QStringLiteral("btnFunction"));
    horizontalLayout->addWidget(btnFunction);
    auto *btnOK = new QPushButton(formText("OK"), layoutWidget);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    horizontalLayout->addWidget(btnOK);
    auto *btnCancel = new QPushButton(formText("Cancel"), layoutWidget);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &ChangeNumberPropDlg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &ChangeNumberPropDlg::reject);

    // An empty type word means an expression, the word "script" a script. Only the text of that
    // kind is read, and its edit filled; the other stays empty.
    if (dynProperty) {
        if (!dynProperty->type.isEmpty()) {
            if (dynProperty->type == scriptType) {
                propType = 1;
                script = dynProperty->code;
                m_chkScript->setChecked(true);
                m_txtScript->setPlainText(script);
            }
        } else {
            propType = 0;
            expression = dynProperty->expression;
            m_chkExp->setChecked(true);
            m_txtExp->setText(expression);
        }
    }
    // Set by hand from propType, because the toggled signal is connected only below and the checks
    // above have not run the slot.
    m_txtExp->setEnabled(propType == 0);
    m_txtScript->setEnabled(propType == 1);

    // One connection is enough: with two buttons that exclude each other, this one flips on every
    // change of kind, and the slot runs once for it.
    connect(m_chkExp, &QRadioButton::toggled, this, &ChangeNumberPropDlg::slotChangePropType);
    connect(btnVar, &QPushButton::clicked, this, &ChangeNumberPropDlg::slotSelectVar);
    connect(btnFunction, &QPushButton::clicked, this, &ChangeNumberPropDlg::slotSelectFunc);
    setPickTargets(m_txtExp, m_txtScript);
    toolwindows::focusFirstField(this);
}

// Only switches which edit can be typed in. Each kind has an edit of its own, so no text has to be
// saved or loaded here, and propType stays as it was until OK.
void ChangeNumberPropDlg::slotChangePropType()
{
    const bool expressionChosen = m_chkExp->isChecked();
    m_txtExp->setEnabled(expressionChosen);
    m_txtScript->setEnabled(!expressionChosen);
}

bool ChangeNumberPropDlg::scriptChosen() const
{
    // Asks the button and not propType, which still holds the kind from before while the dialog is
    // open.
    return !m_chkExp->isChecked();
}

// Takes over the chosen kind only; text typed into the other edit is not read. Each return leaves
// the dialog open with the members unchanged.
void ChangeNumberPropDlg::accept()
{
    if (m_chkExp->isChecked()) {
        const QString text = m_txtExp->text();
        // The question is about deleting, so it is asked only if there was a text to lose. A
        // binding opened with an expression and then cleared asks first; a dialog opened without
        // one closes on an empty line with no question.
        if (!expression.isEmpty() && text.isEmpty()
            && PropertyEditorDialogs::question(nullptr, tr("Number Dynamic Property"),
                                               tr("Expression is empty,are you sure to delete it?"),
                                               QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::No) {
            return;
        }
        if (!acceptBareReferences(QT_TR_NOOP("Number Dynamic Property"), text))
            return;
        // Stored after the checks have passed, so a refused name leaves the earlier expression in
        // place.
        expression = text;
        propType = 0;
    } else if (m_chkScript->isChecked()) {
        // The same rule as for the expression, but without the search for bare variable names,
        // which applies to expressions.
        const QString text = m_txtScript->toPlainText();
        if (!script.isEmpty() && text.isEmpty()
            && PropertyEditorDialogs::question(nullptr, tr("Number Dynamic Property"),
                                               tr("Script is empty,are you sure to delete it?"),
                                               QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::No) {
            return;
        }
        script = text;
        propType = 1;
    }
    QDialog::accept();
}

// Meant to follow an accepted dialog, as the members carry the typed text only from then on. Does
// nothing for null.
void ChangeNumberPropDlg::updateDynProperty(QHmiDynProperty *dynProperty) const
{
    if (!dynProperty)
        return;
    if (propType == 1) {
        dynProperty->type = scriptType;
        dynProperty->code = script;
    } else {
        // The type word has to be cleared along with the new expression: a binding that was a
        // script would otherwise still say "script", and the constructor would read its code the
        // next time.
        dynProperty->type.clear();
        dynProperty->expression = expression;
    }
}

} // namespace qdesigner_internal
