#ifndef FONTPROPERTYMANAGER_H
#define FONTPROPERTYMANAGER_H

// The designer's own handling of font properties, called by the designer
// property manager at fixed points of its operations: an "Antialiasing"
// sub-property after the seven of the font manager, sub-properties shown as
// modified exactly when the font sets that attribute, the reset of one
// attribute, and display names for font families.

#include "panelforgecomponents4_global.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QFont>

class QtProperty;
class QtVariantPropertyManager;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT FontPropertyManager
{
public:
    // What handleValueChanged() did.
    enum ValueChangedResult { NoMatch = 0, Unchanged = 1, Changed = 2 };

    // Reads the family mapping of the compiled-in resource; a failure is
    // written as a warning and leaves the names unmapped.
    FontPropertyManager();

    using PropertyBoolMap = QMap<QtProperty *, bool>;

    void beforeInitializeProperty(QtProperty *property, int type, PropertyBoolMap &propertyFlags);
    void afterInitializeProperty(QtVariantPropertyManager *vm, QtProperty *property, int type, int enumTypeId);
    // True when the property was a font property known here.
    bool uninitializeProperty(QtProperty *property);
    void propertyDestroyed(QtProperty *property);

    // True when the property is a font sub-property; its attribute is then
    // inherited again.
    bool resetSubProperty(QtVariantPropertyManager *vm, QtProperty *property);
    int handleValueChanged(QtVariantPropertyManager *vm, QtProperty *property, const QVariant &value);
    void beforeSetValue(QtVariantPropertyManager *vm, QtProperty *property, const QVariant &value);

    static bool loadFamilyMappings(QMap<QString, QString> &mappings, QString *errorMessage,
                                   const QString &fileName = QString());

    // The resolve-mask bits that a sub-property position stands for; 0 for
    // a position without an attribute.
    static uint resolveBits(int position);
    static int antialiasingToIndex(QFont::StyleStrategy strategy);
    static QFont::StyleStrategy indexToAntialiasing(int index);

    QStringList familyDisplayNames() const { return m_familyDisplayNames; }
    QMap<QString, QString> familyMappings() const { return m_familyMappings; }
    // A mapping to use instead of the resource (tests).
    void setFamilyMappings(const QMap<QString, QString> &mappings);

private:
    void updateSubPropertyModified(QtProperty *property, const QVariant &value);

    QMap<QtProperty *, QtProperty *> m_propertyToAntialiasing;
    QMap<QtProperty *, QtProperty *> m_antialiasingToProperty;
    QMap<QtProperty *, QList<QtProperty *>> m_propertyToSubProperties;
    QMap<QtProperty *, int> m_subPropertyToIndex;
    QMap<QtProperty *, QtProperty *> m_subPropertyToProperty;
    QtProperty *m_createdFontProperty = nullptr;
    QStringList m_antialiasingNames;
    QStringList m_familyDisplayNames;
    QMap<QString, QString> m_familyMappings;
};

} // namespace qdesigner_internal

#endif
