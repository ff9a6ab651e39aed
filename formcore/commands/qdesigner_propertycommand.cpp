/*
 * Changes, restores and resets one named property on a set of form objects as undoable steps. A
 * command's init collects the objects whose property sheets accept the property and records their
 * old values, so it must succeed before redo runs. Redo and undo then walk that list through one
 * shared loop, which writes to the sheets and follows up on names, buddy labels and the editor's
 * outer window. The result goes straight into the property editor when it shows one of the
 * objects; otherwise flags ask for later refreshes. A sub-property mask limits a write to parts of
 * a value, such as just the width of a rectangle.
 */
#include "qdesigner_propertycommand.h"
#include "designerhooks.h"
#include "qabstractextension.h"
#include "qdesigner_propertysheet.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtWidgets/QSizePolicy>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

namespace {

// Upper bound for either side of a size in this code, equal to Qt's own limit for widget sizes (2
// to the power 24, minus 1).
constexpr int maxWidgetSize = 16777215;
// QUndoStack offers two commands for merging only if their ids are equal and not -1. mergeWith
// casts on the strength of this id, so no other command class on the same stack may return it.
constexpr int commandId = 1976;
// Colour roles whose differences the palette mask covers.
constexpr int paletteRoleCount = 20;

// These are free functions without a QObject::tr of their own, so the translation context
// "Command" is named here; changing it would detach the texts from their translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("Command", text);
}

// Picks the plural form for n and fills in %n, but leaves %1 for the caller to replace with arg().
QString trN(const char *text, int n)
{
    return QCoreApplication::translate("Command", text, nullptr, n);
}

// The text a name value stands for: a text, or the text an HMI property
// holds; any other value gives an empty text.
QString nameText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QHmiProperty>())
        return value.value<QHmiProperty>().value.toString();
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return QString();
}

// Values of user types (an HMI property among them) count as one type.
int valueTypeOf(const QVariant &value)
{
    const int id = value.typeId();
    // Type ids from QMetaType::User upwards belong to registered custom types. Folding them into
    // one id lets objects with different custom value types pass the type check in
    // PropertyDescription::equals.
    return id >= QMetaType::User ? int(QMetaType::User) : id;
}

bool isColor(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QHmiProperty>())
        return value.value<QHmiProperty>().value.typeId() == QMetaType::QColor;
    return value.typeId() == QMetaType::QColor;
}

bool hasAssociatedWidget(const QAction *action)
{
    // Qt lets an action be associated with objects that are not widgets, so a non-empty list alone
    // does not prove that a widget uses the action.
    const QList<QObject *> objects = action->associatedObjects();
    for (const QObject *o : objects) {
        if (o->isWidgetType())
            return true;
    }
    return false;
}

// One independently settable part of a font. The same bit serves as the sub-property mask bit and
// as the bit in QFont's resolve mask, so the two numberings must stay identical.
struct FontPart
{
    unsigned bit;
    bool (*equal)(const QFont &, const QFont &);
    void (*copy)(QFont &, const QFont &);
};

// compareSubProperties and applySubProperties both loop over this table, so a part added here is
// compared and copied without further changes. The lambdas must stay free of captures to convert
// to plain function pointers.
const FontPart fontParts[] = {
    { SubPropertyFontFamily, [](const QFont &a, const QFont &b) { return a.family() == b.family(); },
      [](QFont &to, const QFont &from) { to.setFamily(from.family()); } },
    { SubPropertyFontPointSize, [](const QFont &a, const QFont &b) { return a.pointSizeF() == b.pointSizeF(); },
      [](QFont &to, const QFont &from) { to.setPointSizeF(from.pointSizeF()); } },
    { SubPropertyFontStyleStrategy, [](const QFont &a, const QFont &b) { return a.styleStrategy() == b.styleStrategy(); },
      [](QFont &to, const QFont &from) { to.setStyleStrategy(from.styleStrategy()); } },
    { SubPropertyFontBold, [](const QFont &a, const QFont &b) { return a.bold() == b.bold(); },
      [](QFont &to, const QFont &from) { to.setBold(from.bold()); } },
    { SubPropertyFontItalic, [](const QFont &a, const QFont &b) { return a.italic() == b.italic(); },
      [](QFont &to, const QFont &from) { to.setItalic(from.italic()); } },
    { SubPropertyFontUnderline, [](const QFont &a, const QFont &b) { return a.underline() == b.underline(); },
      [](QFont &to, const QFont &from) { to.setUnderline(from.underline()); } },
    { SubPropertyFontStrikeOut, [](const QFont &a, const QFont &b) { return a.strikeOut() == b.strikeOut(); },
      [](QFont &to, const QFont &from) { to.setStrikeOut(from.strikeOut()); } },
    { SubPropertyFontKerning, [](const QFont &a, const QFont &b) { return a.kerning() == b.kerning(); },
      [](QFont &to, const QFont &from) { to.setKerning(from.kerning()); } },
};

