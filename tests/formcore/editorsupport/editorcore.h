#ifndef EDITORCORE_H
#define EDITORCORE_H

// A form-editor core built the way the components library builds it
// (introspection, plug-in manager, widget and metadata databases, widget
// factory, extension manager), with a small property sheet of its own, and
// widget components that tests hand to the plug-in manager through a
// compiled-in plug-in.

#include "metadatabase.h"
#include "pluginmanager.h"
#include "qdesigner_introspection.h"
#include "qdesignercontainerextension.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"
#include "widgetdatabase.h"
#include "widgetfactory.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <functional>

namespace editortest {

// A sheet over the object's dynamic properties, in the order it acquired
// them; it remembers which entries were marked as changed.
class TestSheet : public QObject, public QDesignerPropertySheetExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)
public:
    TestSheet(QObject *object, QObject *parent) : QObject(parent), m_object(object)
    {
        const QList<QByteArray> names = object->dynamicPropertyNames();
        for (const QByteArray &name : names)
            m_names.append(QString::fromLatin1(name));
    }

    int count() const override { return int(m_names.size()); }
    int indexOf(const QString &name) const override { return int(m_names.indexOf(name)); }
    QString propertyName(int index) const override { return m_names.value(index); }
    QString propertyGroup(int) const override { return QString(); }
    void setPropertyGroup(int, const QString &) override { }
    bool hasReset(int) const override { return false; }
    bool reset(int) override { return false; }
    bool isVisible(int) const override { return true; }
    void setVisible(int, bool) override { }
    bool isAttribute(int) const override { return false; }
    void setAttribute(int, bool) override { }
    QVariant property(int index) const override
    {
        return index >= 0 && index < m_names.size() ? m_object->property(m_names.at(index).toLatin1().constData())
                                                    : QVariant();
    }
    void setProperty(int index, const QVariant &value) override
    {
        if (index >= 0 && index < m_names.size())
            m_object->setProperty(m_names.at(index).toLatin1().constData(), value);
    }
    bool isChanged(int index) const override { return m_changed.contains(index); }
    void setChanged(int index, bool changed) override
    {
        if (changed)
            m_changed.insert(index);
        else
            m_changed.remove(index);
    }

private:
    QObject *m_object;
    QStringList m_names;
    QSet<int> m_changed;
};

class TestSheetFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (iid != QLatin1String("com.orvane.Qt.StaVio.PropertySheet"))
            return nullptr;
        return new TestSheet(object, parent);
    }
};

// Pages of a multi-page container, registered for one widget.
class TestContainer : public QObject, public QDesignerContainerExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerContainerExtension)
public:
    explicit TestContainer(QObject *parent) : QObject(parent) { }
    int count() const override { return int(pages.size()); }
    QWidget *widget(int index) const override { return pages.value(index); }
    int currentIndex() const override { return current; }
    void setCurrentIndex(int index) override { current = index; }
    void addWidget(QWidget *page) override { pages.append(page); }
    void insertWidget(int index, QWidget *page) override { pages.insert(index, page); }
    void remove(int index) override { pages.removeAt(index); }

    QList<QWidget *> pages;
    int current = -1;
};

class TestContainerFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;
    QObject *forWidget = nullptr;
    mutable TestContainer *made = nullptr;

protected:
    QObject *createExtension(QObject *object, const QString &, QObject *parent) const override
    {
        if (object != forWidget)
            return nullptr;
        made = new TestContainer(parent);
        return made;
    }
};

// A widget component whose answers a test sets.
class FakeComponent : public QDesignerCustomWidgetInterface
{
public:
    explicit FakeComponent(const QString &name, const QString &xml = QString())
        : m_name(name), m_xml(xml)
    {
    }

    QString name() const override { return m_name; }
    QString group() const override { return group_; }
    QString toolTip() const override { return toolTip_; }
    QString whatsThis() const override { return whatsThis_; }
    QString includeFile() const override { return QString(); }
    QIcon icon() const override { return icon_; }
    bool isContainer() const override { return container; }
    QWidget *createWidget(QWidget *parent) override { return make ? make(parent) : nullptr; }
    QString domXml() const override { return m_xml.isEmpty() ? QDesignerCustomWidgetInterface::domXml() : m_xml; }

    QString group_ = QStringLiteral("Fake Widgets");
    QString toolTip_;
    QString whatsThis_;
    QIcon icon_;
    bool container = false;
    std::function<QWidget *(QWidget *)> make;

private:
    QString m_name;
    QString m_xml;
};

// The components the compiled-in plug-in of a test offers.
inline QList<QDesignerCustomWidgetInterface *> &compiledInComponents()
{
    static QList<QDesignerCustomWidgetInterface *> components;
    return components;
}

// Offers compiledInComponents(). A test that lists this header among its
// sources, defines QT_STATICPLUGIN and says Q_IMPORT_PLUGIN(CompiledInPlugin)
// has it among the static plug-ins of the process.
class CompiledInPlugin : public QObject, public CustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidgetCollection")
    Q_INTERFACES(CustomWidgetCollectionInterface)
public:
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return compiledInComponents(); }
};

// The core with its services, children of the core, made in the order the
// components library makes them.
struct EditorCore
{
    EditorCore()
    {
        core = new QDesignerFormEditorInterface;
        core->setIntrospection(new qdesigner_internal::QDesignerIntrospection);
        pluginManager = new QDesignerPluginManager(core);
        core->setPluginManager(pluginManager);
        widgetDataBase = new qdesigner_internal::WidgetDataBase(core, core);
        core->setWidgetDataBase(widgetDataBase);
        metaDataBase = new qdesigner_internal::MetaDataBase(core, core);
        core->setMetaDataBase(metaDataBase);
        widgetFactory = new qdesigner_internal::WidgetFactory(core, core);
        core->setWidgetFactory(widgetFactory);
        extensionManager = new QExtensionManager(core);
        core->setExtensionManager(extensionManager);
        sheets = new TestSheetFactory(extensionManager);
        extensionManager->registerExtensions(sheets, QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"));
    }
    ~EditorCore() { delete core; }

    // Rebuilds the plug-in lists from the compiled-in components and loads
    // them into the database and the factory.
    void loadPlugins()
    {
        pluginManager->registerNewPlugins();
        widgetDataBase->loadPlugins();
        widgetFactory->loadPlugins();
    }

    QDesignerFormEditorInterface *core = nullptr;
    QDesignerPluginManager *pluginManager = nullptr;
    qdesigner_internal::WidgetDataBase *widgetDataBase = nullptr;
    qdesigner_internal::MetaDataBase *metaDataBase = nullptr;
    qdesigner_internal::WidgetFactory *widgetFactory = nullptr;
    QExtensionManager *extensionManager = nullptr;
    TestSheetFactory *sheets = nullptr;

    Q_DISABLE_COPY(EditorCore)
};

} // namespace editortest

#endif
