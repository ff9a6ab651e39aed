// Composite managers of locales (Language, Country) and size policies (two
// policies and two stretches), with the shared name tables they draw on.

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

#include <QtCore/QMetaEnum>
#include <QtCore/QMultiMap>

using namespace QtManagerRules;

namespace {

// The language and country names of the toolkit's locale data, sorted by
// name, and the size-policy names; built once per process.
class QtEnumNameTables
{
public:
    // Fills all tables. They are not changed afterwards, so an index stays valid for the life of
    // the process.
    QtEnumNameTables();

    QStringList languageNames() const { return m_languageNames; }
    QStringList countryNames(QLocale::Language language) const { return m_countryNames.value(language); }
    QStringList policyNames() const { return m_policyNames; }

    // Indexes of a locale's language and country; -1 where not listed.
    void localeIndices(QLocale::Language language, QLocale::Territory country, int *languageIndex,
                       int *countryIndex) const;
    void localeAt(int languageIndex, int countryIndex, QLocale::Language *language,
                  QLocale::Territory *country) const;
    // Converts between a policy and its position in policyNames(). The position is not the enum
    // value.
    int policyIndex(QSizePolicy::Policy policy) const;
    int policyAt(int index) const;

    QString languageName(int languageIndex) const;
    QString countryName(QLocale::Language language, int countryIndex) const;

private:
    // In the key order of m_policyEnum, so one index serves both.
    QStringList m_policyNames;
    QStringList m_languageNames;
    QMap<QLocale::Language, QStringList> m_countryNames;
    // This map and the next are inverses of each other. The index is also the position in
    // m_languageNames.
    QMap<int, QLocale::Language> m_indexToLanguage;
    QMap<QLocale::Language, int> m_languageToIndex;
    // Keyed by language index and then country index, whereas m_countryToIndex is keyed by the
    // language itself. A country index has a meaning only within its language.
    QMap<int, QMap<int, QLocale::Territory>> m_indexToCountry;
    QMap<QLocale::Language, QMap<QLocale::Territory, int>> m_countryToIndex;
    QMetaEnum m_policyEnum;
};

QtEnumNameTables::QtEnumNameTables()
    : m_policyEnum(QMetaEnum::fromType<QSizePolicy::Policy>())
{
    for (int i = 0; i < m_policyEnum.keyCount(); ++i)
        m_policyNames.append(QLatin1String(m_policyEnum.key(i)));

    // The map sorts by name, which gives the index order. A multimap keeps languages apart even if
    // they share a name.
    QMultiMap<QString, QLocale::Language> nameToLanguage;
    // QLocale falls back to another locale for a language it has no data for. Comparing the
    // language that comes back with the one asked for leaves such languages out.
    for (int l = QLocale::C; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale(language).language() == language)
            nameToLanguage.insert(QLocale::languageToString(language), language);
    }
    // The user's own language is added if the scan did not list it.
    const QLocale system = QLocale::system();
    if (!nameToLanguage.contains(QLocale::languageToString(system.language())))
        nameToLanguage.insert(QLocale::languageToString(system.language()), system.language());

    for (auto it = nameToLanguage.cbegin(); it != nameToLanguage.cend(); ++it) {
        const QLocale::Language language = it.value();
        QList<QLocale::Territory> countries;
        const QList<QLocale> matching = QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory);
        // One territory can occur several times, for instance for a language written in two
        // scripts, so repeats are dropped.
        for (const QLocale &loc : matching) {
            const QLocale::Territory territory = loc.territory();
            if (territory != QLocale::AnyTerritory && !countries.contains(territory))
                countries.append(territory);
        }
        // The system language gets at least the system's territory, so that the next test does not
        // drop it.
        if (countries.isEmpty() && language == system.language())
            countries.append(system.territory());
        // A listed language thus has at least one country, and country index 0 exists for each of
        // them.
        if (countries.isEmpty() || m_languageToIndex.contains(language))
            continue;

        QMultiMap<QString, QLocale::Territory> nameToCountry;
        for (QLocale::Territory country : qAsConst(countries))
            nameToCountry.insert(QLocale::territoryToString(country), country);

