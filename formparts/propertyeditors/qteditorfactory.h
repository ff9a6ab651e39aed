/*
 * Declares one factory class per property type, each on the same plan. Binding a manager calls
 * connectPropertyManager, after which the slots named after a change carry the manager's news to
 * the open editors. An editor's own signal arrives at slotSetValue, or at slotEnumChanged in the
 * cursor factory, and leads to the manager. The two destroyed slots remove bookkeeping when an
 * editor or a property goes away, in whichever order that happens. What differs between the
 * classes is the value type and the extra attributes, such as range, step or names, that have
 * slots of their own.
 */
#ifndef QTEDITORFACTORY_H
#define QTEDITORFACTORY_H

// The typed editor factories: each makes one kind of editor widget for the
// properties of the managers bound to it, keeps every editor it made in step
// with the manager and hands what the user enters back to the manager, which
// stays the only holder of the value.

#include "qtpropertymanager.h"

#include <memory>

// Left incomplete here, so that code using the factories need not know the editor widgets or the
// bookkeeping behind them.
class QtSpinBoxFactoryPrivate;

// Spin boxes for integer properties.
class PANELFORGECOMPONENTS4_EXPORT QtSpinBoxFactory : public QtAbstractEditorFactory<QtIntPropertyManager>
{
    Q_OBJECT
public:
    explicit QtSpinBoxFactory(QObject *parent = nullptr);
    // Has to be defined where the private class is complete, because d_ptr deletes it.
    ~QtSpinBoxFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    // Typed hook of the base class, paired with disconnectPropertyManager: what one connects the
    // other has to take down, or a manager bound twice would deliver each change twice.
    void connectPropertyManager(QtIntPropertyManager *manager) override;
    // This typed overload would hide the base class's createEditor from callers, which is why the
    // using declaration above brings the public one back.
    QWidget *createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtIntPropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, int value);
    // QSpinBox pulls its value into a new range and reports that as a change: one showing 20 that
    // is given 0 to 10 moves to 10 and emits valueChanged, which must not be mistaken for an entry
    // by the user.
    void slotRangeChanged(QtProperty *property, int min, int max);
    void slotSingleStepChanged(QtProperty *property, int step);
    // Carries no property, so the editor has to be identified through sender(); a direct call
    // would have none.
    void slotSetValue(int value);
    // Takes a plain QObject because the signal is sent from the base destructor, when the spin box
    // part no longer exists. The pointer is good for lookups, not for casting.
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    // The flag selects between connecting and disconnecting, so that one table of signals can
    // serve both hooks.
    void linkManager(QtIntPropertyManager *manager, bool link);
    // Sole owner of the private data, which is why copying is disabled below.
    std::unique_ptr<QtSpinBoxFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtSpinBoxFactory)
};

class QtSliderFactoryPrivate;

// Horizontal sliders for integer properties.
class PANELFORGECOMPONENTS4_EXPORT QtSliderFactory : public QtAbstractEditorFactory<QtIntPropertyManager>
{
    Q_OBJECT
public:
    explicit QtSliderFactory(QObject *parent = nullptr);
    ~QtSliderFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtIntPropertyManager *manager) override;
    // The widget belongs to the given parent in the usual Qt way, so it can disappear at any time;
    // slotEditorDestroyed is how the factory learns of it.
    QWidget *createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtIntPropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, int value);
    // Sliders clamp to a new range just as spin boxes do, and a maximum below the minimum leaves
    // the minimum as the one legal value.
    void slotRangeChanged(QtProperty *property, int min, int max);
    // Concerns the arrow-key step; QAbstractSlider keeps its page step separately.
    void slotSingleStepChanged(QtProperty *property, int step);
    // With tracking on, which is Qt's default, a slider reports values while it is dragged, so one
    // drag can lead to many calls.
    void slotSetValue(int value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtIntPropertyManager *manager, bool link);
    std::unique_ptr<QtSliderFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtSliderFactory)
};

