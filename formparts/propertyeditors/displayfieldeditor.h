#ifndef DISPLAYFIELDEDITOR_H
#define DISPLAYFIELDEDITOR_H

// The editor of display-field properties: a button that opens a dialog in
// which the fields an alarm or history widget shows are ticked and ordered.

#include "panelforgecomponents4_global.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

class QGroupBox;
class QListWidget;
class QListWidgetItem;

namespace qdesigner_internal {

// Kinds of display-field lists.
enum DisplayFieldKind { AlarmDisplayFields = 0, HistoryDisplayFields = 1 };

class PANELFORGECOMPONENTS4_EXPORT DisplayFieldEditor : public QDialog
{
    Q_OBJECT
public:
    explicit DisplayFieldEditor(QWidget *parent = nullptr);

    // Runs the dialog for the chosen and the available fields. Returns the
    // ticked fields in their order when accepted, else the chosen fields as
    // they were; the dialog's result code goes to *result when given.
    static QStringList getDisplayFields(QWidget *parent, int kind, const QStringList &chosen,
                                        const QStringList &available, int *result = nullptr);

    // Lists the chosen fields first, ticked and in their order, then every
    // available field that is not chosen, unticked.
    void setDisplayFields(int kind, const QStringList &chosen, const QStringList &available);
    QStringList displayFields();

    // The title of the dialog for a kind; other kinds keep "Field Editor".
    static QString titleForKind(int kind);

private Q_SLOTS:
    void on_upButton_clicked();
    void on_downButton_clicked();
    void updateUi();

private:
    void swapRows(int a, int b);

    QStringList m_allFields;
    QStringList m_fields;
    QGroupBox *m_fieldGroupBox;
    QListWidget *m_fieldView;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
};

// A "Change Display Field" button. The factory that makes it sets the lists
// with its signals blocked and writes the kind directly.
class PANELFORGECOMPONENTS4_EXPORT DisplayFieldEditorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit DisplayFieldEditorButton(QWidget *parent = nullptr);
    DisplayFieldEditorButton(const QStringList &displayField, QWidget *parent = nullptr);

    QStringList displayField() const { return m_displayField; }
    QStringList selectedField() const { return m_selectedField; }

    // 0 alarm fields, 1 history data fields; read when the dialog opens.
    int displayFieldKind = AlarmDisplayFields;

public Q_SLOTS:
    void setDisplayField(const QStringList &fields);
    void setSelectedField(const QStringList &fields);

Q_SIGNALS:
    // The ticked fields of an accepted dialog, changed or not. The button's
    // own chosen list follows only through setSelectedField().
    void displayFieldChanged(const QStringList &fields);

private Q_SLOTS:
    void showDisplayFieldEditor();

private:
    QStringList m_displayField;
    QStringList m_selectedField;
};

} // namespace qdesigner_internal

#endif
