/*
 * Two editors for names, each a line edit with a button that fills it from a picker. Changes of
 * the text are passed on through the line edit's signal, while the stored name changes only
 * through picks and setters, so text() gives what is shown and the name getter what was last
 * stored. Files chosen on disk or in the graphic library both go through applySelectedFile(),
 * which copies the file into the project folder where needed and only then takes its bare name.
 */
#include "hmivareditor.h"

#include "hmipickers.h"
#include "picturedisplay.h"
#include "propertyeditordialogs.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "wholefile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qdesigner_internal {

namespace {

QHBoxLayout *makeLayout(QWidget *editor, QLineEdit *lineEdit, QToolButton *button)
{
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lineEdit);
    layout->addWidget(button);
    editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Focus given to the editor goes on to the line edit, so typing works at once.
    editor->setFocusProxy(lineEdit);
    return layout;
}

QHmiProject *openProject()
{
    // Null when no core is registered; applySelectedFile() then takes the name without copying.
    return QHmiProject::m_core ? QHmiProject::m_core->hmiProject() : nullptr;
}

// Both name one existing file, however they are written.
bool sameFile(const QString &a, const QString &b)
{
    // Canonical paths resolve links and "..", so "/p/a/../x.png" equals "/p/x.png" if both exist.
    // A missing file has an empty canonical path, and without the check two missing files would
    // pass for the same one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The copy is written whole beside the target and then put in its place, so
// the project's file is either the old one or the whole new one.
bool copyInto(const QString &source, const QString &target, QString *error)
{
    if (WholeFile::copy(source, target, error) != WholeFile::Written)
        return false;
    // The source's permissions are carried over with read and write added for the owner: a source
    // of mode 0444 gives a copy of mode 0644, which can still be edited in the project.
    QFile::setPermissions(target, QFile::permissions(source) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

// ---------------------------------------------------------------- HmiVarEditor

HmiVarEditor::HmiVarEditor(const QString &varName, QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit(this)), m_button(new QToolButton(this)), m_varName(varName)
{
    m_button->setText(tr("..."));
    m_button->setFixedWidth(20);
    // The ignored vertical hint lets the button follow the height of the line edit.
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_layout = makeLayout(this, m_lineEdit, m_button);
    m_lineEdit->setText(varName);
    connect(m_button, &QToolButton::clicked, this, &HmiVarEditor::buttonClicked);
    // Connected after the first setText(), so construction emits no change.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &HmiVarEditor::varNameChanged);
}

QString HmiVarEditor::text() const
{
    return m_lineEdit->text();
}

void HmiVarEditor::setVarName(const QString &varName)
{
    m_varName = varName;
}

void HmiVarEditor::buttonClicked()
{
    QString name;
    if (!pickVariable(&name))
        return;
    // Stored first, because setText() emits varNameChanged() at once and a slot may ask varName().
    // Picking the name already shown emits nothing.
    m_varName = name;
    m_lineEdit->setText(name);
}

// ---------------------------------------------------------------- HmiFileEditor

HmiFileEditor::HmiFileEditor(const QString &fileName, QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit(this)), m_button(new QToolButton(this)), m_fileName(fileName)
{
    m_button->setText(tr("..."));
    m_button->setFixedWidth(30);
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(m_button);
    auto *fileAction = new QAction(tr("Select File..."), this);
    auto *libraryAction = new QAction(tr("Select Graphic Library..."), this);
    menu->addAction(fileAction);
    menu->addAction(libraryAction);
    m_button->setMenu(menu);
    m_layout = makeLayout(this, m_lineEdit, m_button);
    m_lineEdit->setText(fileName);
    connect(fileAction, &QAction::triggered, this, &HmiFileEditor::slotSelectFile);
    connect(libraryAction, &QAction::triggered, this, &HmiFileEditor::slotSelectGraphicLib);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &HmiFileEditor::fileNameChanged);
}

QString HmiFileEditor::text() const
{
    return m_lineEdit->text();
}

void HmiFileEditor::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

void HmiFileEditor::slotSelectFile()
{
    const QString path = PropertyEditorDialogs::getOpenFileName(nullptr, tr("Choose a File"));
    // A cancelled dialog gives a null string.
    if (path.isNull())
        return;
    applySelectedFile(path);
}

void HmiFileEditor::slotSelectGraphicLib()
{
    picturedisplay dialog(openProject(), this);
    if (PropertyEditorDialogs::exec(&dialog) == QDialog::Accepted)
        applySelectedFile(dialog.picturePath);
}

void HmiFileEditor::takeName(const QString &name)
{
    // The same order as in the variable editor: a slot called from setText() already finds the new
    // name.
    m_fileName = name;
    m_lineEdit->setText(name);
}

void HmiFileEditor::applySelectedFile(const QString &path)
{
    // "/tmp/a.png" has its last slash at 4, which gives "a.png"; a path ending in a slash gives an
    // empty name and is dropped below.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    // A folder names no file to take.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    QHmiProject *project = openProject();
    if (!project) {
        takeName(name);
        return;
    }

    const QString target = project->projectPath() + QLatin1Char('/') + name;
    // A file already in the project folder is not copied onto itself, even when its path is
    // written differently. The plain comparison comes first and spares the file system lookup.
    if (path != target && !sameFile(path, target)) {
        if (QFileInfo::exists(target)) {
            const QMessageBox::StandardButton answer = PropertyEditorDialogs::question(
                this, tr("Property Editor"), tr("File already exists.Are you sure to overwrite?"),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            // Declining the overwrite does not cancel the choice: the name is taken, but nothing
            // is copied.
            if (answer != QMessageBox::Ok) {
                // The project's own file of that name is taken.
                takeName(name);
                return;
            }
        }
        // The value changes only once the file is in the project.
        QString error;
        // On failure both the stored name and the text shown stay as they were.
        if (!copyInto(path, target, &error)) {
            PropertyEditorDialogs::warning(this, tr("Property Editor"),
                                           tr("The file %1 could not be copied into the project: %2")
                                               .arg(QDir::toNativeSeparators(path), error));
            return;
        }
    }
    takeName(name);
    // takeName() signals only if the text changes. When a file is overwritten under the name
    // already shown, this is the one signal that tells listeners to load the new content.
    emit fileNameChanged(m_fileName);
}

} // namespace qdesigner_internal
