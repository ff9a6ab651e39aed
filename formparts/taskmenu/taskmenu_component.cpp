/*
 * Pairs widget classes with the task menus written for them and installs one factory per pair on
 * the extension manager while the component is being constructed. The component keeps no pointer
 * to the factories; they are created with the manager as their parent. A menu comes into being
 * later, when the manager is asked for the identifier on an object that a factory's cast accepts.
 */
#include "taskmenu_component.h"

#include "button_taskmenu.h"
#include "qdesignerformeditorinterface.h"
#include "textedit_taskmenu.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCommandLinkButton>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace qdesigner_internal {

namespace {

using ButtonTaskMenuFactory = ExtensionFactory<QDesignerTaskMenuExtension, QAbstractButton, ButtonTaskMenu>;
using CommandLinkButtonTaskMenuFactory =
    ExtensionFactory<QDesignerTaskMenuExtension, QCommandLinkButton, CommandLinkButtonTaskMenu>;
using ButtonGroupTaskMenuFactory = ExtensionFactory<QDesignerTaskMenuExtension, QButtonGroup, ButtonGroupTaskMenu>;
using TextEditTaskMenuFactory = ExtensionFactory<QDesignerTaskMenuExtension, QTextEdit, TextEditTaskMenu>;
using PlainTextEditTaskMenuFactory = ExtensionFactory<QDesignerTaskMenuExtension, QPlainTextEdit, TextEditTaskMenu>;

} // namespace

TaskMenuComponent::TaskMenuComponent(QDesignerFormEditorInterface *core, QObject *parent)
    : QObject(parent), m_core(core)
{
    QExtensionManager *manager = core ? core->extensionManager() : nullptr;
    if (!manager)
        return;
    const QString iid = QStringLiteral("QDesignerInternalTaskMenuExtension");
    // The factory registered last is asked first.
    ButtonTaskMenuFactory::registerExtension(manager, iid);
    // Has to come after the QAbstractButton factory: a command-link button passes that cast too
    // and gets its own menu only because this factory is asked earlier.
    CommandLinkButtonTaskMenuFactory::registerExtension(manager, iid);
    ButtonGroupTaskMenuFactory::registerExtension(manager, iid);
    TextEditTaskMenuFactory::registerExtension(manager, iid);
    PlainTextEditTaskMenuFactory::registerExtension(manager, iid);
}

TaskMenuComponent::~TaskMenuComponent() = default;

} // namespace qdesigner_internal