bool paletteRoleSet(const QPalette &palette, int role)
{
    // A role counts as set as soon as one of the three colour groups sets it.
    const auto r = QPalette::ColorRole(role);
    return palette.isBrushSet(QPalette::Active, r) || palette.isBrushSet(QPalette::Inactive, r)
        || palette.isBrushSet(QPalette::Disabled, r);
}

bool paletteRoleDiffers(const QPalette &a, const QPalette &b, int role)
{
    const auto r = QPalette::ColorRole(role);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Disabled, QPalette::Inactive }) {
        if (a.color(group, r) != b.color(group, r))
            return true;
    }
    return false;
}

// The size a main container and its outer window get for a requested size.
void fitSizes(QDesignerFormWindowInterface *formWindow, QWidget *container, const QSize &requested,
              QSize *formSize, QSize *containerSize)
{
    const QSize maximum(maxWidgetSize, maxWidgetSize);
    // What the outer window adds around the form: a container of 408x330 around a form window of
    // 400x300 gives 8x30.
    const QSize decoration = container->size() - formWindow->size();
    QSize size = requested.boundedTo(maximum);
    if (QWidget *mainContainer = formWindow->mainContainer())
        size = size.expandedTo(mainContainer->minimumSizeHint());
    // From here on the size is that of the outer window. With a decoration of 8x30, a request of
    // 500x200 and a main container hint of 100x250, the size grows to 500x250 and then to 508x280.
    size += decoration;
    // The outer window's own minimum can enlarge the form too, because the form size is derived
    // from this result. The decoration is taken off before the container is capped: a request for
    // the full maximum leaves the form at that maximum instead of shrinking it by the decoration.
    size = size.expandedTo(container->minimumSizeHint()).expandedTo(container->minimumSize());
    *formSize = size - decoration;
    *containerSize = size.boundedTo(maximum);
}

} // namespace

// The match is exact and case-sensitive. The result selects the extra work in finishWrite and
// mainContainerCorrection; a name not listed here gets a plain sheet write.
SpecialProperty getSpecialProperty(const QString &name)
{
    if (name == QLatin1String("objectName") || name == QLatin1String("hmi_name"))
        return SP_ObjectName;
    if (name == QLatin1String("geometry"))
        return SP_Geometry;
    if (name == QLatin1String("minimumSize"))
        return SP_MinimumSize;
    if (name == QLatin1String("maximumSize"))
        return SP_MaximumSize;
    if (name == QLatin1String("hmi_left") || name == QLatin1String("hmi_right")
        || name == QLatin1String("hmi_top") || name == QLatin1String("hmi_bottom")
        || name == QLatin1String("hmi_width") || name == QLatin1String("hmi_height"))
        return SP_HmiGeometry;
    return SP_None;
}

