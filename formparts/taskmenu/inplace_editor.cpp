/*
 * Puts a text editor on top of a widget in the form and writes its text back to one of the
 * widget's properties. TaskMenuInlineEditor::editText() finds the form window and the property,
 * opens an InPlaceEditor over editArea(), and then feeds textChanged into updateText().
 * InPlaceWidgetHelper filters the events of both widgets, so the editor follows a resize and
 * closes on Escape. The property is written on each textChanged, so closing only ends the editing
 * and restores no earlier text. A selection change also ends it.
 */
#include "inplace_editor.h"

#include "formwindow.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"

#include <QtCore/QMetaProperty>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolButton>

namespace qdesigner_internal {

// ---------------------------------------------------------------- helper

InPlaceWidgetHelper::InPlaceWidgetHelper(QWidget *editor, QWidget *widget, QDesignerFormWindowInterface *formWindow)
    : m_editor(editor), m_widget(widget), m_noChildEvent(widget->testAttribute(Qt::WA_NoChildEventsForParent)),
      m_sizeOffset(QSize(-1, -1))
{
    // close() ends the editing on Escape and on editingFinished; this attribute makes it delete
    // the editor as well.
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->setParent(widget->window());
    m_widget->installEventFilter(this);
    m_editor->installEventFilter(this);
    if (QWidget *mainContainer = formWindow ? formWindow->mainContainer() : nullptr)
        connect(m_editor, &QObject::destroyed, mainContainer, qOverload<>(&QWidget::setFocus));
}

InPlaceWidgetHelper::~InPlaceWidgetHelper()
{
    // Gives the widget back the attribute value found at construction.
    if (m_widget)
        m_widget->setAttribute(Qt::WA_NoChildEventsForParent, m_noChildEvent);
}

// Looks for the widget's own alignment property first, by name, so it works for a widget of any
// class; without one, push and tool buttons are centred and the rest is justified.
Qt::Alignment InPlaceWidgetHelper::textAlignment() const
{
    const QMetaObject *meta = m_widget->metaObject();
    const int index = meta->indexOfProperty("alignment");
    if (index != -1)
        return Qt::Alignment(meta->property(index).read(m_widget).toInt());
    if (qobject_cast<const QPushButton *>(m_widget) || qobject_cast<const QToolButton *>(m_widget))
        return Qt::AlignHCenter;
    return Qt::AlignJustify;
}

// The two widgets can have different parents, so the position goes through global coordinates into
// those of the editor's parent.
QPoint InPlaceWidgetHelper::widgetPos() const
{
    QPoint pos = m_widget->pos();
    if (QWidget *parent = m_widget->parentWidget())
        pos = parent->mapToGlobal(pos);
    if (QWidget *editorParent = m_editor->parentWidget())
        pos = editorParent->mapFromGlobal(pos);
    return pos;
}

bool InPlaceWidgetHelper::eventFilter(QObject *object, QEvent *e)
{
    if (object == m_widget) {
        if (e->type() == QEvent::Resize) {
            const auto *event = static_cast<const QResizeEvent *>(e);
            // With an editor 10 smaller each way than its widget, a resize to 200 x 40 gives 190 x
            // 30.
            m_editor->setGeometry(QRect(widgetPos() + m_posOffset, event->size() + m_sizeOffset));
        }
        return QObject::eventFilter(object, e);
    }
    if (object == m_editor) {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Accepting the override makes Escape arrive as the key press handled below instead of
            // firing a shortcut.
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
                e->accept();
                return false;
            }
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
                e->accept();
                m_editor->close();
                return true;
            }
            break;
        case QEvent::Show:
            // Measured when the editor is shown; later resizes keep these distances.
            m_posOffset = m_editor->geometry().topLeft() - widgetPos();
            m_sizeOffset = m_editor->size() - m_widget->size();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(object, e);
}

// ---------------------------------------------------------------- editor

