#ifndef DESIGNERPROPERTYMANAGER_H
#define DESIGNERPROPERTYMANAGER_H

// The property manager of the designer's property editor: the toolkit
// types of the variant manager, plus unsigned integers, string lists and
// the three HMI property types whose values are texts (event scripts,
// variable names, file names), the "Length" of texts that can carry a
// binding, and the run-time bindings behind the marker column.

#include "fontpropertymanager.h"
#include "numberfield.h"
#include "qtvariantproperty.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtGui/QFont>

class QDesignerFormEditorInterface;
class QHmiProperty;
class QHmiWidget;

// Empty types that only name the registered property type ids.
struct DesignerHmiEventPropertyType
{
};
struct DesignerHmiVarPropertyType
{
};
struct DesignerHmiFilePropertyType
{
};
struct DesignerDisplayFieldPropertyType
{
};

Q_DECLARE_METATYPE(DesignerHmiEventPropertyType)
Q_DECLARE_METATYPE(DesignerHmiVarPropertyType)
Q_DECLARE_METATYPE(DesignerHmiFilePropertyType)
Q_DECLARE_METATYPE(DesignerDisplayFieldPropertyType)

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT DesignerPropertyManager : public QtVariantPropertyManager
{
    Q_OBJECT
public:
    explicit DesignerPropertyManager(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~DesignerPropertyManager() override;

    // The object the property editor shows. HMI values are read from the
    // property editor's own object at each call; this one serves when the
    // core has no property editor.
    void setObject(QObject *object);
    QObject *object() const { return m_editedObject; }

    static int hmiEventTypeId();
    static int hmiVarTypeId();
    static int hmiFileTypeId();
    // Registered and supported, but no property of it is made: display
    // fields use the variant manager's type.
    static int displayFieldTypeId();

    // True when the property is a font sub-property, which has been reset.
    bool resetFontSubProperty(QtProperty *property);

    // The "Length" sub-property of a property, or null.
    QtProperty *lengthProperty(const QtProperty *property) const;

    // What the number field of a property takes (numberfield.h): the range
    // of its value's type and attributes, within what the widget's
    // property holds on the panel by its type word. An edge of the widget
    // keeps the other edges within their type word's range and no size
    // below 0, as the property sheet moves them (a new left or top moves the
    // widget with its size; a new right, bottom, width or height moves that
    // edge).
    NumberRule numberRule(const QtProperty *property) const;

    using QtVariantPropertyManager::valueType;
    bool isPropertyTypeSupported(int propertyType) const override;
    int valueType(int propertyType) const override;
    QStringList attributes(int propertyType) const override;
    int attributeType(int propertyType, const QString &attribute) const override;

    QVariant value(const QtProperty *property) const override;
    QVariant attributeValue(const QtProperty *property, const QString &attribute) const override;

    void editDynamicProperty(QtProperty *property) override;
    bool supportsDynamicProperty(const QtProperty *property) const override;
    bool isDynamicPropertyEmpty(const QtProperty *property) const override;

    FontPropertyManager &fontManager() { return m_fontManager; }

public Q_SLOTS:
    void setAttribute(QtProperty *property, const QString &attribute, const QVariant &value) override;
    void setValue(QtProperty *property, const QVariant &value) override;

Q_SIGNALS:
    // Every accepted value, the third argument always true.
    void valueChanged(QtProperty *property, const QVariant &value, bool enableSubPropertyHandling);

protected:
    QIcon valueIcon(const QtProperty *property) const override;
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    void slotValueChanged(QtProperty *property, const QVariant &value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    QHmiWidget *hmiWidget() const;
    bool readHmiProperty(const QtProperty *property, QHmiProperty &hmi) const;
    void writeHmiProperty(const QtProperty *property, const QHmiProperty &hmi);
    void markFormDirty();
    void setLengthValue(QtProperty *length, int value);
    NumberRule geometryRule(const QString &name, const NumberRule &rule) const;

    QMap<QtProperty *, bool> m_propertyFlags;
    QMap<const QtProperty *, uint> m_uintValues;
    QMap<const QtProperty *, QStringList> m_stringListValues;
    QMap<const QtProperty *, int> m_validationModes;
    QMap<const QtProperty *, QFont> m_stringFonts;
    FontPropertyManager m_fontManager;
    QMap<const QtProperty *, QString> m_hmiEventValues;
    QMap<const QtProperty *, QString> m_hmiVarValues;
    QMap<const QtProperty *, QString> m_hmiFileValues;
    QMap<const QtProperty *, QtProperty *> m_propertyToLength;
    QMap<const QtProperty *, QtProperty *> m_lengthToProperty;
    QDesignerFormEditorInterface *m_core;
    QPointer<QObject> m_editedObject;
};

} // namespace qdesigner_internal

#endif
