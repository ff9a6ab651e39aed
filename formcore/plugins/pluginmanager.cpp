/*
 * Finds plug-in libraries in folders, loads them, and keeps the custom widgets they offer together
 * with descriptions parsed from their XML. Control runs from the folder list through
 * registerPath() and registerPlugin() to the list of registered files; ensureInitialized() later
 * walks that list, makes the root objects and fills the widget lists through addCustomWidgets()
 * and addCustomWidget(). The disabled list is the only state kept in the settings; it is read in
 * the constructor and written in syncSettings(). The widget lists are built on demand, so lookups
 * of widget data need them to have been filled first.
 */
#include "pluginmanager.h"

#include "installationdirectory.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerqsettings.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLibrary>
#include <QtCore/QMap>
#include <QtCore/QPluginLoader>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QSharedData>
#include <QtCore/QXmlStreamReader>

// ---------------------------------------------------------------- custom widget data

class QDesignerCustomWidgetSharedData : public QSharedData
{
public:
    explicit QDesignerCustomWidgetSharedData(const QString &thePluginPath) : pluginPath(thePluginPath) { }

    // Resets what parseXml() fills in and leaves pluginPath alone, so one object can be parsed
    // again without carrying over values from the previous XML.
    void clearXML()
    {
        xmlClassName.clear();
        xmlDisplayName.clear();
        xmlLanguage.clear();
        xmlAddPageMethod.clear();
        xmlExtends.clear();
        xmlStringPropertyTypeMap.clear();
    }

    QString pluginPath;
    QString xmlClassName;
    QString xmlDisplayName;
    QString xmlLanguage;
    QString xmlAddPageMethod;
    QString xmlExtends;
    // Maps a property name to its validation mode and its translatable flag.
    QHash<QString, QDesignerCustomWidgetData::StringPropertyType> xmlStringPropertyTypeMap;
};

QDesignerCustomWidgetData::QDesignerCustomWidgetData(const QString &pluginPath)
    : m_d(new QDesignerCustomWidgetSharedData(pluginPath))
{
}

// The copy operations and the destructor are defined here rather than in the header because
// QSharedDataPointer needs the complete shared data type to copy and delete the record.
QDesignerCustomWidgetData::QDesignerCustomWidgetData(const QDesignerCustomWidgetData &other) = default;
QDesignerCustomWidgetData &QDesignerCustomWidgetData::operator=(const QDesignerCustomWidgetData &other) = default;
QDesignerCustomWidgetData::~QDesignerCustomWidgetData() = default;

bool QDesignerCustomWidgetData::isNull() const
{
    return m_d->xmlClassName.isEmpty() || m_d->pluginPath.isEmpty();
}

QString QDesignerCustomWidgetData::pluginPath() const { return m_d->pluginPath; }
QString QDesignerCustomWidgetData::xmlClassName() const { return m_d->xmlClassName; }
QString QDesignerCustomWidgetData::xmlDisplayName() const { return m_d->xmlDisplayName; }
QString QDesignerCustomWidgetData::xmlLanguage() const { return m_d->xmlLanguage; }
QString QDesignerCustomWidgetData::xmlAddPageMethod() const { return m_d->xmlAddPageMethod; }
QString QDesignerCustomWidgetData::xmlExtends() const { return m_d->xmlExtends; }

// Writes *type in both cases, so a caller may ignore the answer and still use the type; the
// pointer must not be null. The return value only tells a declared type from the fallback.
bool QDesignerCustomWidgetData::xmlStringPropertyType(const QString &name, StringPropertyType *type) const
{
    const auto it = m_d->xmlStringPropertyTypeMap.constFind(name);
    if (it == m_d->xmlStringPropertyTypeMap.constEnd()) {
        *type = StringPropertyType(qdesigner_internal::RichTextValidation, true);
        return false;
    }
    *type = it.value();
    return true;
}

