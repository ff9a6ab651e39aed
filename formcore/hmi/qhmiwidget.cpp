/*
 * Stores HMI properties as dynamic object properties and gives typed access to them. The add
 * functions build a QHmiProperty and pass it through setHmiProperty() to setHmiPropertyVariant(),
 * which does the write. Reads go through storedProperty() and readProperty(), which fills
 * m_readCache on the first request for a name. Writes and event() share m_variantWriteEvents to
 * tell a write's own change notice from others, so that a cached value is dropped whenever its
 * property changes elsewhere. The font-size helpers translate between a choice index and the size
 * kept in the file.
 */
#include "qhmiwidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QXmlStreamWriter>

namespace {

// A function-local static is built on first use, so there is no dependence on static
// initialisation order. It stays empty until the first widget is constructed.
QString &basicGroupText()
{
    static QString text;
    return text;
}

bool isUnsignedTypeWord(const QString &type)
{
    return type == QLatin1String("uchar") || type == QLatin1String("ushort")
        || type == QLatin1String("ulong");
}

// A property of type word "string" of the given kind.
QHmiProperty textProperty(const QString &name, const QString &caption, const QString &group,
                          const QVariant &value, bool supportsDynamic, int kind)
{
    QHmiProperty property(name, caption, group, QStringLiteral("string"), value, supportsDynamic);
    property.kind = kind;
    return property;
}

const char hmiPrefix[] = "hmi_";

} // namespace

