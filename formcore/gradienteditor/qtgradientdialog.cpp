/*
 * Puts one gradient editor and a button box into a dialog. The property accessors all forward to
 * the editor, so the dialog keeps no gradient of its own. The static editGradient builds a dialog
 * on the stack, loads it, runs it and reads the result back. When the editor opens or closes its
 * details, it announces the width involved and the dialog changes its own width to match.
 */
#include "qtgradientdialog.h"
#include "qtgradienteditor.h"
#include "qtgradienteditorform.h"
#include "screenfit.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

class QtGradientDialogPrivate
{
public:
    explicit QtGradientDialogPrivate(QtGradientDialog *q) : q_ptr(q) {}
    QtGradientDialog *q_ptr;
    Ui_QtGradientDialog m_ui;
};

QtGradientDialog::QtGradientDialog(QWidget *parent)
    : QDialog(parent), d_ptr(new QtGradientDialogPrivate(this))
{
    d_ptr->m_ui.setupUi(this);
    // Auto-default buttons can become the one that Enter presses as focus moves, so this is
    // switched off for both. button() returns null if the box lacks that button.
    if (QPushButton *ok = d_ptr->m_ui.buttonBox->button(QDialogButtonBox::Ok))
        ok->setAutoDefault(false);
    if (QPushButton *cancel = d_ptr->m_ui.buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setAutoDefault(false);
    connect(d_ptr->m_ui.gradientEditor, &QtGradientEditor::aboutToShowDetails, this,
            &QtGradientDialog::slotAboutToShowDetails);
    toolwindows::keepWithinScreen(this);
}

QtGradientDialog::~QtGradientDialog()
{
    // Frees only the private object; the widgets made by setupUi are children of the dialog and go
    // with it.
    delete d_ptr;
}

void QtGradientDialog::setGradient(const QGradient &gradient) { d_ptr->m_ui.gradientEditor->setGradient(gradient); }
QGradient QtGradientDialog::gradient() const { return d_ptr->m_ui.gradientEditor->gradient(); }

bool QtGradientDialog::isBackgroundCheckered() const { return d_ptr->m_ui.gradientEditor->isBackgroundCheckered(); }
void QtGradientDialog::setBackgroundCheckered(bool checkered)
{
    d_ptr->m_ui.gradientEditor->setBackgroundCheckered(checkered);
}

bool QtGradientDialog::detailsVisible() const { return d_ptr->m_ui.gradientEditor->detailsVisible(); }
void QtGradientDialog::setDetailsVisible(bool visible) { d_ptr->m_ui.gradientEditor->setDetailsVisible(visible); }

bool QtGradientDialog::isDetailsButtonVisible() const
{
    return d_ptr->m_ui.gradientEditor->isDetailsButtonVisible();
}
void QtGradientDialog::setDetailsButtonVisible(bool visible)
{
    d_ptr->m_ui.gradientEditor->setDetailsButtonVisible(visible);
}

QColor::Spec QtGradientDialog::colorSpec() const { return d_ptr->m_ui.gradientEditor->colorSpec(); }
void QtGradientDialog::setColorSpec(QColor::Spec spec) { d_ptr->m_ui.gradientEditor->setColorSpec(spec); }

QGradient QtGradientDialog::editGradient(bool *ok, const QGradient &initial, QWidget *parent,
                                         const QString &caption)
{
    QtGradientDialog dialog(parent);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    // The editor ignores types other than linear, radial and conical, so such an initial leaves it
    // with the gradient it was constructed with.
    dialog.setGradient(initial);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    if (accepted)
        return dialog.gradient();
    return initial;
}

QGradient QtGradientDialog::editGradient(bool *ok, QWidget *parent, const QString &caption)
{
    // A default linear gradient runs from (0, 0) to (1, 1), black to white; this is also what a
    // cancelled dialog returns.
    return editGradient(ok, QLinearGradient(), parent, caption);
}

void QtGradientDialog::slotAboutToShowDetails(bool details, int extensionWidthHint)
{
    // Only the width changes: at 400 wide, a hint of 180 gives 580.
    if (details) {
        resize(size() + QSize(extensionWidthHint, 0));
    } else {
        // resize() cannot go below the minimum size, which the layout still sets for the wider
        // content. An explicit minimum of 1 by 1 lifts that limit for the resize, and 0 by 0
        // afterwards hands the minimum back to the layout.
        setMinimumSize(1, 1);
        resize(size() - QSize(extensionWidthHint, 0));
        setMinimumSize(0, 0);
    }
}
