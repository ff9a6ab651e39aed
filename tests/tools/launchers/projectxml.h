// Writers of a project's XML files as the designer writes them: the screen
// list "hmiwindow.xml", screen files (root "hmiwidget", the screen window
// last, one space of indentation per level) and the device file
// "device.xml" (four spaces), and the files themselves. Tests of the
// configuration generator and of the download package build their projects
// with them.
#ifndef PROJECTXML_H
#define PROJECTXML_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

namespace projectxml {

struct Property {
    QByteArray name, type, value, length; // length: empty when not written
};

struct Widget {
    QByteArray name, className;
    QList<Property> properties;
    QList<QByteArray> dynamics;                   // "propname" of each "dynamic"
    QList<QPair<QByteArray, QByteArray>> events;  // name, script
};

inline QByteArray escaped(const QByteArray &text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

// A file of the project, with its folders.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The four position properties of a widget at (x, y) of that size.
inline QList<Property> geometry(int x, int y, int width, int height)
{
    return { { "left", "short", QByteArray::number(x), {} },
             { "top", "short", QByteArray::number(y), {} },
             { "right", "short", QByteArray::number(x + width - 1), {} },
             { "bottom", "short", QByteArray::number(y + height - 1), {} } };
}

inline QByteArray widgetText(const Widget &w)
{
    QByteArray out = " <widget name=\"" + escaped(w.name) + "\" class=\"" + escaped(w.className) + "\">\n";
    out += "  <properties>\n";
    for (const Property &p : w.properties) {
        out += "   <property name=\"" + escaped(p.name) + "\" type=\"" + escaped(p.type) + "\"";
        if (!p.length.isEmpty())
            out += " length=\"" + p.length + "\"";
        out += " value=\"" + escaped(p.value) + "\"/>\n";
    }
    out += "  </properties>\n";
    if (w.dynamics.isEmpty()) {
        out += "  <dynamics/>\n";
    } else {
        out += "  <dynamics>\n";
        for (const QByteArray &name : w.dynamics)
            out += "   <dynamic propname=\"" + escaped(name) + "\" expression=\"(run)?0xff:0x0\" type=\"color_digit\">\n"
                   "    <type_params expression=\"run\" opencolor=\"0xff\" closecolor=\"0x0\"/>\n   </dynamic>\n";
        out += "  </dynamics>\n";
    }
    if (w.events.isEmpty()) {
        out += "  <events/>\n";
    } else {
        out += "  <events>\n";
        for (const auto &event : w.events)
            out += "   <event name=\"" + escaped(event.first) + "\"><![CDATA[" + event.second + "]]></event>\n";
        out += "  </events>\n";
    }
    return out + " </widget>\n";
}

// A screen file: the widgets, then the screen window of that size and
// background colour.
inline QByteArray screenFile(const QList<Widget> &widgets, int width = 800, int height = 480,
                             const QByteArray &background = "16777215")
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n";
    for (const Widget &w : widgets)
        out += widgetText(w);
    Widget window { "window", "window", geometry(0, 0, width, height), {}, {} };
    window.properties << Property { "style", "ulong", "0", {} } << Property { "bkcolor", "ulong", background, {} };
    out += widgetText(window);
    return out + "</hmiwidget>\n";
}

struct ScreenEntry {
    QByteArray name, caption, fileName;
    bool startup = false, enable = true;
};

inline QByteArray screenList(const QList<ScreenEntry> &screens)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n";
    for (const ScreenEntry &s : screens)
        out += "    <window name=\"" + escaped(s.name) + "\" caption=\"" + escaped(s.caption) + "\" filename=\""
                + escaped(s.fileName) + "\" display_on_startup=\"" + (s.startup ? "1" : "0") + "\" enable=\""
                + (s.enable ? "1" : "0") + "\"/>\n";
    return out + "</hmiwindow>\n";
}

// A "device" element with its data bindings ("data" elements), for
// deviceFile().
inline QByteArray deviceElement(const QByteArray &name, const QByteArray &driver, const QList<QByteArray> &data = {},
                                const QByteArray &extra = "enable=\"1\"")
{
    QByteArray out = "        <device name=\"" + escaped(name) + "\" address=\"01\" driver=\"" + escaped(driver)
            + "\" manufacturer=\"\" product=\"\" params=\"\" status_var=\"\" control_var=\"\" " + extra;
    if (data.isEmpty())
        return out + "/>\n";
    out += ">\n";
    for (const QByteArray &d : data)
        out += "            <data " + d + "/>\n";
    return out + "        </device>\n";
}

// A "link" element: its attributes after the name, then its devices.
inline QByteArray linkElement(const QByteArray &name, const QByteArray &attributes, const QList<QByteArray> &devices)
{
    QByteArray out = "    <link name=\"" + escaped(name) + "\" " + attributes;
    if (devices.isEmpty())
        return out + "/>\n";
    out += ">\n";
    for (const QByteArray &d : devices)
        out += d;
    return out + "    </link>\n";
}

inline QByteArray deviceFile(const QList<QByteArray> &links)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devices>\n";
    for (const QByteArray &l : links)
        out += l;
    return out + "</devices>";
}

} // namespace projectxml

#endif
