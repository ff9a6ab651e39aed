#ifndef PREFERENCESDIALOG_H
#define PREFERENCESDIALOG_H

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QDesignerFormEditorInterface;
class QDesignerOptionsPageInterface;
class QPushButton;

namespace Ui {
class PreferencesDialog;
}

// One tab per options page of the core; OK applies every page, Cancel
// none, and Apply is held back while the window mode is changed.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesDialog(QDesignerFormEditorInterface *core, QWidget *parent = nullptr);
    ~PreferencesDialog() override;

    QPushButton *applyButton() const;

private slots:
    void slotAccepted();
    void slotRejected();
    void slotApply();
    void slotUiModeChanged(bool modified);

private:
    void closePages();

    Ui::PreferencesDialog *m_ui;
    QDesignerFormEditorInterface *m_core;
    QList<QDesignerOptionsPageInterface *> m_pages;
};

#endif // PREFERENCESDIALOG_H
