/*
 * Forwards the settings interface to one QSettings member, which holds the current group as state:
 * keys resolve below the open group, so a beginGroup() left without its endGroup() shifts every
 * later key.
 */
#include "qdesignerqsettings.h"

#include <QtCore/QCoreApplication>

// Both names are read once, here, so the application must have set them before this object is
// built.
QDesignerQSettings::QDesignerQSettings()
    : m_settings(QCoreApplication::organizationName(), settingsApplicationName())
{
}

QDesignerQSettings::~QDesignerQSettings() = default;

QString QDesignerQSettings::settingsApplicationName()
{
    return QCoreApplication::applicationName();
}

void QDesignerQSettings::beginGroup(const QString &prefix)
{
    m_settings.beginGroup(prefix);
}

void QDesignerQSettings::endGroup()
{
    m_settings.endGroup();
}

bool QDesignerQSettings::contains(const QString &key) const
{
    return m_settings.contains(key);
}

void QDesignerQSettings::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
}

QVariant QDesignerQSettings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

void QDesignerQSettings::remove(const QString &key)
{
    m_settings.remove(key);
}
