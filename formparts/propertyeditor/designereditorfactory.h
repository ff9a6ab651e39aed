#ifndef DESIGNEREDITORFACTORY_H
#define DESIGNEREDITORFACTORY_H

// The in-place editors of the designer's property tree: those of the
// variant factory for the toolkit types, number fields (numberfield.h) for
// whole and real numbers, and text, string-list, event-script, variable and
// file editors for the designer manager's own types. Values go both ways without echo: what an editor reports is stored
// with a guard, so that the manager's answer is not pushed back into it.

#include "qtvariantproperty.h"

#include <QtCore/QList>
#include <QtCore/QMap>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

class DisplayFieldEditorButton;
class FormWindowBase;
class HmiEventEditorButton;
class HmiFileEditor;
class HmiVarEditor;
class NumberSpinBox;
class StringListEditorButton;
class TextEditor;

class PANELFORGECOMPONENTS4_EXPORT DesignerEditorFactory : public QtVariantEditorFactory
{
    Q_OBJECT
public:
    explicit DesignerEditorFactory(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~DesignerEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }
    void setFormWindow(FormWindowBase *formWindow);
    FormWindowBase *formWindow() const { return m_formWindow; }

    // The open editors of a property, in the order they were made.
    QList<QWidget *> editorsOf(QtProperty *property) const;

Q_SIGNALS:
    void resetProperty(QtProperty *property);

protected:
    void connectPropertyManager(QtVariantPropertyManager *manager) override;
    QWidget *createEditor(QtVariantPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtVariantPropertyManager *manager) override;

private Q_SLOTS:
    void slotEditorDestroyed(QObject *object);
    void slotAttributeChanged(QtProperty *property, const QString &attribute, const QVariant &value);
    void slotPropertyChanged(QtProperty *property);
    void slotValueChanged(QtProperty *property, const QVariant &value);
    void slotStringTextChanged(const QString &text);
    void slotNumberChanged(double value);
    void slotStringListChanged(const QStringList &list);
    void slotHmiEventChanged(const QString &text);
    void slotHmiVarChanged(const QString &text);
    void slotHmiFileChanged(const QString &text);
    void slotDisplayFieldChanged(const QStringList &list);

private:
    // One editor kind: which editors show which property. Editors are keyed
    // by the object address taken when they were made, so that a destroyed
    // editor is found without touching it.
    template <class Editor>
    struct EditorMap
    {
        QMap<QtProperty *, QList<Editor *>> propertyToEditors;
        QMap<QObject *, QtProperty *> editorToProperty;
        QMap<QObject *, Editor *> editors;

        void record(QtProperty *property, Editor *editor);
        bool drop(QObject *object);
    };

    TextEditor *createTextEditor(QWidget *parent, int mode, const QString &text);
    template <class Editor>
    void applyEditorValue(EditorMap<Editor> &map, const QVariant &value);
    void storeValue(QtProperty *property, const QVariant &value);
    void refreshNumberEditors(QtVariantPropertyManager *manager, QtProperty *property, const QVariant &value);

    bool m_changingPropertyValue = false;
    QDesignerFormEditorInterface *m_core;
    FormWindowBase *m_formWindow = nullptr;
    int m_spacing = -1;

    EditorMap<TextEditor> m_stringEditors;
    // Integer, unsigned and real numbers.
    EditorMap<NumberSpinBox> m_numberEditors;
    EditorMap<StringListEditorButton> m_stringListEditors;
    EditorMap<HmiEventEditorButton> m_hmiEventEditors;
    EditorMap<HmiVarEditor> m_hmiVarEditors;
    EditorMap<HmiFileEditor> m_hmiFileEditors;
    EditorMap<DisplayFieldEditorButton> m_displayFieldEditors;
};

} // namespace qdesigner_internal

#endif
