/*
 * Declares two records of pointers, one for the editor's controls and one for the dialog's. In
 * both, setupUi creates the objects and fills in the pointers, and retranslateUi then sets the
 * visible texts through them. Neither record deletes anything.
 */
#ifndef QTGRADIENTEDITORFORM_H
#define QTGRADIENTEDITORFORM_H

#include "panelforge4_global.h"

// Forward declarations are enough because only pointers are used here. Code that calls into a
// control must include that control's own header.
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QComboBox;
class QRadioButton;
class QSpacerItem;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class QWidget;
class QtColorButton;
class QtColorLine;
class QtGradientDialog;
class QtGradientEditor;
class QtGradientStopsWidget;
class QtGradientWidget;

// The controls of the gradient editor, built on the editor itself. The
// record only names them; they belong to the editor through the object tree.
class PANELFORGE4_EXPORT Ui_QtGradientEditor
{
public:
    // The pointers have no initialisers, so none may be read before setupUi has run. Apart from
    // spacerItem, each member's name is also its object name; rename both together, or findChild
    // and style sheet lookups will no longer match.
    QFrame *frame;
    QVBoxLayout *vboxLayout;
    QtGradientWidget *gradientWidget;
    QLabel *label1;
    QDoubleSpinBox *spinBox1;
    QLabel *label2;
    QDoubleSpinBox *spinBox2;
    QLabel *label3;
    QDoubleSpinBox *spinBox3;
    QLabel *label4;
    QDoubleSpinBox *spinBox4;
    QLabel *label5;
    QDoubleSpinBox *spinBox5;
    QtGradientStopsWidget *gradientStopsWidget;
    QLabel *zoomLabel;
    QToolButton *zoomAllButton;
    QLabel *positionLabel;
    QLabel *hLabel;
    QFrame *frame_2;
    QHBoxLayout *hboxLayout;
    QtColorLine *hueColorLine;
    QLabel *hueLabel;
    QLabel *sLabel;
    QFrame *frame_5;
    QHBoxLayout *hboxLayout1;
    QtColorLine *saturationColorLine;
    QLabel *saturationLabel;
    QLabel *vLabel;
    QFrame *frame_3;
    QHBoxLayout *hboxLayout2;
    QtColorLine *valueColorLine;
    QLabel *valueLabel;
    QLabel *aLabel;
    QFrame *frame_4;
    QHBoxLayout *hboxLayout3;
    QtColorLine *alphaColorLine;
    QLabel *alphaLabel;
    QComboBox *typeComboBox;
    QComboBox *spreadComboBox;
    QLabel *colorLabel;
    QtColorButton *colorButton;
    QRadioButton *hsvRadioButton;
    QRadioButton *rgbRadioButton;
    // The holder, its layout and the box inside it are stored separately. To move or hide the
    // field as a whole, act on the holder.
    QWidget *positionWidget;
    QVBoxLayout *vboxLayout1;
    QDoubleSpinBox *positionSpinBox;
    QWidget *hueWidget;
    QVBoxLayout *vboxLayout2;
    QSpinBox *hueSpinBox;
    QWidget *saturationWidget;
    QVBoxLayout *vboxLayout3;
    QSpinBox *saturationSpinBox;
    QWidget *valueWidget;
    QVBoxLayout *vboxLayout4;
    QSpinBox *valueSpinBox;
    QWidget *alphaWidget;
    QVBoxLayout *vboxLayout5;
    QSpinBox *alphaSpinBox;
    QWidget *zoomWidget;
    QVBoxLayout *vboxLayout6;
    QSpinBox *zoomSpinBox;
    QWidget *line1Widget;
    QVBoxLayout *vboxLayout7;
    QFrame *line1;
    QWidget *line2Widget;
    QVBoxLayout *vboxLayout8;
    QFrame *line2;
    QWidget *zoomButtonsWidget;
    QHBoxLayout *hboxLayout4;
    QToolButton *zoomInButton;
    QToolButton *zoomOutButton;
    // The one member outside the object tree: hboxLayout4 owns it, so the pointer is dead once
    // that layout is gone.
    QSpacerItem *spacerItem;
    QToolButton *detailsButton;
    QToolButton *linearButton;
    QToolButton *radialButton;
    QToolButton *conicalButton;
    QToolButton *padButton;
    QToolButton *repeatButton;
    QToolButton *reflectButton;

    // The parameter's name hides the class of the same name within this declaration; any QWidget
    // is accepted.
    void setupUi(QWidget *QtGradientEditor);
    void retranslateUi(QWidget *QtGradientEditor);
};

// The gradient dialog: one editor above an OK/Cancel button box.
class PANELFORGE4_EXPORT Ui_QtGradientDialog
{
public:
    // Shares its name with a member of the editor's record but is a different layout, the one
    // installed on the dialog.
    QVBoxLayout *vboxLayout;
    QtGradientEditor *gradientEditor;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *QtGradientDialog);
    // Touches only the window title, so it doesn't update the texts inside the embedded editor.
    void retranslateUi(QDialog *QtGradientDialog);
};

#endif
