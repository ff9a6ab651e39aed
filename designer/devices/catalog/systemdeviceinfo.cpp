/*
 * Loads the driver catalogue from XML into a tree of links, drivers and products, then answers
 * lookups on it by name or by number. readFile() clears the old tree and lets the read functions
 * descend one element level each. The lookups build on each other: a kind finds a link, the link a
 * driver, the driver a product or data type, and a miss at one level travels up as null, -1 or an
 * empty result. Until readFile() has run, the lookups find nothing.
 */
#include "systemdeviceinfo.h"

#include "devicesupport.h"
#include "filefaults.h"
#include "installationdirectory.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace {

// A missing attribute and an empty one both come out as an empty string. toString() makes a copy,
// so the text outlives the reader's move to the next element.
QString attributeText(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

} // namespace

SystemDeviceInfo::SystemDeviceInfo() = default;

SystemDeviceInfo::~SystemDeviceInfo() = default;

SystemDeviceInfo *SystemDeviceInfo::instance()
{
    // Owned by the process rather than by a window, so that it outlives
    // every dialog that asks it.
    static const std::unique_ptr<SystemDeviceInfo> catalogue(new SystemDeviceInfo);
    // The pointer is lent: callers must not delete it.
    return catalogue.get();
}

QString SystemDeviceInfo::defaultFilePath()
{
    return installation::directory() + QStringLiteral("/config/iodevdrv.xml");
}

bool SystemDeviceInfo::readFile()
{
    return readFile(defaultFilePath());
}

bool SystemDeviceInfo::readFile(const QString &path)
{
    // This destroys the old records, so pointers handed out by earlier lookups end here. It
    // happens before the file is opened, so a failed opening leaves an empty catalogue.
    m_links.clear();
    m_errorText.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorText = tr("Cannot find iodevdrv.xml") + QLatin1Char('\n')
                + filefaults::openFailureText(path, file.errorString());
        return false;
    }
    QXmlStreamReader reader(&file);
    // The callback gets the reader for the content of the root element "iodevicedrivers".
    devicesupport::readDocument(reader, QStringLiteral("iodevicedrivers"), tr("Unexpected element <%1>"),
                                [this, &reader] { readCatalog(reader); });
    file.close();
    // A parse error does not undo the reading: links and drivers added before it stay in m_links,
    // so a false result does not mean an empty catalogue.
    if (reader.hasError()) {
        m_errorText = devicesupport::readErrorText(
                tr("An error has occurred while reading the xml file at line %1, column %2: %3"), reader);
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        m_errorText = tr("read iodevdrv file failed!") + file.errorString();
        return false;
    }
    return true;
}

void SystemDeviceInfo::readCatalog(QXmlStreamReader &reader)
{
    // readNextStartElement() returns false at the end tag of the current element or on an error.
    // Each branch must therefore consume its child up to the child's end tag; a child left open
    // would end this loop early and lose the siblings after it. The other read functions follow
    // the same rule.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("link"))
            readLink(reader);
        else
            reader.skipCurrentElement();
    }
}

// Adds one link record and reads its drivers into it. Only the presence of the name is tested, so
// name="" still makes a record, whereas readDriver() refuses an empty name.
void SystemDeviceInfo::readLink(QXmlStreamReader &reader)
{
    // A link kind without a name could never be asked for: passed over
    // with its drivers.
    if (!reader.attributes().hasAttribute(QLatin1String("name"))) {
        reader.skipCurrentElement();
        return;
    }
    // Records are held by unique_ptr, so their addresses stay the same when the vector grows. A
    // second link of the same name is kept as a record of its own, but findLink() answers with the
    // first.
    m_links.push_back(std::make_unique<CatalogLink>());
    CatalogLink *link = m_links.back().get();
    link->name = attributeText(reader, "name");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("devicedriver"))
            readDriver(reader, link);
        else
            reader.skipCurrentElement();
    }
}

void SystemDeviceInfo::readDriver(QXmlStreamReader &reader, CatalogLink *link)
{
    const QString name = attributeText(reader, "name");
    // A driver without a name is dropped before it takes a number: of A, an unnamed one and B, B
    // gets number 1 and the rows stay without gaps.
    if (name.isEmpty()) {
        reader.skipCurrentElement();
        return;
    }
    link->drivers.push_back(std::make_unique<CatalogDriver>());
    CatalogDriver *driver = link->drivers.back().get();
    driver->name = name;
    driver->description = attributeText(reader, "description");
    driver->filename = attributeText(reader, "filename");
    // Taken after the push, hence the minus one: the first driver gets 0.
    driver->number = int(link->drivers.size()) - 1;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("defaultcof")) {
            // Created only when the element is there, so defaults stays null for a driver without
            // "defaultcof" and must be tested before use. A repeated element replaces the earlier
            // values as a whole.
            auto defaults = std::make_unique<CatalogDefaults>();
            defaults->databit = attributeText(reader, "databit");
            defaults->stopbit = attributeText(reader, "stopbit");
            defaults->baud = attributeText(reader, "baud");
            defaults->checksum = attributeText(reader, "checksum");
            defaults->addr = attributeText(reader, "addr");
            driver->defaults = std::move(defaults);
            // The attributes must be read before this call, because it moves the reader on to the
            // end tag.
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("datatype")) {
            CatalogDataType type;
            type.name = attributeText(reader, "name");
            type.vartype = attributeText(reader, "vartype");
            // Taken before the push, so the size is already the index of the new entry; no minus
            // one here.
            type.number = int(driver->dataTypes.size());
            driver->dataTypes.push_back(type);
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("products")) {
            readProducts(reader, driver);
        } else {
            reader.skipCurrentElement();
        }
    }
}

