#ifndef MODULEFIXTURE_H
#define MODULEFIXTURE_H

// The module tests' project fixture: the managers' fixture with dialog
// services that also answer the file chooser, and an installation whose
// "buildtools" folder holds the module build tool.

#include "expansion.h"
#include "installation.h"
#include "installationdirectory.h"
#include "managerfixture.h"

#include <QtCore/QDir>
#include <QtCore/QQueue>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

struct ShownChooser {
    QString caption;
    QString directory;
    QString filter;
};

class ChoosingDialogGui : public RecordingDialogGui
{
public:
    QQueue<QStringList> fileLists;
    QList<ShownChooser> choosers;

    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                                 QString *, QFileDialog::Options) override
    {
        choosers.append({ caption, dir, filter });
        return fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
    }
};

class ModuleFixture : public ManagerFixture
{
public:
    ModuleFixture()
    {
        chooser = new ChoosingDialogGui;
        core.setDialogGui(chooser);
        gui = chooser;
        installation::setDirectory(installation.path());
        QDir(installation.path()).mkpath(QStringLiteral("buildtools"));
    }
    ~ModuleFixture()
    {
        installation::setDirectory(QString());
        transfer::setLastOpenDirectory(QString());
    }

    QString toolPath() const { return installation.filePath(QStringLiteral("buildtools/ZqGenMdl")); }

    // The stand-in that comes with the build.
    bool installStandIn() const
    {
        return QFile::link(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/ZqGenMdl"), toolPath());
    }

    // A tool made of this shell script body.
    bool installScript(const QByteArray &body) const
    {
        QFile::remove(toolPath());
        QFile file(toolPath());
        const QByteArray script = "#!/bin/sh\n" + body;
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return false;
        file.close();
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ChoosingDialogGui *chooser;
    QTemporaryDir installation;
};

// Fills the module dialog's fields.
inline void fillModule(QDialog *dialog, const QString &name, const QString &definitions, const QString &sources,
                       const QString &params, bool disabled)
{
    setField(dialog, "NamelineEdit", name);
    setField(dialog, "defineEdit", definitions);
    setField(dialog, "SourceEdit", sources);
    setField(dialog, "InitialEdit", params);
    field<QCheckBox>(dialog, "ForbidcheckBox")->setChecked(disabled);
}

// The five fields of the module dialog as the table would hold them.
inline QString moduleFields(QDialog *dialog)
{
    return QStringList { fieldText(dialog, "NamelineEdit"), fieldText(dialog, "defineEdit"),
                         fieldText(dialog, "SourceEdit"), fieldText(dialog, "InitialEdit"),
                         QLatin1String(field<QCheckBox>(dialog, "ForbidcheckBox")->isChecked() ? "Disable"
                                                                                               : "Enable") }
            .join(QLatin1Char('|'));
}

inline void clickButton(QDialog *dialog, const char *name)
{
    field<QAbstractButton>(dialog, name)->click();
}

#endif // MODULEFIXTURE_H