// Returns the parts in which two values differ, 0 if a value with known parts is equal in all of
// them. Bits are only meaningful together with the value type, since palette roles use the same
// low bits as other parts.
unsigned compareSubProperties(const QVariant &a, const QVariant &b)
{
    // Values of different types have no parts in common to compare, so the new value has to
    // replace the old one whole.
    if (a.metaType() != b.metaType())
        return SubPropertyAll;

    unsigned mask = 0;
    switch (a.typeId()) {
    case QMetaType::QRect: {
        const QRect r1 = a.toRect();
        const QRect r2 = b.toRect();
        if (r1.x() != r2.x())
            mask |= SubPropertyX;
        if (r1.y() != r2.y())
            mask |= SubPropertyY;
        if (r1.width() != r2.width())
            mask |= SubPropertyWidth;
        if (r1.height() != r2.height())
            mask |= SubPropertyHeight;
        return mask;
    }
    case QMetaType::QSize: {
        const QSize s1 = a.toSize();
        const QSize s2 = b.toSize();
        if (s1.width() != s2.width())
            mask |= SubPropertyWidth;
        if (s1.height() != s2.height())
            mask |= SubPropertyHeight;
        return mask;
    }
    case QMetaType::QSizePolicy: {
        const QSizePolicy p1 = a.value<QSizePolicy>();
        const QSizePolicy p2 = b.value<QSizePolicy>();
        if (p1.horizontalPolicy() != p2.horizontalPolicy())
            mask |= SubPropertyHorizontalPolicy;
        if (p1.horizontalStretch() != p2.horizontalStretch())
            mask |= SubPropertyHorizontalStretch;
        if (p1.verticalPolicy() != p2.verticalPolicy())
            mask |= SubPropertyVerticalPolicy;
        if (p1.verticalStretch() != p2.verticalStretch())
            mask |= SubPropertyVerticalStretch;
        return mask;
    }
    case QMetaType::QFont: {
        const QFont f1 = a.value<QFont>();
        const QFont f2 = b.value<QFont>();
        for (const FontPart &part : fontParts) {
            // A part differs if only one font sets it, or if both set it to different values. A
            // part that neither font sets is equal even if the inherited values differ.
            const bool set1 = f1.resolveMask() & part.bit;
            const bool set2 = f2.resolveMask() & part.bit;
            if (set1 != set2 || (set1 && !part.equal(f1, f2)))
                mask |= part.bit;
        }
        return mask;
    }
    case QMetaType::QPalette: {
        const QPalette p1 = a.value<QPalette>();
        const QPalette p2 = b.value<QPalette>();
        for (int role = 0; role < paletteRoleCount; ++role) {
            const bool set1 = paletteRoleSet(p1, role);
            const bool set2 = paletteRoleSet(p2, role);
            // Bit n stands for colour role n, which works as long as the role count stays within
            // the 32 bits of the mask.
            if (set1 != set2 || (set1 && paletteRoleDiffers(p1, p2, role)))
                mask |= 1u << role;
        }
        return mask;
    }
    default:
        // Types without known parts report everything as different, even for two equal values.
        return SubPropertyAll;
    }
}

QVariant applySubProperties(const QVariant &oldValue, const QVariant &newValue, unsigned mask,
                            bool *changed)
{
    // The old value's type selects the case. With an old rectangle (10, 20, 100x50), a new one (0,
    // 0, 120x80) and only the width bit set, the result is (10, 20, 120x50).
    switch (oldValue.typeId()) {
    case QMetaType::QRect: {
        QRect r = oldValue.toRect();
        const QRect n = newValue.toRect();
        // moveLeft and moveTop shift the rectangle and keep its size. setX and setY would move one
        // edge and so change the width or height, which the mask may not have asked for.
        if (mask & SubPropertyX)
            r.moveLeft(n.x());
        if (mask & SubPropertyY)
            r.moveTop(n.y());
        if (mask & SubPropertyWidth)
            r.setWidth(n.width());
        if (mask & SubPropertyHeight)
            r.setHeight(n.height());
        return QVariant(r);
    }
    case QMetaType::QSize: {
        QSize s = oldValue.toSize();
        const QSize n = newValue.toSize();
        if (mask & SubPropertyWidth)
            s.setWidth(n.width());
        if (mask & SubPropertyHeight)
            s.setHeight(n.height());
        return QVariant(s);
    }
    case QMetaType::QSizePolicy: {
        QSizePolicy p = oldValue.value<QSizePolicy>();
        const QSizePolicy n = newValue.value<QSizePolicy>();
        if (mask & SubPropertyHorizontalPolicy)
            p.setHorizontalPolicy(n.horizontalPolicy());
        if (mask & SubPropertyHorizontalStretch)
            p.setHorizontalStretch(n.horizontalStretch());
        if (mask & SubPropertyVerticalPolicy)
            p.setVerticalPolicy(n.verticalPolicy());
        if (mask & SubPropertyVerticalStretch)
            p.setVerticalStretch(n.verticalStretch());
        return QVariant::fromValue(p);
    }
    case QMetaType::QFont: {
        QFont f = oldValue.value<QFont>();
        const QFont n = newValue.value<QFont>();
        // Taken before any copying, because QFont's setters mark the part they write as resolved.
        uint resolved = f.resolveMask();
        for (const FontPart &part : fontParts) {
            if (!(mask & part.bit))
                continue;
            part.copy(f, n);
            // The part is set in the result only if the new font sets it. If the old font sets
            // bold and the mask covers italic, which the new font leaves unset, the result
            // resolves bold alone.
            resolved = (resolved & ~part.bit) | (n.resolveMask() & part.bit);
        }
        // Must follow the loop, since it overwrites the bits the setters switched on.
        f.setResolveMask(resolved);
        // A font that sets no part at all is back to inheriting everything, so it counts as
        // unchanged. The other types leave the caller's flag as it was.
        if (changed)
            *changed = resolved != 0;
        return QVariant(f);
    }
    default:
        return newValue;
    }
}

