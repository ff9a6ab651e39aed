/*
 * Turns screen XML into live widgets and adds the editor's extension data to the DOM when a widget
 * is written back. Text, whether given directly or taken from a form window, is encoded as UTF-8,
 * wrapped in a buffer and handed to the inherited load(). Widgets named by class are made by the
 * core's widget factory, while the overrides add extension data, HMI property conversion and
 * container insertion to the base builder's work. The static preview functions all end in one
 * overload, which builds with a temporary PreviewMode builder and then applies style and style
 * sheet to the finished widget.
 */
#include "qdesigner_formbuilder.h"

#include "domui.h"
#include "qabstractextension.h"
#include "qdesignercontainerextension.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qextensionmanager.h"
#include "qsimpleresource.h"
#include "widgetfactory.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QtDebug>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

// The core is kept as a plain pointer and is not owned. It may be null as far as createWidget() by
// name and addItem() go, since both check it.
QDesignerFormBuilder::QDesignerFormBuilder(QDesignerFormEditorInterface *core, Mode mode)
    : m_core(core), m_mode(mode)
{
}

QString QDesignerFormBuilder::systemStyle() const
{
    // This is the class name from the meta-object, such as "QFusionStyle", not the key "Fusion"
    // that QStyleFactory takes.
    return QString::fromUtf8(QApplication::style()->metaObject()->className());
}

QWidget *QDesignerFormBuilder::createWidgetFromContents(const QString &contents, QWidget *parentWidget)
{
    QByteArray data = contents.toUtf8();
    // QBuffer works on the array it is given without owning it, so data has to stay alive until
    // load() returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return load(&buffer, parentWidget);
}

QWidget *QDesignerFormBuilder::create(DomUI *ui, QWidget *parentWidget)
{
    return QFormBuilder::create(ui, parentWidget);
}

QWidget *QDesignerFormBuilder::create(DomWidget *ui_widget, QWidget *parentWidget)
{
    QWidget *widget = QFormBuilder::create(ui_widget, parentWidget);
    // Runs after the base call because it needs the finished widget. The last argument is true in
    // EditingMode and false in PreviewMode, the one place here where the mode changes the result.
    QSimpleResource::applyExtensionDataFromDOM(this, m_core, ui_widget, widget, m_mode == EditingMode);
    return widget;
}

QWidget *QDesignerFormBuilder::createWidget(DomWidget *ui_widget, QWidget *parentWidget)
{
    // The qualified call goes past this class's create(), so the extension data step there is not
    // run for this element.
    return QFormBuilder::create(ui_widget, parentWidget);
}

// Gives null when there is no core, no factory, or the factory makes nothing for the class name;
// the object name is set only on a widget that exists.
QWidget *QDesignerFormBuilder::createWidget(const QString &widgetName, QWidget *parentWidget, const QString &name)
{
    QDesignerWidgetFactoryInterface *factory = m_core ? m_core->widgetFactory() : nullptr;
    QWidget *widget = factory ? factory->createWidget(widgetName, parentWidget) : nullptr;
    if (widget)
        widget->setObjectName(name);
    return widget;
}

// The base builder gets the first try. Only if it declines is the parent asked for a container
// extension, which then takes the widget as a page; false means neither accepted it.
bool QDesignerFormBuilder::addItem(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget)
{
    if (QFormBuilder::addItem(ui_widget, widget, parentWidget))
        return true;
    QExtensionManager *manager = m_core ? m_core->extensionManager() : nullptr;
    if (auto *container = qt_extension<QDesignerContainerExtension *>(manager, parentWidget)) {
        container->addWidget(widget);
        return true;
    }
    return false;
}

void QDesignerFormBuilder::loadExtraInfo(DomWidget *ui_widget, QWidget *widget, QWidget *parentWidget)
{
    QFormBuilder::loadExtraInfo(ui_widget, widget, parentWidget);
}

// An HMI property element goes to an HMI widget through the property's own
// conversion, so that the widget keeps the property's caption, kind and
// binding; anything else is set as an object property unless its value is
// null.
void QDesignerFormBuilder::applyProperties(QObject *o, const QList<DomProperty *> &properties)
{
    for (DomProperty *property : properties) {
        if (applyHmiPropertyElement(o, property))
            continue;
        const QVariant value = toVariant(o->metaObject(), property);
        if (value.isNull())
            continue;
        // For a name the class does not declare, QObject::setProperty() creates a dynamic
        // property, so unknown elements are kept on the object.
        o->setProperty(property->attributeName().toUtf8().constData(), value);
    }
}

