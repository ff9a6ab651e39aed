#ifndef SHELLTESTSUPPORT_H
#define SHELLTESTSUPPORT_H

// Shared pieces of the shell tests: a private settings store for each test
// program and a core that uses it.

#include "qdesignerformeditorinterface.h"
#include "qdesignerqsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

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

} // namespace shelltest

#endif // SHELLTESTSUPPORT_H
