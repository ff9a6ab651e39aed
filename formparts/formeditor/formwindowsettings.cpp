#include "formwindowsettings.h"

#include "formwindowbase.h"
#include "gridpanel.h"
#include "ui_formwindowsettings.h"

#include <QtCore/QCoreApplication>

namespace qdesigner_internal {

FormWindowSettings::FormWindowSettings(FormWindowBase *formWindow)
    : QDialog(formWindow), m_ui(new Ui_FormWindowSettings), m_formWindow(formWindow)
{
    m_ui->setupUi(this);
    m_ui->gridPanel->setTitle(QCoreApplication::translate("FormWindowSettings", "Grid"));
    m_ui->gridPanel->setCheckable(true);
    m_ui->gridPanel->setResetButtonVisible(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_oldData.hasFormGrid = formWindow->hasFormGrid();
    m_oldData.grid = m_oldData.hasFormGrid ? formWindow->designerGrid() : FormWindowBase::defaultDesignerGrid();
    setData(m_oldData);
}

FormWindowSettings::~FormWindowSettings()
{
    delete m_ui;
}

FormWindowSettings::FormData FormWindowSettings::data() const
{
    FormData rc;
    rc.hasFormGrid = m_ui->gridPanel->isChecked();
    rc.grid = m_ui->gridPanel->grid();
    return rc;
}

void FormWindowSettings::setData(const FormData &data)
{
    m_ui->gridPanel->setChecked(data.hasFormGrid);
    m_ui->gridPanel->setGrid(data.grid);
}

void FormWindowSettings::applyData(const FormData &data)
{
    if (!m_formWindow)
        return;
    const bool hadFormGrid = m_formWindow->hasFormGrid();
    m_formWindow->setHasFormGrid(data.hasFormGrid);
    if (data.hasFormGrid)
        m_formWindow->setDesignerGrid(data.grid);
    else if (hadFormGrid)
        m_formWindow->setDesignerGrid(FormWindowBase::defaultDesignerGrid());
    m_formWindow->setDirty(true);
}

void FormWindowSettings::accept()
{
    const FormData newData = data();
    if (!newData.equals(m_oldData))
        applyData(newData);
    QDialog::accept();
}

} // namespace qdesigner_internal
