/*
 * Reads and writes a screen document as a tree: the document holds a top widget, and a widget
 * holds its property slots, child widgets and events, all owned through plain pointers. Reading is
 * recursive descent over one stream reader, with errors raised on the reader itself, which stops
 * the enclosing loops. Properties have to be read before bindings, because a binding is attached
 * to a slot already in the list. Writing takes values and bindings from the bound live widget when
 * there is one, and otherwise from the elements.
 */
#include "domui.h"
#include "domhmiproperty.h"
#include "qhmiwidget.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <utility>

namespace {

const QLatin1String hmiPrefix("hmi_");

// Lower-casing makes element names match in any case. Attribute names are compared as they stand
// and must be lower case.
QString lowerName(const QXmlStreamReader &reader)
{
    return reader.name().toString().toLower();
}

// Raising an error unwinds nothing by itself: the caller still has to return, and the loops in
// readContent() stop when they next check hasError().
void raiseUnexpectedElement(QXmlStreamReader &reader, const QString &lowerTag)
{
    reader.raiseError(QStringLiteral("Unexpected element ") + lowerTag);
}

void raiseUnexpectedAttribute(QXmlStreamReader &reader, const QXmlStreamAttribute &attribute)
{
    reader.raiseError(QStringLiteral("Unexpected attribute ") + attribute.qualifiedName().toString());
}

// Whether `key` addresses the object property of the HMI property name: the
// same text, or the prefix and a name that does not hold the prefix itself
// (which would be its own key).
bool namesSameProperty(const QString &key, const QString &name)
{
    // Texts of equal length can only match as a whole, since the prefixed form is four characters
    // longer.
    if (key.size() == name.size())
        return key == name;
    // Key "hmi_width" matches name "width" (9 = 5 + 4), but "hmi_hmi_width" does not match
    // "hmi_width". The size test comes first, which also keeps sliced() within the key.
    return key.size() == name.size() + hmiPrefix.size() && key.startsWith(hmiPrefix)
        && QStringView(key).sliced(hmiPrefix.size()) == name && !name.contains(hmiPrefix);
}

// Only the four XML white space characters count, so a no-break space is text. An empty text is
// blank.
bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

// The character data of the current token, or nothing when it is blank.
bool takeText(const QXmlStreamReader &reader, QString *into)
{
    // Drops the indentation between tags, which would otherwise pile up in m_text and be written
    // out again. Text interrupted by child elements is joined, because each piece is appended.
    if (isBlank(reader.text()))
        return false;
    into->append(reader.text());
    return true;
}

// Reads the content of the current element up to its end tag: every child
// element goes to `onElement` with its lower-case name (which reads it up
// to its own end tag or raises an error), non-blank character data to
// `text` when given. Stops at the first reader error.
template <typename OnElement>
void readContent(QXmlStreamReader &reader, QString *text, OnElement onElement)
{
    // An end tag seen by this loop is taken as the current element's own. That holds only if
    // `onElement` has consumed its child up to the end tag; a handler that returns earlier without
    // an error would let the child's end tag close the parent. Input that breaks off raises a
    // reader error, which ends the loop as well.
    while (!reader.hasError()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            onElement(lowerName(reader));
            break;
        case QXmlStreamReader::EndElement:
            return;
        case QXmlStreamReader::Characters:
            if (text)
                takeText(reader, text);
            break;
        default:
            break;
        }
    }
}

} // namespace

// ---------------------------------------------------------------- DomHmiEvent

DomHmiEvent::DomHmiEvent(const QString &name, const QString &script)
    : m_name(name), m_script(script)
{
}

DomHmiEvent::~DomHmiEvent() = default;

void DomHmiEvent::read(QXmlStreamReader &reader)
{
    // The attributes belong to the start tag, so they must be fetched before readElementText()
    // moves the reader on.
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("name")) {
            m_name = attribute.value().toString();
        } else {
            raiseUnexpectedAttribute(reader, attribute);
            return;
        }
    }
    // Leaves the reader on the event's end tag, as readContent() needs, and raises an error if the
    // event has child elements.
    m_script = reader.readElementText();
}

