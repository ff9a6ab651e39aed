#ifndef SCREENFIXTURES_H
#define SCREENFIXTURES_H

// Widgets, a screen builder and an XML check shared by the screen-file,
// builder and command tests.

#include "domhmiproperty.h"
#include "domui.h"
#include "formbuilder.h"
#include "qsimpleresource.h"
#include "qhmiwidget.h"
#include "widgetorder.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>

namespace screentest {

// Drops every HMI property of the widget but the named ones, so a fixture
// writes just what a sample file holds.
inline void keepOnly(QHmiWidget *widget, const QStringList &names)
{
    const QList<QByteArray> properties = widget->dynamicPropertyNames();
    for (const QByteArray &property : properties) {
        const QString key = QString::fromLatin1(property);
        if (key.startsWith(QLatin1String("hmi_")) && !names.contains(key.mid(4)))
            widget->setProperty(property.constData(), QVariant());
    }
}

} // namespace screentest

// Fixture widget classes stand outside any namespace: their class names are
// the class words of the sample files.

// The screen window of the samples: class word "window", a background
// colour, the events "open" and "close".
class window : public QHmiWidget
{
    Q_OBJECT
public:
    explicit window(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        addProperty(QStringLiteral("bkcolor"), QStringLiteral("Backcolor"), QStringLiteral("window"),
                    QStringLiteral("ulong"), QVariant(QColor(Qt::white)), true);
        screentest::keepOnly(this, { QStringLiteral("name"), QStringLiteral("bkcolor"), QStringLiteral("open"),
                         QStringLiteral("close") });
    }

    void addAllEvents() override
    {
        addEvent(QStringLiteral("open"), QStringLiteral("Open"), QString());
        addEvent(QStringLiteral("close"), QStringLiteral("Close"), QString());
    }
};

// A button with just a left edge, a visibility and the default events.
class button : public QHmiWidget
{
    Q_OBJECT
public:
    explicit button(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        screentest::keepOnly(this, { QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("visible"),
                         QStringLiteral("click"), QStringLiteral("buttonup") });
    }
};

