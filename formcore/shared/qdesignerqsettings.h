#ifndef QDESIGNERQSETTINGS_H
#define QDESIGNERQSETTINGS_H

#include "panelforge4_global.h"
#include "qdesignersettingsinterface.h"

#include <QtCore/QSettings>

// The settings store of the form editor: one QSettings opened with the
// application's organisation and application names.
class PANELFORGE4_EXPORT QDesignerQSettings : public QDesignerSettingsInterface
{
public:
    QDesignerQSettings();
    ~QDesignerQSettings() override;

    void beginGroup(const QString &prefix) override;
    void endGroup() override;
    bool contains(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const override;
    void remove(const QString &key) override;

    // The application name under which the store is opened.
    static QString settingsApplicationName();

    QSettings &settings() { return m_settings; }

private:
    QSettings m_settings;
};

#endif