void DomHmiEvent::write(QXmlStreamWriter &writer, QWidget *, const QString &) const
{
    // An event without a script leaves no trace in the file.
    if (m_script.isEmpty())
        return;
    writer.writeStartElement(QStringLiteral("event"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    // Readers turn a carriage return inside CDATA into a line feed; a
    // character reference survives.
    const QStringList pieces = m_script.split(QLatin1Char('\r'));
    // The script "a", return, line feed, "b" is written as a CDATA section with "a", the
    // reference, and a CDATA section with the line feed and "b". Two returns in a row give an
    // empty piece, for which only the references are written.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!pieces.at(i).isEmpty())
            writer.writeCDATA(pieces.at(i));
    }
    writer.writeEndElement();
}

// ---------------------------------------------------------------- DomProperty

DomProperty::DomProperty() = default;

DomProperty::~DomProperty()
{
    delete m_hmiProperty;
}

// Deletes the element and resets the kind in either case; `clearAll` also drops the text and marks
// the name as absent.
void DomProperty::clear(bool clearAll)
{
    delete m_hmiProperty;
    m_hmiProperty = nullptr;
    m_kind = Unknown;
    if (clearAll) {
        m_text.clear();
        m_hasName = false;
    }
}

void DomProperty::setAttributeName(const QString &name)
{
    m_name = name;
    m_hasName = true;
}

void DomProperty::clearAttributeName()
{
    m_name.clear();
    m_hasName = false;
}

void DomProperty::setElementHmiProperty(DomHmiProperty *property)
{
    // Setting the element already held must not delete it. The slot takes over the new element.
    if (property != m_hmiProperty)
        delete m_hmiProperty;
    m_hmiProperty = property;
    m_kind = HmiProperty;
}

DomHmiProperty *DomProperty::takeElementHmiProperty()
{
    // Ownership passes to the caller. The kind stays HmiProperty, which is why the writing methods
    // test the pointer as well as the kind.
    DomHmiProperty *property = m_hmiProperty;
    m_hmiProperty = nullptr;
    return property;
}

void DomProperty::read(QXmlStreamReader &reader)
{
    QString name;
    QString type;
    QString length;
    QString value;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView attributeName = attribute.name();
        if (attributeName == QLatin1String("name")) {
            name = attribute.value().toString();
            // The slot's name carries the prefix and the element's does not: "width" gives slot
            // "hmi_width" and element "width". readDynProperties() looks slots up by the prefixed
            // form.
            setAttributeName(hmiPrefix + name);
        } else if (attributeName == QLatin1String("type")) {
            type = attribute.value().toString();
        } else if (attributeName == QLatin1String("value")) {
            value = attribute.value().toString();
        } else if (attributeName == QLatin1String("length")) {
            length = attribute.value().toString();
        } else {
            raiseUnexpectedAttribute(reader, attribute);
            // The slot is left without an element here; the raised error ends the reading as a
            // whole.
            return;
        }
    }
    // Attributes that are absent stay empty texts. With an empty type word the element can be read
    // but is not written back by its own "property" form.
    setElementHmiProperty(new DomHmiProperty(name, type, length, value));

    // A property has no children, yet the reader must still advance to its end tag before the next
    // sibling can be read.
    readContent(reader, nullptr, [&](const QString &tag) { raiseUnexpectedElement(reader, tag); });
}

void DomProperty::write(QXmlStreamWriter &writer, QWidget *widget, const QString &tagWord) const
{
    if (m_kind == HmiProperty && m_hmiProperty)
        m_hmiProperty->write(writer, widget, tagWord);
}

// Same choice as write(), but for a widget already cast, so that DomWidget::write() casts once
// instead of once per property.
void DomProperty::writeFor(QXmlStreamWriter &writer, QHmiWidget *widget, bool dynamic) const
{
    if (m_kind != HmiProperty || !m_hmiProperty)
        return;
    if (!dynamic) {
        m_hmiProperty->writeProperty(writer, widget);
        return;
    }
    // The slot's name is the key the widget's property sheet read the value
    // by; it serves when it names the element's property.
    const QString name = m_hmiProperty->name();
    // Falls back to the element's name when the slot's name is unset or names another property.
    // The key only steers the lookup; the name written is the element's.
    m_hmiProperty->writeDynamic(writer, widget, namesSameProperty(m_name, name) ? m_name : name);
}

// ---------------------------------------------------------------- DomWidget

DomWidget::DomWidget() = default;

