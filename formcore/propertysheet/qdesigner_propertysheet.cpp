/*
 * Presents an object's dynamic properties as an indexed sheet, with index 0 for the geometry and
 * the properties from 1 on. An edit enters through setProperty(): a position value first changes
 * the cached rectangle, and changeGeometryProperty() then moves the widget and writes all six
 * position properties; other values go straight to setHmiProperty(), which updates the object and
 * the sheet's cache. The rectangle, the name index and the parallel lists of names and values are
 * the shared state and must stay in step. The factory at the end hands out sheets for the property
 * sheet identifier.
 */
#include "qdesigner_propertysheet.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <limits>

namespace {

const QLatin1String geometryName("geometry");
const QLatin1String nameProperty("hmi_name");

// A whole QHmiProperty handed in as a value (undo and reset give back what
// property() returned) stands for the value it holds.
QVariant plainValue(const QVariant &value)
{
    // Values of other types pass through unchanged, so callers need not know which form they were
    // given.
    if (value.metaType() == QMetaType::fromType<QHmiProperty>())
        return value.value<QHmiProperty>().value;
    return value;
}

// A property that holds a float keeps holding one: editors hand doubles.
QVariant inTypeOf(const QVariant &current, const QVariant &value)
{
    // For example, a property holding the float 1.5 that is given the double 2.25 stores the float
    // 2.25. A value that cannot be converted to a number is passed on as it is.
    if (current.typeId() == QMetaType::Float && value.typeId() != QMetaType::Float && value.canConvert<double>())
        return QVariant(float(value.toDouble()));
    return value;
}

// Coordinates are kept within int; position values can come from a file.
int clampedInt(qint64 value)
{
    // The sum is formed in 64 bits by the callers and cut only here: 2147483647 + 10 becomes
    // 2147483647 instead of wrapping to a negative number.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

class QDesignerPropertySheetPrivate
{
public:
    struct Info
    {
        // Filled only for properties that hold a QHmiProperty; for others it stays empty.
        QString caption;
        QString group;
    };

    QDesignerPropertySheetPrivate(QDesignerPropertySheet *sheet, QObject *object, QObject *parent);

    // Warns and answers false for an index outside 0 .. count() - 1.
    bool checkIndex(int index, const char *signature) const;
    bool isScreenWindow(const QWidget *widget) const;
    // The object's dynamic property of the name, read and written; an HMI
    // widget's HMI ones go through the widget, which keeps what it has read.
    QVariant objectProperty(const QString &name) const;
    void setObjectProperty(const QString &name, const QVariant &value);
    bool isHmiWidgetProperty(const QString &name) const
    {
        // The test accepts the marker anywhere in the name, not just at its start. It is false for
        // objects that are not HMI widgets, whose properties all go through QObject.
        return hmiWidget && name.contains(QLatin1String("hmi_"));
    }

    QDesignerPropertySheet *q;
    // Stays null when no object in the chain of parents is a form editor.
    QDesignerFormEditorInterface *core = nullptr;
    // Becomes null by itself when the object is destroyed, so the sheet may outlive it; each
    // access has to test it first.
    QPointer<QObject> object;
    // The object when it is an HMI widget (valid while `object` is).
    QHmiWidget *hmiWidget = nullptr;
    // Keyed by the sheet's index, starting at 1, unlike the lists below, which are read at index -
    // 1.
    QHash<int, Info> infoTable;
    // Indexes 1 .. n: entry i - 1 of each list.
    QList<QString> names;
    // The values as last read or written by the sheet. Its size sets count() and the highest valid
    // index, so an entry must be appended here before its index is used.
    QList<QVariant> valueCache;
    // Property name to sheet index; the built-in geometry entry is not in it.
    QHash<QString, int> nameIndex;
    // Holds the position values as plain edges, so right is left + width. With left 10 and width
    // 100, right is 110, and QRect::width() would say 101; widths are therefore worked out as
    // right - left.
    QRect cachedGeometry;
};

QDesignerPropertySheetPrivate::QDesignerPropertySheetPrivate(QDesignerPropertySheet *sheet,
                                                             QObject *object_, QObject *parent)
    : q(sheet), object(object_), hmiWidget(qobject_cast<QHmiWidget *>(object_))
{
    // The search starts with the parent itself and takes the nearest form editor above it.
    for (QObject *o = parent; o; o = o->parent()) {
        if (auto *c = qobject_cast<QDesignerFormEditorInterface *>(o)) {
            core = c;
            break;
        }
    }
}

bool QDesignerPropertySheetPrivate::checkIndex(int index, const char *signature) const
{
    // The upper bound is included because index 0 is the geometry: with 3 properties the indexes 0
    // to 3 are valid. The -1 that indexOf() gives for an unknown name also ends in the warning.
    if (index >= 0 && index <= valueCache.size())
        return true;
    const QString objectName = object ? object->objectName() : QString();
    qWarning() << "** WARNING " << signature << " invoked for " << objectName
               << " was  passed an invalid index " << index << ".";
    return false;
}

QVariant QDesignerPropertySheetPrivate::objectProperty(const QString &name) const
{
    if (!object)
        return QVariant();
    if (isHmiWidgetProperty(name))
        return hmiWidget->hmiPropertyVariant(name);
    // The names were read with fromLatin1(), so toLatin1() gives back the exact bytes the object
    // knows.
    return object->property(name.toLatin1().constData());
}

void QDesignerPropertySheetPrivate::setObjectProperty(const QString &name, const QVariant &value)
{
    if (!object)
        return;
    if (isHmiWidgetProperty(name))
        hmiWidget->setHmiPropertyVariant(name, value);
    else
        object->setProperty(name.toLatin1().constData(), value);
}

// The screen window is the widget of the window class or the main container
// of its form, whatever it is called.
bool QDesignerPropertySheetPrivate::isScreenWindow(const QWidget *widget) const
{
    // Goes by the class name in the meta-object, which includes derived classes and needs no
    // declaration of the class here.
    if (widget->inherits("QHmiWindow"))
        return true;
    QDesignerFormWindowInterface *formWindow =
        QDesignerFormWindowInterface::findFormWindow(const_cast<QWidget *>(widget));
    return formWindow && formWindow->mainContainer() == widget;
}

// ---------------------------------------------------------------- QDesignerPropertySheet

QDesignerPropertySheet::QDesignerPropertySheet(QObject *object, QObject *parent)
    : QObject(parent), d(new QDesignerPropertySheetPrivate(this, object, parent))
{
    // Without an object the sheet has only the geometry entry, and count() is 1.
    if (!object)
        return;
    const QList<QByteArray> names = object->dynamicPropertyNames();
    d->names.reserve(names.size());
    d->valueCache.reserve(names.size());
    d->nameIndex.reserve(names.size());
    d->infoTable.reserve(names.size());
    for (const QByteArray &name : names)
        addDynamicProperty(QString::fromLatin1(name), object->property(name.constData()));

    // The first position edit keeps the size a loaded widget has; the values
    // are those just read.
    if (d->hmiWidget) {
        // Reads one edge from the cache filled above and answers false when the property is
        // missing or does not hold a QHmiProperty.
        const auto position = [this](const char *name, int *value) {
            const int index = d->nameIndex.value(QLatin1String(name), -1);
            const QVariant held = index >= 1 ? d->valueCache.at(index - 1) : QVariant();
            if (held.metaType() != QMetaType::fromType<QHmiProperty>())
                return false;
            *value = static_cast<const QHmiProperty *>(held.constData())->value.toInt();
            return true;
        };
        // All four edges are needed; if one is missing the rectangle stays the default one.
        int left = 0, top = 0, right = 0, bottom = 0;
        if (position("hmi_left", &left) && position("hmi_top", &top) && position("hmi_right", &right)
            && position("hmi_bottom", &bottom)) {
            // Without this the first edit would start from an empty QRect, whose left is 0 and
            // right is -1: setting hmi_left to 50 would give right = -1 + 50 - 0 = 49, and the
            // widget's size would be lost.
            d->cachedGeometry = QRect(QPoint(left, top), QPoint(right, bottom));
        }
    }
}

QDesignerPropertySheet::~QDesignerPropertySheet()
{
    delete d;
}

QObject *QDesignerPropertySheet::object() const
{
    return d->object.data();
}

QDesignerFormEditorInterface *QDesignerPropertySheet::core() const
{
    return d->core;
}

int QDesignerPropertySheet::count() const
{
    // One more than the cached values, for the geometry: 3 properties give 4.
    return int(d->valueCache.size()) + 1;
}

// The geometry name is tested first because it has no entry in the name index. An unknown name
// gives -1.
int QDesignerPropertySheet::indexOf(const QString &name) const
{
    if (name == geometryName)
        return 0;
    return d->nameIndex.value(name, -1);
}

QString QDesignerPropertySheet::propertyName(int index) const
{
    if (!d->checkIndex(index, "virtual QString QDesignerPropertySheet::propertyName(int) const"))
        return QString();
    if (index == 0)
        return geometryName;
    return d->names.at(index - 1);
}

QString QDesignerPropertySheet::propertyGroup(int index) const
{
    if (!d->checkIndex(index, "virtual QString QDesignerPropertySheet::propertyGroup(int) const"))
        return QString();
    if (index == 0)
        return tr("Basic Properties");
    // Reads with value(), which adds no entry to the table for an index that has none.
    return d->infoTable.value(index).group;
}

void QDesignerPropertySheet::setPropertyGroup(int index, const QString &group)
{
    if (!d->checkIndex(index, "virtual void QDesignerPropertySheet::setPropertyGroup(int, const QString&)"))
        return;
    d->infoTable[index].group = group;
}

QString QDesignerPropertySheet::propertyCaption(int index) const
{
    if (!d->checkIndex(index, "virtual QString QDesignerPropertySheet::propertyCaption(int) const"))
        return QString();
    if (index == 0)
        return tr("geometry");
    return d->infoTable.value(index).caption;
}

bool QDesignerPropertySheet::hasReset(int) const
{
    return false;
}

bool QDesignerPropertySheet::reset(int)
{
    return false;
}

bool QDesignerPropertySheet::isAttribute(int) const
{
    return false;
}

void QDesignerPropertySheet::setAttribute(int, bool)
{
}

bool QDesignerPropertySheet::isVisible(int index) const
{
    const QString name = propertyName(index);
    // The geometry is hidden because its edges are edited as separate properties; the prefix "_q_"
    // marks dynamic properties that Qt uses internally.
    return !name.startsWith(QLatin1String("_q_")) && name != geometryName;
}

void QDesignerPropertySheet::setVisible(int, bool)
{
}

// Each property counts as changed, and setChanged() keeps nothing, so no difference from a default
// is tracked.
bool QDesignerPropertySheet::isChanged(int) const
{
    return true;
}

void QDesignerPropertySheet::setChanged(int, bool)
{
}

bool QDesignerPropertySheet::dynamicPropertiesAllowed() const
{
    return true;
}

bool QDesignerPropertySheet::isDynamicProperty(int) const
{
    return true;
}

bool QDesignerPropertySheet::isEnabled(int) const
{
    return true;
}

bool QDesignerPropertySheet::canAddDynamicProperty(const QString &propertyName) const
{
    return !d->nameIndex.contains(propertyName);
}

// Adds an entry to the sheet only; the object is not written. Returns the new index, or -1 for an
// invalid value or a name already in the sheet.
int QDesignerPropertySheet::addDynamicProperty(const QString &propertyName, const QVariant &value)
{
    if (!value.isValid() || !canAddDynamicProperty(propertyName))
        return -1;

    // Must be taken before the lists grow. With 3 properties count() is 4, and after the appends 4
    // is the index of the new last entry.
    const int index = count();
    d->nameIndex.insert(propertyName, index);
    d->names.append(propertyName);
    d->valueCache.append(value);

    // The group can be set only now, after the appends, because setPropertyGroup() checks the
    // index against the size of the value cache.
    if (value.metaType() == QMetaType::fromType<QHmiProperty>()) {
        const auto *hmi = static_cast<const QHmiProperty *>(value.constData());
        setPropertyGroup(index, hmi->group);
        d->infoTable[index].caption = hmi->caption;
    } else {
        setPropertyGroup(index, tr("Dynamic Properties"));
    }
    return index;
}

bool QDesignerPropertySheet::removeDynamicProperty(int index)
{
    if (!d->nameIndex.contains(propertyName(index)))
        return false;
    setVisible(index, false);
    return true;
}

bool QDesignerPropertySheet::isAdditionalProperty(int index) const
{
    if (!d->checkIndex(index, "bool QDesignerPropertySheet::isAdditionalProperty(int) const"))
        return false;
    return index >= 1;
}

// Unlike checkIndex(), this test excludes the geometry and gives no warning.
bool QDesignerPropertySheet::isDynamic(int index) const
{
    return index >= 1 && index <= d->valueCache.size();
}

QVariant QDesignerPropertySheet::property(int index) const
{
    if (!d->checkIndex(index, "virtual QVariant QDesignerPropertySheet::property(int) const"))
        return QVariant();
    if (index == 0) {
        // A widget without position values (a placeholder of a class no
        // plug-in provides) stands where its own geometry puts it.
        if (!d->hmiWidget && d->object && d->object->isWidgetType())
            return QVariant(static_cast<QWidget *>(d->object.data())->geometry());
        // For an HMI widget this is the sheet's own rectangle, which can differ from the widget's
        // geometry: a screen window is placed at the origin while its position values are kept.
        return QVariant(d->cachedGeometry);
    }
    if (!d->object)
        return QVariant();

    const QString name = d->names.at(index - 1);
    const QVariant &cached = d->valueCache.at(index - 1);
    // The object's name is the authority for hmi_name, so a rename made elsewhere shows up here;
    // the cache supplies the rest of the property, such as its caption and group.
    if (name == nameProperty && cached.metaType() == QMetaType::fromType<QHmiProperty>()) {
        QHmiProperty hmi = cached.value<QHmiProperty>();
        hmi.setValue(QVariant(d->object->objectName()));
        return QVariant::fromValue(hmi);
    }
    // Read from the object, not from the cache, so changes made outside the sheet are seen.
    return d->objectProperty(name);
}

void QDesignerPropertySheet::setProperty(int index, const QVariant &value)
{
    if (!d->checkIndex(index, "virtual void QDesignerPropertySheet::setProperty(int, const QVariant&)"))
        return;
    if (index == 0) {
        // The whole rectangle is replaced, and the six position properties follow from it.
        d->cachedGeometry = value.toRect();
        changeGeometryProperty(d->cachedGeometry);
        return;
    }
    if (!isDynamic(index) || !d->object)
        return;

    const QString name = d->names.at(index - 1);
    const QVariant plain = plainValue(value);
    if (name == nameProperty) {
        // The object is renamed before the property is stored, since property() answers hmi_name
        // from the object's name.
        d->object->setObjectName(plain.toString());
        setHmiProperty(name, value);
        return;
    }

    // For a name that is not a position value the rectangle is left untouched and the value is
    // stored directly, followed by a repaint to show it.
    if (!movePositionValue(d->cachedGeometry, name, value)) {
        setHmiProperty(name, value);
        if (d->object && d->object->isWidgetType())
            static_cast<QWidget *>(d->object.data())->repaint();
        return;
    }
    changeGeometryProperty(d->cachedGeometry);
}

// Applies one position value to the rectangle and answers false for other names. Setting left or
// top moves the rectangle and keeps its size; right, bottom, width and height resize it and leave
// the top left corner in place.
bool QDesignerPropertySheet::movePositionValue(QRect &r, const QString &name, const QVariant &value)
{
    // Held in 64 bits so that the sums below cannot overflow before clampedInt() limits them. A
    // value that is not a number counts as 0.
    const qint64 v = plainValue(value).toInt();
    if (name == QLatin1String("hmi_left")) {
        // The right edge goes first because it needs the old left: from left 10 and right 110, a
        // new left of 30 gives right = 110 + 30 - 10 = 130, and the width stays 100. With the
        // lines swapped, right would stay 110.
        r.setRight(clampedInt(r.right() + v - r.left()));
        r.setLeft(int(v));
    } else if (name == QLatin1String("hmi_top")) {
        r.setBottom(clampedInt(r.bottom() + v - r.top()));
        r.setTop(int(v));
    } else if (name == QLatin1String("hmi_right")) {
        r.setRight(int(v));
    } else if (name == QLatin1String("hmi_bottom")) {
        r.setBottom(int(v));
    } else if (name == QLatin1String("hmi_width")) {
        // With left 30, a width of 50 puts the right edge at 80.
        r.setRight(clampedInt(r.left() + v));
    } else if (name == QLatin1String("hmi_height")) {
        r.setBottom(clampedInt(r.top() + v));
    } else {
        return false;
    }
    return true;
}

// Writes one named property to the object and then to the cache. A name the sheet does not have
// gives a warning and changes nothing; properties are not created here.
void QDesignerPropertySheet::setHmiProperty(QString name, const QVariant &value)
{
    const int index = indexOf(name);
    if (!d->checkIndex(index, "void QDesignerPropertySheet::setHmiProperty(QString, const QVariant&)"))
        return;
    if (!d->object)
        return;

    const QVariant current = d->objectProperty(name);
    QVariant newValue = value;
    if (current.metaType() == QMetaType::fromType<QHmiProperty>()) {
        // The new value goes into a copy of the current property, so the caption and group are not
        // lost when an editor hands in only a bare value.
        QHmiProperty hmi = current.value<QHmiProperty>();
        const QVariant before = hmi.value;
        hmi.setValue(inTypeOf(hmi.value, plainValue(value)));
        // An unchanged value (a moved widget keeps its size) is not written
        // again.
        if (value.metaType() != QMetaType::fromType<QHmiProperty>() && hmi.value.metaType() == before.metaType()
            && hmi.value == before) {
            // Only a bare value can end here. A whole QHmiProperty is written even when its value
            // is equal, because other parts of it may differ; a change of type alone also counts
            // as a change.
            return;
        }
        newValue = QVariant::fromValue(hmi);
    } else {
        newValue = inTypeOf(current, value);
    }
    d->setObjectProperty(name, newValue);
    // The cache follows the object, so it holds the value just written.
    if (index >= 1)
        d->valueCache[index - 1] = newValue;
}

// Brings the widget and all six position properties in line with the rectangle. It writes through
// setHmiProperty() and not setProperty(), which would come back here for each position value.
void QDesignerPropertySheet::changeGeometryProperty(const QRect &rect)
{
    // Edges 10 and 110 give a width of 100; the difference is formed in 64 bits because edges far
    // apart can exceed int.
    const int width = clampedInt(qint64(rect.right()) - rect.left());
    const int height = clampedInt(qint64(rect.bottom()) - rect.top());
    if (d->object && d->object->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(d->object.data());
        // A screen window is drawn at the origin whatever its position values say: edges 10 to 110
        // become 0 to 100. The other widgets take the rectangle as it is.
        if (d->isScreenWindow(widget))
            widget->setGeometry(QRect(QPoint(0, 0), QPoint(width, height)));
        else
            widget->setGeometry(rect);
    }
    // Setting one value can change others, as a new left also moves right, so all six are written;
    // setHmiProperty() skips those that stayed the same.
    setHmiProperty(QStringLiteral("hmi_left"), QVariant(rect.left()));
    setHmiProperty(QStringLiteral("hmi_top"), QVariant(rect.top()));
    setHmiProperty(QStringLiteral("hmi_right"), QVariant(rect.right()));
    setHmiProperty(QStringLiteral("hmi_bottom"), QVariant(rect.bottom()));
    setHmiProperty(QStringLiteral("hmi_width"), QVariant(width));
    setHmiProperty(QStringLiteral("hmi_height"), QVariant(height));
}

// The sheet keeps no fake properties, so the related queries answer false and the setters do
// nothing.
bool QDesignerPropertySheet::isFakeProperty(int) const
{
    return false;
}

bool QDesignerPropertySheet::isFakeLayoutProperty(int) const
{
    return false;
}

bool QDesignerPropertySheet::isDefaultDynamicProperty(int) const
{
    return false;
}

void QDesignerPropertySheet::setFakeProperty(int, const QVariant &)
{
}

void QDesignerPropertySheet::clearFakeProperties()
{
}

int QDesignerPropertySheet::createFakeProperty(const QString &, const QVariant &)
{
    return 0;
}

QVariant QDesignerPropertySheet::resolvePropertyValue(int, const QVariant &) const
{
    return QVariant(QString());
}

QVariant QDesignerPropertySheet::metaProperty(int) const
{
    return QVariant(QString());
}

// No form window is tracked by the sheet, so callers must expect null.
qdesigner_internal::FormWindowBase *QDesignerPropertySheet::formWindowBase() const
{
    return nullptr;
}

int QDesignerPropertySheet::objectTypeFromObject(const QObject *)
{
    return 0;
}

bool QDesignerPropertySheet::internalDynamicPropertiesEnabled()
{
    return false;
}

void QDesignerPropertySheet::setInternalDynamicPropertiesEnabled(bool)
{
}

// ---------------------------------------------------------------- factory

QDesignerAbstractPropertySheetFactory::QDesignerAbstractPropertySheetFactory(QExtensionManager *parent)
    : QExtensionFactory(parent), m_sheetId(QStringLiteral(PF_IID_PROPERTYSHEET))
{
}

QDesignerAbstractPropertySheetFactory::~QDesignerAbstractPropertySheetFactory() = default;

QObject *QDesignerAbstractPropertySheetFactory::extension(QObject *object, const QString &iid) const
{
    // Requests for another identifier, or without an object, are refused before the base class is
    // asked, so it deals with property sheets only.
    if (!object || iid != m_sheetId)
        return nullptr;
    return QExtensionFactory::extension(object, iid);
}

// The identifier is ignored because extension() lets only the property sheet's through; the
// subclass decides which sheet is made.
QObject *QDesignerAbstractPropertySheetFactory::createExtension(QObject *object, const QString &,
                                                                QObject *parent) const
{
    return createPropertySheet(object, parent);
}