void SystemDeviceInfo::readProducts(QXmlStreamReader &reader, CatalogDriver *driver)
{
    // Collected aside, so that numbering starts at 0 for each "products" element and the driver's
    // present list survives an empty one. A first element with three products followed by one with
    // a single product leaves just that one, numbered 0.
    std::vector<std::unique_ptr<CatalogProduct>> products;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("product_type")) {
            products.push_back(std::make_unique<CatalogProduct>());
            CatalogProduct *product = products.back().get();
            product->name = attributeText(reader, "name");
            product->number = int(products.size()) - 1;
            readProduct(reader, product);
        } else {
            reader.skipCurrentElement();
        }
    }
    // A later "products" element replaces the list only when it holds any.
    if (!products.empty())
        driver->products = std::move(products);
}

// Takes the configuration types from the first "cfg_types" element and skips later ones.
void SystemDeviceInfo::readProduct(QXmlStreamReader &reader, CatalogProduct *product)
{
    bool configTypesRead = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("cfg_types") || configTypesRead) {
            reader.skipCurrentElement();
            continue;
        }
        // Set before the content is read, so an empty first "cfg_types" also shuts out a filled
        // second one. That differs from "products", where a later filled element wins.
        configTypesRead = true;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("cfg_type")) {
                CatalogConfigType type;
                type.code = attributeText(reader, "code");
                type.display = attributeText(reader, "display");
                type.number = int(product->configTypes.size());
                product->configTypes.push_back(type);
            }
            // Runs for a "cfg_type" just stored as well as for an unknown element, since both
            // still have to be consumed.
            reader.skipCurrentElement();
        }
    }
}

// ---------------------------------------------------------------------------

const CatalogLink *SystemDeviceInfo::findLink(const QString &kind) const
{
    // Exact, case-sensitive comparison in file order; the first match wins. The pointer belongs to
    // the catalogue and holds until the next readFile().
    for (const auto &link : m_links) {
        if (link->name == kind)
            return link.get();
    }
    return nullptr;
}

const CatalogDriver *SystemDeviceInfo::findDriver(const CatalogLink *link, const QString &driverName) const
{
    // Accepting null lets the overload below pass on the result of findLink() untested.
    if (!link)
        return nullptr;
    for (const auto &driver : link->drivers) {
        if (driver->name == driverName)
            return driver.get();
    }
    return nullptr;
}

const CatalogDriver *SystemDeviceInfo::findDriver(const QString &kind, const QString &driverName) const
{
    return findDriver(findLink(kind), driverName);
}

const CatalogDriver *SystemDeviceInfo::driverAt(const QString &kind, int number) const
{
    const CatalogLink *link = findLink(kind);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. An
    // empty combo box, whose current row is -1, thus yields null.
    if (!link || number < 0 || number >= int(link->drivers.size()))
        return nullptr;
    return link->drivers[size_t(number)].get();
}

QString SystemDeviceInfo::driverName(const QString &kind, int number) const
{
    const CatalogDriver *driver = driverAt(kind, number);
    return driver ? driver->name : QString();
}

QStringList SystemDeviceInfo::driverDescriptions(const QString &kind) const
{
    QStringList descriptions;
    if (const CatalogLink *link = findLink(kind)) {
        // An empty description is added too; leaving it out would shift the rows after it away
        // from the driver numbers that driverAt() expects.
        for (const auto &driver : link->drivers)
            descriptions.append(driver->description);
    }
    return descriptions;
}

int SystemDeviceInfo::driverNumber(const QString &kind, const QString &driverName) const
{
    const CatalogDriver *driver = findDriver(kind, driverName);
    // The inverse of driverName(). An unknown name gives -1, which QComboBox takes as no
    // selection. If a name occurs twice, the first driver's number is returned.
    return driver ? driver->number : -1;
}

QStringList SystemDeviceInfo::productNames(const QString &kind, const QString &driverName) const
{
    QStringList names;
    if (const CatalogDriver *driver = findDriver(kind, driverName)) {
        // One entry per product, unnamed ones included, so a row can go straight into productAt().
        for (const auto &product : driver->products)
            names.append(product->name);
    }
    return names;
}