DomWidget::~DomWidget()
{
    qDeleteAll(m_properties);
    qDeleteAll(m_widgets);
    qDeleteAll(m_events);
}

// qDeleteAll() leaves the deleted pointers in the list, so each list is emptied right after it.
// The bound widget is only forgotten, as this element does not own it.
void DomWidget::clear(bool clearAll)
{
    qDeleteAll(m_properties);
    m_properties.clear();
    qDeleteAll(m_widgets);
    m_widgets.clear();
    qDeleteAll(m_events);
    m_events.clear();
    m_classList.clear();
    m_boundWidget = nullptr;
    if (clearAll) {
        m_text.clear();
        clearAttributeClass();
        clearAttributeName();
    }
}

// The flag tells an empty attribute from an absent one: a class set to an empty text is still
// written.
void DomWidget::setAttributeClass(const QString &className)
{
    m_class = className;
    m_hasClass = true;
}

void DomWidget::clearAttributeClass()
{
    m_class.clear();
    m_hasClass = false;
}

void DomWidget::setAttributeName(const QString &name)
{
    m_name = name;
    m_hasName = true;
}

void DomWidget::clearAttributeName()
{
    m_name.clear();
    m_hasName = false;
}

void DomWidget::read(QXmlStreamReader &reader)
{
    readAtDepth(reader, 0);
}

// `depth` is 0 for a widget read through read() and grows by one for each widget nested in a
// "properties" element.
void DomWidget::readAtDepth(QXmlStreamReader &reader, int depth)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringView attributeName = attribute.name();
        if (attributeName == QLatin1String("name")) {
            setAttributeName(attribute.value().toString());
        } else if (attributeName == QLatin1String("class")) {
            setAttributeClass(attribute.value().toString());
        } else {
            raiseUnexpectedAttribute(reader, attribute);
            return;
        }
    }

    // The sections are handled in file order, and a "dynamics" section finds only the slots read
    // so far. A file with "dynamics" ahead of "properties" would lose its bindings.
    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag == QLatin1String("properties"))
            readPropertiesAtDepth(reader, depth);
        else if (tag == QLatin1String("dynamics"))
            readDynProperties(reader);
        else if (tag == QLatin1String("events"))
            readHmiEvents(reader);
        else
            raiseUnexpectedElement(reader, tag);
    });
}

void DomWidget::readProperties(QXmlStreamReader &reader)
{
    readPropertiesAtDepth(reader, 0);
}

void DomWidget::readPropertiesAtDepth(QXmlStreamReader &reader, int depth)
{
    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag == QLatin1String("property")) {
            auto *property = new DomProperty;
            // Appended before it is read, so that a slot left half read by an error is still freed
            // with this widget. Widgets and events are handled the same way.
            m_properties.append(property);
            property->read(reader);
        } else if (tag == QLatin1String("widget")) {
            // Bounds the recursion, since nested input would otherwise use up the stack. The
            // child's start tag may stay unread because the raised error stops the loops above.
            if (depth >= MaxNestingDepth) {
                reader.raiseError(QStringLiteral("Widgets nested more than %1 levels deep").arg(MaxNestingDepth));
                return;
            }
            auto *widget = new DomWidget;
            m_widgets.append(widget);
            widget->readAtDepth(reader, depth + 1);
        } else if (tag == QLatin1String("class")) {
            m_classList.append(reader.readElementText());
        } else {
            raiseUnexpectedElement(reader, tag);
        }
    });
}

void DomWidget::readDynProperties(QXmlStreamReader &reader)
{
    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag != QLatin1String("dynamic")) {
            raiseUnexpectedElement(reader, tag);
            return;
        }
        // Must be read before the loader runs, because the attributes are gone once the reader
        // moves on.
        const QString propname = reader.attributes().value(QLatin1String("propname")).toString();
        DomProperty *slot = nullptr;
        if (!propname.isEmpty()) {
            const QString key = hmiPrefix + propname;
            // The first slot with the key wins if a name occurs twice.
            for (DomProperty *candidate : std::as_const(m_properties)) {
                if (candidate->attributeName() == key) {
                    slot = candidate;
                    break;
                }
            }
        }
        // A binding for a property this widget does not list is passed over whole, without an
        // error.
        if (!slot) {
            reader.skipCurrentElement();
            return;
        }
        // The reference holds the binding from the start, so it is let go by itself if the slot
        // has no element to take it. Where the loader stops matters afterwards: skipping from the
        // end tag of "dynamic" itself would swallow the rest of the "dynamics" section.
        const QHmiDynPropertyRef binding(QHmiDynProperty::load(reader));
        if (DomHmiProperty *element = slot->elementHmiProperty())
            element->setDynProperty(binding);
        if (reader.hasError())
            return;
        // The loader stops on the "dynamic" start tag, on the end tag of
        // its "type_params" child or on the end tag of "dynamic"; the
        // rest of the element is passed over.
        if (reader.isStartElement()
            || (reader.isEndElement() && lowerName(reader) != QLatin1String("dynamic")))
            reader.skipCurrentElement();
    });
}

