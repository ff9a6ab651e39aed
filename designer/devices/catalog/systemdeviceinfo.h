#ifndef SYSTEMDEVICEINFO_H
#define SYSTEMDEVICEINFO_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class QXmlStreamReader;

// The installation's driver catalogue "config/iodevdrv.xml": per link kind
// keyword its drivers, per driver its defaults, data types and products,
// per product its configuration types. Lists keep file order; the running
// number of a record is its position in its list, which is also the row of
// a combo box filled from that list.

struct CatalogDefaults {
    QString databit;
    QString stopbit;
    QString baud;
    QString checksum;
    QString addr;
};

struct CatalogDataType {
    QString name;
    QString vartype;
    int number = 0;
};

struct CatalogConfigType {
    QString code;
    QString display;
    int number = 0;
};

struct CatalogProduct {
    QString name;
    int number = 0;
    std::vector<CatalogConfigType> configTypes;
};

struct CatalogDriver {
    QString name;
    QString description;
    QString filename;
    int number = 0;
    std::unique_ptr<CatalogDefaults> defaults;
    std::vector<CatalogDataType> dataTypes;
    std::vector<std::unique_ptr<CatalogProduct>> products;
};

struct CatalogLink {
    QString name;
    std::vector<std::unique_ptr<CatalogDriver>> drivers;
};

class SystemDeviceInfo : public QObject
{
    Q_OBJECT
public:
    ~SystemDeviceInfo() override;

    // The one catalogue of the process, created on the first call.
    static SystemDeviceInfo *instance();

    // The installation's catalogue: "config/iodevdrv.xml" of the
    // installation directory (installationdirectory.h).
    static QString defaultFilePath();

    // Reads the catalogue at the default place, or at `path`, replacing
    // what an earlier reading left. False with errorText() set on failure
    // (a file that cannot be opened is named with its full path); the
    // records read before an error stay.
    bool readFile();
    bool readFile(const QString &path);
    QString errorText() const { return m_errorText; }

    const CatalogLink *findLink(const QString &kind) const;
    const CatalogDriver *findDriver(const CatalogLink *link, const QString &driverName) const;
    const CatalogDriver *findDriver(const QString &kind, const QString &driverName) const;
    const CatalogDriver *driverAt(const QString &kind, int number) const;
    QString driverName(const QString &kind, int number) const;
    QStringList driverDescriptions(const QString &kind) const;
    int driverNumber(const QString &kind, const QString &driverName) const;

    QStringList productNames(const QString &kind, const QString &driverName) const;
    const CatalogProduct *productAt(const QString &kind, const QString &driverName, int number) const;
    QString productName(const QString &kind, const QString &driverName, int number) const;
    const CatalogProduct *findProduct(const QString &kind, const QString &driverName,
                                      const QString &productName) const;
    int productNumber(const QString &kind, const QString &driverName, const QString &productName) const;

    QStringList configTypeDisplays(const QString &kind, const QString &driverName,
                                   const QString &productName) const;
    QString configTypeCode(const QString &kind, const QString &driverName, const QString &productName,
                           int number) const;
    // Matches codes, not display texts.
    int configTypeNumber(const QString &kind, const QString &driverName, const QString &productName,
                         const QString &code) const;

    QStringList dataTypeNames(const QString &kind, const QString &driverName) const;
    QString dataTypeName(const QString &kind, const QString &driverName, int number) const;
    int dataTypeNumber(const QString &kind, const QString &driverName, const QString &typeName) const;
    QString dataTypeVariableTypes(const QString &kind, const QString &driverName,
                                  const QString &typeName) const;
    // The first data type of that name, or null.
    const CatalogDataType *findDataType(const QString &kind, const QString &driverName,
                                        const QString &typeName) const;

private:
    SystemDeviceInfo();
    void readCatalog(QXmlStreamReader &reader);
    void readLink(QXmlStreamReader &reader);
    void readDriver(QXmlStreamReader &reader, CatalogLink *link);
    void readProducts(QXmlStreamReader &reader, CatalogDriver *driver);
    void readProduct(QXmlStreamReader &reader, CatalogProduct *product);

    std::vector<std::unique_ptr<CatalogLink>> m_links;
    QString m_errorText;
};

#endif // SYSTEMDEVICEINFO_H
