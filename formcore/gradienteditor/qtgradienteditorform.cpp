/*
 * Builds the widget trees for the gradient editor and for the dialog around it. Small local
 * helpers create a named, placed widget and hand back the pointers, which setupUi stores in the
 * record. The editor's direct children get fixed coordinates, while nested holders and the dialog
 * use layouts. In each setupUi creation comes first, then retranslateUi fills in the visible
 * strings, and connectSlotsByName runs last, when the object names are set.
 */
#include "qtgradienteditorform.h"
#include "qtcolorbutton.h"
#include "qtcolorline.h"
#include "qtgradienteditor.h"
#include "qtgradientstopswidget.h"
#include "qtgradientwidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Builds a policy to replace the widget's current one while carrying over its height-for-width
// flag, which a fresh QSizePolicy would lose. The widget must therefore already exist when this is
// called.
QSizePolicy policy(QSizePolicy::Policy h, QSizePolicy::Policy v, const QWidget *widget)
{
    QSizePolicy sp(h, v);
    sp.setHorizontalStretch(0);
    sp.setVerticalStretch(0);
    sp.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return sp;
}

// The new widget belongs to the parent, which deletes it, and the rectangle is relative to that
// parent. T needs a constructor that accepts just a parent. The name should be plain Latin-1 text,
// since it becomes the object name.
template <class T>
T *make(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    T *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(QRect(x, y, w, h));
    return widget;
}

// The boxes share one column at x 279, so only y varies. The minimum is left at Qt's default of 0,
// which gives a range of 0 to 1. A step moves the second decimal, so 0.125 goes to 0.135, while
// typing can still set the third.
QDoubleSpinBox *coordinateBox(QWidget *parent, const char *name, int y)
{
    QDoubleSpinBox *box = make<QDoubleSpinBox>(parent, name, 279, y, 73, 23);
    // Without tracking, typing 0.125 reports one value on Enter or focus loss instead of one for
    // each key pressed.
    box->setKeyboardTracking(false);
    box->setDecimals(3);
    box->setMaximum(1);
    box->setSingleStep(0.01);
    return box;
}

// A frame holding one colour line, beside its one-letter caption.
QFrame *lineFrame(QWidget *parent, const char *frameName, const char *layoutName, const char *lineName,
                  int y, QHBoxLayout **layout, QtColorLine **line)
{
    // The frame is the child of the parent passed in, while the line and its layout belong to the
    // frame. Both out pointers are written unconditionally, so neither may be null.
    QFrame *frame = make<QFrame>(parent, frameName, 48, y, 155, 23);
    // Ignored means the frame's own size hint has no say in its width if a layout ever manages it.
    frame->setSizePolicy(policy(QSizePolicy::Ignored, QSizePolicy::Preferred, frame));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    *layout = new QHBoxLayout(frame);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    *line = new QtColorLine(frame);
    (*line)->setObjectName(QString::fromLatin1(lineName));
    (*line)->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Preferred, *line));
    (*layout)->addWidget(*line);
    return frame;
}

// Labels are 18 high against rows of 23, so callers place them 2 pixels lower to centre them: the
// hue row starts at 333 and its labels at 335.
QLabel *fixedLabel(QWidget *parent, const char *name, int x, int y, int w)
{
    QLabel *label = make<QLabel>(parent, name, x, y, w, 18);
    label->setSizePolicy(policy(QSizePolicy::Preferred, QSizePolicy::Fixed, label));
    return label;
}

// Box is deduced from the last argument: &positionSpinBox yields a QDoubleSpinBox and &hueSpinBox
// a QSpinBox. The caller must set the range afterwards, because Qt's default maximum of 99 would
// cut off larger values. Moving or hiding the returned holder takes the box with it.
template <class Box>
QWidget *boxWidget(QWidget *parent, const char *widgetName, const char *layoutName, const char *boxName,
                   int y, QVBoxLayout **layout, Box **box)
{
    QWidget *holder = make<QWidget>(parent, widgetName, 279, y, 73, 23);
    *layout = new QVBoxLayout(holder);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    *box = new Box(holder);
    (*box)->setObjectName(QString::fromLatin1(boxName));
    (*box)->setKeyboardTracking(false);
    (*layout)->addWidget(*box);
    return holder;
}

