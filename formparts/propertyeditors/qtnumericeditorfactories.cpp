// Editors of integer, real and boolean properties: spin boxes, sliders,
// scroll bars, check boxes and double spin boxes.

#include "qteditorfactory_p.h"
#include "qtpropertybrowserutils.h"

#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

namespace {

// The steps the three integer editors share; Editor is a QSpinBox or a
// QAbstractSlider.
template <class Editor>
void loadIntEditor(Editor *editor, QtIntPropertyManager *manager, QtProperty *property)
{
    editor->setSingleStep(manager->singleStep(property));
    // The range goes in before the value, since setValue() clamps to the current range. A new spin
    // box or slider starts at 0 to 99, so 250 set first would end up as 99.
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setValue(manager->value(property));
}

template <class Data>
void applyIntRange(const Data &data, QtProperty *property, QtIntPropertyManager *manager, int min, int max)
{
    data.updateBlocked(property, [&](auto *editor) {
        // Narrowing 0..100 to 0..50 moves an editor at 80 to 50 at once. With live signals that 50
        // would go back to the manager through slotSetValue(); blocked, the manager's own value
        // follows instead.
        editor->setRange(min, max);
        editor->setValue(manager->value(property));
    });
}

// A property without editors gives an empty list, so no check is needed. The step leaves the value
// alone, so none is read back.
template <class Data>
void applyIntStep(const Data &data, QtProperty *property, int step)
{
    data.updateBlocked(property, [step](auto *editor) { editor->setSingleStep(step); });
}

} // namespace

// ------------------------------------------------------------- QtSpinBoxFactory

class QtSpinBoxFactoryPrivate : public QtEditorFactoryData<QSpinBox>
{
};

// Must stand below the private class, which the constructor creates. The destructor deletes the
// editors in its body, while the destroyed() connections still reach slotEditorDestroyed(); in the
// QObject destructor they would be gone.
QT_EDITOR_FACTORY_COMMON(QtSpinBoxFactory)

void QtSpinBoxFactory::linkManager(QtIntPropertyManager *manager, bool link)
{
    // This one list serves both binding and unbinding, so a signal added here is also disconnected
    // later. Signals and slots must alternate, because qtLink() takes them off in pairs.
    qtLink(link, manager, this,
           &QtIntPropertyManager::valueChanged, &QtSpinBoxFactory::slotPropertyChanged,
           &QtIntPropertyManager::rangeChanged, &QtSpinBoxFactory::slotRangeChanged,
           &QtIntPropertyManager::singleStepChanged, &QtSpinBoxFactory::slotSingleStepChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtSpinBoxFactory::slotPropertyDestroyed);
}

// The order is register, load, connect. Loading comes before valueChanged() is connected, so the
// starting value is not sent to the manager as if the user had entered it.
QWidget *QtSpinBoxFactory::createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QSpinBox(parent);
    d_ptr->registry.registerEditor(property, editor);
    loadIntEditor(editor, manager, property);
    // valueChanged() now waits until Return is pressed or focus leaves. Typing 123 sends one 123
    // to the manager instead of 1, 12 and 123.
    editor->setKeyboardTracking(false);
    connect(editor, qOverload<int>(&QSpinBox::valueChanged), this, &QtSpinBoxFactory::slotSetValue);
    // The parent widget may delete the editor before the factory goes. This connection takes it
    // out of the registry; without it later updates would follow a dangling pointer.
    connect(editor, &QObject::destroyed, this, &QtSpinBoxFactory::slotEditorDestroyed);
    return editor;
}

void QtSpinBoxFactory::slotPropertyChanged(QtProperty *property, int value)
{
    const QList<QSpinBox *> editors = d_ptr->editorsOf(property);
    for (QSpinBox *editor : editors) {
        // The spin box that sent the change normally holds the value already and is skipped, so
        // its text is not rewritten. Other editors of the property are updated without sending the
        // value again.
        if (editor->value() != value) {
            const QSignalBlocker blocker(editor);
            editor->setValue(value);
        }
    }
}

void QtSpinBoxFactory::slotRangeChanged(QtProperty *property, int min, int max)
{
    // The manager also reports changes of properties that have no open editor; those end here.
    if (!d_ptr->hasEditors(property))
        return;
    if (QtIntPropertyManager *manager = managerOf(property))
        applyIntRange(*d_ptr, property, manager, min, max);
}

void QtSpinBoxFactory::slotSingleStepChanged(QtProperty *property, int step)
{
    applyIntStep(*d_ptr, property, step);
}

