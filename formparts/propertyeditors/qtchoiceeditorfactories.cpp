// Editors of key-sequence, character and enumeration properties, and the
// one-character editor.

#include "qteditorfactory_p.h"
#include "qteditorwidgets.h"
#include "qtpropertybrowserutils.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

// --------------------------------------------------- QtKeySequenceEditorFactory

class QtKeySequenceEditorFactoryPrivate : public QtEditorFactoryData<QtKeySequenceEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtKeySequenceEditorFactory)

void QtKeySequenceEditorFactory::linkManager(QtKeySequencePropertyManager *manager, bool link)
{
    // Each signal stands beside its slot just once and link is passed through, so linking and
    // unlinking work on the same pairs.
    qtLink(link, manager, this,
           &QtKeySequencePropertyManager::valueChanged, &QtKeySequenceEditorFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtKeySequenceEditorFactory::slotPropertyDestroyed);
}

// Makes an editor showing the property's current value. The value is set before keySequenceChanged
// is connected, so this first fill cannot reach slotSetValue() and be written back to the manager.
QWidget *QtKeySequenceEditorFactory::createEditor(QtKeySequencePropertyManager *manager, QtProperty *property,
                                                  QWidget *parent)
{
    auto *editor = new QtKeySequenceEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setKeySequence(manager->value(property));
    connect(editor, &QtKeySequenceEdit::keySequenceChanged, this, &QtKeySequenceEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtKeySequenceEditorFactory::slotEditorDestroyed);
    return editor;
}

// The direction from manager to editor; slotSetValue() is the way back.
void QtKeySequenceEditorFactory::slotPropertyChanged(QtProperty *property, const QKeySequence &value)
{
    d_ptr->updateBlocked(property, [&value](QtKeySequenceEdit *editor) { editor->setKeySequence(value); });
}

void QtKeySequenceEditorFactory::slotSetValue(const QKeySequence &value)
{
    // The slot gets only the value, so the property is looked up from the editor that sent the
    // signal. sender() is null outside a signal delivery, so this slot is not meant to be called
    // directly.
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ---------------------------------------------------------- QtCharEditorFactory

class QtCharEditorFactoryPrivate : public QtEditorFactoryData<QtCharEdit>
{
};

QT_EDITOR_FACTORY_COMMON(QtCharEditorFactory)

void QtCharEditorFactory::linkManager(QtCharPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtCharPropertyManager::valueChanged, &QtCharEditorFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtCharEditorFactory::slotPropertyDestroyed);
}

