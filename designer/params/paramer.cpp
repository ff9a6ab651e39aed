#include "paramer.h"

#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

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
    connect(this, &QTableWidget::cellDoubleClicked, this, &ParamNodeTable::getdatabase);
}

void ParamNodeTable::splitPickedName(const QString &name, QString *database, QString *data)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    *database = dot < 0 ? name : name.left(dot);
    *data = dot < 0 ? QString() : name.mid(dot + 1);
}

void ParamNodeTable::appendParamer(const QString &database, const QString &data, const QString &value)
{
    const int row = rowCount();
    insertRow(row);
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
    for (int row = 0; row < rowCount(); ++row) {
        if (cellText(row, DatabaseColumn) + QLatin1Char('.') + cellText(row, DataColumn) == picked) {
            managersupport::showMessage(this, QMessageBox::Warning, tr("warning"),
                                        tr("Parameter name already exists!"));
            return;
        }
    }
    QString database, data;
    splitPickedName(picked, &database, &data);
    appendParamer(database, data, QLatin1String(""));
}

void ParamNodeTable::getdatabase(int row, int column)
{
    if ((column != DatabaseColumn && column != DataColumn) || row < 0 || row >= rowCount())
        return;
    QString picked;
    if (!managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &picked)
        || picked.isEmpty())
        return;
    QString database, data;
    splitPickedName(picked, &database, &data);
    // Only a changed data name is checked against the other rows.
    if (cellText(row, DatabaseColumn) != database)
        placeCell(row, DatabaseColumn, database);
    if (cellText(row, DataColumn) != data)
        placeCell(row, DataColumn, data);
}

void ParamNodeTable::modifyParamer()
{
    getdatabase(currentRow(), DataColumn);
}

void ParamNodeTable::deleteParamer()
{
    deleteRow();
}

bool ParamNodeTable::checkCell(QTableWidgetItem *cell)
{
    if (!cell || cell->tableWidget() != this || cell->column() != DataColumn || cell->text().isNull())
        return true;
    const int row = cell->row();
    for (int other = 0; other < rowCount(); ++other) {
        const QTableWidgetItem *otherDatabase = item(other, DatabaseColumn);
        const QTableWidgetItem *otherData = item(other, DataColumn);
        if (other == row || !otherDatabase || !otherData)
            continue;
        // The pair is compared, so that "ab"."c" and "a"."bc" stay apart.
        if (otherDatabase->text() != cellText(row, DatabaseColumn) || otherData->text() != cellText(row, DataColumn))
            continue;
        managersupport::showMessage(this, QMessageBox::Warning, tr("warning"), tr("Parameter name has exist!"));
        setTextUnchecked(row, DatabaseColumn, QString());
        setTextUnchecked(row, DataColumn, QString());
    }
    return true;
}

// ---------------------------------------------------------------- paramer

paramer::paramer(QWidget *parent)
    : QDialog(parent, Qt::Window),
      m_table(new ParamNodeTable(this)),
      m_closeButton(new QPushButton(tr("Close"), this)),
      m_periodEdit(new QLineEdit(this)),
      m_autoSaveBox(new QCheckBox(tr("Auto Save"), this)),
      m_layout(new QVBoxLayout(this)),
      m_buttonLayout(new QHBoxLayout),
      m_autoSaveLayout(new QHBoxLayout)
{
    setWindowIcon(paramIcon());
    setWindowTitle(tr("Parameter Manager"));

    m_periodEdit->setText(QStringLiteral("1000"));
    m_periodEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]\\d*")), m_periodEdit));
    m_periodEdit->setEnabled(false);
    connect(m_autoSaveBox, &QAbstractButton::toggled, m_periodEdit, &QWidget::setEnabled);

    m_autoSaveLayout->addWidget(m_autoSaveBox);
    m_autoSaveLayout->addStretch();
    m_autoSaveLayout->addWidget(new QLabel(tr("Period(ms) :"), this));
    m_autoSaveLayout->addWidget(m_periodEdit);
    m_autoSaveLayout->addStretch();
    m_layout->addLayout(m_autoSaveLayout);
    m_layout->addWidget(m_table);
    m_buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonLayout->addWidget(m_closeButton);
    m_layout->addLayout(m_buttonLayout);
    connect(m_closeButton, &QAbstractButton::clicked, this, &paramer::selectreject);
    resize(550, 450);
}

paramer::~paramer() = default;

QString paramer::name()
{
    return QStringLiteral("paramer_manager");
}

void paramer::createNewProject(QHmiProject *)
{
    save();
}

void paramer::loadProject(QHmiProject *)
{
    read();
}

void paramer::saveProject(QHmiProject *)
{
    save();
}

void paramer::closeProject(QHmiProject *)
{
    m_table->clearRows();
}

int paramer::show(int)
{
    return managersupport::runDialog(this);
}

bool paramer::periodMissing()
{
    if (!m_autoSaveBox->isChecked() || !m_periodEdit->text().isEmpty())
        return false;
    managersupport::showMessage(this, QMessageBox::Information, tr("Error"), tr("Period value can not be empty!"));
    return true;
}

void paramer::selectreject()
{
    reject();
}

void paramer::reject()
{
    if (!periodMissing())
        QDialog::reject();
}

void paramer::closeEvent(QCloseEvent *event)
{
    if (periodMissing())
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
    if (result == managersupport::WriteResult::OpenFailed)
        managersupport::showMessage(this, QMessageBox::Information, tr("Error:"),
                                    tr("Cannot open file %1 for writing:\n%2.").arg(path, error));
    else if (result == managersupport::WriteResult::WriteFailed)
        managersupport::showMessage(this, QMessageBox::Information, tr("Error"), tr("Can't write file!"));
}

void paramer::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    const projectxml::ReadResult result =
            projectxml::readXmlFile(path, QLatin1String("params"), tr("Not a parameter file"),
                                    [this](QXmlStreamReader &reader) { readParams(reader); });
    const QString message = projectxml::outcomeMessage(result, path + tr(" can't read file"),
                                                       tr("Failed to parse file "), tr("Can't read file"));
    if (!message.isEmpty())
        managersupport::showMessage(this, QMessageBox::Information, tr("Error:"), message);
}

void paramer::readParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    m_autoSaveBox->setChecked(attributes.value(QLatin1String("autosave")).toInt() != 0);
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
        reader.readElementText();
    }
    // The table is filled once, with what was read up to the end or a fault.
    m_table->clearRows();
    for (const ParamRecord &record : records)
        m_table->appendParamer(record.database, record.data, record.value);
}
