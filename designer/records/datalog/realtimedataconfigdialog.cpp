/*
 * Shows the settings of one log as editable texts and lets OK through only when they pass the
 * checks. The base dialog builds the common fields in a grid and fills them from the log it is
 * given, or with defaults for a new one. OK runs the virtual checkFields(), which the database
 * dialog extends with its extra field. Nothing is written back here: the caller reads the getters
 * once the dialog has been accepted, so a cancelled dialog leaves the log as it was.
 */
#include "realtimedataconfigdialog.h"

#include "datalogmodel.h"
#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "realtimedatarecorddialog.h"
#include "recordsupport.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLineEdit *namedEdit(QWidget *parent, const char *objectName, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

} // namespace

// A null `log` opens the dialog for a new log. The name found at opening is kept, so that
// checkCommonFields() can tell a rename from a name left alone.
RealTimeLogConfigDialog::RealTimeLogConfigDialog(RealTimeDataRecordDialog *manager,
                                                 RealTimeDataLog *log, QHmiRtdbManager *rtdbManager,
                                                 QWidget *parent)
    : QDialog(parent),
      m_rtdbManager(rtdbManager),
      m_manager(manager),
      m_newLog(log == nullptr),
      m_oldName(log ? log->name : QString())
{
    setWindowIcon(recordsupport::icon("RealTimeRecord/rtdb_record_window"));
    setWindowTitle(tr("Realtime data log configuration"));

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(tr("Realtime data log configuration"), this);
    layout->addWidget(box, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &RealTimeLogConfigDialog::okAccept);
    connect(cancel, &QPushButton::clicked, this, &RealTimeLogConfigDialog::cancelAccept);

    // The layout is given `box` as its parent, which is how the database dialog finds the box
    // again through grid()->parentWidget().
    m_grid = new QGridLayout(box);
    m_nameEdit = namedEdit(box, "nameEdit", log ? log->name : QString());
    // The only field with a preset for a new log; the others start empty, so the name and the size
    // must be typed before OK passes.
    m_periodEdit = namedEdit(box, "periodEdit", log ? log->period : QStringLiteral("1000"));
    m_periodVarEdit = namedEdit(box, "periodVarEdit", log ? log->period_var : QString());
    m_controlVarEdit = namedEdit(box, "controlVarEdit", log ? log->control_var : QString());
    m_sizeEdit = namedEdit(box, "sizeEdit", log ? log->size : QString());
    // The period and the size keep what is typed; OK refuses what is no
    // whole number from 1 up instead of the field turning "-5" into 5.
    m_periodEdit->setValidator(FieldValidator::positiveNumber(m_periodEdit));
    m_sizeEdit->setValidator(FieldValidator::positiveNumber(m_sizeEdit));

    auto *controlLabel = new QLabel(tr("Control variable:"), box);
    controlLabel->setToolTip(tr("0 -- start collecting data") + QLatin1Char('\n')
                             + tr("1 -- stop collecting data") + QLatin1Char('\n')
                             + tr("2 -- empty the data collected") + QLatin1Char('\n')
                             + tr("3 -- empty the data collected and start collecting data") + QLatin1Char('\n')
                             + tr("4 -- empty the data collected and stop collecting data"));
    QPushButton *periodPicker = pickerButton(box);
    periodPicker->setObjectName(QStringLiteral("periodVarPicker"));
    QPushButton *controlPicker = pickerButton(box);
    controlPicker->setObjectName(QStringLiteral("controlVarPicker"));
    connect(periodPicker, &QPushButton::clicked, this, &RealTimeLogConfigDialog::periodVariableView);
    connect(controlPicker, &QPushButton::clicked, this, &RealTimeLogConfigDialog::controlVariableView);

    m_grid->addWidget(new QLabel(tr("Log name :"), box), 0, 0);
    m_grid->addWidget(m_nameEdit, 0, 1);
    m_grid->addWidget(new QLabel(tr("Default period:"), box), 1, 0);
    // Spans columns 1 and 2, because this row has no picker button to fill the last column.
    m_grid->addWidget(m_periodEdit, 1, 1, 1, 2);
    m_grid->addWidget(new QLabel(tr("Period variable:"), box), 2, 0);
    m_grid->addWidget(m_periodVarEdit, 2, 1);
    m_grid->addWidget(periodPicker, 2, 2);
    m_grid->addWidget(controlLabel, 3, 0);
    m_grid->addWidget(m_controlVarEdit, 3, 1);
    m_grid->addWidget(controlPicker, 3, 2);
    m_grid->addWidget(new QLabel(tr("Log size :"), box), 4, 0);
    m_grid->addWidget(m_sizeEdit, 4, 1, 1, 2);
    toolwindows::focusFirstField(this);
}

QPushButton *RealTimeLogConfigDialog::pickerButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(recordsupport::icon("RealTimeRecord/view"));
    return button;
}

