// Reading and writing "alarm.xml": the reader of the file, which needs no
// window, and the alarm manager window's use of it.

#include "alarmmanagerdialog.h"
#include "filefaults.h"
#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <memory>

namespace {

// saveProject() and read() both build their path from this name, so changing it in one place keeps
// them on the same file.
const char alarmFileName[] = "alarm.xml";

// Writes one part of an alarm as an element without content. The four attributes are written even
// when empty; a switch part passes an empty value_var, which the reader does not look at for
// "Open" and "Close".
void writePart(QXmlStreamWriter &writer, const QString &element, const QString &enableVar,
               const QString &valueVar, const QString &info, const QString &restoreInfo)
{
    // The element stays open for attributes until the next element is written, so the attributes
    // must follow directly and no end element is needed.
    writer.writeEmptyElement(element);
    writer.writeAttribute(QStringLiteral("enable_var"), enableVar);
    writer.writeAttribute(QStringLiteral("value_var"), valueVar);
    writer.writeAttribute(QStringLiteral("info"), info);
    writer.writeAttribute(QStringLiteral("restore_info"), restoreInfo);
}

} // namespace

// Writes the settings first and then the groups, all inside one "alarm" element. The lambda does
// the writing while writeXmlFile() deals with the file; the outcome is shown to the user, with a
// warning icon only when the file could not be opened.
void AlarmManagerDialog::saveProject(QHmiProject *)
{
    const QString path = managersupport::projectFilePath(QLatin1String(alarmFileName));
    // Without a path nothing is written and no message appears.
    if (path.isEmpty())
        return;
    const AlarmSettings &settings = m_tree->settings;
    QString error;
    const auto result = managersupport::writeXmlFile(path, false, [&](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("alarm"));
        writer.writeEmptyElement(QStringLiteral("alarmlog"));
        writer.writeAttribute(QStringLiteral("size"), settings.buffSize);
        writer.writeEmptyElement(QStringLiteral("alarmhistory"));
        // The reader takes only the text "1" as enabled, so the two texts here must stay in step
        // with readAlarmSettings().
        writer.writeAttribute(QStringLiteral("enable"), settings.historyEnable ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("remaindays"), settings.remainDays);
        // Index 0 is written as "flash" and other values as "cfcard". The reader turns "flash"
        // back into 0 and the rest into 1, so an index of 2 would come back as 1.
        writer.writeAttribute(QStringLiteral("path"), settings.historyPath != 0 ? QStringLiteral("cfcard") : QStringLiteral("flash"));
        for (const AlarmGroup *group : alarmGroups(m_groupContainer))
            writeAlarmGroup(writer, group);
        writer.writeEndElement();
    }, &error);
    managersupport::showWriteResult(this, result, path, error,
                                    result == managersupport::WriteResult::OpenFailed ? QMessageBox::Warning
                                                                                       : QMessageBox::NoIcon,
                                    tr("Alarm manager"), tr("Error"));
}

void AlarmManagerDialog::writeAlarmGroup(QXmlStreamWriter &writer, const AlarmGroup *group) const
{
    writer.writeStartElement(QStringLiteral("alarmgroup"));
    writer.writeAttribute(QStringLiteral("name"), group->name());
    writeAlarmData(writer, group);
    writer.writeEndElement();
}

void AlarmManagerDialog::writeAlarmData(QXmlStreamWriter &writer, const AlarmGroup *group) const
{
    // The fields common to both kinds become attributes of "data"; what differs by kind follows as
    // child elements, from which the reader later works out the kind.
    for (const AlarmMessage *alarm : alarmMessages(group)) {
        writer.writeStartElement(QStringLiteral("data"));
        writer.writeAttribute(QStringLiteral("dbname"), alarm->dbName);
        writer.writeAttribute(QStringLiteral("dataname"), alarm->dataName);
        writer.writeAttribute(QStringLiteral("priority"), alarm->priority);
        writer.writeAttribute(QStringLiteral("status_var"), alarm->statusVar);
        if (alarm->kind != AlarmMessage::Analog) {
            if (const auto *digital = qobject_cast<const SwitchAlarmMessage *>(alarm)) {
                // A side counts as used once it has an enable variable or an alarm text; a restore
                // text alone does not get it written.
                if (!digital->onEnableVar.isEmpty() || !digital->onAlarmText.isEmpty())
                    writePart(writer, QStringLiteral("Open"), digital->onEnableVar, QString(),
                              digital->onAlarmText, digital->onRestoreText);
                if (!digital->offEnableVar.isEmpty() || !digital->offAlarmText.isEmpty())
                    writePart(writer, QStringLiteral("Close"), digital->offEnableVar, QString(),
                              digital->offAlarmText, digital->offRestoreText);
            }
        } else if (const auto *analog = qobject_cast<const AnalogAlarmMessage *>(alarm)) {
            // For analog parts the limit variable decides: with limits set for two parts, exactly
            // two elements are written, whatever texts the other parts hold. The element names
            // come from partElementName(), which the reader also uses for matching.
            for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part) {
                if (analog->limitVar[part].isEmpty())
                    continue;
                writePart(writer, AnalogAlarmMessage::partElementName(part), analog->enableVar[part],
                          analog->limitVar[part], analog->alarmText[part], analog->restoreText[part]);
            }
        }
        writer.writeEndElement();
    }
}

