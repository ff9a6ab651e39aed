/*
 * Small helpers for the form-editor libraries: warnings, object names, the default edit action of
 * a widget and a guard against repainting.
 */
#include "shared_utils.h"

#include "qabstractextension.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignertaskmenuextension.h"
#include "qextensionmanager.h"

#include <QtCore/QVariant>
#include <QtCore/QtDebug>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

void designerWarning(const QString &message)
{
    // The text is an argument and not the format, so a percent sign in it prints unchanged.
    qWarning("Designer: %s", message.toLocal8Bit().constData());
}

QString qtify(const QString &name)
{
    QString qname = name;
    // The second letter must be a capital for the prefix to go: QWidget loses its Q and ends as
    // widget, while Quit keeps it and ends as quit.
    if (qname.size() > 1 && qname.at(1).category() == QChar::Letter_Uppercase
        && (qname.at(0) == QLatin1Char('Q') || qname.at(0) == QLatin1Char('K'))) {
        qname.remove(0, 1);
    }
    for (qsizetype i = 0; i < qname.size(); ++i) {
        if (qname.at(i).category() != QChar::Letter_Uppercase)
            break;
        qname[i] = qname.at(i).toLower();
    }
    return qname;
}

bool isFormEditorObject(const QObject *object)
{
    return object && object->property("_q_formEditorObject").isValid();
}

namespace {

QAction *actionOf(QDesignerTaskMenuExtension *taskMenu)
{
    if (!taskMenu)
        return nullptr;
    // The extension's own preference wins over the order of its list.
    if (QAction *action = taskMenu->preferredEditAction())
        return action;
    const QList<QAction *> actions = taskMenu->taskActions();
    return actions.isEmpty() ? nullptr : actions.first();
}

} // namespace

QAction *preferredEditAction(QDesignerFormEditorInterface *core, QWidget *managedWidget)
{
    QExtensionManager *manager = core ? core->extensionManager() : nullptr;
    if (!manager)
        return nullptr;
    auto *taskMenu = qt_extension<QDesignerTaskMenuExtension *>(manager, managedWidget);
    // A task menu that exists but offers no action also falls through to the internal one.
    if (QAction *action = actionOf(taskMenu))
        return action;
    auto *internalMenu = qt_extension<QDesignerTaskMenuExtension *>(
        manager, managedWidget, QStringLiteral(PF_IID_INTERNAL_TASKMENU));
    return actionOf(internalMenu);
}

// A guard inside another finds updates already off and records false, so only the outer one
// switches them on again. The widget must not be null and must outlive the guard.
UpdateBlocker::UpdateBlocker(QWidget *w)
    : m_widget(w), m_enabled(w->updatesEnabled() && w->isVisible())
{
    if (m_enabled)
        m_widget->setUpdatesEnabled(false);
}

UpdateBlocker::~UpdateBlocker()
{
    if (m_enabled)
        m_widget->setUpdatesEnabled(true);
}

} // namespace qdesigner_internal
