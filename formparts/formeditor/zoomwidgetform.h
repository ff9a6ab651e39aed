#ifndef ZOOMWIDGETFORM_H
#define ZOOMWIDGETFORM_H

#include "panelforgecomponents4_global.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class Ui_windowZoomDlg;

namespace qdesigner_internal {

class FormWindowBase;

// The "Widget Zoom" dialog: asks for the percentage by which the selected
// widgets of a form are scaled. The field takes any text; accepting reads
// it as a decimal number, 0 for text that is not one.
class PANELFORGECOMPONENTS4_EXPORT ZoomWidgetForm : public QDialog
{
    Q_OBJECT
public:
    explicit ZoomWidgetForm(QWidget *parent = nullptr);
    ~ZoomWidgetForm() override;

    // The chosen percentage; 100 until the dialog is accepted.
    int zoom() const { return m_zoom; }
    FormWindowBase *formWindow() const { return m_formWindow; }

public slots:
    void accept() override;

private:
    Ui_windowZoomDlg *m_ui;
    QPointer<FormWindowBase> m_formWindow;
    qint32 m_zoom = 100;
};

} // namespace qdesigner_internal

#endif
