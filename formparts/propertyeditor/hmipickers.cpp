/*
 * Gives the editors one shared behaviour for picking names and for the first steps of OK. Each
 * picker writes its output only when it returns true, so a caller's string survives a cancelled
 * pick; a database or screen manager that is not registered counts as a cancelled pick.
 * startNewBinding() either settles the binding itself or tells the dialog to stay open or to build
 * an expression.
 */
#include "hmipickers.h"

#include "hmifuncdlg.h"
#include "propertyeditordialogs.h"
#include "qhmidynproperty.h"
#include "qhmiproject.h"

#include <QtCore/QCoreApplication>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace qdesigner_internal {

bool pickVariable(QString *name)
{
    QHmiRtdbManager *manager = QHmiProject::m_rtdbManager;
    if (!manager || manager->execMode(QHmiRtdbManager::QualifiedDataMode) != 1)
        return false;
    *name = manager->selectedName();
    return true;
}

bool pickScreen(QString *name)
{
    QHmiScreenManager *manager = QHmiProject::m_screenManager;
    if (!manager || manager->show(1) != 1)
        return false;
    *name = manager->selectedScreen();
    return true;
}

bool pickFunction(QWidget *parent, QString *text)
{
    HmiFuncDlg dialog(parent);
    // True means only that OK was accepted: a function without an output attribute gives an empty
    // text.
    if (PropertyEditorDialogs::exec(&dialog) != QDialog::Accepted)
        return false;
    *text = dialog.funcOutput;
    return true;
}

void insertAtCursor(QLineEdit *edit, const QString &text)
{
    edit->insert(text);
}

void insertAtCursor(QPlainTextEdit *edit, const QString &text)
{
    edit->insertPlainText(text);
}

void insertAtCursor(QTextEdit *edit, const QString &text)
{
    edit->insertPlainText(text);
}

namespace {

// Only No counts as a refusal.
bool confirmEmpty(const char *context, const char *title, const char *text)
{
    return PropertyEditorDialogs::question(nullptr, QCoreApplication::translate(context, title),
                                           QCoreApplication::translate(context, text),
                                           QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::No;
}

} // namespace

NewBindingStep startNewBinding(const char *context, const char *title, bool scriptKind,
                               const QString &expression, const QString &script, QHmiDynProperty **binding)
{
    *binding = nullptr;
    // The binding is already null here, so only a script that is not empty gives one. Emptiness is
    // exact: a single space counts as a script.
    if (scriptKind) {
        if (script.isEmpty()) {
            if (!confirmEmpty(context, title, "Script is empty,are you sure to delete it?"))
                return NewBindingStep::StayOpen;
        } else {
            // Created without an owner and handed over through the pointer; nothing here keeps or
            // deletes it.
            auto *scriptBinding = new QHmiDynProperty;
            scriptBinding->type = QStringLiteral("script");
            scriptBinding->code = script;
            *binding = scriptBinding;
        }
        return NewBindingStep::Close;
    }
    if (expression.isEmpty()) {
        return confirmEmpty(context, title, "Expression is empty,are you sure to delete it?")
            ? NewBindingStep::Close
            : NewBindingStep::StayOpen;
    }
    return NewBindingStep::BuildExpression;
}

} // namespace qdesigner_internal