void DomWidget::readHmiEvents(QXmlStreamReader &reader)
{
    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag == QLatin1String("event")) {
            auto *event = new DomHmiEvent;
            m_events.append(event);
            event->read(reader);
        } else {
            raiseUnexpectedElement(reader, tag);
        }
    });
}

void DomWidget::write(QXmlStreamWriter &writer, const QString &tagName) const
{
    // Children are written ahead of this widget's element and beside it, not inside it. A file
    // written here is therefore a flat run of widgets in which a parent follows its children, and
    // DomUI::read() relies on that order.
    for (const DomWidget *child : m_widgets)
        child->write(writer, QStringLiteral("widget"));

    writer.writeStartElement(tagName.isEmpty() ? QStringLiteral("widget") : tagName.toLower());
    if (m_hasName)
        writer.writeAttribute(QStringLiteral("name"), m_name);
    if (m_hasClass) {
        // "window" is the class name by which isTopLevelDomWidget() recognises the top widget on
        // reading.
        writer.writeAttribute(QStringLiteral("class"),
                              m_class == QLatin1String("QHmiWindow") ? QStringLiteral("window")
                                                                     : m_class);
    }

    // Null without a bound widget or when it is not an HMI widget; the properties then write the
    // values and bindings held in their elements.
    auto *widget = qobject_cast<QHmiWidget *>(m_boundWidget.data());

    writer.writeStartElement(QStringLiteral("properties"));
    // Class entries go where the reader takes them.
    for (const QString &className : m_classList)
        writer.writeTextElement(QStringLiteral("class"), className);
    for (const DomProperty *property : m_properties)
        property->writeFor(writer, widget, false);
    writer.writeEndElement();

    // A second pass over the same slots, this time for their bindings. It has to follow the
    // "properties" element, because the reader attaches bindings to slots it already has.
    writer.writeStartElement(QStringLiteral("dynamics"));
    for (const DomProperty *property : m_properties)
        property->writeFor(writer, widget, true);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("events"));
    for (const DomHmiEvent *event : m_events)
        event->write(writer);
    writer.writeEndElement();

    if (!m_text.isEmpty())
        writer.writeCharacters(m_text);
    writer.writeEndElement();
}

// Collects the scripts of the bound widget's event properties as event elements. It appends
// without emptying the list, so a second call would add each event again.
void DomWidget::createHmiEvents()
{
    auto *widget = qobject_cast<QHmiWidget *>(m_boundWidget.data());
    if (!widget)
        return;
    const QList<QByteArray> names = widget->dynamicPropertyNames();
    for (const QByteArray &name : names) {
        // The stored property itself: nothing of it is copied to look at it.
        const QVariant stored = widget->hmiPropertyVariant(QString::fromLatin1(name));
        // Other dynamic properties of the widget are skipped here, and the cast below depends on
        // this test.
        if (stored.metaType() != QMetaType::fromType<QHmiProperty>())
            continue;
        const auto *property = static_cast<const QHmiProperty *>(stored.constData());
        if (property->kind == QHmiProperty::EventKind)
            m_events.append(new DomHmiEvent(property->name, property->value.toString()));
    }
}

void DomWidget::setHmiEvents(QWidget *target) const
{
    auto *widget = qobject_cast<QHmiWidget *>(target);
    if (!widget)
        return;
    // Each property is fetched, given the script and stored back, so its other fields keep the
    // widget's values. Events the widget does not know are skipped.
    for (const DomHmiEvent *event : m_events) {
        QHmiProperty property;
        if (!widget->getHmiProperty(event->name(), property))
            continue;
        property.setValue(QVariant(event->script()));
        widget->setHmiProperty(event->name(), property);
    }
}