// Init() is not called here because a virtual call in this constructor would reach only this
// class's addAllEvents(), not the derived one. The group text is translated again for each new
// widget, so basicGroup() follows the latest construction.
QHmiWidget::QHmiWidget(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
{
    basicGroupText() = tr("Basic Properties");
    const QString group = basicGroupText();
    addProperty(QStringLiteral("name"), tr("Name"), group, QString(), QVariant(QString()), false);
    addProperty(QStringLiteral("left"), tr("Left"), group, QStringLiteral("short"), QVariant(0), true);
    addProperty(QStringLiteral("top"), tr("Top"), group, QStringLiteral("short"), QVariant(0), true);
    addProperty(QStringLiteral("right"), tr("Right"), group, QStringLiteral("short"), QVariant(0), true);
    addProperty(QStringLiteral("bottom"), tr("Bottom"), group, QStringLiteral("short"), QVariant(0), true);
    addProperty(QStringLiteral("width"), tr("Width"), group, QString(), QVariant(0), false);
    addProperty(QStringLiteral("height"), tr("Height"), group, QString(), QVariant(0), false);
    // The boolean stays a boolean despite the type word "uchar": addProperty() converts only int
    // values, and setValue() later keeps the type.
    addProperty(QStringLiteral("visible"), tr("Visible"), group, QStringLiteral("uchar"), QVariant(true), true);
    addProperty(QStringLiteral("enable"), tr("Enable"), group, QStringLiteral("uchar"), QVariant(true), true);
    addProperty(QStringLiteral("noredraw"), tr("Not redraw"), group, QStringLiteral("uchar"), QVariant(false), true);
    addProperty(QStringLiteral("flash"), tr("Flash"), group, QStringLiteral("uchar"), QVariant(false), true);
    addProperty(QStringLiteral("flashspeed"), tr("Flash speed"), group, QStringLiteral("ulong"), QVariant(1u), true);
    addProperty(QStringLiteral("xoffset"), tr("X offset"), group, QStringLiteral("short"), QVariant(0), true);
    addProperty(QStringLiteral("yoffset"), tr("Y offset"), group, QStringLiteral("short"), QVariant(0), true);
}

// The HMI properties go with the object's dynamic properties; each drops its
// reference to its binding, and a binding that no other value names is
// deleted then, exactly once.
QHmiWidget::~QHmiWidget() = default;

QString QHmiWidget::basicGroup()
{
    return basicGroupText();
}

bool QHmiWidget::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool QHmiWidget::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void QHmiWidget::Init()
{
    addAllEvents();
}

void QHmiWidget::addAllEvents()
{
    addEvent(QStringLiteral("click"), tr("Button down"), QString());
    addEvent(QStringLiteral("buttonup"), tr("Button up"), QString());
}

// The prefix counts anywhere in the name, not just at its start, so "my_hmi_x" is already a key.
QString QHmiWidget::hmiKey(const QString &name)
{
    if (name.contains(QLatin1String(hmiPrefix)))
        return name;
    return QLatin1String(hmiPrefix) + name;
}

// event() decodes changed names with fromLatin1(); both sides must use the same encoding or the
// cached names would not be found.
QByteArray QHmiWidget::hmiPropertyName(const QString &name)
{
    return hmiKey(name).toLatin1();
}

void QHmiWidget::setHmiProperty(QString name, const QHmiProperty &property)
{
    setHmiPropertyVariant(name, QVariant::fromValue(property));
}

void QHmiWidget::setHmiPropertyVariant(const QString &name, const QVariant &value)
{
    const QString key = hmiKey(name);
    // Only a value read before is kept: a widget declaring its properties
    // does not fill the cache with all of them.
    const bool wasRead = m_readCache.contains(name);
    // Both spellings must go before the write: event() skips the drop for this write's own notice,
    // so an entry left here would serve the old value.
    dropCachedNames(key);
    const int outer = m_variantWriteEvents;
    // setProperty() delivers its change notice synchronously, so event() counts it before the call
    // returns. Zero means no notice came, as when the stored value is already equal; one means
    // only this write; more means another change happened inside it.
    m_variantWriteEvents = 0;
    setProperty(key.toLatin1().constData(), value);
    // Read back as written, unless another change came while this one was
    // told.
    const bool alone = m_variantWriteEvents == 1;
    // A nested write adds one to the enclosing write's count. If a handler changes a property
    // while the outer write is being told, the outer count reaches 2, and the outer call does not
    // cache a value that may already be replaced. Outside any write the counter returns to -1.
    m_variantWriteEvents = outer >= 0 ? outer + 1 : -1;
    if (alone && wasRead)
        m_readCache.insert(name, value);
}

void QHmiWidget::dropCachedNames(const QString &key)
{
    if (m_readCache.isEmpty())
        return;
    m_readCache.remove(key);
    // For "hmi_left" this drops "left" as well. For "hmi_hmi_x" the remainder "hmi_x" is a key of
    // its own and addresses a different property, so it stays cached.
    if (key.startsWith(QLatin1String(hmiPrefix))) {
        // hmiKey(bare) == key
        const QString bare = key.mid(int(sizeof hmiPrefix) - 1);
        if (!bare.contains(QLatin1String(hmiPrefix)))
            m_readCache.remove(bare);
    }
}

// A missing property is cached too, as an invalid variant, until a change notice or a write drops
// it. The reference points into the hash, where inserting another name can move entries, so take a
// copy before reading a second property.
const QVariant &QHmiWidget::readProperty(const QString &name) const
{
    auto it = m_readCache.constFind(name);
    if (it == m_readCache.constEnd())
        it = m_readCache.insert(name, property(hmiPropertyName(name).constData()));
    return it.value();
}

QVariant QHmiWidget::hmiPropertyVariant(const QString &name) const
{
    return readProperty(name);
}

// The type must match exactly; no conversion is tried, and any other stored type counts as
// missing. The pointer refers to the cached variant and has the same short lifetime as the
// reference from readProperty().
const QHmiProperty *QHmiWidget::storedProperty(const QString &name) const
{
    const QVariant &v = readProperty(name);
    if (v.metaType() != QMetaType::fromType<QHmiProperty>())
        return nullptr;
    return static_cast<const QHmiProperty *>(v.constData());
}

// On false, out keeps its previous contents.
bool QHmiWidget::getHmiProperty(QString name, QHmiProperty &out) const
{
    const QHmiProperty *stored = storedProperty(name);
    if (!stored)
        return false;
    out = *stored;
    return true;
}

bool QHmiWidget::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        // The order of the tests matters: at -1 the increment is skipped, so the counter stays
        // idle outside a write. During a write the first notice finds 0 and is taken as its own;
        // later ones find 1 or more and drop the names they address.
        const bool ownWrite = m_variantWriteEvents >= 0 && m_variantWriteEvents++ == 0;
        if (!ownWrite && !m_readCache.isEmpty())
            dropCachedNames(QString::fromLatin1(static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()));
    }
    return QWidget::event(event);
}

