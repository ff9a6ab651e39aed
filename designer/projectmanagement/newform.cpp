/*
 * Builds the dialog for a new screen and, on OK, creates that screen in the open project. accept()
 * goes through a fixed order: check the input, find the panel's size, list the screen with the
 * screen manager, write the file from newScreenTemplate(), and open it through the host. Each step
 * that fails ends the run with the dialog still open; a file that can't be written also takes the
 * listing back. The created file name is kept for the caller.
 */
#include "newform.h"

#include "managersupport.h"
#include "panelmodelcatalog.h"
#include "projecthost.h"
#include "qhmiscreenmgr.h"
#include "screenfilename.h"
#include "wholefile.h"

#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QDebug>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Gives the object its Latin-1 name and returns it, so that creation, naming and storing fit into
// one expression.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

QString newScreenTemplate(int right, int bottom)
{
    static const char *const lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<hmiwidget>",
        "<widget name=\"window\" class=\"window\">",
        "<properties>",
        "<property name=\"left\" type=\"short\" value=\"0\"/>",
        "<property name=\"right\" type=\"short\" value=\"%1\"/>",
        "<property name=\"top\" type=\"short\" value=\"0\"/>",
        "<property name=\"bottom\" type=\"short\" value=\"%2\"/>",
        "</properties>",
        "</widget>",
        "</hmiwidget>",
    };
    QString text;
    for (const char *line : lines)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    // Each arg() call fills the lowest marker left, so the order of the two calls matters: 1024
    // and 768 give a right edge of 1024 for %1 and a bottom edge of 768 for %2.
    return text.arg(right).arg(bottom);
}

NewForm::NewForm(ProjectHost *host, QWidget *parent, QHmiProject *project)
    : QDialog(parent), m_host(host), m_project(project)
{
    setObjectName(QStringLiteral("newScreenDlg"));
    setWindowTitle(tr("New window"));
    toolwindows::resizeWithinScreen(this, QSize(405, 308));
    auto *layout = new QVBoxLayout(this);
    auto *group = named(new QGroupBox(tr("New window"), this), "groupBox");
    layout->addWidget(group);
    auto *groupLayout = new QVBoxLayout(group);
    auto *grid = new QGridLayout;
    groupLayout->addLayout(grid);
    m_name = named(new QLineEdit(group), "txtScreenName");
    m_caption = named(new QLineEdit(group), "txtScreenCaption");
    m_fileName = named(new QLineEdit(group), "txtScreenFileName");
    grid->addWidget(named(new QLabel(tr("Name:"), group), "label"), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(named(new QLabel(tr("Caption:"), group), "label_2"), 1, 0);
    grid->addWidget(m_caption, 1, 1);
    grid->addWidget(named(new QLabel(tr("Filename:"), group), "label_3"), 2, 0);
    grid->addWidget(m_fileName, 2, 1);
    auto *flags = new QHBoxLayout;
    m_displayOnStart = named(new QCheckBox(tr("Display when start"), group), "chkDisplayOnStart");
    m_disable = named(new QCheckBox(tr("Disable window"), group), "chkDisable");
    flags->addWidget(m_displayOnStart);
    flags->addStretch();
    flags->addWidget(m_disable);
    groupLayout->addLayout(flags);

    auto *buttons = new QHBoxLayout;
    auto *ok = named(new QPushButton(tr("OK"), this), "btnOK");
    auto *cancel = named(new QPushButton(tr("Cancel"), this), "btnCancel");
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK leads to the override below and not straight to QDialog::accept(), so the dialog can't
    // close as accepted before the screen exists and is open.
    connect(ok, &QPushButton::clicked, this, &NewForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

NewForm::~NewForm() = default;

void NewForm::warn(const QString &title, const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, title, text);
}

// Reads the fields once at the start and works on these copies. QDialog::accept() stands at the
// very end, so an early return means "not accepted" and keeps the input for another try.
void NewForm::accept()
{
    const QString name = m_name->text();
    const QString caption = m_caption->text();
    const bool displayOnStart = m_displayOnStart->isChecked();
    const bool disable = m_disable->isChecked();
    if (name.isEmpty()) {
        warn(tr("Warning"), tr("Please input window name!"));
        return;
    }
    QString fileName = m_fileName->text();
    if (fileName.isEmpty()) {
        warn(tr("Warning"), tr("Please input the filename of window!"));
        return;
    }
    // Adds the extension only where it is lacking: "pump" becomes "pump.xml", while "pump.xml"
    // stays as typed.
    if (!fileName.contains(QLatin1String(".xml")))
        fileName += QStringLiteral(".xml");
    // Without a project there is no directory to write into.
    if (!m_project)
        return;
    // Checked before the path is put together, because the name is appended to the project
    // directory as it stands.
    if (!isPlainScreenFileName(fileName)) {
        warn(tr("Warning"), tr("The file name of a window can't hold a directory!"));
        return;
    }
    const QString path = m_project->projectPath() + QLatin1Char('/') + fileName;

    // This size holds when the project's panel type isn't in the catalog; a known model replaces
    // both values.
    int width = 1024;
    int height = 768;
    if (const PanelModelInfo *model = findPanelModel(m_project->hmiType())) {
        width = model->screen_width;
        height = model->screen_height;
    }
    // Without a screen manager the new file could not be listed, so nothing is written either.
    QHmiScreenManager *manager = QHmiProject::m_screenManager;
    if (!manager)
        return;
    // Only a QHmiScreenMgr can be asked for duplicates in advance. For another manager the pointer
    // is null, and the result of addScreen() alone tells.
    auto *screens = dynamic_cast<QHmiScreenMgr *>(manager);
    if (screens && screens->lists(name, fileName)) {
        warn(tr("Warning"), tr("Window has already existed!"));
        return;
    }
    // The new file would replace whatever has that name in the project
    // directory: a manager's file, the user's own, another screen's.
    const QString refusal = screenFileNameRefusal(m_project->projectPath(), fileName);
    if (!refusal.isEmpty()) {
        warn(tr("Warning"), refusal);
        return;
    }
    // The listing comes before the writing, so a name that is taken (result 1) is refused while
    // the directory is still untouched. The last argument is the inverse of the "Disable window"
    // box.
    if (manager->addScreen(name, caption, fileName, displayOnStart, !disable) == 1) {
        warn(tr("Warning"), tr("Window has already existed!"));
        return;
    }
    // Display mode 0 keeps the catalog's width and height; another mode swaps them. A panel of
    // 1024 by 768 then gets a right edge of 768 and a bottom edge of 1024.
    const bool horizontal = m_project->displayMode() == 0;
    const QByteArray text =
            newScreenTemplate(horizontal ? width : height, horizontal ? height : width).toUtf8();
    QString reason;
    const WholeFile::Status status = WholeFile::write(path, text, &reason);
    if (status != WholeFile::Written) {
        qDebug().noquote() << QStringLiteral("The file %1 could not be written: %2").arg(path, reason);
        // The screen is listed only with its file, so that OK can be tried
        // again.
        if (screens)
            screens->removeScreen(name);
        return;
    }
    // Recorded as soon as the file exists and before it is opened, so the name is available even
    // if opening fails. In that case the file and its listing both stay.
    m_createdFileName = fileName;
    QString error;
    if (!m_host || !m_host->openScreenWindow(path, &error)) {
        warn(tr("Read error"), error);
        return;
    }
    QDialog::accept();
}
