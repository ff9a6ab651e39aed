#ifndef DOMUI_H
#define DOMUI_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class DomHmiProperty;
class QHmiWidget;
class QXmlStreamReader;
class QXmlStreamWriter;

// The document model of a screen file:
//
//   <hmiwidget>
//    <widget name=".." class="..">        one per widget, children first,
//     <properties> <property .../> ... </properties>   the screen window last
//     <dynamics> <dynamic .../> ... </dynamics>
//     <events> <event name=".."><![CDATA[script]]></event> ... </events>
//    </widget>
//   </hmiwidget>
//
// Reading flattens the file: every widget becomes a direct child of the
// top-level widget (class "window", or the clipboard's "__qt_fake_top_level"),
// in reverse file order. Element names match in any letter case, attribute
// names exactly. Errors are raised on the stream reader ("Unexpected element
// <name>", "Unexpected attribute <name>"); the caller reports them with the
// reader's line and column.

// One event script of a widget.
class PANELFORGE4_EXPORT DomHmiEvent
{
public:
    DomHmiEvent(const QString &name = QString(), const QString &script = QString());
    ~DomHmiEvent();

    void read(QXmlStreamReader &reader);
    // Nothing for an empty script; otherwise the script as CDATA. A carriage
    // return, which an XML reader would turn into a line feed, is written as
    // a character reference between sections so that the script reads back
    // unchanged.
    void write(QXmlStreamWriter &writer, QWidget *widget = nullptr,
               const QString &tagName = QString()) const;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString script() const { return m_script; }
    void setScript(const QString &script) { m_script = script; }

private:
    Q_DISABLE_COPY(DomHmiEvent)

    QString m_name;
    QString m_script;
};

// One property slot: kind 0 (empty) or 12 (holds an HMI property element).
class PANELFORGE4_EXPORT DomProperty
{
public:
    enum Kind { Unknown = 0, HmiProperty = 12 };

    DomProperty();
    ~DomProperty();

    void read(QXmlStreamReader &reader);
    void write(QXmlStreamWriter &writer, QWidget *widget, const QString &tagWord) const;
    void clear(bool clearAll = true);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // After reading: "hmi_" followed by the file's property name.
    QString attributeName() const { return m_name; }
    void setAttributeName(const QString &name);
    bool hasAttributeName() const { return m_hasName; }
    void clearAttributeName();

    Kind kind() const { return m_kind; }

    DomHmiProperty *elementHmiProperty() const { return m_hmiProperty; }
    // Takes the element over, destroying the one held before.
    void setElementHmiProperty(DomHmiProperty *property);
    // Hands the element to the caller; the kind stays as it was.
    DomHmiProperty *takeElementHmiProperty();

private:
    Q_DISABLE_COPY(DomProperty)
    friend class DomWidget;

    // write() for a widget known as an HMI widget (or null): the element, or
    // with `dynamic` its binding.
    void writeFor(QXmlStreamWriter &writer, QHmiWidget *widget, bool dynamic) const;

    QString m_text;
    QString m_name;
    bool m_hasName = false;
    Kind m_kind = Unknown;
    DomHmiProperty *m_hmiProperty = nullptr;
};

// One widget of the screen.
class PANELFORGE4_EXPORT DomWidget
{
public:
    // Deepest nesting of widgets inside "properties" that a file may have.
    static constexpr int MaxNestingDepth = 64;

    DomWidget();
    ~DomWidget();

    void read(QXmlStreamReader &reader);
    void readProperties(QXmlStreamReader &reader);
    void readDynProperties(QXmlStreamReader &reader);
    void readHmiEvents(QXmlStreamReader &reader);
    // The child widgets, each complete, then this widget's element.
    void write(QXmlStreamWriter &writer, const QString &tagName = QString()) const;
    void clear(bool clearAll = true);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QString attributeClass() const { return m_class; }
    void setAttributeClass(const QString &className);
    bool hasAttributeClass() const { return m_hasClass; }
    void clearAttributeClass();

    QString attributeName() const { return m_name; }
    void setAttributeName(const QString &name);
    bool hasAttributeName() const { return m_hasName; }
    void clearAttributeName();

    QStringList elementClass() const { return m_classList; }
    void setElementClass(const QStringList &classList) { m_classList = classList; }

    // The lists own their entries. Replacing a list leaves the entries of
    // the previous one to the caller.
    QList<DomProperty *> elementProperty() const { return m_properties; }
    void setElementProperty(const QList<DomProperty *> &properties) { m_properties = properties; }
    QList<DomWidget *> elementWidget() const { return m_widgets; }
    void setElementWidget(const QList<DomWidget *> &widgets) { m_widgets = widgets; }
    QList<DomHmiEvent *> elementHmiEvent() const { return m_events; }
    void setElementHmiEvent(const QList<DomHmiEvent *> &events) { m_events = events; }

    // The live widget this node was made from (not owned); null for a node
    // read from a file.
    QWidget *boundWidget() const { return m_boundWidget.data(); }
    void setBoundWidget(QWidget *widget) { m_boundWidget = widget; }

    // Fills the event list from the bound widget's event properties.
    void createHmiEvents();
    // Stores the event scripts into the HMI widget made for this node.
    void setHmiEvents(QWidget *widget) const;

private:
    Q_DISABLE_COPY(DomWidget)
    friend class DomUI;

    void readAtDepth(QXmlStreamReader &reader, int depth);
    void readPropertiesAtDepth(QXmlStreamReader &reader, int depth);

    QString m_text;
    QString m_class;
    bool m_hasClass = false;
    QString m_name;
    bool m_hasName = false;
    QStringList m_classList;
    QList<DomProperty *> m_properties;
    QList<DomHmiEvent *> m_events;
    QList<DomWidget *> m_widgets;
    QPointer<QWidget> m_boundWidget;
};

// The document: the top-level widget with everything below it.
class PANELFORGE4_EXPORT DomUI
{
public:
    DomUI();
    ~DomUI();

    // Reads from the "hmiwidget" start tag up to its end tag.
    void read(QXmlStreamReader &reader);
    void write(QXmlStreamWriter &writer, const QString &tagName = QString()) const;
    void clear(bool clearAll = true);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QString attributeVersion() const { return m_version; }
    void setAttributeVersion(const QString &version);
    bool hasAttributeVersion() const { return m_hasVersion; }
    void clearAttributeVersion();

    DomWidget *elementWidget() const { return m_widget; }
    bool hasElementWidget() const { return m_hasWidget; }
    // Takes the widget over, destroying the one held before.
    void setElementWidget(DomWidget *widget);
    DomWidget *takeElementWidget();
    void clearElementWidget();

    // A widget of class "window" or named "__qt_fake_top_level".
    static bool isTopLevelDomWidget(const DomWidget *widget);

private:
    Q_DISABLE_COPY(DomUI)

    QString m_text;
    QString m_version;
    bool m_hasVersion = false;
    DomWidget *m_widget = nullptr;
    bool m_hasWidget = false;
};

// Unused by the screen code, which reads "properties" within DomWidget;
// kept for code that handles a bare "properties" element.
class PANELFORGE4_EXPORT DomProperties
{
public:
    DomProperties();
    ~DomProperties();

    void read(QXmlStreamReader &reader);
    void write(QXmlStreamWriter &writer, const QString &tagName = QString()) const;
    void clear(bool clearAll = true);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    Q_DISABLE_COPY(DomProperties)

    QString m_text;
};

#endif
