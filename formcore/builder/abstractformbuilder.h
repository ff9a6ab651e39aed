#ifndef ABSTRACTFORMBUILDER_H
#define ABSTRACTFORMBUILDER_H

#include "panelforge4_global.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

class DomProperty;
class DomUI;
class DomWidget;
class QIODevice;
class QObject;
class QWidget;
struct QMetaObject;

// Turns a screen file into live widgets and live widgets into a screen
// file, as a series of virtual steps that derived builders override.
//
// Loading: the file is read into its document (every widget flattened under
// the screen window), then each node is created with createWidget(), given
// its properties with applyProperties() and its event scripts, and its
// children are created under it. Saving: createDom() makes a node for the
// widget and, recursively, for its children (top-most first, by the
// container's "_q_zOrder"), computeProperties() fills each node, and the
// document is written.
class PANELFORGE4_EXPORT QAbstractFormBuilder
{
public:
    QAbstractFormBuilder();
    virtual ~QAbstractFormBuilder();

    QDir workingDirectory() const;
    void setWorkingDirectory(const QDir &directory);

    // The top-level widget of the file, or null after a designer warning
    // (also kept in errorString()).
    virtual QWidget *load(QIODevice *device, QWidget *parentWidget = nullptr);
    // Writes the screen of `widget`. False, with errorString(), when a text
    // cannot be stored in a screen file or the device fails; the device
    // then receives nothing.
    virtual bool save(QIODevice *device, QWidget *widget);
    // save() into the file, replacing it atomically: on failure the old
    // file stays as it was.
    bool saveFile(const QString &fileName, QWidget *widget);

    // The message of the last failed load or save.
    QString errorString() const;

    // Gives an HMI widget the value, length and binding that the slot's HMI
    // property element holds: the binding is copied, the length applies to
    // a text property that can carry a binding, the widget's own
    // loadProperty() is offered the element first, and the value is stored
    // through the property's own conversion (an enumeration's number less
    // its base). Returns false, changing nothing, when the object is no HMI
    // widget, the slot holds no element, or the widget neither has the
    // property nor takes the element itself. When `held` is given and the
    // element was applied, it receives the value the property then holds
    // (left invalid when the widget no longer has the property).
    bool applyHmiPropertyElement(QObject *object, const DomProperty *slot, QVariant *held = nullptr);

    // Slots by name; a later slot of one name replaces an earlier one.
    static QHash<QString, DomProperty *> propertyMap(const QList<DomProperty *> &properties);

protected:
    virtual void loadExtraInfo(DomWidget *node, QWidget *widget, QWidget *parentWidget);

    virtual QWidget *create(DomUI *document, QWidget *parentWidget);
    virtual QWidget *create(DomWidget *node, QWidget *parentWidget);

    virtual void applyProperties(QObject *object, const QList<DomProperty *> &properties);
    virtual QWidget *createWidget(const QString &className, QWidget *parentWidget,
                                  const QString &name);
    virtual bool addItem(DomWidget *node, QWidget *widget, QWidget *parentWidget);

    virtual void saveExtraInfo(QWidget *widget, DomWidget *node, DomWidget *parentNode);
    virtual void saveDom(DomUI *document, QWidget *widget);
    virtual DomWidget *createDom(QWidget *widget, DomWidget *parentNode, bool recursive = true);
    virtual QList<DomProperty *> computeProperties(QObject *object);
    virtual bool checkProperty(QObject *object, const QString &propertyName) const;
    virtual DomProperty *createProperty(QObject *object, const QString &propertyName,
                                        const QVariant &value);

    // Obsolete conversions: each prints its warning and returns nothing.
    virtual QIcon nameToIcon(const QString &filePath, const QString &qrcPath);
    virtual QString iconToFilePath(const QIcon &icon) const;
    virtual QString iconToQrcPath(const QIcon &icon) const;
    virtual QPixmap nameToPixmap(const QString &filePath, const QString &qrcPath);
    virtual QString pixmapToFilePath(const QPixmap &pixmap) const;
    virtual QString pixmapToQrcPath(const QPixmap &pixmap) const;

    void initialize(const DomUI *document);
    bool applyPropertyInternally(QObject *object, const QString &propertyName,
                                 const QVariant &value);
    DomProperty *saveText(const QString &attributeName, const QVariant &value) const;
    QVariant toVariant(const QMetaObject *meta, DomProperty *property);
    void reset();

    void setErrorString(const QString &message) { m_errorString = message; }

    // Applies one slot: an HMI element to an HMI widget through
    // applyHmiPropertyElement(), anything else to the object property of
    // the slot's name.
    void applyProperty(QObject *object, const DomProperty *property);

    // Children that createDom() leaves out.
    QSet<QObject *> m_excluded;

private:
    Q_DISABLE_COPY(QAbstractFormBuilder)

    QDir m_workingDirectory;
    QString m_errorString;
};

#endif