        // The index is the length of the list before the name is appended, so it equals the name's
        // position. The first language kept gets 0, and skipped ones leave no gap.
        const int langIdx = int(m_languageNames.count());
        m_indexToLanguage[langIdx] = language;
        m_languageToIndex[language] = langIdx;
        QStringList names;
        int countryIdx = 0;
        // Walks the countries by name and numbers them from 0, so names, m_indexToCountry and
        // m_countryToIndex agree on the index.
        for (auto c = nameToCountry.cbegin(); c != nameToCountry.cend(); ++c, ++countryIdx) {
            names.append(c.key());
            m_indexToCountry[langIdx][countryIdx] = c.value();
            m_countryToIndex[language][c.value()] = countryIdx;
        }
        m_languageNames.append(it.key());
        m_countryNames[language] = names;
    }
}

void QtEnumNameTables::localeIndices(QLocale::Language language, QLocale::Territory country, int *languageIndex,
                                     int *countryIndex) const
{
    *languageIndex = m_languageToIndex.value(language, -1);
    *countryIndex = -1;
    // Countries are numbered per language, so without a listed language there is no country index
    // either.
    if (*languageIndex < 0)
        return;
    *countryIndex = m_countryToIndex.value(language).value(country, -1);
}

void QtEnumNameTables::localeAt(int languageIndex, int countryIndex, QLocale::Language *language,
                                QLocale::Territory *country) const
{
    *language = QLocale::C;
    *country = QLocale::AnyTerritory;
    // An unlisted language index leaves the C locale with any territory. A listed language with an
    // unknown country index keeps the language and gives AnyTerritory.
    const auto langIt = m_indexToLanguage.constFind(languageIndex);
    if (langIt == m_indexToLanguage.cend())
        return;
    *language = langIt.value();
    *country = m_indexToCountry.value(languageIndex).value(countryIndex, QLocale::AnyTerritory);
}

int QtEnumNameTables::policyIndex(QSizePolicy::Policy policy) const
{
    // Compares values because they don't run in sequence. QSizePolicy::Preferred has the value 5
    // but is the fourth key, so its index is 3.
    for (int i = 0; i < m_policyEnum.keyCount(); ++i) {
        if (m_policyEnum.value(i) == int(policy))
            return i;
    }
    return -1;
}

// QMetaEnum::value gives -1 for an index out of range, which slotEnumChanged relies on to reject
// it.
int QtEnumNameTables::policyAt(int index) const { return m_policyEnum.value(index); }

QString QtEnumNameTables::languageName(int languageIndex) const
{
    // An index of -1 from localeIndices may be passed straight in and gives an empty name.
    return languageIndex >= 0 && languageIndex < m_languageNames.count() ? m_languageNames.at(languageIndex) : QString();
}

QString QtEnumNameTables::countryName(QLocale::Language language, int countryIndex) const
{
    // An unlisted language has an empty list, so each index is then out of range and gives an
    // empty name.
    const QStringList names = m_countryNames.value(language);
    return countryIndex >= 0 && countryIndex < names.count() ? names.at(countryIndex) : QString();
}

// Q_GLOBAL_STATIC builds the tables on first use, and threads that get there together share one
// instance.
Q_GLOBAL_STATIC(QtEnumNameTables, enumNameTables)

enum { Language = 0, Country = 1 };
// These numbers, like the two above, are the kinds under which SubPropertyLinks files the
// sub-properties. They must stay below its template argument, 2 for locales and 4 for size
// policies.
enum { HorizontalPolicy = 0, VerticalPolicy = 1, HorizontalStretch = 2, VerticalStretch = 3 };

} // namespace

// ---------------------------------------------------- QtLocalePropertyManager

class QtLocalePropertyManagerPrivate
{
public:
    // An entry here marks a property as managed. setValue ignores properties without one.
    QMap<const QtProperty *, QLocale> m_values;
    QtEnumPropertyManager *m_enumPropertyManager = nullptr;
    SubPropertyLinks<2> m_subs;
};

