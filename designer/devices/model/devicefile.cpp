// The device file "device.xml": root "devices", one "link" element per
// link with its "device" elements, each with its empty "data" elements.

#include "devicemodel.h"

#include "devicesupport.h"
#include "filefaults.h"
#include "managersupport.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

// The text attributes of a record, in written order.
template <typename Record>
struct TextAttribute {
    // Pairing the attribute name with a pointer to member lets one table drive both writing and
    // reading, so a text field added to a table is saved and loaded without further code.
    const char *name;
    QString Record::*field;
};

// Only plain text fields fit here. "enable" needs a conversion and is handled by writeDevice() and
// readDevice() themselves.
const TextAttribute<DeviceObject> kDeviceAttributes[] = {
    { "name", &DeviceObject::name },
    { "address", &DeviceObject::address },
    { "driver", &DeviceObject::driver },
    { "manufacturer", &DeviceObject::manufacturer },
    { "product", &DeviceObject::product },
    { "params", &DeviceObject::params },
    { "status_var", &DeviceObject::statusVar },
    { "control_var", &DeviceObject::controlVar },
};

// "mode" and "enable" are left to writeDevice() and readData(), because they are converted on the
// way in and out.
const TextAttribute<DeviceData> kDataAttributes[] = {
    { "type", &DeviceData::type },
    { "address", &DeviceData::address },
    { "dataname", &DeviceData::dataName },
    { "status_var", &DeviceData::statusVar },
    { "group", &DeviceData::group },
};

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// "enable" is on for an integer other than 0; any other text reads as off.
bool readFlag(QStringView text)
{
    bool ok = false;
    // "2" and "-1" read as on; "true", an empty text and a number too large for 64 bits fail to
    // convert and read as off.
    const qlonglong value = text.toString().toLongLong(&ok);
    return ok && value != 0;
}

template <typename Record, size_t N>
void writeTexts(QXmlStreamWriter &writer, const Record &record, const TextAttribute<Record> (&attributes)[N])
{
    for (const TextAttribute<Record> &attribute : attributes)
        writer.writeAttribute(QLatin1String(attribute.name), record.*attribute.field);
}

// Takes the attribute into its text field; false when it is none of them.
template <typename Record, size_t N>
bool readText(const QXmlStreamAttribute &attribute, Record &record, const TextAttribute<Record> (&attributes)[N])
{
    for (const TextAttribute<Record> &known : attributes) {
        // Attribute names are compared with case, unlike the element names below a link.
        if (attribute.name() == QLatin1String(known.name)) {
            record.*known.field = attribute.value().toString();
            return true;
        }
    }
    return false;
}

void writeDevice(QXmlStreamWriter &writer, const DeviceObject *device)
{
    writer.writeStartElement(QStringLiteral("device"));
    writeTexts(writer, *device, kDeviceAttributes);
    writer.writeAttribute(QStringLiteral("enable"), flag(device->enable));
    for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(device)) {
        // The attributes written next still belong to this element, because the writer keeps its
        // tag open until other content follows. It needs no end element of its own; the one after
        // the loop closes "device".
        writer.writeEmptyElement(QStringLiteral("data"));
        writeTexts(writer, *data, kDataAttributes);
        // The value text is stored, not the display text, so a file reads the same in every user
        // language.
        writer.writeAttribute(QStringLiteral("mode"), data->mode.valueText());
        writer.writeAttribute(QStringLiteral("enable"), flag(data->enable));
    }
    writer.writeEndElement();
}

void writeLink(QXmlStreamWriter &writer, const DeviceLink *link)
{
    static const LinkSettings defaults;
    // A link without settings is written with the default ones, so its element still carries the
    // full set of common attributes.
    const LinkSettings *settings = link->settings() ? link->settings() : &defaults;
    writer.writeStartElement(QStringLiteral("link"));
    writer.writeAttribute(QStringLiteral("name"), settings->name);
    writer.writeAttribute(QStringLiteral("period"), settings->period);
    writer.writeAttribute(QStringLiteral("status_var"), settings->statusVar);
    writer.writeAttribute(QStringLiteral("control_var"), settings->controlVar);
    writer.writeAttribute(QStringLiteral("enable"), flag(settings->enable));
    writer.writeAttribute(QStringLiteral("redundtype"), settings->redundancy.valueText());
    writer.writeAttribute(QStringLiteral("masterlink"), settings->masterLink);
    writer.writeAttribute(QStringLiteral("timeout"), settings->timeout);
    writer.writeAttribute(QStringLiteral("params"), settings->params);
    // readLink() picks the class of the link by this keyword and refuses a link that lacks it.
    writer.writeAttribute(QStringLiteral("driver"), link->typeKeyword());
    // The kind's own attributes must be written before the first device, since a start tag takes
    // no more attributes once a child element has begun.
    link->writeParams(writer);
    for (const DeviceObject *device : link->devices())
        writeDevice(writer, device);
    writer.writeEndElement();
}

// Child elements below a link are matched in lower case.
std::function<bool(QString &)> lowerCaseName(const char *expected)
{
    // The name is changed in place, so the caller's copy is in lower case afterwards: "Device"
    // becomes "device" and matches. The pointer is captured, not the text, so `expected` must
    // outlive the returned function, as a string literal does, and must itself be in lower case.
    return [expected](QString &name) {
        name = name.toLower();
        return name == QLatin1String(expected);
    };
}

} // namespace

QString DeviceSerialize::projectFileName()
{
    return managersupport::projectFilePath(QStringLiteral("device.xml"));
}