// The getters return the texts exactly as typed, untrimmed and not converted to numbers, which is
// also how the log stores them.
QString RealTimeLogConfigDialog::logName() const { return m_nameEdit->text(); }
QString RealTimeLogConfigDialog::period() const { return m_periodEdit->text(); }
QString RealTimeLogConfigDialog::periodVariable() const { return m_periodVarEdit->text(); }
QString RealTimeLogConfigDialog::controlVariable() const { return m_controlVarEdit->text(); }
QString RealTimeLogConfigDialog::logSize() const { return m_sizeEdit->text(); }

void RealTimeLogConfigDialog::periodVariableView()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, m_periodVarEdit);
}

void RealTimeLogConfigDialog::controlVariableView()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, m_controlVarEdit);
}

void RealTimeLogConfigDialog::warn(const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Realtime Data Log"), text);
}

// The checks run in a fixed order and stop at the first failure, so one message appears at a time:
// duplicate name, empty name, missing period, bad period, then the size.
bool RealTimeLogConfigDialog::checkCommonFields()
{
    // A name left alone is not looked up, because the edited log would match itself. With logs A
    // and B, editing A and keeping "A" passes while typing "B" is refused; a new log is refused
    // both names. Without a manager there is no holder to search, so the lookup is skipped.
    const bool nameChanged = m_newLog || logName() != m_oldName;
    if (nameChanged && m_manager && datalog::hasLog(m_manager->logHolder(), logName())) {
        warn(tr("Log name already exists!"));
        return false;
    }
    if (logName().isEmpty()) {
        warn(tr("Log name can't be empty!"));
        return false;
    }
    // Refused only when both are empty: "1000" without a variable passes, and so does a variable
    // without a period. A period typed beside a variable is still checked below, so "0" is refused
    // there.
    if (period().isEmpty() && periodVariable().isEmpty()) {
        warn(tr("Period can't be empty!"));
        return false;
    }
    // A period variable may stand in for an empty period.
    QString refusal = FieldValidator::firstRefusal({ { period().isEmpty() ? nullptr : m_periodEdit, tr("Default period") } });
    // The size is looked at only while `refusal` is empty, so a complaint about the period is not
    // overwritten. An empty size gets its own message before the number check.
    if (refusal.isEmpty() && logSize().isEmpty())
        refusal = tr("Log size can't be empty!");
    if (refusal.isEmpty())
        refusal = FieldValidator::firstRefusal({ { m_sizeEdit, tr("Log size") } });
    if (!refusal.isEmpty()) {
        warn(refusal);
        return false;
    }
    return true;
}

void RealTimeLogConfigDialog::okAccept()
{
    // The call is virtual, so in the database dialog it tests the database name as well. After a
    // refusal the dialog stays open with the typed texts intact.
    if (checkFields())
        accept();
}

void RealTimeLogConfigDialog::cancelAccept()
{
    reject();
}

// Adds no field or check of its own; the items such a log records are chosen in the manager's
// table, not here.
RealTimeDataConfigDialog::RealTimeDataConfigDialog(RealTimeDataRecordDialog *manager,
                                                   RealTimeDataLog *log,
                                                   QHmiRtdbManager *rtdbManager, QWidget *parent)
    : RealTimeLogConfigDialog(manager, log, rtdbManager, parent)
{
}

RealTimeDatabaseConfigDialog::RealTimeDatabaseConfigDialog(RealTimeDataRecordDialog *manager,
                                                           RealTimeDataLog *log,
                                                           QHmiRtdbManager *rtdbManager,
                                                           QWidget *parent)
    : RealTimeLogConfigDialog(manager, log, rtdbManager, parent)
{
    // The extra widgets go into the base dialog's box so that they line up in the same grid.
    QWidget *box = grid()->parentWidget();
    m_databaseEdit = namedEdit(box, "databaseEdit", log ? log->dbname : QString());
    QPushButton *picker = pickerButton(box);
    picker->setObjectName(QStringLiteral("databasePicker"));
    connect(picker, &QPushButton::clicked, this, &RealTimeDatabaseConfigDialog::databaseNameView);
    // Row 5 follows rows 0 to 4 filled by the base constructor; a row added there must move this
    // one down.
    grid()->addWidget(new QLabel(tr("Database name :"), box), 5, 0);
    grid()->addWidget(m_databaseEdit, 5, 1);
    grid()->addWidget(picker, 5, 2);
}

QString RealTimeDatabaseConfigDialog::databaseName() const
{
    return m_databaseEdit->text();
}

void RealTimeDatabaseConfigDialog::databaseNameView()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::DatabaseMode, m_databaseEdit);
}

bool RealTimeDatabaseConfigDialog::checkFields()
{
    // A failed common check has already shown its message, so return before a second one can
    // appear.
    if (!checkCommonFields())
        return false;
    if (databaseName().isEmpty()) {
        warn(tr("Database name can't be empty!"));
        return false;
    }
    return true;
}