// ---------------------------------------------------------------- PropertyHelper

PropertyHelper::PropertyHelper(QObject *object, SpecialProperty specialProperty,
                               QDesignerPropertySheetExtension *sheet, int index)
    : m_specialProperty(specialProperty),
      m_object(object),
      m_objectType(OT_Object),
      m_sheet(sheet),
      m_index(index),
      m_oldValue(sheet->property(index)),
      m_oldChanged(sheet->isChanged(index))
{
    // The kind decides what a rename triggers in finishWrite: buddy labels for widgets, a change
    // notification for actions, neither for other objects.
    if (object->isWidgetType())
        m_objectType = OT_Widget;
    else if (const auto *action = qobject_cast<const QAction *>(object))
        m_objectType = hasAssociatedWidget(action) ? OT_AssociatedAction : OT_FreeAction;
}

PropertyHelper::Value PropertyHelper::setValue(QDesignerFormWindowInterface *formWindow,
                                               const QVariant &value, bool changed,
                                               unsigned subPropertyMask)
{
    // A full mask skips the merge, so the caller's changed flag is kept as given, for fonts too.
    if (subPropertyMask == SubPropertyAll)
        return applyValue(formWindow, m_oldValue, Value(value, changed));
    bool partsChanged = changed;
    // The merge starts from the value recorded at construction, not the current one, so running
    // redo again gives the same result.
    const QVariant merged = applySubProperties(m_oldValue, value, subPropertyMask, &partsChanged);
    return applyValue(formWindow, m_oldValue, Value(merged, partsChanged));
}

PropertyHelper::Value PropertyHelper::restoreOldValue(QDesignerFormWindowInterface *formWindow)
{
    // The value before the write is read from the sheet because the name really in use may differ
    // from the requested one after it was made unique. Buddy labels can only be found under the
    // name in use.
    return applyValue(formWindow, m_sheet->property(m_index), Value(m_oldValue, m_oldChanged));
}

PropertyHelper::Value PropertyHelper::restoreDefaultValue(QDesignerFormWindowInterface *formWindow)
{
    // Read first, since the reset overwrites it and a rename needs the earlier name.
    const QVariant valueBefore = m_sheet->property(m_index);
    QVariant value;
    // The sheet's own reset has priority, and its result is read back. Only if the sheet declines
    // is a default looked up and written by hand.
    if (m_sheet->reset(m_index)) {
        value = m_sheet->property(m_index);
    } else {
        value = defaultValue(formWindow);
        m_sheet->setProperty(m_index, value);
    }
    m_sheet->setChanged(m_index, false);
    finishWrite(formWindow, valueBefore, Value(value, false));
    return Value(value, false);
}