namespace {

QString msgXmlError(const QString &name, const QString &errorMessage)
{
    return QDesignerPluginManager::tr("An XML error was encountered when parsing the XML of the custom widget %1: %2")
        .arg(name, errorMessage);
}

QString msgAttributeMissing(const QString &name)
{
    return QDesignerPluginManager::tr("A required attribute ('%1') is missing.").arg(name);
}

// ElementNotFound means the document ended normally without a match; ElementReadError means the
// reader stopped on malformed input and holds the error text.
enum FindResult { FoundElement, ElementNotFound, ElementReadError };

// Reads on until a start element whose lower-case name is one of `names`;
// every other element, at any depth, is passed over.
FindResult findElement(QXmlStreamReader &reader, const QStringList &names)
{
    // On a match the reader stays on the start element, so the caller can read its attributes or
    // text next. The entries of the name list must be in lower case, because only the element's
    // name is converted: an element "Widget" matches the entry "widget".
    while (true) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Invalid:
            return ElementReadError;
        case QXmlStreamReader::StartElement:
            if (names.contains(reader.name().toString().toLower()))
                return FoundElement;
            break;
        case QXmlStreamReader::EndDocument:
            return ElementNotFound;
        default:
            break;
        }
    }
}

// The word must match exactly, including case; on false *mode is left unset and must not be used.
bool validationModeOf(const QString &word, qdesigner_internal::TextPropertyValidationMode *mode)
{
    using namespace qdesigner_internal;
    static const struct {
        const char *word;
        TextPropertyValidationMode mode;
    } words[] = {
        { "multiline", MultiLineValidation },  { "richtext", RichTextValidation },
        { "stylesheet", StyleSheetValidation }, { "singleline", SingleLineValidation },
        { "objectname", ObjectNameValidation }, { "objectnamescope", ScopedObjectNameValidation },
        { "url", UrlValidation },
    };
    for (const auto &entry : words) {
        if (word == QLatin1String(entry.word)) {
            *mode = entry.mode;
            return true;
        }
    }
    return false;
}

