/*
 * Sorts the running system into a version class and derives the menu look from it. ThemedLook
 * needs class 7 and no classic theme, and FlatStyle and DisabledMayBeHighlighted follow from that
 * answer. The class and the theme answer are worked out on first use and kept, so a theme set
 * after the first question counts only once ResetLookCache has run.
 */
#include "winlook.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

namespace winlook {

namespace {

PlatformVersion g_version;
int g_class = -1;
QString g_theme;
bool g_themeReadable = false;
int g_classic = -1;

} // namespace

int ClassifyWindowsVersion(const PlatformVersion &v)
{
    // Tested before the block, so an old non-NT system gets 0 even when the block is missing.
    if (!v.ntFamily && v.major < 4)
        return 0;
    if (!v.blockAllocated)
        return v.ntFamily ? 1 : 2;
    if (v.ntFamily) {
        if (v.major == 4)
            return 5;
        if (v.major == 5 && v.minor == 0)
            return 6;
        if (v.major == 5 && v.minor == 1)
            return 7;
        // Other NT versions, 5.2 for example, share class 1 with an NT system whose block is
        // missing.
        return 1;
    }
    if (v.major == 4 && v.minor == 10)
        return 3;
    if (v.major == 4 && v.minor == 90)
        return 4;
    return 2;
}

void SetPlatformVersion(const PlatformVersion &version)
{
    g_version = version;
    g_class = -1;
}

int VersionClass()
{
    if (g_class < 0)
        g_class = ClassifyWindowsVersion(g_version);
    return g_class;
}

bool NewShell()
{
    return VersionClass() > 1;
}

void SetCurrentTheme(const QString &fileName, bool readable)
{
    g_theme = fileName;
    g_themeReadable = readable;
}

bool ThemeNameIsClassic(const QString &fileName)
{
    static const QString classic = QStringLiteral("Windows Classic.theme");
    return fileName.size() >= classic.size() && fileName.endsWith(classic, Qt::CaseInsensitive);
}

bool IsClassicThemeSelected()
{
    // -1 means not asked yet. Only the first 259 characters are looked at, so a name whose ending
    // lies beyond them does not count as classic.
    if (g_classic < 0)
        g_classic = g_themeReadable && ThemeNameIsClassic(g_theme.left(259)) ? 1 : 0;
    return g_classic == 1;
}

void ResetLookCache()
{
    g_class = -1;
    g_classic = -1;
}

bool ThemedLook()
{
    return VersionClass() == 7 && !IsClassicThemeSelected();
}

bool FlatStyle()
{
    return ThemedLook();
}

bool ThreeVariantImages()
{
    return true;
}

bool DisabledMayBeHighlighted()
{
    return !FlatStyle();
}

QFont MenuFont()
{
    return QApplication::font("QMenu");
}

int MenuBarHeight()
{
    // A font height of 14 gives 18, raised to 19; a height of 20 gives 24.
    return std::max(19, QFontMetrics(MenuFont()).height() + 4);
}

} // namespace winlook
