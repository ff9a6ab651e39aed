#ifndef QDESIGNER_PROPERTYSHEET_H
#define QDESIGNER_PROPERTYSHEET_H

#include "panelforge4_global.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionfactory.h"

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QVariant>

class QDesignerFormEditorInterface;
class QDesignerPropertySheetPrivate;
class QExtensionManager;

namespace qdesigner_internal {
class FormWindowBase;
}

// The editable properties of an object on a screen. Index 0 is the hidden
// pseudo-property "geometry" (the object's rectangle, right and bottom
// inclusive); index 1 and up are the object's dynamic properties in the
// order it acquired them: for an HMI widget its "hmi_" properties, each a
// QHmiProperty whose caption and group the sheet shows.
//
// Writing a position property ("hmi_left", "hmi_top", "hmi_right",
// "hmi_bottom", "hmi_width", "hmi_height") or "geometry" moves the widget
// and rewrites all six; "hmi_width" is right minus left, one less than the
// width in pixels. The screen window stays at the origin of its container
// while its position values keep the requested place. Writing "hmi_name"
// renames the object.
//
// The sheet's list of entries is fixed when it is made (later dynamic
// properties join through addDynamicProperty()); no entry is ever removed.
class PANELFORGE4_EXPORT QDesignerPropertySheet : public QObject, public QDesignerPropertySheetExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)
public:
    explicit QDesignerPropertySheet(QObject *object, QObject *parent = nullptr);
    ~QDesignerPropertySheet() override;

    int indexOf(const QString &name) const override;
    int count() const override;
    QString propertyName(int index) const override;
    QString propertyGroup(int index) const override;
    void setPropertyGroup(int index, const QString &group) override;
    virtual QString propertyCaption(int index) const;
    bool hasReset(int index) const override;
    bool reset(int index) override;
    bool isAttribute(int index) const override;
    void setAttribute(int index, bool attribute) override;
    bool isVisible(int index) const override;
    void setVisible(int index, bool visible) override;
    QVariant property(int index) const override;
    void setProperty(int index, const QVariant &value) override;
    bool isChanged(int index) const override;
    void setChanged(int index, bool changed) override;
    virtual bool dynamicPropertiesAllowed() const;
    virtual int addDynamicProperty(const QString &propertyName, const QVariant &value);
    virtual bool removeDynamicProperty(int index);
    virtual bool isDynamicProperty(int index) const;
    virtual bool canAddDynamicProperty(const QString &propertyName) const;
    virtual bool isEnabled(int index) const;

    // Stores `value` into the object's property `name`: through the held
    // QHmiProperty's own conversion when there is one (a whole QHmiProperty
    // given as the value, as undo and reset hand back, gives its value).
    void setHmiProperty(QString name, const QVariant &value);
    // Places the widget at `rect` (the screen window at the origin, with the
    // rectangle's size) and rewrites the six position values from it.
    void changeGeometryProperty(const QRect &rect);
    // Moves `rect` as writing `value` to the position property `name` moves
    // the widget's rectangle: left and top keep the size, right and bottom
    // move their edge, width and height the right or bottom edge. False,
    // with `rect` as it was, for any other name.
    static bool movePositionValue(QRect &rect, const QString &name, const QVariant &value);

    bool isAdditionalProperty(int index) const;
    bool isDynamic(int index) const;
    bool isFakeProperty(int index) const;
    bool isFakeLayoutProperty(int index) const;
    bool isDefaultDynamicProperty(int index) const;
    void setFakeProperty(int index, const QVariant &value);
    void clearFakeProperties();
    int createFakeProperty(const QString &propertyName, const QVariant &value = QVariant());
    QVariant resolvePropertyValue(int index, const QVariant &value) const;
    QVariant metaProperty(int index) const;
    qdesigner_internal::FormWindowBase *formWindowBase() const;

    static int objectTypeFromObject(const QObject *object);
    static bool internalDynamicPropertiesEnabled();
    static void setInternalDynamicPropertiesEnabled(bool enabled);

    QObject *object() const;
    QDesignerFormEditorInterface *core() const;

private:
    Q_DISABLE_COPY(QDesignerPropertySheet)
    friend class QDesignerPropertySheetPrivate;
    QDesignerPropertySheetPrivate *d;
};

// Creates and caches one property sheet per object under the identifier
// "com.orvane.Qt.StaVio.PropertySheet" (every other identifier gives null).
// A concrete factory supplies createPropertySheet(), which makes the
// factory (the given parent) the sheet's parent. When an object goes, the
// factory forgets its sheet; the sheet lives on as the factory's child.
class PANELFORGE4_EXPORT QDesignerAbstractPropertySheetFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit QDesignerAbstractPropertySheetFactory(QExtensionManager *parent = nullptr);
    ~QDesignerAbstractPropertySheetFactory() override;

    QObject *extension(QObject *object, const QString &iid) const override;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override;
    virtual QObject *createPropertySheet(QObject *object, QObject *parent) const = 0;

private:
    QString m_sheetId;
};

#endif
