/*
 * Shows the alarms of one group as table rows and lets the user add, change and delete them
 * through dialogs. showGroup fills the table; from then on each edit goes from the dialog's form
 * to the alarm object, then to the cells, and marks the project as modified. The cells of a row
 * point to the same alarm object, which is how a selected cell leads back to it. Database and data
 * name together form a key that must be unique among the rows, checked before anything is stored.
 */
#include "alarmdatatable.h"

#include "analogconfigdialog.h"
#include "managersupport.h"
#include "switchconfigdialog.h"
#include "tableheadings.h"
#include "ui_analogconfigdialog.h"
#include "ui_switchconfigdialog.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include <memory>

namespace {

// The order is also that of the heading labels and of the texts array in modifyAlarm; change all
// three together.
enum Column { DatabaseColumn, DataColumn, PriorityColumn, StatusColumn, ColumnCount };

// The dialog fields of the four values every alarm has.
template <typename Form>
void baseToForm(const AlarmMessage &alarm, Form &form)
{
    form.databaseEdit->setText(alarm.dbName);
    form.dataEdit->setText(alarm.dataName);
    form.priorityEdit->setText(alarm.priority);
    form.ackDataEdit->setText(alarm.statusVar);
}

// Reads back the fields baseToForm fills; a value added to only one of them would be lost or never
// shown.
template <typename Form>
void baseFromForm(const Form &form, AlarmMessage &alarm)
{
    alarm.dbName = form.databaseEdit->text();
    alarm.dataName = form.dataEdit->text();
    alarm.priority = form.priorityEdit->text();
    alarm.statusVar = form.ackDataEdit->text();
}

// Must join the names exactly as rowWithKey does, or duplicates go unnoticed: "Line1" and "Level"
// give "Line1.Level".
template <typename Form>
QString formKey(const Form &form)
{
    return form.databaseEdit->text() + QLatin1Char('.') + form.dataEdit->text();
}

// toForm and fromForm are overloaded per alarm type, so the templates addAlarm and modifyWith pick
// the matching pair by themselves.
void toForm(const SwitchAlarmMessage &alarm, SwitchConfigDialog &dialog)
{
    Ui::SwitchConfigDialog &f = *dialog.form();
    baseToForm(alarm, f);
    f.useableOnEdit->setText(alarm.onEnableVar);
    f.alarmOnTextEdit->setText(alarm.onAlarmText);
    f.alarmOnRecoverTextEdit->setText(alarm.onRestoreText);
    f.useableOffEdit->setText(alarm.offEnableVar);
    f.alarmOffTextEdit->setText(alarm.offAlarmText);
    f.alarmOffRecorverTextEdit->setText(alarm.offRestoreText);
}

void fromForm(const SwitchConfigDialog &dialog, SwitchAlarmMessage &alarm)
{
    const Ui::SwitchConfigDialog &f = *dialog.form();
    baseFromForm(f, alarm);
    alarm.onEnableVar = f.useableOnEdit->text();
    alarm.onAlarmText = f.alarmOnTextEdit->text();
    alarm.onRestoreText = f.alarmOnRecoverTextEdit->text();
    alarm.offEnableVar = f.useableOffEdit->text();
    alarm.offAlarmText = f.alarmOffTextEdit->text();
    alarm.offRestoreText = f.alarmOffRecorverTextEdit->text();
}

void toForm(const AnalogAlarmMessage &alarm, AnalogConfigDialog &dialog)
{
    baseToForm(alarm, *dialog.form());
    // Each part has the same four fields; the index into the alarm's arrays and the one given to
    // partFields have to be the same.
    for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part) {
        const AnalogConfigDialog::PartFields fields = dialog.partFields(part);
        fields.enableVar->setText(alarm.enableVar[part]);
        fields.limitVar->setText(alarm.limitVar[part]);
        fields.alarmText->setText(alarm.alarmText[part]);
        fields.restoreText->setText(alarm.restoreText[part]);
    }
}

void fromForm(const AnalogConfigDialog &dialog, AnalogAlarmMessage &alarm)
{
    baseFromForm(*dialog.form(), alarm);
    for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part) {
        const AnalogConfigDialog::PartFields fields = dialog.partFields(part);
        alarm.enableVar[part] = fields.enableVar->text();
        alarm.limitVar[part] = fields.limitVar->text();
        alarm.alarmText[part] = fields.alarmText->text();
        alarm.restoreText[part] = fields.restoreText->text();
    }
}

} // namespace