// Fills the model first and the tree afterwards. Groups are added and never replaced, so a second
// call without closeProject() in between would show the groups of the file twice, while the
// settings are simply overwritten.
void AlarmManagerDialog::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(alarmFileName));
    if (path.isEmpty())
        return;
    // Drops the note of an earlier failed read, so that only the outcome of this one counts; the
    // failure branches below set it again.
    filefaults::forgetUnread(path);
    QFile file(path);
    // A file that does not exist also ends here, with a warning and with the model and tree
    // untouched.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        filefaults::noteUnread(path, file.errorString());
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"),
                                    path + tr(" can't read file: ") + file.errorString());
        return;
    }
    // Remembers how many groups were there before reading. With 2 old groups and 3 in the file,
    // mid(2) yields the 3 new ones, so the old ones get no second tree item. This relies on
    // alarmGroups() listing new groups after old ones.
    const qsizetype known = alarmGroups(m_groupContainer).size();
    const AlarmFileReading reading = readAlarmFile(&file, &m_tree->settings, m_groupContainer);
    for (AlarmGroup *group : alarmGroups(m_groupContainer).mid(known))
        m_tree->addGroupItem(group);
    // One warning per alarm that was left out: two such alarms give two messages. They come before
    // the message about a parse error, if there is one.
    for (int i = 0; i < reading.alarmsWithoutParts; ++i)
        managersupport::showMessage(this, QMessageBox::Warning, tr("Alarm manager"),
                                    tr("Alarm file has wrong alarm data!"));
    file.close();
    // What was read stays; the file is noted, so that no save writes it
    // over unasked.
    if (!reading.errorText.isEmpty()) {
        filefaults::noteUnread(path, reading.position);
        managersupport::showMessage(this, QMessageBox::Warning, tr("Alarm manager"),
                                    tr("Parse alarm file failed: %1 at %2").arg(path, reading.position));
    } else if (file.error() != QFileDevice::NoError) {
        filefaults::noteUnread(path, file.errorString());
        managersupport::showMessage(this, QMessageBox::Warning, tr("Alarm manager"),
                                    tr("Can't read alarm file %1: %2").arg(path, file.errorString()));
    }
}

namespace {

// Reads "alarm.xml" as the alarm manager shows it; see readAlarmFile().
class AlarmFileReader
{
    // Gives this plain class a tr() in the context of the dialog, so its messages are found among
    // the dialog's translations.
    Q_DECLARE_TR_FUNCTIONS(AlarmManagerDialog)
public:
    // Owns neither the device nor the two targets; they must outlive the call of read(). The
    // container becomes the parent of the groups.
    AlarmFileReader(QIODevice *device, AlarmSettings *settings, QObject *container)
        : m_reader(device), m_settings(settings), m_container(container)
    {
    }

    // Runs through the document until its end or the first error. The nested read functions report
    // nothing themselves: an error makes their loops end, and it is picked up here after the main
    // loop.
    AlarmFileReading read()
    {
        while (!m_reader.atEnd() && !m_reader.hasError()) {
            m_reader.readNext();
            // Passes over the XML declaration, comments and the end of the document.
            if (!m_reader.isStartElement())
                continue;
            if (m_reader.name() == QLatin1String("alarm"))
                readAlarmSettings();
            else
                m_reader.raiseError(tr("Not a alarm file!"));
        }
        if (m_reader.hasError()) {
            m_result.errorText = m_reader.errorString();
            m_result.position = filefaults::readPosition(m_reader);
        }
        return m_result;
    }

private:
    void readAlarmSettings()
    {
        // Each branch must leave the reader at the end tag of its element, or the next round would
        // step into children instead of on to the next sibling. Settings whose element is missing
        // keep their former value.
        while (m_reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = m_reader.attributes();
            if (m_reader.name() == QLatin1String("alarmlog")) {
                m_settings->buffSize = attributes.value(QLatin1String("size")).toString();
                // Moves on to the end tag; the text itself is not used. A child element in here is
                // an error for the XML reader.
                m_reader.readElementText();
            } else if (m_reader.name() == QLatin1String("alarmhistory")) {
                m_settings->historyEnable = attributes.value(QLatin1String("enable")) == QLatin1String("1");
                m_settings->remainDays = attributes.value(QLatin1String("remaindays")).toString();
                // Only "flash" gives 0; another text or a missing attribute gives 1.
                m_settings->historyPath = attributes.value(QLatin1String("path")) == QLatin1String("flash") ? 0 : 1;
                m_reader.readElementText();
            } else if (m_reader.name() == QLatin1String("alarmgroup")) {
                readAlarmGroup();
            } else {
                m_reader.skipCurrentElement();
            }
        }
    }

