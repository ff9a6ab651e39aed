#ifndef PLUGINMANAGER_H
#define PLUGINMANAGER_H

#include "panelforge4_global.h"
#include "textpropertyvalidationmode.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSharedDataPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerCustomWidgetInterface;
class QDesignerCustomWidgetSharedData;
class QDesignerFormEditorInterface;
class QDesignerPluginManagerPrivate;

// The description a widget plug-in gives of one of its widgets, parsed
// from its XML. Copies share one record until parseXml() changes it.
class PANELFORGE4_EXPORT QDesignerCustomWidgetData
{
public:
    // How a string property of the widget is edited, and whether it is
    // translatable.
    using StringPropertyType = QPair<qdesigner_internal::TextPropertyValidationMode, bool>;

    enum ParseResult { ParseOk = 0, ParseWarning = 1, ParseError = 2 };

    explicit QDesignerCustomWidgetData(const QString &pluginPath = QString());
    QDesignerCustomWidgetData(const QDesignerCustomWidgetData &other);
    QDesignerCustomWidgetData &operator=(const QDesignerCustomWidgetData &other);
    ~QDesignerCustomWidgetData();

    // True when the XML named no class or the data has no plug-in.
    bool isNull() const;

    QString pluginPath() const;
    QString xmlClassName() const;
    QString xmlDisplayName() const;
    QString xmlLanguage() const;
    QString xmlAddPageMethod() const;
    QString xmlExtends() const;

    // The declared type of a string property; an undeclared property is
    // rich text and translatable, and the answer is false.
    bool xmlStringPropertyType(const QString &name, StringPropertyType *type) const;

    // Reads the XML of the widget `name`. Warnings and errors come with a
    // message in `errorMessage`; after an error the description is partial.
    ParseResult parseXml(const QString &xml, const QString &name, QString *errorMessage);

private:
    QSharedDataPointer<QDesignerCustomWidgetSharedData> m_d;
};

// Finds the widget plug-ins in the plug-in folders, loads them, remembers
// the files that failed and why, and hands out the custom-widget interfaces
// of the loaded plug-ins with their descriptions. Libraries are loaded when
// they are registered and never unloaded; their root objects are made on
// the first request for the custom widgets.
//
// Only absolute folders and files are used: nothing is ever looked up
// relative to the current directory.
class PANELFORGE4_EXPORT QDesignerPluginManager : public QObject
{
    Q_OBJECT
public:
    using CustomWidgetList = QList<QDesignerCustomWidgetInterface *>;

    explicit QDesignerPluginManager(QDesignerFormEditorInterface *core);
    ~QDesignerPluginManager() override;

    QDesignerFormEditorInterface *core() const;

    // The installation's folder "modules" (installation::modulesDirectory()).
    static QStringList defaultPluginPaths();
    // The library files of a folder, in the file system's order.
    static QStringList findPlugins(const QString &path);

    QStringList pluginPaths() const;
    void setPluginPaths(const QStringList &pluginPaths);

    QStringList disabledPlugins() const;
    void setDisabledPlugins(const QStringList &disabledPlugins);

    QStringList registeredPlugins() const;
    // In ascending order of path.
    QStringList failedPlugins() const;
    QString failureReason(const QString &pluginName) const;

    void registerPath(const QString &path);
    void registerPlugin(const QString &plugin);
    void updateRegisteredPlugins();
    // Registers files that appeared since and rebuilds the custom-widget
    // lists; true when more plug-ins are registered than before.
    bool registerNewPlugins();

    // The plug-in's root object, or null (disabled, or it fails to load).
    QObject *instance(const QString &plugin) const;
    QObjectList instances() const;

    CustomWidgetList registeredCustomWidgets() const;
    // Null data for an unknown interface or class name.
    QDesignerCustomWidgetData customWidgetData(QDesignerCustomWidgetInterface *w) const;
    QDesignerCustomWidgetData customWidgetData(const QString &className) const;

public slots:
    bool syncSettings();
    void ensureInitialized();

private:
    void addCustomWidgets(QObject *root, const QString &pluginPath);
    void addCustomWidget(QDesignerCustomWidgetInterface *c, const QString &pluginPath);

    Q_DISABLE_COPY(QDesignerPluginManager)
    QDesignerPluginManagerPrivate *m_d;
};

#endif
