/*
 * Keeps the parts of a font property in step with the font itself. While a font property is being
 * set up, the properties created meanwhile are recorded as its sub-properties, and their position
 * in that list selects the resolve-mask bits they stand for. Later font changes travel down as
 * modified marks and an antialiasing index, while an antialiasing change travels up as a new font
 * value. The before and after calls must therefore come as a pair around the creation of each font
 * property. Family display names come from an XML mapping read at construction.
 */
#include "fontpropertymanager.h"

#include "qtvariantproperty.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace qdesigner_internal {

namespace {

const char *const mappingResource = ":/quillsoft/propertyeditor/fontmapping.xml";
// The order is the index order of antialiasingToIndex() and indexToAntialiasing(), so an entry
// moved here must be moved there too.
const char *const antialiasingTexts[] = { QT_TRANSLATE_NOOP("FontPropertyManager", "PreferDefault"),
                                          QT_TRANSLATE_NOOP("FontPropertyManager", "NoAntialias"),
                                          QT_TRANSLATE_NOOP("FontPropertyManager", "PreferAntialias") };

QString tr(const char *text)
{
    return QCoreApplication::translate("FontPropertyManager", text);
}

// The exact type is tested because a variant could otherwise convert, for example, a string to a
// font. Any other type gives a default font, whose resolve mask is 0.
QFont fontOf(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QFont>() ? value.value<QFont>() : QFont();
}

} // namespace

FontPropertyManager::FontPropertyManager()
{
    for (const char *text : antialiasingTexts)
        m_antialiasingNames.append(tr(text));
    QString errorMessage;
    if (!loadFamilyMappings(m_familyMappings, &errorMessage))
        designerWarning(errorMessage);
}

// The cached display names were built from the old mapping, so they are dropped and built again
// with the next font property.
void FontPropertyManager::setFamilyMappings(const QMap<QString, QString> &mappings)
{
    m_familyMappings = mappings;
    m_familyDisplayNames.clear();
}

// Positions follow the creation order of the sub-properties. For example, position 1 is the size
// and position 7 the antialiasing choice.
uint FontPropertyManager::resolveBits(int position)
{
    switch (position) {
    case 0:
        // A family set in either form counts.
        return QFont::FamilyResolved | QFont::FamiliesResolved;
    case 1:
        return QFont::SizeResolved;
    case 2:
        return QFont::WeightResolved;
    case 3:
        return QFont::StyleResolved;
    case 4:
        return QFont::UnderlineResolved;
    case 5:
        return QFont::StrikeOutResolved;
    case 6:
        return QFont::KerningResolved;
    case 7:
        return QFont::StyleStrategyResolved;
    // With no bits, such a sub-property never shows as modified, and resetting it leaves the mask
    // as it was.
    default:
        return 0;
    }
}

int FontPropertyManager::antialiasingToIndex(QFont::StyleStrategy strategy)
{
    switch (strategy) {
    case QFont::PreferAntialias:
        return 2;
    case QFont::NoAntialias:
        return 1;
    // Every other strategy, including a combination of flags, is shown as index 0.
    default:
        return 0;
    }
}

QFont::StyleStrategy FontPropertyManager::indexToAntialiasing(int index)
{
    switch (index) {
    case 1:
        return QFont::NoAntialias;
    case 2:
        return QFont::PreferAntialias;
    default:
        return QFont::PreferDefault;
    }
}

void FontPropertyManager::beforeInitializeProperty(QtProperty *property, int type, PropertyBoolMap &propertyFlags)
{
    // A font property is still being set up, so this property is taken as its next part. The list
    // size before appending is its position: the first gets 0, the second 1.
    if (m_createdFontProperty) {
        QList<QtProperty *> &subs = m_propertyToSubProperties[m_createdFontProperty];
        m_subPropertyToIndex.insert(property, int(subs.size()));
        m_subPropertyToProperty.insert(property, m_createdFontProperty);
        subs.append(property);
        propertyFlags[property] = true;
    }
    // Set after the block above, so that the font property is not recorded as a part of itself.
    if (type == QMetaType::QFont)
        m_createdFontProperty = property;
}

