#ifndef FORMWINDOWSETTINGS_H
#define FORMWINDOWSETTINGS_H

#include "panelforgecomponents4_global.h"
#include "designergrid.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class Ui_FormWindowSettings;

namespace qdesigner_internal {

class FormWindowBase;

// The "Form Settings" dialog: the grid a screen draws and snaps to, which
// is its own or the default one. Accepting a change applies it to the
// screen and marks it modified.
class PANELFORGECOMPONENTS4_EXPORT FormWindowSettings : public QDialog
{
    Q_OBJECT
public:
    // What the dialog edits: the own-grid flag and the grid.
    struct FormData
    {
        bool hasFormGrid = false;
        Grid grid;

        bool equals(const FormData &rhs) const { return hasFormGrid == rhs.hasFormGrid && grid == rhs.grid; }
    };

    explicit FormWindowSettings(FormWindowBase *formWindow);
    ~FormWindowSettings() override;

    FormData data() const;

public slots:
    void accept() override;

private:
    void setData(const FormData &data);
    void applyData(const FormData &data);
    static bool isActive(const Grid &grid);

    Ui_FormWindowSettings *m_ui;
    QPointer<FormWindowBase> m_formWindow;
    FormData m_oldData;
};

} // namespace qdesigner_internal

#endif
