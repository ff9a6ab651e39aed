#include "formwindowsettings.h"

#include "fieldfocus.h"
#include "formwindowbase.h"
#include "gridpanel.h"
#include "ui_formwindowsettings.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>

namespace qdesigner_internal {

FormWindowSettings::FormWindowSettings(FormWindowBase *formWindow)
    : QDialog(formWindow), m_ui(new Ui_FormWindowSettings), m_formWindow(formWindow)
{
    m_ui->setupUi(this);
    m_ui->gridPanel->setTitle(QCoreApplication::translate("FormWindowSettings", "Grid"));
    m_ui->gridPanel->setCheckable(true);
    m_ui->gridPanel->setResetButtonVisible(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The panel shows the grid the screen draws and snaps to, whether it is
    // the screen's own or the default one: "Grid" is ticked while the grid
    // is shown or positions snap to it. Ticking it turns a grid that was off
    // on, shown and snapping.
    if (auto *box = m_ui->gridPanel->findChild<QGroupBox *>()) {
        connect(box, &QGroupBox::toggled, this, [this](bool on) {
            Grid grid = m_ui->gridPanel->grid();
            if (on && !isActive(grid)) {
                grid.visible = grid.snapX = grid.snapY = true;
                m_ui->gridPanel->setGrid(grid);
            }
        });
    }

    m_oldData.hasFormGrid = formWindow->hasFormGrid();
    m_oldData.grid = formWindow->designerGrid();
    setData(m_oldData);
    toolwindows::focusFirstField(this);
}

bool FormWindowSettings::isActive(const Grid &grid)
{
    return grid.visible || grid.snapX || grid.snapY;
}

FormWindowSettings::~FormWindowSettings()
{
    delete m_ui;
}

// What the panel holds: an unticked "Grid" is a grid neither shown nor
// snapping. A grid other than the opening one becomes the screen's own
// unless it is the default grid, which the screen then follows again.
FormWindowSettings::FormData FormWindowSettings::data() const
{
    Grid grid = m_ui->gridPanel->grid();
    if (!m_ui->gridPanel->isChecked())
        grid.visible = grid.snapX = grid.snapY = false;
    if (grid == m_oldData.grid)
        return m_oldData;
    FormData rc;
    rc.grid = grid;
    rc.hasFormGrid = grid != FormWindowBase::defaultDesignerGrid();
    return rc;
}

void FormWindowSettings::setData(const FormData &data)
{
    m_ui->gridPanel->setGrid(data.grid);
    m_ui->gridPanel->setChecked(isActive(data.grid));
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
