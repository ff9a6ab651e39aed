// Editors of display-field properties: "Change Display Field" buttons.

#include "displayfieldeditor.h"
#include "qteditorfactory_p.h"

using qdesigner_internal::DisplayFieldEditorButton;

// Binds display-field managers to buttons that let the user choose fields. A new button is
// registered, filled with the available fields, the current selection and the kind, and connected
// last. Changes of the selection or of the available fields then arrive through two separate
// slots, and the user's choice goes back through slotSetValue to the manager.
class QtDisplayFieldEditorFactoryPrivate : public QtEditorFactoryData<DisplayFieldEditorButton>
{
};

QT_EDITOR_FACTORY_COMMON(QtDisplayFieldEditorFactory)

void QtDisplayFieldEditorFactory::linkManager(QtDisplayFieldPropertyManager *manager, bool link)
{
    // The list of available fields has a signal of its own beside valueChanged, so three pairs are
    // linked here.
    qtLink(link, manager, this,
           &QtDisplayFieldPropertyManager::valueChanged, &QtDisplayFieldEditorFactory::slotPropertyChanged,
           &QtDisplayFieldPropertyManager::displayFieldChanged, &QtDisplayFieldEditorFactory::slotDisplayFieldChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtDisplayFieldEditorFactory::slotPropertyDestroyed);
}

// The kind is read only here: it has no change signal, so an open button
// keeps the kind it was made with.
QWidget *QtDisplayFieldEditorFactory::createEditor(QtDisplayFieldPropertyManager *manager, QtProperty *property,
                                                   QWidget *parent)
{
    auto *editor = new DisplayFieldEditorButton(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setDisplayField(manager->allDisplayField(property));
    editor->setSelectedField(manager->value(property));
    editor->displayFieldKind = manager->displayFieldKind(property);
    // Connected after the setters above, so that filling the button cannot write a value back to
    // the manager.
    connect(editor, &DisplayFieldEditorButton::displayFieldChanged, this, &QtDisplayFieldEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtDisplayFieldEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtDisplayFieldEditorFactory::slotPropertyChanged(QtProperty *property, const QStringList &value)
{
    // Replaces the selection in the open buttons and leaves the fields on offer alone.
    d_ptr->updateBlocked(property, [&value](DisplayFieldEditorButton *editor) { editor->setSelectedField(value); });
}

void QtDisplayFieldEditorFactory::slotDisplayFieldChanged(QtProperty *property, const QStringList &fields)
{
    // Nothing is done for a property without open buttons or one whose manager is not bound to
    // this factory.
    if (!d_ptr->hasEditors(property) || !managerOf(property))
        return;
    d_ptr->updateBlocked(property, [&fields](DisplayFieldEditorButton *editor) { editor->setDisplayField(fields); });
}

void QtDisplayFieldEditorFactory::slotSetValue(const QStringList &fields)
{
    // The signal does not name its property, so it is found from the sending button; this works
    // only during signal delivery.
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), fields);
}
