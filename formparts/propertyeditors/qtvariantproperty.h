/*
 * Callers pass a type id to the manager's addProperty and get back a QtVariantProperty, a handle
 * whose reads and writes go to that manager. Writes enter through setValue and setAttribute, and
 * the manager announces changes through valueChanged and attributeChanged. Its private slots are
 * the entry for changes that arrive with concrete C++ types, such as int, QDate or QRectF, rather
 * than as QVariant. The factory is connected to a manager first and then creates editor widgets
 * for that manager's properties.
 */
#ifndef QTVARIANTPROPERTY_H
#define QTVARIANTPROPERTY_H

// One manager for every kind of property, chosen by a type id, with values
// and attributes carried as QVariant; and the editor factory for its
// properties. Type ids are the toolkit's QMetaType ids plus five ids
// registered on first use.

#include "qtpropertymanager.h"

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>
#include <QtGui/QIcon>

#include <memory>

// The alias has no comma, so it can be passed as a single macro argument, which QMap<int, QIcon>
// cannot. To the compiler both are one type, but string-based signal and slot connections compare
// the spelling, so the two are not interchangeable there.
typedef QMap<int, QIcon> QtIconMap;

// Empty value types that only name the registered property type ids.
struct QtGroupPropertyType
{
};
struct QtEnumPropertyType
{
};
struct QtFlagPropertyType
{
};
struct QtDisplayFieldPropertyType
{
};

// These must stay at global scope, after the structs are complete and before the first use of
// their ids. Ids of such custom types are assigned at run time and can differ between runs, so
// never store them in files.
Q_DECLARE_METATYPE(QtGroupPropertyType)
Q_DECLARE_METATYPE(QtEnumPropertyType)
Q_DECLARE_METATYPE(QtFlagPropertyType)
Q_DECLARE_METATYPE(QtDisplayFieldPropertyType)

class QtVariantPropertyManager;
class QtVariantPropertyPrivate;

// A property of the variant manager; every operation asks that manager.
class PANELFORGECOMPONENTS4_EXPORT QtVariantProperty : public QtProperty
{
public:
    // Defined out of line because unique_ptr needs the complete private class to delete it, and
    // here that class is only forward declared.
    ~QtVariantProperty() override;

    QVariant value() const;
    QVariant attributeValue(const QString &attribute) const;
    int valueType() const;
    int propertyType() const;

    void setValue(const QVariant &value);
    void setAttribute(const QString &attribute, const QVariant &value);

protected:
    // Being protected, this keeps outside code from constructing a property directly; the manager
    // gets in through the friend declaration below.
    explicit QtVariantProperty(QtVariantPropertyManager *manager);

private:
    friend class QtVariantPropertyManager;
    std::unique_ptr<QtVariantPropertyPrivate> d_ptr;
    Q_DISABLE_COPY(QtVariantProperty)
};

class QtVariantPropertyManagerPrivate;

class PANELFORGECOMPONENTS4_EXPORT QtVariantPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtVariantPropertyManager(QObject *parent = nullptr);
    ~QtVariantPropertyManager() override;

    // This declaration hides an inherited addProperty, so a call through this class has to give a
    // type id.
    virtual QtVariantProperty *addProperty(int propertyType, const QString &name = QString());

    int propertyType(const QtProperty *property) const;
    int valueType(const QtProperty *property) const;
    QtVariantProperty *variantProperty(const QtProperty *property) const;

    virtual bool isPropertyTypeSupported(int propertyType) const;
    // Overloaded with the version taking a property: a literal 0 selects this one, nullptr the
    // other. A subclass that overrides only this one hides the other unless it adds a using
    // declaration.
    virtual int valueType(int propertyType) const;
    // Attribute names and types depend on the type id alone, so two properties of one type share
    // them; only the attribute values belong to a single property.
    virtual QStringList attributes(int propertyType) const;
    virtual int attributeType(int propertyType, const QString &attribute) const;

    virtual QVariant value(const QtProperty *property) const;
    virtual QVariant attributeValue(const QtProperty *property, const QString &attribute) const;

    // These are run-time calls, not constants, so their results cannot serve as case labels;
    // compare them with if.
    static int enumTypeId();
    static int flagTypeId();
    static int groupTypeId();
    static int displayFieldTypeId();
    static int iconMapTypeId();

public Q_SLOTS:
    virtual void setValue(QtProperty *property, const QVariant &val);
    virtual void setAttribute(QtProperty *property, const QString &attribute, const QVariant &value);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QVariant &val);
    void attributeChanged(QtProperty *property, const QString &attribute, const QVariant &val);

