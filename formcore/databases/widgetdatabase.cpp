/*
 * Maintains a list of widget class entries and answers queries on it. The constructor seeds the
 * built-in entries, loadPlugins() merges in those made from the registered plug-ins, and
 * appendDerived() adds a class by cloning the entry of its base. The two grab functions then fill
 * in default property values and icons from the widget factory and the widget box, so they cover
 * just the entries present when they run. Positions in the list shift when an entry is removed, so
 * an index must not be kept across remove() or loadPlugins().
 */
#include "widgetdatabase.h"

#include "pluginmanager.h"
#include "qabstractextension.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesigner_widgetbox.h"
#include "qextensionmanager.h"
#include "shared_utils.h"
#include "widgetfactory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

// ---------------------------------------------------------------- item

WidgetDataBaseItem::WidgetDataBaseItem(const QString &name, const QString &group)
    : m_name(name), m_group(group), m_compat(0), m_container(0), m_custom(0), m_promoted(0)
{
}

QString WidgetDataBaseItem::name() const { return m_name; }
void WidgetDataBaseItem::setName(const QString &name) { m_name = name; }
QString WidgetDataBaseItem::group() const { return m_group; }
void WidgetDataBaseItem::setGroup(const QString &group) { m_group = group; }
QString WidgetDataBaseItem::toolTip() const { return m_toolTip; }
void WidgetDataBaseItem::setToolTip(const QString &toolTip) { m_toolTip = toolTip; }
QString WidgetDataBaseItem::whatsThis() const { return m_whatsThis; }
void WidgetDataBaseItem::setWhatsThis(const QString &whatsThis) { m_whatsThis = whatsThis; }
QIcon WidgetDataBaseItem::icon() const { return m_icon; }
void WidgetDataBaseItem::setIcon(const QIcon &icon) { m_icon = icon; }
bool WidgetDataBaseItem::isCompat() const { return m_compat; }
void WidgetDataBaseItem::setCompat(bool compat) { m_compat = compat; }
bool WidgetDataBaseItem::isContainer() const { return m_container; }
void WidgetDataBaseItem::setContainer(bool container) { m_container = container; }
bool WidgetDataBaseItem::isCustom() const { return m_custom; }
void WidgetDataBaseItem::setCustom(bool custom) { m_custom = custom; }
QString WidgetDataBaseItem::pluginPath() const { return m_pluginPath; }
void WidgetDataBaseItem::setPluginPath(const QString &path) { m_pluginPath = path; }
bool WidgetDataBaseItem::isPromoted() const { return m_promoted; }
void WidgetDataBaseItem::setPromoted(bool b) { m_promoted = b; }
QString WidgetDataBaseItem::extends() const { return m_extends; }
void WidgetDataBaseItem::setExtends(const QString &s) { m_extends = s; }
void WidgetDataBaseItem::setDefaultPropertyValues(const QList<QVariant> &list) { m_defaultPropertyValues = list; }
QList<QVariant> WidgetDataBaseItem::defaultPropertyValues() const { return m_defaultPropertyValues; }
QString WidgetDataBaseItem::addPageMethod() const { return m_addPageMethod; }
void WidgetDataBaseItem::setAddPageMethod(const QString &m) { m_addPageMethod = m; }

WidgetDataBaseItem *WidgetDataBaseItem::clone(const QDesignerWidgetDataBaseItemInterface *item)
{
    // Reads through the interface, so the source may be another implementation. The add-page
    // method is not copied and is empty in the new item.
    auto *rc = new WidgetDataBaseItem(item->name(), item->group());
    rc->setToolTip(item->toolTip());
    rc->setWhatsThis(item->whatsThis());
    rc->setIcon(item->icon());
    rc->setCompat(item->isCompat());
    rc->setContainer(item->isContainer());
    rc->setCustom(item->isCustom());
    rc->setPluginPath(item->pluginPath());
    rc->setPromoted(item->isPromoted());
    rc->setExtends(item->extends());
    rc->setDefaultPropertyValues(item->defaultPropertyValues());
    return rc;
}

