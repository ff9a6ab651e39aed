/*
 * Edits, saves and loads a project's redundancy settings. Each setting exists twice: in the form
 * and as the confirmed value in m_stored. okaccept checks the form and copies it into m_stored,
 * reset copies m_stored back, and loading sets both at once. The Fields table ties each text field
 * to its confirmed value, so setting defaults, storing and restoring are loops over it. Saving
 * writes the nesting that readRoot and readDataLink expect, so writer and readers must change
 * together.
 */
#include "redundancy.h"
#include "ui_redundancy.h"

#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <iterator>

static void registerRedundancyResources()
{
    Q_INIT_RESOURCE(redundancy);
}

namespace {

const char FileName[] = "redundancy.xml";

void initResources()
{
    static const bool registered = (registerRedundancyResources(), true);
    Q_UNUSED(registered);
}

// One text field of the form and the confirmed value it edits.
struct FieldBinding {
    QLineEdit *Ui::RedundancyDialog::*field;
    QString RedundancyItem::*value;
    const char *initial;
};

// The five number fields, then the four addresses.
const FieldBinding Fields[] = {
    { &Ui::RedundancyDialog::timeoutlineEdit, &RedundancyItem::timeout, "500" },
    { &Ui::RedundancyDialog::synlineEdit, &RedundancyItem::period, "500" },
    { &Ui::RedundancyDialog::clocklineEdit, &RedundancyItem::clockSyncCount, "10" },
    { &Ui::RedundancyDialog::PrimarylineEdit, &RedundancyItem::masterPort, "9000" },
    { &Ui::RedundancyDialog::slavelineEdit, &RedundancyItem::slavePort, "9001" },
    { &Ui::RedundancyDialog::primary1lineEdit, &RedundancyItem::link1MasterIp, "" },
    { &Ui::RedundancyDialog::slave1lineEdit, &RedundancyItem::link1SlaveIp, "" },
    { &Ui::RedundancyDialog::primary2lineEdit, &RedundancyItem::link2MasterIp, "" },
    { &Ui::RedundancyDialog::slave2lineEdit, &RedundancyItem::link2SlaveIp, "" },
};
// Rows 0 to 2 of Fields take positive numbers, 3 and 4 ports, 5 to 8 addresses. The constructor
// chooses validators by these positions, so inserting or moving a row means adjusting both
// constants.
const int FirstPort = 3;
const int NumberFields = 5;

// What Ok refuses, in the order of the form: a time-out, period or count
// that is filled in but no whole number from 1 up, a port that is empty or
// not valid, an address that is filled in but not valid (an empty address
// leaves its link out).
struct FieldCheck {
    QLineEdit *Ui::RedundancyDialog::*field;
    const char *subject;
    // Decides only the empty case: true refuses an empty field, false lets it pass. Text that is
    // present goes through the validator either way.
    bool required;
};
// QT_TRANSLATE_NOOP only marks the subjects; okaccept translates them with tr(), so the context
// must stay the class name. The first row that fails ends the check, so the row order decides
// which message is shown.
const FieldCheck Checks[] = {
    { &Ui::RedundancyDialog::timeoutlineEdit, QT_TRANSLATE_NOOP("Redundancy", "Link timeout"), false },
    { &Ui::RedundancyDialog::synlineEdit, QT_TRANSLATE_NOOP("Redundancy", "Synchronized period"), false },
    { &Ui::RedundancyDialog::clocklineEdit, QT_TRANSLATE_NOOP("Redundancy", "Clock sync period"), false },
    { &Ui::RedundancyDialog::PrimarylineEdit, QT_TRANSLATE_NOOP("Redundancy", "Primary port"), true },
    { &Ui::RedundancyDialog::slavelineEdit, QT_TRANSLATE_NOOP("Redundancy", "Slave port"), true },
    { &Ui::RedundancyDialog::primary1lineEdit, QT_TRANSLATE_NOOP("Redundancy", "Link 1 primary IP address"), false },
    { &Ui::RedundancyDialog::slave1lineEdit, QT_TRANSLATE_NOOP("Redundancy", "Link 1 slave IP address"), false },
    { &Ui::RedundancyDialog::primary2lineEdit, QT_TRANSLATE_NOOP("Redundancy", "Link 2 primary IP address"), false },
    { &Ui::RedundancyDialog::slave2lineEdit, QT_TRANSLATE_NOOP("Redundancy", "Link 2 slave IP address"), false },
};

} // namespace

// The 0 is the item type, not a parent: the item is in no tree, so the Redundancy destructor has
// to delete it.
RedundancyItem::RedundancyItem()
    : QTreeWidgetItem(0)
{
}

RedundancyItem::~RedundancyItem() = default;

