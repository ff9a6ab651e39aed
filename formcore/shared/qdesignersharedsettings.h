#ifndef QDESIGNERSHAREDSETTINGS_H
#define QDESIGNERSHAREDSETTINGS_H

#include "panelforge4_global.h"
#include "designergrid.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerFormEditorInterface;
class QDesignerSettingsInterface;

namespace qdesigner_internal {

// Typed access to the settings the form-editor libraries share, through the
// core's settings manager. Short-lived: it holds only the manager pointer.
// Without a settings manager every getter gives its default and setters do
// nothing.
class PANELFORGE4_EXPORT QDesignerSharedSettings
{
public:
    explicit QDesignerSharedSettings(QDesignerFormEditorInterface *core);

    // 0 by 0 when no size is chosen; storing 0 by 0 removes the key.
    QSize newFormSize() const;
    void setNewFormSize(const QSize &size);

    QString formTemplate() const;
    void setFormTemplate(const QString &t);

    QStringList formTemplatePaths() const;
    void setFormTemplatePaths(const QStringList &paths);

    // The stored folders without the default ones.
    QStringList additionalFormTemplatePaths() const;
    void setAdditionalFormTemplatePaths(const QStringList &additionalPaths);

    // ~/.zqdev/templates (created when missing), then the installation's
    // "templates" (installationdirectory.h) when it exists; computed once
    // per process.
    static const QStringList &defaultFormTemplatePaths();

    bool zoomEnabled() const;
    void setZoomEnabled(bool v);
    int zoom() const;
    void setZoom(int z);

    Grid defaultGrid() const;
    void setDefaultGrid(const Grid &grid);

protected:
    QDesignerSettingsInterface *settings() const { return m_settings; }

private:
    QDesignerSettingsInterface *m_settings;
};

} // namespace qdesigner_internal

#endif
