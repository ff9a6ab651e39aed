/*
 * Changes a text property of a widget from its task menu. The path runs from the widget to its
 * form window, reads the current text through the property sheet, lets the user edit it in a
 * dialog, and hands a changed text to setProperty(). That collects the objects concerned and
 * pushes one command on the form window's undo stack. The private object holds the widget and the
 * two separators that taskActions() returns.
 */
#include "qdesigner_taskmenu.h"

#include "plaintexteditor.h"
#include "qabstractextension.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_propertycommand.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "qhmiproperty.h"

#include <QtCore/QPointer>
#include <QtCore/QtDebug>
#include <QtGui/QAction>
#include <QtGui/QUndoStack>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

class QDesignerTaskMenuPrivate
{
public:
    // The parent owns both separators and the destructor does not delete them, so it must not be
    // null here; the task menu passes itself when it has none.
    QDesignerTaskMenuPrivate(QWidget *widget, QObject *parent)
        : m_widget(widget), m_separator(new QAction(parent)), m_separator2(new QAction(parent))
    {
        m_separator->setSeparator(true);
        m_separator2->setSeparator(true);
    }

    // Turns null when the widget is destroyed, which formWindow() tests before searching.
    const QPointer<QWidget> m_widget;
    QAction *m_separator;
    QAction *m_separator2;
};

// The separators belong to the parent (the extension factory); without
// one they belong to the task menu, so that they are not lost.
QDesignerTaskMenu::QDesignerTaskMenu(QWidget *widget, QObject *parent)
    : QObject(parent), d(new QDesignerTaskMenuPrivate(widget, parent ? parent : this))
{
}

QDesignerTaskMenu::~QDesignerTaskMenu()
{
    delete d;
}

QWidget *QDesignerTaskMenu::widget() const
{
    return d->m_widget;
}

QDesignerFormWindowInterface *QDesignerTaskMenu::formWindow() const
{
    return d->m_widget ? QDesignerFormWindowInterface::findFormWindow(d->m_widget.data()) : nullptr;
}

QAction *QDesignerTaskMenu::createSeparator()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    return separator;
}

QList<QAction *> QDesignerTaskMenu::taskActions() const
{
    return { d->m_separator, d->m_separator2 };
}

QList<QObject *> QDesignerTaskMenu::applicableObjects(const QDesignerFormWindowInterface *fw, PropertyMode pm) const
{
    QList<QObject *> rc;
    QWidget *w = d->m_widget;
    // The task menu's own widget comes first and is included even when it is not selected. With no
    // form window or no object inspector it remains the only entry.
    rc.append(w);
    if (pm == CurrentWidgetMode || !fw)
        return rc;

    QDesignerFormEditorInterface *core = fw->core();
    auto *objectInspector = qobject_cast<QDesignerObjectInspector *>(core ? core->objectInspector() : nullptr);
    if (!objectInspector)
        return rc;
    Selection selection;
    objectInspector->getSelection(selection);
    // The widget's own kind decides the list, so managed and unmanaged widgets never mix in one
    // command. If this widget, A and B are managed and selected, the result is this widget, A, B.
    const QList<QWidget *> &candidates = fw->isManaged(w) ? selection.managedWidgets : selection.unmanagedWidgets;
    for (QWidget *candidate : candidates) {
        // The widget is already at the front; a second entry would list it twice for the command.
        if (candidate != w)
            rc.append(candidate);
    }
    return rc;
}

void QDesignerTaskMenu::setProperty(QDesignerFormWindowInterface *fw, PropertyMode pm, const QString &name,
                                    const QVariant &newValue)
{
    auto *cmd = new SetPropertyCommand(fw);
    // push() takes ownership of the command and runs its redo() at once, which is what applies the
    // value. A command whose init() fails never reaches the stack, so it is deleted here.
    if (cmd->init(applicableObjects(fw, pm), name, newValue, d->m_widget, true)) {
        fw->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug().noquote() << QStringLiteral("Unable to set property \"%1\".").arg(name);
    }
}

void QDesignerTaskMenu::changeTextProperty(const QString &propertyName, const QString &windowTitle, PropertyMode pm,
                                           Qt::TextFormat desiredFormat)
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw)
        return;
    QDesignerFormEditorInterface *core = fw->core();
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(core ? core->extensionManager() : nullptr,
                                                                  d->m_widget.data());
    // A widget without a property sheet is treated like an unknown property: both give -1, and the
    // call ends with a debug message.
    const int index = sheet ? sheet->indexOf(propertyName) : -1;
    if (index == -1) {
        qDebug().noquote() << QStringLiteral("** WARNING Invalid property \"%1\" passed to changeTextProperty!")
                                  .arg(propertyName);
        return;
    }
    // An HMI property shows its value's text.
    const QVariant value = sheet->property(index);
    // The wrapper type is tested first because the text lies in its value member, not in the
    // variant itself.
    const QString oldText = value.metaType() == QMetaType::fromType<QHmiProperty>()
        ? value.value<QHmiProperty>().value.toString()
        : value.toString();
    // Any other format ends here, with no dialog and no change.
    if (desiredFormat != Qt::PlainText)
        return;

    PlainTextEditorDialog dialog(core, fw);
    if (!windowTitle.isEmpty())
        dialog.setWindowTitle(windowTitle);
    // The dialog shows the text in the widget's own font.
    dialog.setDefaultFont(d->m_widget->font());
    dialog.setText(oldText);
    if (dialog.showDialog() != QDialog::Accepted)
        return;
    const QString newText = dialog.text();
    // Accepting the text unchanged adds no undo step. The comparison uses this widget's text
    // alone, so in multi-selection mode the other widgets then keep their texts even where these
    // differ.
    if (newText != oldText)
        setProperty(fw, pm, propertyName, QVariant(newText));
}

} // namespace qdesigner_internal
