#ifndef FORMBUILDER_H
#define FORMBUILDER_H

#include "abstractformbuilder.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

class QDesignerCustomWidgetInterface;

// The form builder that creates widgets by class name: "QFrame" and
// "QWidget" are built in, every other class comes from the custom-widget
// plug-ins found in the plug-in paths (and from the application's static
// plug-ins). A slot named "geometry" resizes a widget to the rectangle's
// size and leaves its position alone.
class PANELFORGE4_EXPORT QFormBuilder : public QAbstractFormBuilder
{
public:
    QFormBuilder();
    ~QFormBuilder() override;

    QStringList pluginPaths() const;
    void setPluginPath(const QStringList &pluginPaths);
    void addPluginPath(const QString &pluginPath);
    void clearPluginPaths();

    // The plug-ins' widget components, in name order; owned by the plug-ins.
    QList<QDesignerCustomWidgetInterface *> customWidgets() const;

    // The top-level widget itself when it carries the name, else the first
    // descendant widget of that name, else null.
    static QWidget *widgetByName(QWidget *topLevel, const QString &name);

protected:
    QWidget *create(DomUI *document, QWidget *parentWidget) override;
    QWidget *create(DomWidget *node, QWidget *parentWidget) override;
    QWidget *createWidget(const QString &className, QWidget *parentWidget,
                          const QString &name) override;
    void applyProperties(QObject *object, const QList<DomProperty *> &properties) override;
    bool addItem(DomWidget *node, QWidget *widget, QWidget *parentWidget) override;

    // Rebuilds the custom widgets from the plug-in paths: every library of
    // each path is loaded (and stays loaded), then the static plug-ins are
    // asked. A later component of one name replaces an earlier one.
    virtual void updateCustomWidgets();

private:
    void registerPluginInstance(QObject *instance);

    QStringList m_pluginPaths;
    QMap<QString, QDesignerCustomWidgetInterface *> m_customWidgets;
};

#endif
