/*
 * Declares a text field with a button, a button that holds a string list, and the modal dialog
 * behind that second button. Both editors take a value through a setter and report user changes
 * through a signal that carries the whole new value. The dialog is normally reached through its
 * static getStringList(), which sets it up, runs it and picks the result.
 */
#ifndef TEXTEDITOR_H
#define TEXTEDITOR_H

// Editors of text and string-list properties in the property tree: a text
// field with a "..." button that opens the dialog of its validation mode,
// and a button that opens the string-list dialog.

#include "panelforgecomponents4_global.h"
#include "textpropertyvalidationmode.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

class QAction;
class QDesignerFormEditorInterface;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QStringListModel;

namespace qdesigner_internal {

class TextPropertyEditor;

class PANELFORGECOMPONENTS4_EXPORT TextEditor : public QWidget
{
    Q_OBJECT
public:
    // The core supplies the file dialog and is passed to the text dialogs; it is kept as a plain
    // pointer and must outlive this widget.
    TextEditor(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~TextEditor() override;

    TextPropertyValidationMode textPropertyValidationMode() const;
    // Must be called for the button to appear at all, as it starts hidden.
    void setTextPropertyValidationMode(TextPropertyValidationMode mode);

    void setSpacing(int spacing);
    // Used by the rich-text and the plain-text dialog alike, from the next time one opens.
    void setRichTextDefaultFont(const QFont &font) { m_richTextDefaultFont = font; }
    QFont richTextDefaultFont() const { return m_richTextDefaultFont; }

    QString text() const;
    QToolButton *button() const { return m_button; }
    TextPropertyEditor *lineEditor() const { return m_lineEditor; }

public Q_SLOTS:
    void setText(const QString &text);

Q_SIGNALS:
    // Sent for changes in the field and once for a dialog or file choice that changed the text.
    void textChanged(const QString &text);

private Q_SLOTS:
    void buttonClicked();
    void fileActionActivated();

private:
    TextPropertyEditor *m_lineEditor;
    // Starts as the application font at construction time.
    QFont m_richTextDefaultFont;
    QToolButton *m_button;
    QMenu *m_menu;
    QAction *m_fileAction;
    QHBoxLayout *m_layout;
    QDesignerFormEditorInterface *m_core;
};

class PANELFORGECOMPONENTS4_EXPORT StringListEditorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit StringListEditorButton(const QStringList &stringList, QWidget *parent = nullptr);

    QStringList stringList() const { return m_stringList; }

public Q_SLOTS:
    // Silent: stringListChanged() is not emitted.
    void setStringList(const QStringList &stringList);

Q_SIGNALS:
    // The list of an accepted dialog, changed or not.
    void stringListChanged(const QStringList &stringList);

private Q_SLOTS:
    void showStringListEditor();

private:
    // The list the next dialog starts from; an accepted dialog replaces it.
    QStringList m_stringList;
};

// Works on its own copy of the list, held in m_model, so the caller's list changes only if the
// caller takes the result.
class PANELFORGECOMPONENTS4_EXPORT StringListEditor : public QDialog
{
    Q_OBJECT
public:
    explicit StringListEditor(QWidget *parent = nullptr);

    // The edited list when accepted, else the initial one; the dialog's
    // result code goes to *result when given.
    static QStringList getStringList(QWidget *parent, const QStringList &initial, int *result = nullptr);

    void setStringList(const QStringList &stringList);
    QStringList stringList() const;

private Q_SLOTS:
    void on_upButton_clicked();
    void on_downButton_clicked();
    void on_newButton_clicked();
    void on_deleteButton_clicked();
    void on_valueEdit_textEdited(const QString &text);
    // Only the current index is used; the previous one is ignored.
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);
    void currentValueChanged();

private:
    int count() const;
    int currentIndex() const;
    QString stringAt(int row) const;
    void setStringAt(int row, const QString &text);
    void insertString(int row, const QString &text);
    void removeString(int row);
    void editString(int row);
    // Also loads the row's text into the value field; -1 empties it.
    void setCurrentIndex(int row);
    void updateUi();

    // The single store of the strings; the view and the value field merely show it.
    QStringListModel *m_model;
    QListView *m_listView;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    QToolButton *m_newButton;
    QToolButton *m_deleteButton;
    QLineEdit *m_valueEdit;
};

} // namespace qdesigner_internal

#endif