QtLocalePropertyManager::QtLocalePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtLocalePropertyManagerPrivate)
{
    // Being a child of this manager, the enum manager is deleted along with it.
    d_ptr->m_enumPropertyManager = new QtEnumPropertyManager(this);
    // Brings edits of a sub-property back into the locale. setValue goes the other way, so the two
    // call each other.
    connect(d_ptr->m_enumPropertyManager, &QtEnumPropertyManager::valueChanged, this,
            &QtLocalePropertyManager::slotEnumChanged);
    connect(d_ptr->m_enumPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtLocalePropertyManager::slotPropertyDestroyed);
}

QtLocalePropertyManager::~QtLocalePropertyManager()
{
    // Must run in this destructor. A virtual call such as uninitializeProperty made from the base
    // class destructor would no longer reach this class.
    clear();
}

QtEnumPropertyManager *QtLocalePropertyManager::subEnumPropertyManager() const { return d_ptr->m_enumPropertyManager; }
// A property without an entry gives QLocale(), which is the default locale.
QLocale QtLocalePropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, QLocale()); }

QString QtLocalePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    const QLocale &loc = it.value();
    int langIdx = 0;
    int countryIdx = 0;
    // An unlisted language or country gives -1 and so an empty name on its side of the comma.
    enumNameTables()->localeIndices(loc.language(), loc.territory(), &langIdx, &countryIdx);
    return tr("%1, %2").arg(enumNameTables()->languageName(langIdx),
                            enumNameTables()->countryName(loc.language(), countryIdx));
}

void QtLocalePropertyManager::setValue(QtProperty *property, const QLocale &val)
{
    // The equality test also ends the round trip: a nested call from slotEnumChanged that brings
    // the locale already stored returns here without a signal.
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it.value() == val)
        return;
    // Must be read before the new value overwrites the entry, since it decides whether the country
    // list has to change.
    const QLocale::Language oldLanguage = it->language();
    it.value() = val;

    int langIdx = 0;
    int countryIdx = 0;
    enumNameTables()->localeIndices(val.language(), val.territory(), &langIdx, &countryIdx);
    QtEnumPropertyManager *enums = d_ptr->m_enumPropertyManager;
    // The country list depends on the language alone, so it is replaced only when the language
    // changes. A change from one country to another keeps the list.
    if (oldLanguage != val.language()) {
        enums->setValue(d_ptr->m_subs.sub(Language, property), langIdx);
        enums->setEnumNames(d_ptr->m_subs.sub(Country, property), enumNameTables()->countryNames(val.language()));
    }
    // Comes after the names, because countryIdx counts in the list of the new language. The same
    // index in the old list would mean another country.
    enums->setValue(d_ptr->m_subs.sub(Country, property), countryIdx);

    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtLocalePropertyManager::slotEnumChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    // A negative kind means that the sub-property is not linked to a locale property, and the
    // change is ignored.
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    if (kind < 0)
        return;
    const QLocale stored = d_ptr->m_values.value(property);
    QLocale::Language language = QLocale::C;
    QLocale::Territory country = QLocale::AnyTerritory;
    if (kind == Language) {
        // Only the language is taken from the index, and the territory is carried over. If QLocale
        // has no data for the pair, it picks a fitting territory: German chosen while Japan is
        // stored gives Germany.
        enumNameTables()->localeAt(value, 0, &language, &country);
        setValue(property, QLocale(language, stored.territory()));
    } else {
        // The language comes from the stored locale, not from the Language
        // sub-property, which may be gone.
        int langIdx = 0;
        int countryIdx = 0;
        enumNameTables()->localeIndices(stored.language(), stored.territory(), &langIdx, &countryIdx);
        // With an unlisted language there is no country list in which value could be looked up.
        if (langIdx < 0)
            return;
        enumNameTables()->localeAt(langIdx, value, &language, &country);
        setValue(property, QLocale(language, country));
    }
}

