/*
 * Saves the form being edited as a .ui template through a small dialog. The constructor proposes
 * the main container's object name and lists the stored template folders, followed by one entry
 * that opens a folder picker. accept() checks the name, asks before replacing an existing file and
 * lets writeTemplate() produce and write the text; only after success does it store the folder
 * list and close. m_addPathIndex is shared by these steps: the folders are the combo entries below
 * it, and the picker entry sits at it.
 */
#include "dialogs/saveformastemplate.h"

#include "ui_saveformastemplate.h"

#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignersharedsettings.h"
#include "wholefile.h"

#include <QtCore/QDir>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

SaveFormAsTemplate::SaveFormAsTemplate(QDesignerFormEditorInterface *core,
                                       QDesignerFormWindowInterface *formWindow, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_ui(new Ui::SaveFormAsTemplate)
    , m_core(core)
    , m_formWindow(formWindow)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QWidget *mainContainer = m_formWindow->mainContainer();
    m_ui->templateNameEdit->setText(mainContainer ? mainContainer->objectName() : QString());
    m_ui->templateNameEdit->selectAll();
    m_ui->templateNameEdit->setFocus();

    const QStringList paths = qdesigner_internal::QDesignerSharedSettings(m_core).formTemplatePaths();
    m_ui->categoryCombo->addItems(paths);
    m_ui->categoryCombo->addItem(tr("Add path..."));
    // With two stored folders the picker entry gets index 2, so this value is also the number of
    // folders.
    m_addPathIndex = m_ui->categoryCombo->count() - 1;

    connect(m_ui->templateNameEdit, &QLineEdit::textChanged, this, &SaveFormAsTemplate::updateOKButton);
    // activated is emitted for a choice by the user only, so the setCurrentIndex() calls in
    // checkToAddPath() do not call it again.
    connect(m_ui->categoryCombo, &QComboBox::activated, this, &SaveFormAsTemplate::checkToAddPath);
}

SaveFormAsTemplate::~SaveFormAsTemplate()
{
    // The Ui object is not a child of the dialog and has to be deleted here; the widgets it set up
    // belong to the dialog.
    delete m_ui;
}

void SaveFormAsTemplate::updateOKButton(const QString &text)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

void SaveFormAsTemplate::checkToAddPath(int itemIndex)
{
    if (itemIndex != m_addPathIndex)
        return;
    QString dir = m_core->dialogGui()->getExistingDirectory(this, tr("Pick a directory to save templates in"),
                                                            QString(), QFileDialog::ShowDirsOnly);
    // Folders are kept without a trailing separator because accept() puts a slash between folder
    // and name.
    if (dir.endsWith(QDir::separator()))
        dir.chop(1);
    // An empty string, as from a cancelled picker, adds nothing and moves the selection to the
    // first entry.
    if (dir.isEmpty()) {
        m_ui->categoryCombo->setCurrentIndex(0);
        return;
    }
    // Inserting at the picker's index pushes the picker down: with two folders the new one takes
    // index 2 and the picker moves to 3, which the increment below records.
    m_ui->categoryCombo->insertItem(m_addPathIndex, dir);
    m_ui->categoryCombo->setCurrentIndex(m_addPathIndex);
    ++m_addPathIndex;
}

bool SaveFormAsTemplate::confirmOverwrite(const QString &name)
{
    QMessageBox box(QMessageBox::Information, tr("Template Exists"),
                    tr("A template with the name %1 already exists.\nDo you want overwrite the template?")
                        .arg(name),
                    QMessageBox::Cancel, m_formWindow);
    box.setDefaultButton(QMessageBox::Cancel);
    QPushButton *overwrite = box.addButton(tr("Overwrite Template"), QMessageBox::AcceptRole);
    box.exec();
    // Only a click on the added button counts as consent; Cancel, Escape or closing the box all
    // give false.
    return box.clickedButton() == overwrite;
}

void SaveFormAsTemplate::accept()
{
    const QString name = m_ui->templateNameEdit->text();
    // The name becomes a file of the chosen folder and nothing else.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar())) {
        m_core->dialogGui()->message(m_formWindow, QDesignerDialogGuiInterface::FormSaveFailureMessage,
                                     QMessageBox::Warning, tr("Invalid Template Name"),
                                     tr("The template name %1 is not valid: it may not contain a directory "
                                        "separator.")
                                         .arg(name),
                                     QMessageBox::Ok);
        return;
    }

    QString templateFileName = m_ui->categoryCombo->currentText() + QLatin1Char('/') + name;
    // The comparison is case-sensitive: "login" becomes "login.ui" and "login.ui" stays, but
    // "login.UI" becomes "login.UI.ui".
    if (!templateFileName.endsWith(QLatin1String(".ui")))
        templateFileName += QLatin1String(".ui");

    // Returning without QDialog::accept() keeps the dialog open, so the user can choose another
    // name or folder.
    if (QFile::exists(templateFileName) && !confirmOverwrite(name))
        return;
    if (!writeTemplate(templateFileName, name))
        return;

    // Collects the folders added in this dialog along with the stored ones and leaves out the
    // picker entry. It runs after the write, so a failed save does not change the stored list.
    QStringList paths;
    for (int i = 0; i < m_addPathIndex; ++i)
        paths.append(m_ui->categoryCombo->itemText(i));
    qdesigner_internal::QDesignerSharedSettings(m_core).setFormTemplatePaths(paths);
    QDialog::accept();
}

bool SaveFormAsTemplate::writeTemplate(const QString &templateFileName, const QString &name)
{
    QDesignerDialogGuiInterface *gui = m_core->dialogGui();
    QByteArray bytes;
    bool haveContents = false;
    // Each round works on a fresh WholeFile, and the loop ends only when the commit succeeds or
    // the user answers Cancel.
    for (;;) {
        WholeFile file(templateFileName);
        if (!file.open()) {
            const QMessageBox::StandardButton answer = gui->message(
                m_formWindow, QDesignerDialogGuiInterface::FormSaveFailureMessage, QMessageBox::Information,
                tr("Open Error"),
                tr("There was an error opening template %1 for writing. Reason: %2").arg(name, file.errorString()),
                QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer == QMessageBox::Cancel)
                return false;
            continue;
        }
        // The text is produced once, after the first successful open, and a retry writes the same
        // bytes again.
        if (!haveContents) {
            // The text a save of the form under the template's name writes.
            const QString oldFileName = m_formWindow->fileName();
            // The form carries the template's name only while its contents are taken; without the
            // restore below, the open form would keep the template's file name.
            m_formWindow->setFileName(templateFileName);
            bytes = m_formWindow->contents().toUtf8();
            m_formWindow->setFileName(oldFileName);
            haveContents = true;
        }
        // A failed write skips commit(), so incomplete data is not committed over an earlier
        // template.
        if (file.write(bytes) && file.commit())
            return true;
        const QMessageBox::StandardButton answer = gui->message(
            m_formWindow, QDesignerDialogGuiInterface::FormSaveFailureMessage, QMessageBox::Information,
            tr("Write Error"),
            tr("There was an error writing the template %1 to disk. Reason: %2").arg(name, file.errorString()),
            QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false; // the unfinished copy goes with `file`
    }
}