DomWidget *QDesignerFormBuilder::createDom(QWidget *widget, DomWidget *ui_parentWidget, bool recursive)
{
    DomWidget *ui_widget = QFormBuilder::createDom(widget, ui_parentWidget, recursive);
    // The counterpart of the step in create(): the base builder makes the element first, then the
    // extension data is added to it.
    QSimpleResource::addExtensionDataToDOM(this, m_core, ui_widget, widget);
    return ui_widget;
}

QIcon QDesignerFormBuilder::nameToIcon(const QString &, const QString &)
{
    qWarning() << "QDesignerFormBuilder::nameToIcon() is obsoleted";
    return QIcon();
}

QPixmap QDesignerFormBuilder::nameToPixmap(const QString &, const QString &)
{
    qWarning() << "QDesignerFormBuilder::nameToPixmap() is obsoleted";
    return QPixmap();
}

// Every other overload ends here. The unnamed pointer is ignored, but errorMessage must point to a
// string, as both failure paths write to it; on success it is left untouched.
QWidget *QDesignerFormBuilder::createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                             const QString &appStyleSheet, void *, QString *errorMessage)
{
    if (!fw) {
        *errorMessage = QCoreApplication::translate("QDesignerFormBuilder", "The preview failed to build.");
        return nullptr;
    }
    QDesignerFormBuilder builder(fw->core(), PreviewMode);
    // Set before load(), so that relative resource paths are looked up from the form's own
    // directory.
    builder.setWorkingDirectory(fw->absoluteDir());

    // Warnings are silenced only while the form is written out as XML; the earlier setting is put
    // back before the build starts.
    const bool warningsEnabled = QSimpleResource::setWarningsEnabled(false);
    QByteArray bytes = fw->contents().toUtf8();
    QSimpleResource::setWarningsEnabled(warningsEnabled);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QWidget *widget = builder.load(&buffer, nullptr);
    if (!widget) {
        *errorMessage = QCoreApplication::translate("QDesignerFormBuilder", "The preview failed to build.");
        return nullptr;
    }

    if (!styleName.isEmpty()) {
        // Restyling needs the concrete WidgetFactory. With another factory, or when its current
        // style already has the requested name, the widget keeps the style it was built with.
        if (auto *factory = qobject_cast<WidgetFactory *>(fw->core() ? fw->core()->widgetFactory() : nullptr)) {
            if (factory->styleName() != styleName)
                WidgetFactory::applyStyleToTopLevel(factory->getStyle(styleName), widget);
        }
    }
    // The application's sheet goes first because, between rules of equal specificity, Qt lets the
    // later one win. With "QLabel { color: red }" here and "QLabel { color: blue }" in the form,
    // labels come out blue.
    if (!appStyleSheet.isEmpty())
        widget->setStyleSheet(appStyleSheet + QLatin1Char('\n') + widget->styleSheet());
    return widget;
}

QWidget *QDesignerFormBuilder::createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                             const QString &appStyleSheet, QString *errorMessage)
{
    return createPreview(fw, styleName, appStyleSheet, nullptr, errorMessage);
}

QWidget *QDesignerFormBuilder::createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                             const QString &appStyleSheet)
{
    QString errorMessage;
    // The reason for a failure is dropped with the local string, so callers of this overload see
    // only the null result.
    return createPreview(fw, styleName, appStyleSheet, &errorMessage);
}

QWidget *QDesignerFormBuilder::createPreview(const QDesignerFormWindowInterface *fw, const QString &styleName)
{
    return createPreview(fw, styleName, QString());
}

QPixmap QDesignerFormBuilder::createPreviewPixmap(const QDesignerFormWindowInterface *fw, const QString &styleName,
                                                  const QString &appStyleSheet)
{
    QWidget *widget = createPreview(fw, styleName, appStyleSheet);
    if (!widget)
        return QPixmap();
    // A negative width and height make grab() take the whole widget, whatever its size.
    const QPixmap pixmap = widget->grab(QRect(0, 0, -1, -1));
    // The pixmap holds its own image, so the widget can go; it is deleted once control returns to
    // the event loop.
    widget->deleteLater();
    return pixmap;
}

NewFormWidgetFormBuilder::NewFormWidgetFormBuilder(QDesignerFormEditorInterface *core, Mode mode)
    : QDesignerFormBuilder(core, mode)
{
}

} // namespace qdesigner_internal
