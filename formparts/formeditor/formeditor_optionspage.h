#ifndef FORMEDITOR_OPTIONSPAGE_H
#define FORMEDITOR_OPTIONSPAGE_H

#include "panelforgecomponents4_global.h"
#include "qdesigneroptionspageinterface.h"

#include <QtCore/QPointer>
#include <QtWidgets/QGroupBox>

class QComboBox;
class QDesignerFormEditorInterface;

namespace qdesigner_internal {

class GridPanel;

// The "Preview Zoom" box of the "Forms" page: ticked when zoomed previews
// are wanted, with the default zoom among the zoom menu's percentages.
class PANELFORGECOMPONENTS4_EXPORT ZoomSettingsWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit ZoomSettingsWidget(QWidget *parent = nullptr);

    // Shows the settings; a zoom that is not offered selects 100 %.
    void fromSettings(QDesignerFormEditorInterface *core);
    void toSettings(QDesignerFormEditorInterface *core) const;

    QComboBox *zoomCombo() const { return m_zoomCombo; }

private:
    QComboBox *m_zoomCombo;
};

// The "Forms" page of the preferences: the default grid of screens that
// have none of their own, and the preview zoom.
class PANELFORGECOMPONENTS4_EXPORT FormEditorOptionsPage : public QDesignerOptionsPageInterface
{
public:
    explicit FormEditorOptionsPage(QDesignerFormEditorInterface *core);

    QString name() const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private:
    QDesignerFormEditorInterface *m_core;
    QPointer<GridPanel> m_defaultGridConf;
    QPointer<ZoomSettingsWidget> m_zoomSettingsWidget;
};

} // namespace qdesigner_internal

#endif
