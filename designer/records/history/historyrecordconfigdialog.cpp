/*
 * Lets the user enter the settings of one history record, starting from an existing record or from
 * defaults, and closes with OK only once the checks in okAccept() pass. The record is only read:
 * the results stay in the fields and are fetched through the getters. The fields hold the texts as
 * typed, and each refusal shows one message and leaves the dialog open for correction. The order
 * of the location choices is shared between the constructor and pathKeyword().
 */
#include "historyrecordconfigdialog.h"

#include "fieldvalidator.h"
#include "historydialog.h"
#include "historymodel.h"
#include "managersupport.h"
#include "panelmodelcatalog.h"
#include "qhmiproject.h"
#include "recordsupport.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The validator stops typed characters that can't lead to a match, but a text set by setText() is
// not filtered. Its parent is the field, so the two are deleted together.
QLineEdit *patternEdit(QWidget *parent, const char *objectName, const char *pattern)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), edit));
    return edit;
}

// A whole number from 1 up. What is typed stays, as in the days, and OK
// refuses it with a message instead of the field turning "-5" into 5 or
// "6.5" into 65.
QLineEdit *wholeNumberEdit(QWidget *parent, const char *objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setValidator(FieldValidator::positiveNumber(edit));
    return edit;
}

// False as well when no project is open or its panel model is not found; the dialog then offers
// the inner flash only.
bool panelHasStorageCard()
{
    const QHmiProject *project = managersupport::currentProject();
    const PanelModelInfo *model = project ? findPanelModel(project->hmiType()) : nullptr;
    return model && model->has_cfcard;
}

} // namespace

