// Editors of text, date, time and date-time properties.

#include "qteditorfactory_p.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>

// ------------------------------------------------------------ QtLineEditFactory

class QtLineEditFactoryPrivate : public QtEditorFactoryData<QLineEdit>
{
public:
    // A validator for the pattern, owned by the editor; none for a broken pattern.
    static QValidator *validatorFor(const QRegularExpression &regExp, QLineEdit *editor)
    {
        return regExp.isValid() ? new QRegularExpressionValidator(regExp, editor) : nullptr;
    }
};

QT_EDITOR_FACTORY_COMMON(QtLineEditFactory)

void QtLineEditFactory::linkManager(QtStringPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtStringPropertyManager::valueChanged, &QtLineEditFactory::slotPropertyChanged,
           &QtStringPropertyManager::regExpChanged, &QtLineEditFactory::slotRegExpChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtLineEditFactory::slotPropertyDestroyed);
}

QWidget *QtLineEditFactory::createEditor(QtStringPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QLineEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    // A new line edit has no validator, so for an invalid pattern there is nothing to set or
    // clear.
    if (QValidator *validator = QtLineEditFactoryPrivate::validatorFor(manager->regExp(property), editor))
        editor->setValidator(validator);
    // The validator does not hold back setText(), so a stored value that fails the pattern is
    // still shown as it is.
    editor->setText(manager->value(property));
    // Fires on each edit the validator lets through, unfinished input included. With the pattern
    // [0-9]{4}, typing 12 passes as a possible start and reaches the manager, while a letter is
    // refused and sends nothing.
    connect(editor, &QLineEdit::textEdited, this, &QtLineEditFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtLineEditFactory::slotEditorDestroyed);
    return editor;
}

// Only textEdited() is connected, which setText() does not emit, so the
// editors need no blocking; the typing editor already shows the value and
// keeps its cursor.
void QtLineEditFactory::slotPropertyChanged(QtProperty *property, const QString &value)
{
    const QList<QLineEdit *> editors = d_ptr->editorsOf(property);
    for (QLineEdit *editor : editors) {
        if (editor->text() != value)
            editor->setText(value);
    }
}

void QtLineEditFactory::slotRegExpChanged(QtProperty *property, const QRegularExpression &regExp)
{
    if (!d_ptr->hasEditors(property) || !managerOf(property))
        return;
    // Only the validator changes. Text that does not match the new pattern stays in the editor
    // until the user or the manager changes it.
    d_ptr->updateBlocked(property, [&regExp](QLineEdit *editor) {
        const QValidator *oldValidator = editor->validator();
        // For an invalid pattern this passes null, which takes the old validator off. Skipping the
        // call, as createEditor() does, would keep the old pattern in force.
        editor->setValidator(QtLineEditFactoryPrivate::validatorFor(regExp, editor));
        // setValidator() does not delete the validator it replaces, so old ones would pile up as
        // children of the editor. Deleting comes last, so the editor never refers to a deleted
        // object; null is harmless here.
        delete oldValidator;
    });
}

void QtLineEditFactory::slotSetValue(const QString &value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------------ QtDateEditFactory

class QtDateEditFactoryPrivate : public QtEditorFactoryData<QDateEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtDateEditFactory)

void QtDateEditFactory::linkManager(QtDatePropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtDatePropertyManager::valueChanged, &QtDateEditFactory::slotPropertyChanged,
           &QtDatePropertyManager::rangeChanged, &QtDateEditFactory::slotRangeChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtDateEditFactory::slotPropertyDestroyed);
}

