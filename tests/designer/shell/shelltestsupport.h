#ifndef SHELLTESTSUPPORT_H
#define SHELLTESTSUPPORT_H

// Shared pieces of the shell tests: a private settings store for each test
// program and a core that uses it; for the tests that run the whole
// designer, a copy of the demo project and dialog services that answer
// every question safely.

#include "dialoggui.h"
#include "qdesigner.h"
#include "qdesigner_workbench.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerqsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>
#include <vector>

// The designer's resources (outside any namespace, as the macro asks).
inline void initDesignerResources()
{
    Q_INIT_RESOURCE(designer);
}

namespace shelltest {

// Points the per-user settings store into a temporary folder and names it
// as the designer does. Call once, before any settings object is made.
inline QTemporaryDir &privateSettingsStore()
{
    static QTemporaryDir dir;
    static bool done = false;
    if (!done) {
        done = true;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("OrVane"));
        QCoreApplication::setApplicationName(QStringLiteral("PanelForge"));
    }
    return dir;
}

// Empties the store.
inline void clearSettings()
{
    privateSettingsStore();
    QSettings settings;
    settings.clear();
    settings.sync();
}

// A bare core whose only service is the settings store.
inline QDesignerFormEditorInterface *createSettingsCore(QObject *parent = nullptr)
{
    privateSettingsStore();
    auto *core = new QDesignerFormEditorInterface(parent);
    core->setSettingsManager(new QDesignerQSettings);
    return core;
}

// Answers every question and chooser of the dialog services: questions with
// Cancel (the safe answer), choosers with nothing chosen.
class CancellingDialogGui : public qdesigner_internal::DialogGui
{
public:
    QStringList titles;
    QList<QMessageBox::StandardButton> answers; // taken first, before the safe answer

    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        return answer(title, buttons);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, const QString &, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        return answer(title, buttons);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &, const QString &, const QString &,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        return answer(title, buttons);
    }
    QString getExistingDirectory(QWidget *, const QString &caption, const QString &, QFileDialog::Options) override
    {
        titles.append(caption);
        return QString();
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        titles.append(caption);
        return QString();
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override
    {
        titles.append(caption);
        return QStringList();
    }
    QString getSaveFileName(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        titles.append(caption);
        return QString();
    }

private:
    QMessageBox::StandardButton answer(const QString &title, QMessageBox::StandardButtons buttons)
    {
        titles.append(title);
        if (!answers.isEmpty())
            return answers.takeFirst();
        for (QMessageBox::StandardButton safe : { QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok })
            if (buttons & safe)
                return safe;
        return QMessageBox::NoButton;
    }
};


// The copy of the demo project the designer runs on.
inline QTemporaryDir &projectCopy()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString projectDirectory()
{
    return projectCopy().filePath(QStringLiteral("demo"));
}

inline QString screenPath()
{
    return projectDirectory() + QStringLiteral("/main.xml");
}

inline bool copyDemoProject()
{
    if (!projectCopy().isValid())
        return false;
    const QString source = QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR")) + QStringLiteral("/samples/demo");
    if (!QDir().mkpath(projectDirectory()))
        return false;
    const QStringList files = QDir(source).entryList(QDir::Files);
    for (const QString &file : files) {
        if (!QFile::copy(source + QLatin1Char('/') + file, projectDirectory() + QLatin1Char('/') + file))
            return false;
    }
    return !files.isEmpty();
}

// Runs the test object's functions in the whole designer, started as on a
// project: on the copy of the demo project, its project file, then its
// screen, with a fresh settings store and every question answered by
// CancellingDialogGui. `beforeStart` may change the copy first.
template <class Test>
int runInDesigner(int argc, char **argv, const std::function<void()> &beforeStart = {})
{
    // The layout and recent list of another run must not count.
    QSettings(QStringLiteral("OrVane"), QStringLiteral("PanelForge")).clear();
    if (!copyDemoProject()) {
        fprintf(stderr, "cannot copy the demo project\n");
        return 1;
    }
    if (beforeStart)
        beforeStart();
    initDesignerResources();
    QDesignerWorkbench::setDialogGuiFactory([]() { return new CancellingDialogGui; });
    const QByteArray project = (projectDirectory() + QStringLiteral("/zqrun.xml")).toLocal8Bit();
    const QByteArray screen = screenPath().toLocal8Bit();
    QByteArray program(argv[0]);
    std::vector<char *> args = { program.data(), const_cast<char *>(project.constData()),
                                 const_cast<char *>(screen.constData()) };
    int designerArgc = 3;
    QDesigner app(designerArgc, args.data());
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace shelltest

#endif // SHELLTESTSUPPORT_H