// A widget with the basic properties and one property of every type word
// and kind.
class gauge : public QHmiWidget
{
    Q_OBJECT
public:
    explicit gauge(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        const QString g = QStringLiteral("Gauge");
        addProperty(QStringLiteral("flags"), QStringLiteral("Flags"), g, QStringLiteral("bit"), QVariant(1), false);
        addProperty(QStringLiteral("level"), QStringLiteral("Level"), g, QStringLiteral("char"), QVariant(-5), true);
        addProperty(QStringLiteral("speed"), QStringLiteral("Speed"), g, QStringLiteral("long"), QVariant(-70000), true);
        addProperty(QStringLiteral("count"), QStringLiteral("Count"), g, QStringLiteral("ushort"), QVariant(7), true);
        addProperty(QStringLiteral("ratio"), QStringLiteral("Ratio"), g, QStringLiteral("float"), QVariant(0.25f), true);
        addProperty(QStringLiteral("scale"), QStringLiteral("Scale"), g, QStringLiteral("double"), QVariant(2.5), true);
        addProperty(QStringLiteral("caption"), QStringLiteral("Caption"), g, QStringLiteral("string"),
                    QVariant(QStringLiteral("abc")), true);
        addProperty(QStringLiteral("names"), QStringLiteral("Names"), g,
                    QStringList{ QStringLiteral("a"), QStringLiteral("b") }, false);
        addProperty(QStringLiteral("table"), QStringLiteral("Table"), g, QStringLiteral("array"), QVariant(), false);
        addProperty(QStringLiteral("font"), QStringLiteral("Font"), g, QStringLiteral("font"),
                    QVariant(QFont(QStringLiteral("Sans"), 12)), false);
        addProperty(QStringLiteral("color"), QStringLiteral("Color"), g, QStringLiteral("ulong"),
                    QVariant(QColor(Qt::black)), true);
        addProperty(QStringLiteral("mode"), QStringLiteral("Mode"), g, QStringLiteral("ulong"),
                    QStringList{ QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Auto") }, 1, 0, true);
        addVarProperty(QStringLiteral("source"), QStringLiteral("Source"), g, QString(), true);
        addFileProperty(QStringLiteral("picture"), QStringLiteral("Picture"), g, QString(), false);
        addDisplayFieldProperty(QStringLiteral("fields"), QStringLiteral("Fields"), g, 0,
                                { QStringLiteral("Time"), QStringLiteral("Type"), QStringLiteral("Value") },
                                QStringList(), false);
    }
};

// A widget that writes one property in a form of its own and takes the
// element back itself (as font-size widgets do).
class dial : public QHmiWidget
{
    Q_OBJECT
public:
    explicit dial(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        addProperty(QStringLiteral("fontsize"), QStringLiteral("Font size"), QStringLiteral("Text"),
                    QStringLiteral("ulong"),
                    QStringList{ QStringLiteral("Default"), QStringLiteral("12"), QStringLiteral("16") }, 0, 0, false);
        screentest::keepOnly(this, { QStringLiteral("name"), QStringLiteral("fontsize") });
    }

    bool saveProperty(QXmlStreamWriter &writer, QString name) override
    {
        if (name != QLatin1String("fontsize"))
            return false;
        saveFontSizeProperty(writer, name);
        return true;
    }

    bool loadProperty(const QString &name, const QString &, const QString &, const QString &value) override
    {
        if (name != QLatin1String("fontsize"))
            return false;
        loadFontSizeProperty(name, value);
        return true;
    }
};

namespace screentest {

// Parses the text with libxml2, which owes nothing to the toolkit's XML
// code; calls `visit` with the document when it is well formed.
inline bool parsesWithLibxml2(const QByteArray &text,
                              const std::function<void(xmlDocPtr)> &visit = nullptr)
{
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), "screen.hmi", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return false;
    if (visit)
        visit(doc);
    xmlFreeDoc(doc);
    return true;
}

// Builds the fixture widgets by class word and writes every HMI property
// of a widget, the way the editor's resource does: the object name as the
// widget's name, children kept in their parent's order lists.
class ScreenBuilder : public QFormBuilder
{
public:
    using QAbstractFormBuilder::applyProperties;
    using QAbstractFormBuilder::create;
    using QAbstractFormBuilder::createDom;

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *w = nullptr;
        if (className == QLatin1String("window"))
            w = new window(parent);
        else if (className == QLatin1String("button"))
            w = new button(parent);
        else if (className == QLatin1String("gauge"))
            w = new gauge(parent);
        else if (className == QLatin1String("dial"))
            w = new dial(parent);
        else
            return QFormBuilder::createWidget(className, parent, name);
        w->setObjectName(name);
        if (parent) {
            QWidgetList order = widgetListProperty(parent, "_q_widgetOrder");
            order.prepend(w);
            setWidgetListProperty(parent, "_q_widgetOrder", order);
            QWidgetList zOrder = widgetListProperty(parent, "_q_zOrder");
            zOrder.append(w);
            setWidgetListProperty(parent, "_q_zOrder", zOrder);
        }
        return w;
    }

    DomWidget *createDom(QWidget *widget, DomWidget *parentNode, bool recursive = true) override
    {
        DomWidget *node = QFormBuilder::createDom(widget, parentNode, recursive);
        node->setAttributeName(widget->objectName());
        return node;
    }

    QList<DomProperty *> computeProperties(QObject *object) override
    {
        if (!qobject_cast<QHmiWidget *>(object))
            return QFormBuilder::computeProperties(object);
        return qdesigner_internal::QSimpleResource::hmiPropertySlots(object);
    }

    QWidget *loadText(const QByteArray &text, QWidget *parent = nullptr)
    {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return load(&buffer, parent);
    }

    QByteArray saveText(QWidget *widget)
    {
        QByteArray text;
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        if (!save(&buffer, widget))
            return QByteArray();
        // Every screen written must be well formed for an independent reader.
        if (!parsesWithLibxml2(text)) {
            qWarning("libxml2 does not accept the screen written");
            return QByteArray();
        }
        return text;
    }
};

// Reads a text with the document reader; null (and the reader's message)
// when it fails.
inline DomUI *readDocument(const QByteArray &text, QString *error = nullptr)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            auto *ui = new DomUI;
            ui->read(reader);
            if (reader.hasError()) {
                if (error)
                    *error = reader.errorString();
                delete ui;
                return nullptr;
            }
            return ui;
        }
    }
    if (error)
        *error = reader.errorString();
    return nullptr;
}

// The text content libxml2 gives an element found by name and attribute.
inline QString libxml2ElementText(const QByteArray &text, const char *element, const char *attribute,
                                  const char *attributeValue)
{
    QString result;
    parsesWithLibxml2(text, [&](xmlDocPtr doc) {
        std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr node) {
            for (; node; node = node->next) {
                if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST element) == 0) {
                    xmlChar *value = xmlGetProp(node, BAD_CAST attribute);
                    const bool match = value && xmlStrcmp(value, BAD_CAST attributeValue) == 0;
                    xmlFree(value);
                    if (match) {
                        xmlChar *content = xmlNodeGetContent(node);
                        result = QString::fromUtf8(reinterpret_cast<const char *>(content));
                        xmlFree(content);
                        return;
                    }
                }
                walk(node->children);
            }
        };
        walk(xmlDocGetRootElement(doc));
    });
    return result;
}

#ifdef SCREEN_DATA_DIR
// A sample screen file of the test data folder.
inline QByteArray sampleFile(const char *name)
{
    QFile file(QStringLiteral(SCREEN_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
#endif

// A screen file around the given widget elements.
inline QByteArray screenText(const QByteArray &widgets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>" + widgets + "</hmiwidget>\n";
}

inline QHmiProperty hmiProperty(const QWidget *widget, const QString &name)
{
    QHmiProperty property;
    if (auto *w = qobject_cast<const QHmiWidget *>(widget))
        w->getHmiProperty(name, property);
    return property;
}

} // namespace screentest

#endif