// The holder spans x 209 to 352, the same right edge as the number boxes (279 + 73), so the rule
// runs under both captions and fields.
QWidget *lineWidget(QWidget *parent, const char *widgetName, const char *layoutName, const char *lineName,
                    int y, QVBoxLayout **layout, QFrame **line)
{
    QWidget *holder = make<QWidget>(parent, widgetName, 209, y, 143, 16);
    *layout = new QVBoxLayout(holder);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    *line = new QFrame(holder);
    (*line)->setObjectName(QString::fromLatin1(lineName));
    (*line)->setFrameShape(QFrame::HLine);
    (*line)->setFrameShadow(QFrame::Sunken);
    (*layout)->addWidget(*line);
    return holder;
}

// For buttons that stay pressed to show a state. The zoom buttons are created without this helper
// because they trigger an action and have no state to hold. Nothing here makes a set of these
// buttons exclusive.
QToolButton *toolButton(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    QToolButton *button = make<QToolButton>(parent, name, x, y, w, h);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Call this once per record, with a non-null editor. A second call would add a second set of
// children and overwrite the pointers to the first. Values set here come before
// connectSlotsByName, so no slot it connects sees them.
void Ui_QtGradientEditor::setupUi(QWidget *editor)
{
    // A name chosen by the caller is kept; only an unnamed widget gets the default.
    if (editor->objectName().isEmpty())
        editor->setObjectName(QString::fromLatin1("QtGradientEditor"));
    // This is only the starting size. No layout is installed on the editor here, so its direct
    // children keep their coordinates when it is resized. The rightmost fields end at x 352,
    // leaving a margin of 12.
    editor->resize(364, 518);

    frame = make<QFrame>(editor, "frame", 10, 69, 193, 150);
    frame->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Expanding, frame));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // This layout makes the preview fill its frame, so resizing the frame is enough to resize the
    // preview.
    vboxLayout = new QVBoxLayout(frame);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QString::fromLatin1("vboxLayout"));
    gradientWidget = new QtGradientWidget(frame);
    gradientWidget->setObjectName(QString::fromLatin1("gradientWidget"));
    gradientWidget->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Expanding, gradientWidget));
    vboxLayout->addWidget(gradientWidget);

    // Five rows, 30 pixels apart and 23 high, sit beside the preview. The last spans 189 to 212
    // and so stays within the frame, which ends at 69 + 150 = 219. Five is also the number of
    // values the radial type has slots for in QtGradientEditor, against four for linear and three
    // for conical.
    label1 = make<QLabel>(editor, "label1", 209, 69, 64, 23);
    spinBox1 = coordinateBox(editor, "spinBox1", 69);
    label2 = make<QLabel>(editor, "label2", 209, 99, 64, 23);
    spinBox2 = coordinateBox(editor, "spinBox2", 99);
    label3 = make<QLabel>(editor, "label3", 209, 129, 64, 23);
    spinBox3 = coordinateBox(editor, "spinBox3", 129);
    label4 = make<QLabel>(editor, "label4", 209, 159, 64, 23);
    spinBox4 = coordinateBox(editor, "spinBox4", 159);
    label5 = make<QLabel>(editor, "label5", 209, 189, 64, 23);
    spinBox5 = coordinateBox(editor, "spinBox5", 189);

    // Ends at 225 + 67 = 292, exactly where the second separator's holder begins, so a change in
    // height means moving what follows too.
    gradientStopsWidget = make<QtGradientStopsWidget>(editor, "gradientStopsWidget", 10, 225, 193, 67);
    zoomLabel = make<QLabel>(editor, "zoomLabel", 209, 231, 64, 23);
    zoomAllButton = make<QToolButton>(editor, "zoomAllButton", 279, 260, 72, 26);
    zoomAllButton->setSizePolicy(policy(QSizePolicy::Preferred, QSizePolicy::Fixed, zoomAllButton));
    positionLabel = make<QLabel>(editor, "positionLabel", 209, 304, 64, 23);

    // Four channel rows follow, 29 pixels apart: 333, 362, 391 and 420. Each has a short caption,
    // a colour line, a longer caption and, created further down, a spin box at the same y as the
    // line's frame.
    hLabel = fixedLabel(editor, "hLabel", 10, 335, 32);
    frame_2 = lineFrame(editor, "frame_2", "hboxLayout", "hueColorLine", 333, &hboxLayout, &hueColorLine);
    hueLabel = fixedLabel(editor, "hueLabel", 209, 335, 64);
    sLabel = fixedLabel(editor, "sLabel", 10, 364, 32);
    // Frame numbers don't follow the rows: from the top they run frame_2, frame_5, frame_3,
    // frame_4. The layouts do run in order, so don't infer one from the other.
    frame_5 = lineFrame(editor, "frame_5", "hboxLayout1", "saturationColorLine", 362, &hboxLayout1,
                        &saturationColorLine);
    saturationLabel = fixedLabel(editor, "saturationLabel", 209, 364, 64);
    vLabel = fixedLabel(editor, "vLabel", 10, 393, 32);
    frame_3 = lineFrame(editor, "frame_3", "hboxLayout2", "valueColorLine", 391, &hboxLayout2, &valueColorLine);
    valueLabel = fixedLabel(editor, "valueLabel", 209, 393, 64);
    aLabel = fixedLabel(editor, "aLabel", 10, 422, 32);
    frame_4 = lineFrame(editor, "frame_4", "hboxLayout3", "alphaColorLine", 420, &hboxLayout3, &alphaColorLine);
    alphaLabel = fixedLabel(editor, "alphaLabel", 209, 422, 64);

    // Both combo boxes start empty, and retranslateUi gives them only tooltips. Whoever uses the
    // record has to add the entries.
    typeComboBox = make<QComboBox>(editor, "typeComboBox", 10, 40, 79, 22);
    spreadComboBox = make<QComboBox>(editor, "spreadComboBox", 96, 40, 72, 22);
    colorLabel = make<QLabel>(editor, "colorLabel", 10, 298, 32, 29);
    colorLabel->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Preferred, colorLabel));
    colorButton = make<QtColorButton>(editor, "colorButton", 48, 300, 26, 25);
    hsvRadioButton = make<QRadioButton>(editor, "hsvRadioButton", 80, 301, 49, 23);
    hsvRadioButton->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, hsvRadioButton));
    // Radio buttons with the same parent exclude each other by default, so checking the RGB button
    // later clears this one without a button group.
    hsvRadioButton->setChecked(true);
    rgbRadioButton = make<QRadioButton>(editor, "rgbRadioButton", 135, 301, 49, 23);
    rgbRadioButton->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, rgbRadioButton));

    positionWidget = boxWidget(editor, "positionWidget", "vboxLayout1", "positionSpinBox", 304, &vboxLayout1,
                               &positionSpinBox);
    // The range matches QGradientStop, whose positions run from 0 at the start to 1 at the end.
    positionSpinBox->setDecimals(3);
    positionSpinBox->setMinimum(0);
    positionSpinBox->setMaximum(1);
    positionSpinBox->setSingleStep(0.01);
    positionSpinBox->setValue(0);
    hueWidget = boxWidget(editor, "hueWidget", "vboxLayout2", "hueSpinBox", 333, &vboxLayout2, &hueSpinBox);
    // QColor hues are degrees from 0 to 359, as 360 would be the same hue as 0. The other channels
    // run to 255. These limits fit HSV, the mode checked at start.
    hueSpinBox->setMaximum(359);
    saturationWidget = boxWidget(editor, "saturationWidget", "vboxLayout3", "saturationSpinBox", 362,
                                 &vboxLayout3, &saturationSpinBox);
    saturationSpinBox->setMaximum(255);
    valueWidget = boxWidget(editor, "valueWidget", "vboxLayout4", "valueSpinBox", 391, &vboxLayout4, &valueSpinBox);
    valueSpinBox->setMaximum(255);
    alphaWidget = boxWidget(editor, "alphaWidget", "vboxLayout5", "alphaSpinBox", 420, &vboxLayout5, &alphaSpinBox);
    alphaSpinBox->setMaximum(255);
    zoomWidget = boxWidget(editor, "zoomWidget", "vboxLayout6", "zoomSpinBox", 231, &vboxLayout6, &zoomSpinBox);
    // Zoom is a percentage from 100 to 10000, that is 1 to 100 times. The default range is 0 to
    // 99, so raising the minimum to 100 lifts the maximum and the value to 100 as well; the next
    // call then opens the range upwards.
    zoomSpinBox->setMinimum(100);
    zoomSpinBox->setMaximum(10000);
    zoomSpinBox->setSingleStep(100);
    zoomSpinBox->setValue(100);

    // The separators start where the preview frame ends (219) and where the stops widget ends
    // (292), dividing geometry fields, zoom controls and stop fields.
    line1Widget = lineWidget(editor, "line1Widget", "vboxLayout7", "line1", 219, &vboxLayout7, &line1);
    line2Widget = lineWidget(editor, "line2Widget", "vboxLayout8", "line2", 292, &vboxLayout8, &line2);

    zoomButtonsWidget = make<QWidget>(editor, "zoomButtonsWidget", 209, 260, 64, 26);
    zoomButtonsWidget->setSizePolicy(policy(QSizePolicy::Maximum, QSizePolicy::Preferred, zoomButtonsWidget));
    hboxLayout4 = new QHBoxLayout(zoomButtonsWidget);
    hboxLayout4->setObjectName(QString::fromLatin1("hboxLayout4"));
    hboxLayout4->setContentsMargins(0, 0, 0, 0);
    zoomInButton = new QToolButton(zoomButtonsWidget);
    zoomInButton->setObjectName(QString::fromLatin1("zoomInButton"));
    hboxLayout4->addWidget(zoomInButton);
    zoomOutButton = new QToolButton(zoomButtonsWidget);
    zoomOutButton->setObjectName(QString::fromLatin1("zoomOutButton"));
    hboxLayout4->addWidget(zoomOutButton);
    // With no width of its own but an expanding policy, the spacer takes up spare room and keeps
    // the two buttons at their natural width on the left. It is not a QObject: the layout owns and
    // deletes it.
    spacerItem = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout4->addItem(spacerItem);

    detailsButton = toolButton(editor, "detailsButton", 176, 40, 25, 22);
    detailsButton->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Ignored, detailsButton));
    // Two groups of three buttons, each 30 wide. The type group ends at 70 + 30 = 100 and the
    // spread group starts at 110, so the gap of 10 sets them apart.
    linearButton = toolButton(editor, "linearButton", 10, 10, 30, 26);
    radialButton = toolButton(editor, "radialButton", 40, 10, 30, 26);
    conicalButton = toolButton(editor, "conicalButton", 70, 10, 30, 26);
    padButton = toolButton(editor, "padButton", 110, 10, 30, 26);
    repeatButton = toolButton(editor, "repeatButton", 140, 10, 30, 26);
    reflectButton = toolButton(editor, "reflectButton", 170, 10, 30, 26);

    // Each call puts its second widget right after its first, so the chain must be built front to
    // back, every call starting from the widget the last one ended with. A new field needs two
    // calls: one from its predecessor and one to its successor. The type and spread buttons are
    // not in the chain.
    QWidget::setTabOrder(typeComboBox, spreadComboBox);
    QWidget::setTabOrder(spreadComboBox, detailsButton);
    QWidget::setTabOrder(detailsButton, spinBox1);
    QWidget::setTabOrder(spinBox1, spinBox2);
    QWidget::setTabOrder(spinBox2, spinBox3);
    QWidget::setTabOrder(spinBox3, spinBox4);
    QWidget::setTabOrder(spinBox4, spinBox5);
    QWidget::setTabOrder(spinBox5, zoomSpinBox);
    QWidget::setTabOrder(zoomSpinBox, zoomInButton);
    QWidget::setTabOrder(zoomInButton, zoomOutButton);
    QWidget::setTabOrder(zoomOutButton, zoomAllButton);
    QWidget::setTabOrder(zoomAllButton, colorButton);
    QWidget::setTabOrder(colorButton, hsvRadioButton);
    QWidget::setTabOrder(hsvRadioButton, rgbRadioButton);
    QWidget::setTabOrder(rgbRadioButton, positionSpinBox);
    QWidget::setTabOrder(positionSpinBox, hueSpinBox);
    QWidget::setTabOrder(hueSpinBox, saturationSpinBox);
    QWidget::setTabOrder(saturationSpinBox, valueSpinBox);
    QWidget::setTabOrder(valueSpinBox, alphaSpinBox);

    // Must come after all widgets are created, because it dereferences their pointers without
    // checks.
    retranslateUi(editor);
    // Connects slots named in the form on_object_signal by matching object names. None of the
    // slots QtGradientEditor declares has that form, so they need explicit connections.
    QMetaObject::connectSlotsByName(editor);
}

