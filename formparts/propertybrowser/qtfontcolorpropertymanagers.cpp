// Composite managers of fonts (family, point size and five flags) and colours
// (red, green and blue).

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"
#include "qtpropertybrowserutils.h"

#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

using namespace QtManagerRules;

namespace {
// The values number the kinds of sub-property in SubPropertyLinks, and the last name is their
// count: a new kind belongs before FontKinds.
enum { Family = 0, PointSize, Bold, Italic, Underline, Strikeout, Kerning, FontKinds };
enum { Red = 0, Green, Blue, ColorKinds };

// Weights between Normal and Bold, such as Medium, count as bold too.
bool isBold(const QFont &f) { return f.weight() > QFont::Normal; }
// Oblique counts as italic, so the flag cannot tell the two apart.
bool isItalic(const QFont &f) { return f.style() != QFont::StyleNormal; }

// Raises a flag for the life of the scope and puts the earlier state back.
class FlagGuard
{
public:
    // The earlier state is saved before the flag is raised. With nested guards the inner one
    // therefore puts back true, and the flag falls only when the outermost scope ends.
    explicit FlagGuard(bool &flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_saved; }

private:
    // A reference, so the flag has to outlive the guard.
    bool &m_flag;
    const bool m_saved;
};
}

// ------------------------------------------------------ QtFontPropertyManager

class QtFontPropertyManagerPrivate
{
public:
    int familyIndex(const QFont &font) const
    {
        // A family that is not in the list gives 0, the first entry. This is for display only and
        // must not be written back into the font.
        const int idx = int(m_familyNames.indexOf(font.family()));
        return idx < 0 ? 0 : idx;
    }

    // Shared by the properties of this manager. A position in it is the value of a Family
    // sub-property, so the list and the names set there have to match.
    QStringList m_familyNames;
    QMap<const QtProperty *, QFont> m_values;
    QtIntPropertyManager *m_intPropertyManager = nullptr;
    QtEnumPropertyManager *m_enumPropertyManager = nullptr;
    QtBoolPropertyManager *m_boolPropertyManager = nullptr;
    SubPropertyLinks<FontKinds> m_subs;
    // Raised while this manager writes to its sub-properties; the slots for their changes return
    // at once as long as it is set.
    bool m_settingValue = false;
    // Created on the first change of the font database and kept for later ones.
    QTimer *m_fontDatabaseChangeTimer = nullptr;
};

QtFontPropertyManager::QtFontPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtFontPropertyManagerPrivate)
{
    // Without a QGuiApplication the cast gives null and the family list is simply not refreshed.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::fontDatabaseChanged, this, &QtFontPropertyManager::slotFontDatabaseChanged);

    d_ptr->m_intPropertyManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_intPropertyManager, &QtIntPropertyManager::valueChanged, this, &QtFontPropertyManager::slotIntChanged);
    d_ptr->m_enumPropertyManager = new QtEnumPropertyManager(this);
    connect(d_ptr->m_enumPropertyManager, &QtEnumPropertyManager::valueChanged, this, &QtFontPropertyManager::slotEnumChanged);
    d_ptr->m_boolPropertyManager = new QtBoolPropertyManager(this);
    connect(d_ptr->m_boolPropertyManager, &QtBoolPropertyManager::valueChanged, this, &QtFontPropertyManager::slotBoolChanged);

    // The casts give the three pointers one common type, without which the braced list has no type
    // to loop over.
    for (QtAbstractPropertyManager *sub : {static_cast<QtAbstractPropertyManager *>(d_ptr->m_intPropertyManager),
                                           static_cast<QtAbstractPropertyManager *>(d_ptr->m_enumPropertyManager),
                                           static_cast<QtAbstractPropertyManager *>(d_ptr->m_boolPropertyManager)})
        connect(sub, &QtAbstractPropertyManager::propertyDestroyed, this, &QtFontPropertyManager::slotPropertyDestroyed);
}

QtFontPropertyManager::~QtFontPropertyManager()
{
    // The three sub-managers are children of this object and live until the QObject base is
    // destroyed, so they are still there while the properties go.
    clear();
}

