/*
 * Edits the window mode and tool-window font against a snapshot of the stored settings. Creating
 * the page loads the snapshot and shows it; applying reads the controls back and, on a difference,
 * stores them, renews the snapshot and announces the change. The widget remembers the opening mode
 * separately, to report when the chosen one departs from it.
 */
#include "options/qdesigner_appearanceoptions.h"
#include "fonts/fontpanel.h"

#include "ui_qdesigner_appearanceoptions.h"

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>

void AppearanceSettings::load(const QDesignerAppSettings &settings)
{
    uiMode = settings.uiMode();
    toolWindowFont = settings.toolWindowFont();
}

void AppearanceSettings::store(QDesignerAppSettings &settings) const
{
    settings.setUiMode(uiMode);
    settings.setToolWindowFont(toolWindowFont);
}

QDesignerAppearanceOptionsWidget::QDesignerAppearanceOptionsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AppearanceOptionsWidget)
{
    m_ui->setupUi(this);
    // The mode travels as item data, so the order of the entries can change without altering what
    // is stored.
    m_ui->m_uiModeCombo->addItem(tr("Docked Window"), QVariant(int(DockedMode)));
    m_ui->m_uiModeCombo->addItem(tr("Multiple Top-Level Windows"), QVariant(int(TopLevelMode)));
    connect(m_ui->m_uiModeCombo, &QComboBox::currentIndexChanged, this,
            &QDesignerAppearanceOptionsWidget::slotUiModeComboChanged);
    m_ui->m_fontPanel->setCheckable(true);
    m_ui->m_fontPanel->setTitle(tr("Toolwindow Font"));
}

QDesignerAppearanceOptionsWidget::~QDesignerAppearanceOptionsWidget()
{
    delete m_ui;
}

int QDesignerAppearanceOptionsWidget::uiMode() const
{
    return m_ui->m_uiModeCombo->itemData(m_ui->m_uiModeCombo->currentIndex()).toInt();
}

AppearanceSettings QDesignerAppearanceOptionsWidget::appearance() const
{
    AppearanceSettings settings;
    settings.uiMode = uiMode();
    // Font and writing system are read even when the group is unchecked, so the choice is kept
    // while switched off.
    settings.toolWindowFont.font = m_ui->m_fontPanel->selectedFont();
    settings.toolWindowFont.useFont = m_ui->m_fontPanel->isChecked();
    settings.toolWindowFont.writingSystem = m_ui->m_fontPanel->writingSystem();
    return settings;
}

void QDesignerAppearanceOptionsWidget::setAppearance(const AppearanceSettings &settings)
{
    // Set before the combo box, whose index change runs slotUiModeComboChanged() at once and would
    // otherwise compare with the old mode. A mode without an entry gives index -1, no selection.
    m_initialUiMode = settings.uiMode;
    m_ui->m_uiModeCombo->setCurrentIndex(m_ui->m_uiModeCombo->findData(QVariant(settings.uiMode)));
    // The writing system filters the families on offer, so it precedes the font.
    m_ui->m_fontPanel->setWritingSystem(
        static_cast<QFontDatabase::WritingSystem>(settings.toolWindowFont.writingSystem));
    m_ui->m_fontPanel->setSelectedFont(settings.toolWindowFont.font);
    m_ui->m_fontPanel->setChecked(settings.toolWindowFont.useFont);
}

void QDesignerAppearanceOptionsWidget::slotUiModeComboChanged()
{
    emit uiModeChanged(m_initialUiMode != uiMode());
}

QDesignerAppearanceOptionsPage::QDesignerAppearanceOptionsPage(QDesignerFormEditorInterface *core)
    : m_core(core)
{
}

QString QDesignerAppearanceOptionsPage::name() const
{
    return tr("Appearance");
}

QWidget *QDesignerAppearanceOptionsPage::createPage(QWidget *parent)
{
    m_widget = new QDesignerAppearanceOptionsWidget(parent);
    m_initialSettings.load(QDesignerAppSettings(m_core));
    m_widget->setAppearance(m_initialSettings);
    return m_widget;
}

void QDesignerAppearanceOptionsPage::apply()
{
    // Null when the page was never created or its dialog has already deleted the widget.
    if (!m_widget)
        return;
    const AppearanceSettings current = m_widget->appearance();
    if (current == m_initialSettings)
        return;
    QDesignerAppSettings settings(m_core);
    current.store(settings);
    // The signal goes out after apply() has returned, when the snapshot is already renewed;
    // destroying the page first cancels it.
    QTimer::singleShot(0, this, &QDesignerAppearanceOptionsPage::settingsChangedDelayed);
    // A second Apply without further edits now stops at the comparison above.
    m_initialSettings = current;
}

// Nothing to release: the widget goes with its parent, and the guarded pointer then becomes null.
void QDesignerAppearanceOptionsPage::finish()
{
}
