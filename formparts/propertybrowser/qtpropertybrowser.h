#ifndef QTPROPERTYBROWSER_H
#define QTPROPERTYBROWSER_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <memory>

class QtAbstractPropertyManager;
class QtPropertyPrivate;

// One named, nestable entry of a property tree. It carries presentation data
// only; its value lives in the manager that created it.
class PANELFORGECOMPONENTS4_EXPORT QtProperty
{
public:
    virtual ~QtProperty();

    QList<QtProperty *> subProperties() const;
    QtAbstractPropertyManager *propertyManager() const;

    QString toolTip() const;
    QString statusTip() const;
    QString whatsThis() const;
    QString propertyName() const;
    QString propertyCaption() const;
    // The caption when one is set, else the name.
    QString displayName() const;
    bool isEnabled() const;
    bool isModified() const;

    bool hasValue() const;
    QIcon valueIcon() const;
    QString valueText() const;

    bool supportsDynamicProperty() const;
    bool isDynamicPropertyEmpty() const;
    void editDynamicProperty();

    void setToolTip(const QString &text);
    void setStatusTip(const QString &text);
    void setWhatsThis(const QString &text);
    void setPropertyName(const QString &text);
    void setPropertyCaption(const QString &text);
    void setEnabled(bool enable);
    void setModified(bool modified);

    void addSubProperty(QtProperty *property);
    void insertSubProperty(QtProperty *property, QtProperty *afterProperty);
    void removeSubProperty(QtProperty *property);

protected:
    explicit QtProperty(QtAbstractPropertyManager *manager);
    // Makes the owning manager announce a change of this property.
    void notifyChanged();

private:
    Q_DISABLE_COPY(QtProperty)
    friend class QtAbstractPropertyManager;
    std::unique_ptr<QtPropertyPrivate> d_ptr;
};

class QtAbstractPropertyManagerPrivate;

// Owns a set of properties, answers value questions about them and announces
// structural and data changes.
class PANELFORGECOMPONENTS4_EXPORT QtAbstractPropertyManager : public QObject
{
    Q_OBJECT
public:
    explicit QtAbstractPropertyManager(QObject *parent = nullptr);
    ~QtAbstractPropertyManager() override;

    QSet<QtProperty *> properties() const;
    void clear();

    QtProperty *addProperty(const QString &name = QString());

    // Dynamic-property hooks; the designer's property manager overrides them.
    virtual void editDynamicProperty(QtProperty *property);
    virtual bool supportsDynamicProperty(const QtProperty *property) const;
    virtual bool isDynamicPropertyEmpty(const QtProperty *property) const;

Q_SIGNALS:
    void propertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void propertyChanged(QtProperty *property);
    void propertyRemoved(QtProperty *property, QtProperty *parent);
    void propertyDestroyed(QtProperty *property);

protected:
    virtual bool hasValue(const QtProperty *property) const;
    virtual QIcon valueIcon(const QtProperty *property) const;
    virtual QString valueText(const QtProperty *property) const;
    virtual void initializeProperty(QtProperty *property) = 0;
    virtual void uninitializeProperty(QtProperty *property);
    virtual QtProperty *createProperty();

private:
    friend class QtProperty;
    std::unique_ptr<QtAbstractPropertyManagerPrivate> d_ptr;
    Q_DISABLE_COPY(QtAbstractPropertyManager)
};

// The marker shown in the tree browser's marker column for a property that
// can carry a dynamic property: grey while it is empty, red once it is set.
PANELFORGECOMPONENTS4_EXPORT QIcon dynamicMarkerIcon(const QtProperty *property);

class PANELFORGECOMPONENTS4_EXPORT QtAbstractEditorFactoryBase : public QObject
{
    Q_OBJECT
public:
    virtual QWidget *createEditor(QtProperty *property, QWidget *parent) = 0;
    virtual void detachManager(QtAbstractPropertyManager *manager) = 0;

protected:
    explicit QtAbstractEditorFactoryBase(QObject *parent = nullptr) : QObject(parent) {}

protected Q_SLOTS:
    virtual void managerDestroyed(QObject *manager) = 0;
};

// Typed face of an editor factory over one manager class.
template <class PropertyManager>
class QtAbstractEditorFactory : public QtAbstractEditorFactoryBase
{
public:
    using Manager = PropertyManager;

    explicit QtAbstractEditorFactory(QObject *parent = nullptr) : QtAbstractEditorFactoryBase(parent) {}

    QWidget *createEditor(QtProperty *property, QWidget *parent) override
    {
        if (!property)
            return nullptr;
        QtAbstractPropertyManager *owner = property->propertyManager();
        for (PropertyManager *manager : qAsConst(m_managers)) {
            if (static_cast<QtAbstractPropertyManager *>(manager) == owner)
                return createEditor(manager, property, parent);
        }
        return nullptr;
    }

    void attachManager(PropertyManager *manager)
    {
        if (!manager || m_managers.contains(manager))
            return;
        m_managers.insert(manager);
        m_managerObjects.insert(manager, manager);
        connectPropertyManager(manager);
        connect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
    }

