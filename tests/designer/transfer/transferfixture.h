#ifndef TRANSFERFIXTURE_H
#define TRANSFERFIXTURE_H

// What the dialog tests share: a form-editor core with an open project in a
// temporary directory, dialog services that record every message and
// chooser and answer them from queues, a temporary installation whose
// "buildtools" folder holds the stand-in tools (or scripts a test writes)
// and which holds the configuration generator the packing tool runs,
// and a fake panel that the transfers reach.

#include "downloadprotection.h"
#include "fakepanel.h"
#include "installation.h"
#include "installationdirectory.h"
#include "panelmodelcatalog.h"
#include "pluginmanager.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QQueue>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

struct ShownMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString informative; // the reason shown below the text
};

struct ShownChooser {
    QString caption;
    QString directory;
    QString filter;
    QFileDialog::Options options;
};

class AnsweringDialogGui : public QDesignerDialogGuiInterface
{
public:
    QList<ShownMessage> shown;
    QList<ShownChooser> choosers;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QQueue<QString> files;
    QQueue<QStringList> fileLists;
    QQueue<QString> directories;

    QStringList texts() const
    {
        QStringList result;
        for (const ShownMessage &message : shown)
            result.append(message.text);
        return result;
    }

    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, QString(), QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &informativeText,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, informativeText, QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, const QString &informativeText, const QString &,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        shown.append({ icon, title, text, buttons, informativeText });
        return buttons.testFlag(answer) ? answer : QMessageBox::NoButton;
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &dir,
                                 QFileDialog::Options options) override
    {
        choosers.append({ caption, dir, QString(), options });
        return directories.isEmpty() ? QString() : directories.dequeue();
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                            QString *, QFileDialog::Options options) override
    {
        choosers.append({ caption, dir, filter, options });
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                                 QString *, QFileDialog::Options options) override
    {
        choosers.append({ caption, dir, filter, options });
        return fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return QString();
    }
};

class TransferFixture
{
public:
    TransferFixture()
    {
        PanelModelInfo model;
        model.name = QStringLiteral("T7");
        model.hminame = QStringLiteral("PF-T7");
        model.screen_width = 4;
        model.screen_height = 3;
        panelModelCatalog = { model };

        gui = new AnsweringDialogGui;
        core.setDialogGui(gui);
        project = new QHmiProject(&core);
        project->setProjectPath(projectDir.path());
        project->setHmiType(QStringLiteral("T7"));
        project->setDefaultIPAddr(QStringLiteral("127.0.0.1"));
        core.setHmiProject(project);
        project->setModified(false);

        installation::setDirectory(installation.path());
        QDir(installation.path()).mkpath(QStringLiteral("buildtools"));
        const QString standIns = qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/");
        for (const char *tool : { "ZqGenDll", "makepkg", "upload", "downloadlogo", "gzip" })
            QFile::link(standIns + QLatin1String(tool), toolPath(QLatin1String(tool)));
        // What the packing runs and reads besides the tools: the
        // configuration generator with the runtime core it loads, the
        // module collector and its catalogues, and a panel-module folder
        // (empty: the tests that look at the modules bring their own).
        QDir(installation.path()).mkpath(QStringLiteral("config"));
        QDir(installation.path()).mkpath(QStringLiteral("modules/hmi"));
        for (const char *file : { "cfggen", "libZqRun.so", "modcollect", "config/iodevdrv.xml",
                                  "config/hmiwidgetclass.xml" })
            QFile::link(qEnvironmentVariable("PF_BIN_DIR") + QLatin1Char('/') + QLatin1String(file),
                        installation.filePath(QLatin1String(file)));
        writeFile(installation.filePath(QStringLiteral("killprog.zqp")), "stop");
        writeFile(installation.filePath(QStringLiteral("zqmon.zqp")), "monitor");
        setPanelServiceSettings(panel.settings());
    }

    ~TransferFixture()
    {
        setPanelServiceSettings(PanelServiceSettings());
        installation::setDirectory(QString());
        transfer::setLastOpenDirectory(QString());
        QHmiProject::m_core = nullptr;
    }

    // The widget plug-ins of the build, which the screen check before a
    // packing makes its fresh widgets from.
    void usePlugins()
    {
        auto *plugins = new QDesignerPluginManager(&core);
        plugins->setPluginPaths({ qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules") });
        core.setPluginManager(plugins);
    }

    // Packs the project files below `source` as a download package would
    // carry them (the archive cut to half its size when `truncate`) and
    // puts the package and the saved parameters on the panel, where an
    // upload fetches them. False when the package cannot be made.
    bool putUploadOnPanel(const QString &source, const QByteArray &password = QByteArray(),
                          bool truncate = false)
    {
        QTemporaryDir work;
        const QString archive = work.filePath(QStringLiteral("a.tar.gz"));
        const QString package = work.filePath(QStringLiteral("a.zqp"));
        if (QProcess::execute(QStringLiteral("tar"), { QStringLiteral("-czf"), archive, QStringLiteral("-C"), source,
                                                       QStringLiteral(".") })
            != 0)
            return false;
        if (truncate) {
            QFile file(archive);
            if (!file.resize(file.size() / 2))
                return false;
        }
        if (packProjectPackage(QFile::encodeName(archive).constData(), QFile::encodeName(package).constData(),
                               password.isEmpty() ? 1 : 2, password.constData())
            != 1)
            return false;
        panel.setPanelFile("/home/app/zqupdate.zqp", readFile(package).toStdString());
        panel.setPanelFile("/home/app/datafile/rtdbparams.bin", "params");
        return true;
    }

    QString toolPath(const QString &tool) const
    {
        return installation.filePath(QStringLiteral("buildtools/") + tool);
    }

    // Replaces a tool with a shell script of this body.
    void replaceTool(const QString &tool, const QByteArray &body) const
    {
        QFile::remove(toolPath(tool));
        writeFile(toolPath(tool), "#!/bin/sh\n" + body);
        QFile(toolPath(tool)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString projectFile(const QString &name) const { return projectDir.filePath(name); }

    // What is said of a tool of the installation that is missing or cannot
    // be run.
    QString notInstalled(const QString &tool) const
    {
        const QString stem = tool.section(QLatin1Char('.'), 0, 0);
        return QStringLiteral("The program %1 is not installed: it was looked for at %2.")
                .arg(tool, QFileInfo(toolPath(stem)).absoluteFilePath());
    }
    // Leaves the tool in place without the permission to run it.
    void makeNotExecutable(const QString &tool) const
    {
        QFile::remove(toolPath(tool));
        writeFile(toolPath(tool), "#!/bin/sh\nexit 0\n");
        QFile(toolPath(tool)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir projectDir;
    QTemporaryDir installation;
    QDesignerFormEditorInterface core;
    AnsweringDialogGui *gui;
    QHmiProject *project;
    FakePanel panel;
};

// A named child of a dialog.
template <typename T>
T *child(QObject *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

inline void click(QObject *dialog, const char *button)
{
    child<QAbstractButton>(dialog, button)->click();
}

inline bool enabled(QObject *dialog, const char *button)
{
    return child<QAbstractButton>(dialog, button)->isEnabled();
}

// Waits until the checks that Create Package runs before the packing tool
// have ended (their progress shows while they run): the package refused,
// or the packing tool started.
inline bool checksEnded(QObject *dialog, int timeout = 30000)
{
    return QTest::qWaitFor([dialog] { return child<QWidget>(dialog, "checkProgress")->isHidden(); }, timeout);
}

#endif // TRANSFERFIXTURE_H
