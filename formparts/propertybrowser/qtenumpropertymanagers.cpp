// Managers of values chosen from a list of names: an enumeration (one index)
// and flags (the bits of an int, one boolean sub-property per flag).

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

using namespace QtManagerRules;

namespace {
struct EnumData
{
    // Index into enumNames, or -1 as long as there are no names.
    int val = -1;
    QStringList enumNames;
    // Keyed by the index of the name. An index may be missing, and new names leave the icons as
    // they are.
    QMap<int, QIcon> enumIcons;
};

struct FlagData
{
    // Means that no names were given yet: flagBit() reads it as no bit set, and setFlagNames()
    // turns it into 0. setValue() refuses negative values, so it does not come back.
    int val = -1;
    QStringList flagNames;
};

// Bits past 30 cannot be set in a non-negative int.
const int FlagBits = 31;

// For the value 5, bits 0 and 2 are set and bit 1 is not. The width is tested before the shift,
// because shifting an int by its full width or more is undefined.
bool flagBit(int value, int i)
{
    return value >= 0 && i < FlagBits && (value >> i) & 1;
}
}

// ------------------------------------------------------ QtEnumPropertyManager

class QtEnumPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, EnumData> m_values;
};

QtEnumPropertyManager::QtEnumPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtEnumPropertyManagerPrivate)
{
}

QtEnumPropertyManager::~QtEnumPropertyManager()
{
    clear();
}

// An unknown property reads as a default EnumData: index -1, no names and no icons.
int QtEnumPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property).val; }
QStringList QtEnumPropertyManager::enumNames(const QtProperty *property) const { return d_ptr->m_values.value(property).enumNames; }
QMap<int, QIcon> QtEnumPropertyManager::enumIcons(const QtProperty *property) const { return d_ptr->m_values.value(property).enumIcons; }

QString QtEnumPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    const int v = it->val;
    // The index is -1 while the list is empty, so it has to be checked before at() is called.
    return v >= 0 && v < it->enumNames.count() ? it->enumNames.at(v) : QString();
}

QIcon QtEnumPropertyManager::valueIcon(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QIcon();
    // An index without an icon gives a null QIcon.
    return it->enumIcons.value(it->val);
}

void QtEnumPropertyManager::setValue(QtProperty *property, int val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    // With three names the indexes 0 to 2 are accepted, and 3 or -1 are refused. With no names
    // only negative values pass, and they all become -1.
    const int n = int(it->enumNames.count());
    if (val >= n)
        return;
    if (val < 0) {
        if (n > 0)
            return;
        // Brings other negative values to the one that stands for no choice, so that the
        // comparison below finds them equal.
        val = -1;
    }
    if (it->val == val)
        return;
    it->val = val;
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtEnumPropertyManager::setEnumNames(QtProperty *property, const QStringList &enumNames)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it->enumNames == enumNames)
        return;
    it->enumNames = enumNames;
    // The old index would point into another list, so the choice goes back to the first name.
    // Callers that want to keep a choice have to set it again after the names.
    it->val = enumNames.isEmpty() ? -1 : 0;
    // Copied before the signals: a slot may change the map, and the iterator must not be used
    // after that.
    const int val = it->val;
    emit enumNamesChanged(property, enumNames);
    emit propertyChanged(property);
    // Sent even if the index was 0 before, because 0 may now stand for another name.
    emit valueChanged(property, val);
}

void QtEnumPropertyManager::setEnumIcons(QtProperty *property, const QMap<int, QIcon> &enumIcons)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    // QIcon has no comparison, so a call with the same icons is announced too. The index stays,
    // hence no valueChanged().
    it->enumIcons = enumIcons;
    emit enumIconsChanged(property, enumIcons);
    emit propertyChanged(property);
}

void QtEnumPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = EnumData(); }
void QtEnumPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ------------------------------------------------------ QtFlagPropertyManager

class QtFlagPropertyManagerPrivate
{
public:
    // Leaves the deleted pointers in m_propertyToFlags. The caller has to clear or remove that
    // list right after, as setFlagNames() and uninitializeProperty() do.
    void deleteFlags(const QtProperty *property)
    {
        const QList<QtProperty *> flags = m_propertyToFlags.value(property);
        for (QtProperty *flag : flags) {
            if (flag) {
                // Unlinked before the delete, so that slotPropertyDestroyed() no longer finds the
                // flag and returns at once.
                m_flagToProperty.remove(flag);
                delete flag;
            }
        }
    }

    QMap<const QtProperty *, FlagData> m_values;
    QtBoolPropertyManager *m_boolPropertyManager = nullptr;
    // The position in the list is the number of the bit. A flag destroyed on its own leaves a null
    // entry, which keeps the positions of the others.
    QMap<const QtProperty *, QList<QtProperty *>> m_propertyToFlags;
    QMap<const QtProperty *, QtProperty *> m_flagToProperty;
};

QtFlagPropertyManager::QtFlagPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtFlagPropertyManagerPrivate)
{
    d_ptr->m_boolPropertyManager = new QtBoolPropertyManager(this);
    // Carries a flag switched by the user back into the int; setValue() goes the other way, from
    // the int to the flags.
    connect(d_ptr->m_boolPropertyManager, &QtBoolPropertyManager::valueChanged, this, &QtFlagPropertyManager::slotBoolChanged);
    connect(d_ptr->m_boolPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtFlagPropertyManager::slotPropertyDestroyed);
}

