/*
 * Walks the window's focus chain and gives the focus to the first widget that passes two tests: it
 * accepts typing at present, and its state and place in the window make it a field. Nothing is
 * stored, so each search sees the window as it is then.
 */
#include "fieldfocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

namespace {

bool takesText(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget)) {
        // The line edit of a spin box or combo box is that box's.
        const QWidget *owner = widget->parentWidget();
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(owner)
            && !qobject_cast<const QComboBox *>(owner);
    }
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

bool isField(const QWidget *widget, const QWidget *window)
{
    // isVisibleTo tells whether the widget would show along with the window, so fields are found
    // before a dialog is shown.
    if (widget->window() != window || !takesText(widget) || !widget->isEnabled() || !widget->isVisibleTo(window)
        || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QToolBar *>(p) || qobject_cast<const QAbstractItemView *>(p))
            return false;
    }
    return true;
}

} // namespace

QWidget *toolwindows::firstField(QWidget *window)
{
    // The focus chain is a ring, so arriving back at window ends the search after one round.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (isField(w, window))
            return w;
    }
    return nullptr;
}

void toolwindows::focusFirstField(QWidget *window)
{
    if (QWidget *field = firstField(window))
        field->setFocus();
}