QtIntPropertyManager *QtFontPropertyManager::subIntPropertyManager() const { return d_ptr->m_intPropertyManager; }
QtEnumPropertyManager *QtFontPropertyManager::subEnumPropertyManager() const { return d_ptr->m_enumPropertyManager; }
QtBoolPropertyManager *QtFontPropertyManager::subBoolPropertyManager() const { return d_ptr->m_boolPropertyManager; }
QFont QtFontPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, QFont()); }

QString QtFontPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QString() : QtPropertyBrowserUtils::fontValueText(it.value());
}

QIcon QtFontPropertyManager::valueIcon(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QIcon() : QtPropertyBrowserUtils::fontValueIcon(it.value());
}

void QtFontPropertyManager::setValue(QtProperty *property, const QFont &val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    // Comparing fonts leaves out the resolve mask, which records the attributes set explicitly.
    // Two fonts that look alike but differ in the mask are a change here, since they inherit
    // differently from a parent font.
    if (it.value() == val && it->resolveMask() == val.resolveMask())
        return;
    it.value() = val;

    {
        // Without the guard the Family update would come back through slotEnumChanged() and, for a
        // family that is not installed, replace it by the first one in the list.
        FlagGuard guard(d_ptr->m_settingValue);
        const SubPropertyLinks<FontKinds> &subs = d_ptr->m_subs;
        d_ptr->m_enumPropertyManager->setValue(subs.sub(Family, property), d_ptr->familyIndex(val));
        // pointSize() is -1 for a font sized in pixels. The stored font keeps its pixel size
        // whatever the sub-property shows, as nothing is written back under the guard.
        d_ptr->m_intPropertyManager->setValue(subs.sub(PointSize, property), val.pointSize());
        d_ptr->m_boolPropertyManager->setValue(subs.sub(Bold, property), isBold(val));
        d_ptr->m_boolPropertyManager->setValue(subs.sub(Italic, property), isItalic(val));
        d_ptr->m_boolPropertyManager->setValue(subs.sub(Underline, property), val.underline());
        d_ptr->m_boolPropertyManager->setValue(subs.sub(Strikeout, property), val.strikeOut());
        d_ptr->m_boolPropertyManager->setValue(subs.sub(Kerning, property), val.kerning());
    }

    // Sent after the guard has ended, so that a slot may edit a sub-property in response and have
    // it taken over.
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtFontPropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    if (d_ptr->m_settingValue)
        return;
    QtProperty *property = nullptr;
    // kindOf() also fills in the owning property. Sizes of 0 and below are ignored, because
    // setPointSize() accepts only positive ones.
    if (d_ptr->m_subs.kindOf(sub, &property) != PointSize || value <= 0)
        return;
    // Works on a copy: setValue() compares with the stored font, and a change made in place would
    // look like no change.
    QFont f = d_ptr->m_values.value(property);
    f.setPointSize(value);
    setValue(property, f);
}

void QtFontPropertyManager::slotEnumChanged(QtProperty *sub, int value)
{
    if (d_ptr->m_settingValue)
        return;
    QtProperty *property = nullptr;
    if (d_ptr->m_subs.kindOf(sub, &property) != Family)
        return;
    // The enum manager reports -1 when its list of names is empty, and that must not reach at().
    if (value < 0 || value >= d_ptr->m_familyNames.count())
        return;
    QFont f = d_ptr->m_values.value(property);
    f.setFamily(d_ptr->m_familyNames.at(value));
    setValue(property, f);
}

void QtFontPropertyManager::slotBoolChanged(QtProperty *sub, bool value)
{
    if (d_ptr->m_settingValue)
        return;
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    if (kind < 0)
        return;
    QFont f = d_ptr->m_values.value(property);
    switch (kind) {
    case Bold:
        // Writes only these two weights. A DemiBold font shows the flag as on; switched off and on
        // again, it ends up as Bold.
        f.setWeight(value ? QFont::Bold : QFont::Normal);
        break;
    case Italic:
        f.setStyle(value ? QFont::StyleItalic : QFont::StyleNormal);
        break;
    case Underline:
        f.setUnderline(value);
        break;
    case Strikeout:
        f.setStrikeOut(value);
        break;
    case Kerning:
        f.setKerning(value);
        break;
    // Family and PointSize belong to the other two sub-managers; should one turn up here, nothing
    // is stored.
    default:
        return;
    }
    setValue(property, f);
}

void QtFontPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtFontPropertyManager::slotFontDatabaseChanged()
{
    if (!d_ptr->m_fontDatabaseChangeTimer) {
        d_ptr->m_fontDatabaseChangeTimer = new QTimer(this);
        // An interval of 0 fires once control is back in the event loop. A burst of changes, say
        // three fonts added in a row, thus leads to one refresh.
        d_ptr->m_fontDatabaseChangeTimer->setInterval(0);
        d_ptr->m_fontDatabaseChangeTimer->setSingleShot(true);
        connect(d_ptr->m_fontDatabaseChangeTimer, &QTimer::timeout, this,
                &QtFontPropertyManager::slotFontDatabaseDelayedChange);
    }
    // A refresh that is already pending covers this change as well.
    if (!d_ptr->m_fontDatabaseChangeTimer->isActive())
        d_ptr->m_fontDatabaseChangeTimer->start();
}

// The family lists follow the new font database. The fonts themselves are
// left as they are: a font whose family is not installed keeps its family,
// and only its Family sub-property shows the first entry.
void QtFontPropertyManager::slotFontDatabaseDelayedChange()
{
    d_ptr->m_familyNames = QFontDatabase::families();
    // setEnumNames() puts the index back to 0 and announces it. Unguarded, that would write the
    // first family into the fonts.
    FlagGuard guard(d_ptr->m_settingValue);
    const QMap<const QtProperty *, QtProperty *> families = d_ptr->m_subs.links(Family);
    for (auto it = families.cbegin(); it != families.cend(); ++it) {
        // Null stands for a Family sub-property that no longer exists while its font property
        // does.
        if (!it.value())
            continue;
        const int idx = d_ptr->familyIndex(d_ptr->m_values.value(it.key()));
        d_ptr->m_enumPropertyManager->setEnumNames(it.value(), d_ptr->m_familyNames);
        // Has to follow setEnumNames(), which has just reset the index: a family at position 12
        // goes to 0 and then back to 12.
        d_ptr->m_enumPropertyManager->setValue(it.value(), idx);
    }
}

void QtFontPropertyManager::initializeProperty(QtProperty *property)
{
    const QFont val;
    d_ptr->m_values[property] = val;
    QtFontPropertyManagerPrivate *d = d_ptr.get();
    // The families are read for the first property and reused for the later ones, until
    // slotFontDatabaseDelayedChange() replaces them.
    if (d->m_familyNames.isEmpty())
        d->m_familyNames = QFontDatabase::families();

    QtEnumPropertyManager *enums = d->m_enumPropertyManager;
    QtIntPropertyManager *ints = d->m_intPropertyManager;
    QtBoolPropertyManager *bools = d->m_boolPropertyManager;
    // The names go in before the value, because the enum manager refuses an index while it has no
    // names. The font is captured by reference, so the function has to run before
    // initializeProperty() returns.
    d->m_subs.create(Family, property, enums, tr("Family"), [d, enums, &val](QtProperty *sub) {
        enums->setEnumNames(sub, d->m_familyNames);
        enums->setValue(sub, d->familyIndex(val));
    });
    d->m_subs.create(PointSize, property, ints, tr("Point Size"), [ints, &val](QtProperty *sub) {
        ints->setValue(sub, val.pointSize());
        ints->setMinimum(sub, 1);
    });
    // Makes the set-up function for one flag. Everything is captured by value, since the inner
    // function outlives this call.
    const auto flag = [bools](bool on) { return [bools, on](QtProperty *sub) { bools->setValue(sub, on); }; };
    d->m_subs.create(Bold, property, bools, tr("Bold"), flag(isBold(val)));
    d->m_subs.create(Italic, property, bools, tr("Italic"), flag(isItalic(val)));
    d->m_subs.create(Underline, property, bools, tr("Underline"), flag(val.underline()));
    d->m_subs.create(Strikeout, property, bools, tr("Strikeout"), flag(val.strikeOut()));
    d->m_subs.create(Kerning, property, bools, tr("Kerning"), flag(val.kerning()));
}