QVariant PropertyHelper::defaultValue(QDesignerFormWindowInterface *formWindow) const
{
    QDesignerFormEditorInterface *core = formWindow->core();
    QDesignerWidgetDataBaseInterface *database = core ? core->widgetDataBase() : nullptr;
    const int itemIndex = database ? database->indexOfObject(m_object, true) : -1;
    QDesignerWidgetDataBaseItemInterface *item = itemIndex != -1 ? database->item(itemIndex) : nullptr;
    // Without a database entry for the object there is no known default, so the value recorded at
    // construction stands in.
    if (!item)
        return m_oldValue;
    const QList<QVariant> defaults = item->defaultPropertyValues();
    // The defaults are listed by sheet index, and a sheet can hold more properties than the entry
    // lists. For those, a colour falls back to an invalid QColor and other values to the recorded
    // one.
    if (m_index < defaults.size())
        return defaults.at(m_index);
    if (isColor(m_oldValue))
        return QVariant(QColor());
    return m_oldValue;
}

PropertyHelper::Value PropertyHelper::applyValue(QDesignerFormWindowInterface *formWindow,
                                                 const QVariant &valueBefore, const Value &newValue)
{
    // The value is written before the flag, so the flag given here is the one that stays even if
    // writing the value touches it.
    m_sheet->setProperty(m_index, newValue.first);
    m_sheet->setChanged(m_index, newValue.second);
    return finishWrite(formWindow, valueBefore, newValue);
}

// Follow-up work shared by setting, restoring and resetting; the value must already be in the
// sheet. The returned value can differ from the one passed in, through the size correction or a
// name made unique.
PropertyHelper::Value PropertyHelper::finishWrite(QDesignerFormWindowInterface *formWindow,
                                                  const QVariant &valueBefore, const Value &newValue)
{
    Value result = newValue;
    if (m_objectType == OT_Widget)
        result.first = mainContainerCorrection(formWindow, result.first);

    if (m_specialProperty != SP_ObjectName)
        return result;

    // Making the name unique may change it again, so it is read back from the sheet before labels
    // and listeners hear of it.
    formWindow->ensureUniqueObjectName(m_object);
    result.first = m_sheet->property(m_index);

    const QString oldName = nameText(valueBefore);
    const QString newName = nameText(result.first);
    switch (m_objectType) {
    case OT_Widget:
        QDesignerFormWindowCommand::updateBuddies(formWindow, oldName, newName);
        break;
    case OT_FreeAction:
    case OT_AssociatedAction:
        if (auto *action = qobject_cast<QAction *>(m_object.data())) {
            // Writing two different values makes sure that at least one of them changes the data,
            // so the action emits changed() and its listeners pick up the new name. The action's
            // data ends up as false.
            action->setData(QVariant(true));
            action->setData(QVariant(false));
        }
        break;
    case OT_Object:
        break;
    }
    // The new name comes before the old one here, the reverse of the order updateBuddies takes.
    if (QDesignerFormEditorInterface *core = formWindow->core())
        emitObjectNameChanged(core->integration(), formWindow, m_object, newName, oldName);
    return result;
}

// The main container stands inside an outer window of the editor, which
// follows its size.
QVariant PropertyHelper::mainContainerCorrection(QDesignerFormWindowInterface *formWindow,
                                                 const QVariant &value) const
{
    if (m_specialProperty != SP_MinimumSize && m_specialProperty != SP_MaximumSize
        && m_specialProperty != SP_Geometry && m_specialProperty != SP_HmiGeometry)
        return value;

    auto *widget = qobject_cast<QWidget *>(m_object.data());
    QWidget *mainContainer = formWindow->mainContainer();
    QDesignerFormWindowCursorInterface *cursor = formWindow->cursor();
    // Only the selected main container needs adjusting; for other widgets the value passes through
    // untouched.
    if (!widget || widget != mainContainer || !cursor || !cursor->isWidgetSelected(widget))
        return value;
    QDesignerFormEditorInterface *core = formWindow->core();
    QDesignerIntegrationInterface *integration = core ? core->integration() : nullptr;
    QWidget *container = integration ? integration->containerWindow(formWindow) : nullptr;
    if (!container)
        return value;

    QSize formSize;
    QSize containerSize;
    switch (m_specialProperty) {
    case SP_MinimumSize:
        return QVariant(value.toSize().boundedTo(QSize(maxWidgetSize, maxWidgetSize)));
    case SP_MaximumSize:
        // The outer window's limit includes its decoration, so it can still grow far enough for
        // the form to reach its own maximum.
        fitSizes(formWindow, container, value.toSize(), &formSize, &containerSize);
        container->setMaximumSize(containerSize);
        mainContainer->setMaximumSize(formSize);
        return QVariant(formSize);
    case SP_Geometry:
    case SP_HmiGeometry: {
        QRect rect = m_specialProperty == SP_Geometry ? value.toRect() : widget->geometry();
        fitSizes(formWindow, container, rect.size(), &formSize, &containerSize);
        container->resize(containerSize);
        // Only the size is corrected; the position stays as it was.
        rect.setSize(formSize);
        return QVariant(rect);
    }
    default:
        return value;
    }
}

