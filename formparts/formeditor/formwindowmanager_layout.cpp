// The layout commands of the form window manager: align, same size, even
// spacing, adjust size and zoom of the active form's selected widgets, each
// one undoable step of "geometry" changes.

#include "formwindowmanager.h"

#include "formeditorhooks.h"
#include "formwindow.h"
#include "qdesigner_command.h"
#include "zoomwidgetform.h"

#include <QtGui/QAction>
#include <QtGui/QUndoStack>

#include <algorithm>
#include <limits>

namespace qdesigner_internal {

namespace {

// The values index alignMacroTexts and are what slotActionAlignWidgets() reads from the data of
// the action that fired, so they must stay contiguous from 0 and keep the order of that table.
enum AlignMode {
    AlignLeft = 0,
    AlignRight = 1,
    AlignTop = 2,
    AlignBottom = 3,
    AlignVCenter = 4,
    AlignHCenter = 5,
    SameWidth = 6,
    SameHeight = 7,
    SameWidthHeight = 8
};

// Indexed by AlignMode. The texts are only marked for translation here; tr() looks them up when
// the command starts.
const char *const alignMacroTexts[] = {
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align left"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align right"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align top"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align bottom"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align vertical center"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Align horizontal center"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Make same width"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Make same height"),
    QT_TRANSLATE_NOOP("qdesigner_internal::FormWindowManager", "Make same width and height"),
};

// A zoomed coordinate: the products are taken in 64 bits and the result is
// kept within the range a widget coordinate can have.
int zoomed(int origin, int value, int percent)
{
    // Multiplying before dividing keeps the fraction until the end, where it is cut off toward the
    // origin: origin 10, value 15 and 50 percent give 10 + 250 / 100 = 12.
    const qint64 v = qint64(origin) + (qint64(value) - origin) * percent / 100;
    return int(std::clamp<qint64>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

} // namespace

void FormWindowManager::slotActionAlignWidgets()
{
    FormWindow *fw = activeForm();
    if (!fw || !fw->currentEditWidget())
        return;
    // Taken by value before any change is pushed, so each selected widget is measured against the
    // same rectangle.
    const QRect reference = fw->currentEditWidget()->geometry();

    // sender() is null when the slot is called directly rather than by a signal, and nothing
    // happens then.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int mode = action->data().toInt();
    // Keeps the index into alignMacroTexts in range, and leaves before beginCommand() so that no
    // step is opened.
    if (mode < AlignLeft || mode > SameWidthHeight)
        return;

    fw->beginCommand(tr(alignMacroTexts[mode]));
    const QList<QWidget *> selection = fw->selectedWidgetList();
    for (QWidget *w : selection) {
        QRect r = w->geometry();
        switch (mode) {
        case AlignLeft:
            r.moveLeft(reference.left());
            break;
        case AlignRight:
            r.moveRight(reference.right());
            break;
        case AlignTop:
            r.moveTop(reference.top());
            break;
        case AlignBottom:
            r.moveBottom(reference.bottom());
            break;
        case AlignVCenter:
            // The centre is halved in whole pixels: a reference from top 10 to bottom 29 gives 39
            // / 2 = 19, and a widget from 50 to 89 goes to 0 to 39.
            r.moveCenter(QPoint((r.left() + r.right()) / 2, (reference.top() + reference.bottom()) / 2));
            break;
        case AlignHCenter:
            r.moveCenter(QPoint((reference.left() + reference.right()) / 2, (r.top() + r.bottom()) / 2));
            break;
        case SameWidth:
            // QRect's right edge is left + width - 1, so carrying over the difference of the edges
            // gives equal widths: a reference from 10 to 109 makes a widget at left 40 end at 139,
            // both 100 wide.
            r.setRight(r.left() + (reference.right() - reference.left()));
            break;
        case SameHeight:
            r.setBottom(r.top() + (reference.bottom() - reference.top()));
            break;
        case SameWidthHeight:
            r.setRight(r.left() + (reference.right() - reference.left()));
            r.setBottom(r.top() + (reference.bottom() - reference.top()));
            break;
        default:
            break;
        }
        fw->pushGeometryChange(w, r);
    }
    fw->endCommand();
}

void FormWindowManager::slotActionSpaceDown()
{
    spaceWidgets(true);
}

void FormWindowManager::slotActionSpaceAcross()
{
    spaceWidgets(false);
}

void FormWindowManager::spaceWidgets(bool down)
{
    FormWindow *fw = activeForm();
    if (!fw)
        return;
    const QList<QWidget *> selection = fw->selectedWidgetList();
    const int n = int(selection.size());
    // Two widgets have none between them to space, and with a single one the gap below would be
    // divided by zero.
    if (n < 3)
        return;

    auto start = [down](const QWidget *w) { return down ? w->geometry().top() : w->geometry().left(); };
    auto end = [down](const QWidget *w) { return down ? w->geometry().bottom() : w->geometry().right(); };

    // By their leading edge; among equal edges, the one taken later first.
    QList<QWidget *> ordered;
    for (QWidget *w : selection) {
        qsizetype i = 0;
        while (i < ordered.size() && start(ordered.at(i)) < start(w))
            ++i;
        ordered.insert(i, w);
    }

    qint64 total = 0;
    for (QWidget *w : selection)
        total += end(w) - start(w);
    // The room between the outer edges less the widgets' own extents, shared by n - 1 gaps. For 0
    // to 19, 30 to 49 and 100 to 119 that is (119 - 0 - 57) / 2 = 31, so the later starts become
    // 50 and 100. A remainder is dropped, and the gap is negative when the extents exceed the
    // room.
    const qint64 gap = (qint64(end(ordered.constLast())) - start(ordered.constFirst()) - total) / (n - 1);

    fw->beginCommand(down ? tr("Space Down") : tr("Space Across"));
    // The first widget stays as the anchor. Each later start builds on the end of the widget
    // before it, read after that one's change was pushed, so the loop has to run in this order.
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        QWidget *w = ordered.at(i);
        QRect r = w->geometry();
        const int newStart = int(std::clamp<qint64>(end(ordered.at(i - 1)) + gap, -QWIDGETSIZE_MAX,
                                                    QWIDGETSIZE_MAX));
        if (down)
            r.moveTop(newStart);
        else
            r.moveLeft(newStart);
        fw->pushGeometryChange(w, r);
    }
    fw->endCommand();
}

void FormWindowManager::slotActionAdjustSizeActivated()
{
    FormWindow *fw = activeForm();
    if (!fw)
        return;
    fw->beginCommand(tr("Adjust Size"));
    QList<QWidget *> selection = fw->selectedWidgetList();
    fw->simplifySelection(&selection);
    // With nothing selected, the form's main container is adjusted instead.
    if (selection.isEmpty() && fw->mainContainer())
        selection.append(fw->mainContainer());
    for (QWidget *w : std::as_const(selection)) {
        auto *cmd = new AdjustWidgetSizeCommand(fw);
        cmd->init(w);
        // One command per widget, pushed between beginCommand() and endCommand() so that a single
        // undo takes all of them back. The undo stack owns a command once it is pushed.
        fw->commandHistory()->push(cmd);
    }
    fw->endCommand();
}

void FormWindowManager::slotActionZoomWidgets()
{
    FormWindow *fw = activeForm();
    if (!fw)
        return;

    // The dialog runs its own event loop, in which the form can go away. The dialog is the form's
    // child and goes with it, so both are watched: a vanished dialog reads as 0 percent, and
    // deleting its null pointer does nothing.
    QPointer<FormWindow> guard(fw);
    QPointer<ZoomWidgetForm> dialog = new ZoomWidgetForm(fw);
    const int result = FormEditorHooks::execDialog(dialog);
    const int percent = dialog ? dialog->zoom() : 0;
    delete dialog.data();
    if (!guard || result != QDialog::Accepted || percent <= 0)
        return;

    const QList<QWidget *> selection = fw->selectedWidgetList();
    int ox = -1;
    int oy = -1;
    if (!selection.isEmpty()) {
        ox = selection.constFirst()->geometry().left();
        oy = selection.constFirst()->geometry().top();
        for (qsizetype i = 1; i < selection.size(); ++i) {
            const QRect g = selection.at(i)->geometry();
            if (ox < 0 || ox > g.left())
                ox = g.left();
            if (oy < 0 || oy > g.top())
                oy = g.top();
        }
    }

    fw->beginCommand(tr("Zoom Widget"));
    for (QWidget *w : selection) {
        const QRect g = w->geometry();
        // The edges are zoomed, not the sizes, so edges that lined up before still do. With origin
        // 10 and 200 percent, left 10 stays and right 109 goes to 10 + 99 * 200 / 100 = 208.
        const QRect r(QPoint(zoomed(ox, g.left(), percent), zoomed(oy, g.top(), percent)),
                      QPoint(zoomed(ox, g.right(), percent), zoomed(oy, g.bottom(), percent)));
        fw->pushGeometryChange(w, r);
    }
    fw->endCommand();
}

} // namespace qdesigner_internal
