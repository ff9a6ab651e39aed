#ifndef QDESIGNER_PROPERTYCOMMAND_H
#define QDESIGNER_PROPERTYCOMMAND_H

#include "qdesigner_command.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

class QDesignerPropertySheetExtension;

namespace qdesigner_internal {

// Properties whose change needs more than a write through the sheet.
enum SpecialProperty {
    SP_None,
    SP_ObjectName,    // "objectName", "hmi_name"
    SP_Geometry,      // "geometry"
    SP_MinimumSize,   // "minimumSize"
    SP_MaximumSize,   // "maximumSize"
    SP_HmiGeometry    // the six HMI position values
};

PANELFORGE4_EXPORT SpecialProperty getSpecialProperty(const QString &propertyName);

// Parts of a composite value, for changing some of them on several objects.
enum SubPropertyMask : unsigned {
    SubPropertyAll = 0xFFFFFFFFu,
    // QRect
    SubPropertyX = 0x1, SubPropertyY = 0x2, SubPropertyWidth = 0x4, SubPropertyHeight = 0x8,
    // QSizePolicy
    SubPropertyHorizontalPolicy = 0x1, SubPropertyHorizontalStretch = 0x2,
    SubPropertyVerticalPolicy = 0x4, SubPropertyVerticalStretch = 0x8,
    // QFont (the font's own resolve bits)
    SubPropertyFontFamily = 0x1, SubPropertyFontPointSize = 0x2, SubPropertyFontStyleStrategy = 0x8,
    SubPropertyFontBold = 0x10, SubPropertyFontItalic = 0x20, SubPropertyFontUnderline = 0x40,
    SubPropertyFontStrikeOut = 0x100, SubPropertyFontKerning = 0x800
};

// The mask of the parts in which two values of one type differ; the whole
// mask for types without parts or values of different types.
PANELFORGE4_EXPORT unsigned compareSubProperties(const QVariant &a, const QVariant &b);
// `oldValue` with the parts named in `mask` taken from `newValue`; a font
// also counts as changed when any of its parts is set.
PANELFORGE4_EXPORT QVariant applySubProperties(const QVariant &oldValue, const QVariant &newValue,
                                               unsigned mask, bool *changed);

// One object of a property command: its sheet, the property's index in it
// and the value before the command.
class PANELFORGE4_EXPORT PropertyHelper
{
public:
    enum ObjectType { OT_Widget, OT_FreeAction, OT_AssociatedAction, OT_Object };
    enum UpdateFlags { UpdatePropertyEditor = 0x1, UpdateObjectInspector = 0x2 };

    using Value = QPair<QVariant, bool>;

    PropertyHelper(QObject *object, SpecialProperty specialProperty,
                   QDesignerPropertySheetExtension *sheet, int index);

    QObject *object() const { return m_object.data(); }
    SpecialProperty specialProperty() const { return m_specialProperty; }
    ObjectType objectType() const { return m_objectType; }
    QDesignerPropertySheetExtension *sheet() const { return m_sheet; }
    int index() const { return m_index; }
    QVariant oldValue() const { return m_oldValue; }
    void setOldValue(const QVariant &value) { m_oldValue = value; }
    bool oldChanged() const { return m_oldChanged; }

    Value setValue(QDesignerFormWindowInterface *formWindow, const QVariant &value, bool changed,
                   unsigned subPropertyMask);
    Value restoreOldValue(QDesignerFormWindowInterface *formWindow);
    Value restoreDefaultValue(QDesignerFormWindowInterface *formWindow);

private:
    Value applyValue(QDesignerFormWindowInterface *formWindow, const QVariant &valueBefore,
                     const Value &newValue);
    Value finishWrite(QDesignerFormWindowInterface *formWindow, const QVariant &valueBefore,
                      const Value &newValue);
    QVariant mainContainerCorrection(QDesignerFormWindowInterface *formWindow,
                                     const QVariant &value) const;
    QVariant defaultValue(QDesignerFormWindowInterface *formWindow) const;

    SpecialProperty m_specialProperty;
    QPointer<QObject> m_object;
    ObjectType m_objectType;
    QDesignerPropertySheetExtension *m_sheet;
    int m_index;
    QVariant m_oldValue;
    bool m_oldChanged;
};

// A change of one property (by its sheet name) on one or several objects.
class PANELFORGE4_EXPORT PropertyListCommand : public QDesignerFormWindowCommand
{
public:
    explicit PropertyListCommand(QDesignerFormWindowInterface *formWindow);

    QString propertyName() const { return m_description.name; }
    SpecialProperty specialProperty() const { return m_description.specialProperty; }

    QObject *object(int index = 0) const;
    QVariant oldValue(int index = 0) const;
    void setOldValue(const QVariant &value, int index = 0);

    // Adds an object whose sheet has the property and whose description
    // matches the command's; a name is set on one object only.
    bool add(QObject *object, const QString &propertyName);
    // The reference object fixes the description; other objects that do not
    // fit are left out. False when nothing was added.
    bool initList(const QList<QObject *> &objects, const QString &propertyName,
                  QObject *referenceObject = nullptr);

    void undo() override;

    int count() const { return int(m_propertyHelperList.size()); }

protected:
    struct PropertyDescription
    {
        bool equals(const PropertyDescription &other) const;

        QString name;
        QString group;
        int valueType = QMetaType::UnknownType;
        SpecialProperty specialProperty = SP_None;
    };

    const PropertyDescription &description() const { return m_description; }
    const QList<PropertyHelper> &propertyHelperList() const { return m_propertyHelperList; }
    bool canMergeLists(const QList<PropertyHelper> &other) const;

    unsigned setValue(const QVariant &value, bool changed, unsigned subPropertyMask);
    unsigned restoreOldValue();
    unsigned restoreDefaultValue();
    void update(unsigned flags);

    // Lets the property editor reload its sheet after a change.
    void refreshPropertyEditor();

private:
    template <class Operation>
    unsigned changeValues(Operation operation);

    PropertyDescription m_description;
    QList<PropertyHelper> m_propertyHelperList;
};

class PANELFORGE4_EXPORT SetPropertyCommand : public PropertyListCommand
{
public:
    explicit SetPropertyCommand(QDesignerFormWindowInterface *formWindow);

    bool init(QObject *object, const QString &propertyName, const QVariant &newValue);
    bool init(const QList<QObject *> &objects, const QString &propertyName,
              const QVariant &newValue, QObject *referenceObject = nullptr,
              bool enableSubPropertyHandling = true);

    QVariant newValue() const { return m_newValue; }
    void setNewValue(const QVariant &value) { m_newValue = value; }
    unsigned subPropertyMask() const { return m_subPropertyMask; }

    int id() const override;
    void redo() override;
    bool mergeWith(const QUndoCommand *other) override;

protected:
    unsigned subPropertyMask(const QVariant &newValue, QObject *referenceObject);
    void setDescription();

private:
    QVariant m_newValue;
    unsigned m_subPropertyMask = SubPropertyAll;
};

class PANELFORGE4_EXPORT ResetPropertyCommand : public PropertyListCommand
{
public:
    explicit ResetPropertyCommand(QDesignerFormWindowInterface *formWindow);

    bool init(QObject *object, const QString &propertyName);
    bool init(const QList<QObject *> &objects, const QString &propertyName,
              QObject *referenceObject = nullptr);

    void redo() override;
    bool mergeWith(const QUndoCommand *) override { return false; }

protected:
    void setDescription();
};

} // namespace qdesigner_internal

#endif