QVariant QHmiWidget::storedValue(const QString &name, bool *found) const
{
    const QHmiProperty *stored = storedProperty(name);
    *found = stored != nullptr;
    return stored ? stored->value : QVariant();
}

void QHmiWidget::addProperty(QString name, QString caption, QString group, QString type,
                             QVariant value, bool supportsDynamic)
{
    // A plain literal 0 for "ushort" is stored as an unsigned 0. Booleans, colours and values
    // already unsigned pass unchanged.
    if (value.typeId() == QMetaType::Int && isUnsignedTypeWord(type))
        value = QVariant(value.toUInt());
    QHmiProperty property(name, caption, group, type, value, supportsDynamic);
    setHmiProperty(name, property);
}

void QHmiWidget::addProperty(QString name, QString caption, QString group, QStringList value,
                             bool supportsDynamic)
{
    QHmiProperty property = textProperty(name, caption, group, QVariant(value), supportsDynamic,
                                         QHmiProperty::PlainKind);
    setHmiProperty(name, property);
}

void QHmiWidget::addProperty(QString name, QString caption, QString group, QString type,
                             QStringList choices, int enumBase, int index, bool supportsDynamic)
{
    // The index is stored as an int even under an unsigned type word, since this path bypasses the
    // conversion in the general form. enumBase is only recorded, not added to the index.
    QHmiProperty property(name, caption, group, type, QVariant(index), supportsDynamic);
    property.kind = QHmiProperty::EnumKind;
    property.enumNames = choices;
    property.enumBase = enumBase;
    setHmiProperty(name, property);
}

void QHmiWidget::addVarProperty(QString name, QString caption, QString group, QString value,
                                bool supportsDynamic)
{
    QHmiProperty property = textProperty(name, caption, group, QVariant(value), supportsDynamic,
                                         QHmiProperty::VariableKind);
    setHmiProperty(name, property);
}

void QHmiWidget::addFileProperty(QString name, QString caption, QString group, QString value,
                                 bool supportsDynamic)
{
    QHmiProperty property = textProperty(name, caption, group, QVariant(value), supportsDynamic,
                                         QHmiProperty::FileKind);
    setHmiProperty(name, property);
}

void QHmiWidget::addDisplayFieldProperty(QString name, QString caption, QString group,
                                         int fieldKind, QStringList fieldList, QStringList value,
                                         bool supportsDynamic)
{
    QHmiProperty property = textProperty(name, caption, group, QVariant(value), supportsDynamic,
                                         QHmiProperty::DisplayFieldKind);
    property.fieldList = fieldList;
    property.fieldKind = fieldKind;
    setHmiProperty(name, property);
}

void QHmiWidget::addEvent(QString name, QString caption, QString script)
{
    QHmiProperty property(name, caption, tr("Events"), QString(), QVariant(script), false);
    property.kind = QHmiProperty::EventKind;
    setHmiProperty(name, property);
}

// Works on a copy and writes the whole property back, so caption, kind and binding survive. An
// unknown name is ignored rather than created, and the reserved length is not recalculated.
void QHmiWidget::setPropertyValue(QString name, const QVariant &value)
{
    QHmiProperty property;
    if (!getHmiProperty(name, property))
        return;
    property.setValue(value);
    setHmiProperty(name, property);
}

void QHmiWidget::getPropertyValue(QString name, QVariant &out) const
{
    if (const QHmiProperty *stored = storedProperty(name))
        out = stored->value;
}