// ---------------------------------------------------------------- database

WidgetDataBase::WidgetDataBase(QDesignerFormEditorInterface *core, QObject *parent)
    : QDesignerWidgetDataBaseInterface(parent), m_core(core)
{
    append(new WidgetDataBaseItem(QStringLiteral("QFrame")));
    append(new WidgetDataBaseItem(QStringLiteral("QWidget")));
    append(new WidgetDataBaseItem(QStringLiteral("QHmiWindow")));
    // QWidget is not flagged as a container here, and appendDerived() likewise clears the flag for
    // classes derived from it.
    for (const char *container : { "QFrame", "QHmiWindow" }) {
        if (QDesignerWidgetDataBaseItemInterface *i = item(indexOfClassName(QLatin1String(container), true)))
            i->setContainer(true);
    }
}

WidgetDataBase::~WidgetDataBase() = default;

QDesignerFormEditorInterface *WidgetDataBase::core() const
{
    return m_core;
}

// The flag is ignored: the name comes from the widget factory in either case.
int WidgetDataBase::indexOfObject(QObject *object, bool) const
{
    return indexOfClassName(WidgetFactory::classNameOf(m_core, object), true);
}

void WidgetDataBase::remove(int index)
{
    // An index of -1 from a failed lookup is ignored here.
    if (index < 0 || index >= m_items.size())
        return;
    // Taken out before the check below, so that contains() sees just the remaining places. Later
    // items move down by one.
    QDesignerWidgetDataBaseItemInterface *i = m_items.takeAt(index);
    // An item listed twice stays owned by its other place.
    if (!m_items.contains(i))
        delete i;
}

namespace {

// Combines what the plug-in object says of itself with the data the plug-in manager holds for it,
// such as the base class and the add-page method. The promoted flag stays 0, which is how
// loadPlugins() recognises the entry as replaceable on its next run. The caller owns the result.
WidgetDataBaseItem *createCustomWidgetItem(const QDesignerCustomWidgetInterface *c,
                                           const QDesignerCustomWidgetData &data)
{
    auto *item = new WidgetDataBaseItem(c->name(), c->group());
    item->setContainer(c->isContainer());
    item->setCustom(true);
    item->setIcon(c->icon());
    item->setToolTip(c->toolTip());
    item->setWhatsThis(c->whatsThis());
    item->setPluginPath(data.pluginPath());
    item->setAddPageMethod(data.xmlAddPageMethod());
    item->setExtends(data.xmlExtends());
    return item;
}

} // namespace