// A sub-property can be destroyed before its owner. Its link has to go then, or setValue would use
// a dangling pointer.
void QtLocalePropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtLocalePropertyManager::initializeProperty(QtProperty *property)
{
    const QLocale val;
    // The entry is made before the sub-properties, because setValue drops changes for a property
    // that has none.
    d_ptr->m_values[property] = val;
    int langIdx = 0;
    int countryIdx = 0;
    enumNameTables()->localeIndices(val.language(), val.territory(), &langIdx, &countryIdx);
    QtEnumPropertyManager *enums = d_ptr->m_enumPropertyManager;
    // The names are set before the value, since the value is an index into them. The same order
    // holds for the country below.
    d_ptr->m_subs.create(Language, property, enums, tr("Language"), [enums, langIdx](QtProperty *sub) {
        enums->setEnumNames(sub, enumNameTables()->languageNames());
        enums->setValue(sub, langIdx);
    });
    const QLocale::Language language = val.language();
    d_ptr->m_subs.create(Country, property, enums, tr("Country"), [enums, language, countryIdx](QtProperty *sub) {
        enums->setEnumNames(sub, enumNameTables()->countryNames(language));
        enums->setValue(sub, countryIdx);
    });
}

void QtLocalePropertyManager::uninitializeProperty(QtProperty *property)
{
    // The sub-properties go first, so none is left that leads to a property without a stored
    // value.
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}

// ------------------------------------------------ QtSizePolicyPropertyManager

class QtSizePolicyPropertyManagerPrivate
{
public:
    // Holds the whole policy, including parts without a sub-property such as the control type,
    // which edits of a sub-property therefore have to preserve.
    QMap<const QtProperty *, QSizePolicy> m_values;
    QtIntPropertyManager *m_intPropertyManager = nullptr;
    QtEnumPropertyManager *m_enumPropertyManager = nullptr;
    SubPropertyLinks<4> m_subs;
};

QtSizePolicyPropertyManager::QtSizePolicyPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtSizePolicyPropertyManagerPrivate)
{
    // The stretches are edited as integers and the policies as enums, hence two managers. Both
    // report destroyed sub-properties to the same slot, as the links are shared.
    d_ptr->m_intPropertyManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_intPropertyManager, &QtIntPropertyManager::valueChanged, this,
            &QtSizePolicyPropertyManager::slotIntChanged);
    d_ptr->m_enumPropertyManager = new QtEnumPropertyManager(this);
    connect(d_ptr->m_enumPropertyManager, &QtEnumPropertyManager::valueChanged, this,
            &QtSizePolicyPropertyManager::slotEnumChanged);
    connect(d_ptr->m_intPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtSizePolicyPropertyManager::slotPropertyDestroyed);
    connect(d_ptr->m_enumPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtSizePolicyPropertyManager::slotPropertyDestroyed);
}

QtSizePolicyPropertyManager::~QtSizePolicyPropertyManager()
{
    // Called here, while uninitializeProperty can still be dispatched to this class.
    clear();
}

QtIntPropertyManager *QtSizePolicyPropertyManager::subIntPropertyManager() const { return d_ptr->m_intPropertyManager; }
QtEnumPropertyManager *QtSizePolicyPropertyManager::subEnumPropertyManager() const { return d_ptr->m_enumPropertyManager; }

QSizePolicy QtSizePolicyPropertyManager::value(const QtProperty *property) const
{
    return d_ptr->m_values.value(property, QSizePolicy());
}

QString QtSizePolicyPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    const QSizePolicy sp = it.value();
    const QStringList names = enumNameTables()->policyNames();
    // Unlike the locale text, a policy without a name is shown by a visible placeholder.
    const auto policyName = [&names](QSizePolicy::Policy policy) {
        const int idx = enumNameTables()->policyIndex(policy);
        return idx >= 0 && idx < names.count() ? names.at(idx) : tr("<Invalid>");
    };
    // A default QSizePolicy reads "[Fixed, Fixed, 0, 0]".
    return tr("[%1, %2, %3, %4]")
        .arg(policyName(sp.horizontalPolicy()), policyName(sp.verticalPolicy()),
             QString::number(sp.horizontalStretch()), QString::number(sp.verticalStretch()));
}

