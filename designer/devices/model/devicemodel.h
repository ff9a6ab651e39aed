#ifndef DEVICEMODEL_H
#define DEVICEMODEL_H

#include "comboboxdataobject.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class DeviceConfigCom;
class DeviceInformation;
class DeviceLink;
class DeviceObject;
class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

// A project's communication set-up is a tree of objects: the root
// (DeviceSerialize) holds the links, a link its devices, a device its device
// data. Child order is creation order, which is the order of the device file,
// of the device tree and of every look-up. Deleting an object deletes its
// subtree.

// What every link has in common. Owned by exactly one link.
class LinkSettings
{
public:
    LinkSettings();

    QString name;
    QString period = QStringLiteral("500");
    RedundantType redundancy;
    QString masterLink;
    QString timeout = QStringLiteral("500");
    QString statusVar;
    QString controlVar;
    QString params;
    bool enable = true;

    // Moves the common settings to and from the link dialog's fields.
    void toDialog(DeviceConfigCom *dialog) const;
    void fromDialog(DeviceConfigCom *dialog);

private:
    Q_DISABLE_COPY(LinkSettings)
};

// One controller on a link.
class DeviceObject : public QObject
{
    Q_OBJECT
public:
    explicit DeviceObject(DeviceLink *link);

    QString name;
    QString address;
    QString driver;
    QString manufacturer;
    QString product;
    QString statusVar;
    QString controlVar;
    QString params;
    // Derived from the parameters of a "kembra" device when the file is
    // read; never written.
    QString productCfgType;
    bool enable = true;

    DeviceLink *link() const;

    // Moves the device to and from the device dialog; `keyword` is the
    // link's kind keyword, which selects the catalogue's drivers.
    void toDialog(DeviceInformation *dialog, const QString &keyword) const;
    void fromDialog(DeviceInformation *dialog, const QString &keyword);
};

// One binding of a real-time variable to an address of a device.
class DeviceData : public QObject
{
    Q_OBJECT
public:
    // A binding without parent is a temporary one (rows of the data table).
    explicit DeviceData(DeviceObject *device = nullptr);

    QString type;
    QString group = QStringLiteral("0");
    QString address;
    QString dataName;
    QString statusVar;
    DataAccessMode mode;
    bool enable = true;

    // Copies every field (the parent stays).
    void copyFrom(const DeviceData &other);
};

// One communication link; one subclass per kind.
class DeviceLink : public QObject
{
    Q_OBJECT
public:
    enum Type { Universal = 0, Serial = 1, TcpClient = 2, TcpServer = 3, Kembra = 4 };

    ~DeviceLink() override;

    // The link of the kind named by `keyword` ("none", "serial",
    // "tcpclient", "tcpserver", "kembra"; exact comparison), without
    // settings; null for any other text.
    static DeviceLink *create(const QString &keyword, QObject *parent);
    // The keyword of a kind code, empty for codes outside 0 to 4.
    static QString keywordOf(int type);

    int linkType() const { return m_type; }
    QString typeKeyword() const { return keywordOf(m_type); }

    LinkSettings *settings() const { return m_settings.get(); }
    // Takes ownership of `settings`, deleting a previous record.
    void setSettings(LinkSettings *settings);
    QString name() const { return m_settings ? m_settings->name : QString(); }

    QList<DeviceObject *> devices() const;
    // The first device, other than `skip`, whose name equals `name`.
    DeviceObject *findDevice(const QString &name, const DeviceObject *skip = nullptr) const;

    // The kind's own attributes of the link element and its own fields of
    // the link dialog; the base versions do nothing.
    virtual void readParams(QXmlStreamReader &reader);
    virtual void writeParams(QXmlStreamWriter &writer) const;
    virtual void fromDialog(DeviceConfigCom *dialog);
    virtual void toDialog(DeviceConfigCom *dialog) const;

    // The common settings and then the kind's own, to and from the dialog.
    void showInDialog(DeviceConfigCom *dialog) const;
    void takeFromDialog(DeviceConfigCom *dialog);

protected:
    DeviceLink(int type, QObject *parent);

private:
    int m_type;
    std::unique_ptr<LinkSettings> m_settings;
};

// A link without settings of its own (keyword "none").
class DeviceUniversalLink : public DeviceLink
{
    Q_OBJECT
public:
    explicit DeviceUniversalLink(QObject *parent);
};

// A controller-family link without settings of its own (keyword "kembra").
class DeviceKembraLink : public DeviceLink
{
    Q_OBJECT
public:
    explicit DeviceKembraLink(QObject *parent);
};

class DeviceSerialLink : public DeviceLink
{
    Q_OBJECT
public:
    explicit DeviceSerialLink(QObject *parent);

    SerialPort port;
    SerialBaud baud;
    SerialDatabit databit;
    SerialStopbit stopbit;
    SerialParity parity;

    void readParams(QXmlStreamReader &reader) override;
    void writeParams(QXmlStreamWriter &writer) const override;
    void fromDialog(DeviceConfigCom *dialog) override;
    void toDialog(DeviceConfigCom *dialog) const override;
};

class DeviceTcpClientLink : public DeviceLink
{
    Q_OBJECT
public:
    explicit DeviceTcpClientLink(QObject *parent);

    QString serverIp;
    QString serverPort;

    void readParams(QXmlStreamReader &reader) override;
    void writeParams(QXmlStreamWriter &writer) const override;
    void fromDialog(DeviceConfigCom *dialog) override;
    void toDialog(DeviceConfigCom *dialog) const override;
};

class DeviceTcpServerLink : public DeviceLink
{
    Q_OBJECT
public:
    explicit DeviceTcpServerLink(QObject *parent);

    QString serverPort;

    void readParams(QXmlStreamReader &reader) override;
    void writeParams(QXmlStreamWriter &writer) const override;
    void fromDialog(DeviceConfigCom *dialog) override;
    void toDialog(DeviceConfigCom *dialog) const override;
};

// The root of a project's links, with the device file "device.xml".
class DeviceSerialize : public QObject
{
    Q_OBJECT
public:
    explicit DeviceSerialize(QObject *parent = nullptr);

    QList<DeviceLink *> links() const;
    // The first link, other than `skip`, whose name equals `name`.
    DeviceLink *findLink(const QString &name, const DeviceLink *skip = nullptr) const;

    // "device.xml" in the directory of the open project.
    static QString projectFileName();

    // Writes the whole tree to `path`; an existing file is replaced only
    // when everything was written. False with errorText() set on failure.
    bool save(const QString &path);
    bool save() { return save(projectFileName()); }
    // Appends the links of the file at `path`. False with errorText() set
    // when the file cannot be opened or holds an error; what was read
    // before the error stays.
    bool load(const QString &path);
    bool load() { return load(projectFileName()); }
    // The same from a file already opened as `device`. Needs no window:
    // the check before a package reads the file so, off the GUI thread.
    bool load(QIODevice *device);

    QString errorText() const { return m_errorText; }

private:
    void readDevices(QXmlStreamReader &reader);
    void readLink(QXmlStreamReader &reader);
    void readDevice(QXmlStreamReader &reader, DeviceLink *link);
    void readData(QXmlStreamReader &reader, DeviceObject *device);

    QString m_errorText;
};

#endif // DEVICEMODEL_H
