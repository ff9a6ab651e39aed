#ifndef QDESIGNERMETADATABASEINTERFACE_H
#define QDESIGNERMETADATABASEINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class QDesignerFormEditorInterface;

// The editor's record of one object on an open screen.
class PANELFORGE4_EXPORT QDesignerMetaDataBaseItemInterface
{
public:
    virtual ~QDesignerMetaDataBaseItemInterface();

    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// One record per object on an open screen.
class PANELFORGE4_EXPORT QDesignerMetaDataBaseInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerMetaDataBaseInterface(QObject *parent = nullptr);
    ~QDesignerMetaDataBaseInterface() override;

    // Null for an object the database does not hold.
    virtual QDesignerMetaDataBaseItemInterface *item(QObject *object) const = 0;
    virtual void add(QObject *object) = 0;
    virtual void remove(QObject *object) = 0;
    virtual QList<QObject *> objects() const = 0;
    virtual QDesignerFormEditorInterface *core() const = 0;

signals:
    void changed();
};

#endif