Redundancy::Redundancy(QWidget *parent)
    : QDialog(parent),
      m_stored(new RedundancyItem),
      m_ui(new Ui::RedundancyDialog)
{
    initResources();
    m_ui->setupUi(this);
    // Every field keeps what is typed, so that a value that is not valid is
    // refused by Ok as it stands instead of being cut into another one while
    // typing.
    for (int i = 0; i < int(std::size(Fields)); ++i) {
        // Example: i = 3 is PrimarylineEdit, not below FirstPort but below NumberFields, so it
        // gets the port validator; i = 5 is the first address field.
        QLineEdit *edit = m_ui->*Fields[i].field;
        if (i < FirstPort)
            edit->setValidator(FieldValidator::positiveNumber(this));
        else if (i < NumberFields)
            edit->setValidator(FieldValidator::tcpPort(this));
        else
            edit->setValidator(FieldValidator::ipv4Address(this));
    }
    setInitialValues();
    // Confirms the defaults, so that Cancel has values to restore even before a project is loaded.
    storeForm();
    connect(m_ui->okpushButton, &QAbstractButton::clicked, this, &Redundancy::okaccept);
    connect(m_ui->canclepushButton, &QAbstractButton::clicked, this, &Redundancy::reset);
    toolwindows::focusFirstField(this);
}

Redundancy::~Redundancy()
{
    delete m_ui;
    delete m_stored;
}

// A name's position is both the type number and the combo box index: "slave" is 2. The form's list
// must therefore keep this order.
QStringList Redundancy::typeNames()
{
    return { QStringLiteral("no redundancy"), QStringLiteral("master"), QStringLiteral("slave"),
             QStringLiteral("client") };
}

// Changes the form only; a caller that wants the defaults confirmed as well has to call storeForm
// afterwards.
void Redundancy::setInitialValues()
{
    m_ui->typecomboBox->setCurrentIndex(0);
    for (const FieldBinding &binding : Fields)
        (m_ui->*binding.field)->setText(QLatin1String(binding.initial));
}

void Redundancy::storeForm()
{
    m_stored->type = m_ui->typecomboBox->currentIndex();
    for (const FieldBinding &binding : Fields)
        m_stored->*binding.value = (m_ui->*binding.field)->text();
}

QString Redundancy::name()
{
    return QStringLiteral("redundancy_manager");
}

void Redundancy::createNewProject(QHmiProject *)
{
    saveRedundancyFile();
}

void Redundancy::loadProject(QHmiProject *)
{
    loadRedundancyFile();
}

void Redundancy::saveProject(QHmiProject *)
{
    saveRedundancyFile();
}

void Redundancy::closeProject(QHmiProject *)
{
    // The next project starts from the defaults, in the form and in what
    // its first save writes.
    setInitialValues();
    storeForm();
}

int Redundancy::show(int)
{
    return managersupport::runDialog(this);
}

// Checks the whole table before anything is stored, so a refusal leaves the confirmed settings
// untouched and the dialog open. Example: an empty slave port is required and gives a message
// naming it; an empty link timeout gives an empty message and passes.
void Redundancy::okaccept()
{
    for (const FieldCheck &check : Checks) {
        QLineEdit *edit = m_ui->*check.field;
        const QString subject = tr(check.subject);
        QString message;
        if (edit->text().isEmpty())
            message = check.required ? tr("%1 can not be empty, Please setting!").arg(subject) : QString();
        else
            message = FieldValidator::refusal(edit, subject);
        if (!message.isEmpty()) {
            managersupport::showAbout(this, tr("Error"), message);
            edit->setFocus();
            return;
        }
    }
    managersupport::markProjectModified();
    storeForm();
    accept();
}

// Restores the form before closing, because the dialog object lives on and would show the
// abandoned text when opened again. A stored type of -1 leaves the combo box without a choice.
void Redundancy::reset()
{
    m_ui->typecomboBox->setCurrentIndex(m_stored->type);
    for (const FieldBinding &binding : Fields)
        (m_ui->*binding.field)->setText(m_stored->*binding.value);
    reject();
}

void Redundancy::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Translating the type list refills it; the role shown stays.
        const int type = m_ui->typecomboBox->currentIndex();
        m_ui->retranslateUi(this);
        m_ui->typecomboBox->setCurrentIndex(type);
    }
    QDialog::changeEvent(event);
}

