/*
 * Supplies the widgets that the base builder asks for: a class name becomes a QFrame, a plain
 * QWidget or a custom widget found in a registry keyed by class name. The registry is rebuilt on
 * each change of the plugin paths, first from the libraries in those directories and then from the
 * statically linked plugins. The constructor does not scan, so updateCustomWidgets() has to run
 * before custom classes are found that way. Loading itself stays in the base class, which calls
 * back into createWidget() and applyProperties().
 */
#include "formbuilder.h"
#include "domhmiproperty.h"
#include "domui.h"
#include "qdesignercustomwidgetinterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtCore/QPluginLoader>
#include <QtCore/QRect>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <utility>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QFormBuilder", text);
}

} // namespace

QFormBuilder::QFormBuilder() = default;

QFormBuilder::~QFormBuilder() = default;

QStringList QFormBuilder::pluginPaths() const
{
    return m_pluginPaths;
}

void QFormBuilder::setPluginPath(const QStringList &pluginPaths)
{
    m_pluginPaths = pluginPaths;
    updateCustomWidgets();
}

// Each call rescans the whole list: adding three paths one by one scans the first path three
// times, while setPluginPath() with all three scans each once.
void QFormBuilder::addPluginPath(const QString &pluginPath)
{
    m_pluginPaths.append(pluginPath);
    updateCustomWidgets();
}

void QFormBuilder::clearPluginPaths()
{
    m_pluginPaths.clear();
    updateCustomWidgets();
}

QList<QDesignerCustomWidgetInterface *> QFormBuilder::customWidgets() const
{
    return m_customWidgets.values();
}

void QFormBuilder::updateCustomWidgets()
{
    m_customWidgets.clear();
    for (const QString &path : std::as_const(m_pluginPaths)) {
        const QStringList files = QDir(path).entryList(QDir::Files, QDir::Unsorted);
        for (const QString &file : files) {
            const QString filePath = path + QLatin1Char('/') + file;
            if (!QLibrary::isLibrary(filePath))
                continue;
            // The loader is local, but its destructor does not unload the library, so the
            // interface pointers kept in the registry outlive this loop.
            QPluginLoader loader(filePath);
            if (loader.load())
                registerPluginInstance(loader.instance());
        }
    }
    // A later registration replaces an earlier one of the same name, so a static plugin wins over
    // one loaded from a directory.
    const QObjectList statics = QPluginLoader::staticInstances();
    for (QObject *instance : statics)
        registerPluginInstance(instance);
}

void QFormBuilder::registerPluginInstance(QObject *instance)
{
    if (!instance)
        return;
    // The single interface is tested first, so an instance that offers both is registered as one
    // widget and its collection is not read. Instances with neither are ignored.
    if (auto *component = qobject_cast<QDesignerCustomWidgetInterface *>(instance)) {
        m_customWidgets.insert(component->name(), component);
    } else if (auto *collection = qobject_cast<CustomWidgetCollectionInterface *>(instance)) {
        const QList<QDesignerCustomWidgetInterface *> components = collection->customWidgets();
        for (QDesignerCustomWidgetInterface *component : components)
            m_customWidgets.insert(component->name(), component);
    }
}

QWidget *QFormBuilder::create(DomUI *document, QWidget *parentWidget)
{
    return QAbstractFormBuilder::create(document, parentWidget);
}

QWidget *QFormBuilder::create(DomWidget *node, QWidget *parentWidget)
{
    return QAbstractFormBuilder::create(node, parentWidget);
}

bool QFormBuilder::addItem(DomWidget *node, QWidget *widget, QWidget *parentWidget)
{
    return QAbstractFormBuilder::addItem(node, widget, parentWidget);
}

QWidget *QFormBuilder::createWidget(const QString &className, QWidget *parentWidget,
                                    const QString &name)
{
    if (className.isEmpty()) {
        qWarning("%s", qPrintable(tr("An empty class name was passed on to %1 (object name: '%2').")
                                      .arg(QLatin1String("virtual QWidget* QFormBuilder::createWidget(const QString&, QWidget*, const QString&)"),
                                           name)));
        return nullptr;
    }

    QWidget *widget = nullptr;
    // The built-in names are compared first and exactly, so a plugin registered as QFrame or
    // QWidget is never asked.
    if (className == QLatin1String("QFrame"))
        widget = new QFrame(parentWidget);
    else if (className == QLatin1String("QWidget"))
        widget = new QWidget(parentWidget);
    else if (QDesignerCustomWidgetInterface *component = m_customWidgets.value(className))
        widget = component->createWidget(parentWidget);

    // Reached both for an unknown class and for a plugin that returned null. The base create()
    // passes the null on, and for a child it warns and continues with the siblings.
    if (!widget) {
        qWarning("%s", qPrintable(tr("QFormBuilder was unable to create a widget of the class '%1'.")
                                      .arg(className)));
        return nullptr;
    }

    widget->setObjectName(name);
    if (qobject_cast<QDialog *>(widget))
        widget->setParent(parentWidget);
    return widget;
}

void QFormBuilder::applyProperties(QObject *object, const QList<DomProperty *> &properties)
{
    for (const DomProperty *property : properties) {
        // Only the size of a widget's geometry is used: a rectangle at (10, 20) of 300 by 200
        // becomes resize(300, 200) and the position is left alone. A value that is not a QRect
        // asks for a size of 0 by 0.
        if (object->isWidgetType() && property->attributeName() == QLatin1String("geometry")) {
            const QVariant value = toVariant(object->metaObject(), const_cast<DomProperty *>(property));
            const QRect rect = value.typeId() == QMetaType::QRect ? value.toRect() : QRect(0, 0, 0, 0);
            static_cast<QWidget *>(object)->resize(rect.width(), rect.height());
            continue;
        }
        applyProperty(object, property);
    }
}

QWidget *QFormBuilder::widgetByName(QWidget *topLevel, const QString &name)
{
    if (!topLevel)
        return nullptr;
    // findChild() searches only below the object it is called on, so the top-level widget has to
    // be compared separately.
    if (topLevel->objectName() == name)
        return topLevel;
    return topLevel->findChild<QWidget *>(name);
}