// Can be called again after a language change, since it leaves values and geometry alone. It does,
// however, overwrite any caption or tooltip changed since setupUi, including the numbered labels,
// so callers must reapply theirs afterwards.
void Ui_QtGradientEditor::retranslateUi(QWidget *editor)
{
    // The context string must match the one in the translation files. If no translation is found,
    // translate returns the English source text.
    auto tr = [](const char *text) { return QCoreApplication::translate("QtGradientEditor", text); };
    editor->setWindowTitle(tr("Form"));
    gradientWidget->setToolTip(tr("Gradient Editor"));
    gradientWidget->setWhatsThis(tr("This area shows a preview of the gradient being edited. It also allows "
                                    "you to edit parameters specific to the gradient's type such as start and "
                                    "final point, radius, etc. by drag & drop."));
    label1->setText(tr("1"));
    label2->setText(tr("2"));
    label3->setText(tr("3"));
    label4->setText(tr("4"));
    label5->setText(tr("5"));
    gradientStopsWidget->setToolTip(tr("Gradient Stops Editor"));
    gradientStopsWidget->setWhatsThis(tr("This area allows you to edit gradient stops. Double click on the "
                                         "existing stop handle to duplicate it. Double click outside of the "
                                         "existing stop handles to create a new stop. Drag & drop the handle "
                                         "to reposition it. Use right mouse button to popup context menu "
                                         "with extra actions."));
    zoomLabel->setText(tr("Zoom"));
    zoomAllButton->setToolTip(tr("Reset Zoom"));
    zoomAllButton->setText(tr("Reset Zoom"));
    positionLabel->setText(tr("Position"));
    hLabel->setToolTip(tr("Hue"));
    hLabel->setText(tr("H"));
    hueColorLine->setToolTip(tr("Hue"));
    hueLabel->setText(tr("Hue"));
    sLabel->setToolTip(tr("Saturation"));
    sLabel->setText(tr("S"));
    saturationColorLine->setToolTip(tr("Saturation"));
    saturationLabel->setText(tr("Sat"));
    vLabel->setToolTip(tr("Value"));
    vLabel->setText(tr("V"));
    valueColorLine->setToolTip(tr("Value"));
    valueLabel->setText(tr("Val"));
    aLabel->setToolTip(tr("Alpha"));
    aLabel->setText(tr("A"));
    alphaColorLine->setToolTip(tr("Alpha"));
    alphaLabel->setText(tr("Alpha"));
    typeComboBox->setToolTip(tr("Type"));
    spreadComboBox->setToolTip(tr("Spread"));
    colorLabel->setText(tr("Color"));
    colorButton->setToolTip(tr("Current stop's color"));
    // A null string leaves the button without a caption, and there is nothing to translate.
    colorButton->setText(QString());
    hsvRadioButton->setToolTip(tr("Show HSV specification"));
    hsvRadioButton->setText(tr("HSV"));
    rgbRadioButton->setToolTip(tr("Show RGB specification"));
    rgbRadioButton->setText(tr("RGB"));
    positionSpinBox->setToolTip(tr("Current stop's position"));
    // The suffix affects display only: the field shows 100% while value() still returns 100.
    zoomSpinBox->setSuffix(tr("%"));
    zoomInButton->setToolTip(tr("Zoom In"));
    zoomOutButton->setToolTip(tr("Zoom Out"));
    detailsButton->setToolTip(tr("Toggle details extension"));
    detailsButton->setText(tr(">"));
    linearButton->setToolTip(tr("Linear Type"));
    // By default a tool button shows its text only while it has no icon, so the dots appear until
    // an icon is set.
    linearButton->setText(tr("..."));
    radialButton->setToolTip(tr("Radial Type"));
    radialButton->setText(tr("..."));
    conicalButton->setToolTip(tr("Conical Type"));
    conicalButton->setText(tr("..."));
    padButton->setToolTip(tr("Pad Spread"));
    padButton->setText(tr("..."));
    repeatButton->setToolTip(tr("Repeat Spread"));
    repeatButton->setText(tr("..."));
    reflectButton->setToolTip(tr("Reflect Spread"));
    reflectButton->setText(tr("..."));
}

