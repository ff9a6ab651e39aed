/*
 * Declares one menu class for two unrelated widget types, which differ only in the constant values
 * their constructors set.
 */
#ifndef TEXTEDIT_TASKMENU_H
#define TEXTEDIT_TASKMENU_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_taskmenu.h"

class QPlainTextEdit;
class QTextEdit;

namespace qdesigner_internal {

// The task menu of a text edit: its text in a dialog.
class PANELFORGECOMPONENTS4_EXPORT TextEditTaskMenu : public QDesignerTaskMenu
{
    Q_OBJECT
public:
    TextEditTaskMenu(QTextEdit *edit, QObject *parent);
    TextEditTaskMenu(QPlainTextEdit *edit, QObject *parent);
    ~TextEditTaskMenu() override;

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

private slots:
    void editText();

private:
    void initialize();

    // Decides which dialog editText() opens; it is const, so a menu keeps its format for life.
    const Qt::TextFormat m_format;
    const QString m_property;
    const QString m_windowTitle;
    QList<QAction *> m_taskActions;
    // Also the first entry of m_taskActions; the menu owns it as its QObject parent.
    QAction *m_editTextAction;
};

} // namespace qdesigner_internal

#endif