HistoryRecordConfigDialog::HistoryRecordConfigDialog(QWidget *parent, HistoryRecord *record,
                                                     HistoryDialog *manager)
    : QDialog(parent), m_record(record), m_manager(manager)
{
    setWindowTitle(tr("History record config"));
    setWindowIcon(recordsupport::icon("History/history_window"));

    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    // The pattern wants a letter first, then letters, digits or underscores, at most 16 characters
    // in all: "log_1" matches, while a leading digit as in "1log" can't be typed.
    m_nameEdit = patternEdit(box, "nameEdit", "^[a-zA-Z][a-zA-Z0-9_]{1,15}$");
    m_periodEdit = wholeNumberEdit(box, "periodEdit");
    m_locationBox = new QComboBox(box);
    m_locationBox->setObjectName(QStringLiteral("locationBox"));
    // The days keep what is typed: "05.5" (or "1,5" with a decimal comma)
    // is refused by OK as it stands instead of turning into another number.
    m_daysEdit = new QLineEdit(box);
    m_daysEdit->setObjectName(QStringLiteral("daysEdit"));
    // "7", "1.5", "1." and "0.25" match the pattern. "0" and "0.0" don't, since the part after
    // "0." needs at least one digit other than 0.
    m_daysEdit->setValidator(new FieldValidator(
            QStringLiteral("^([1-9]\\d*(\\.\\d*)?|0\\.\\d*[1-9]\\d*)$"),
            QT_TRANSLATE_NOOP("FieldValidator", "a number above 0, without a leading 0 before a whole number"),
            m_daysEdit));
    m_indexEdit = wholeNumberEdit(box, "indexEdit");
    m_autoDeleteBox = new QCheckBox(tr("When disk space is full, automatically delete the history file"), box);
    m_autoDeleteBox->setObjectName(QStringLiteral("autoDeleteBox"));
    m_diskFreeEdit = wholeNumberEdit(box, "diskFreeEdit");

    grid->addWidget(new QLabel(tr("History record name:"), box), 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Minimum period (ms):"), box), 1, 0);
    grid->addWidget(m_periodEdit, 1, 1);
    grid->addWidget(new QLabel(tr("File location:"), box), 2, 0);
    grid->addWidget(m_locationBox, 2, 1);
    grid->addWidget(new QLabel(tr("File saving days:"), box), 3, 0);
    grid->addWidget(m_daysEdit, 3, 1);
    grid->addWidget(new QLabel(tr("Index interval(second):"), box), 4, 0);
    grid->addWidget(m_indexEdit, 4, 1);
    grid->addWidget(m_autoDeleteBox, 5, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Disk free space"), box), 6, 0);
    grid->addWidget(m_diskFreeEdit, 6, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(100);
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &HistoryRecordConfigDialog::okAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // The position carries the meaning: index 0 is the flash and index 1 the card, both below and
    // in pathKeyword(). The choices must be added before an index is set, and a new one belongs at
    // the end.
    m_locationBox->addItem(tr("Inner flash"));
    if (panelHasStorageCard())
        m_locationBox->addItem(tr("External storage card"));

    if (record) {
        m_nameEdit->setText(record->name);
        m_periodEdit->setText(record->period);
        m_daysEdit->setText(record->remaindays);
        m_indexEdit->setText(record->indexperiod);
        // Only 1 ticks the box. Another number shows it unticked, and autoDelete() then returns 0
        // for it.
        m_autoDeleteBox->setChecked(record->autodelete == 1);
        m_diskFreeEdit->setText(record->diskfreespace);
        // A record without a path counts as stored in the flash, so pathKeyword() returns "flash"
        // for it. Any other text is taken as the card.
        const bool flash = record->path.isEmpty() || record->path == QLatin1String("flash");
        // A card location on a panel without card shows no choice.
        m_locationBox->setCurrentIndex(flash ? 0 : (m_locationBox->count() > 1 ? 1 : -1));
    } else {
        // A new record starts with a period of one second, one day of saving and an index every
        // ten minutes. The automatic deletion stays unticked, the initial state of a check box.
        m_periodEdit->setText(QStringLiteral("1000"));
        m_daysEdit->setText(QStringLiteral("1"));
        m_indexEdit->setText(QStringLiteral("600"));
        m_diskFreeEdit->setText(QStringLiteral("2048"));
        m_locationBox->setCurrentIndex(0);
    }
}

QString HistoryRecordConfigDialog::name() const { return m_nameEdit->text(); }
QString HistoryRecordConfigDialog::period() const { return m_periodEdit->text(); }
QString HistoryRecordConfigDialog::remainDays() const { return m_daysEdit->text(); }
QString HistoryRecordConfigDialog::indexPeriod() const { return m_indexEdit->text(); }
int HistoryRecordConfigDialog::autoDelete() const { return m_autoDeleteBox->isChecked() ? 1 : 0; }
QString HistoryRecordConfigDialog::diskFreeSpace() const { return m_diskFreeEdit->text(); }

QString HistoryRecordConfigDialog::pathKeyword() const
{
    // With no choice shown the index is -1 and the result is "cfcard". A card location opened on a
    // panel without a card therefore survives OK, unless the user picks the flash.
    return m_locationBox->currentIndex() == 0 ? QStringLiteral("flash") : QStringLiteral("cfcard");
}

void HistoryRecordConfigDialog::refuse(const QString &title, const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, title, text);
}

// True means the field was refused and the message has been shown, so the caller has to return
// without accepting. An empty message from the validator's rule means the text passes.
bool HistoryRecordConfigDialog::refuseField(const QString &title, QLineEdit *field, const QString &subject)
{
    const QString message = FieldValidator::refusal(field, subject);
    if (message.isEmpty())
        return false;
    // The focus is set before the message opens, so the faulty field is ready for typing once it
    // closes.
    field->setFocus();
    refuse(title, message);
    return true;
}

void HistoryRecordConfigDialog::okAccept()
{
    const UserHistoryRecord *records = m_manager ? m_manager->recordSet() : nullptr;
    // The edited record is left out of the search, so keeping its own name is no clash; for a new
    // record m_record is null and all names count. The comparison is case-sensitive: "Log" and
    // "log" can exist side by side. Without a manager there is no record set to search and the
    // test is skipped.
    if (records && records->findRecord(name(), m_record)) {
        refuse(tr("History record manager"), tr("History record name already exist!"));
        return;
    }
    const QString title = tr("History record config");
    if (name().isEmpty()) {
        refuse(title, tr("History name can't be null!"));
        return;
    }
    // Emptiness is tested ahead of the field's rule here and for the days and the index interval,
    // so that a missing value gets its own message.
    if (period().isEmpty()) {
        refuse(title, tr("Period can't be null"));
        return;
    }
    if (refuseField(title, m_periodEdit, tr("Period")))
        return;
    if (remainDays().isEmpty()) {
        refuse(title, tr("File saving days can't be null"));
        return;
    }
    if (refuseField(title, m_daysEdit, tr("File saving days")))
        return;
    if (indexPeriod().isEmpty()) {
        refuse(title, tr("Index interval can't be null"));
        return;
    }
    if (refuseField(title, m_indexEdit, tr("Index interval")))
        return;
    // The disk free space may stay empty.
    if (!diskFreeSpace().isEmpty() && refuseField(title, m_diskFreeEdit, tr("Disk free space")))
        return;
    // Reached only when no test has returned earlier.
    accept();
}