class QtScrollBarFactoryPrivate;

// Horizontal scroll bars for integer properties.
class PANELFORGECOMPONENTS4_EXPORT QtScrollBarFactory : public QtAbstractEditorFactory<QtIntPropertyManager>
{
    Q_OBJECT
public:
    explicit QtScrollBarFactory(QObject *parent = nullptr);
    ~QtScrollBarFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtIntPropertyManager *manager) override;
    QWidget *createEditor(QtIntPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    // Ends the flow of changes in both hooks' terms: the manager itself is neither owned nor
    // deleted by the factory.
    void disconnectPropertyManager(QtIntPropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, int value);
    // Range and value arrive as separate signals, so an editor can briefly hold a clamped value
    // until the manager's own value is set again.
    void slotRangeChanged(QtProperty *property, int min, int max);
    void slotSingleStepChanged(QtProperty *property, int step);
    void slotSetValue(int value);
    void slotEditorDestroyed(QObject *object);
    // The property is on its way out and serves as a key for removing entries; its editors belong
    // to their parent widgets.
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtIntPropertyManager *manager, bool link);
    std::unique_ptr<QtScrollBarFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtScrollBarFactory)
};

class QtCheckBoxFactoryPrivate;

// Check boxes (QtBoolEdit) for boolean properties.
class PANELFORGECOMPONENTS4_EXPORT QtCheckBoxFactory : public QtAbstractEditorFactory<QtBoolPropertyManager>
{
    Q_OBJECT
public:
    explicit QtCheckBoxFactory(QObject *parent = nullptr);
    ~QtCheckBoxFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtBoolPropertyManager *manager) override;
    QWidget *createEditor(QtBoolPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtBoolPropertyManager *manager) override;

private Q_SLOTS:
    // A boolean has no range or step, so the value is the one attribute to keep in step.
    void slotPropertyChanged(QtProperty *property, bool value);
    // A tick changes the manager, whose valueChanged then comes back to slotPropertyChanged for
    // any other editor of the property.
    void slotSetValue(bool value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtBoolPropertyManager *manager, bool link);
    std::unique_ptr<QtCheckBoxFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtCheckBoxFactory)
};

class QtDoubleSpinBoxFactoryPrivate;

// Double spin boxes for real properties.
class PANELFORGECOMPONENTS4_EXPORT QtDoubleSpinBoxFactory : public QtAbstractEditorFactory<QtDoublePropertyManager>
{
    Q_OBJECT
public:
    explicit QtDoubleSpinBoxFactory(QObject *parent = nullptr);
    ~QtDoubleSpinBoxFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtDoublePropertyManager *manager) override;
    QWidget *createEditor(QtDoublePropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtDoublePropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, double value);
    // QDoubleSpinBox rounds its bounds to the decimals in force, so the precision has to be set
    // before the range: a minimum of 0.004 at 2 decimals becomes 0.
    void slotRangeChanged(QtProperty *property, double min, double max);
    void slotSingleStepChanged(QtProperty *property, double step);
    // Fewer decimals round the shown value as well. With 3.14159 cut to 2 decimals the widget
    // holds 3.14, and going back to 5 gives 3.14000, so the full value has to be fetched from the
    // manager again.
    void slotDecimalsChanged(QtProperty *property, int prec);
    // Receives the number as the spin box holds it, that is, already rounded to its decimals.
    void slotSetValue(double value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtDoublePropertyManager *manager, bool link);
    std::unique_ptr<QtDoubleSpinBoxFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtDoubleSpinBoxFactory)
};

class QtLineEditFactoryPrivate;

// Line edits, held to the property's pattern, for text properties.
class PANELFORGECOMPONENTS4_EXPORT QtLineEditFactory : public QtAbstractEditorFactory<QtStringPropertyManager>
{
    Q_OBJECT
public:
    explicit QtLineEditFactory(QObject *parent = nullptr);
    ~QtLineEditFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtStringPropertyManager *manager) override;
    QWidget *createEditor(QtStringPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtStringPropertyManager *manager) override;