const CatalogProduct *SystemDeviceInfo::productAt(const QString &kind, const QString &driverName,
                                                  int number) const
{
    const CatalogDriver *driver = findDriver(kind, driverName);
    // An unknown kind or driver gives the same null as a number out of range, so callers cannot
    // tell which of them failed.
    if (!driver || number < 0 || number >= int(driver->products.size()))
        return nullptr;
    return driver->products[size_t(number)].get();
}

QString SystemDeviceInfo::productName(const QString &kind, const QString &driverName, int number) const
{
    const CatalogProduct *product = productAt(kind, driverName, number);
    // An empty result can also mean a product whose name is missing in the file, since
    // readProducts() keeps those.
    return product ? product->name : QString();
}

const CatalogProduct *SystemDeviceInfo::findProduct(const QString &kind, const QString &driverName,
                                                    const QString &productName) const
{
    if (const CatalogDriver *driver = findDriver(kind, driverName)) {
        // With repeated product names the first one is found; the others can be reached by number
        // only.
        for (const auto &product : driver->products) {
            if (product->name == productName)
                return product.get();
        }
    }
    return nullptr;
}

int SystemDeviceInfo::productNumber(const QString &kind, const QString &driverName,
                                    const QString &productName) const
{
    const CatalogProduct *product = findProduct(kind, driverName, productName);
    // The stored number equals the index in the driver's list, so productAt() with this result
    // leads back to the same product.
    return product ? product->number : -1;
}

QStringList SystemDeviceInfo::configTypeDisplays(const QString &kind, const QString &driverName,
                                                 const QString &productName) const
{
    QStringList displays;
    if (const CatalogProduct *product = findProduct(kind, driverName, productName)) {
        // Display texts for the user, in the order of the codes: the chosen row goes to
        // configTypeCode() to get the code behind it.
        for (const CatalogConfigType &type : product->configTypes)
            displays.append(type.display);
    }
    return displays;
}

QString SystemDeviceInfo::configTypeCode(const QString &kind, const QString &driverName,
                                         const QString &productName, int number) const
{
    const CatalogProduct *product = findProduct(kind, driverName, productName);
    // The product is tested first, because its list supplies the upper limit: with two types, 0
    // and 1 are valid and 2 gives a null string.
    if (!product || number < 0 || number >= int(product->configTypes.size()))
        return QString();
    return product->configTypes[size_t(number)].code;
}

int SystemDeviceInfo::configTypeNumber(const QString &kind, const QString &driverName,
                                       const QString &productName, const QString &code) const
{
    if (const CatalogProduct *product = findProduct(kind, driverName, productName)) {
        // The way back from a code to its row. If two types share a code, the first row is
        // returned, so a row turned into a code and back may come out lower.
        for (const CatalogConfigType &type : product->configTypes) {
            if (type.code == code)
                return type.number;
        }
    }
    return -1;
}

QStringList SystemDeviceInfo::dataTypeNames(const QString &kind, const QString &driverName) const
{
    QStringList names;
    if (const CatalogDriver *driver = findDriver(kind, driverName)) {
        // Types without a name keep their place in the list, which keeps each row equal to the
        // type's number.
        for (const CatalogDataType &type : driver->dataTypes)
            names.append(type.name);
    }
    return names;
}

QString SystemDeviceInfo::dataTypeName(const QString &kind, const QString &driverName, int number) const
{
    const CatalogDriver *driver = findDriver(kind, driverName);
    if (!driver || number < 0 || number >= int(driver->dataTypes.size()))
        return QString();
    return driver->dataTypes[size_t(number)].name;
}

const CatalogDataType *SystemDeviceInfo::findDataType(const QString &kind, const QString &driverName,
                                                      const QString &typeName) const
{
    if (const CatalogDriver *driver = findDriver(kind, driverName)) {
        for (const CatalogDataType &type : driver->dataTypes) {
            // Points into the driver's vector itself. That vector grows only while the file is
            // read, so the pointer holds until the next readFile().
            if (type.name == typeName)
                return &type;
        }
    }
    return nullptr;
}

int SystemDeviceInfo::dataTypeNumber(const QString &kind, const QString &driverName,
                                     const QString &typeName) const
{
    const CatalogDataType *type = findDataType(kind, driverName, typeName);
    // Here too a repeated name gives the number of its first entry.
    return type ? type->number : -1;
}

QString SystemDeviceInfo::dataTypeVariableTypes(const QString &kind, const QString &driverName,
                                                const QString &typeName) const
{
    const CatalogDataType *type = findDataType(kind, driverName, typeName);
    // The attribute text as it stands in the file, not taken apart. It is empty for an unknown
    // type as well as for one without "vartype"; findDataType() tells the two apart.
    return type ? type->vartype : QString();
}
