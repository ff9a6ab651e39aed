#ifndef QDESIGNER_APPEARANCEOPTIONS_H
#define QDESIGNER_APPEARANCEOPTIONS_H

#include "qdesigner_settings.h"
#include "qdesigneroptionspageinterface.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;

namespace Ui {
class AppearanceOptionsWidget;
}

// What the appearance page edits: the window mode and the tool-window font.
struct AppearanceSettings {
    int uiMode = DockedMode;
    ToolWindowFont toolWindowFont;

    void load(const QDesignerAppSettings &settings);
    void store(QDesignerAppSettings &settings) const;

    bool operator==(const AppearanceSettings &other) const
    {
        return uiMode == other.uiMode && toolWindowFont == other.toolWindowFont;
    }
    bool operator!=(const AppearanceSettings &other) const { return !(*this == other); }
};

// The controls of the appearance page.
class QDesignerAppearanceOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QDesignerAppearanceOptionsWidget(QWidget *parent = nullptr);
    ~QDesignerAppearanceOptionsWidget() override;

    // The data of the current mode entry; 0 when none is current.
    int uiMode() const;
    AppearanceSettings appearance() const;
    void setAppearance(const AppearanceSettings &settings);

signals:
    // True while the chosen mode differs from the one shown at opening.
    void uiModeChanged(bool modified);

private slots:
    void slotUiModeComboChanged();

private:
    Ui::AppearanceOptionsWidget *m_ui;
    int m_initialUiMode = 0;
};

// The shell's own options page, "Appearance". Apply writes the settings
// only when they changed and then, from the event loop, emits
// settingsChangedDelayed() for the workbench to follow.
class QDesignerAppearanceOptionsPage : public QObject, public QDesignerOptionsPageInterface
{
    Q_OBJECT
public:
    explicit QDesignerAppearanceOptionsPage(QDesignerFormEditorInterface *core);

    QString name() const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

signals:
    void settingsChangedDelayed();

private:
    QDesignerFormEditorInterface *m_core;
    QPointer<QDesignerAppearanceOptionsWidget> m_widget;
    AppearanceSettings m_initialSettings;
};

#endif // QDESIGNER_APPEARANCEOPTIONS_H