void FontPropertyManager::afterInitializeProperty(QtVariantPropertyManager *vm, QtProperty *property, int type,
                                                  int enumTypeId)
{
    if (type != QMetaType::QFont)
        return;

    // The font property is still marked as being created here, so the new property can pass
    // through beforeInitializeProperty() and follow the font manager's seven at position 7.
    QtVariantProperty *antialiasing = vm->addProperty(enumTypeId, tr("Antialiasing"));
    if (antialiasing) {
        const QFont font = fontOf(vm->value(property));
        antialiasing->setAttribute(QStringLiteral("enumNames"), m_antialiasingNames);
        antialiasing->setValue(antialiasingToIndex(font.styleStrategy()));
        property->addSubProperty(antialiasing);
        m_propertyToAntialiasing.insert(property, antialiasing);
        m_antialiasingToProperty.insert(antialiasing, property);
    }

    // The family is the sub-property at position 0. Only its enum names are replaced, in the same
    // order, so an index still means the same family; a family without a mapping keeps its name.
    if (!m_familyMappings.isEmpty()) {
        const QList<QtProperty *> subs = m_propertyToSubProperties.value(property);
        if (!subs.isEmpty()) {
            QtProperty *family = subs.constFirst();
            const QStringList names = vm->attributeValue(family, QStringLiteral("enumNames")).toStringList();
            // The translated list is shared between font properties and rebuilt when the number of
            // families differs.
            if (m_familyDisplayNames.size() != names.size()) {
                m_familyDisplayNames.clear();
                for (const QString &name : names)
                    m_familyDisplayNames.append(m_familyMappings.value(name, name));
            }
            vm->setAttribute(family, QStringLiteral("enumNames"), m_familyDisplayNames);
        }
    }
    // Cleared last, since properties created from now on no longer belong to this font.
    m_createdFontProperty = nullptr;
}

bool FontPropertyManager::uninitializeProperty(QtProperty *property)
{
    const auto aaIt = m_propertyToAntialiasing.find(property);
    if (aaIt != m_propertyToAntialiasing.end()) {
        QtProperty *antialiasing = aaIt.value();
        // Both map entries go before the delete, so that a propertyDestroyed() call caused by it
        // finds nothing and does not put the font property back into the map.
        m_propertyToAntialiasing.erase(aaIt);
        if (antialiasing) {
            m_antialiasingToProperty.remove(antialiasing);
            delete antialiasing;
        }
    }

    const auto subIt = m_propertyToSubProperties.find(property);
    if (subIt == m_propertyToSubProperties.end())
        return false;
    const QList<QtProperty *> subs = subIt.value();
    m_propertyToSubProperties.erase(subIt);
    for (QtProperty *sub : subs) {
        m_subPropertyToIndex.remove(sub);
        m_subPropertyToProperty.remove(sub);
    }
    return true;
}

void FontPropertyManager::propertyDestroyed(QtProperty *property)
{
    const auto it = m_antialiasingToProperty.find(property);
    if (it == m_antialiasingToProperty.end())
        return;
    // The key stays with a null value, which tells uninitializeProperty() not to delete the
    // property again and beforeSetValue() to skip it.
    m_propertyToAntialiasing[it.value()] = nullptr;
    m_antialiasingToProperty.erase(it);
}

bool FontPropertyManager::resetSubProperty(QtVariantPropertyManager *vm, QtProperty *property)
{
    QtProperty *fontProperty = m_subPropertyToProperty.value(property, nullptr);
    if (!fontProperty)
        return false;
    const int position = m_subPropertyToIndex.value(property, -1);
    const QFont font = fontOf(vm->value(fontProperty));
    // If family and size are set and position 1 is reset, only the family bits remain.
    const uint mask = font.resolveMask() & ~resolveBits(position);
    // The attributes left unset take the default font's values.
    QFont inherited = font;
    // The reduced mask must be in place before resolving, because resolve() fills in just the
    // attributes whose bits are missing. It is set again afterwards so that the filled-in values
    // still count as inherited.
    inherited.setResolveMask(mask);
    inherited = inherited.resolve(QFont());
    inherited.setResolveMask(mask);
    vm->setValue(fontProperty, QVariant::fromValue(inherited));
    return true;
}

