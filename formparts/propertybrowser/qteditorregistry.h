#ifndef QTEDITORREGISTRY_H
#define QTEDITORREGISTRY_H

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>

class QtProperty;

// The live editor widgets of one typed editor factory: the editors made for
// each property, in creation order, and the property of each editor. The
// registry owns neither editors nor properties.
template <class Editor>
class QtEditorRegistry
{
public:
    QMap<QtProperty *, QList<Editor *>> editorsByProperty;
    QMap<Editor *, QtProperty *> propertyByEditor;

    void registerEditor(QtProperty *property, Editor *editor)
    {
        editorsByProperty[property].append(editor);
        propertyByEditor.insert(editor, property);
        m_editorByObject.insert(editor, editor);
    }

    // Forgets an editor that is being destroyed. The object is only compared,
    // never used: its own destructor is already running.
    void slotEditorDestroyed(QObject *object)
    {
        const auto objectIt = m_editorByObject.find(object);
        if (objectIt == m_editorByObject.end())
            return;
        Editor *editor = objectIt.value();
        m_editorByObject.erase(objectIt);
        const auto editorIt = propertyByEditor.find(editor);
        if (editorIt == propertyByEditor.end())
            return;
        QtProperty *property = editorIt.value();
        const auto listIt = editorsByProperty.find(property);
        if (listIt != editorsByProperty.end()) {
            listIt->removeAll(editor);
            if (listIt->isEmpty())
                editorsByProperty.erase(listIt);
        }
        propertyByEditor.erase(editorIt);
    }

    // Drops every editor of a property that is going away, so that neither an
    // update nor an edit coming from one of those editors reaches the dead
    // property. Returns the editors, which stay alive with their parents.
    QList<Editor *> forgetProperty(QtProperty *property)
    {
        const QList<Editor *> editors = editorsByProperty.take(property);
        for (Editor *editor : editors) {
            propertyByEditor.remove(editor);
            m_editorByObject.remove(editor);
        }
        return editors;
    }

private:
    QHash<QObject *, Editor *> m_editorByObject;
};

#endif
