/*
 * Holds the device configuration as a tree of QObjects: the serializer is the parent of the links,
 * a link of its devices and a device of its data items. Parents own their children, and the lists
 * are collected from the children by class, so creating an object with a parent is enough to add
 * it. A keyword from the device file selects the link class, and the virtual methods for
 * parameters and dialogs add what is specific to a kind to the common settings.
 */
#include "devicemodel.h"

#include "managersupport.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

LinkSettings::LinkSettings() = default;

// ---------------------------------------------------------------------------

DeviceObject::DeviceObject(DeviceLink *link)
    : QObject(link)
{
}

DeviceLink *DeviceObject::link() const
{
    // Null when the device has no parent or the parent is not a link.
    return qobject_cast<DeviceLink *>(parent());
}

DeviceData::DeviceData(DeviceObject *device)
    : QObject(device)
{
}

// Copies the contents only; the item stays under its own device.
void DeviceData::copyFrom(const DeviceData &other)
{
    type = other.type;
    group = other.group;
    address = other.address;
    dataName = other.dataName;
    statusVar = other.statusVar;
    // The mode is itself a QObject and cannot be assigned, so its row is carried over. Both sides
    // share the same lists, so display and value text follow from it.
    mode.setByIndex(other.mode.index());
    enable = other.enable;
}

// ---------------------------------------------------------------------------

DeviceLink::DeviceLink(int type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{
}

DeviceLink::~DeviceLink() = default;

// Keywords are matched with case. An unknown one gives null, which readLink() reports as an error.
// Each keyword here must agree with keywordOf(), or a saved link could not be loaded again.
DeviceLink *DeviceLink::create(const QString &keyword, QObject *parent)
{
    if (keyword == QLatin1String("none"))
        return new DeviceUniversalLink(parent);
    if (keyword == QLatin1String("serial"))
        return new DeviceSerialLink(parent);
    if (keyword == QLatin1String("tcpclient"))
        return new DeviceTcpClientLink(parent);
    if (keyword == QLatin1String("tcpserver"))
        return new DeviceTcpServerLink(parent);
    if (keyword == QLatin1String("kembra"))
        return new DeviceKembraLink(parent);
    return nullptr;
}

QString DeviceLink::keywordOf(int type)
{
    switch (type) {
    case Universal:
        return QStringLiteral("none");
    case Serial:
        return QStringLiteral("serial");
    case TcpClient:
        return QStringLiteral("tcpclient");
    case TcpServer:
        return QStringLiteral("tcpserver");
    case Kembra:
        return QStringLiteral("kembra");
    default:
        // An unknown type has no keyword, and create() would refuse the empty text.
        return QString();
    }
}

void DeviceLink::setSettings(LinkSettings *settings)
{
    // Takes ownership and deletes the former settings, so pointers obtained earlier from
    // settings() must not be used after this.
    m_settings.reset(settings);
}

QList<DeviceObject *> DeviceLink::devices() const
{
    return managersupport::childrenOfClass<DeviceObject>(this);
}

DeviceObject *DeviceLink::findDevice(const QString &name, const DeviceObject *skip) const
{
    for (DeviceObject *device : devices()) {
        // `skip` leaves one device out, so a device can be tested for a duplicate name without
        // finding itself; null leaves out none. The first match in list order is returned.
        if (device != skip && device->name == name)
            return device;
    }
    return nullptr;
}

// The base versions of these four methods do nothing, so a kind overrides only those for which it
// has data of its own.
void DeviceLink::readParams(QXmlStreamReader &)
{
}

void DeviceLink::writeParams(QXmlStreamWriter &) const
{
}

void DeviceLink::fromDialog(DeviceConfigCom *)
{
}

void DeviceLink::toDialog(DeviceConfigCom *) const
{
}

void DeviceLink::showInDialog(DeviceConfigCom *dialog) const
{
    // Common settings go first and are passed over when there are none; the kind's own values are
    // shown in either case.
    if (m_settings)
        m_settings->toDialog(dialog);
    toDialog(dialog);
}

void DeviceLink::takeFromDialog(DeviceConfigCom *dialog)
{
    if (m_settings)
        m_settings->fromDialog(dialog);
    fromDialog(dialog);
}

DeviceUniversalLink::DeviceUniversalLink(QObject *parent)
    : DeviceLink(Universal, parent)
{
}

DeviceKembraLink::DeviceKembraLink(QObject *parent)
    : DeviceLink(Kembra, parent)
{
}

DeviceSerialLink::DeviceSerialLink(QObject *parent)
    : DeviceLink(Serial, parent)
{
}

void DeviceSerialLink::readParams(QXmlStreamReader &reader)
{
    // These are all attributes of the "link" element, so the common ones turn up here too and fall
    // through. A value outside its list, such as parity "5", leaves the setting as it was.
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("devname"))
            port.setByValue(value);
        else if (name == QLatin1String("baudrate"))
            baud.setByValue(value);
        else if (name == QLatin1String("data_bits"))
            databit.setByValue(value);
        else if (name == QLatin1String("parity"))
            parity.setByValue(value);
        else if (name == QLatin1String("stop_bits"))
            stopbit.setByValue(value);
    }
}

void DeviceSerialLink::writeParams(QXmlStreamWriter &writer) const
{
    // The names must match those in readParams(), which ignores a name it does not know.
    writer.writeAttribute(QStringLiteral("devname"), port.valueText());
    writer.writeAttribute(QStringLiteral("baudrate"), baud.valueText());
    writer.writeAttribute(QStringLiteral("data_bits"), databit.valueText());
    writer.writeAttribute(QStringLiteral("parity"), parity.valueText());
    writer.writeAttribute(QStringLiteral("stop_bits"), stopbit.valueText());
}

DeviceTcpClientLink::DeviceTcpClientLink(QObject *parent)
    : DeviceLink(TcpClient, parent)
{
}

void DeviceTcpClientLink::readParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        // Address and port are kept as plain text, without a check of their form.
        if (attribute.name() == QLatin1String("server_ip"))
            serverIp = attribute.value().toString();
        else if (attribute.name() == QLatin1String("server_port"))
            serverPort = attribute.value().toString();
    }
}

void DeviceTcpClientLink::writeParams(QXmlStreamWriter &writer) const
{
    writer.writeAttribute(QStringLiteral("server_ip"), serverIp);
    writer.writeAttribute(QStringLiteral("server_port"), serverPort);
}

DeviceTcpServerLink::DeviceTcpServerLink(QObject *parent)
    : DeviceLink(TcpServer, parent)
{
}

void DeviceTcpServerLink::readParams(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("server_port"))
            serverPort = attribute.value().toString();
    }
}

void DeviceTcpServerLink::writeParams(QXmlStreamWriter &writer) const
{
    writer.writeAttribute(QStringLiteral("server_port"), serverPort);
}

// ---------------------------------------------------------------------------

DeviceSerialize::DeviceSerialize(QObject *parent)
    : QObject(parent)
{
}

QList<DeviceLink *> DeviceSerialize::links() const
{
    return managersupport::childrenOfClass<DeviceLink>(this);
}

DeviceLink *DeviceSerialize::findLink(const QString &name, const DeviceLink *skip) const
{
    for (DeviceLink *link : links()) {
        // A link without settings has no name and is never found, not even by an empty one.
        if (link != skip && link->settings() && link->settings()->name == name)
            return link;
    }
    return nullptr;
}
