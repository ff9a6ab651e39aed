/*
 * Shows the current percentage in the zoom dialog and takes over the typed one on acceptance, so
 * cancelling keeps the old value.
 */
#include "zoomwidgetform.h"

#include "formwindowbase.h"
#include "ui_zoomwidgetform.h"

namespace qdesigner_internal {

ZoomWidgetForm::ZoomWidgetForm(QWidget *parent)
    : QDialog(parent),
      m_ui(new Ui_windowZoomDlg),
      m_formWindow(qobject_cast<FormWindowBase *>(parent))
{
    m_ui->setupUi(this);
    m_ui->zoomEdit->setText(QString::number(m_zoom));
}

ZoomWidgetForm::~ZoomWidgetForm()
{
    delete m_ui;
}

void ZoomWidgetForm::accept()
{
    bool ok = false;
    const int value = m_ui->zoomEdit->text().toInt(&ok, 10);
    // A number too large for int fails too and gives 0.
    m_zoom = ok ? value : 0;
    QDialog::accept();
}

} // namespace qdesigner_internal