void QtFontPropertyManager::uninitializeProperty(QtProperty *property)
{
    // The sub-properties go first, while the font they belong to is still stored.
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}

// ----------------------------------------------------- QtColorPropertyManager

class QtColorPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, QColor> m_values;
    QtIntPropertyManager *m_intPropertyManager = nullptr;
    SubPropertyLinks<ColorKinds> m_subs;
    bool m_settingValue = false;
};

QtColorPropertyManager::QtColorPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtColorPropertyManagerPrivate)
{
    d_ptr->m_intPropertyManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_intPropertyManager, &QtIntPropertyManager::valueChanged, this, &QtColorPropertyManager::slotIntChanged);
    connect(d_ptr->m_intPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtColorPropertyManager::slotPropertyDestroyed);
}

QtColorPropertyManager::~QtColorPropertyManager()
{
    clear();
}

QtIntPropertyManager *QtColorPropertyManager::subIntPropertyManager() const { return d_ptr->m_intPropertyManager; }
// An unknown property gives an invalid colour, the same as a new property that has not been set
// yet.
QColor QtColorPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, QColor()); }

QString QtColorPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QString() : QtPropertyBrowserUtils::colorValueText(it.value());
}

QIcon QtColorPropertyManager::valueIcon(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QIcon() : QtPropertyBrowserUtils::brushValueIcon(QBrush(it.value()));
}

// The components are pushed with the echo from the sub-properties held off:
// a colour given in another colour model would otherwise come back changed
// to RGB and be announced twice.
void QtColorPropertyManager::setValue(QtProperty *property, const QColor &val)
{
    const auto it = d_ptr->m_values.find(property);
    // QColor also compares the colour model: the same red given as HSV and as RGB counts as two
    // different values and is announced.
    if (it == d_ptr->m_values.end() || it.value() == val)
        return;
    it.value() = val;
    {
        FlagGuard guard(d_ptr->m_settingValue);
        // red(), green() and blue() convert as needed and leave the stored colour in its own
        // model. Alpha has no sub-property and is kept only in the stored value.
        d_ptr->m_intPropertyManager->setValue(d_ptr->m_subs.sub(Red, property), val.red());
        d_ptr->m_intPropertyManager->setValue(d_ptr->m_subs.sub(Green, property), val.green());
        d_ptr->m_intPropertyManager->setValue(d_ptr->m_subs.sub(Blue, property), val.blue());
    }
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtColorPropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    if (d_ptr->m_settingValue)
        return;
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    if (kind < 0)
        return;
    // Starts from the stored colour so that the other components and alpha stay: with (255, 128,
    // 0), an edit of Green to 64 gives (255, 64, 0). A colour in another model becomes RGB at this
    // point.
    QColor c = d_ptr->m_values.value(property);
    if (kind == Red)
        c.setRed(value);
    else if (kind == Green)
        c.setGreen(value);
    else
        c.setBlue(value);
    setValue(property, c);
}

void QtColorPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtColorPropertyManager::initializeProperty(QtProperty *property)
{
    // An invalid colour, whose components read as 0: the three sub-properties show 0 although no
    // colour is set. The first edit of a component makes it a valid RGB colour.
    const QColor val;
    d_ptr->m_values[property] = val;
    QtIntPropertyManager *ints = d_ptr->m_intPropertyManager;
    // Makes the set-up function for one component: its first value and the range 0 to 255 that
    // setRed() and its siblings accept.
    const auto component = [ints](int v) {
        return [ints, v](QtProperty *sub) {
            ints->setValue(sub, v);
            ints->setRange(sub, 0, 0xff);
        };
    };
    d_ptr->m_subs.create(Red, property, ints, tr("Red"), component(val.red()));
    d_ptr->m_subs.create(Green, property, ints, tr("Green"), component(val.green()));
    d_ptr->m_subs.create(Blue, property, ints, tr("Blue"), component(val.blue()));
}

void QtColorPropertyManager::uninitializeProperty(QtProperty *property)
{
    // Takes down the three components before the colour itself is forgotten.
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}