// ---------------------------------------------------------------- DomUI

DomUI::DomUI() = default;

DomUI::~DomUI()
{
    delete m_widget;
}

void DomUI::clear(bool clearAll)
{
    clearElementWidget();
    if (clearAll) {
        m_text.clear();
        clearAttributeVersion();
    }
}

void DomUI::setAttributeVersion(const QString &version)
{
    m_version = version;
    m_hasVersion = true;
}

void DomUI::clearAttributeVersion()
{
    m_version.clear();
    m_hasVersion = false;
}

void DomUI::setElementWidget(DomWidget *widget)
{
    // Setting the widget already held must not delete it. The document takes over the new one.
    if (widget != m_widget)
        delete m_widget;
    m_widget = widget;
    m_hasWidget = true;
}

// The caller takes over the widget, and the document then counts as having none.
DomWidget *DomUI::takeElementWidget()
{
    DomWidget *widget = m_widget;
    m_widget = nullptr;
    m_hasWidget = false;
    return widget;
}

void DomUI::clearElementWidget()
{
    delete m_widget;
    m_widget = nullptr;
    m_hasWidget = false;
}

bool DomUI::isTopLevelDomWidget(const DomWidget *widget)
{
    return (widget->hasAttributeClass() && widget->attributeClass() == QLatin1String("window"))
        || (widget->hasAttributeName() && widget->attributeName() == QLatin1String("__qt_fake_top_level"));
}

void DomUI::read(QXmlStreamReader &reader)
{
    DomWidget *candidate = nullptr;
    // The other widgets, last read first.
    QList<DomWidget *> holding;

    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag != QLatin1String("widget")) {
            raiseUnexpectedElement(reader, tag);
            return;
        }
        auto *widget = new DomWidget;
        widget->read(reader);
        // If several top-level widgets occur, the last one read stays and the earlier one is
        // deleted with its whole subtree.
        if (isTopLevelDomWidget(widget)) {
            delete candidate;
            candidate = widget;
        } else {
            holding.prepend(widget);
        }
    });

    // After an error the widgets read so far are freed and the widget held before the call stays
    // in place.
    if (reader.hasError()) {
        delete candidate;
        qDeleteAll(holding);
        return;
    }
    if (candidate) {
        // Children nested in the top-level widget come first and the loose widgets follow, so a
        // flat file becomes a tree with one level below the top.
        QList<DomWidget *> children = candidate->m_widgets;
        children.append(holding);
        candidate->m_widgets = children;
        setElementWidget(candidate);
    } else if (!holding.isEmpty()) {
        // Without a top-level widget the last one read becomes the root, which is the outermost in
        // the order DomWidget::write() uses. Of A, B, C only C is kept, and the other two are
        // deleted.
        setElementWidget(holding.takeFirst());
        qDeleteAll(holding);
    }
}

void DomUI::write(QXmlStreamWriter &writer, const QString &) const
{
    // The root element is written even for a document without a widget, which then gives an empty
    // "hmiwidget".
    writer.writeStartElement(QStringLiteral("hmiwidget"));
    if (m_hasWidget && m_widget)
        m_widget->write(writer, QStringLiteral("widget"));
    writer.writeEndElement();
}

// ---------------------------------------------------------------- DomProperties

DomProperties::DomProperties() = default;

DomProperties::~DomProperties() = default;

void DomProperties::clear(bool clearAll)
{
    if (clearAll)
        m_text.clear();
}

void DomProperties::read(QXmlStreamReader &reader)
{
    // Only checks the structure: "property" elements are skipped up to their end tags and not
    // stored, while another element raises an error. Just the text is kept.
    readContent(reader, &m_text, [&](const QString &tag) {
        if (tag == QLatin1String("property"))
            reader.skipCurrentElement();
        else
            raiseUnexpectedElement(reader, tag);
    });
}

void DomProperties::write(QXmlStreamWriter &writer, const QString &tagName) const
{
    // The given tag name is lower-cased, and an empty one stands for "properties".
    writer.writeStartElement(tagName.isEmpty() ? QStringLiteral("properties") : tagName.toLower());
    if (!m_text.isEmpty())
        writer.writeCharacters(m_text);
    writer.writeEndElement();
}
