/*
 * Shows a grid's settings in a small group of controls and reads them back. setGrid() writes a
 * Grid into the controls and grid() builds a new one from them, so whatever the user changed in
 * between is in the result. The spin boxes limit the spacings to their range, which means that a
 * grid may come back different from the one put in. The group's optional check mark is separate
 * from the grid's own values and is not part of what grid() returns.
 */
#include "gridpanel.h"
#include "designergrid.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSpinBox>

namespace qdesigner_internal {

// The panel's form: its layouts and controls, all children of the panel.
class Ui_GridPanel
{
public:
    // These pointers are unset until setupUi() runs. The panel owns the objects through Qt's
    // parent links, so this class has no destructor that frees them.
    QVBoxLayout *vboxLayout;
    QGroupBox *m_gridGroupBox;
    QGridLayout *gridLayout;
    QCheckBox *m_visibleCheckBox;
    QLabel *label;
    QSpinBox *m_deltaXSpinBox;
    QCheckBox *m_snapXCheckBox;
    QHBoxLayout *hboxLayout;
    QPushButton *m_resetButton;
    QSpacerItem *spacerItem;
    QLabel *label_2;
    QSpinBox *m_deltaYSpinBox;
    QCheckBox *m_snapYCheckBox;

    // Must run once, before other members are used. It creates the controls in two rows of four
    // columns: visible, label, spacing and snap for x, then reset, label, spacing and snap for y.
    void setupUi(QWidget *panel)
    {
        if (panel->objectName().isEmpty())
            panel->setObjectName(QStringLiteral("qdesigner_internal__GridPanel"));
        panel->resize(393, 110);

        vboxLayout = new QVBoxLayout(panel);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
        // Without margins the group box reaches the panel's edges, so the panel lines up with its
        // neighbours in a larger dialog.
        vboxLayout->setContentsMargins(0, 0, 0, 0);

        m_gridGroupBox = new QGroupBox(panel);
        m_gridGroupBox->setObjectName(QStringLiteral("m_gridGroupBox"));
        gridLayout = new QGridLayout(m_gridGroupBox);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        // The check boxes take up spare width and keep their height when the panel is stretched.
        const QSizePolicy checkBoxPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);

        m_visibleCheckBox = new QCheckBox(m_gridGroupBox);
        m_visibleCheckBox->setObjectName(QStringLiteral("m_visibleCheckBox"));
        m_visibleCheckBox->setSizePolicy(checkBoxPolicy);
        gridLayout->addWidget(m_visibleCheckBox, 0, 0);

        label = new QLabel(m_gridGroupBox);
        label->setObjectName(QStringLiteral("label"));
        gridLayout->addWidget(label, 0, 1);

        m_deltaXSpinBox = new QSpinBox(m_gridGroupBox);
        m_deltaXSpinBox->setObjectName(QStringLiteral("m_deltaXSpinBox"));
        // Values outside the range are clamped by setValue(): a spacing of 1 becomes 2, and 120
        // becomes 100.
        m_deltaXSpinBox->setRange(2, 100);
        gridLayout->addWidget(m_deltaXSpinBox, 0, 2);

        m_snapXCheckBox = new QCheckBox(m_gridGroupBox);
        m_snapXCheckBox->setObjectName(QStringLiteral("m_snapXCheckBox"));
        m_snapXCheckBox->setSizePolicy(checkBoxPolicy);
        gridLayout->addWidget(m_snapXCheckBox, 0, 3);

        // Created without a parent; addLayout() below hands it to the grid layout.
        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        m_resetButton = new QPushButton(m_gridGroupBox);
        m_resetButton->setObjectName(QStringLiteral("m_resetButton"));
        hboxLayout->addWidget(m_resetButton);
        // The expanding spacer takes the rest of the cell, so the button keeps its size at the
        // left.
        spacerItem = new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        hboxLayout->addItem(spacerItem);
        gridLayout->addLayout(hboxLayout, 1, 0);

        label_2 = new QLabel(m_gridGroupBox);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout->addWidget(label_2, 1, 1);

        m_deltaYSpinBox = new QSpinBox(m_gridGroupBox);
        m_deltaYSpinBox->setObjectName(QStringLiteral("m_deltaYSpinBox"));
        m_deltaYSpinBox->setRange(2, 100);
        gridLayout->addWidget(m_deltaYSpinBox, 1, 2);