// Unlike the editor, the dialog has a layout of its own, so the editor and the button box follow
// when the window is resized. Both are children of the dialog and are deleted with it.
void Ui_QtGradientDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1("QtGradientDialog"));
    // Only a nominal size: the layout keeps the shown window at least as large as its contents'
    // minimum.
    dialog->resize(178, 81);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QString::fromLatin1("vboxLayout"));
    gradientEditor = new QtGradientEditor(dialog);
    gradientEditor->setObjectName(QString::fromLatin1("gradientEditor"));
    // It may be lower than it would like, down to its minimum, so that the
    // dialog fits a low screen.
    gradientEditor->setSizePolicy(policy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding, gradientEditor));
    vboxLayout->addWidget(gradientEditor);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QString::fromLatin1("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    vboxLayout->addWidget(buttonBox);
    retranslateUi(dialog);
    // OK ends the dialog as accepted and Cancel as rejected. Neither connection copies or restores
    // a gradient, so the caller reads the result from gradientEditor and decides by the dialog's
    // result code.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_QtGradientDialog::retranslateUi(QDialog *dialog)
{
    // Only the title is set here; QDialogButtonBox supplies the captions of its standard buttons.
    dialog->setWindowTitle(QCoreApplication::translate("QtGradientDialog", "Edit Gradient"));
}