    void detachManager(PropertyManager *manager)
    {
        if (!manager || !m_managers.contains(manager))
            return;
        disconnect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
        disconnectPropertyManager(manager);
        m_managers.remove(manager);
        m_managerObjects.remove(manager);
    }

    void detachManager(QtAbstractPropertyManager *manager) override
    {
        if (!manager)
            return;
        if (PropertyManager *m = m_managerObjects.value(manager))
            detachManager(m);
    }

    QSet<PropertyManager *> propertyManagers() const { return m_managers; }

    // The served manager that owns the property, found without touching the
    // property itself, so a property that is already gone is answered with null.
    PropertyManager *managerOf(QtProperty *property) const
    {
        if (!property)
            return nullptr;
        for (PropertyManager *manager : m_managers) {
            if (manager->properties().contains(property))
                return manager;
        }
        return nullptr;
    }

protected:
    virtual void connectPropertyManager(PropertyManager *manager) = 0;
    virtual QWidget *createEditor(PropertyManager *manager, QtProperty *property, QWidget *parent) = 0;
    virtual void disconnectPropertyManager(PropertyManager *manager) = 0;

    // The manager is being destroyed: it is only forgotten, never touched.
    void managerDestroyed(QObject *manager) override
    {
        if (PropertyManager *m = m_managerObjects.take(manager))
            m_managers.remove(m);
    }

private:
    QSet<PropertyManager *> m_managers;
    // The same managers by their object address, taken while they were alive.
    QHash<QObject *, PropertyManager *> m_managerObjects;
};

class QtAbstractPropertyBrowser;
class QtBrowserItemPrivate;

// One place where a property is shown in a browser.
class PANELFORGECOMPONENTS4_EXPORT QtBrowserItem
{
public:
    QtProperty *property() const;
    QtBrowserItem *parent() const;
    QList<QtBrowserItem *> children() const;
    QtAbstractPropertyBrowser *browser() const;

private:
    explicit QtBrowserItem(QtAbstractPropertyBrowser *browser, QtProperty *property, QtBrowserItem *parent);
    ~QtBrowserItem();
    Q_DISABLE_COPY(QtBrowserItem)
    std::unique_ptr<QtBrowserItemPrivate> d_ptr;
    friend class QtAbstractPropertyBrowserPrivate;
};

class QtAbstractPropertyBrowserPrivate;

// Widget base of the browsers: keeps which properties are shown where and
// follows the managers' signals; concrete browsers turn items into rows.
class PANELFORGECOMPONENTS4_EXPORT QtAbstractPropertyBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit QtAbstractPropertyBrowser(QWidget *parent = nullptr);
    ~QtAbstractPropertyBrowser() override;

    QList<QtProperty *> properties() const;
    QList<QtBrowserItem *> items(QtProperty *property) const;
    QtBrowserItem *topLevelItem(QtProperty *property) const;
    QList<QtBrowserItem *> topLevelItems() const;
    void clear();

    // The manager type is taken from the factory, so that a manager derived
    // from the factory's manager class can be bound as well.
    template <class PropertyManager>
    void setFactory(typename QtAbstractEditorFactory<PropertyManager>::Manager *manager,
                    QtAbstractEditorFactory<PropertyManager> *factory)
    {
        QtAbstractPropertyManager *abstractManager = manager;
        QtAbstractEditorFactoryBase *abstractFactory = factory;
        if (addFactory(abstractManager, abstractFactory))
            factory->attachManager(manager);
    }

    // Binds a factory to a manager for this browser; true when the factory
    // must take the manager (no browser bound this pair before).
    bool addFactory(QtAbstractPropertyManager *manager, QtAbstractEditorFactoryBase *factory);
    void removeFactory(QtAbstractPropertyManager *manager);

    QtBrowserItem *currentItem() const;
    void setCurrentItem(QtBrowserItem *item);

Q_SIGNALS:
    void currentItemChanged(QtBrowserItem *item);

public Q_SLOTS:
    QtBrowserItem *addProperty(QtProperty *property);
    QtBrowserItem *insertProperty(QtProperty *property, QtProperty *afterProperty);
    void removeProperty(QtProperty *property);

protected:
    virtual void itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem) = 0;
    virtual void itemRemoved(QtBrowserItem *item) = 0;
    virtual void itemChanged(QtBrowserItem *item) = 0;
    virtual QWidget *createEditor(QtProperty *property, QWidget *parent);

    // Stops following the managers; concrete browsers call it first in their
    // destructor, before their own state goes.
    void stopTracking();

private Q_SLOTS:
    void slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void slotPropertyRemoved(QtProperty *property, QtProperty *parent);
    void slotPropertyDestroyed(QtProperty *property);
    void slotPropertyDataChanged(QtProperty *property);

private:
    Q_DISABLE_COPY(QtAbstractPropertyBrowser)
    friend class QtAbstractPropertyBrowserPrivate;
    std::unique_ptr<QtAbstractPropertyBrowserPrivate> d_ptr;
};

#endif
