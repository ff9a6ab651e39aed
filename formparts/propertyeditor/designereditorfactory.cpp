/*
 * Builds the in-place editor for a property, remembers which editor shows which property, and
 * carries values between the two. createEditor picks a widget by property type, fills it, records
 * it in the EditorMap of its kind and connects its change signal; types without a branch here go
 * to the base factory. An edit reaches storeValue through the slot of its kind, which finds the
 * property by sender(). A change in the manager comes back through slotValueChanged or
 * slotAttributeChanged. slotEditorDestroyed takes an editor out of its map again, so that no later
 * change is pushed into a dead widget.
 */
#include "designereditorfactory.h"

#include "designerpropertymanager.h"
#include "displayfieldeditor.h"
#include "hmieventeditor.h"
#include "hmivareditor.h"
#include "numberfield.h"
#include "qtpropertybrowserutils.h"
#include "texteditor.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFont>

namespace qdesigner_internal {

namespace {

const QLatin1String validationModeAttribute("validationMode");
const QLatin1String fontAttribute("font");

// The types that share NumberSpinBox. Creation, attribute changes and value changes all ask here,
// so a number type added to this list also needs its conversion in numberValue.
bool isNumberType(int type)
{
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Double;
}

// What a number field of the property takes: the designer manager knows
// the widget's declared types.
NumberRule numberRuleOf(QtVariantPropertyManager *manager, QtProperty *property)
{
    // The cast fails for a manager of another class, and the rule then comes from ofProperty
    // alone, without the widget's part.
    if (auto *designer = qobject_cast<DesignerPropertyManager *>(manager))
        return designer->numberRule(property);
    return NumberRule::ofProperty(manager, property);
}

// A number field's value in the type of the property.
QVariant numberValue(int type, double value)
{
    // The field reports a double whatever the property holds, and the cast drops the fraction:
    // 12.9 for an Int property is stored as 12. A Double passes through as it is.
    if (type == QMetaType::Int)
        return QVariant(int(value));
    if (type == QMetaType::UInt)
        return QVariant(uint(value));
    return QVariant(value);
}

} // namespace

// The three maps describe the same set of editors and change together, here and in drop. The
// Editor pointer becomes a QObject pointer while the editor is alive, which gives the key that its
// destroyed signal carries later.
template <class Editor>
void DesignerEditorFactory::EditorMap<Editor>::record(QtProperty *property, Editor *editor)
{
    propertyToEditors[property].append(editor);
    editorToProperty.insert(editor, property);
    editors.insert(editor, editor);
}

// Returns false and changes nothing when the object is not in this map, which lets
// slotEditorDestroyed try one kind after another. With two editors open on a property, the first
// drop leaves a list of one and the second removes the property's entry altogether.
template <class Editor>
bool DesignerEditorFactory::EditorMap<Editor>::drop(QObject *object)
{
    const auto it = editorToProperty.find(object);
    if (it == editorToProperty.end())
        return false;
    QtProperty *property = it.value();
    // When destroyed is emitted the Editor part of the object is already gone and a qobject_cast
    // would fail, so the typed pointer comes from the map. It is only compared with the list
    // entries, never dereferenced.
    Editor *editor = editors.take(object);
    const auto listIt = propertyToEditors.find(property);
    if (listIt != propertyToEditors.end()) {
        listIt.value().removeAll(editor);
        // An empty list is not kept, because the property may be deleted later and its address
        // would stay behind as a key.
        if (listIt.value().isEmpty())
            propertyToEditors.erase(listIt);
    }
    editorToProperty.erase(it);
    return true;
}

DesignerEditorFactory::DesignerEditorFactory(QDesignerFormEditorInterface *core, QObject *parent)
    : QtVariantEditorFactory(parent), m_core(core)
{
}

DesignerEditorFactory::~DesignerEditorFactory() = default;

// Counts for text editors made from now on; those already open keep the spacing they were given in
// createTextEditor.
void DesignerEditorFactory::setSpacing(int spacing)
{
    m_spacing = spacing;
}

void DesignerEditorFactory::setFormWindow(FormWindowBase *formWindow)
{
    m_formWindow = formWindow;
}

QList<QWidget *> DesignerEditorFactory::editorsOf(QtProperty *property) const
{
    QList<QWidget *> result;
    // The maps are different template types, hence the generic lambda. value() yields an empty
    // list for a property without editors of a kind and, unlike operator[], adds no key.
    auto collect = [&](const auto &map) {
        for (auto *editor : map.propertyToEditors.value(property))
            result.append(editor);
    };
    collect(m_stringEditors);
    collect(m_numberEditors);
    collect(m_stringListEditors);
    collect(m_hmiEventEditors);
    collect(m_hmiVarEditors);
    collect(m_hmiFileEditors);
    collect(m_displayFieldEditors);
    return result;
}

// Each connection made here has its counterpart in disconnectPropertyManager. The base call has to
// stay, as the editors left to the base factory depend on its own connections.
void DesignerEditorFactory::connectPropertyManager(QtVariantPropertyManager *manager)
{
    connect(manager, &QtVariantPropertyManager::attributeChanged, this, &DesignerEditorFactory::slotAttributeChanged);
    connect(manager, &QtVariantPropertyManager::valueChanged, this, &DesignerEditorFactory::slotValueChanged);
    connect(manager, &QtAbstractPropertyManager::propertyChanged, this, &DesignerEditorFactory::slotPropertyChanged);
    QtVariantEditorFactory::connectPropertyManager(manager);
}

// Mirrors connectPropertyManager signal by signal. A connection missing here would let a manager
// that was taken from the factory go on reaching its editors.
void DesignerEditorFactory::disconnectPropertyManager(QtVariantPropertyManager *manager)
{
    disconnect(manager, &QtVariantPropertyManager::attributeChanged, this,
               &DesignerEditorFactory::slotAttributeChanged);
    disconnect(manager, &QtVariantPropertyManager::valueChanged, this, &DesignerEditorFactory::slotValueChanged);
    disconnect(manager, &QtAbstractPropertyManager::propertyChanged, this,
               &DesignerEditorFactory::slotPropertyChanged);
    QtVariantEditorFactory::disconnectPropertyManager(manager);
}

// The text is set before the caller connects textChanged, so filling the editor is not taken for
// an edit. The caller must also record the editor, since only a recorded one gets later values and
// is found by its slot.
TextEditor *DesignerEditorFactory::createTextEditor(QWidget *parent, int mode, const QString &text)
{
    auto *editor = new TextEditor(m_core, parent);
    editor->setText(text);
    editor->setSpacing(m_spacing);
    editor->setTextPropertyValidationMode(static_cast<TextPropertyValidationMode>(mode));
    connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
    return editor;
}

// Branches on the property type and not on the value type, because event, variable and file
// properties all hold a QString and could not be told apart by it. Editors made here are filled
// before their change signal is connected, so opening one stores nothing.
QWidget *DesignerEditorFactory::createEditor(QtVariantPropertyManager *manager, QtProperty *property,
                                             QWidget *parent)
{
    const int type = manager->propertyType(property);
    const QVariant value = manager->value(property);

    if (type == QMetaType::Bool) {
        QWidget *editor = QtVariantEditorFactory::createEditor(manager, property, parent);
        // The box stands without its text, in line with the designer manager, whose valueText is
        // empty for a Bool. The cast covers a base factory that returns null or another widget.
        if (auto *boolEdit = qobject_cast<QtBoolEdit *>(editor))
            boolEdit->setTextVisible(false);
        return editor;
    }
    if (isNumberType(type)) {
        auto *editor = new NumberSpinBox(parent);
        editor->setSubject(property->displayName());
        // The rule goes in ahead of the number, so that the number meets the property's own range
        // and not the one the field started with.
        editor->setRule(numberRuleOf(manager, property));
        editor->setNumber(value.toDouble());
        m_numberEditors.record(property, editor);
        connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        connect(editor, &NumberSpinBox::valueChanged, this, &DesignerEditorFactory::slotNumberChanged);
        return editor;
    }
    if (type == QMetaType::QString) {
        const int mode = manager->attributeValue(property, validationModeAttribute).toInt();
        TextEditor *editor = createTextEditor(parent, mode, value.toString());
        const QVariant font = manager->attributeValue(property, fontAttribute);
        // A manager that knows no font for the property gives a variant of another type, and the
        // editor then keeps its own default font.
        if (font.metaType() == QMetaType::fromType<QFont>())
            editor->setRichTextDefaultFont(font.value<QFont>());
        m_stringEditors.record(property, editor);
        connect(editor, &TextEditor::textChanged, this, &DesignerEditorFactory::slotStringTextChanged);
        return editor;
    }
    if (type == QMetaType::QStringList) {
        auto *editor = new StringListEditorButton(value.toStringList(), parent);
        m_stringListEditors.record(property, editor);
        connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        connect(editor, &StringListEditorButton::stringListChanged, this,
                &DesignerEditorFactory::slotStringListChanged);
        return editor;
    }
    if (type == DesignerPropertyManager::hmiEventTypeId()) {
        auto *editor = new HmiEventEditorButton(value.toString(), parent);
        m_hmiEventEditors.record(property, editor);
        connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        connect(editor, &HmiEventEditorButton::eventCodeChanged, this, &DesignerEditorFactory::slotHmiEventChanged);
        return editor;
    }
    if (type == DesignerPropertyManager::hmiVarTypeId()) {
        auto *editor = new HmiVarEditor(value.toString(), parent);
        m_hmiVarEditors.record(property, editor);
        connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        connect(editor, &HmiVarEditor::varNameChanged, this, &DesignerEditorFactory::slotHmiVarChanged);
        return editor;
    }
    if (type == DesignerPropertyManager::hmiFileTypeId()) {
        auto *editor = new HmiFileEditor(value.toString(), parent);
        m_hmiFileEditors.record(property, editor);
        connect(editor, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        connect(editor, &HmiFileEditor::fileNameChanged, this, &DesignerEditorFactory::slotHmiFileChanged);
        return editor;
    }
    if (type == QtVariantPropertyManager::displayFieldTypeId()) {
        QWidget *editor = QtVariantEditorFactory::createEditor(manager, property, parent);
        // The base factory makes this button; it is recorded so that editorsOf can list it, and
        // nothing is recorded when another widget comes back.
        if (auto *button = qobject_cast<DisplayFieldEditorButton *>(editor)) {
            m_displayFieldEditors.record(property, button);
            connect(button, &QObject::destroyed, this, &DesignerEditorFactory::slotEditorDestroyed);
        }
        return editor;
    }
    return QtVariantEditorFactory::createEditor(manager, property, parent);
}

// Uses the object only as an address, as its derived parts no longer exist. createEditor records
// an editor in one map at most, so the search may end at the first hit.
void DesignerEditorFactory::slotEditorDestroyed(QObject *object)
{
    if (m_hmiEventEditors.drop(object) || m_hmiVarEditors.drop(object) || m_hmiFileEditors.drop(object)
        || m_stringEditors.drop(object) || m_numberEditors.drop(object) || m_stringListEditors.drop(object)) {
        return;
    }
    m_displayFieldEditors.drop(object);
}

void DesignerEditorFactory::slotAttributeChanged(QtProperty *property, const QString &attribute,
                                                 const QVariant &value)
{
    QtVariantPropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    // Any attribute of a number counts as a possible change of range: its name and new value are
    // not looked at, and rule and number are both loaded afresh.
    if (isNumberType(manager->propertyType(property))) {
        // A new range.
        refreshNumberEditors(manager, property, manager->value(property));
        return;
    }
    if (manager->propertyType(property) != QMetaType::QString)
        return;
    // The list is empty while the property is not being edited, and both loops then do nothing.
    // Other text attributes are ignored.
    const QList<TextEditor *> editors = m_stringEditors.propertyToEditors.value(property);
    if (attribute == validationModeAttribute) {
        for (TextEditor *editor : editors)
            editor->setTextPropertyValidationMode(static_cast<TextPropertyValidationMode>(value.toInt()));
    } else if (attribute == fontAttribute) {
        for (TextEditor *editor : editors)
            editor->setRichTextDefaultFont(value.value<QFont>());
    }
}

void DesignerEditorFactory::slotPropertyChanged(QtProperty *)
{
}

void DesignerEditorFactory::slotValueChanged(QtProperty *property, const QVariant &value)
{
    // The change comes from an editor by way of storeValue. Writing it back would disturb the
    // field the user is still typing in, for example by moving the cursor.
    if (m_changingPropertyValue)
        return;
    QtVariantPropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    const int type = manager->propertyType(property);

    if (type == QMetaType::QString) {
        for (TextEditor *editor : m_stringEditors.propertyToEditors.value(property)) {
            // Without the blocker a textChanged sent by setText would run slotStringTextChanged
            // and store the text as if the user had typed it. The other kinds are blocked for the
            // same reason. The loops run over a copy of the list, so the map may change meanwhile.
            const QSignalBlocker blocker(editor);
            editor->setText(value.toString());
        }
    } else if (type == QMetaType::QStringList) {
        for (StringListEditorButton *editor : m_stringListEditors.propertyToEditors.value(property)) {
            const QSignalBlocker blocker(editor);
            editor->setStringList(value.toStringList());
        }
    } else if (isNumberType(type)) {
        refreshNumberEditors(manager, property, value);
    } else if (type == DesignerPropertyManager::hmiEventTypeId()) {
        for (HmiEventEditorButton *editor : m_hmiEventEditors.propertyToEditors.value(property)) {
            const QSignalBlocker blocker(editor);
            editor->setEventCode(value.toString());
        }
    } else if (type == DesignerPropertyManager::hmiVarTypeId()) {
        for (HmiVarEditor *editor : m_hmiVarEditors.propertyToEditors.value(property)) {
            const QSignalBlocker blocker(editor);
            editor->setVarName(value.toString());
        }
    } else if (type == DesignerPropertyManager::hmiFileTypeId()) {
        for (HmiFileEditor *editor : m_hmiFileEditors.propertyToEditors.value(property)) {
            const QSignalBlocker blocker(editor);
            editor->setFileName(value.toString());
        }
    }
}

void DesignerEditorFactory::storeValue(QtProperty *property, const QVariant &value)
{
    QtVariantPropertyManager *manager = managerOf(property);
    QtVariantProperty *variant = manager ? manager->variantProperty(property) : nullptr;
    if (!variant)
        return;
    // Setting the value makes the manager emit valueChanged before setValue returns, and
    // slotValueChanged leaves at once while the flag is up. The flag is not tied to one property:
    // it covers every change announced during this call.
    m_changingPropertyValue = true;
    variant->setValue(value);
    m_changingPropertyValue = false;
}

// Works only inside a slot that an editor's signal has called, since sender() is null otherwise.
// The slots below are such entry points, and each passes the map of its own kind; an editor not
// recorded there is ignored.
template <class Editor>
void DesignerEditorFactory::applyEditorValue(EditorMap<Editor> &map, const QVariant &value)
{
    QObject *object = sender();
    if (!object || !object->isWidgetType())
        return;
    QtProperty *property = map.editorToProperty.value(object, nullptr);
    if (!property)
        return;
    storeValue(property, value);
}

void DesignerEditorFactory::slotStringTextChanged(const QString &text)
{
    QObject *object = sender();
    for (auto it = m_stringEditors.editorToProperty.cbegin(); it != m_stringEditors.editorToProperty.cend(); ++it) {
        if (it.key() == object) {
            // The iterator is not used again once the value is stored, because by then the map may
            // have changed. Keys are unique, so there is no second match to look for.
            storeValue(it.value(), QVariant(text));
            return;
        }
    }
}

// The rule of a geometry field follows the other edges: each value shown
// comes with it.
void DesignerEditorFactory::refreshNumberEditors(QtVariantPropertyManager *manager, QtProperty *property,
                                                 const QVariant &value)
{
    const QList<NumberSpinBox *> editors = m_numberEditors.propertyToEditors.value(property);
    if (editors.isEmpty())
        return;
    // One rule serves all open fields of the property. It is worked out only after the list proved
    // non-empty, as it can take several lookups in the edited widget.
    const NumberRule rule = numberRuleOf(manager, property);
    for (NumberSpinBox *editor : editors) {
        const QSignalBlocker blocker(editor);
        editor->setRule(rule);
        editor->setNumber(value.toDouble());
    }
}

// The property is looked up here first just to learn its type, so that the manager is handed an
// int, uint or double to match. A sender without a recorded property leaves the manager null and
// nothing is stored.
void DesignerEditorFactory::slotNumberChanged(double value)
{
    QObject *object = sender();
    QtProperty *property = m_numberEditors.editorToProperty.value(object, nullptr);
    QtVariantPropertyManager *manager = property ? managerOf(property) : nullptr;
    if (manager)
        applyEditorValue(m_numberEditors, numberValue(manager->propertyType(property), value));
}

void DesignerEditorFactory::slotStringListChanged(const QStringList &list)
{
    applyEditorValue(m_stringListEditors, QVariant(list));
}

void DesignerEditorFactory::slotHmiEventChanged(const QString &text)
{
    applyEditorValue(m_hmiEventEditors, QVariant(text));
}

void DesignerEditorFactory::slotHmiVarChanged(const QString &text)
{
    applyEditorValue(m_hmiVarEditors, QVariant(text));
}

void DesignerEditorFactory::slotHmiFileChanged(const QString &text)
{
    applyEditorValue(m_hmiFileEditors, QVariant(text));
}

void DesignerEditorFactory::slotDisplayFieldChanged(const QStringList &list)
{
    applyEditorValue(m_displayFieldEditors, QVariant(list));
}

} // namespace qdesigner_internal
