#include "hmipickers.h"

#include "hmifuncdlg.h"
#include "propertyeditordialogs.h"
#include "qhmiproject.h"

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

} // namespace qdesigner_internal