    void readAlarmGroup()
    {
        // The group hangs in the container from the start, so it stays, with the alarms read so
        // far, when an error follows further down.
        auto *group = new AlarmGroup(m_container, m_reader.attributes().value(QLatin1String("name")).toString());
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() == QLatin1String("data"))
                readAlarmData(group);
            else
                m_reader.skipCurrentElement();
        }
    }

    // Reads one "data" element into an alarm of the group. The file does not name the kind, so it
    // is known only after the child elements have been read.
    void readAlarmData(AlarmGroup *group)
    {
        // Must be taken before the loop: afterwards the reader stands on the end tag, which has no
        // attributes.
        const QXmlStreamAttributes base = m_reader.attributes();
        const auto value = [](const QXmlStreamAttributes &attributes, const char *name) {
            return attributes.value(QLatin1String(name)).toString();
        };
        // Both kinds are gathered; the kind of the last part element read wins.
        std::unique_ptr<SwitchAlarmMessage> digital(new SwitchAlarmMessage(nullptr));
        // Neither object has a parent yet, so the unique pointers delete whatever is not handed
        // over at the end.
        std::unique_ptr<AnalogAlarmMessage> analog(new AnalogAlarmMessage(nullptr));
        // Stays -1 as long as no known part has been seen.
        int kind = -1;
        while (m_reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = m_reader.attributes();
            const QStringView element = m_reader.name();
            // Looks for the analog part with this element name; -1 means that it is none of them.
            int part = -1;
            for (int p = 0; p < AnalogAlarmMessage::PartCount; ++p) {
                if (element == AnalogAlarmMessage::partElementName(p))
                    part = p;
            }
            if (element == QLatin1String("Open")) {
                digital->onEnableVar = value(attributes, "enable_var");
                digital->onAlarmText = value(attributes, "info");
                digital->onRestoreText = value(attributes, "restore_info");
                kind = AlarmMessage::Switch;
            } else if (element == QLatin1String("Close")) {
                digital->offEnableVar = value(attributes, "enable_var");
                digital->offAlarmText = value(attributes, "info");
                digital->offRestoreText = value(attributes, "restore_info");
                kind = AlarmMessage::Switch;
            } else if (part >= 0) {
                analog->enableVar[part] = value(attributes, "enable_var");
                analog->limitVar[part] = value(attributes, "value_var");
                analog->alarmText[part] = value(attributes, "info");
                analog->restoreText[part] = value(attributes, "restore_info");
                kind = AlarmMessage::Analog;
            } else {
                // This already goes to the end tag of the unknown element, so the step for known
                // parts below is left out.
                m_reader.skipCurrentElement();
                continue;
            }
            m_reader.readElementText();
        }

        // Releases the object of the chosen kind. After "Open" followed by an analog part, the
        // analog alarm is kept and the switch alarm, with its texts, is deleted on return.
        AlarmMessage *alarm = nullptr;
        if (kind == AlarmMessage::Switch)
            alarm = digital.release();
        else if (kind == AlarmMessage::Analog)
            alarm = analog.release();
        // No known part was found, so there is no alarm to add; read() of the dialog turns the
        // count into warnings.
        if (!alarm) {
            ++m_result.alarmsWithoutParts;
            return;
        }
        alarm->dbName = value(base, "dbname");
        alarm->dataName = value(base, "dataname");
        alarm->priority = value(base, "priority");
        alarm->statusVar = value(base, "status_var");
        // From here on the group owns the alarm, which was without an owner since its release.
        alarm->setParent(group);
    }

    QXmlStreamReader m_reader;
    // Both targets belong to the caller and are changed while reading, not only on success.
    AlarmSettings *m_settings;
    QObject *m_container;
    AlarmFileReading m_result;
};

} // namespace

// The reader lives for this one call. The device must already be open; errors come back in the
// result, next to whatever was added to the container before them.
AlarmFileReading readAlarmFile(QIODevice *device, AlarmSettings *settings, QObject *container)
{
    return AlarmFileReader(device, settings, container).read();
}