// Sorts the present entries into replaceable plug-in classes and the rest, lets each plug-in class
// replace, be refused or be appended, and finally removes the plug-in classes left over. Example:
// with plug-in entries Dial and Gauge, and plug-ins that now provide Gauge and Meter, Gauge is
// replaced in place, Meter is appended and Dial is removed.
void WidgetDataBase::loadPlugins()
{
    // Without a plug-in manager the catalogue is left as it is, including the plug-in entries it
    // already has.
    QDesignerPluginManager *pluginManager = m_core ? m_core->pluginManager() : nullptr;
    if (!pluginManager)
        return;

    using NameIndexMap = QMap<QString, int>;
    NameIndexMap existingCustomClasses;
    QSet<QString> nonCustomClasses;
    const int oldCount = count();
    for (int i = 0; i < oldCount; ++i) {
        const QDesignerWidgetDataBaseItemInterface *dbItem = item(i);
        // A promoted class counts as non-custom even when its custom flag is set, so a plug-in of
        // the same name can neither replace it nor cause its removal.
        if (dbItem->isCustom() && !dbItem->isPromoted())
            existingCustomClasses.insert(dbItem->name(), i);
        else
            nonCustomClasses.insert(dbItem->name());
    }

    // These items belong to this function until the loop below stores or deletes each of them.
    QList<WidgetDataBaseItem *> pluginItems;
    const QDesignerPluginManager::CustomWidgetList widgets = pluginManager->registeredCustomWidgets();
    for (QDesignerCustomWidgetInterface *c : widgets)
        pluginItems.append(createCustomWidgetItem(c, pluginManager->customWidgetData(c)));

    for (WidgetDataBaseItem *pluginItem : std::as_const(pluginItems)) {
        const QString name = pluginItem->name();
        const auto existing = existingCustomClasses.find(name);
        if (existing != existingCustomClasses.end()) {
            const int index = existing.value();
            // Replacing in place keeps the positions of all entries, so the indexes recorded in
            // the map stay valid during this loop. Pointers to the old item are dead from here on.
            delete m_items.at(index);
            m_items[index] = pluginItem;
            // Names still in the map after the loop are those that no plug-in has claimed.
            existingCustomClasses.erase(existing);
        } else if (nonCustomClasses.contains(name)) {
            designerWarning(QCoreApplication::translate("qdesigner_internal::WidgetDataBase",
                                                        "A custom widget plugin whose class name (%1) matches that of "
                                                        "an existing class has been found.")
                                .arg(name));
            // The refused item never entered the catalogue, so nothing else would delete it.
            delete pluginItem;
        } else {
            append(pluginItem);
        }
    }

    // Plug-in classes that no loaded plug-in provides any more.
    for (auto it = existingCustomClasses.cbegin(); it != existingCustomClasses.cend(); ++it) {
        // Looked up again by name because each removal shifts the later positions: with leftovers
        // at 3 and 5, removing the first puts the second at 4, and its recorded index would hit a
        // different entry.
        const int index = indexOfClassName(it.key(), true);
        if (index != -1)
            remove(index);
    }
}

// Makes a temporary instance of the class, reads the current value of each property from its
// property sheet and deletes the instance. The list is also empty when the instance has no
// property sheet.
QList<QVariant> WidgetDataBase::defaultPropertyValues(const QString &name)
{
    QList<QVariant> result;
    QDesignerWidgetFactoryInterface *factoryInterface = m_core ? m_core->widgetFactory() : nullptr;
    // createObject() is called on the concrete factory class, so a different factory
    // implementation goes straight to createWidget().
    auto *factory = qobject_cast<WidgetFactory *>(factoryInterface);
    QObject *object = factory ? factory->createObject(name, nullptr) : nullptr;
    if (!object && factoryInterface)
        object = factoryInterface->createWidget(name, nullptr);
    if (!object) {
        qDebug() << "** WARNING Factory failed to create " << name;
        return result;
    }
    // m_core needs no test here: an object exists only if a factory was obtained from it.
    if (auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(m_core->extensionManager(), object)) {
        const int propertyCount = sheet->count();
        for (int i = 0; i < propertyCount; ++i)
            result.append(sheet->property(i));
    }
    // Deleted after the last use of the sheet, which is an extension of this object.
    delete object;
    return result;
}

// Instantiates each class in the catalogue once, which makes it costly. Earlier values are
// overwritten, with an empty list for a class that cannot be made.
void WidgetDataBase::grabDefaultPropertyValues()
{
    const int itemCount = count();
    for (int i = 0; i < itemCount; ++i) {
        QDesignerWidgetDataBaseItemInterface *dbItem = item(i);
        dbItem->setDefaultPropertyValues(defaultPropertyValues(dbItem->name()));
    }
}

