/*
 * Maintains a list of database variables with initial values, along with an auto-save switch and
 * its period, and stores them in param.xml. Rows come from the database picker or from the file,
 * and both ways end in placeCell(), with checkCell() keeping each pair of database and data name
 * unique. Because that check runs on the data column, the database cell has to be placed first. On
 * the window side, reject() and closeEvent() both ask periodRefused() before they let the dialog
 * close.
 */
#include "paramer.h"

#include "fieldvalidator.h"
#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

// Defined at file scope because Q_INIT_RESOURCE cannot be used inside a namespace; paramIcon()
// calls it through a static local, and therefore once.
static void registerParamResources()
{
    Q_INIT_RESOURCE(params);
}

namespace {

const char FileName[] = "param.xml";

QIcon paramIcon()
{
    static const bool registered = (registerParamResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/Paramer/paramer"));
}

// One row as read from the file, held back until reading has ended, because readParams() replaces
// the table's rows in one go.
struct ParamRecord {
    QString database;
    QString data;
    QString value;
};

} // namespace

// ---------------------------------------------------------------- ParamNodeTable

ParamNodeTable::ParamNodeTable(QWidget *parent)
    : ManagerTable({ tr("DataBase Name"), tr("Data Name"), tr("Initial value") }, tr("Add new paramer"),
                   tr("Modify paramer"), tr("Delete"), parent),
      m_rtdbManager(QHmiProject::m_rtdbManager)
{
    // getdatabase() returns at once for the value column, so a double click there opens no picker.
    connect(this, &QTableWidget::cellDoubleClicked, this, &ParamNodeTable::getdatabase);
}

void ParamNodeTable::appendParamer(const QString &database, const QString &data, const QString &value)
{
    const int row = rowCount();
    insertRow(row);
    // The database name goes in before the data name. In the other order checkCell() would look at
    // the data name while the database cell is still empty and miss a pair that another row has.
    placeCell(row, DatabaseColumn, database);
    placeCell(row, DataColumn, data);
    placeCell(row, ValueColumn, value);
}

void ParamNodeTable::addParamer()
{
    QString picked;
    // A confirmed pick without a data item adds nothing.
    if (!managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &picked)
        || picked.isEmpty())
        return;
    // Looks for the pair before a row exists, so a duplicate leaves the table untouched;
    // checkCell() alone would leave a row with emptied names. The cells "db1" and "temp" are
    // joined to "db1.temp", the form the picker returns.
    for (int row = 0; row < rowCount(); ++row) {
        if (cellText(row, DatabaseColumn) + QLatin1Char('.') + cellText(row, DataColumn) == picked) {
            managersupport::showMessage(this, QMessageBox::Warning, tr("warning"),
                                        tr("Parameter name already exists!"));
            return;
        }
    }
    QString database, data;
    managersupport::splitQualifiedName(picked, &database, &data);
    appendParamer(database, data, QLatin1String(""));
}

void ParamNodeTable::getdatabase(int row, int column)
{
    // modifyParamer() passes currentRow(), which is -1 when no cell is current; the range test
    // catches that.
    if ((column != DatabaseColumn && column != DataColumn) || row < 0 || row >= rowCount())
        return;
    QString picked;
    if (!managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &picked)
        || picked.isEmpty())
        return;
    QString database, data;
    managersupport::splitQualifiedName(picked, &database, &data);
    // Only a changed data name is checked against the other rows.
    if (cellText(row, DatabaseColumn) != database)
        placeCell(row, DatabaseColumn, database);
    // Placed after the database cell, so that the check sees the new pair: going from db1.a to
    // db2.b, it compares db2.b with the other rows. Picking the pair the row already has places
    // nothing.
    if (cellText(row, DataColumn) != data)
        placeCell(row, DataColumn, data);
}

void ParamNodeTable::modifyParamer()
{
    // The column merely has to be one that getdatabase() accepts; both names are replaced by the
    // pick.
    getdatabase(currentRow(), DataColumn);
}

void ParamNodeTable::deleteParamer()
{
    deleteRow();
}

bool ParamNodeTable::checkCell(QTableWidgetItem *cell)
{
    // Cells of the other two columns pass unchecked, and so does a data cell with a null text.
    if (!cell || cell->tableWidget() != this || cell->column() != DataColumn || cell->text().isNull())
        return true;
    const int row = cell->row();
    for (int other = 0; other < rowCount(); ++other) {
        // The row itself is left out, as are rows that do not have both items yet.
        const QTableWidgetItem *otherDatabase = item(other, DatabaseColumn);
        const QTableWidgetItem *otherData = item(other, DataColumn);
        if (other == row || !otherDatabase || !otherData)
            continue;
        // The pair is compared, so that "ab"."c" and "a"."bc" stay apart.
        if (otherDatabase->text() != cellText(row, DatabaseColumn) || otherData->text() != cellText(row, DataColumn))
            continue;
        managersupport::showMessage(this, QMessageBox::Warning, tr("warning"), tr("Parameter name has exist!"));
        // Just the names are emptied, and the row stays with its initial value. That is why the
        // result is true even after a duplicate: the cell still exists for the caller, unlike in
        // ModuleNodeTable::checkCell(), which removes the row and returns false.
        setTextUnchecked(row, DatabaseColumn, QString());
        setTextUnchecked(row, DataColumn, QString());
    }
    return true;
}

// ---------------------------------------------------------------- paramer

