#ifndef QTEDITORFACTORY_P_H
#define QTEDITORFACTORY_P_H

// What every typed editor factory shares: the record of its live editors and
// the steps that move values between editors and managers.

#include "qteditorfactory.h"
#include "qteditorregistry.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>

template <class Editor>
class QtEditorFactoryData
{
public:
    QtEditorRegistry<Editor> registry;

    bool hasEditors(QtProperty *property) const { return registry.editorsByProperty.contains(property); }

    // A copy, so that an editor destroyed during a walk does not disturb it.
    QList<Editor *> editorsOf(QtProperty *property) const { return registry.editorsByProperty.value(property); }

    // The property of the editor that sent a signal; null for any other sender.
    QtProperty *propertyOfSender(QObject *sender) const
    {
        Editor *editor = qobject_cast<Editor *>(sender);
        return editor ? registry.propertyByEditor.value(editor, nullptr) : nullptr;
    }

    // Applies an update to every editor of the property, in creation order,
    // with the editor's signals blocked so that nothing is sent back.
    template <class Update>
    void updateBlocked(QtProperty *property, Update update) const
    {
        const QList<Editor *> editors = editorsOf(property);
        for (Editor *editor : editors) {
            const QSignalBlocker blocker(editor);
            update(editor);
        }
    }

    // Deletes the editors that are still alive; each deletion takes the
    // editor out of the registry through its destroyed() signal.
    void deleteEditors()
    {
        QList<QPointer<Editor>> editors;
        for (auto it = registry.propertyByEditor.cbegin(); it != registry.propertyByEditor.cend(); ++it)
            editors.append(it.key());
        for (const QPointer<Editor> &editor : editors)
            delete editor.data();
    }
};

// Hands a value that an editor sent to the manager of its property, when
// that manager is bound to the factory.
template <class Factory, class Value>
void qtSetManagerValue(const Factory *factory, QtProperty *property, const Value &value)
{
    if (!property)
        return;
    if (auto *manager = factory->managerOf(property))
        manager->setValue(property, value);
}

// Makes (link true) or undoes (false) a series of connections from one
// sender to one receiver, given as signal, slot, signal, slot ...
template <class Sender, class Receiver>
void qtLink(bool, Sender *, Receiver *)
{
}

template <class Sender, class Receiver, class Signal, class Slot, class... Rest>
void qtLink(bool link, Sender *sender, Receiver *receiver, Signal signal, Slot slot, Rest... rest)
{
    if (link)
        QObject::connect(sender, signal, receiver, slot);
    else
        QObject::disconnect(sender, signal, receiver, slot);
    qtLink(link, sender, receiver, rest...);
}

// Constructor, destructor and record keeping of a factory whose private
// class derives from QtEditorFactoryData.
#define QT_EDITOR_FACTORY_COMMON(Factory)                                                          \
    Factory::Factory(QObject *parent) : QtAbstractEditorFactory(parent), d_ptr(new Factory##Private) \
    {                                                                                              \
    }                                                                                              \
    Factory::~Factory() { d_ptr->deleteEditors(); }                                                \
    void Factory::slotEditorDestroyed(QObject *object) { d_ptr->registry.slotEditorDestroyed(object); } \
    void Factory::slotPropertyDestroyed(QtProperty *property) { d_ptr->registry.forgetProperty(property); } \
    void Factory::connectPropertyManager(Manager *manager) { linkManager(manager, true); }              \
    void Factory::disconnectPropertyManager(Manager *manager) { linkManager(manager, false); }

#endif
