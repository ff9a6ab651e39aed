#ifndef QDESIGNER_TASKMENU_H
#define QDESIGNER_TASKMENU_H

#include "panelforge4_global.h"
#include "qdesignertaskmenuextension.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>

class QAction;
class QDesignerFormWindowInterface;
class QWidget;

namespace qdesigner_internal {

class QDesignerTaskMenuPrivate;

// The task-menu extension of a widget on a screen. It offers no commands
// of its own (its actions are two separators, between which derived task
// menus put theirs); it carries what they use to change a text property of
// the widget, and of the other selected widgets, as one undoable command.
class PANELFORGE4_EXPORT QDesignerTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    // The objects a property change applies to: the widget, or the widget
    // and the other selected widgets of its kind.
    enum PropertyMode { CurrentWidgetMode = 0, MultiSelectionMode = 1 };

    QDesignerTaskMenu(QWidget *widget, QObject *parent);
    ~QDesignerTaskMenu() override;

    QWidget *widget() const;
    // The form window holding the widget, or null.
    QDesignerFormWindowInterface *formWindow() const;

    QList<QAction *> taskActions() const override;

    // Edits the text property in the plain-text dialog and applies a
    // changed text as one command; only plain text is edited.
    void changeTextProperty(const QString &propertyName, const QString &windowTitle, PropertyMode pm,
                            Qt::TextFormat desiredFormat);

protected:
    // A new separator owned by the task menu.
    QAction *createSeparator();
    QList<QObject *> applicableObjects(const QDesignerFormWindowInterface *fw, PropertyMode pm) const;
    void setProperty(QDesignerFormWindowInterface *fw, PropertyMode pm, const QString &name, const QVariant &newValue);

private:
    QDesignerTaskMenuPrivate *d;
};

} // namespace qdesigner_internal

#endif
