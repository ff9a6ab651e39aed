/*
 * Maps each shared setting to one key of the core's settings manager and converts the stored
 * QVariant to its type. The getters pass their default along with the key, so a missing key and a
 * missing manager give the same result. The template folders are the exception in shape: a
 * process-wide default list feeds the getter's default and is joined with, or taken out of, the
 * stored list when only the user's additions matter.
 */
#include "qdesignersharedsettings.h"

#include "installationdirectory.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QVariant>

namespace {

// These strings are the stored names; changing one makes the values already saved under it
// unreachable.
const char *const newFormSizeKey = "NewFormSize";
const char *const formTemplateKey = "FormTemplate";
const char *const formTemplatePathsKey = "FormTemplatePaths";
const char *const zoomEnabledKey = "zoomEnabled";
const char *const zoomKey = "zoom";
const char *const defaultGridKey = "defaultGrid";

// Tells whether the path exists, making it with its missing parents when create is set. Only a
// failed creation warns; a path that is absent with create off is an ordinary false. An absolute
// path ignores the current directory that the QDir starts from.
bool checkTemplatePath(const QString &path, bool create)
{
    QDir current(QDir::current());
    if (current.exists(path))
        return true;
    if (!create)
        return false;
    if (current.mkpath(path))
        return true;
    qdesigner_internal::designerWarning(
        QCoreApplication::translate("QDesignerSharedSettings", "The template path %1 could not be created.")
            .arg(path));
    return false;
}

} // namespace

namespace qdesigner_internal {

QDesignerSharedSettings::QDesignerSharedSettings(QDesignerFormEditorInterface *core)
    : m_settings(core ? core->settingsManager() : nullptr)
{
}

const QStringList &QDesignerSharedSettings::defaultFormTemplatePaths()
{
    // Callers get a reference to this one list, so it has to outlive the call. An empty list is
    // filled again on the next call, so once either folder was found the list stays as it is.
    static QStringList paths;
    if (paths.isEmpty()) {
        const QString userPath = QDir::homePath() + QStringLiteral("/.zqdev") + QStringLiteral("/templates");
        if (checkTemplatePath(userPath, true))
            paths.append(userPath);
        // The installation folder is only looked for, never created. It comes after the user's
        // folder, and that order carries over into the stored lists.
        const QString installPath = installation::directory() + QStringLiteral("/templates");
        if (checkTemplatePath(installPath, false))
            paths.append(installPath);
    }
    return paths;
}

QSize QDesignerSharedSettings::newFormSize() const
{
    if (!m_settings)
        return QSize(0, 0);
    return m_settings->value(QLatin1String(newFormSizeKey), QSize(0, 0)).toSize();
}

void QDesignerSharedSettings::setNewFormSize(const QSize &size)
{
    if (!m_settings)
        return;
    // Only both sides at zero clear the key, which the getter then reads back as 0 by 0; a size of
    // 0 by 300 is stored.
    if (size.width() == 0 && size.height() == 0)
        m_settings->remove(QLatin1String(newFormSizeKey));
    else
        m_settings->setValue(QLatin1String(newFormSizeKey), size);
}

QString QDesignerSharedSettings::formTemplate() const
{
    if (!m_settings)
        return QString();
    return m_settings->value(QLatin1String(formTemplateKey), QString()).toString();
}

void QDesignerSharedSettings::setFormTemplate(const QString &t)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(formTemplateKey), t);
}

QStringList QDesignerSharedSettings::formTemplatePaths() const
{
    if (!m_settings)
        return defaultFormTemplatePaths();
    // The default argument is evaluated even when the key is stored, so the first read may create
    // the user's template folder.
    return m_settings->value(QLatin1String(formTemplatePathsKey), defaultFormTemplatePaths()).toStringList();
}

void QDesignerSharedSettings::setFormTemplatePaths(const QStringList &paths)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(formTemplatePathsKey), paths);
}

QStringList QDesignerSharedSettings::additionalFormTemplatePaths() const
{
    QStringList paths = formTemplatePaths();
    // removeOne() drops one occurrence per default folder, so an added folder equal to a default
    // survives: with defaults A and B, a stored A, B, C, A gives C, A.
    for (const QString &path : defaultFormTemplatePaths())
        paths.removeOne(path);
    return paths;
}

void QDesignerSharedSettings::setAdditionalFormTemplatePaths(const QStringList &additionalPaths)
{
    // The defaults go in front of the additions, so the getter above gives back what was passed:
    // adding C to A and B stores A, B, C and reads back C.
    setFormTemplatePaths(defaultFormTemplatePaths() + additionalPaths);
}

bool QDesignerSharedSettings::zoomEnabled() const
{
    if (!m_settings)
        return false;
    return m_settings->value(QLatin1String(zoomEnabledKey), false).toBool();
}

void QDesignerSharedSettings::setZoomEnabled(bool v)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(zoomEnabledKey), v);
}

int QDesignerSharedSettings::zoom() const
{
    if (!m_settings)
        return 100;
    // The number is returned as stored, without limits; 100 stands in only for a missing key.
    return m_settings->value(QLatin1String(zoomKey), 100).toInt();
}

void QDesignerSharedSettings::setZoom(int z)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(zoomKey), z);
}

Grid QDesignerSharedSettings::defaultGrid() const
{
    Grid grid;
    if (!m_settings)
        return grid;
    const QVariantMap map = m_settings->value(QLatin1String(defaultGridKey), QVariantMap()).toMap();
    // With nothing stored the grid keeps the values it was constructed with.
    if (!map.isEmpty())
        grid.fromVariantMap(map);
    return grid;
}

void QDesignerSharedSettings::setDefaultGrid(const Grid &grid)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(defaultGridKey), grid.toVariantMap(false));
}

} // namespace qdesigner_internal
