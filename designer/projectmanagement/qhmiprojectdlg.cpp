/*
 * Builds the project property form in code, fills it from a caller's values and hands the edited
 * values back through reference parameters. The mode given at construction decides whether the
 * path button works, whether the returned path has the project name appended, and whether OK
 * creates directories. setProjectInfo() fills the fields beforehand and getProjectInfo() reads
 * them afterwards; accept() stands between the two and closes the dialog only when its checks
 * pass. The widgets themselves hold the values, with no separate copy.
 */
#include "qhmiprojectdlg.h"

#include "fieldvalidator.h"
#include "installation.h"
#include "managersupport.h"
#include "panelmodelcatalog.h"

#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

namespace {

// Looks texts up under the context "hmiProjectDlg", which is not the one tr() uses in this class,
// so a text moved from one call to the other needs its translation moved too.
QString formText(const char *text)
{
    return QCoreApplication::translate("hmiProjectDlg", text);
}

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

QHmiProjectDlg::QHmiProjectDlg(int mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("hmiProjectDlg"));
    setWindowTitle(formText("Project Configuration"));
    toolwindows::resizeWithinScreen(this, QSize(509, 408));

    auto *grid = new QGridLayout(this);
    auto *group = named(new QGroupBox(formText("Project Property"), this), "groupBox");
    grid->addWidget(group, 0, 0);
    auto *fields = new QGridLayout(group);

    m_name = named(new QLineEdit(group), "txtProjectName");
    m_description = named(new QTextEdit(group), "txtProjectDesp");
    m_machineType = named(new QComboBox(group), "cmbMachType");
    m_path = named(new QLineEdit(group), "txtProjectPath");
    m_selectPath = named(new QToolButton(group), "btnSelectPath");
    m_selectPath->setText(QStringLiteral("..."));
    m_address = named(new QLineEdit(group), "txtIPAddr");
    m_password = named(new QLineEdit(group), "txtPassword");
    m_password2 = named(new QLineEdit(group), "txtPassword2");
    m_displayMode = named(new QComboBox(group), "cmbDisplayMode");
    // The position in this list is the display mode passed in and out as a number: Horizontal is 0
    // and Vertical is 1, so the entries must keep their order.
    m_displayMode->addItem(formText("Horizontal"));
    m_displayMode->addItem(formText("Vertical"));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(m_selectPath);

    fields->addWidget(new QLabel(formText("Project Name:"), group), 0, 0);
    fields->addWidget(m_name, 0, 1);
    auto *descriptionLabel = new QLabel(formText("Project Description:"), group);
    descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(descriptionLabel, 1, 0);
    fields->addWidget(m_description, 1, 1);
    fields->addWidget(new QLabel(formText("HMI machine type:"), group), 2, 0);
    fields->addWidget(m_machineType, 2, 1);
    fields->addWidget(new QLabel(formText("Project path:"), group), 3, 0);
    fields->addLayout(pathRow, 3, 1);
    fields->addWidget(new QLabel(formText("Default HMI IP address:"), group), 4, 0);
    fields->addWidget(m_address, 4, 1);
    fields->addWidget(new QLabel(formText("Project password:"), group), 5, 0);
    fields->addWidget(m_password, 5, 1);
    fields->addWidget(new QLabel(formText("Input password again:"), group), 6, 0);
    fields->addWidget(m_password2, 6, 1);
    fields->addWidget(new QLabel(formText("Display Mode:"), group), 7, 0);
    fields->addWidget(m_displayMode, 7, 1);

    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                               Qt::Horizontal, this),
                          "buttonBox");
    buttons->setCenterButtons(true);
    grid->addWidget(buttons, 1, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QHmiProjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_path->setReadOnly(true);
    // The first model added becomes the current one, so a dialog that is never filled starts on
    // it. The list has to be complete before setProjectInfo() searches it.
    for (const PanelModelInfo &model : std::as_const(panelModelCatalog))
        m_machineType->addItem(model.name);
    connect(m_selectPath, &QToolButton::clicked, this, &QHmiProjectDlg::selectProjectPath);
    // As the path field is read-only too, this leaves the user no way to change the location in
    // mode 0.
    if (m_mode == 0)
        m_selectPath->setEnabled(false);
    m_password->setEchoMode(QLineEdit::Password);
    m_password2->setEchoMode(QLineEdit::Password);
}