// Relies on sender(), so outside a signal it finds no property and does nothing. If the manager
// answers with valueChanged(), slotPropertyChanged() brings the other editors up to date.
void QtSpinBoxFactory::slotSetValue(int value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// -------------------------------------------------------------- QtSliderFactory

class QtSliderFactoryPrivate : public QtEditorFactoryData<QSlider>
{
};

QT_EDITOR_FACTORY_COMMON(QtSliderFactory)

void QtSliderFactory::linkManager(QtIntPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtIntPropertyManager::valueChanged, &QtSliderFactory::slotPropertyChanged,
           &QtIntPropertyManager::rangeChanged, &QtSliderFactory::slotRangeChanged,
           &QtIntPropertyManager::singleStepChanged, &QtSliderFactory::slotSingleStepChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtSliderFactory::slotPropertyDestroyed);
}

QWidget *QtSliderFactory::createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QSlider(Qt::Horizontal, parent);
    d_ptr->registry.registerEditor(property, editor);
    loadIntEditor(editor, manager, property);
    // A slider tracks the mouse by default, so a drag sends the positions on the way to the
    // manager, unlike the spin box, which waits for finished input.
    connect(editor, &QSlider::valueChanged, this, &QtSliderFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtSliderFactory::slotEditorDestroyed);
    return editor;
}

void QtSliderFactory::slotPropertyChanged(QtProperty *property, int value)
{
    // Needs no comparison: setting a slider to the value it already has does nothing, so a dragged
    // slider is not disturbed when its own change comes back.
    d_ptr->updateBlocked(property, [value](QSlider *editor) { editor->setValue(value); });
}

void QtSliderFactory::slotRangeChanged(QtProperty *property, int min, int max)
{
    if (!d_ptr->hasEditors(property))
        return;
    // Null when the manager is not bound to this factory; the editors then keep their old range
    // and value.
    if (QtIntPropertyManager *manager = managerOf(property))
        applyIntRange(*d_ptr, property, manager, min, max);
}

void QtSliderFactory::slotSingleStepChanged(QtProperty *property, int step)
{
    applyIntStep(*d_ptr, property, step);
}

void QtSliderFactory::slotSetValue(int value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ----------------------------------------------------------- QtScrollBarFactory

class QtScrollBarFactoryPrivate : public QtEditorFactoryData<QScrollBar>
{
};

QT_EDITOR_FACTORY_COMMON(QtScrollBarFactory)

void QtScrollBarFactory::linkManager(QtIntPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtIntPropertyManager::valueChanged, &QtScrollBarFactory::slotPropertyChanged,
           &QtIntPropertyManager::rangeChanged, &QtScrollBarFactory::slotRangeChanged,
           &QtIntPropertyManager::singleStepChanged, &QtScrollBarFactory::slotSingleStepChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtScrollBarFactory::slotPropertyDestroyed);
}

QWidget *QtScrollBarFactory::createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QScrollBar(Qt::Horizontal, parent);
    d_ptr->registry.registerEditor(property, editor);
    loadIntEditor(editor, manager, property);
    connect(editor, &QScrollBar::valueChanged, this, &QtScrollBarFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtScrollBarFactory::slotEditorDestroyed);
    return editor;
}

void QtScrollBarFactory::slotPropertyChanged(QtProperty *property, int value)
{
    // Blocking holds back only the signals. The scroll bar still moves and repaints, since it
    // handles its own value change through a virtual call.
    d_ptr->updateBlocked(property, [value](QScrollBar *editor) { editor->setValue(value); });
}

void QtScrollBarFactory::slotRangeChanged(QtProperty *property, int min, int max)
{
    if (!d_ptr->hasEditors(property))
        return;
    if (QtIntPropertyManager *manager = managerOf(property))
        applyIntRange(*d_ptr, property, manager, min, max);
}

void QtScrollBarFactory::slotSingleStepChanged(QtProperty *property, int step)
{
    applyIntStep(*d_ptr, property, step);
}

void QtScrollBarFactory::slotSetValue(int value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------------ QtCheckBoxFactory

class QtCheckBoxFactoryPrivate : public QtEditorFactoryData<QtBoolEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtCheckBoxFactory)

void QtCheckBoxFactory::linkManager(QtBoolPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtBoolPropertyManager::valueChanged, &QtCheckBoxFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtCheckBoxFactory::slotPropertyDestroyed);
}

