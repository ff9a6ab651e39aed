/*
 * Offers an action that edits the content of a text edit, either as HTML or as plain text. The
 * constructor chosen by the widget's type fixes the format, the property name and the captions,
 * and the shared setup then builds the action list. Triggering the action leads to editText(),
 * which branches on the format; in both cases the change is requested for the whole selection.
 */
#include "textedit_taskmenu.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "richtexteditor.h"

#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace qdesigner_internal {

TextEditTaskMenu::TextEditTaskMenu(QTextEdit *edit, QObject *parent)
    : QDesignerTaskMenu(edit, parent), m_format(Qt::RichText), m_property(QStringLiteral("html")),
      m_windowTitle(tr("Edit HTML")), m_editTextAction(new QAction(tr("Change HTML..."), this))
{
    initialize();
}

TextEditTaskMenu::TextEditTaskMenu(QPlainTextEdit *edit, QObject *parent)
    : QDesignerTaskMenu(edit, parent), m_format(Qt::PlainText), m_property(QStringLiteral("plainText")),
      m_windowTitle(tr("Edit Text")), m_editTextAction(new QAction(tr("Change Plain Text..."), this))
{
    initialize();
}

TextEditTaskMenu::~TextEditTaskMenu() = default;

void TextEditTaskMenu::initialize()
{
    connect(m_editTextAction, &QAction::triggered, this, &TextEditTaskMenu::editText);
    // The separator comes last in this list because taskActions() puts the base class's actions
    // directly behind it.
    m_taskActions.append(m_editTextAction);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_taskActions.append(separator);
}

QAction *TextEditTaskMenu::preferredEditAction() const
{
    return m_editTextAction;
}

QList<QAction *> TextEditTaskMenu::taskActions() const
{
    return m_taskActions + QDesignerTaskMenu::taskActions();
}

void TextEditTaskMenu::editText()
{
    // Plain text needs no property sheet lookup here; the inherited helper is given the property,
    // the title and the format and does the rest.
    if (m_format != Qt::RichText) {
        changeTextProperty(m_property, m_windowTitle, MultiSelectionMode, m_format);
        return;
    }
    // Rich text goes through the rich-text dialog.
    QDesignerFormWindowInterface *fw = formWindow();
    QDesignerFormEditorInterface *core = fw ? fw->core() : nullptr;
    if (!core)
        return;
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), widget());
    // A missing sheet and an unknown property both end up as -1, so a single test covers them
    // before the index is used.
    const int index = sheet ? sheet->indexOf(m_property) : -1;
    if (index == -1) {
        qDebug().noquote() << QStringLiteral("** WARNING Invalid property \"%1\" passed to editText!").arg(m_property);
        return;
    }
    const QString oldText = sheet->property(index).toString();
    RichTextEditorDialog dialog(core, fw);
    dialog.setWindowTitle(m_windowTitle);
    dialog.setDefaultFont(widget()->font());
    dialog.setText(oldText);
    if (dialog.showDialog() != QDialog::Accepted)
        return;
    const QString newText = dialog.text(Qt::RichText);
    // Accepting the dialog with the text unchanged writes nothing, so the form gets no needless
    // property change.
    if (newText != oldText)
        setProperty(fw, MultiSelectionMode, m_property, QVariant(newText));
}

} // namespace qdesigner_internal
