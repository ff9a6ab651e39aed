// Shared fixture of the form editor tests: a form-editor core built by the
// components library with the widget plug-ins of the build's "modules"
// folder, screens written as text, form windows shown under the offscreen
// platform, mouse and key events sent through the application (so that the
// form window manager's event filter routes them), and a dialog service
// that records what it is asked.
#ifndef FORMEDITORTEST_H
#define FORMEDITORTEST_H

#include "formeditorhooks.h"
#include "formwindow.h"
#include "formwindowmanager.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "qhmiwidget.h"
#include "testwidgets.h"
#include "widgetselection.h"

#include <QtCore/QRect>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QUndoStack>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>

#include <functional>
#include <memory>

namespace fetest {

using qdesigner_internal::FormWindow;
using qdesigner_internal::FormWindowManager;

inline QString modulesDir()
{
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules");
}

// Messages are recorded and answered with `answer`; directory choosers
// answer the next queued folder (or nothing).
class RecordingDialogGui : public QDesignerDialogGuiInterface
{
public:
    struct Record
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString informativeText;
    };

    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        const QString &informativeText, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, informativeText, QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, const QString &informativeText, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        messages.append({ icon, title, text, informativeText });
        return answer;
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &, QFileDialog::Options) override
    {
        captions.append(caption);
        return directories.isEmpty() ? QString() : directories.takeFirst();
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return QString();
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override
    {
        return QStringList();
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return QString();
    }

    QList<Record> messages;
    QStringList directories;
    QStringList captions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// One widget of a screen text: class, name and place (in the parent's
// coordinates; the text holds right and bottom inclusive).
struct WidgetSpec
{
    QString className;
    QString name;
    QRect geometry;
};

inline QString propertyXml(const QString &name, const QString &type, int value)
{
    return QStringLiteral("   <property name=\"%1\" type=\"%2\" value=\"%3\"/>\n").arg(name, type).arg(value);
}

inline QString positionXml(const QRect &r)
{
    return propertyXml(QStringLiteral("left"), QStringLiteral("short"), r.left())
        + propertyXml(QStringLiteral("top"), QStringLiteral("short"), r.top())
        + propertyXml(QStringLiteral("right"), QStringLiteral("short"), r.right())
        + propertyXml(QStringLiteral("bottom"), QStringLiteral("short"), r.bottom());
}

inline QString widgetXml(const WidgetSpec &w, const QString &extraProperties = QString())
{
    const QString name = w.name.isEmpty() ? QString() : QStringLiteral(" name=\"%1\"").arg(w.name);
    return QStringLiteral(" <widget%1 class=\"%2\">\n  <properties>\n%3%4  </properties>\n </widget>\n")
        .arg(name, w.className, positionXml(w.geometry), extraProperties);
}

// A screen: the widgets (each written before the window), then the window.
inline QString screenXml(const QList<WidgetSpec> &widgets, const QSize &size = QSize(400, 300),
                         const QString &windowProperties = QString())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n");
    // The file lists the top-most widget first.
    for (qsizetype i = widgets.size() - 1; i >= 0; --i)
        xml += widgetXml(widgets.at(i));
    xml += widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(QPoint(0, 0), size) },
                     windowProperties);
    xml += QStringLiteral("</hmiwidget>\n");
    return xml;
}

// The value of an HMI property.
inline QVariant hmiValue(QWidget *w, const QString &name)
{
    QHmiProperty property;
    auto *hmi = qobject_cast<QHmiWidget *>(w);
    if (!hmi || !hmi->getHmiProperty(name, property))
        return QVariant();
    return property.value;
}

// left, top, right, bottom of the HMI position values.
inline QRect hmiRect(QWidget *w)
{
    return QRect(QPoint(hmiValue(w, QStringLiteral("left")).toInt(), hmiValue(w, QStringLiteral("top")).toInt()),
                 QPoint(hmiValue(w, QStringLiteral("right")).toInt(), hmiValue(w, QStringLiteral("bottom")).toInt()));
}

// Mouse events with a consistent global position, sent through the
// application.
inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget *w, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

inline void move(QWidget *w, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::MouseButtons buttons = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
}