InPlaceEditor::InPlaceEditor(QWidget *widget, TextPropertyValidationMode validationMode,
                             QDesignerFormWindowInterface *formWindow, const QString &text, const QRect &r)
    : TextPropertyEditor(widget, InPlaceEmbedding, validationMode),
      m_InPlaceWidgetHelper(this, widget, formWindow)
{
    setAlignment(m_InPlaceWidgetHelper.textAlignment());
    setObjectName(QStringLiteral("__qt__passive_m_editor"));
    setText(text);
    selectAll();
    // r is in the widget's coordinates, while the editor's parent is the window, set by the
    // helper. This has to come before show(), where the helper takes its offsets from the
    // geometry.
    setGeometry(QRect(widget->mapTo(widget->window(), r.topLeft()), r.size()));
    setFocus(Qt::OtherFocusReason);
    show();
    connect(this, &TextPropertyEditor::editingFinished, this, &QWidget::close);
}

InPlaceEditor::~InPlaceEditor()
{
    // The line edit loses the focus while the widget is torn down; its
    // signals must not reach this editor then.
    const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits)
        edit->blockSignals(true);
}

// ---------------------------------------------------------------- starter

TaskMenuInlineEditor::TaskMenuInlineEditor(QWidget *w, TextPropertyValidationMode vm, const QString &property,
                                           QObject *parent)
    : QObject(parent), m_vm(vm), m_property(property), m_widget(w)
{
}

// Returns without opening an editor if the widget, its form window or the property is missing.
void TaskMenuInlineEditor::editText()
{
    if (!m_widget)
        return;
    m_formWindow = QDesignerFormWindowInterface::findFormWindow(m_widget.data());
    if (!m_formWindow)
        return;
    m_managed = m_formWindow->isManaged(m_widget);
    // editText() can run many times on the same object; UniqueConnection keeps the requests from
    // piling up connections.
    connect(m_formWindow.data(), &QDesignerFormWindowInterface::selectionChanged, this,
            &TaskMenuInlineEditor::updateSelection, Qt::UniqueConnection);

    QDesignerFormEditorInterface *core = m_formWindow->core();
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(core ? core->extensionManager() : nullptr,
                                                                  m_widget.data());
    const int index = sheet ? sheet->indexOf(m_property) : -1;
    if (index == -1)
        return;
    m_value = sheet->property(index).toString();

    m_editor = new InPlaceEditor(m_widget, m_vm, m_formWindow, m_value, editArea());
    // Connected after the constructor has set the initial text, so that first setText() does not
    // reach updateText().
    connect(m_editor.data(), &TextPropertyEditor::textChanged, this, &TaskMenuInlineEditor::updateText);
}

void TaskMenuInlineEditor::updateText(const QString &text)
{
    m_value = text;
    if (!m_formWindow || !m_widget)
        return;
    QDesignerFormWindowCursorInterface *cursor = m_formWindow->cursor();
    if (!cursor)
        return;
    if (m_managed)
        cursor->setProperty(m_property, QVariant(m_value));
    else
        cursor->setWidgetProperty(m_widget, m_property, QVariant(m_value));
}

// deleteLater() keeps the editor alive until control is back in the event loop, so a selection
// change raised while it handles an event does not delete it under its own code.
void TaskMenuInlineEditor::updateSelection()
{
    if (m_editor)
        m_editor->deleteLater();
}

// ---------------------------------------------------------------- buttons

namespace {

// The area is in the button's own coordinates. The style's push button rule is used for each kind
// of button; a non-button gives its whole rectangle and null an empty one.
QRect buttonContentsArea(QWidget *w)
{
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button)
        return w ? w->rect() : QRect();
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

} // namespace

ButtonTextTaskMenuInlineEditor::ButtonTextTaskMenuInlineEditor(QWidget *button, QObject *parent)
    : TaskMenuInlineEditor(button, MultiLineValidation, QStringLiteral("text"), parent)
{
}

QRect ButtonTextTaskMenuInlineEditor::editArea() const
{
    return buttonContentsArea(widget());
}

LinkDescriptionTaskMenuInlineEditor::LinkDescriptionTaskMenuInlineEditor(QWidget *button, QObject *parent)
    : TaskMenuInlineEditor(button, MultiLineValidation, QStringLiteral("description"), parent)
{
}

QRect LinkDescriptionTaskMenuInlineEditor::editArea() const
{
    return buttonContentsArea(widget());
}

} // namespace qdesigner_internal