// Returns true only for WriteResult::Written. Without a project path it returns false and shows
// nothing; after a write attempt the result goes to showWriteResult, whatever it was.
bool Redundancy::saveRedundancyFile()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return false;
    const RedundancyItem &stored = *m_stored;
    const QString type = typeNames().value(m_ui->typecomboBox->currentIndex());
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [&](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("redundancy"));
                // With no redundancy the root element stays empty, so ports, times and addresses
                // are not written.
                if (stored.type != 0) {
                    // writeEmptyElement leaves its tag open for attributes until something else is
                    // written, so each element's attributes must follow it directly. The start of
                    // datalink closes config and becomes its sibling, not its child.
                    writer.writeEmptyElement(QStringLiteral("config"));
                    writer.writeAttribute(QStringLiteral("type"), type);
                    writer.writeAttribute(QStringLiteral("period"), stored.period);
                    writer.writeAttribute(QStringLiteral("clock_sync_count"), stored.clockSyncCount);
                    writer.writeStartElement(QStringLiteral("datalink"));
                    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("tcp"));
                    writer.writeAttribute(QStringLiteral("timeout"), stored.timeout);
                    writer.writeEmptyElement(QStringLiteral("master"));
                    writer.writeAttribute(QStringLiteral("enable"), QStringLiteral("1"));
                    writer.writeAttribute(QStringLiteral("port"), stored.masterPort);
                    writer.writeEmptyElement(QStringLiteral("slave"));
                    writer.writeAttribute(QStringLiteral("enable"), QStringLiteral("1"));
                    writer.writeAttribute(QStringLiteral("port"), stored.slavePort);
                    const QString links[2][2] = { { stored.link1MasterIp, stored.link1SlaveIp },
                                                  { stored.link2MasterIp, stored.link2SlaveIp } };
                    for (const auto &link : links) {
                        // A link needs both addresses. Its number is not written: if link 1 lacks
                        // an address and link 2 is complete, the file holds one link element,
                        // which loading puts into link 1.
                        if (link[0].isEmpty() || link[1].isEmpty())
                            continue;
                        writer.writeEmptyElement(QStringLiteral("link"));
                        writer.writeAttribute(QStringLiteral("master_ip"), link[0]);
                        writer.writeAttribute(QStringLiteral("slave_ip"), link[1]);
                    }
                    writer.writeEndElement();
                }
                writer.writeEndElement();
            },
            &error);
    managersupport::showWriteResult(this, result, path, error, QMessageBox::NoIcon, tr("Error:"), tr("Error"));
    return result == managersupport::WriteResult::Written;
}

namespace {

// Puts a value the file holds into its field and takes the field's text as
// the confirmed value; a value the file lacks changes neither.
void take(const QXmlStreamAttributes &attributes, const char *name, QLineEdit *field, QString *stored)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return;
    // setText bypasses the validator, so a value from the file is shown even if Ok would refuse
    // it. Storing the field's text rather than the attribute keeps the form and the confirmed
    // value equal.
    field->setText(attributes.value(QLatin1String(name)).toString());
    *stored = field->text();
}

} // namespace

// Nothing is reset first: a setting the file lacks keeps its present value, which is a default
// after closeProject. Values are applied while reading, so those read before an error stay.
void Redundancy::loadRedundancyFile()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    const projectxml::ReadResult result =
            projectxml::readXmlFile(path, QLatin1String("redundancy"), tr("Not a valid redundancy file"),
                                    [this](QXmlStreamReader &reader) { readRoot(reader); });
    const QString message = projectxml::outcomeMessage(result, path + tr(" can't read file: ") + result.errorText,
                                                       tr("Failed to parse file "), tr("Can't read file "));
    if (!message.isEmpty())
        managersupport::showAbout(this, tr("Error:"), message);
}

// Starts with the reader on the root's start tag. Each branch must read its element through to the
// end tag, since readNextStartElement returns false at the first end tag it meets and the loop
// would stop early.
void Redundancy::readRoot(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("config")) {
            if (attributes.hasAttribute(QLatin1String("type"))) {
                // The untranslated name, or the name shown in this language.
                const QString type = attributes.value(QLatin1String("type")).toString();
                // Example: "client" gives 3. Only a text not in typeNames is looked up in the
                // combo box; if that fails too, position is -1 and the combo box shows no choice.
                int position = typeNames().indexOf(type);
                if (position < 0)
                    position = m_ui->typecomboBox->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
                m_stored->type = position;
                m_ui->typecomboBox->setCurrentIndex(position);
            }
            take(attributes, "period", m_ui->synlineEdit, &m_stored->period);
            take(attributes, "clock_sync_count", m_ui->clocklineEdit, &m_stored->clockSyncCount);
            reader.readElementText();
        } else if (reader.name() == QLatin1String("datalink")) {
            take(attributes, "timeout", m_ui->timeoutlineEdit, &m_stored->timeout);
            readDataLink(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
}

// Called on the datalink start tag and returns at its end tag, which lets readRoot go on with the
// next sibling.
void Redundancy::readDataLink(QXmlStreamReader &reader)
{
    bool firstLink = true;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("master")) {
            take(attributes, "port", m_ui->PrimarylineEdit, &m_stored->masterPort);
        } else if (reader.name() == QLatin1String("slave")) {
            take(attributes, "port", m_ui->slavelineEdit, &m_stored->slavePort);
        } else if (reader.name() == QLatin1String("link")) {
            // The first link fills link 1, every later one link 2.
            if (firstLink) {
                take(attributes, "master_ip", m_ui->primary1lineEdit, &m_stored->link1MasterIp);
                take(attributes, "slave_ip", m_ui->slave1lineEdit, &m_stored->link1SlaveIp);
            } else {
                take(attributes, "master_ip", m_ui->primary2lineEdit, &m_stored->link2MasterIp);
                take(attributes, "slave_ip", m_ui->slave2lineEdit, &m_stored->link2SlaveIp);
            }
            // Cleared after the first link element even if it had no addresses: the position in
            // the file counts, not the content.
            firstLink = false;
        } else {
            reader.skipCurrentElement();
            continue;
        }
        // master, slave and link are written without content; reading their text moves on to the
        // end tag.
        reader.readElementText();
    }
}