// ---------------------------------------------------------------- AlarmItem

AlarmItem::AlarmItem(AlarmMessage *alarm, const QString &text)
    : QTableWidgetItem(text), m_alarm(alarm)
{
}

// Leaves the alarm alone: four items share one pointer, and clearing the table must not delete
// alarms.
AlarmItem::~AlarmItem() = default;

// ---------------------------------------------------------------- AlarmDataTable

AlarmDataTable::AlarmDataTable(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent),
      m_menu(new QMenu(this)),
      m_addSwitchAction(new QAction(tr("Add Digital Alarm"), this)),
      m_addAnalogAction(new QAction(tr("Add Analog Alarm"), this)),
      m_modifyAction(new QAction(tr("Modify"), this)),
      m_deleteAction(new QAction(tr("Delete"), this))
{
    setHorizontalHeaderLabels({ tr("Database"), tr("Data"), tr("Priority"), tr("Status variable") });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(100);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setWordWrap(false);

    connect(m_menu, &QMenu::aboutToShow, this, &AlarmDataTable::rightMenuAboutToShow);
    connect(m_addSwitchAction, &QAction::triggered, this, &AlarmDataTable::addSwitchAlarm);
    connect(m_addAnalogAction, &QAction::triggered, this, &AlarmDataTable::addAnalogAlarm);
    // modifyAlarm is overloaded, so qOverload<> names the version without arguments.
    connect(m_modifyAction, &QAction::triggered, this, qOverload<>(&AlarmDataTable::modifyAlarm));
    connect(m_deleteAction, &QAction::triggered, this, &AlarmDataTable::deleteAlarm);
    connect(this, &QTableWidget::itemChanged, this, &AlarmDataTable::setvalue);
    // The lambda drops the row and column of the signal; modifyAlarm works from the current cell,
    // which the double click has just set.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { modifyAlarm(); });
}

void AlarmDataTable::showGroup(AlarmGroup *group)
{
    // Placing items emits itemChanged, which is connected to setvalue; without the blocker, merely
    // showing a group would mark the project as modified.
    const QSignalBlocker blocker(this);
    clearContents();
    setRowCount(0);
    m_currentGroup = group;
    // Without a group the table stays empty and disabled.
    setEnabled(group != nullptr);
    if (!group)
        return;
    const QList<AlarmMessage *> alarms = alarmMessages(group);
    setRowCount(alarms.size());
    for (int row = 0; row < alarms.size(); ++row)
        placeRow(row, alarms.at(row));
}

// The row must already exist, as setItem ignores one out of range. The table owns the items and
// deletes those they replace.
void AlarmDataTable::placeRow(int row, AlarmMessage *alarm)
{
    setItem(row, DatabaseColumn, new AlarmItem(alarm, alarm->dbName));
    setItem(row, DataColumn, new AlarmItem(alarm, alarm->dataName));
    setItem(row, PriorityColumn, new AlarmItem(alarm, alarm->priority));
    setItem(row, StatusColumn, new AlarmItem(alarm, alarm->statusVar));
}

// Returns the first row with this key, or -1. exceptRow leaves out the row being edited, so that
// an alarm does not clash with itself; -1 compares all rows.
int AlarmDataTable::rowWithKey(const QString &key, int exceptRow) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (row == exceptRow)
            continue;
        const QTableWidgetItem *database = item(row, DatabaseColumn);
        const QTableWidgetItem *data = item(row, DataColumn);
        const QString rowKey = (database ? database->text() : QString()) + QLatin1Char('.')
                + (data ? data->text() : QString());
        if (rowKey == key)
            return row;
    }
    return -1;
}

void AlarmDataTable::showDuplicate()
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Alarm data log manager"),
                                tr("Alarm data already exist!"));
}