        m_snapYCheckBox = new QCheckBox(m_gridGroupBox);
        m_snapYCheckBox->setObjectName(QStringLiteral("m_snapYCheckBox"));
        m_snapYCheckBox->setSizePolicy(checkBoxPolicy);
        gridLayout->addWidget(m_snapYCheckBox, 1, 3);

        vboxLayout->addWidget(m_gridGroupBox);

        // The buddies make the shortcuts marked by & in the label texts move the focus to the spin
        // boxes. Without them the & does nothing useful.
        label->setBuddy(m_deltaXSpinBox);
        label_2->setBuddy(m_deltaYSpinBox);

        // Comes last because it writes to controls that must exist by then.
        retranslateUi(panel);
    }

    // Sets texts only and leaves values alone, so it can be called again after a change of
    // language.
    void retranslateUi(QWidget *panel)
    {
        // Translations are looked up under this name; if it changes, existing translations are no
        // longer found.
        const char *context = "qdesigner_internal::GridPanel";
        panel->setWindowTitle(QCoreApplication::translate(context, "Window"));
        m_gridGroupBox->setTitle(QCoreApplication::translate(context, "Grid"));
        m_visibleCheckBox->setText(QCoreApplication::translate(context, "Visible"));
        label->setText(QCoreApplication::translate(context, "Grid &X"));
        m_snapXCheckBox->setText(QCoreApplication::translate(context, "Snap"));
        m_resetButton->setText(QCoreApplication::translate(context, "Reset"));
        label_2->setText(QCoreApplication::translate(context, "Grid &Y"));
        m_snapYCheckBox->setText(QCoreApplication::translate(context, "Snap"));
    }
};

GridPanel::GridPanel(QWidget *parent)
    : QWidget(parent), m_ui(new Ui_GridPanel)
{
    m_ui->setupUi(this);
    // The button calls reset(), so it changes the controls here and nothing outside the panel.
    connect(m_ui->m_resetButton, &QPushButton::clicked, this, &GridPanel::reset);
}

GridPanel::~GridPanel()
{
    // Frees the struct of pointers only. The controls are deleted afterwards by QWidget's
    // destructor, as children of the panel.
    delete m_ui;
}

// Overwrites all five controls. Call grid() afterwards to learn the spacings that were really
// taken, as they may have been clamped.
void GridPanel::setGrid(const Grid &g)
{
    m_ui->m_deltaXSpinBox->setValue(g.deltaX);
    m_ui->m_deltaYSpinBox->setValue(g.deltaY);
    m_ui->m_visibleCheckBox->setCheckState(g.visible ? Qt::Checked : Qt::Unchecked);
    m_ui->m_snapXCheckBox->setCheckState(g.snapX ? Qt::Checked : Qt::Unchecked);
    m_ui->m_snapYCheckBox->setCheckState(g.snapY ? Qt::Checked : Qt::Unchecked);
}

void GridPanel::setTitle(const QString &title)
{
    m_ui->m_gridGroupBox->setTitle(title);
}

// Reads the controls even when the group is unchecked, so callers that use a checkable group have
// to ask isChecked() themselves.
Grid GridPanel::grid() const
{
    Grid rc;
    rc.deltaX = m_ui->m_deltaXSpinBox->value();
    rc.deltaY = m_ui->m_deltaYSpinBox->value();
    rc.snapX = m_ui->m_snapXCheckBox->checkState() == Qt::Checked;
    rc.snapY = m_ui->m_snapYCheckBox->checkState() == Qt::Checked;
    rc.visible = m_ui->m_visibleCheckBox->checkState() == Qt::Checked;
    return rc;
}

// Puts back the values of a default-constructed Grid, not those last passed to setGrid().
void GridPanel::reset()
{
    setGrid(Grid());
}

// Gives the group box a check mark in its title. While it is unchecked, the controls inside are
// disabled but keep their values.
void GridPanel::setCheckable(bool c)
{
    m_ui->m_gridGroupBox->setCheckable(c);
}

bool GridPanel::isCheckable() const
{
    return m_ui->m_gridGroupBox->isCheckable();
}

// False for a group that is not checkable, whatever was set before.
bool GridPanel::isChecked() const
{
    return m_ui->m_gridGroupBox->isChecked();
}

// Has an effect only on a checkable group, so call setCheckable(true) first.
void GridPanel::setChecked(bool c)
{
    m_ui->m_gridGroupBox->setChecked(c);
}

void GridPanel::setResetButtonVisible(bool v)
{
    m_ui->m_resetButton->setVisible(v);
}

} // namespace qdesigner_internal