protected:
    bool hasValue(const QtProperty *property) const override;
    QString valueText(const QtProperty *property) const override;
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;
    // Takes no type id, so the one given to addProperty cannot arrive here as an argument.
    QtProperty *createProperty() override;

private Q_SLOTS:
    // The overloads differ only in their value parameters, so a pointer-to-member connection must
    // select one explicitly, for example with qOverload.
    void slotValueChanged(QtProperty *property, int val);
    void slotRangeChanged(QtProperty *property, int min, int max);
    void slotSingleStepChanged(QtProperty *property, int step);
    void slotValueChanged(QtProperty *property, double val);
    void slotRangeChanged(QtProperty *property, double min, double max);
    void slotSingleStepChanged(QtProperty *property, double step);
    void slotDecimalsChanged(QtProperty *property, int prec);
    // In a direct call a string literal would select this overload, since pointer to bool is a
    // standard conversion and beats the one to QString; wrap such text in QString first.
    void slotValueChanged(QtProperty *property, bool val);
    void slotValueChanged(QtProperty *property, const QString &val);
    void slotRegExpChanged(QtProperty *property, const QRegularExpression &regExp);
    void slotValueChanged(QtProperty *property, const QDate &val);
    void slotRangeChanged(QtProperty *property, const QDate &min, const QDate &max);
    void slotValueChanged(QtProperty *property, const QTime &val);
    void slotValueChanged(QtProperty *property, const QDateTime &val);
    void slotValueChanged(QtProperty *property, const QKeySequence &val);
    void slotValueChanged(QtProperty *property, const QChar &val);
    void slotValueChanged(QtProperty *property, const QLocale &val);
    void slotValueChanged(QtProperty *property, const QPoint &val);
    void slotValueChanged(QtProperty *property, const QPointF &val);
    void slotValueChanged(QtProperty *property, const QSize &val);
    void slotRangeChanged(QtProperty *property, const QSize &min, const QSize &max);
    void slotValueChanged(QtProperty *property, const QSizeF &val);
    void slotRangeChanged(QtProperty *property, const QSizeF &min, const QSizeF &max);
    void slotValueChanged(QtProperty *property, const QRect &val);
    void slotConstraintChanged(QtProperty *property, const QRect &val);
    void slotValueChanged(QtProperty *property, const QRectF &val);
    void slotConstraintChanged(QtProperty *property, const QRectF &val);
    void slotValueChanged(QtProperty *property, const QColor &val);
    void slotEnumNamesChanged(QtProperty *property, const QStringList &enumNames);
    void slotEnumIconsChanged(QtProperty *property, const QMap<int, QIcon> &enumIcons);
    void slotValueChanged(QtProperty *property, const QSizePolicy &val);
    void slotValueChanged(QtProperty *property, const QFont &val);
    void slotValueChanged(QtProperty *property, const QCursor &val);
    void slotFlagNamesChanged(QtProperty *property, const QStringList &flagNames);
    void slotDisplayFieldChanged(QtProperty *property, const QStringList &fields);
    void slotValueChanged(QtProperty *property, const QStringList &val);
    void slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void slotPropertyRemoved(QtProperty *property, QtProperty *parent);

private:
    friend class QtVariantPropertyManagerPrivate;
    // Lets the factory reach the manager's private data as well as its protected members.
    friend class QtVariantEditorFactory;
    std::unique_ptr<QtVariantPropertyManagerPrivate> d_ptr;
    Q_DISABLE_COPY(QtVariantPropertyManager)
};

class QtVariantEditorFactoryPrivate;

// Editors for the properties of variant managers: each is made by the typed
// factory of the property's type id for the typed property behind it.
class PANELFORGECOMPONENTS4_EXPORT QtVariantEditorFactory : public QtAbstractEditorFactory<QtVariantPropertyManager>
{
    Q_OBJECT
public:
    explicit QtVariantEditorFactory(QObject *parent = nullptr);
    ~QtVariantEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtVariantPropertyManager *manager) override;
    // On its own this overload would hide the createEditor inherited from
    // QtAbstractEditorFactoryBase; the using declaration above keeps that one visible and public.
    QWidget *createEditor(QtVariantPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    // Counterpart of connectPropertyManager: a connection added there needs its removal here, or
    // the factory would keep reacting to a manager it has let go.
    void disconnectPropertyManager(QtVariantPropertyManager *manager) override;

private:
    std::unique_ptr<QtVariantEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtVariantEditorFactory)
};

#endif
