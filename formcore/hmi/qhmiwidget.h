#ifndef QHMIWIDGET_H
#define QHMIWIDGET_H

#include "panelforge4_global.h"
#include "qhmiproperty.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

class QXmlStreamWriter;

// Base of every design-time HMI widget. HMI properties live as dynamic
// object properties whose names are the keys of the property names: a name
// that contains "hmi_" is its own key, any other name gets "hmi_" in front
// ("left" and "hmi_left" address the same property). The toolkit keeps them
// in the order of their first creation: first the fourteen basic properties
// declared here, then the events of Init(), then the derived class's own.
//
// A derived constructor calls Init() right after this constructor and only
// then declares its own properties.
class PANELFORGE4_EXPORT QHmiWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QHmiWidget(QWidget *parent = nullptr);
    ~QHmiWidget() override;

    // Screen-file hooks. saveProperty() is offered every property (name
    // without prefix) before it is written: true means the widget wrote what
    // it wanted and the generic element is skipped. loadProperty() is offered
    // every property element read: true means the widget took the value.
    virtual bool saveProperty(QXmlStreamWriter &writer, QString name);
    virtual bool loadProperty(const QString &name, const QString &type, const QString &length,
                              const QString &value);
    virtual void Init();
    virtual void addAllEvents();

    // The key of a property name, as text and as object property name.
    static QString hmiKey(const QString &name);
    static QByteArray hmiPropertyName(const QString &name);

    void setHmiProperty(QString name, const QHmiProperty &property);
    bool getHmiProperty(QString name, QHmiProperty &out) const;
    // The object property behind a property name, as stored (a QHmiProperty
    // for an HMI property, invalid for a missing one).
    QVariant hmiPropertyVariant(const QString &name) const;
    // Stores it as given (an invalid value removes the property).
    void setHmiPropertyVariant(const QString &name, const QVariant &value);

    void addProperty(QString name, QString caption, QString group, QString type, QVariant value,
                     bool supportsDynamic);
    void addProperty(QString name, QString caption, QString group, QStringList value,
                     bool supportsDynamic);
    void addProperty(QString name, QString caption, QString group, QString type,
                     QStringList choices, int enumBase, int index, bool supportsDynamic);
    void addVarProperty(QString name, QString caption, QString group, QString value,
                        bool supportsDynamic);
    void addFileProperty(QString name, QString caption, QString group, QString value,
                         bool supportsDynamic);
    void addDisplayFieldProperty(QString name, QString caption, QString group, int fieldKind,
                                 QStringList fieldList, QStringList value, bool supportsDynamic);
    void addEvent(QString name, QString caption, QString script);

    void setPropertyValue(QString name, const QVariant &value);

    // Each form reads the property's value converted to the requested type.
    // A missing property, or a value that does not convert, gives the empty
    // value of the type (0, empty text, invalid colour, default font); the
    // QVariant form leaves `out` unchanged for a missing property.
    void getPropertyValue(QString name, QVariant &out) const;
    void getPropertyValue(QString name, QStringList &out) const;
    void getPropertyValue(QString name, QFont &out) const;
    void getPropertyValue(QString name, QString &out) const;
    void getPropertyValue(QString name, float &out) const;
    void getPropertyValue(QString name, QByteArray &out) const;
    // A colour gives its packed word red | green << 8 | blue << 16.
    void getPropertyValue(QString name, unsigned int &out) const;
    void getPropertyValue(QString name, QColor &out) const;
    void getPropertyValue(QString name, int &out) const;

    // Font-size enumerations: choice 0 is the default font, the others are
    // sizes as decimal text; the value is the index, the file holds the size.
    int getFontSize(QString name) const;
    int getFontIndex(QString name, const QString &sizeText) const;
    void saveFontSizeProperty(QXmlStreamWriter &writer, QString name);
    void loadFontSizeProperty(QString name, const QString &sizeText);

    // One "property" element: name, type, length (only for the type word
    // "string"), value.
    void writeDomProperty(QXmlStreamWriter &writer, QString name, QString type, QString value,
                          int length);

    // The translated group of the basic properties.
    static QString basicGroup();

protected:
    bool event(QEvent *event) override;

private:
    // The object property behind the name, read through the cache below
    // (valid until the next change of a dynamic property).
    const QVariant &readProperty(const QString &name) const;
    // The stored value of the HMI property of the name, or null.
    const QHmiProperty *storedProperty(const QString &name) const;
    // Drops the names that address the object property `key`: the key
    // itself and the bare name that gets the prefix.
    void dropCachedNames(const QString &key);
    // Its value, invalid for a missing property.
    QVariant storedValue(const QString &name, bool *found) const;

    // The object properties read, by the property name they were asked for:
    // reading one through the toolkit compares its name with every property
    // of the class chain and every dynamic property, and a screen reads
    // them for each paint. A change of a dynamic property, whoever makes
    // it, drops the names that address it.
    mutable QHash<QString, QVariant> m_readCache;
    // While setHmiPropertyVariant() writes: the changes seen since it began
    // (the first is its own, which it puts in the cache itself); else -1.
    int m_variantWriteEvents = -1;
};

#endif