paramer::paramer(QWidget *parent)
    : ManagerWindow(parent),
      m_table(new ParamNodeTable(this))
{
    setWindowIcon(paramIcon());
    setWindowTitle(tr("Parameter Manager"));

    // The auto-save setting above the table; the Close button (refused
    // while Auto Save is on without a period) comes right after the table.
    auto *autoSaveLayout = new QHBoxLayout;
    setUpWindow(m_table, autoSaveLayout);
    m_periodEdit = new QLineEdit(this);
    m_autoSaveBox = new QCheckBox(tr("Auto Save"), this);
    m_periodEdit->setText(QStringLiteral("1000"));
    // The period keeps what is typed; closing refuses what is no whole
    // number from 1 up instead of the field turning "-5" into 5.
    m_periodEdit->setValidator(FieldValidator::positiveNumber(m_periodEdit));
    // Matches the unchecked box by hand, because toggled() is sent on a change and not for the
    // starting state. The connection below also follows setChecked() in readParams().
    m_periodEdit->setEnabled(false);
    connect(m_autoSaveBox, &QAbstractButton::toggled, m_periodEdit, &QWidget::setEnabled);

    autoSaveLayout->addWidget(m_autoSaveBox);
    autoSaveLayout->addStretch();
    autoSaveLayout->addWidget(new QLabel(tr("Period(ms) :"), this));
    autoSaveLayout->addWidget(m_periodEdit);
    autoSaveLayout->addStretch();
}

paramer::~paramer() = default;

QString paramer::name()
{
    return QStringLiteral("paramer_manager");
}

bool paramer::periodRefused()
{
    // With Auto Save off the period is not looked at, so the window may close on an empty one.
    if (!m_autoSaveBox->isChecked())
        return false;
    // An empty message stands for an acceptable period; otherwise the text is shown and the caller
    // keeps the window open.
    const QString message = m_periodEdit->text().isEmpty() ? tr("Period value can not be empty!")
                                                           : FieldValidator::refusal(m_periodEdit, tr("Period"));
    if (message.isEmpty())
        return false;
    managersupport::showMessage(this, QMessageBox::Information, tr("Error"), message);
    return true;
}

void paramer::selectreject()
{
    reject();
}

void paramer::reject()
{
    if (!periodRefused())
        QDialog::reject();
}

void paramer::closeEvent(QCloseEvent *event)
{
    // For a visible dialog QDialog::closeEvent() calls reject(), which asks periodRefused() a
    // second time. That brings no second message, since the period has just passed.
    if (periodRefused())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void paramer::save()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [this](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("params"));
                writer.writeAttribute(QStringLiteral("autosave"),
                                      QLatin1String(m_autoSaveBox->isChecked() ? "1" : "0"));
                // Written as it stands in the field, without periodRefused() being asked, so an
                // empty period can reach the file.
                writer.writeAttribute(QStringLiteral("period"), m_periodEdit->text());
                for (int row = 0; row < m_table->rowCount(); ++row) {
                    const auto text = [this, row](int column) { return m_table->cellText(row, column); };
                    writer.writeEmptyElement(QStringLiteral("data"));
                    writer.writeAttribute(QStringLiteral("dbname"), text(ParamNodeTable::DatabaseColumn));
                    writer.writeAttribute(QStringLiteral("dataname"), text(ParamNodeTable::DataColumn));
                    writer.writeAttribute(QStringLiteral("value"), text(ParamNodeTable::ValueColumn));
                }
                writer.writeEndElement();
            },
            &error);
    reportWriteResult(result, path, error, QT_TR_NOOP("Error:"));
}

void paramer::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    const projectxml::ReadResult result =
            projectxml::readXmlFile(path, QLatin1String("params"), tr("Not a parameter file"),
                                    [this](QXmlStreamReader &reader) { readParams(reader); });
    const QString message = projectxml::outcomeMessage(result, path + tr(" can't read file: ") + result.errorText,
                                                       tr("Failed to parse file "), tr("Can't read file "));
    if (!message.isEmpty())
        managersupport::showMessage(this, QMessageBox::Information, tr("Error:"), message);
}

void paramer::readParams(QXmlStreamReader &reader)
{
    // The reader must still stand on the start tag of the root, because its attributes are lost
    // with the first readNext().
    const QXmlStreamAttributes attributes = reader.attributes();
    // A missing or non-numeric attribute converts to 0 and means off; any other number than 0
    // means on.
    m_autoSaveBox->setChecked(attributes.value(QLatin1String("autosave")).toInt() != 0);
    // setText() is not held back by the validator, so a period of "-5" in the file appears as such
    // and is refused on closing if Auto Save is on. A missing attribute empties the field instead
    // of keeping 1000.
    m_periodEdit->setText(attributes.value(QLatin1String("period")).toString());

    QList<ParamRecord> records;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("params"))
            break;
        if (!reader.isStartElement())
            continue;
        if (reader.name() != QLatin1String("data")) {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes data = reader.attributes();
        records.append({ data.value(QLatin1String("dbname")).toString(),
                         data.value(QLatin1String("dataname")).toString(),
                         data.value(QLatin1String("value")).toString() });
        // A child element inside "data" raises an error here and ends the loop, with this record
        // already in the list.
        reader.readElementText();
    }
    // The table is filled once, with what was read up to the end or a fault.
    m_table->clearRows();
    // Records pass the pair check as they are added: if db1.temp is in the file twice, the second
    // row stays but loses both names.
    for (const ParamRecord &record : records)
        m_table->appendParamer(record.database, record.data, record.value);
}