QWidget *QtDateEditFactory::createEditor(QtDatePropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QDateEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setCalendarPopup(true);
    // Range first, since setDate() clamps to it. The widget's default range starts in September
    // 1752, so 1600-01-01 set first would be moved there even if the property allows it.
    editor->setDateRange(manager->minimum(property), manager->maximum(property));
    // The widget ignores an invalid date and then shows its default, 2000-01-01, or the nearest
    // limit if the range excludes that day.
    editor->setDate(manager->value(property));
    // Keyboard tracking stays on here, unlike in the spin boxes, so valid dates passed through
    // while typing also go to the manager.
    connect(editor, &QDateEdit::dateChanged, this, &QtDateEditFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtDateEditFactory::slotEditorDestroyed);
    return editor;
}

void QtDateEditFactory::slotPropertyChanged(QtProperty *property, const QDate &value)
{
    d_ptr->updateBlocked(property, [&value](QDateEdit *editor) { editor->setDate(value); });
}

void QtDateEditFactory::slotRangeChanged(QtProperty *property, const QDate &min, const QDate &max)
{
    if (!d_ptr->hasEditors(property))
        return;
    QtDatePropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    d_ptr->updateBlocked(property, [&](QDateEdit *editor) {
        // With the editor on 2024-06-15, a range that starts on 2024-07-01 moves it to that day at
        // once. The block keeps this from being sent as an edit before the manager's date is set.
        editor->setDateRange(min, max);
        editor->setDate(manager->value(property));
    });
}

void QtDateEditFactory::slotSetValue(const QDate &value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------------ QtTimeEditFactory

class QtTimeEditFactoryPrivate : public QtEditorFactoryData<QTimeEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtTimeEditFactory)

void QtTimeEditFactory::linkManager(QtTimePropertyManager *manager, bool link)
{
    // No range is linked, so the editors keep the QTimeEdit default, the whole day from 00:00:00
    // to 23:59:59.999.
    qtLink(link, manager, this,
           &QtTimePropertyManager::valueChanged, &QtTimeEditFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtTimeEditFactory::slotPropertyDestroyed);
}

QWidget *QtTimeEditFactory::createEditor(QtTimePropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QTimeEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    // An invalid time is ignored, which leaves the new editor at midnight.
    editor->setTime(manager->value(property));
    connect(editor, &QTimeEdit::timeChanged, this, &QtTimeEditFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtTimeEditFactory::slotEditorDestroyed);
    return editor;
}

void QtTimeEditFactory::slotPropertyChanged(QtProperty *property, const QTime &value)
{
    d_ptr->updateBlocked(property, [&value](QTimeEdit *editor) { editor->setTime(value); });
}

void QtTimeEditFactory::slotSetValue(const QTime &value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// -------------------------------------------------------- QtDateTimeEditFactory

class QtDateTimeEditFactoryPrivate : public QtEditorFactoryData<QDateTimeEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtDateTimeEditFactory)

void QtDateTimeEditFactory::linkManager(QtDateTimePropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtDateTimePropertyManager::valueChanged, &QtDateTimeEditFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtDateTimeEditFactory::slotPropertyDestroyed);
}

QWidget *QtDateTimeEditFactory::createEditor(QtDateTimePropertyManager *manager, QtProperty *property,
                                             QWidget *parent)
{
    auto *editor = new QDateTimeEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    // No limits are taken from the manager, so the widget's default range applies. A value clamped
    // by it is not sent back, as nothing is connected yet.
    editor->setDateTime(manager->value(property));
    // The widget also emits dateChanged() and timeChanged(). Only the combined signal is
    // connected, so an edit that alters both parts makes one call with the complete value.
    connect(editor, &QDateTimeEdit::dateTimeChanged, this, &QtDateTimeEditFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtDateTimeEditFactory::slotEditorDestroyed);
    return editor;
}

void QtDateTimeEditFactory::slotPropertyChanged(QtProperty *property, const QDateTime &value)
{
    d_ptr->updateBlocked(property, [&value](QDateTimeEdit *editor) { editor->setDateTime(value); });
}

void QtDateTimeEditFactory::slotSetValue(const QDateTime &value)
{
    // If the manager emits valueChanged() in reply, slotPropertyChanged() runs before this call
    // returns and walks over the sending editor too.
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}