// The "stringpropertyspecification" elements up to the end of
// "propertyspecifications" (or of the document).
bool readPropertySpecs(QXmlStreamReader &reader,
                       QHash<QString, QDesignerCustomWidgetData::StringPropertyType> *specs,
                       QString *errorMessage)
{
    // Expects the reader to stand on the opening "propertyspecifications" element. Entries read
    // before a failure stay in the table, and the caller then reports an error.
    const QString specElement = QStringLiteral("stringpropertyspecification");
    // A read error also ends this loop, with the result true; the caller's next search then meets
    // the same error and reports it.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The only element accepted inside the block is the specification itself, so a
            // misspelt one is reported instead of being passed over.
            if (reader.name() != specElement) {
                *errorMessage = QDesignerPluginManager::tr(
                                    "An invalid property specification ('%1') was encountered. Supported types: %2")
                                    .arg(reader.name().toString(), specElement);
                return false;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString name = attributes.value(QLatin1String("name")).toString();
            const QString type = attributes.value(QLatin1String("type")).toString();
            const QString notr = attributes.value(QLatin1String("notr")).toString();
            if (type.isEmpty()) {
                *errorMessage = msgAttributeMissing(QStringLiteral("type"));
                return false;
            }
            if (name.isEmpty()) {
                *errorMessage = msgAttributeMissing(QStringLiteral("name"));
                return false;
            }
            // A property is translatable unless notr is exactly "true" or "1"; a missing attribute
            // reads as an empty string and so leaves it translatable.
            const bool translatable = !(notr == QLatin1String("true") || notr == QLatin1String("1"));
            qdesigner_internal::TextPropertyValidationMode mode;
            if (!validationModeOf(type, &mode)) {
                *errorMessage = QDesignerPluginManager::tr("'%1' is not a valid string property specification.")
                                    .arg(type);
                return false;
            }
            // A second specification for the same name replaces the first.
            specs->insert(name, QDesignerCustomWidgetData::StringPropertyType(mode, translatable));
            break;
        }
        case QXmlStreamReader::EndElement:
            // The end tags of the single specifications come through here too and are passed over;
            // only the end of the whole block finishes the reading.
            if (reader.name() == QLatin1String("propertyspecifications"))
                return true;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

// Works in two stages: first the "ui" and "widget" elements with their attributes, then, only
// inside a "ui" document, the details under "customwidget". A warning is remembered in rc and does
// not stop the parsing, so it is still the result when the document ends normally; a later error
// takes its place, message included.
QDesignerCustomWidgetData::ParseResult
QDesignerCustomWidgetData::parseXml(const QString &xml, const QString &name, QString *errorMessage)
{
    QDesignerCustomWidgetSharedData &data = *m_d; // detaches
    data.clearXML();
    errorMessage->clear();

    QXmlStreamReader reader(xml);
    ParseResult rc = ParseOk;
    bool foundUI = false;
    bool foundWidget = false;
    const QStringList uiOrWidget{ QStringLiteral("ui"), QStringLiteral("widget") };
    // Two searches are enough: a bare "widget" ends the loop after the first, while a "ui" element
    // is followed by a second search for the widget inside it.
    for (int search = 0; search < 2 && !foundWidget; ++search) {
        switch (findElement(reader, uiOrWidget)) {
        case ElementReadError:
            *errorMessage = msgXmlError(name, reader.errorString());
            return ParseError;
        case ElementNotFound:
            *errorMessage = QDesignerPluginManager::tr(
                                "The XML of the custom widget %1 does not contain any of the elements <widget> or <ui>.")
                                .arg(name);
            return ParseError;
        case FoundElement:
            break;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name().compare(QLatin1String("ui"), Qt::CaseInsensitive) == 0) {
            foundUI = true;
            data.xmlLanguage = attributes.value(QLatin1String("language")).toString();
            data.xmlDisplayName = attributes.value(QLatin1String("displayname")).toString();
        } else {
            foundWidget = true;
            data.xmlClassName = attributes.value(QLatin1String("class")).toString();
            // An empty or differing class name is only a warning. The name from the XML is kept as
            // it is, so it can differ from the name the plug-in reports.
            if (data.xmlClassName.isEmpty()) {
                *errorMessage = QDesignerPluginManager::tr("The class attribute for the class %1 is missing.").arg(name);
                rc = ParseWarning;
            } else if (data.xmlClassName != name) {
                *errorMessage = QDesignerPluginManager::tr(
                                    "The class attribute for the class %1 does not match the class name %2.")
                                    .arg(data.xmlClassName, name);
                rc = ParseWarning;
            }
        }
    }
    // A bare "widget" document has no section with details, so its parsing ends here with the
    // result so far.
    if (!foundUI)
        return rc;

    // Moves to the next of `names`; false when reading ends there, with the
    // result in *end: an error, or the result so far at the document's end.
    const auto seek = [&](const QStringList &names, ParseResult *end) {
        // The search only moves forward: elements passed over while looking for one name are not
        // seen again by a later search.
        switch (findElement(reader, names)) {
        case ElementReadError:
            *errorMessage = msgXmlError(name, reader.errorString());
            *end = ParseError;
            return false;
        case ElementNotFound:
            *end = rc;
            return false;
        case FoundElement:
            break;
        }
        return true;
    };

    ParseResult end = rc;
    // The section is optional; without it the result is that of the first stage.
    if (!seek(QStringList(QStringLiteral("customwidget")), &end))
        return end;

    const QStringList details{ QStringLiteral("extends"), QStringLiteral("addpagemethod"),
                               QStringLiteral("propertyspecifications") };
    // The details may come in any order. The loop has no exit of its own: it runs until seek()
    // reaches the document's end, which is the normal way out, or until an error.
    while (true) {
        if (!seek(details, &end))
            return end;
        const QString element = reader.name().toString().toLower();
        if (element == QLatin1String("propertyspecifications")) {
            QString specError;
            if (!readPropertySpecs(reader, &data.xmlStringPropertyTypeMap, &specError)) {
                *errorMessage = msgXmlError(name, specError);
                return ParseError;
            }
            continue;
        }
        // Reading the text also moves the reader to the matching end tag. A child element inside
        // the text makes the reader raise an error, and the token is then no longer EndElement,
        // which the next test catches.
        const QString text = reader.readElementText();
        if (reader.tokenType() != QXmlStreamReader::EndElement) {
            *errorMessage = msgXmlError(name, reader.errorString());
            return ParseError;
        }
        if (element == QLatin1String("extends"))
            data.xmlExtends = text;
        else
            data.xmlAddPageMethod = text;
    }
}

// ---------------------------------------------------------------- plug-in manager

class QDesignerPluginManagerPrivate
{
public:
    explicit QDesignerPluginManagerPrivate(QDesignerFormEditorInterface *theCore) : core(theCore) { }

    // Handed to each custom widget when it is initialized.
    QDesignerFormEditorInterface *core;
    QStringList pluginPaths;
    // Absolute paths of the files whose library loaded, without duplicates, in the order of
    // registration. This order also decides the order of the custom widgets.
    QStringList registeredPlugins;
    // Paths that registerPlugin() and instance() refuse. They are compared as plain strings, so
    // they must be spelt like the paths from findPlugins().
    QStringList disabledPlugins;
    // File path to the loader's error text. An entry stays until that file loads successfully.
    QMap<QString, QString> failedPlugins;
    // Runs parallel to customWidgetData: the entries at one index belong together, so both lists
    // must be changed together.
    QDesignerPluginManager::CustomWidgetList customWidgets;
    QList<QDesignerCustomWidgetData> customWidgetData;
    // Tells whether the two widget lists are filled; setting it to false makes the next
    // ensureInitialized() rebuild them.
    bool initialized = false;
};

namespace {

// The caller owns the returned object; both callers hold it in a scoped pointer, so the settings
// are closed when the function ends.
QSettings *openSettings()
{
    return new QSettings(QCoreApplication::organizationName(), QDesignerQSettings::settingsApplicationName());
}

// The way through a set drops repeated entries but does not keep the order of the list, so it
// suits only lists whose order does not matter.
QStringList withoutDuplicates(const QStringList &list)
{
    const QSet<QString> set(list.cbegin(), list.cend());
    return QStringList(set.cbegin(), set.cend());
}

} // namespace

QDesignerPluginManager::QDesignerPluginManager(QDesignerFormEditorInterface *core)
    : QObject(core), m_d(new QDesignerPluginManagerPrivate(core))
{
    // The order counts: the folders and the disabled list must be in place before
    // updateRegisteredPlugins(), which loads libraries at once and would otherwise load disabled
    // ones too.
    m_d->pluginPaths = defaultPluginPaths();
    const QScopedPointer<QSettings> settings(openSettings());
    m_d->disabledPlugins =
        withoutDuplicates(settings->value(QStringLiteral("PluginManager/DisabledPlugins")).toStringList());
    updateRegisteredPlugins();
}

QDesignerPluginManager::~QDesignerPluginManager()
{
    // Must run before the private data is deleted, because it reads the disabled list from there.
    syncSettings();
    delete m_d;
}

QDesignerFormEditorInterface *QDesignerPluginManager::core() const
{
    return m_d->core;
}

QStringList QDesignerPluginManager::defaultPluginPaths()
{
    return QStringList(installation::modulesDirectory());
}

// Returns absolute file paths, and an empty list for an empty, relative or missing folder.
// Subfolders are not searched.
QStringList QDesignerPluginManager::findPlugins(const QString &path)
{
    QStringList result;
    // A relative folder would be looked for in the current directory.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return result;
    const QDir dir(path);
    if (!dir.exists())
        return result;

    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        QString fileName;
        // A link is replaced by its target, so a library and a link to it in the same folder give
        // one entry. For example, a.so and a link b.so to it yield only the path of a.so. A link
        // whose target is missing or is not a file is skipped.
        if (entry.isSymLink()) {
            const QFileInfo target(entry.symLinkTarget());
            if (target.exists() && target.isFile())
                fileName = target.absoluteFilePath();
        } else {
            fileName = entry.absoluteFilePath();
        }
        // QLibrary::isLibrary() judges by the file name's suffix alone, and for a link that is the
        // target's name. Whether the file really is a plug-in shows only when it is loaded.
        if (!fileName.isEmpty() && QLibrary::isLibrary(fileName) && !result.contains(fileName))
            result.append(fileName);
    }
    return result;
}

