#ifndef GRIDPANEL_H
#define GRIDPANEL_H

#include "panelforge4_global.h"

#include <QtWidgets/QWidget>

namespace qdesigner_internal {

class Grid;
class Ui_GridPanel;

// Edits a form grid: shown or not, snapping in x and y, the two spacings.
// The controls hold the state; the panel keeps no grid of its own.
class PANELFORGE4_EXPORT GridPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GridPanel(QWidget *parent = nullptr);
    ~GridPanel() override;

    void setTitle(const QString &title);

    void setGrid(const Grid &g);
    Grid grid() const;

    void setCheckable(bool c);
    bool isCheckable() const;

    bool isChecked() const;
    void setChecked(bool c);

    void setResetButtonVisible(bool v);

private slots:
    void reset();

private:
    Ui_GridPanel *m_ui;
};

} // namespace qdesigner_internal

#endif