bool DeviceSerialize::save(const QString &path)
{
    QString reason;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [this](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("devices"));
                for (const DeviceLink *link : links())
                    writeLink(writer, link);
                writer.writeEndElement();
            },
            &reason);
    // An empty text stands for success, and the return value is derived from it alone.
    m_errorText = managersupport::writeResultText(result, path, reason);
    return m_errorText.isEmpty();
}

bool DeviceSerialize::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorText = filefaults::openFailureText(path, file.errorString());
        return false;
    }
    return load(&file);
}

bool DeviceSerialize::load(QIODevice *device)
{
    QXmlStreamReader reader(device);
    devicesupport::readDocument(reader, QStringLiteral("devices"), tr("Unexpected element <%1>"),
                                [this, &reader] { readDevices(reader); });
    // Faults of the XML itself and those raised by readLink() both end up here, as the reader
    // keeps them as its error state. Links read before the error remain children of this object,
    // so after a failed load the caller may hold part of a file.
    if (reader.hasError()) {
        // A file names itself in the message.
        const auto *file = qobject_cast<const QFile *>(device);
        // The cast gives null for a device that is not a file, such as a memory buffer; the
        // message then has only line, column and reason.
        m_errorText = file ? tr("An error has occurred while reading the xml file %1")
                                     .arg(filefaults::readFailurePlace(file->fileName(), reader))
                           : devicesupport::readErrorText(
                                     tr("An error has occurred while reading the xml file at line %1, column %2: %3"),
                                     reader);
        return false;
    }
    return true;
}

void DeviceSerialize::readDevices(QXmlStreamReader &reader)
{
    // "link" is matched exactly, while "device" and "data" are accepted in any case.
    devicesupport::readChildren(
            reader, [](QString &name) { return name == QLatin1String("link"); },
            [this, &reader] { readLink(reader); }, tr("Unexpected element <%1>"));
}

void DeviceSerialize::readLink(QXmlStreamReader &reader)
{
    // Settings are gathered apart from the link because "driver", which decides the link's class,
    // may come after other attributes. The unique pointer frees them on the early returns below.
    auto settings = std::make_unique<LinkSettings>();
    DeviceLink *link = nullptr;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("name")) {
            settings->name = value;
        } else if (name == QLatin1String("period")) {
            settings->period = value;
        } else if (name == QLatin1String("status_var")) {
            settings->statusVar = value;
        } else if (name == QLatin1String("control_var")) {
            settings->controlVar = value;
        } else if (name == QLatin1String("enable")) {
            settings->enable = readFlag(attribute.value());
        } else if (name == QLatin1String("redundtype")) {
            // An unknown role is ignored and the default one stays.
            settings->redundancy.setByValue(value);
        } else if (name == QLatin1String("masterlink")) {
            settings->masterLink = value;
        } else if (name == QLatin1String("timeout")) {
            settings->timeout = value;
        } else if (name == QLatin1String("params")) {
            settings->params = value;
        } else if (name == QLatin1String("driver")) {
            // The new link is at once a child of this object, which owns it even if reading fails
            // later.
            link = DeviceLink::create(value, this);
            if (!link) {
                reader.raiseError(tr("Unexpected attribute <%1>").arg(name.toString()));
                return;
            }
        }
    }
    // Without its kind the link's content cannot be placed: the file is
    // refused rather than read as if the devices belonged to the root.
    if (!link) {
        reader.raiseError(tr("Missing attribute <%1>").arg(QStringLiteral("driver")));
        return;
    }
    // Ownership passes to the link here.
    link->setSettings(settings.release());
    // This must come before the children are read: readParams() takes the attributes of the
    // reader's current element, which is still "link" at this point.
    link->readParams(reader);
    devicesupport::readChildren(reader, lowerCaseName("device"), [this, &reader, link] { readDevice(reader, link); },
                                tr("Unexpected element <%1>"));
}

void DeviceSerialize::readDevice(QXmlStreamReader &reader, DeviceLink *link)
{
    // The link as parent both owns the device and makes it appear in devices().
    auto *device = new DeviceObject(link);
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        // Attributes that are neither in the table nor "enable" are ignored without an error.
        if (!readText(attribute, *device, kDeviceAttributes) && attribute.name() == QLatin1String("enable"))
            device->enable = readFlag(attribute.value());
    }
    // This waits until the loop is done, since "driver" and "params" may come in either order. The
    // text between the first and second "=" is taken: "product_cfg_type=3" gives "3". The result
    // is not written as an attribute of its own; it is derived again from params at each load.
    if (device->driver == QLatin1String("kembra")
        && device->params.startsWith(QLatin1String("product_cfg_type=")))
        device->productCfgType = device->params.section(QLatin1Char('='), 1, 1);
    devicesupport::readChildren(reader, lowerCaseName("data"), [this, &reader, device] { readData(reader, device); },
                                tr("Unexpected element <%1>"));
}

void DeviceSerialize::readData(QXmlStreamReader &reader, DeviceObject *device)
{
    auto *data = new DeviceData(device);
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (readText(attribute, *data, kDataAttributes))
            continue;
        if (attribute.name() == QLatin1String("mode"))
            data->mode.setByValue(attribute.value().toString());
        else if (attribute.name() == QLatin1String("enable"))
            data->enable = readFlag(attribute.value());
    }
    // A "data" element has no content; anything inside it is passed over
    // whole, so that it cannot be taken for the device's next element.
    reader.skipCurrentElement();
}
