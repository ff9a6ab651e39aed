#ifndef SHELLPARTSTEST_H
#define SHELLPARTSTEST_H

// Shared pieces of the tests of the shell's options, fonts and dialogs: a
// private settings store, a core on it, and a dialog service whose answers
// the test scripts.

#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerqsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace shellparts {

// Points the per-user settings store into a temporary folder. Call once,
// before any settings object is made.
inline void usePrivateSettingsStore()
{
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("OrVane"));
    QCoreApplication::setApplicationName(QStringLiteral("PanelForge"));
}

inline void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

// Every question is recorded and answered from a queue (Cancel when the
// queue is empty); the choosers hand out what the test put in.
class ScriptedDialogGui : public QDesignerDialogGuiInterface
{
public:
    struct Question {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };

    QList<QMessageBox::StandardButton> answers;
    QList<Question> questions;
    QStringList directories; // answers of getExistingDirectory, in turn
    QStringList directoryCaptions;
    QStringList openFiles;   // answer of getOpenFileNames
    QStringList openFileArguments;

    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        questions.append(Question{ icon, title, text, buttons, defaultButton });
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &,
                                        const QString &, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, buttons, defaultButton);
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &, QFileDialog::Options) override
    {
        directoryCaptions.append(caption);
        return directories.isEmpty() ? QString() : directories.takeFirst();
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return QString();
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                                 QString *, QFileDialog::Options) override
    {
        openFileArguments = QStringList{ caption, dir, filter };
        return openFiles;
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return QString();
    }
};

// A core with the settings store and the scripted dialog service (both
// owned by the core).
inline QDesignerFormEditorInterface *createCore(ScriptedDialogGui **gui = nullptr)
{
    auto *core = new QDesignerFormEditorInterface;
    core->setSettingsManager(new QDesignerQSettings);
    auto *dialogGui = new ScriptedDialogGui;
    core->setDialogGui(dialogGui);
    if (gui)
        *gui = dialogGui;
    return core;
}

} // namespace shellparts

#endif // SHELLPARTSTEST_H