inline void release(QWidget *w, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

inline void click(QWidget *w, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(w, pos, modifiers);
    release(w, pos, modifiers);
}

inline void key(QWidget *w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent pressEvent(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(w, &pressEvent);
    QKeyEvent releaseEvent(QEvent::KeyRelease, k, modifiers);
    QApplication::sendEvent(w, &releaseEvent);
}

// The core as the designer builds it, with the plug-ins of the modules
// folder, a top-level window (the drag source) and the recording dialogs.
struct Editor
{
    Editor()
    {
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(nullptr);
        core->pluginManager()->setPluginPaths(QStringList() << modulesDir());
        QDesignerComponents::initializePlugins(core);
        core->setTopLevel(&topLevel);
        gui = new RecordingDialogGui;
        core->setDialogGui(gui);
        manager = qobject_cast<FormWindowManager *>(core->formWindowManager());
    }
    ~Editor()
    {
        qdesigner_internal::FormEditorHooks::setDialogRunner(nullptr);
        qdesigner_internal::FormEditorHooks::setMenuRunner(nullptr);
        qdesigner_internal::FormEditorHooks::setDragRunner(nullptr);
        delete core;
    }

    // A shown form window holding the screen, made the active one.
    FormWindow *newForm(const QString &xml, const QSize &size = QSize(400, 300))
    {
        auto *fw = static_cast<FormWindow *>(manager->createFormWindow(nullptr));
        fw->setContents(xml);
        fw->resize(size);
        fw->show();
        if (!QTest::qWaitForWindowExposed(fw))
            qWarning("form window not exposed");
        manager->setActiveFormWindow(fw);
        return fw;
    }

    QDesignerPropertySheetExtension *sheet(QObject *o) const
    {
        return qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), o);
    }

    QWidget topLevel;
    QDesignerFormEditorInterface *core = nullptr;
    FormWindowManager *manager = nullptr;
    RecordingDialogGui *gui = nullptr;

    Q_DISABLE_COPY(Editor)
};

// The managed widget of that name.
inline QWidget *widgetNamed(FormWindow *fw, const QString &name)
{
    const QList<QWidget *> widgets = fw->widgets();
    for (QWidget *w : widgets) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// A managed container of the test plug-in, shown at `geometry` in `parent`.
inline QWidget *addFrame(Editor &e, FormWindow *fw, QWidget *parent, const QString &name, const QRect &geometry)
{
    QWidget *frame = e.core->widgetFactory()->createWidget(QStringLiteral("TestPanel"), parent);
    frame->setObjectName(name);
    FormWindow::setGeometryProperty(e.core, frame, geometry);
    fw->manageWidget(frame);
    frame->show();
    return frame;
}

// Moves a widget into another parent, at `geometry` there.
inline void moveInto(Editor &e, QWidget *w, QWidget *parent, const QRect &geometry)
{
    w->setParent(parent);
    FormWindow::setGeometryProperty(e.core, w, geometry);
    w->show();
}

// A position inside a widget, in the form window's coordinates.
inline QPoint formPos(FormWindow *fw, QWidget *w, const QPoint &inner = QPoint(5, 5))
{
    return w->mapTo(fw, inner);
}

// The visible selection handle of that type of a widget, or null.
inline qdesigner_internal::WidgetHandle *handleOf(FormWindow *fw, QWidget *w, int type)
{
    const QList<qdesigner_internal::WidgetHandle *> handles = fw->mainContainer()->findChildren<qdesigner_internal::WidgetHandle *>();
    for (qdesigner_internal::WidgetHandle *h : handles) {
        if (h->widget() == w && h->type() == type && h->isVisible())
            return h;
    }
    return nullptr;
}

// A handle event at a global position (the handle moves during a drag).
inline void sendHandleEvent(qdesigner_internal::WidgetHandle *h, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(h->mapFromGlobal(globalPos)), QPointF(globalPos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(h, &e);
}

// A drag of a handle from its centre by `delta`, in two steps.
inline void dragHandle(qdesigner_internal::WidgetHandle *h, const QPoint &delta)
{
    const QPoint start = h->mapToGlobal(QPoint(3, 3));
    sendHandleEvent(h, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendHandleEvent(h, QEvent::MouseMove, start + delta / 2, Qt::NoButton, Qt::LeftButton);
    sendHandleEvent(h, QEvent::MouseMove, start + delta, Qt::NoButton, Qt::LeftButton);
    sendHandleEvent(h, QEvent::MouseButtonRelease, start + delta, Qt::LeftButton, Qt::NoButton);
}

} // namespace fetest

#endif