QStringList QDesignerPluginManager::pluginPaths() const
{
    return m_d->pluginPaths;
}

// Replaces the folders and rebuilds the registration from them at once; a plug-in found only in a
// dropped folder is no longer registered, although its library stays loaded.
void QDesignerPluginManager::setPluginPaths(const QStringList &pluginPaths)
{
    m_d->pluginPaths = pluginPaths;
    updateRegisteredPlugins();
}

QStringList QDesignerPluginManager::disabledPlugins() const
{
    return m_d->disabledPlugins;
}

// The list is taken as given and takes effect at once, because the registration is rebuilt with
// it. It reaches the settings with the next syncSettings().
void QDesignerPluginManager::setDisabledPlugins(const QStringList &disabledPlugins)
{
    m_d->disabledPlugins = disabledPlugins;
    updateRegisteredPlugins();
}

QStringList QDesignerPluginManager::registeredPlugins() const
{
    return m_d->registeredPlugins;
}

QStringList QDesignerPluginManager::failedPlugins() const
{
    return m_d->failedPlugins.keys();
}

// Gives an empty string for a file that has no recorded failure.
QString QDesignerPluginManager::failureReason(const QString &pluginName) const
{
    return m_d->failedPlugins.value(pluginName);
}

void QDesignerPluginManager::registerPath(const QString &path)
{
    const QStringList candidates = findPlugins(path);
    for (const QString &plugin : candidates)
        registerPlugin(plugin);
}

