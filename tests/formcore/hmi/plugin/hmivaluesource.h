#ifndef HMIVALUESOURCE_H
#define HMIVALUESOURCE_H

#include <QtCore/QObject>
#include <QtCore/QVariant>

class QHmiWidget;

// What the test plug-in offers: HMI property values made inside a plug-in
// library, and a check of values made outside it.
class HmiValueSource
{
public:
    virtual ~HmiValueSource() = default;

    // A QHmiProperty with a binding, wrapped in a variant.
    virtual QVariant makeProperty() const = 0;
    // Declares a property with a binding on the widget.
    virtual void decorate(QHmiWidget *widget) const = 0;
    // The meta-type id of QHmiProperty as the plug-in sees it.
    virtual int metaTypeId() const = 0;
    // The name of the QHmiProperty in `value`, read inside the plug-in.
    virtual QString nameOf(const QVariant &value) const = 0;
};

#define HmiValueSource_iid "com.orvane.PanelForge.Test.HmiValueSource"
Q_DECLARE_INTERFACE(HmiValueSource, HmiValueSource_iid)

#endif
