// Helpers of the widget plug-in tests: the plug-ins are loaded from the
// build's "modules" folder as the designer loads them, their widgets are
// painted into images, their save hooks write into text, and what the
// runtime core was asked to draw is read back from its trace.
#ifndef WPTEST_H
#define WPTEST_H

#include "guibridge.h"
#include "qdesignercustomwidgetinterface.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"

#include <QByteArrayList>
#include <QImage>
#include <QPluginLoader>
#include <QXmlStreamWriter>

#include <memory>

namespace wptest {

inline QString modulePath(const QString &library)
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/modules/") + library
        + QStringLiteral(".so");
}

// The root object of a plug-in library; it stays loaded for the process.
inline QObject *pluginRoot(const QString &library, QString *error = nullptr)
{
    QPluginLoader loader(modulePath(library));
    QObject *root = loader.instance();
    if (!root && error)
        *error = loader.errorString();
    return root;
}

inline QDesignerCustomWidgetInterface *plugin(const QString &library)
{
    return qobject_cast<QDesignerCustomWidgetInterface *>(pluginRoot(library));
}

// A new design-time widget of the library, of the given size.
inline std::unique_ptr<QHmiWidget> create(const QString &library, QSize size = QSize(100, 50))
{
    QDesignerCustomWidgetInterface *iface = plugin(library);
    if (!iface)
        return nullptr;
    std::unique_ptr<QHmiWidget> widget(qobject_cast<QHmiWidget *>(iface->createWidget(nullptr)));
    if (widget)
        widget->resize(size);
    return widget;
}

// What the widget paints over a background of its own colour (the
// widget's background is not drawn).
inline QImage render(QWidget *widget, QRgb background = qRgb(255, 0, 255))
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The lines of a trace log of the runtime core.
inline QByteArrayList trace(int log = ZQ_TRACE_DRAW)
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(log); ++i) {
        char line[512];
        zq_trace_get(log, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

// What the save hook writes for one property; *handled is its answer.
inline QString saved(QHmiWidget *widget, const QString &name, bool *handled = nullptr)
{
    QString out;
    QXmlStreamWriter writer(&out);
    const bool took = widget->saveProperty(writer, name);
    if (handled)
        *handled = took;
    return out;
}

// One property element as the save hooks write it.
inline QString element(const QString &name, const QString &type, const QString &value, int length = -1)
{
    const QString lengthText = length >= 0 ? QStringLiteral(" length=\"%1\"").arg(length) : QString();
    return QStringLiteral("<property name=\"%1\" type=\"%2\"%3 value=\"%4\"/>").arg(name, type, lengthText, value);
}

inline QHmiProperty hmiProperty(const QHmiWidget *widget, const QString &name)
{
    QHmiProperty out;
    widget->getHmiProperty(name, out);
    return out;
}

inline int intValue(const QHmiWidget *widget, const QString &name)
{
    int out = 0;
    widget->getPropertyValue(name, out);
    return out;
}

// The pixels of an image that have a colour.
inline int count(const QImage &image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

} // namespace wptest

#endif