// ---------------------------------------------------------------- PropertyListCommand

bool PropertyListCommand::PropertyDescription::equals(const PropertyDescription &other) const
{
    // Objects can share a command only if the property matches in name, group, value type and
    // special handling, because one new value is written to all of them.
    return valueType == other.valueType && specialProperty == other.specialProperty
        && name == other.name && group == other.group;
}

PropertyListCommand::PropertyListCommand(QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(QString(), formWindow)
{
}

QObject *PropertyListCommand::object(int index) const
{
    // An index out of range gives null here and an invalid QVariant in oldValue, and setOldValue
    // ignores it.
    return index >= 0 && index < m_propertyHelperList.size() ? m_propertyHelperList.at(index).object()
                                                               : nullptr;
}

QVariant PropertyListCommand::oldValue(int index) const
{
    return index >= 0 && index < m_propertyHelperList.size() ? m_propertyHelperList.at(index).oldValue()
                                                               : QVariant();
}

void PropertyListCommand::setOldValue(const QVariant &value, int index)
{
    if (index >= 0 && index < m_propertyHelperList.size())
        m_propertyHelperList[index].setOldValue(value);
}

// Accepts an object into the list or returns false and leaves the list unchanged. The first
// accepted object sets the description that later ones must match.
bool PropertyListCommand::add(QObject *object, const QString &propertyName)
{
    QDesignerPropertySheetExtension *sheet = propertySheet(object);
    if (!sheet)
        return false;
    const int index = sheet->indexOf(propertyName);
    if (index == -1)
        return false;

    QDesignerFormEditorInterface *c = core();
    // Only QDesignerPropertySheet offers the enabled check used here; properties of other sheet
    // classes are accepted without it.
    if (auto *designerSheet = qobject_cast<QDesignerPropertySheet *>(
            c->extensionManager()->extension(object, QStringLiteral(PF_IID_PROPERTYSHEET)))) {
        if (!designerSheet->isEnabled(index))
            return false;
    }

    PropertyDescription description;
    description.name = propertyName;
    description.group = sheet->propertyGroup(index);
    description.valueType = valueTypeOf(sheet->property(index));
    description.specialProperty = getSpecialProperty(propertyName);

    if (m_propertyHelperList.isEmpty()) {
        m_description = description;
    } else {
        if (!m_description.equals(description))
            return false;
        // Object names are unique within a form, so one name cannot go to several objects. The
        // first object stays in the list and further ones are refused.
        if (m_description.specialProperty == SP_ObjectName)
            return false;
    }
    // The helper reads the old value and changed flag as it is built, so objects must be added
    // before the command changes anything.
    m_propertyHelperList.append(PropertyHelper(object, m_description.specialProperty, sheet, index));
    return true;
}

bool PropertyListCommand::initList(const QList<QObject *> &objects, const QString &propertyName,
                                   QObject *referenceObject)
{
    m_propertyHelperList.clear();
    // The reference goes first so that its property becomes the description the others are
    // measured against. If it is refused, the whole command fails.
    if (referenceObject && !add(referenceObject, propertyName))
        return false;
    for (QObject *object : objects) {
        // Objects that do not fit are left out silently; the command fails only if none remains.
        // The reference is already in the list and must not enter twice.
        if (object != referenceObject)
            add(object, propertyName);
    }
    return !m_propertyHelperList.isEmpty();
}

bool PropertyListCommand::canMergeLists(const QList<PropertyHelper> &other) const
{
    if (other.size() != m_propertyHelperList.size())
        return false;
    // The lists are compared position by position, so the same objects in another order do not
    // match.
    for (qsizetype i = 0; i < other.size(); ++i) {
        const PropertyHelper &a = m_propertyHelperList.at(i);
        const PropertyHelper &b = other.at(i);
        if (a.object() != b.object() || a.index() != b.index())
            return false;
    }
    return true;
}

// Shared loop behind set, restore and reset: runs the operation on the helpers in list order and
// returns the refresh flags for update().
template <class Operation>
unsigned PropertyListCommand::changeValues(Operation operation)
{
    QDesignerFormWindowInterface *fw = formWindow();
    QDesignerFormEditorInterface *c = core();
    QDesignerPropertyEditorInterface *editor = c ? c->propertyEditor() : nullptr;
    unsigned flags = 0;
    bool editorUpdated = false;

    noteWidgetChanges(int(m_propertyHelperList.size()));
    for (PropertyHelper &helper : m_propertyHelperList) {
        // The object may have been destroyed since the command was built; the remaining ones are
        // still processed.
        if (!helper.object())
            continue;
        const PropertyHelper::Value value = operation(helper, fw);
        // Renaming an action that no widget uses does not ask for an inspector refresh.
        if (m_description.specialProperty == SP_ObjectName
            && helper.objectType() != PropertyHelper::OT_FreeAction)
            flags |= PropertyHelper::UpdateObjectInspector;
        // The editor shows one object at a time, so one match is enough. It receives the value the
        // operation returned, which may have been corrected, rather than the requested one.
        if (!editorUpdated && editor && editor->object() == helper.object()) {
            editor->setPropertyValue(m_description.name, value.first, value.second);
            editorUpdated = true;
        }
    }
    // The editor was showing none of the changed objects, so update() has to request a refresh
    // instead.
    if (!editorUpdated)
        flags |= PropertyHelper::UpdatePropertyEditor;
    return flags;
}

unsigned PropertyListCommand::setValue(const QVariant &value, bool changed, unsigned subPropertyMask)
{
    return changeValues([&](PropertyHelper &helper, QDesignerFormWindowInterface *fw) {
        return helper.setValue(fw, value, changed, subPropertyMask);
    });
}

unsigned PropertyListCommand::restoreOldValue()
{
    return changeValues([](PropertyHelper &helper, QDesignerFormWindowInterface *fw) {
        return helper.restoreOldValue(fw);
    });
}

unsigned PropertyListCommand::restoreDefaultValue()
{
    return changeValues([](PropertyHelper &helper, QDesignerFormWindowInterface *fw) {
        return helper.restoreDefaultValue(fw);
    });
}

// Merged with the other commands of the same stack step: a macro of many
// property changes reloads the tool windows once, not once per change.
void PropertyListCommand::update(unsigned flags)
{
    QDesignerFormEditorInterface *c = core();
    if (!c)
        return;
    if ((flags & PropertyHelper::UpdateObjectInspector) && c->objectInspector())
        requestInspectorRefresh(formWindow());
    if ((flags & PropertyHelper::UpdatePropertyEditor) && c->propertyEditor())
        requestPropertyEditorObject(formWindow(), nullptr);
}

void PropertyListCommand::refreshPropertyEditor()
{
    if (core())
        requestPropertySheetRefresh(formWindow());
}

void PropertyListCommand::undo()
{
    // The form window is held through a guarded pointer; once it is gone, undo and both redo
    // methods do nothing.
    if (!formWindow())
        return;
    update(restoreOldValue());
    refreshPropertyEditor();
}

// ---------------------------------------------------------------- SetPropertyCommand

SetPropertyCommand::SetPropertyCommand(QDesignerFormWindowInterface *formWindow)
    : PropertyListCommand(formWindow)
{
}

bool SetPropertyCommand::init(QObject *object, const QString &propertyName, const QVariant &newValue)
{
    m_newValue = newValue;
    if (!initList(QList<QObject *>() << object, propertyName))
        return false;
    setDescription();
    return true;
}

bool SetPropertyCommand::init(const QList<QObject *> &objects, const QString &propertyName,
                              const QVariant &newValue, QObject *referenceObject,
                              bool enableSubPropertyHandling)
{
    // The list has to be filled first, because the description and the mask below both use the
    // property name stored with it.
    if (!initList(objects, propertyName, referenceObject))
        return false;
    m_newValue = newValue;
    setDescription();
    if (enableSubPropertyHandling)
        m_subPropertyMask = subPropertyMask(newValue, referenceObject);
    return true;
}

// Finds which parts the user changed on the reference object, so that the others keep the rest. If
// the reference is 100x50 and the new size 120x50, only the width bit is set, and a 30x40 object
// becomes 120x40.
unsigned SetPropertyCommand::subPropertyMask(const QVariant &newValue, QObject *referenceObject)
{
    if (!referenceObject)
        return SubPropertyAll;
    QDesignerPropertySheetExtension *sheet = propertySheet(referenceObject);
    const int index = sheet ? sheet->indexOf(propertyName()) : -1;
    // Without a visible property on the reference there is nothing to compare with, so the whole
    // value is applied.
    if (index == -1 || !sheet->isVisible(index))
        return SubPropertyAll;
    return compareSubProperties(sheet->property(index), newValue);
}

void SetPropertyCommand::setDescription()
{
    if (count() == 1) {
        // The text is built during init, before the first redo, so a rename shows the object's old
        // name.
        const QObject *o = object(0);
        setText(tr("Changed '%1' of '%2'").arg(propertyName(), o ? o->objectName() : QString()));
    } else {
        setText(trN("Changed '%1' of %n objects", count()).arg(propertyName()));
    }
}

int SetPropertyCommand::id() const
{
    return commandId;
}

void SetPropertyCommand::redo()
{
    if (!formWindow())
        return;
    update(setValue(m_newValue, true, m_subPropertyMask));
    refreshPropertyEditor();
}

// Folds a following change of the same property on the same objects into this command. Width 100
// to 110 and then 110 to 120 become one step: the recorded old value stays 100, so a single undo
// goes back to it.
bool SetPropertyCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    QDesignerFormWindowInterface *fw = formWindow();
    // Merging is refused while the form is not dirty, which keeps the two changes as separate undo
    // steps.
    if (!fw || !fw->isDirty())
        return false;
    // The cast relies on the id comparison above.
    const auto *command = static_cast<const SetPropertyCommand *>(other);
    // Commands with different masks stay apart, since each writes other parts of the value.
    if (!description().equals(command->description()) || m_subPropertyMask != command->m_subPropertyMask
        || !canMergeLists(command->propertyHelperList()))
        return false;
    m_newValue = command->m_newValue;
    m_subPropertyMask |= command->m_subPropertyMask;
    return true;
}

// ---------------------------------------------------------------- ResetPropertyCommand

ResetPropertyCommand::ResetPropertyCommand(QDesignerFormWindowInterface *formWindow)
    : PropertyListCommand(formWindow)
{
}

bool ResetPropertyCommand::init(QObject *object, const QString &propertyName)
{
    if (!initList(QList<QObject *>() << object, propertyName))
        return false;
    setDescription();
    return true;
}

bool ResetPropertyCommand::init(const QList<QObject *> &objects, const QString &propertyName,
                                QObject *referenceObject)
{
    if (!initList(objects, propertyName, referenceObject))
        return false;
    setDescription();
    return true;
}

void ResetPropertyCommand::setDescription()
{
    if (count() == 1) {
        const QObject *o = object(0);
        setText(tr("Reset '%1' of '%2'").arg(propertyName(), o ? o->objectName() : QString()));
    } else {
        setText(trN("Reset '%1' of %n objects", count()).arg(propertyName()));
    }
}

void ResetPropertyCommand::redo()
{
    if (!formWindow())
        return;
    // Undo comes from the base class and brings back each recorded value with its changed flag, so
    // a reset can be reversed in full.
    update(restoreDefaultValue());
    refreshPropertyEditor();
}

} // namespace qdesigner_internal