private Q_SLOTS:
    // QLineEdit::setText moves the cursor to the end and drops the selection, so writing back text
    // that is already shown would disturb someone typing in the middle.
    void slotPropertyChanged(QtProperty *property, const QString &value);
    // Separate from the value because a new pattern governs later typing; a validator does not
    // rewrite text that is already there.
    void slotRegExpChanged(QtProperty *property, const QRegularExpression &regExp);
    // Gets the whole text and not the single keystroke, so the manager can simply store it as the
    // new value.
    void slotSetValue(const QString &value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtStringPropertyManager *manager, bool link);
    std::unique_ptr<QtLineEditFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtLineEditFactory)
};

class QtDateEditFactoryPrivate;

// Date edits with a calendar pop-up for date properties.
class PANELFORGECOMPONENTS4_EXPORT QtDateEditFactory : public QtAbstractEditorFactory<QtDatePropertyManager>
{
    Q_OBJECT
public:
    explicit QtDateEditFactory(QObject *parent = nullptr);
    ~QtDateEditFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtDatePropertyManager *manager) override;
    QWidget *createEditor(QtDatePropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtDatePropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, const QDate &value);
    // QDateEdit clamps like the number editors: 15 June in a range that ends on 31 May turns into
    // 31 May, a change the user did not make.
    void slotRangeChanged(QtProperty *property, const QDate &min, const QDate &max);
    // Serves both typing and the calendar, since the widget reports either as a new date.
    void slotSetValue(const QDate &value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtDatePropertyManager *manager, bool link);
    std::unique_ptr<QtDateEditFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtDateEditFactory)
};

class QtTimeEditFactoryPrivate;

// Time edits for time properties.
class PANELFORGECOMPONENTS4_EXPORT QtTimeEditFactory : public QtAbstractEditorFactory<QtTimePropertyManager>
{
    Q_OBJECT
public:
    explicit QtTimeEditFactory(QObject *parent = nullptr);
    ~QtTimeEditFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtTimePropertyManager *manager) override;
    QWidget *createEditor(QtTimePropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtTimePropertyManager *manager) override;

private Q_SLOTS:
    // Unlike dates, times come without a range slot, so the value is the one thing followed here.
    void slotPropertyChanged(QtProperty *property, const QTime &value);
    void slotSetValue(const QTime &value);
    // Needed for each editor, or a later change of the time would be sent to a widget that no
    // longer exists.
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtTimePropertyManager *manager, bool link);
    std::unique_ptr<QtTimeEditFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtTimeEditFactory)
};

class QtDateTimeEditFactoryPrivate;

// Date-time edits for date-time properties.
class PANELFORGECOMPONENTS4_EXPORT QtDateTimeEditFactory : public QtAbstractEditorFactory<QtDateTimePropertyManager>
{
    Q_OBJECT
public:
    explicit QtDateTimeEditFactory(QObject *parent = nullptr);
    ~QtDateTimeEditFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtDateTimePropertyManager *manager) override;
    QWidget *createEditor(QtDateTimePropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtDateTimePropertyManager *manager) override;

private Q_SLOTS:
    // Date and time travel as one QDateTime, so changing either part replaces the whole value.
    void slotPropertyChanged(QtProperty *property, const QDateTime &value);
    // As in the other factories, the manager is written first and the remaining editors follow
    // from its signal.
    void slotSetValue(const QDateTime &value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtDateTimePropertyManager *manager, bool link);
    std::unique_ptr<QtDateTimeEditFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtDateTimeEditFactory)
};

class QtKeySequenceEditorFactoryPrivate;

// Key-sequence recorders for key-sequence properties.
class PANELFORGECOMPONENTS4_EXPORT QtKeySequenceEditorFactory
    : public QtAbstractEditorFactory<QtKeySequencePropertyManager>
{
    Q_OBJECT
public:
    explicit QtKeySequenceEditorFactory(QObject *parent = nullptr);
    ~QtKeySequenceEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtKeySequencePropertyManager *manager) override;
    QWidget *createEditor(QtKeySequencePropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtKeySequencePropertyManager *manager) override;

private Q_SLOTS:
    // A QKeySequence holds up to four key combinations, and it is replaced as a whole and not one
    // combination at a time.
    void slotPropertyChanged(QtProperty *property, const QKeySequence &value);
    // May bring an empty sequence, which is a valid value meaning that no shortcut is set.
    void slotSetValue(const QKeySequence &value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtKeySequencePropertyManager *manager, bool link);
    std::unique_ptr<QtKeySequenceEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtKeySequenceEditorFactory)
};

class QtCharEditorFactoryPrivate;

// One-character editors (QtCharEdit) for character properties.
class PANELFORGECOMPONENTS4_EXPORT QtCharEditorFactory : public QtAbstractEditorFactory<QtCharPropertyManager>
{
    Q_OBJECT
public:
    explicit QtCharEditorFactory(QObject *parent = nullptr);
    ~QtCharEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtCharPropertyManager *manager) override;
    QWidget *createEditor(QtCharPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtCharPropertyManager *manager) override;

private Q_SLOTS:
    // A QChar is one UTF-16 unit, so a character that needs a surrogate pair does not fit in such
    // a property.
    void slotPropertyChanged(QtProperty *property, const QChar &value);
    // A null QChar is a value like any other here and differs from a space.
    void slotSetValue(const QChar &value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtCharPropertyManager *manager, bool link);
    std::unique_ptr<QtCharEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtCharEditorFactory)
};

class QtEnumEditorFactoryPrivate;

// Combo boxes of the names (and icons) of enumeration properties.
class PANELFORGECOMPONENTS4_EXPORT QtEnumEditorFactory : public QtAbstractEditorFactory<QtEnumPropertyManager>
{
    Q_OBJECT
public:
    explicit QtEnumEditorFactory(QObject *parent = nullptr);
    ~QtEnumEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtEnumPropertyManager *manager) override;
    QWidget *createEditor(QtEnumPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtEnumPropertyManager *manager) override;

private Q_SLOTS:
    // The number is the entry's position in the combo box, counted from 0, and not a constant of
    // some C++ enumeration.
    void slotPropertyChanged(QtProperty *property, int value);
    // Refilling a combo box moves its current index, to -1 when it is cleared and to 0 on the
    // first insertion, and each move is signalled. These have to be kept from slotSetValue, and
    // the index restored from the manager afterwards.
    void slotEnumNamesChanged(QtProperty *property, const QStringList &names);
    // Icons are keyed by entry position, so a map with keys 0 and 2 leaves entry 1 with its name
    // alone.
    void slotEnumIconsChanged(QtProperty *property, const QMap<int, QIcon> &icons);
    // Also reached for the cursor factory's combo boxes, whose hidden properties are edited by a
    // factory of this class.
    void slotSetValue(int value);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtEnumPropertyManager *manager, bool link);
    std::unique_ptr<QtEnumEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtEnumEditorFactory)
};

class QtCursorEditorFactoryPrivate;

// Combo boxes of the cursor shapes for cursor properties. Each cursor
// property with an open editor is shown through a hidden enumeration
// property that a private enumeration factory edits.
class PANELFORGECOMPONENTS4_EXPORT QtCursorEditorFactory : public QtAbstractEditorFactory<QtCursorPropertyManager>
{
    Q_OBJECT
public:
    explicit QtCursorEditorFactory(QObject *parent = nullptr);
    ~QtCursorEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtCursorPropertyManager *manager) override;
    // Returns a combo box made by the inner enumeration factory, and creates the hidden property
    // first if this cursor property has none.
    QWidget *createEditor(QtCursorPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtCursorPropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, const QCursor &cursor);
    // The property passed in is the hidden one, which has to be translated to its cursor property
    // before a manager can be asked to store anything.
    void slotEnumChanged(QtProperty *property, int value);
    // Does more than bookkeeping: when the last editor of a property is gone, the hidden property
    // is deleted with it.
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtCursorPropertyManager *manager, bool link);
    // Holds the maps between cursor properties, hidden properties and editors, and pointers to the
    // inner manager and factory.
    std::unique_ptr<QtCursorEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtCursorEditorFactory)
};

