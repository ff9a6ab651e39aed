#ifndef WIDGETFACTORY_H
#define WIDGETFACTORY_H

#include "panelforge4_global.h"
#include "qdesignerwidgetfactoryinterface.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerCustomWidgetInterface;
class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QStyle;

namespace qdesigner_internal {

// The form editor's only way of turning a class name into a live widget:
// the screen window (class word "window"), the plain containers "QFrame"
// and "QWidget", the classes of the widget plug-ins, and any other name as
// its base class promoted to the name. Widgets made for a form window are
// marked as form-editor objects and prepared for editing.
class PANELFORGE4_EXPORT WidgetFactory : public QDesignerWidgetFactoryInterface
{
    Q_OBJECT
public:
    explicit WidgetFactory(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~WidgetFactory() override;

    QDesignerFormEditorInterface *core() const override;
    QWidget *containerOfWidget(QWidget *widget) const override;
    QWidget *widgetOfContainer(QWidget *widget) const override;
    QWidget *createWidget(const QString &className, QWidget *parentWidget = nullptr) const override;
    bool isPassiveInteractor(QWidget *widget) override;
    void initialize(QObject *object) const override;

    // This suite makes no objects that are not widgets: always null.
    QObject *createObject(const QString &className, QObject *parent) const;
    // The plug-in step of createWidget(): null when no plug-in provides the
    // class, or, with *creationError set, when its factory failed.
    QWidget *createCustomWidget(const QString &className, QWidget *parentWidget, bool *creationError) const;

    void initializeCommon(QWidget *widget) const;
    void initializePreview(QWidget *widget) const;

    // Sets the form window widgets are made for and returns the previous
    // one; callers restore it when they are done.
    QDesignerFormWindowInterface *currentFormWindow(QDesignerFormWindowInterface *fw);

    // The style given to new widgets; the application's unless one is set.
    QStyle *style() const;
    QString styleName() const;
    // An empty name or the application style's name clears the style.
    void setStyleName(const QString &styleName);
    // Styles are made once per name and kept.
    QStyle *getStyle(const QString &style);
    void applyStyleTopLevel(const QString &style, QWidget *widget);
    // The style and its standard palette on a top-level widget, the style
    // on all its descendants.
    static void applyStyleToTopLevel(QStyle *style, QWidget *widget);

    // The class name under which an object is saved.
    static QString classNameOf(QDesignerFormEditorInterface *core, const QObject *o);
    static bool isFormEditorObject(const QObject *o);
    // The class a widget stands in for when no plug-in could make it (the
    // factory then makes a plain widget of a base class); empty for every
    // widget made as asked.
    static QString placeholderClassName(const QWidget *widget);

    // The property that marks a form window as drawn without the style's
    // custom painting.
    static const char *disableStyleCustomPaintingPropertyC;

public slots:
    void loadPlugins();

private slots:
    void activeFormWindowChanged(QDesignerFormWindowInterface *formWindow);
    void formWindowAdded(QDesignerFormWindowInterface *formWindow);

private:
    void setFormWindowStyle(QDesignerFormWindowInterface *formWindow);
    bool isApplicationStyle(const QString &styleName) const;

    // The editor's name for the HMI property "name".
    const QString m_hmiNameProperty;
    QDesignerFormEditorInterface *m_core;
    QMap<QString, QDesignerCustomWidgetInterface *> m_customFactory;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
    // The classes whose base classes are being made, to end a cycle of
    // base classes in the widget database.
    mutable QStringList m_classesBeingMade;
    QStyle *m_currentStyle = nullptr;
    QHash<QString, QStyle *> m_styleCache;

    static QPointer<QWidget> m_lastPassiveInteractor;
    static bool m_lastWasAPassiveInteractor;
};

} // namespace qdesigner_internal

#endif
