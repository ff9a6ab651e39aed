#ifndef FORMBUILDER_H
#define FORMBUILDER_H

#include "abstractformbuilder.h"

#include <QtCore/QStringList>

// The form builder that creates widgets by class name: "QFrame" and
// "QWidget" are built in. A widget node named "geometry" resizes a widget
// to the rectangle's size and leaves its position alone.
class PANELFORGE4_EXPORT QFormBuilder : public QAbstractFormBuilder
{
public:
    QFormBuilder();
    ~QFormBuilder() override;

    QStringList pluginPaths() const;
    void setPluginPath(const QStringList &pluginPaths);
    void addPluginPath(const QString &pluginPath);
    void clearPluginPaths();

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

    // Rebuilds the custom widgets from the plug-in paths.
    virtual void updateCustomWidgets();

private:
    QStringList m_pluginPaths;
};

#endif