QWidget *QtCharEditorFactory::createEditor(QtCharPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QtCharEdit(parent);
    d_ptr->registry.registerEditor(property, editor);
    // QtCharEdit::setValue() emits no valueChanged, so neither this fill nor slotPropertyChanged()
    // can echo back through slotSetValue().
    editor->setValue(manager->value(property));
    connect(editor, &QtCharEdit::valueChanged, this, &QtCharEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtCharEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtCharEditorFactory::slotPropertyChanged(QtProperty *property, const QChar &value)
{
    d_ptr->updateBlocked(property, [&value](QtCharEdit *editor) { editor->setValue(value); });
}

void QtCharEditorFactory::slotSetValue(const QChar &value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ---------------------------------------------------------- QtEnumEditorFactory

class QtEnumEditorFactoryPrivate : public QtEditorFactoryData<QComboBox>
{
public:
    // Item i shows icon i of the map; names beyond the map get no icon, and
    // icons beyond the names are not shown.
    static void applyIcons(QComboBox *editor, int count, const QMap<int, QIcon> &icons)
    {
        // A key missing from the map gives a null icon, which also removes an icon the item had
        // before. slotEnumIconsChanged() depends on that, because it keeps the items.
        for (int i = 0; i < count; ++i)
            editor->setItemIcon(i, icons.value(i));
    }
};

QT_EDITOR_FACTORY_COMMON(QtEnumEditorFactory)

void QtEnumEditorFactory::linkManager(QtEnumPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtEnumPropertyManager::valueChanged, &QtEnumEditorFactory::slotPropertyChanged,
           &QtEnumPropertyManager::enumNamesChanged, &QtEnumEditorFactory::slotEnumNamesChanged,
           &QtEnumPropertyManager::enumIconsChanged, &QtEnumEditorFactory::slotEnumIconsChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtEnumEditorFactory::slotPropertyDestroyed);
}

// The combo box is filled completely before currentIndexChanged is connected. Adding items to an
// empty box makes item 0 current and signals it; connected earlier, that would overwrite the
// property's value with 0.
QWidget *QtEnumEditorFactory::createEditor(QtEnumPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QComboBox(parent);
    d_ptr->registry.registerEditor(property, editor);
    // The Ignored width keeps long names from widening the column; the popup list cuts them at the
    // right instead.
    editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    editor->view()->setTextElideMode(Qt::ElideRight);
    const QStringList names = manager->enumNames(property);
    editor->addItems(names);
    QtEnumEditorFactoryPrivate::applyIcons(editor, int(names.count()), manager->enumIcons(property));
    // The value of an enumeration property is the position of its name in the list, so it serves
    // directly as the combo box index.
    editor->setCurrentIndex(manager->value(property));
    connect(editor, qOverload<int>(&QComboBox::currentIndexChanged), this, &QtEnumEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtEnumEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtEnumEditorFactory::slotPropertyChanged(QtProperty *property, int value)
{
    d_ptr->updateBlocked(property, [value](QComboBox *editor) { editor->setCurrentIndex(value); });
}

void QtEnumEditorFactory::slotEnumNamesChanged(QtProperty *property, const QStringList &names)
{
    // Without an open editor there is nothing to refresh; createEditor() reads names and icons
    // afresh.
    if (!d_ptr->hasEditors(property))
        return;
    QtEnumPropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    // The icons are fetched as well because clear() removes them along with the items.
    const QMap<int, QIcon> icons = manager->enumIcons(property);
    d_ptr->updateBlocked(property, [&](QComboBox *editor) {
        // Clearing moves the index to -1 and adding items moves it to 0. These steps must not
        // reach slotSetValue(), so the rebuild goes through updateBlocked(), and the manager's
        // value is selected again at the end.
        editor->clear();
        editor->addItems(names);
        QtEnumEditorFactoryPrivate::applyIcons(editor, int(names.count()), icons);
        editor->setCurrentIndex(manager->value(property));
    });
}

void QtEnumEditorFactory::slotEnumIconsChanged(QtProperty *property, const QMap<int, QIcon> &icons)
{
    if (!d_ptr->hasEditors(property))
        return;
    QtEnumPropertyManager *manager = managerOf(property);
    if (!manager)
        return;
    // The items stay as they are, so the icon loop runs over the number of names the manager has
    // now.
    const int count = int(manager->enumNames(property).count());
    d_ptr->updateBlocked(property, [&](QComboBox *editor) {
        QtEnumEditorFactoryPrivate::applyIcons(editor, count, icons);
        editor->setCurrentIndex(manager->value(property));
    });
}

void QtEnumEditorFactory::slotSetValue(int value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------------------- QtCharEdit

QtCharEdit::QtCharEdit(QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_lineEdit);
    layout->setContentsMargins(0, 0, 0, 0);
    // The filter catches the context menu request that goes to the inner line edit.
    m_lineEdit->installEventFilter(this);
    // The line edit only displays the character; keyPressEvent() of this widget does the editing.
    m_lineEdit->setReadOnly(true);
    // A click on the line edit gives the focus to this widget, which is how the key presses get
    // here. A plain QWidget takes no focus by default, so the line edit's policy is copied below.
    m_lineEdit->setFocusProxy(this);
    setFocusPolicy(m_lineEdit->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
}

// Shows the character without emitting valueChanged; keyPressEvent() and slotClearChar() emit it
// themselves for user changes.
void QtCharEdit::setValue(const QChar &value)
{
    if (value == m_value)
        return;
    m_value = value;
    // A string made from a null QChar would have length one, so the empty value needs an empty
    // string of its own.
    m_lineEdit->setText(value.isNull() ? QString() : QString(value));
}

void QtCharEdit::slotClearChar()
{
    if (m_value.isNull())
        return;
    setValue(QChar());
    emit valueChanged(m_value);
}

// The standard menu of the line edit without its shortcuts, headed by
// "Clear Char".
bool QtCharEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o != m_lineEdit || e->type() != QEvent::ContextMenu)
        return QWidget::eventFilter(o, e);

    auto *c = static_cast<QContextMenuEvent *>(e);
    QMenu *menu = m_lineEdit->createStandardContextMenu();
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // event() swallows shortcuts, so the menu drops them too. The key hint after the tab is
        // cut from the text as well: "&Copy\tCtrl+C" has its tab at 5 and becomes "&Copy".
        action->setShortcut(QKeySequence());
        QString actionString = action->text();
        const int pos = int(actionString.lastIndexOf(QLatin1Char('\t')));
        if (pos > 0)
            actionString.truncate(pos);
        action->setText(actionString);
    }
    // The first standard action is the anchor: "Clear Char" goes before it, then the separator
    // goes between the two. With no actions the anchor is null and both are appended.
    QAction *actionBefore = actions.isEmpty() ? nullptr : actions.first();
    auto *clearAction = new QAction(tr("Clear Char"), menu);
    menu->insertAction(actionBefore, clearAction);
    menu->insertSeparator(actionBefore);
    clearAction->setEnabled(!m_value.isNull());
    connect(clearAction, &QAction::triggered, this, &QtCharEdit::slotClearChar);
    menu->exec(c->globalPos());
    // The caller owns the menu from createStandardContextMenu(); deleting it also deletes
    // clearAction, its child.
    delete menu;
    e->accept();
    // Returning true keeps the line edit from opening its own menu after this one.
    return true;
}

void QtCharEdit::focusInEvent(QFocusEvent *e)
{
    // The real focus stays with this widget, so the line edit is sent the event by hand to look
    // focused. Selecting all marks the character that the next key will replace.
    QCoreApplication::sendEvent(m_lineEdit, e);
    m_lineEdit->selectAll();
    QWidget::focusInEvent(e);
}

void QtCharEdit::focusOutEvent(QFocusEvent *e)
{
    QCoreApplication::sendEvent(m_lineEdit, e);
    QWidget::focusOutEvent(e);
}

// Each printable key replaces the character instead of adding to it. With "a" shown, typing "b"
// stores "b" and emits valueChanged, while typing "a" again changes nothing.
void QtCharEdit::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_Super_L:
        break;
    default: {
        const QString text = e->text();
        // Keys without text, and characters that need two UTF-16 units, do not fit a single QChar
        // and are dropped.
        if (text.size() != 1)
            break;
        const QChar c = text.at(0);
        // Control characters, such as those from Escape or Backspace, are not printable and leave
        // the value alone.
        if (!c.isPrint() || c == m_value)
            break;
        m_value = c;
        m_lineEdit->setText(QString(c));
        e->accept();
        emit valueChanged(m_value);
        break;
    }
    }
    // Ignored keys are accepted too, so Return or Escape does not travel on to the parent widget.
    e->accept();
}

// Shortcuts and key releases stop here, so that while the editor has focus
// every key reaches it as a key press.
bool QtCharEdit::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Shortcut:
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // firing the shortcut it matches.
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        e->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(e);
}