// Does nothing for a relative path, a disabled file or one already registered, so it can be called
// repeatedly for the same file. A file that failed before is tried again, and success removes its
// failure record.
void QDesignerPluginManager::registerPlugin(const QString &plugin)
{
    if (QDir::isRelativePath(plugin))
        return;
    if (m_d->disabledPlugins.contains(plugin) || m_d->registeredPlugins.contains(plugin))
        return;
    // The loader is only a handle: its destruction does not unload the library, so the plug-in
    // stays usable after this function returns.
    QPluginLoader loader(plugin);
    if (loader.isLoaded() || loader.load()) {
        m_d->registeredPlugins.append(plugin);
        m_d->failedPlugins.remove(plugin);
    } else {
        m_d->failedPlugins.insert(plugin, loader.errorString());
    }
}

void QDesignerPluginManager::updateRegisteredPlugins()
{
    // Clearing comes first because registerPlugin() only adds. Files that have since been
    // disabled, or whose folder was dropped, leave the list simply by not being added again.
    m_d->registeredPlugins.clear();
    for (const QString &path : std::as_const(m_d->pluginPaths))
        registerPath(path);
}

bool QDesignerPluginManager::registerNewPlugins()
{
    // The registered list is not cleared here, so known plug-ins keep their places and new files
    // are appended after them.
    const qsizetype before = m_d->registeredPlugins.size();
    for (const QString &path : std::as_const(m_d->pluginPaths))
        registerPath(path);
    // Forces a rebuild of the widget lists even when no new file was found.
    m_d->initialized = false;
    ensureInitialized();
    // Counted after the initialization, so plug-ins registered by other plug-ins during their
    // set-up are included: 3 before and 5 now gives true, 3 and 3 gives false.
    return m_d->registeredPlugins.size() > before;
}

// Works for any absolute path that is not disabled, registered or not, and loads the library if
// needed. Qt keeps one root object for each library, so repeated calls return the same object
// although the loader here is temporary.
QObject *QDesignerPluginManager::instance(const QString &plugin) const
{
    if (QDir::isRelativePath(plugin) || m_d->disabledPlugins.contains(plugin))
        return nullptr;
    QPluginLoader loader(plugin);
    return loader.instance();
}

// A registered plug-in whose root object cannot be made is left out, so the result can be shorter
// than registeredPlugins().
QObjectList QDesignerPluginManager::instances() const
{
    QObjectList result;
    for (const QString &plugin : std::as_const(m_d->registeredPlugins)) {
        if (QObject *root = instance(plugin))
            result.append(root);
    }
    return result;
}

void QDesignerPluginManager::ensureInitialized()
{
    if (m_d->initialized)
        return;
    m_d->customWidgets.clear();
    m_d->customWidgetData.clear();

    // Static plug-ins have no file of their own. They get the application's path, because data
    // with an empty plug-in path would count as null.
    const QString applicationPath = QCoreApplication::applicationFilePath();
    // Static plug-ins come first, so a lookup by class name finds their widget before one of the
    // same name from a loaded file.
    const QObjectList staticInstances = QPluginLoader::staticInstances();
    for (QObject *root : staticInstances)
        addCustomWidgets(root, applicationPath);

    // A plug-in that registers more plug-ins while it is set up must not
    // change the walk.
    const QStringList plugins = m_d->registeredPlugins;
    for (const QString &plugin : plugins) {
        if (QObject *root = instance(plugin))
            addCustomWidgets(root, plugin);
    }
    m_d->initialized = true;
}