QWidget *QtCheckBoxFactory::createEditor(QtBoolPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QtBoolEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setChecked(manager->value(property));
    // Connected to the QtBoolEdit and not to the check box inside it, so sender() in
    // slotSetValue() is the object the registry knows.
    connect(editor, &QtBoolEdit::toggled, this, &QtCheckBoxFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtCheckBoxFactory::slotEditorDestroyed);
    return editor;
}

// The check box inside the editor is what emits, so its signals are the
// ones blocked; the editor's own stay live for destroyed().
void QtCheckBoxFactory::slotPropertyChanged(QtProperty *property, bool value)
{
    const QList<QtBoolEdit *> editors = d_ptr->editorsOf(property);
    for (QtBoolEdit *editor : editors) {
        // The earlier state is kept and put back below, so that a block set further up the call
        // stack stays in force.
        const bool wasBlocked = editor->blockToggleSignals(true);
        editor->setChecked(value);
        editor->blockToggleSignals(wasBlocked);
    }
}

void QtCheckBoxFactory::slotSetValue(bool value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------- QtDoubleSpinBoxFactory

class QtDoubleSpinBoxFactoryPrivate : public QtEditorFactoryData<QDoubleSpinBox>
{
};

QT_EDITOR_FACTORY_COMMON(QtDoubleSpinBoxFactory)

void QtDoubleSpinBoxFactory::linkManager(QtDoublePropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtDoublePropertyManager::valueChanged, &QtDoubleSpinBoxFactory::slotPropertyChanged,
           &QtDoublePropertyManager::rangeChanged, &QtDoubleSpinBoxFactory::slotRangeChanged,
           &QtDoublePropertyManager::singleStepChanged, &QtDoubleSpinBoxFactory::slotSingleStepChanged,
           &QtDoublePropertyManager::decimalsChanged, &QtDoubleSpinBoxFactory::slotDecimalsChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtDoubleSpinBoxFactory::slotPropertyDestroyed);
}

QWidget *QtDoubleSpinBoxFactory::createEditor(QtDoublePropertyManager *manager, QtProperty *property,
                                              QWidget *parent)
{
    auto *editor = new QDoubleSpinBox(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setSingleStep(manager->singleStep(property));
    // Decimals come before the range and the value, because the widget rounds both to its current
    // decimals. It starts with 2, so 1.234 set too early would become 1.23, and 1.230 once the
    // decimals rose to 3.
    editor->setDecimals(manager->decimals(property));
    // Under the default range of 0.0 to 99.99 a value of 150 would be cut to 99.99.
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setValue(manager->value(property));
    editor->setKeyboardTracking(false);
    connect(editor, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &QtDoubleSpinBoxFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtDoubleSpinBoxFactory::slotEditorDestroyed);
    return editor;
}

void QtDoubleSpinBoxFactory::slotPropertyChanged(QtProperty *property, double value)
{
    const QList<QDoubleSpinBox *> editors = d_ptr->editorsOf(property);
    for (QDoubleSpinBox *editor : editors) {
        // An exact comparison. With two decimals and a manager value of 1.234 the editor holds
        // 1.23, so setValue() runs again and ends at 1.23. The blocker keeps such a rounded number
        // from replacing the manager's 1.234.
        if (editor->value() != value) {
            const QSignalBlocker blocker(editor);
            editor->setValue(value);
        }
    }
}

void QtDoubleSpinBoxFactory::slotRangeChanged(QtProperty *property, double min, double max)
{
    if (!d_ptr->hasEditors(property))
        return;
    QtDoublePropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    d_ptr->updateBlocked(property, [&](QDoubleSpinBox *editor) {
        editor->setRange(min, max);
        editor->setValue(manager->value(property));
    });
}

void QtDoubleSpinBoxFactory::slotSingleStepChanged(QtProperty *property, double step)
{
    if (!d_ptr->hasEditors(property) || !managerOf(property))
        return;
    d_ptr->updateBlocked(property, [step](QDoubleSpinBox *editor) { editor->setSingleStep(step); });
}

void QtDoubleSpinBoxFactory::slotDecimalsChanged(QtProperty *property, int prec)
{
    if (!d_ptr->hasEditors(property))
        return;
    QtDoublePropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    d_ptr->updateBlocked(property, [&](QDoubleSpinBox *editor) {
        // This rounds the value the editor holds, and lost digits do not return by themselves.
        // From 1.234, one decimal leaves 1.2, and going back to three would show 1.200; reading
        // the manager's value again brings back 1.234 if it still holds that.
        editor->setDecimals(prec);
        editor->setValue(manager->value(property));
    });
}

void QtDoubleSpinBoxFactory::slotSetValue(double value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}
