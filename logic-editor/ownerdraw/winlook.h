// What the owner-drawn menus know of the platform's look: the version
// class of the running system, whether the classic theme is selected, the
// menu font and the menu-bar height. The system's answers come from a
// stand-in that the program (or a test) configures.
#ifndef WINLOOK_H
#define WINLOOK_H

#include <QFont>
#include <QString>

namespace winlook {

struct PlatformVersion {
    bool ntFamily = true;
    int major = 5;
    int minor = 1;
    // False when the version block could not be allocated.
    bool blockAllocated = true;
};

// Class 0 to 7 of a version.
int ClassifyWindowsVersion(const PlatformVersion &version);
// The stand-in's answer of the running system; resets the class.
void SetPlatformVersion(const PlatformVersion &version);
// Class of the running system, computed once.
int VersionClass();
bool NewShell();

// The theme file of the current user, as the stand-in of the registry
// holds it; readable false when the key cannot be read.
void SetCurrentTheme(const QString &fileName, bool readable = true);
// True when the name ends with "Windows Classic.theme", case ignored.
bool ThemeNameIsClassic(const QString &fileName);
// Read once per process, a failed read included.
bool IsClassicThemeSelected();
// Forgets the cached class and theme answer.
void ResetLookCache();

bool ThemedLook();
bool FlatStyle();
bool ThreeVariantImages();
bool DisabledMayBeHighlighted();

QFont MenuFont();
// The menu-bar height of the system metrics.
int MenuBarHeight();

} // namespace winlook

#endif
