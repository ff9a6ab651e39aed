/*
 * Two modal dialogs, one for editing the project path, panel address and scan period, and one for
 * picking a folder from a tree. The caller fills the fields with setValues(), runs the dialog and
 * reads the getters only after it was accepted. The edit fields themselves hold the state, so a
 * cancelled dialog changes nothing in the caller. The "..." button runs the folder tree through
 * the same services as the messages, and the folder picked there outlives both dialogs.
 */
#include "settingsdialog.h"

#include "screenfit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char kChooserTitle[] = "Please select project path:";

// One string for the whole process, empty at first. It is returned by reference because browse()
// assigns through it.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

FolderChooser::FolderChooser(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kChooserTitle));
    auto *title = new QLabel(QString::fromLatin1(kChooserTitle), this);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    // Column 0 holds the folder name; the file system model's other columns are of no use for
    // choosing a folder.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("folderStatus"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The selection model belongs to the tree's current model, so this connection has to come
    // after setModel(). The signal comes once the index has changed, so currentFolder() already
    // gives the new folder.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_status->setText(statusTextOf(currentFolder())); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    toolwindows::resizeWithinScreen(this, QSize(360, 420));
}

void FolderChooser::setCurrentFolder(const QString &folder)
{
    // A folder that no longer exists gives an invalid index, and the tree then stays as it was.
    const QModelIndex index = m_model->index(folder);
    if (!index.isValid())
        return;
    // This also fills the status label, through the connection made in the constructor.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

QString FolderChooser::currentFolder() const
{
    const QModelIndex index = m_tree->currentIndex();
    return index.isValid() ? QDir::toNativeSeparators(m_model->filePath(index)) : QString();
}

QString FolderChooser::statusText() const
{
    return m_status->text();
}

// Shortens only the label: 35 characters stay whole, 36 become the first 35 and three dots.
// currentFolder() still returns the full path.
QString FolderChooser::statusTextOf(const QString &folder)
{
    return folder.size() > 35 ? folder.left(35) + QStringLiteral("...") : folder;
}

MonitorSettingsDialog::MonitorSettingsDialog(MonitorServices services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Monitoring Setting"));
    auto *group = new QGroupBox(QStringLiteral("Setting"), this);
    m_pathEdit = new QLineEdit(group);
    m_pathEdit->setObjectName(QStringLiteral("projectPathEdit"));
    // Typed or chosen with "...": either way the path is taken on "OK".
    auto *browseButton = new QPushButton(QStringLiteral("..."), group);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setAutoDefault(false);
    m_addressEdit = new QLineEdit(group);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    m_periodEdit = new QLineEdit(group);
    m_periodEdit->setObjectName(QStringLiteral("scanPeriodEdit"));
    // The field keeps whatever is typed, a sign included: "OK" refuses a
    // text that is no whole number, and a period below the shortest one,
    // each with its message.

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Project Path："), group), 0, 0);
    grid->addWidget(m_pathEdit, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Slave IP Address："), group), 1, 0);
    grid->addWidget(m_addressEdit, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Scanning Period(ms)："), group), 2, 0);
    grid->addWidget(m_periodEdit, 2, 1, 1, 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // Enter in a field presses this button, so it goes through the period check in accept() too.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(browseButton, &QPushButton::clicked, this, &MonitorSettingsDialog::browse);
    connect(ok, &QPushButton::clicked, this, &MonitorSettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &MonitorSettingsDialog::reject);
}

void MonitorSettingsDialog::setValues(const QString &projectDir, const QString &address, int scanPeriod)
{
    m_pathEdit->setText(projectDir);
    m_addressEdit->setText(address);
    m_periodEdit->setText(QString::number(scanPeriod));
}

// The window compares this text with its current directory, so another spelling of the same folder
// makes it load the databases again.
QString MonitorSettingsDialog::projectDirectory() const
{
    return m_pathEdit->text();
}

QString MonitorSettingsDialog::address() const
{
    return m_addressEdit->text();
}

// Reads the field anew on each call. After "OK" it is the same text that accept() did not refuse.
int MonitorSettingsDialog::scanPeriod() const
{
    return monitor::readScanPeriod(m_periodEdit->text().toStdString()).period;
}

QString MonitorSettingsDialog::lastChosenFolder()
{
    return lastFolder();
}

void MonitorSettingsDialog::browse()
{
    FolderChooser chooser(this);
    // The tree opens at the folder last chosen here, not at the path in the field.
    if (!lastFolder().isEmpty())
        chooser.setCurrentFolder(lastFolder());
    if (m_services.run(chooser) != QDialog::Accepted)
        return;
    const QString folder = chooser.currentFolder();
    if (folder.isEmpty())
        return;
    // Kept even if the settings are cancelled afterwards.
    lastFolder() = folder;
    const QString separator = QDir::separator();
    // A root such as "/" already ends with the separator and stays as it is, while "/home/p"
    // becomes "/home/p/".
    m_pathEdit->setText(folder.endsWith(separator) ? folder : folder + separator);
}

// Only the period is checked; an empty path or address is reported when monitoring begins.
void MonitorSettingsDialog::accept()
{
    const char *refused = monitor::readScanPeriod(m_periodEdit->text().toStdString()).refusal;
    if (refused) {
        m_services.message(this, QString::fromLatin1(refused));
        // The dialog stays open with the refused text selected, so that typing replaces it.
        m_periodEdit->setFocus();
        m_periodEdit->selectAll();
        return;
    }
    QDialog::accept();
}
