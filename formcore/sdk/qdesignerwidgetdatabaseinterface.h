#ifndef QDESIGNERWIDGETDATABASEINTERFACE_H
#define QDESIGNERWIDGETDATABASEINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QIcon>

class QDesignerFormEditorInterface;

// One widget class that can be placed on a screen.
class PANELFORGE4_EXPORT QDesignerWidgetDataBaseItemInterface
{
public:
    virtual ~QDesignerWidgetDataBaseItemInterface();

    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
    // The widget-box group.
    virtual QString group() const = 0;
    virtual void setGroup(const QString &group) = 0;
    virtual QString toolTip() const = 0;
    virtual void setToolTip(const QString &toolTip) = 0;
    virtual QString whatsThis() const = 0;
    virtual void setWhatsThis(const QString &whatsThis) = 0;
    virtual QIcon icon() const = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual bool isCompat() const = 0;
    virtual void setCompat(bool compat) = 0;
    // The class can hold child widgets.
    virtual bool isContainer() const = 0;
    virtual void setContainer(bool container) = 0;
    // The class comes from a plug-in.
    virtual bool isCustom() const = 0;
    virtual void setCustom(bool custom) = 0;
    virtual QString pluginPath() const = 0;
    virtual void setPluginPath(const QString &path) = 0;
    virtual bool isPromoted() const = 0;
    virtual void setPromoted(bool promoted) = 0;
    // The base class name.
    virtual QString extends() const = 0;
    virtual void setExtends(const QString &s) = 0;
    virtual void setDefaultPropertyValues(const QList<QVariant> &list) = 0;
    virtual QList<QVariant> defaultPropertyValues() const = 0;
};

// The widget database: one item per widget class, in insertion order. The
// database owns its items.
class PANELFORGE4_EXPORT QDesignerWidgetDataBaseInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerWidgetDataBaseInterface(QObject *parent = nullptr);
    ~QDesignerWidgetDataBaseInterface() override;

    virtual int count() const;
    // Null for any index outside 0 .. count() - 1.
    virtual QDesignerWidgetDataBaseItemInterface *item(int index) const;
    // Position of that exact pointer, -1 when absent.
    virtual int indexOf(QDesignerWidgetDataBaseItemInterface *item) const;
    // The database takes ownership. An item may be listed more than once;
    // it is still deleted only once.
    virtual void insert(int index, QDesignerWidgetDataBaseItemInterface *item);
    virtual void append(QDesignerWidgetDataBaseItemInterface *item);
    virtual int indexOfObject(QObject *object, bool resolveName = true) const;
    // Exact, case-sensitive; the first match.
    virtual int indexOfClassName(const QString &className, bool resolveName = true) const;
    virtual QDesignerFormEditorInterface *core() const;

    bool isContainer(QObject *object, bool resolveName = true) const;
    bool isCustom(QObject *object, bool resolveName = true) const;

signals:
    void changed();

protected:
    QList<QDesignerWidgetDataBaseItemInterface *> m_items;
};

#endif