void QtSizePolicyPropertyManager::setValue(QtProperty *property, const QSizePolicy &val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it.value() == val)
        return;
    // Stored before the sub-properties are set, because each of them can call back into a slot
    // that starts from the stored policy. Going from Fixed, Fixed to Expanding, Preferred with the
    // old value still stored, the first callback would build Expanding, Fixed and announce it.
    it.value() = val;
    QtEnumPropertyManager *enums = d_ptr->m_enumPropertyManager;
    QtIntPropertyManager *ints = d_ptr->m_intPropertyManager;
    enums->setValue(d_ptr->m_subs.sub(HorizontalPolicy, property), enumNameTables()->policyIndex(val.horizontalPolicy()));
    enums->setValue(d_ptr->m_subs.sub(VerticalPolicy, property), enumNameTables()->policyIndex(val.verticalPolicy()));
    ints->setValue(d_ptr->m_subs.sub(HorizontalStretch, property), val.horizontalStretch());
    ints->setValue(d_ptr->m_subs.sub(VerticalStretch, property), val.verticalStretch());
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtSizePolicyPropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    // Lets only the two stretch kinds through, which also drops a negative kind for an unlinked
    // sub-property.
    if (kind != HorizontalStretch && kind != VerticalStretch)
        return;
    // Changes one part of a copy, so the other stretch, the policies and the control type stay as
    // they are. setValue then stores the result and sends the signals.
    QSizePolicy sp = d_ptr->m_values.value(property);
    if (kind == HorizontalStretch)
        sp.setHorizontalStretch(value);
    else
        sp.setVerticalStretch(value);
    setValue(property, sp);
}

void QtSizePolicyPropertyManager::slotEnumChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    if (kind != HorizontalPolicy && kind != VerticalPolicy)
        return;
    // The sub-property holds a position in the name list, which has to be turned into the enum
    // value: index 3 becomes 5, Preferred. A position outside the list gives -1 and is ignored.
    const int policy = enumNameTables()->policyAt(value);
    if (policy < 0)
        return;
    QSizePolicy sp = d_ptr->m_values.value(property);
    if (kind == HorizontalPolicy)
        sp.setHorizontalPolicy(QSizePolicy::Policy(policy));
    else
        sp.setVerticalPolicy(QSizePolicy::Policy(policy));
    setValue(property, sp);
}

void QtSizePolicyPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtSizePolicyPropertyManager::initializeProperty(QtProperty *property)
{
    const QSizePolicy val;
    d_ptr->m_values[property] = val;
    QtEnumPropertyManager *enums = d_ptr->m_enumPropertyManager;
    QtIntPropertyManager *ints = d_ptr->m_intPropertyManager;
    // Serves both directions, since a default QSizePolicy is Fixed horizontally and vertically.
    const auto policy = [enums, val](QtProperty *sub) {
        enums->setEnumNames(sub, enumNameTables()->policyNames());
        enums->setValue(sub, enumNameTables()->policyIndex(val.horizontalPolicy()));
    };
    // The range from 0 to 255 is what QSizePolicy accepts as a stretch. The start value 0 is also
    // the stretch of a default policy, so the sub-properties match the entry stored above.
    const auto stretch = [ints](QtProperty *sub) {
        ints->setValue(sub, 0);
        ints->setRange(sub, 0, 0xff);
    };
    d_ptr->m_subs.create(HorizontalPolicy, property, enums, tr("Horizontal Policy"), policy);
    d_ptr->m_subs.create(VerticalPolicy, property, enums, tr("Vertical Policy"), policy);
    d_ptr->m_subs.create(HorizontalStretch, property, ints, tr("Horizontal Stretch"), stretch);
    d_ptr->m_subs.create(VerticalStretch, property, ints, tr("Vertical Stretch"), stretch);
}

void QtSizePolicyPropertyManager::uninitializeProperty(QtProperty *property)
{
    // As for locales, the sub-properties are deleted while the stored value still exists.
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}