void WidgetDataBase::grabStandardWidgetBoxIcons()
{
    auto *wb = m_core ? qobject_cast<const QDesignerWidgetBox *>(m_core->widgetBox()) : nullptr;
    if (!wb)
        return;
    const QString qWidgetClass = QStringLiteral("QWidget");
    const int itemCount = count();
    for (int i = 0; i < itemCount; ++i) {
        QDesignerWidgetDataBaseItemInterface *dbItem = item(i);
        // Plug-in entries keep the icon they came with, even a null one, and an icon that is
        // already set is not replaced. Repeated calls therefore only fill gaps.
        if (dbItem->isCustom() || !dbItem->icon().isNull())
            continue;
        const QString name = dbItem->name();
        // QWidget is the one class looked up under a named category.
        const QString category = name == qWidgetClass ? QStringLiteral("Containers") : QString();
        dbItem->setIcon(wb->iconForWidget(name, category));
    }
}

namespace {

// The comparison is case-sensitive and covers whole families of names: "QLayoutWidget" matches
// through "QLayout". Both lists of form classes below use it to leave such classes out.
bool hasDesignerPrefix(const QString &name)
{
    return name.startsWith(QLatin1String("QDesigner")) || name.startsWith(QLatin1String("Q3"))
        || name.startsWith(QLatin1String("QLayout"));
}

} // namespace

QStringList WidgetDataBase::formWidgetClasses(const QDesignerFormEditorInterface *core)
{
    // One list serves all callers, whichever core they pass. It is filled by the first call that
    // finds a class and then stays fixed, so later catalogue changes do not show. An empty result
    // is not final: the next call searches again.
    static QStringList classes;
    if (classes.isEmpty()) {
        const QDesignerWidgetDataBaseInterface *wdb = core ? core->widgetDataBase() : nullptr;
        const int itemCount = wdb ? wdb->count() : 0;
        for (int i = 0; i < itemCount; ++i) {
            const QDesignerWidgetDataBaseItemInterface *dbItem = wdb->item(i);
            // Of the built-in entries, QFrame and QHmiWindow pass this test and the name test
            // below, while QWidget already fails here for want of the container flag.
            if (!dbItem->isContainer() || dbItem->isCustom() || dbItem->isPromoted())
                continue;
            const QString name = dbItem->name();
            if (name == QLatin1String("QWidget") || name == QLatin1String("QDialog")
                || name == QLatin1String("QMainWindow") || name.isEmpty() || hasDesignerPrefix(name)) {
                continue;
            }
            classes.append(name);
        }
    }
    return classes;
}

// Nothing is cached here, unlike in formWidgetClasses(), so the result follows each loadPlugins().
QStringList WidgetDataBase::customFormWidgetClasses(const QDesignerFormEditorInterface *core)
{
    QStringList classes;
    const QDesignerWidgetDataBaseInterface *wdb = core ? core->widgetDataBase() : nullptr;
    const int itemCount = wdb ? wdb->count() : 0;
    for (int i = 0; i < itemCount; ++i) {
        const QDesignerWidgetDataBaseItemInterface *dbItem = wdb->item(i);
        if (!dbItem->isContainer() || !dbItem->isCustom() || dbItem->isPromoted())
            continue;
        const QString name = dbItem->name();
        const QString extends = dbItem->extends();
        // The base class must be known and must pass the same prefix test, so a container that
        // extends "QLayoutWidget" is left out even if its own name is acceptable.
        if (name.isEmpty() || hasDesignerPrefix(name) || extends.isEmpty() || hasDesignerPrefix(extends))
            continue;
        classes.append(name);
    }
    return classes;
}

// ---------------------------------------------------------------- free functions

