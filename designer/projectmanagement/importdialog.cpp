/*
 * Builds the dialog that takes over an existing screen file and carries out the import when OK is
 * pressed. fileview() picks the file and proposes name, caption and file name from it. Accept()
 * checks the fields and then either hands back the chosen path alone or lists the screen and
 * copies the file into the project directory. On the project route the order is checks, listing,
 * copy, and a failed copy takes the listing back. The two result paths are kept in members, which
 * the caller reads after the dialog was accepted.
 */
#include "importdialog.h"

#include "fieldfocus.h"
#include "installation.h"
#include "managersupport.h"
#include "qhmiscreenmgr.h"
#include "screenfilename.h"
#include "wholefile.h"

#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Hands the same pointer back, so that a widget can be created, named and stored in one
// expression. The name is read as Latin-1.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

import::import(QWidget *parent, QHmiProject *project) : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("import"));
    toolwindows::resizeWithinScreen(this, QSize(441, 293));

    auto *layout = new QVBoxLayout(this);
    m_group = named(new QGroupBox(this), "groupBox");
    layout->addWidget(m_group);
    auto *grid = new QGridLayout(m_group);

    m_fileLabel = named(new QLabel(m_group), "label_4");
    m_filePath = named(new QLineEdit(m_group), "filepath");
    m_filePath->setReadOnly(true);
    m_browse = named(new QPushButton(m_group), "pushButton");
    m_browse->setIcon(QIcon(QStringLiteral(":/RealTimeRecord/images/view.png")));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileLabel);
    fileRow->addWidget(m_filePath);
    fileRow->addWidget(m_browse);
    grid->addLayout(fileRow, 0, 0, 1, 2);

    m_nameLabel = named(new QLabel(m_group), "label");
    m_name = named(new QLineEdit(m_group), "txtScreenName");
    m_captionLabel = named(new QLabel(m_group), "label_2");
    m_caption = named(new QLineEdit(m_group), "txtScreenCaption");
    m_fileNameLabel = named(new QLabel(m_group), "label_3");
    m_fileName = named(new QLineEdit(m_group), "txtScreenFileName");
    grid->addWidget(m_nameLabel, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_captionLabel, 2, 0);
    grid->addWidget(m_caption, 2, 1);
    grid->addWidget(m_fileNameLabel, 3, 0);
    grid->addWidget(m_fileName, 3, 1);

    m_displayOnStart = named(new QCheckBox(m_group), "chkDisplayOnStart");
    m_disable = named(new QCheckBox(m_group), "chkDisable");
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_displayOnStart);
    flags->addWidget(m_disable);
    grid->addLayout(flags, 4, 0, 1, 2);
    m_importToProject = named(new QCheckBox(m_group), "importDisplayOnStart");
    grid->addWidget(m_importToProject, 5, 0, 1, 2);

    m_ok = named(new QPushButton(this), "btnOK");
    m_cancel = named(new QPushButton(this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The widgets are created without texts; retranslate() fills them in here and again whenever
    // the language changes.
    retranslate();
    connect(m_browse, &QPushButton::clicked, this, &import::fileview);
    connect(m_ok, &QPushButton::clicked, this, &import::Accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_importToProject->setChecked(true);
    toolwindows::focusFirstField(this);
}

import::~import() = default;

bool import::importToProject() const
{
    return m_importToProject->isChecked();
}

void import::retranslate()
{
    setWindowTitle(tr("Import window"));
    m_group->setTitle(tr("Import window"));
    m_fileLabel->setText(tr("Import window filename:"));
    m_nameLabel->setText(tr("Name:"));
    m_captionLabel->setText(tr("Caption:"));
    m_fileNameLabel->setText(tr("Filename:"));
    m_displayOnStart->setText(tr("Display when start"));
    m_disable->setText(tr("Disable window"));
    m_importToProject->setText(tr("Import this window to the project"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

// The base class handles the event first; only a language change then needs the texts set again.
void import::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void import::error(const QString &text)
{
    managersupport::showAbout(this, tr("Error"), text);
}

void import::fileview()
{
    const QString filter = tr("Hmi window xml files (*.xml);;All Files (*)");
    // The designer's own file dialog is used when a core with such a service exists, else Qt's
    // standard one, so the button works in both cases.
    QDesignerDialogGuiInterface *gui = QHmiProject::m_core ? QHmiProject::m_core->dialogGui() : nullptr;
    const QString path = gui ? gui->getOpenFileName(this, tr("Open window"),
                                                    transfer::lastOpenDirectory(), filter)
                             : QFileDialog::getOpenFileName(this, tr("Open window"),
                                                            transfer::lastOpenDirectory(), filter);
    // The path is shown before the test for a cancelled choice: cancelling empties this field but
    // leaves the name fields and the remembered directory as they were.
    m_filePath->setText(path);
    if (path.isEmpty())
        return;
    transfer::setLastOpenDirectory(transfer::directoryOfPath(path));
    // Splitting a text that isn't empty gives at least one part, so constLast() is valid here; the
    // early return above guarantees that.
    const QString last = path.split(QLatin1Char('/')).constLast();
    // Takes what stands before the first dot, not the last: "/p/pump.v2.xml" gives "pump.v2.xml"
    // and then "pump".
    const QString base = last.section(QLatin1Char('.'), 0, 0);
    m_name->setText(base);
    m_caption->setText(base);
    m_fileName->setText(base);
}

// A slot of its own beside QDialog::accept(), which it calls only after success. Each refusal
// returns with the dialog still open and the input kept, so the user can correct it and press OK
// again.
void import::Accept()
{
    if (m_name->text().isEmpty()) {
        error(tr("Screen Name can't be empty!"));
        return;
    }
    if (m_fileName->text().isEmpty()) {
        error(tr("Screen  File Name can't be empty!"));
        return;
    }
    // Stored before the two routes part, because the caller needs the chosen path when the file is
    // only opened where it lies.
    m_chosenPath = m_filePath->text();
    if (!m_importToProject->isChecked()) {
        QDialog::accept();
        return;
    }
    auto *manager = QHmiProject::m_screenManager;
    if (!manager || !m_project)
        return;
    // The field holds the name without its extension, as fileview() fills it: "pump" becomes
    // "pump.xml".
    const QString fileName = m_fileName->text() + QStringLiteral(".xml");
    // Must come before the target path is built, since the name is simply appended to the project
    // directory and a directory part would lead the copy elsewhere.
    if (!isPlainScreenFileName(fileName)) {
        error(tr("The file name of a window can't hold a directory!"));
        return;
    }
    const QString target = m_project->projectPath() + QLatin1Char('/') + fileName;
    // The cast gives null for another kind of screen manager; the early look for duplicates is
    // then skipped and the result of addScreen() decides.
    auto *screens = dynamic_cast<QHmiScreenMgr *>(manager);
    if (screens && screens->lists(m_name->text(), fileName)) {
        error(tr("Screen name or file name already exist!"));
        return;
    }
    // The copy never replaces anything in the project directory. Only the
    // chosen file itself, when it lies there unlisted, is listed again as
    // it is (a file of the project's own excepted).
    const bool chosenIsTarget = !m_chosenPath.isEmpty() && QFileInfo(m_chosenPath) == QFileInfo(target)
            && !projectOwnFileNames().contains(fileName);
    const QString refusal = chosenIsTarget ? QString() : screenFileNameRefusal(m_project->projectPath(), fileName);
    if (!refusal.isEmpty()) {
        error(refusal);
        return;
    }
    // A result of 1 is treated as a name or file name already taken. The last argument is the
    // inverse of the "Disable window" box.
    if (manager->addScreen(m_name->text(), m_caption->text(), fileName, m_displayOnStart->isChecked(),
                           !m_disable->isChecked())
        == 1) {
        error(tr("Screen name or file name already exist!"));
        return;
    }
    // A copy that cannot be made is reported and the screen is not listed,
    // so that no listed screen lacks its file.
    if (!chosenIsTarget && (m_chosenPath.isEmpty() || WholeFile::copy(m_chosenPath, target) != WholeFile::Written)) {
        if (screens)
            screens->removeScreen(m_name->text());
        error(tr("Can't copy the window file!"));
        return;
    }
    // Set only once the file lies in the project directory, either copied or there from the start,
    // so a failed import hands no copy path to the caller.
    m_projectCopyPath = target;
    QDialog::accept();
}
