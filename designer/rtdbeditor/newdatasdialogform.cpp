/*
 * Feeds the batch dialog of the variable table. The constructor puts rules on the two numbers and
 * the length, a new type in the combo box runs adjustLength(), which either fixes the length or
 * swaps its rule, and OK closes the dialog only when okAccept() finds no refused field. The
 * getters read the widgets directly, so they show the form as it stands, for as long as the dialog
 * object lives.
 */
#include "newdatasdialogform.h"

#include "fieldvalidator.h"
#include "managersupport.h"

#include "ui_newdatasdialog.h"

#include <QtCore/QEvent>

namespace {

// The length of a bit, 1 to 7; that of a string or an array is
// FieldValidator::positiveNumber().
FieldValidator *bitLength(QObject *owner)
{
    // The anchors make the whole text count: "3" passes, while "0", "8" and "10" do not.
    return new FieldValidator(QStringLiteral("^[1-7]$"), QT_TRANSLATE_NOOP("FieldValidator", "a number from 1 to 7"),
                              owner);
}

} // namespace

NewDatasDialogForm::NewDatasDialogForm(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::Newdatasdialog)
{
    m_ui->setupUi(this);
    // The numbers and the length keep what is typed: "05", "007" or "-5" is
    // refused by OK as it stands instead of turning into another number
    // while typing.
    m_ui->startdataEdit->setValidator(FieldValidator::wholeNumber(this));
    m_ui->enddataEdit->setValidator(FieldValidator::wholeNumber(this));
    m_ui->initialvalEdit->setText(QStringLiteral("0"));
    m_ui->dataLenlineEdit->setText(QStringLiteral("1"));
    // The type's signal is connected only further down, after setupUi() has filled the form, so
    // adjustLength() has not run yet; the first length and its bit rule are set by hand.
    m_ui->dataLenlineEdit->setValidator(bitLength(this));
    m_ui->dataLenlineEdit->setEnabled(true);

    connect(m_ui->dataTypecomboBox, &QComboBox::currentTextChanged, this, &NewDatasDialogForm::adjustLength);
    connect(m_ui->okButton, &QPushButton::clicked, this, &NewDatasDialogForm::okAccept);
    connect(m_ui->cancelpushButton, &QPushButton::clicked, this, &QDialog::reject);
}

NewDatasDialogForm::~NewDatasDialogForm()
{
    // The form object is a plain struct without a parent, so it is freed here; its widgets are
    // children of the dialog and go with it.
    delete m_ui;
}

QString NewDatasDialogForm::namePrefix() const
{
    return m_ui->datanameEdit->text();
}

int NewDatasDialogForm::startNumber() const
{
    // toInt() also gives 0 for a number beyond the range of int, such as 3000000000.
    return m_ui->startdataEdit->text().toInt();
}

int NewDatasDialogForm::endNumber() const
{
    return m_ui->enddataEdit->text().toInt();
}

int NewDatasDialogForm::typeIndex() const
{
    return m_ui->dataTypecomboBox->currentIndex();
}

QString NewDatasDialogForm::length() const
{
    return m_ui->dataLenlineEdit->text();
}

QString NewDatasDialogForm::initialValue() const
{
    return m_ui->initialvalEdit->text();
}

QString NewDatasDialogForm::description() const
{
    return m_ui->descriptionlineEdit->text();
}

void NewDatasDialogForm::okAccept()
{
    // An empty number counts as 0.
    const auto typed = [](QLineEdit *field) { return field->text().isEmpty() ? nullptr : field; };
    QLineEdit *length = m_ui->dataLenlineEdit;
    // A length disabled by a fixed type is handed over as null, like an empty field. Its old rule
    // is still attached: going from Bit to Double Float leaves "8" under the 1 to 7 rule, which
    // would refuse it.
    const QString message = FieldValidator::firstRefusal({ { typed(m_ui->startdataEdit), tr("From") },
                                                           { typed(m_ui->enddataEdit), tr("To") },
                                                           { length->isEnabled() ? typed(length) : nullptr, tr("Length") } });
    if (!message.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), message);
        return;
    }
    accept();
}

void NewDatasDialogForm::adjustLength(const QString &typeText)
{
    QLineEdit *length = m_ui->dataLenlineEdit;
    const auto fixed = [length](const char *text) {
        length->setText(QString::fromLatin1(text));
        length->setEnabled(false);
    };
    const auto ruled = [this, length](QValidator *rule) {
        // The new rule judges the length at OK; the text already there stays.
        const QValidator *old = length->validator();
        length->setValidator(rule);
        // setValidator() does not delete the rule it replaces, so without this each change of type
        // would leave one more behind until the dialog ends. The parent test spares a rule that
        // belongs to another owner.
        if (old && old->parent() == this)
            delete old;
        length->setEnabled(true);
    };
    // The item text is compared with the translations in force now; a text that matches none
    // leaves the length and its rule as they were.
    if (typeText == tr("Bit"))
        ruled(bitLength(this));
    else if (typeText == tr("Char") || typeText == tr("Unsigned Char"))
        fixed("1");
    else if (typeText == tr("Short") || typeText == tr("Unsigned Short"))
        fixed("2");
    else if (typeText == tr("Long") || typeText == tr("Unsigned Long"))
        fixed("4");
    else if (typeText == tr("Float"))
        fixed("4");
    else if (typeText == tr("Double Float"))
        fixed("8");
    else if (typeText == tr("String") || typeText == tr("Array"))
        ruled(FieldValidator::positiveNumber(this));
}

void NewDatasDialogForm::changeEvent(QEvent *event)
{
    // The generated form does not follow a language change by itself; without this call its texts
    // would stay in the old language.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