QDesignerWidgetDataBaseItemInterface *appendDerived(QDesignerWidgetDataBaseInterface *db, const QString &className,
                                                    const QString &group, const QString &baseClassName,
                                                    const QString &, bool promoted, bool custom)
{
    // The caller must be ready for a null result, here and for an unknown base class below.
    if (className.isEmpty() || baseClassName.isEmpty()) {
        qWarning("** WARNING %s called with an empty class names: '%s' extends '%s'.",
                 "QDesignerWidgetDataBaseItemInterface* qdesigner_internal::appendDerived("
                 "QDesignerWidgetDataBaseInterface*, const QString&, const QString&, const QString&, "
                 "const QString&, bool, bool)",
                 className.toUtf8().constData(), baseClassName.toUtf8().constData());
        return nullptr;
    }
    // An existing entry wins: it is returned unchanged, and the group and flags passed in are
    // ignored. The warning needs a recorded base class that differs, so an entry without one is
    // returned silently.
    if (QDesignerWidgetDataBaseItemInterface *existing = db->item(db->indexOfClassName(className, true))) {
        const QString existingBase = existing->extends();
        if (!existingBase.isEmpty() && existingBase != baseClassName) {
            designerWarning(QCoreApplication::translate("WidgetDataBase",
                                                        "The file contains a custom widget '%1' whose base class (%2)"
                                                        " differs from the current entry in the widget database (%3)."
                                                        " The widget database is left unchanged.")
                                .arg(className, baseClassName, existingBase));
        }
        return existing;
    }
    // The base class must already be in the catalogue, so in a chain of derived classes the base
    // has to be added first.
    const QDesignerWidgetDataBaseItemInterface *baseItem = db->item(db->indexOfClassName(baseClassName, true));
    if (!baseItem)
        return nullptr;
    // The clone hands down the base's icon, texts, container flag and default property values. The
    // setters below must follow it, as they overwrite what was copied.
    WidgetDataBaseItem *derived = WidgetDataBaseItem::clone(baseItem);
    // A class derived from plain QWidget does not count as a container just because its base entry
    // does.
    if (baseItem->name() == QLatin1String("QWidget"))
        derived->setContainer(false);
    derived->setName(className);
    derived->setGroup(group);
    // The two flags decide what loadPlugins() does later: an entry that is custom but not promoted
    // is treated as a plug-in class and removed when no plug-in provides it.
    derived->setCustom(custom);
    derived->setPromoted(promoted);
    derived->setExtends(baseClassName);
    // From here on the entry belongs to the catalogue, so the caller must not delete the returned
    // pointer.
    db->append(derived);
    return derived;
}

// Matches the direct base class only: a promoted class that extends another promoted class is not
// listed under the latter's base. A null database gives an empty list.
QList<QDesignerWidgetDataBaseItemInterface *> promotionCandidates(const QDesignerWidgetDataBaseInterface *db,
                                                                 const QString &baseClassName)
{
    QList<QDesignerWidgetDataBaseItemInterface *> result;
    const int itemCount = db ? db->count() : 0;
    for (int i = 0; i < itemCount; ++i) {
        QDesignerWidgetDataBaseItemInterface *dbItem = db->item(i);
        if (dbItem->isPromoted() && dbItem->extends() == baseClassName)
            result.append(dbItem);
    }
    return result;
}

// Turns "gauge.h" into "<gauge.h>" for a global include. A local one is returned without quotes,
// and an empty name stays empty instead of becoming "<>".
QString buildIncludeFile(QString includeFile, IncludeType includeType)
{
    if (includeType == GlobalInclude && !includeFile.isEmpty()) {
        includeFile.prepend(QLatin1Char('<'));
        includeFile.append(QLatin1Char('>'));
    }
    return includeFile;
}

// The reverse of buildIncludeFile(): angle brackets mark a global include and are stripped, and
// other text is returned unchanged as local.
QPair<QString, IncludeType> includeSpecification(QString includeFile)
{
    const bool global = !includeFile.isEmpty() && includeFile.startsWith(QLatin1Char('<'))
        && includeFile.endsWith(QLatin1Char('>')) && includeFile.size() >= 2;
    if (global) {
        // For "<gauge.h>", 9 characters long, this removes index 8, and the next line removes
        // index 0, which leaves "gauge.h".
        includeFile.remove(includeFile.size() - 1, 1);
        includeFile.remove(0, 1);
    }
    return qMakePair(includeFile, global ? GlobalInclude : LocalInclude);
}

} // namespace qdesigner_internal