int FontPropertyManager::handleValueChanged(QtVariantPropertyManager *vm, QtProperty *property,
                                            const QVariant &value)
{
    const auto aaIt = m_antialiasingToProperty.constFind(property);
    if (aaIt != m_antialiasingToProperty.cend() && aaIt.value()) {
        QtProperty *fontProperty = aaIt.value();
        const QFont::StyleStrategy strategy = indexToAntialiasing(value.toInt());
        QFont font = fontOf(vm->value(fontProperty));
        // An index that merely repeats the font's strategy stops here, so the two properties do
        // not keep setting each other.
        if (font.styleStrategy() == strategy)
            return Unchanged;
        font.setStyleStrategy(strategy);
        vm->setValue(fontProperty, QVariant::fromValue(font));
        return Changed;
    }
    // A changed font only refreshes the marks of its parts, and the caller still gets NoMatch.
    if (m_propertyToSubProperties.contains(property))
        updateSubPropertyModified(property, value);
    return NoMatch;
}

void FontPropertyManager::beforeSetValue(QtVariantPropertyManager *vm, QtProperty *property, const QVariant &value)
{
    updateSubPropertyModified(property, value);
    QtProperty *antialiasing = m_propertyToAntialiasing.value(property, nullptr);
    if (!antialiasing)
        return;
    if (QtVariantProperty *aa = vm->variantProperty(antialiasing))
        aa->setValue(antialiasingToIndex(fontOf(value).styleStrategy()));
}

void FontPropertyManager::updateSubPropertyModified(QtProperty *property, const QVariant &value)
{
    const auto it = m_propertyToSubProperties.constFind(property);
    if (it == m_propertyToSubProperties.cend())
        return;
    // A mask holding only the size bit marks position 1 and clears the mark on all the others.
    const uint mask = fontOf(value).resolveMask();
    const QList<QtProperty *> &subs = it.value();
    for (int i = 0; i < subs.size(); ++i)
        subs.at(i)->setModified((mask & resolveBits(i)) != 0);
}

// The mapping file: "fontmappings" holding "mapping" elements, each with a
// "family" and then a "display" element.
bool FontPropertyManager::loadFamilyMappings(QMap<QString, QString> &mappings, QString *errorMessage,
                                             const QString &fileName)
{
    const QString path = fileName.isEmpty() ? QString::fromLatin1(mappingResource) : fileName;
    mappings.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("Unable to open %1: %2").arg(path, file.errorString());
        return false;
    }

    // The state advances on start elements alone: family "A" followed by display "B" stores "A" to
    // "B", and the next element must be another mapping. A repeated family replaces the earlier
    // entry.
    enum State { Beginning, WithinRoot, WithinMapping, AfterFamily, AfterDisplay };
    State state = Beginning;
    QString family;
    QXmlStreamReader reader(&file);
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        // A root element without mappings also ends here and counts as success, with an empty map.
        if (token == QXmlStreamReader::EndDocument)
            return true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // This view is valid only until the reader moves on, so it is not used after
        // readElementText().
        const QStringView name = reader.name();
        bool expected = false;
        switch (state) {
        case Beginning:
            if (name == QLatin1String("fontmappings")) {
                state = WithinRoot;
                expected = true;
            }
            break;
        case WithinRoot:
        case AfterDisplay:
            if (name == QLatin1String("mapping")) {
                state = WithinMapping;
                expected = true;
            }
            break;
        case WithinMapping:
            if (name == QLatin1String("family")) {
                // Reads through the closing tag. A child element inside the text is a reader
                // error, which the next readNext() reports as Invalid.
                family = reader.readElementText();
                state = AfterFamily;
                expected = true;
            }
            break;
        case AfterFamily:
            if (name == QLatin1String("display")) {
                mappings.insert(family, reader.readElementText());
                state = AfterDisplay;
                expected = true;
            }
            break;
        }
        if (!expected) {
            // Raising a reader error lets the message below serve wrong elements and malformed XML
            // alike, with the line number.
            reader.raiseError(QStringLiteral("Unexpected element <%1>.").arg(name.toString()));
            break;
        }
    }
    if (errorMessage) {
        *errorMessage = QStringLiteral("An error has been encountered at line %1 of %2: %3:")
                            .arg(QString::number(reader.lineNumber()), path, reader.errorString());
    }
    return false;
}

} // namespace qdesigner_internal