QtFlagPropertyManager::~QtFlagPropertyManager()
{
    // The boolean manager is a QObject child and is deleted only after this destructor, so it
    // still exists while the flags are taken down here.
    clear();
}

QtBoolPropertyManager *QtFlagPropertyManager::subBoolPropertyManager() const { return d_ptr->m_boolPropertyManager; }

int QtFlagPropertyManager::value(const QtProperty *property) const
{
    // Gives 0 for an unknown property; a default FlagData would give -1.
    return fieldOf(d_ptr->m_values, property, &FlagData::val, 0);
}

QStringList QtFlagPropertyManager::flagNames(const QtProperty *property) const
{
    return d_ptr->m_values.value(property).flagNames;
}

QString QtFlagPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    QString str;
    const int count = int(it->flagNames.count());
    // With the names A, B and C the value 5 has bits 0 and 2 set and reads "A|C"; the value 0
    // gives an empty text.
    for (int i = 0; i < count; ++i) {
        if (!flagBit(it->val, i))
            continue;
        if (!str.isEmpty())
            str += QLatin1Char('|');
        str += it->flagNames.at(i);
    }
    return str;
}

void QtFlagPropertyManager::setValue(QtProperty *property, int val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it->val == val || val < 0)
        return;
    const qint64 names = it->flagNames.count();
    // With three names the limit is 1 << 3, so 0 to 7 pass and 8 is refused. From 31 names on,
    // each non-negative int fits and no limit is needed.
    if (names < FlagBits && qint64(val) >= (qint64(1) << names))
        return;
    // Stored before the flags are switched. Each switch comes back through slotBoolChanged(),
    // which then computes this same value, and the nested call ends at the equality test above.
    // Stored later, the half-switched values would be announced too.
    it->val = val;

    const QList<QtProperty *> flags = d_ptr->m_propertyToFlags.value(property);
    int i = 0;
    for (QtProperty *flag : flags) {
        if (flag)
            d_ptr->m_boolPropertyManager->setValue(flag, flagBit(val, i));
        // Counts null entries as well, so that the bit number stays in step with the list.
        ++i;
    }
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtFlagPropertyManager::setFlagNames(QtProperty *property, const QStringList &flagNames)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it->flagNames == flagNames)
        return;
    it->flagNames = flagNames;
    // Set before the new flags exist, so slotBoolChanged() finds a non-negative value whenever it
    // combines bits.
    it->val = 0;

    d_ptr->deleteFlags(property);
    QList<QtProperty *> &flags = d_ptr->m_propertyToFlags[property];
    // Drops the pointers that deleteFlags() has just made invalid.
    flags.clear();
    int i = 0;
    for (const QString &flagName : flagNames) {
        QtProperty *flag = d_ptr->m_boolPropertyManager->addProperty();
        flag->setPropertyName(flagName);
        // A flag past the value's width can never be switched on.
        if (i >= FlagBits)
            flag->setEnabled(false);
        property->addSubProperty(flag);
        flags.append(flag);
        // From here on slotBoolChanged() reacts to the flag; without this link it would ignore it.
        d_ptr->m_flagToProperty[flag] = property;
        ++i;
    }
    emit flagNamesChanged(property, flagNames);
    emit propertyChanged(property);
    emit valueChanged(property, 0);
}

void QtFlagPropertyManager::slotBoolChanged(QtProperty *sub, bool on)
{
    QtProperty *property = d_ptr->m_flagToProperty.value(sub, nullptr);
    if (!property)
        return;
    // The position gives the bit: the third flag in the list stands for bit 2.
    const int level = int(d_ptr->m_propertyToFlags.value(property).indexOf(sub));
    if (level < 0)
        return;
    if (level >= FlagBits) {
        // Switches the flag off again. That calls this slot once more with on = false, which ends
        // at the return below. The shift further down must not be reached with this level, since
        // 31 would overflow an int.
        if (on)
            d_ptr->m_boolPropertyManager->setValue(sub, false);
        return;
    }
    const int v = d_ptr->m_values.value(property).val;
    const int bit = 1 << level;
    // With v = 5, switching on bit 1 gives 7 and switching off bit 0 gives 4. setValue() then
    // stores and announces the result.
    setValue(property, on ? (v | bit) : (v & ~bit));
}

void QtFlagPropertyManager::slotPropertyDestroyed(QtProperty *sub)
{
    QtProperty *property = d_ptr->m_flagToProperty.value(sub, nullptr);
    if (!property)
        return;
    QList<QtProperty *> &flags = d_ptr->m_propertyToFlags[property];
    const int idx = int(flags.indexOf(sub));
    // Set to null and not removed: taking the entry out would move the later flags to lower bits.
    if (idx >= 0)
        flags[idx] = nullptr;
    d_ptr->m_flagToProperty.remove(sub);
}

void QtFlagPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = FlagData();
    d_ptr->m_propertyToFlags[property] = QList<QtProperty *>();
}

void QtFlagPropertyManager::uninitializeProperty(QtProperty *property)
{
    // Comes first because deleteFlags() finds the flags through the list removed on the next line.
    d_ptr->deleteFlags(property);
    d_ptr->m_propertyToFlags.remove(property);
    d_ptr->m_values.remove(property);
}
