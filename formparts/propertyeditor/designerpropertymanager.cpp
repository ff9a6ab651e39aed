/*
 * Stores and announces the values of the designer's properties and ties them to the widget being
 * edited. Unsigned, string-list, event, variable and file values are kept in maps of this class,
 * and having an entry in one marks a property as that kind; other values fall through to the base
 * manager. setValue leads to the two-argument valueChanged, on which slotValueChanged settles
 * fonts and text lengths before it emits the three-argument one. Lengths and bindings are written
 * straight into the QHmiWidget, followed by markFormDirty. initializeProperty sets up the entries
 * and the Length child that uninitializeProperty takes down.
 */
#include "designerpropertymanager.h"

#include "changecolorpropdlg.h"
#include "changenumberpropdlg.h"
#include "changetextpropdlg.h"
#include "propertyeditordialogs.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qhmidynproperty.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
#include "textpropertyeditor.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

namespace qdesigner_internal {

namespace {

const QLatin1String validationModeAttribute("validationMode");
const QLatin1String fontAttribute("font");
const QLatin1String decimalsAttribute("decimals");
const QLatin1String minimumAttribute("minimum");

// The single-line mode of text properties.
constexpr int defaultValidationMode = SingleLineValidation;

// These three types differ only as property types; valueType reports each of them as a QString.
bool isHmiTextType(int type)
{
    return type == DesignerPropertyManager::hmiEventTypeId() || type == DesignerPropertyManager::hmiVarTypeId()
        || type == DesignerPropertyManager::hmiFileTypeId();
}

// Runs one of the binding dialogs; the handed-back binding is the caller's.
template <class Dialog>
int runBindingDialog(Dialog &dialog)
{
    const int result = PropertyEditorDialogs::exec(&dialog);
    // After anything but Accepted nobody takes over a binding the dialog may have built, so it is
    // deleted here. Clearing the pointer keeps the caller from picking up a dead one; deleting
    // null does nothing.
    if (result != QDialog::Accepted) {
        delete dialog.dynProperty;
        dialog.dynProperty = nullptr;
    }
    return result;
}

} // namespace

DesignerPropertyManager::DesignerPropertyManager(QDesignerFormEditorInterface *core, QObject *parent)
    : QtVariantPropertyManager(parent), m_core(core)
{
    // The slot hears the signals emitted by setValue in this class as well as those of the base
    // manager, which gives font and length handling a single place.
    connect(this, &QtVariantPropertyManager::valueChanged, this, &DesignerPropertyManager::slotValueChanged);
    connect(this, &QtAbstractPropertyManager::propertyDestroyed, this,
            &DesignerPropertyManager::slotPropertyDestroyed);
}

DesignerPropertyManager::~DesignerPropertyManager()
{
    // Properties are cleared while this object is still a DesignerPropertyManager. From the base
    // destructor the virtual uninitializeProperty would no longer reach this class, and its maps
    // would already be gone.
    clear();
}

// Counts only while there is no property editor to ask, see hmiWidget.
void DesignerPropertyManager::setObject(QObject *object)
{
    m_editedObject = object;
}

int DesignerPropertyManager::hmiEventTypeId()
{
    // qMetaTypeId registers the type on first use, so the number exists only at run time. That is
    // why these ids are compared with if and cannot be case labels.
    static const int id = qMetaTypeId<DesignerHmiEventPropertyType>();
    return id;
}

int DesignerPropertyManager::hmiVarTypeId()
{
    static const int id = qMetaTypeId<DesignerHmiVarPropertyType>();
    return id;
}

int DesignerPropertyManager::hmiFileTypeId()
{
    static const int id = qMetaTypeId<DesignerHmiFilePropertyType>();
    return id;
}

int DesignerPropertyManager::displayFieldTypeId()
{
    static const int id = qMetaTypeId<DesignerDisplayFieldPropertyType>();
    return id;
}

bool DesignerPropertyManager::resetFontSubProperty(QtProperty *property)
{
    return m_fontManager.resetSubProperty(this, property);
}

// Null for a property that has no Length child.
QtProperty *DesignerPropertyManager::lengthProperty(const QtProperty *property) const
{
    return m_propertyToLength.value(property, nullptr);
}

// ---------------------------------------------------------------- number fields

NumberRule DesignerPropertyManager::numberRule(const QtProperty *property) const
{
    // Narrows in up to three steps: the property's own rule, the range of the type the widget
    // declares under that name, and for edges and sizes the room the other edges leave. A Length
    // field stops after the first step, because its value is held in its owner and not under a
    // name of its own.
    NumberRule rule = NumberRule::ofProperty(this, property);
    QHmiProperty hmi;
    if (!rule.isValid() || m_lengthToProperty.contains(property) || !readHmiProperty(property, hmi))
        return rule;
    return geometryRule(hmi.name, rule.within(NumberRule::ofType(hmi.type)));
}

// Limits an edge or a size so that both edges stay in range. Say edges may run from 0 to 1000,
// left is 100, right is 300 and the incoming rule is no narrower: left may then go from 0 to 800,
// right from 100 to 1000 and width from 0 to 900. Other names get the rule back unchanged.
NumberRule DesignerPropertyManager::geometryRule(const QString &name, const NumberRule &rule) const
{
    // Per axis: the near edge, the far edge and the size.
    static const char *const axes[2][3] = { { "left", "right", "width" }, { "top", "bottom", "height" } };
    QHmiWidget *widget = hmiWidget();
    for (const auto &axis : axes) {
        const int role = name == QLatin1String(axis[0]) ? 0 : name == QLatin1String(axis[1]) ? 1
                       : name == QLatin1String(axis[2]) ? 2 : -1;
        if (role < 0)
            continue;
        QHmiProperty nearEdge, farEdge;
        // Without both edges there is nothing to measure against, and the field keeps the rule it
        // came with.
        if (!widget || !widget->getHmiProperty(QLatin1String(axis[0]), nearEdge)
            || !widget->getHmiProperty(QLatin1String(axis[1]), farEdge))
            return rule;
        // The range that both edges' types can hold, as the two may be declared with different
        // types.
        const NumberRule edges = NumberRule::ofType(farEdge.type).within(NumberRule::ofType(nearEdge.type));
        if (!edges.isValid())
            return rule;
        const double start = nearEdge.value.toDouble();
        // The size is taken from the edges, not from the size property, so it agrees with the
        // values used for the limits.
        const double size = farEdge.value.toDouble() - start;
        switch (role) {
        case 0:
            // Moving the near edge keeps the size, so the far edge moves along and must stay in
            // range too. With a size of 200 and edges from 0 to 1000 the second step allows -200
            // to 800, and the first one cuts that to 0 to 800.
            return rule.within(edges).within(edges.minimum() - size, edges.maximum() - size);
        case 1:
            // The near edge stays put, so the far edge may come down to it, which is size 0, but
            // not pass it.
            return rule.within(edges).within(start, edges.maximum());
        default:
            // The size grows from the near edge: starting at 100 with a limit of 1000 leaves 900.
            return rule.within(0, edges.maximum() - start);
        }
    }
    return rule;
}

// ---------------------------------------------------------------- the edited widget

QHmiWidget *DesignerPropertyManager::hmiWidget() const
{
    QDesignerPropertyEditorInterface *editor = m_core ? m_core->propertyEditor() : nullptr;
    // The editor's object wins whenever there is an editor, even if that object is null. An object
    // that is no QHmiWidget gives null as well, and the callers treat both as having no widget.
    QObject *object = editor ? editor->object() : m_editedObject.data();
    return qobject_cast<QHmiWidget *>(object);
}

// The content of hmi counts only when this returns true. What is filled in is a working copy,
// which reaches the widget through writeHmiProperty.
bool DesignerPropertyManager::readHmiProperty(const QtProperty *property, QHmiProperty &hmi) const
{
    QHmiWidget *widget = hmiWidget();
    return widget && property && widget->getHmiProperty(property->propertyName(), hmi);
}

// Writes past the property command and does not mark the form itself, so callers follow up with
// markFormDirty.
void DesignerPropertyManager::writeHmiProperty(const QtProperty *property, const QHmiProperty &hmi)
{
    if (QHmiWidget *widget = hmiWidget())
        widget->setHmiProperty(property->propertyName(), hmi);
}

// Changes written straight into the widget still make the screen unsaved.
void DesignerPropertyManager::markFormDirty()
{
    QDesignerFormWindowManagerInterface *manager = m_core ? m_core->formWindowManager() : nullptr;
    if (QDesignerFormWindowInterface *formWindow = manager ? manager->activeFormWindow() : nullptr)
        formWindow->setDirty(true);
}

// ---------------------------------------------------------------- types and attributes

bool DesignerPropertyManager::isPropertyTypeSupported(int propertyType) const
{
    // These types are added to those of the base manager. attributes and attributeType ask here
    // first, so an unsupported type has no attributes at all.
    switch (propertyType) {
    case QMetaType::UInt:
    case QMetaType::QStringList:
        return true;
    default:
        break;
    }
    if (isHmiTextType(propertyType) || propertyType == displayFieldTypeId())
        return true;
    return QtVariantPropertyManager::isPropertyTypeSupported(propertyType);
}

// The type in which a value is exchanged, as opposed to the property type. Code that asks for it,
// such as valueText and editDynamicProperty, treats event, variable and file properties like plain
// texts.
int DesignerPropertyManager::valueType(int propertyType) const
{
    switch (propertyType) {
    case QMetaType::UInt:
        return QMetaType::UInt;
    case QMetaType::QStringList:
        return QMetaType::QStringList;
    default:
        break;
    }
    if (isHmiTextType(propertyType))
        return QMetaType::QString;
    return QtVariantPropertyManager::valueType(propertyType);
}

QStringList DesignerPropertyManager::attributes(int propertyType) const
{
    if (!isPropertyTypeSupported(propertyType))
        return QStringList();
    QStringList list = QtVariantPropertyManager::attributes(propertyType);
    // Whatever is listed here must also be known to attributeType, and needs its entry from
    // initializeProperty before setAttribute will store it.
    if (propertyType == QMetaType::QString)
        list << validationModeAttribute << fontAttribute;
    return list;
}

int DesignerPropertyManager::attributeType(int propertyType, const QString &attribute) const
{
    if (!isPropertyTypeSupported(propertyType))
        return 0;
    if (propertyType == QMetaType::QString) {
        if (attribute == validationModeAttribute)
            return QMetaType::Int;
        if (attribute == fontAttribute)
            return QMetaType::QFont;
    }
    return QtVariantPropertyManager::attributeType(propertyType, attribute);
}

// Goes by entry and not by type. A zero or an empty list is still an entry and is returned as
// such; a property without one is left to the base manager.
QVariant DesignerPropertyManager::value(const QtProperty *property) const
{
    const auto uintIt = m_uintValues.constFind(property);
    if (uintIt != m_uintValues.cend())
        return QVariant(uintIt.value());
    const auto listIt = m_stringListValues.constFind(property);
    if (listIt != m_stringListValues.cend())
        return QVariant(listIt.value());
    for (const QMap<const QtProperty *, QString> *map : { &m_hmiEventValues, &m_hmiVarValues, &m_hmiFileValues }) {
        const auto it = map->constFind(property);
        if (it != map->cend())
            return QVariant(it.value());
    }
    return QtVariantPropertyManager::value(property);
}

QVariant DesignerPropertyManager::attributeValue(const QtProperty *property, const QString &attribute) const
{
    if (attribute == validationModeAttribute) {
        const auto it = m_validationModes.constFind(property);
        if (it != m_validationModes.cend())
            return QVariant(it.value());
    } else if (attribute == fontAttribute) {
        const auto it = m_stringFonts.constFind(property);
        if (it != m_stringFonts.cend())
            return QVariant::fromValue(it.value());
    }
    return QtVariantPropertyManager::attributeValue(property, attribute);
}

// The two attributes kept here take exactly their own type without conversion, and a variant of
// another type is dropped. Setting the value already stored emits nothing.
void DesignerPropertyManager::setAttribute(QtProperty *property, const QString &attribute, const QVariant &value)
{
    if (attribute == validationModeAttribute && m_validationModes.contains(property)) {
        if (value.typeId() != QMetaType::Int)
            return;
        const int mode = value.toInt();
        int &stored = m_validationModes[property];
        if (stored == mode)
            return;
        // Stored before the signal, so that a listener asking attributeValue already gets the new
        // mode.
        stored = mode;
        emit attributeChanged(property, attribute, QVariant(mode));
    } else if (attribute == fontAttribute && m_stringFonts.contains(property)) {
        if (value.metaType() != QMetaType::fromType<QFont>())
            return;
        const QFont font = value.value<QFont>();
        QFont &stored = m_stringFonts[property];
        // QFont's comparison leaves out the resolve mask, which tells the attributes set
        // explicitly from those inherited. Two fonts that look alike can differ in it, and that
        // counts as a change too.
        if (stored == font && stored.resolveMask() == font.resolveMask())
            return;
        stored = font;
        emit attributeChanged(property, attribute, value);
    }
    QtVariantPropertyManager::setAttribute(property, attribute, value);
}

// ---------------------------------------------------------------- values

QIcon DesignerPropertyManager::valueIcon(const QtProperty *property) const
{
    return QtVariantPropertyManager::valueIcon(property);
}

QString DesignerPropertyManager::valueText(const QtProperty *property) const
{
    const auto uintIt = m_uintValues.constFind(property);
    if (uintIt != m_uintValues.cend())
        return QString::number(uintIt.value());
    const auto listIt = m_stringListValues.constFind(property);
    // The entries appear on one line, so "a" and "b" read as a;b.
    if (listIt != m_stringListValues.cend())
        return listIt.value().join(QLatin1Char(';'));

    const int type = valueType(property);
    if (type == QMetaType::QString) {
        const auto mode = static_cast<TextPropertyValidationMode>(
            attributeValue(property, validationModeAttribute).toInt());
        return TextPropertyEditor::stringToEditorString(value(property).toString(), mode);
    }
    // The field shows no text for a Bool; setValue puts the base manager's text into the tooltip
    // instead.
    if (type == QMetaType::Bool)
        return QString();
    return QtVariantPropertyManager::valueText(property);
}

// The kinds kept in this class are tried first, and a match ends the call there. They are
// announced even when the new value equals the stored one.
void DesignerPropertyManager::setValue(QtProperty *property, const QVariant &value)
{
    const auto uintIt = m_uintValues.find(property);
    if (uintIt != m_uintValues.end()) {
        QVariant converted = value;
        // A value of another type is accepted if it converts: the text "12" becomes 12, while
        // "abc" fails and leaves the old number without any signal.
        if (converted.typeId() != QMetaType::UInt && !converted.convert(QMetaType::fromType<uint>()))
            return;
        uintIt.value() = converted.toUInt();
        emit QtVariantPropertyManager::valueChanged(property, QVariant(uintIt.value()));
        emit propertyChanged(property);
        return;
    }

    const auto listIt = m_stringListValues.find(property);
    if (listIt != m_stringListValues.end()) {
        QVariant converted = value;
        if (converted.typeId() != QMetaType::QStringList
            && !converted.convert(QMetaType::fromType<QStringList>()))
            return;
        listIt.value() = converted.toStringList();
        emit QtVariantPropertyManager::valueChanged(property, QVariant(listIt.value()));
        emit propertyChanged(property);
        return;
    }

    for (QMap<const QtProperty *, QString> *map : { &m_hmiEventValues, &m_hmiVarValues, &m_hmiFileValues }) {
        const auto it = map->find(property);
        if (it == map->end())
            continue;
        // Unlike the two kinds above, these take nothing but a QString; a number is dropped rather
        // than turned into text.
        if (value.typeId() != QMetaType::QString)
            return;
        it.value() = value.toString();
        emit QtVariantPropertyManager::valueChanged(property, value);
        emit propertyChanged(property);
        return;
    }

    // Told before the base manager stores the value, while the old one can still be read.
    m_fontManager.beforeSetValue(this, property, value);
    QtVariantPropertyManager::setValue(property, value);
    emit propertyChanged(property);

    const int type = valueType(property);
    // The text is read back instead of taken from the argument, so the tooltip shows what was
    // really stored. The parameter hides the method of the same name, hence this->.
    if (type == QMetaType::QString)
        property->setToolTip(this->value(property).toString());
    else if (type == QMetaType::Bool)
        property->setToolTip(QtVariantPropertyManager::valueText(property));

    // A kept property shown for another widget takes that widget's length
    // even where its text is the same.
    if (QtProperty *length = m_propertyToLength.value(property, nullptr)) {
        QHmiProperty hmi;
        if (readHmiProperty(property, hmi))
            setLengthValue(length, hmi.length);
    }
}

void DesignerPropertyManager::setLengthValue(QtProperty *length, int value)
{
    if (QtVariantProperty *lengthProperty = variantProperty(length)) {
        // Skipping an equal value is what ends the round trip with slotValueChanged, which calls
        // back here for the same Length property.
        if (lengthProperty->value().toInt() != value)
            lengthProperty->setValue(value);
    }
}

void DesignerPropertyManager::slotValueChanged(QtProperty *property, const QVariant &value)
{
    // The font manager has found nothing new, so neither the length nor the three-argument signal
    // follows.
    if (m_fontManager.handleValueChanged(this, property, value) == FontPropertyManager::Unchanged)
        return;

    // A Length child was edited. The length is read back after setLength, as the property may
    // settle on another one. Say 3 is typed and it settles on 5: 5 is written and put into the
    // field, which runs this slot again; that pass finds 5 on both sides, writes nothing and
    // stops.
    if (QtProperty *owner = m_lengthToProperty.value(property, nullptr)) {
        QHmiProperty hmi;
        if (readHmiProperty(owner, hmi)) {
            const int before = hmi.length;
            hmi.setLength(value.toInt());
            if (hmi.length != before) {
                writeHmiProperty(owner, hmi);
                markFormDirty();
            }
            setLengthValue(property, hmi.length);
        }
    } else if (QtProperty *length = m_propertyToLength.value(property, nullptr)) {
        // Only the length is written here: the new text reaches the widget
        // through the property command, which must still find the old text
        // to undo to.
        QHmiProperty hmi;
        if (readHmiProperty(property, hmi)) {
            // The new text and a length of 0 are tried on a copy, to learn which length the
            // property then settles on. Only that length is carried over to hmi, which still holds
            // the old text.
            QHmiProperty changed = hmi;
            changed.setValue(value);
            changed.setLength(0);
            if (changed.length != hmi.length) {
                hmi.length = changed.length;
                writeHmiProperty(property, hmi);
                markFormDirty();
            }
            setLengthValue(length, hmi.length);
        }
    }

    // Comes last, so listeners find the length already settled in the widget.
    emit valueChanged(property, value, true);
}

// ---------------------------------------------------------------- life of a property

void DesignerPropertyManager::initializeProperty(QtProperty *property)
{
    m_propertyFlags.insert(property, false);
    const int type = propertyType(property);
    m_fontManager.beforeInitializeProperty(property, type, m_propertyFlags);

    // The entries made here decide how value, setValue and valueText treat the property from now
    // on. A type without its entry would be handed to the base manager, and each one added needs
    // its removal in uninitializeProperty.
    switch (type) {
    case QMetaType::QString:
        m_validationModes.insert(property, defaultValidationMode);
        m_stringFonts.insert(property, QApplication::font());
        break;
    case QMetaType::QStringList:
        m_stringListValues.insert(property, QStringList());
        break;
    case QMetaType::UInt:
        m_uintValues.insert(property, 0u);
        break;
    default:
        if (type == hmiEventTypeId())
            m_hmiEventValues.insert(property, QString());
        else if (type == hmiVarTypeId())
            m_hmiVarValues.insert(property, QString());
        else if (type == hmiFileTypeId())
            m_hmiFileValues.insert(property, QString());
        break;
    }

    QtVariantPropertyManager::initializeProperty(property);
    m_fontManager.afterInitializeProperty(this, property, type, QtVariantPropertyManager::enumTypeId());

    // The decimals attribute belongs to the base manager, so it can be set only once that has
    // initialised the property.
    if (type == QMetaType::Double)
        setAttribute(property, decimalsAttribute, QVariant(6));

    if (type == QMetaType::QString || type == hmiVarTypeId() || type == hmiFileTypeId()) {
        QHmiProperty hmi;
        // Only a property that the widget can bind gets a Length child. Without an edited widget
        // at this moment there is none, and it is not added later.
        if (readHmiProperty(property, hmi) && hmi.supportsDynamic) {
            QtVariantProperty *length =
                addProperty(QMetaType::Int, QCoreApplication::translate("DesignerPropertyManager", "Length"));
            if (length) {
                // Value and minimum are set before the two maps know the child. Otherwise
                // slotValueChanged would take this first value for an edit and turn to the widget.
                length->setValue(hmi.length);
                length->setAttribute(minimumAttribute, QVariant(0));
                m_propertyToLength.insert(property, length);
                m_lengthToProperty.insert(length, property);
                property->addSubProperty(length);
            }
        }
    }
}

void DesignerPropertyManager::uninitializeProperty(QtProperty *property)
{
    m_propertyFlags.remove(property);
    m_validationModes.remove(property);
    m_stringFonts.remove(property);
    m_uintValues.remove(property);
    m_stringListValues.remove(property);
    m_fontManager.uninitializeProperty(property);
    m_hmiEventValues.remove(property);
    m_hmiVarValues.remove(property);
    m_hmiFileValues.remove(property);
    // The pointer is fetched before the delete, since destroying the child runs
    // slotPropertyDestroyed, which already removes both links. The remove that follows then finds
    // nothing, which does no harm.
    if (QtProperty *length = m_propertyToLength.value(property, nullptr)) {
        delete length;
        m_propertyToLength.remove(property);
    }
    QtVariantPropertyManager::uninitializeProperty(property);
}

void DesignerPropertyManager::slotPropertyDestroyed(QtProperty *property)
{
    m_fontManager.propertyDestroyed(property);
    // Reached when a Length child goes, whether with its owner or alone. Unlinking it on both
    // sides keeps the owner from using or deleting a dead pointer. For any other property the
    // lookup fails and nothing happens.
    const auto it = m_lengthToProperty.find(property);
    if (it != m_lengthToProperty.end()) {
        m_propertyToLength.remove(it.value());
        m_lengthToProperty.erase(it);
    }
}

// ---------------------------------------------------------------- bindings

bool DesignerPropertyManager::supportsDynamicProperty(const QtProperty *property) const
{
    QHmiProperty hmi;
    return readHmiProperty(property, hmi) && hmi.supportsDynamic;
}

bool DesignerPropertyManager::isDynamicPropertyEmpty(const QtProperty *property) const
{
    QHmiProperty hmi;
    // A property that cannot be read from the widget counts as having no binding.
    return readHmiProperty(property, hmi) ? hmi.isEmptyDynamicProp() : true;
}

// The binding's dialog by the value's type: colours and texts build a new
// binding (none removes it), every other type edits the binding in place.
// Bindings are counted by the values that name them, so the one replaced
// here goes when nothing names it any more.
void DesignerPropertyManager::editDynamicProperty(QtProperty *property)
{
    QHmiProperty hmi;
    if (!readHmiProperty(property, hmi))
        return;

    QWidget *parent = m_core ? m_core->propertyEditor() : nullptr;
    // By value type, so event, variable and file properties get the text dialog as well.
    const int type = valueType(property);
    int result = QDialog::Rejected;
    if (type == QMetaType::QColor) {
        ChangeColorPropDlg dialog(parent, hmi.dynProperty.data());
        result = runBindingDialog(dialog);
        // A null result from an accepted dialog is assigned like any other and removes the
        // binding.
        if (result == QDialog::Accepted)
            hmi.dynProperty = dialog.dynProperty;
    } else if (type == QMetaType::QString) {
        ChangeTextPropDlg dialog(parent, hmi.dynProperty.data());
        result = runBindingDialog(dialog);
        if (result == QDialog::Accepted)
            hmi.dynProperty = dialog.dynProperty;
    } else {
        ChangeNumberPropDlg dialog(parent, hmi.dynProperty.data());
        result = PropertyEditorDialogs::exec(&dialog);
        if (result == QDialog::Accepted) {
            // A missing binding is created only after the dialog was accepted, so cancelling
            // leaves the property without one. The dialog itself was opened with null in that
            // case.
            if (!hmi.dynProperty)
                hmi.dynProperty = new QHmiDynProperty;
            dialog.updateDynProperty(hmi.dynProperty.data());
        }
    }
    // Cancelling leaves both the widget and the form's unsaved state as they were.
    if (result != QDialog::Accepted)
        return;
    writeHmiProperty(property, hmi);
    markFormDirty();
}

} // namespace qdesigner_internal