// The single-widget interface is tested first, so a root object that answers both interfaces is
// taken as one widget and its collection is not asked. A root that answers neither adds nothing.
void QDesignerPluginManager::addCustomWidgets(QObject *root, const QString &pluginPath)
{
    if (auto *c = qobject_cast<QDesignerCustomWidgetInterface *>(root)) {
        addCustomWidget(c, pluginPath);
        return;
    }
    if (auto *collection = qobject_cast<CustomWidgetCollectionInterface *>(root)) {
        const QList<QDesignerCustomWidgetInterface *> widgets = collection->customWidgets();
        for (QDesignerCustomWidgetInterface *c : widgets) {
            if (c)
                addCustomWidget(c, pluginPath);
        }
    }
}

void QDesignerPluginManager::addCustomWidget(QDesignerCustomWidgetInterface *c, const QString &pluginPath)
{
    static const QString designerLanguage = QStringLiteral("c++");

    // The widget is initialized before its XML is requested, so the description may depend on the
    // set-up. A widget that already reports itself initialized is not set up again when the lists
    // are rebuilt.
    if (!c->isInitialized())
        c->initialize(m_d->core);
    QDesignerCustomWidgetData data(pluginPath);
    const QString domXml = c->domXml();
    // A widget with empty XML is still accepted; its data then holds just the plug-in path and
    // counts as null.
    if (!domXml.isEmpty()) {
        QString errorMessage;
        switch (data.parseXml(domXml, c->name(), &errorMessage)) {
        case QDesignerCustomWidgetData::ParseOk:
            break;
        case QDesignerCustomWidgetData::ParseWarning:
            qdesigner_internal::designerWarning(errorMessage);
            break;
        // An error drops the widget altogether, while a warning above only logs the message and
        // keeps it.
        case QDesignerCustomWidgetData::ParseError:
            qdesigner_internal::designerWarning(errorMessage);
            return;
        }
        // No language or "C++" in any case is accepted; a widget that names another language, such
        // as "python", is left out without a message.
        const QString language = data.xmlLanguage();
        if (!language.isEmpty() && language.compare(designerLanguage, Qt::CaseInsensitive) != 0)
            return;
    }
    // Both lists grow together and only after all checks, which keeps their indexes in step.
    m_d->customWidgets.append(c);
    m_d->customWidgetData.append(data);
}

QDesignerPluginManager::CustomWidgetList QDesignerPluginManager::registeredCustomWidgets() const
{
    // The lists are filled on first use, so this const getter needs the cast to trigger the
    // building.
    const_cast<QDesignerPluginManager *>(this)->ensureInitialized();
    return m_d->customWidgets;
}

// Searches the lists as they stand and does not build them; before registeredCustomWidgets() or
// ensureInitialized() has run, the answer is null data.
QDesignerCustomWidgetData QDesignerPluginManager::customWidgetData(QDesignerCustomWidgetInterface *w) const
{
    const qsizetype index = m_d->customWidgets.indexOf(w);
    if (index < 0)
        return QDesignerCustomWidgetData();
    return m_d->customWidgetData.at(index);
}

QDesignerCustomWidgetData QDesignerPluginManager::customWidgetData(const QString &className) const
{
    // Compares the name the widget reports itself, not the class in its XML, and returns the first
    // match when several widgets share a name. Like the lookup by interface, it does not build the
    // lists.
    for (qsizetype i = 0; i < m_d->customWidgets.size(); ++i) {
        if (m_d->customWidgets.at(i)->name() == className)
            return m_d->customWidgetData.at(i);
    }
    return QDesignerCustomWidgetData();
}

// Stores the disabled list alone; folders and registered files are worked out afresh at each
// start. The result is false when the settings report an access or format error.
bool QDesignerPluginManager::syncSettings()
{
    const QScopedPointer<QSettings> settings(openSettings());
    settings->beginGroup(QStringLiteral("PluginManager"));
    settings->setValue(QStringLiteral("DisabledPlugins"), m_d->disabledPlugins);
    settings->endGroup();
    // Without a sync the status would not yet tell whether the store could
    // be written.
    settings->sync();
    return settings->status() == QSettings::NoError;
}