// Asks for a new alarm and appends it to the current group. Cancelling or a key already in the
// table ends it before the alarm object is created, so the group keeps no half-made entry.
template <typename Dialog, typename Message>
void AlarmDataTable::addAlarm()
{
    if (!m_currentGroup)
        return;
    // The dialog also has the table as parent, but the unique_ptr deletes it on every way out
    // instead of leaving it until the table goes.
    const std::unique_ptr<Dialog> dialog(new Dialog(this));
    if (managersupport::runDialog(dialog.get()) != QDialog::Accepted)
        return;
    if (rowWithKey(formKey(*dialog->form()), -1) >= 0) {
        showDuplicate();
        return;
    }
    auto *alarm = new Message(m_currentGroup);
    fromForm(*dialog, *alarm);
    const int row = rowCount();
    setRowCount(row + 1);
    placeRow(row, alarm);
    managersupport::markProjectModified();
}

// Returns true only when the alarm was rewritten. After a cancel or a duplicate key the alarm is
// as before, since the form is copied back last.
template <typename Dialog, typename Message>
bool AlarmDataTable::modifyWith(Message *alarm, int row)
{
    const std::unique_ptr<Dialog> dialog(new Dialog(this));
    toForm(*alarm, *dialog);
    if (managersupport::runDialog(dialog.get()) != QDialog::Accepted)
        return false;
    if (rowWithKey(formKey(*dialog->form()), row) >= 0) {
        showDuplicate();
        return false;
    }
    fromForm(*dialog, *alarm);
    return true;
}

void AlarmDataTable::addSwitchAlarm()
{
    addAlarm<SwitchConfigDialog, SwitchAlarmMessage>();
}

void AlarmDataTable::addAnalogAlarm()
{
    addAlarm<AnalogConfigDialog, AnalogAlarmMessage>();
}

void AlarmDataTable::modifyAlarm()
{
    const QTableWidgetItem *cell = currentItem();
    if (!cell)
        return;
    const int row = cell->row();
    // The cast relies on the table holding only AlarmItem cells, as placeRow creates them; a plain
    // QTableWidgetItem put here would break it.
    AlarmMessage *alarm = static_cast<const AlarmItem *>(cell)->alarm();
    if (!alarm)
        return;
    bool changed = false;
    // kind selects the dialog, and qobject_cast confirms the type before the object is used as
    // such.
    if (alarm->kind == AlarmMessage::Analog) {
        if (auto *analog = qobject_cast<AnalogAlarmMessage *>(alarm))
            changed = modifyWith<AnalogConfigDialog>(analog, row);
    } else if (alarm->kind == AlarmMessage::Switch) {
        if (auto *digital = qobject_cast<SwitchAlarmMessage *>(alarm))
            changed = modifyWith<SwitchConfigDialog>(digital, row);
    }
    if (!changed)
        return;
    const QString texts[ColumnCount] = { alarm->dbName, alarm->dataName, alarm->priority, alarm->statusVar };
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem *cellItem = item(row, column))
            cellItem->setText(texts[column]);
    }
    // Also when only the parts changed, which the table does not show.
    managersupport::markProjectModified();
}

// The index is ignored; the current cell decides.
void AlarmDataTable::modifyAlarm(const QModelIndex &)
{
    modifyAlarm();
}

void AlarmDataTable::deleteAlarm()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!managersupport::confirm(this, tr("Alarm Manager"),
                                 tr("Are you sure to delete current alarm data?")))
        return;
    managersupport::markProjectModified();
    // The four items of the row still hold the deleted alarm's pointer, so the row is removed
    // right afterwards, with nothing reading them in between.
    if (const auto *cell = static_cast<const AlarmItem *>(item(row, DatabaseColumn)))
        delete cell->alarm();
    removeRow(row);
}

void AlarmDataTable::rightMenuAboutToShow()
{
    // clear() does not delete the actions, because they belong to the table and not to the menu.
    // Modify and Delete are added only when there is a current cell to work on.
    m_menu->clear();
    m_menu->addAction(m_addAnalogAction);
    m_menu->addAction(m_addSwitchAction);
    if (currentItem()) {
        m_menu->addAction(m_modifyAction);
        m_menu->addAction(m_deleteAction);
    }
}

void AlarmDataTable::contextMenuEvent(QContextMenuEvent *event)
{
    // exec emits aboutToShow first, and that is when rightMenuAboutToShow fills the menu.
    m_menu->exec(QCursor::pos());
    event->accept();
}

// Runs for any changed cell, whichever it is, so rows placed outside showGroup's blocker also mark
// the project as modified.
void AlarmDataTable::setvalue(QTableWidgetItem *)
{
    managersupport::markProjectModified();
}
