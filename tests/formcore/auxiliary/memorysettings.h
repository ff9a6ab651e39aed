/*
 * Keeps designer settings in a map, so that a test can preset or inspect them without touching
 * stored ones. Open groups form a stack that path() puts before each key.
 */
#ifndef MEMORYSETTINGS_H
#define MEMORYSETTINGS_H

#include <QMap>
#include <QStringList>
#include <QVariant>

#include "qdesignersettingsinterface.h"

// A settings store kept in memory, for one test's core.
class MemorySettings : public QDesignerSettingsInterface
{
public:
    QMap<QString, QVariant> values;

    void beginGroup(const QString &prefix) override { m_groups.append(prefix); }
    // Needs an open group: removeLast() must not be called on an empty list.
    void endGroup() override { m_groups.removeLast(); }
    bool contains(const QString &key) const override { return values.contains(path(key)); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(path(key), value); }
    QVariant value(const QString &key, const QVariant &defaultValue) const override
    {
        return values.value(path(key), defaultValue);
    }
    void remove(const QString &key) override { values.remove(path(key)); }

private:
    // With groups "a" and "b" open, key "c" becomes "a/b/c".
    QString path(const QString &key) const
    {
        QStringList parts = m_groups;
        parts.append(key);
        return parts.join(QLatin1Char('/'));
    }
    QStringList m_groups;
};

#endif