QHmiProjectDlg::~QHmiProjectDlg() = default;

void QHmiProjectDlg::setProjectInfo(const QString &name, const QString &description,
                                    const QString &hmiType, const QString &path,
                                    const QString &ipAddress, const QString &password,
                                    int displayMode)
{
    m_name->setText(name);
    m_description->setPlainText(description);
    m_address->setText(ipAddress);
    m_path->setText(path);
    // A model name that is not in the list, or differs in case, gives -1 from findText() and
    // clears the choice; accept() then asks for a machine type.
    m_machineType->setCurrentIndex(m_machineType->findText(hmiType, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_password->setText(password);
    // Filled with the same text, so that an untouched password passes the comparison in accept().
    m_password2->setText(password);
    m_displayMode->setCurrentIndex(displayMode);
}

int QHmiProjectDlg::getProjectInfo(QString &name, QString &description, QString &hmiType,
                                   QString &path, QString &ipAddress, QString &password,
                                   int &displayMode) const
{
    name = m_name->text();
    description = m_description->toPlainText();
    hmiType = m_machineType->currentText();
    // The same join as in accept(), which creates that directory: parent "/work" and name "line1"
    // give "/work/line1". The two must stay alike, or the caller gets a path that was not created.
    if (m_mode == 1)
        path = m_path->text() + QLatin1Char('/') + m_name->text();
    ipAddress = m_address->text();
    password = m_password->text();
    displayMode = m_displayMode->currentIndex();
    return displayMode;
}

void QHmiProjectDlg::selectProjectPath()
{
    // The form editor's dialog service is used when there is a core that offers one, otherwise
    // Qt's own dialog. Both start in the directory remembered from the last choice.
    QDesignerDialogGuiInterface *gui = QHmiProject::m_core ? QHmiProject::m_core->dialogGui() : nullptr;
    const QString directory =
            gui ? gui->getExistingDirectory(this, QString(), transfer::lastOpenDirectory(),
                                            QFileDialog::ShowDirsOnly)
                : QFileDialog::getExistingDirectory(this, QString(), transfer::lastOpenDirectory(),
                                                    QFileDialog::ShowDirsOnly);
    // An empty result means that the user cancelled: the path shown and the remembered directory
    // stay as they were.
    if (directory.isEmpty())
        return;
    m_path->setText(directory);
    transfer::setLastOpenDirectory(directory);
}

void QHmiProjectDlg::warn(const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Warning"), text);
}

// Checks the fields in turn and stops at the first that fails, with a warning and the dialog still
// open. The disk is touched only after all fields have passed, so a refused entry creates nothing.
void QHmiProjectDlg::accept()
{
    if (m_name->text().isEmpty()) {
        warn(tr("Please input project name!"));
        return;
    }
    if (m_machineType->currentText().isEmpty()) {
        warn(tr("Please select HMI machine type!"));
        return;
    }
    if (m_path->text().isEmpty()) {
        warn(tr("Please select project path!"));
        return;
    }
    // The address is free text, but one that is not an address is said so
    // rather than saved.
    const QString address = m_address->text();
    if (!address.isEmpty() && !FieldValidator::isIpv4Address(address)) {
        warn(tr("The default HMI IP address %1 is invalid (four numbers from 0 to 255)!").arg(address));
        m_address->setFocus();
        return;
    }
    // Two empty fields are equal, so a project without a password is accepted.
    if (m_password->text() != m_password2->text()) {
        warn(tr("Password is not the same!"));
        return;
    }
    if (m_mode == 1) {
        const QString directory = m_path->text() + QLatin1Char('/') + m_name->text();
        if (QFileInfo::exists(directory)) {
            warn(tr("Project path has already existed!"));
            return;
        }
        // mkdir() makes one level only, so the parent must exist and the project directory has to
        // come before its two subfolders.
        QDir dir;
        if (!dir.mkdir(directory) || !dir.mkdir(directory + QStringLiteral("/hisdata"))
            || !dir.mkdir(directory + QStringLiteral("/data"))) {
            warn(tr("Can't create project directory!"));
            return;
        }
    }
    QDialog::accept();
}