class QtColorEditorFactoryPrivate;

// Colour swatches with a colour dialog (QtColorEditWidget) for colour properties.
class PANELFORGECOMPONENTS4_EXPORT QtColorEditorFactory : public QtAbstractEditorFactory<QtColorPropertyManager>
{
    Q_OBJECT
public:
    explicit QtColorEditorFactory(QObject *parent = nullptr);
    ~QtColorEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtColorPropertyManager *manager) override;
    // The returned widget shows the manager's present colour and is already connected, so the
    // caller has just to place it.
    QWidget *createEditor(QtColorPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtColorPropertyManager *manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty *property, const QColor &value);
    void slotEditorDestroyed(QObject *object);
    // Called after the dialog has been accepted with a different colour; cancelling produces no
    // signal.
    void slotSetValue(const QColor &value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtColorPropertyManager *manager, bool link);
    std::unique_ptr<QtColorEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtColorEditorFactory)
};

class QtFontEditorFactoryPrivate;

// Font samples with a font dialog (QtFontEditWidget) for font properties.
class PANELFORGECOMPONENTS4_EXPORT QtFontEditorFactory : public QtAbstractEditorFactory<QtFontPropertyManager>
{
    Q_OBJECT
public:
    explicit QtFontEditorFactory(QObject *parent = nullptr);
    ~QtFontEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtFontPropertyManager *manager) override;
    QWidget *createEditor(QtFontPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtFontPropertyManager *manager) override;

private Q_SLOTS:
    // Brings the complete font, including attributes that the font dialog does not offer.
    void slotPropertyChanged(QtProperty *property, const QFont &value);
    void slotEditorDestroyed(QObject *object);
    // The font received is the old one with the dialog's differences applied, so it can go to the
    // manager unchanged.
    void slotSetValue(const QFont &value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtFontPropertyManager *manager, bool link);
    std::unique_ptr<QtFontEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtFontEditorFactory)
};

class QtDisplayFieldEditorFactoryPrivate;

// "Change Display Field" buttons for display-field properties; the button's
// dialog chooses and orders the fields.
class PANELFORGECOMPONENTS4_EXPORT QtDisplayFieldEditorFactory
    : public QtAbstractEditorFactory<QtDisplayFieldPropertyManager>
{
    Q_OBJECT
public:
    explicit QtDisplayFieldEditorFactory(QObject *parent = nullptr);
    ~QtDisplayFieldEditorFactory() override;
    using QtAbstractEditorFactoryBase::createEditor;

protected:
    void connectPropertyManager(QtDisplayFieldPropertyManager *manager) override;
    QWidget *createEditor(QtDisplayFieldPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtDisplayFieldPropertyManager *manager) override;

private Q_SLOTS:
    // Concerns the chosen fields; the fields that can be chosen from come through
    // slotDisplayFieldChanged. Both are string lists, so mixing up the two would compile without
    // complaint.
    void slotPropertyChanged(QtProperty *property, const QStringList &value);
    void slotDisplayFieldChanged(QtProperty *property, const QStringList &fields);
    // Here the list is the user's new selection, which becomes the property's value, despite the
    // parameter name it shares with the slot above.
    void slotSetValue(const QStringList &fields);
    void slotEditorDestroyed(QObject *object);
    void slotPropertyDestroyed(QtProperty *property);

private:
    void linkManager(QtDisplayFieldPropertyManager *manager, bool link);
    std::unique_ptr<QtDisplayFieldEditorFactoryPrivate> d_ptr;
    Q_DISABLE_COPY(QtDisplayFieldEditorFactory)
};

#endif
