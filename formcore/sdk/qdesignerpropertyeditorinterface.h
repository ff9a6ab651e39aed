/*
 * Links the property display with its host in both directions: slots bring in the object and its
 * values, and a signal carries a property's name and value out.
 */
#ifndef QDESIGNERPROPERTYEDITORINTERFACE_H
#define QDESIGNERPROPERTYEDITORINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;

// The property editor tool window.
class PANELFORGE4_EXPORT QDesignerPropertyEditorInterface : public QWidget
{
    Q_OBJECT
public:
    explicit QDesignerPropertyEditorInterface(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDesignerPropertyEditorInterface() override;

    virtual QDesignerFormEditorInterface *core() const;
    virtual bool isReadOnly() const = 0;
    virtual QObject *object() const = 0;
    virtual QString currentPropertyName() const = 0;

signals:
    void propertyChanged(const QString &name, const QVariant &value);

public slots:
    virtual void setObject(QObject *object) = 0;
    // Leaving out the last argument passes true, so a caller that wants changed to be false must
    // say so.
    virtual void setPropertyValue(const QString &name, const QVariant &value, bool changed = true) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
};

#endif