void QHmiWidget::getPropertyValue(QString name, QStringList &out) const
{
    bool found = false;
    const QVariant v = storedValue(name, &found);
    out = v.canConvert<QStringList>() ? v.toStringList() : QStringList();
}

void QHmiWidget::getPropertyValue(QString name, QFont &out) const
{
    bool found = false;
    const QVariant v = storedValue(name, &found);
    out = v.canConvert<QFont>() ? v.value<QFont>() : QFont();
}

void QHmiWidget::getPropertyValue(QString name, QString &out) const
{
    bool found = false;
    out = storedValue(name, &found).toString();
}

void QHmiWidget::getPropertyValue(QString name, float &out) const
{
    bool found = false;
    bool ok = false;
    const float f = storedValue(name, &found).toFloat(&ok);
    out = ok ? f : 0.0f;
}

void QHmiWidget::getPropertyValue(QString name, QByteArray &out) const
{
    bool found = false;
    out = storedValue(name, &found).toString().toUtf8();
}

void QHmiWidget::getPropertyValue(QString name, unsigned int &out) const
{
    bool found = false;
    const QVariant v = storedValue(name, &found);
    // Colours are handled first because a QColor has no numeric conversion and would otherwise end
    // as 0.
    if (v.typeId() == QMetaType::QColor) {
        out = QHmiDynProperty::packColor(v.value<QColor>());
        return;
    }
    bool ok = false;
    const uint u = v.toUInt(&ok);
    out = ok ? u : 0u;
}

void QHmiWidget::getPropertyValue(QString name, QColor &out) const
{
    bool found = false;
    const QVariant v = storedValue(name, &found);
    out = v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

void QHmiWidget::getPropertyValue(QString name, int &out) const
{
    bool found = false;
    bool ok = false;
    // A boolean converts to 1 or 0, so flags can be read through this form.
    const int i = storedValue(name, &found).toInt(&ok);
    out = ok ? i : 0;
}

int QHmiWidget::getFontSize(QString name) const
{
    QHmiProperty property;
    if (!getHmiProperty(name, property) || property.kind != QHmiProperty::EnumKind)
        return 0;
    const int index = property.value.toInt();
    // With choices "Default", "12", "16", index 2 gives 16. Index 0 stands for the default font
    // and gives 0, as does an index outside the list, which at() must not receive.
    if (index <= 0 || index >= property.enumNames.size())
        return 0;
    bool ok = false;
    const int size = property.enumNames.at(index).toInt(&ok, 10);
    return ok ? size : 0;
}

int QHmiWidget::getFontIndex(QString name, const QString &sizeText) const
{
    QHmiProperty property;
    if (!getHmiProperty(name, property) || property.kind != QHmiProperty::EnumKind)
        return 0;
    // "0" is what saveFontSizeProperty() writes for the default font, so it maps straight back to
    // index 0. A size not among the choices also ends there.
    if (sizeText == QLatin1String("0"))
        return 0;
    for (int i = 1; i < property.enumNames.size(); ++i) {
        if (property.enumNames.at(i) == sizeText)
            return i;
    }
    return 0;
}

// Storing the size instead of the index keeps the file independent of the order of the choices.
void QHmiWidget::saveFontSizeProperty(QXmlStreamWriter &writer, QString name)
{
    writeDomProperty(writer, name, QStringLiteral("ulong"), QString::number(getFontSize(name)), 0);
}

void QHmiWidget::loadFontSizeProperty(QString name, const QString &sizeText)
{
    setPropertyValue(name, QVariant(getFontIndex(name, sizeText)));
}

void QHmiWidget::writeDomProperty(QXmlStreamWriter &writer, QString name, QString type,
                                  QString value, int length)
{
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("type"), type);
    // Attributes must be written before any content or the end of the element; the stream writer
    // escapes their text. For other type words the length argument is ignored.
    if (type == QLatin1String("string"))
        writer.writeAttribute(QStringLiteral("length"), QString::number(length));
    writer.writeAttribute(QStringLiteral("value"), value);
    writer.writeEndElement();
}
