/*
 * Carries out the button-group part of a form editor's context menus: it groups, regroups and
 * ungroups selected buttons as undoable commands. ButtonTaskMenu reads the cursor's selection
 * whenever taskActions() is asked for, rebuilds its submenus from it, and its slots turn a
 * triggered action into commands pushed on the form window's command history. Pushing runs redo(),
 * so an init() only prepares a command and the grouping changes in redo() and undo(). Create and
 * break are each other's reverse, as are add and remove. A group belongs to the form only while
 * the meta database holds it.
 */
#include "button_taskmenu.h"

#include "formwindow.h"
#include "formwindowbase.h"
#include "inplace_editor.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QUndoStack>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCommandLinkButton>
#include <QtWidgets/QMenu>

namespace {

QString commandTr(const char *text)
{
    return QCoreApplication::translate("Command", text);
}

} // namespace

namespace qdesigner_internal {

// ---------------------------------------------------------------- commands

ButtonGroupCommand::ButtonGroupCommand(const QString &description, QDesignerFormWindowInterface *formWindow)
    : QDesignerFormWindowCommand(description, formWindow)
{
}

// Has to run before redo() or undo(), whose group operations return at once without a group. Those
// operations walk the QPointer list, because a button can be deleted while the command sits in the
// history; its entry then turns null and is skipped.
void ButtonGroupCommand::initialize(const QList<QAbstractButton *> &buttons, QButtonGroup *group)
{
    m_buttonList = buttons;
    m_buttonPointers.clear();
    for (QAbstractButton *b : buttons)
        m_buttonPointers.append(b);
    m_buttonGroup = group;
}

void ButtonGroupCommand::addButtonsToGroup()
{
    if (!m_buttonGroup)
        return;
    for (const QPointer<QAbstractButton> &b : std::as_const(m_buttonPointers)) {
        if (b)
            m_buttonGroup->addButton(b);
    }
}

void ButtonGroupCommand::removeButtonsFromGroup()
{
    if (!m_buttonGroup)
        return;
    for (const QPointer<QAbstractButton> &b : std::as_const(m_buttonPointers)) {
        if (b)
            m_buttonGroup->removeButton(b);
    }
}

// Called last by createButtonGroup() and breakButtonGroup(), so the inspector is handed the form
// window once membership and registration have both changed. A missing core or inspector is
// tolerated.
void ButtonGroupCommand::refreshInspector()
{
    QDesignerFormEditorInterface *c = core();
    if (QDesignerObjectInspectorInterface *inspector = c ? c->objectInspector() : nullptr)
        inspector->setFormWindow(formWindow());
}

// The forward half of creating and the way back from breaking: the same group object is registered
// and refilled, so other commands in the history that point to it still mean the group in use.
void ButtonGroupCommand::createButtonGroup()
{
    QDesignerFormEditorInterface *c = core();
    if (!m_buttonGroup || !c)
        return;
    // Without this item formButtonGroups() would skip the group, and the assign menu would not
    // offer it.
    c->metaDataBase()->add(m_buttonGroup);
    addButtonsToGroup();
    refreshInspector();
}

void ButtonGroupCommand::breakButtonGroup()
{
    QDesignerFormEditorInterface *c = core();
    QDesignerFormWindowInterface *fw = formWindow();
    if (!m_buttonGroup || !c || !fw)
        return;
    // The group shown in the property editor gives way to its buttons.
    QDesignerPropertyEditorInterface *editor = c->propertyEditor();
    if (editor && editor->object() == m_buttonGroup.data()) {
        fw->clearSelection(false);
        for (const QPointer<QAbstractButton> &b : std::as_const(m_buttonPointers)) {
            if (b)
                fw->selectWidget(b, true);
        }
    }
    removeButtonsFromGroup();
    // The signal goes out before the meta database drops the item, so a receiver can still look
    // the group up there.
    if (qobject_cast<FormWindowBase *>(fw))
        emit fw->objectRemoved(m_buttonGroup);
    c->metaDataBase()->remove(m_buttonGroup);
    refreshInspector();
}

// Gives only the inner quotes: b1 and b2 become b1', 'b2, and the '%1' in the callers' texts adds
// the outer pair. An empty list gives an empty string.
QString ButtonGroupCommand::nameList(const QList<QAbstractButton *> &buttons)
{
    // The command texts put the list between quotes: 'b1', 'b2'.
    QStringList names;
    for (const QAbstractButton *b : buttons)
        names.append(b->objectName());
    return names.join(QStringLiteral("', '"));
}

CreateButtonGroupCommand::CreateButtonGroupCommand(QDesignerFormWindowInterface *formWindow)
    : ButtonGroupCommand(commandTr("Create button group"), formWindow)
{
}

// m_registered is false for a command that was never run and for one that was undone last, and
// then the command has to free the group. group() reads a QPointer, so if the main container has
// already deleted its child this deletes null, which does nothing.
CreateButtonGroupCommand::~CreateButtonGroupCommand()
{
    // A group that is not on the screen when its command goes is nobody's.
    if (!m_registered)
        delete group();
}

// Creates the group object, with a name no other registered group of the form has, but leaves it
// empty and unregistered until redo(). Returns false without creating anything when there are no
// buttons or no main container.
bool CreateButtonGroupCommand::init(const QList<QAbstractButton *> &bl)
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (bl.isEmpty() || !fw || !fw->mainContainer())
        return false;
    // The parent matters: formButtonGroups() searches the direct children of the main container.
    auto *buttonGroup = new QButtonGroup(fw->mainContainer());
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    fw->ensureUniqueObjectName(buttonGroup);
    // The form's own check does not count the groups of the screen.
    const QList<QButtonGroup *> groups = ButtonTaskMenu::formButtonGroups(fw);
    auto taken = [&](const QString &name) {
        for (const QButtonGroup *g : groups) {
            if (g->objectName() == name)
                return true;
        }
        return false;
    };
    // Candidates count up from the first name until both checks accept one. If base is buttonGroup
    // and the form already has groups buttonGroup and buttonGroup_2, the loop stops at
    // buttonGroup_3, provided makeNameUnique() accepts it.
    const QString base = buttonGroup->objectName();
    QString name = base;
    for (int n = 2; taken(name) || !makeNameUnique(fw, buttonGroup, name, false); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    buttonGroup->setObjectName(name);
    initialize(bl, buttonGroup);
    return true;
}

void CreateButtonGroupCommand::redo()
{
    createButtonGroup();
    m_registered = true;
}

void CreateButtonGroupCommand::undo()
{
    breakButtonGroup();
    m_registered = false;
}

BreakButtonGroupCommand::BreakButtonGroupCommand(QDesignerFormWindowInterface *formWindow)
    : ButtonGroupCommand(commandTr("Break button group"), formWindow)
{
}

// Takes every current member as the button list, so that undo() can put the whole group together
// again. The members are read once here, before redo() empties the group.
bool BreakButtonGroupCommand::init(QButtonGroup *group)
{
    if (!group)
        return false;
    initialize(group->buttons(), group);
    setText(commandTr("Break button group '%1'").arg(group->objectName()));
    return true;
}

void BreakButtonGroupCommand::redo()
{
    breakButtonGroup();
}

void BreakButtonGroupCommand::undo()
{
    createButtonGroup();
}

AddButtonsToGroupCommand::AddButtonsToGroupCommand(QDesignerFormWindowInterface *formWindow)
    : ButtonGroupCommand(commandTr("Add buttons to group"), formWindow)
{
}

// Expects buttons that are in no group, since undo() only takes them out of this one;
// ButtonTaskMenu::addToGroup() pushes a removing command first when they have a group.
void AddButtonsToGroupCommand::init(const QList<QAbstractButton *> &bl, QButtonGroup *group)
{
    initialize(bl, group);
    setText(commandTr("Add '%1' to '%2'").arg(nameList(bl), group ? group->objectName() : QString()));
}

void AddButtonsToGroupCommand::redo()
{
    addButtonsToGroup();
}

void AddButtonsToGroupCommand::undo()
{
    removeButtonsFromGroup();
}

RemoveButtonsFromGroupCommand::RemoveButtonsFromGroupCommand(QDesignerFormWindowInterface *formWindow)
    : ButtonGroupCommand(commandTr("Remove buttons from group"), formWindow)
{
}

// All buttons have to share the group of the first one, because undo() adds the whole list to that
// group.
bool RemoveButtonsFromGroupCommand::init(const QList<QAbstractButton *> &bl)
{
    if (bl.isEmpty())
        return false;
    QButtonGroup *group = bl.first()->group();
    // At least one member has to stay: of a group of three, two buttons are accepted and three are
    // refused. Emptying a group is the work of BreakButtonGroupCommand.
    if (!group || bl.size() >= group->buttons().size())
        return false;
    initialize(bl, group);
    setText(commandTr("Remove '%1' from '%2'").arg(nameList(bl), group->objectName()));
    return true;
}

void RemoveButtonsFromGroupCommand::redo()
{
    removeButtonsFromGroup();
}

void RemoveButtonsFromGroupCommand::undo()
{
    addButtonsToGroup();
}

// ---------------------------------------------------------------- group menu

ButtonGroupMenu::ButtonGroupMenu(QObject *parent)
    : QObject(parent), m_selectGroupAction(new QAction(tr("Select members"), this)),
      m_breakGroupAction(new QAction(tr("Break"), this))
{
    connect(m_breakGroupAction, &QAction::triggered, this, &ButtonGroupMenu::breakGroup);
    connect(m_selectGroupAction, &QAction::triggered, this, &ButtonGroupMenu::selectGroup);
}

// Has to be called before the actions are used, as the slots work on whatever was set last. A null
// group disables both actions; the QPointers turn null if an object goes away between showing the
// menu and triggering an action.
void ButtonGroupMenu::setContext(QDesignerFormWindowInterface *formWindow, QButtonGroup *group,
                                 QAbstractButton *currentButton)
{
    m_formWindow = formWindow;
    m_buttonGroup = group;
    m_currentButton = currentButton;
    const bool canChange = group != nullptr;
    m_selectGroupAction->setEnabled(canChange);
    m_breakGroupAction->setEnabled(canChange);
}

void ButtonGroupMenu::selectGroup()
{
    if (!m_formWindow || !m_buttonGroup)
        return;
    const QList<QAbstractButton *> buttons = m_buttonGroup->buttons();
    m_formWindow->clearSelection(false);
    // With members b1, b2, b3 and b2 current, the order of selection is b1, b3, b2.
    for (QAbstractButton *b : buttons) {
        if (b != m_currentButton)
            m_formWindow->selectWidget(b, true);
    }
    // The current button is selected last, so that it becomes current.
    if (m_currentButton)
        m_formWindow->selectWidget(m_currentButton, true);
}

void ButtonGroupMenu::breakGroup()
{
    if (!m_formWindow || !m_buttonGroup)
        return;
    auto *cmd = new BreakButtonGroupCommand(m_formWindow);
    if (!cmd->init(m_buttonGroup)) {
        qWarning("** WARNING Failed to initialize BreakButtonGroupCommand!");
        delete cmd;
        return;
    }
    QUndoStack *history = m_formWindow->commandHistory();
    history->beginMacro(cmd->text());
    history->push(cmd);
    history->endMacro();
}

// ---------------------------------------------------------------- group task menu

ButtonGroupTaskMenu::ButtonGroupTaskMenu(QButtonGroup *buttonGroup, QObject *parent)
    : QObject(parent), m_buttonGroup(buttonGroup)
{
    m_taskActions.append(m_menu.breakGroupAction());
    m_taskActions.append(m_menu.selectGroupAction());
}

QAction *ButtonGroupTaskMenu::preferredEditAction() const
{
    return m_menu.selectGroupAction();
}

QList<QAction *> ButtonGroupTaskMenu::taskActions() const
{
    m_menu.setContext(QDesignerFormWindowInterface::findFormWindow(static_cast<QObject *>(m_buttonGroup.data())),
                      m_buttonGroup);
    return m_taskActions;
}

// ---------------------------------------------------------------- button task menu

ButtonTaskMenu::ButtonTaskMenu(QAbstractButton *button, QObject *parent)
    : QDesignerTaskMenu(button, parent), m_assignGroupSubMenu(new QMenu),
      m_assignGroupSubMenuAction(new QAction(tr("Assign to button group"), this)),
      m_currentGroupSubMenu(new QMenu), m_currentGroupSubMenuAction(new QAction(tr("Button group"), this)),
      m_createGroupAction(new QAction(tr("New button group"), this)),
      m_preferredEditAction(new QAction(tr("Change text..."), this)),
      m_removeFromGroupAction(new QAction(tr("None"), this))
{
    connect(m_createGroupAction, &QAction::triggered, this, &ButtonTaskMenu::createGroup);
    auto *textEditor = new ButtonTextTaskMenuInlineEditor(button, this);
    connect(m_preferredEditAction, &QAction::triggered, textEditor, &TaskMenuInlineEditor::editText);
    connect(m_removeFromGroupAction, &QAction::triggered, this, &ButtonTaskMenu::removeFromGroup);

    m_assignGroupSubMenuAction->setMenu(m_assignGroupSubMenu);
    m_currentGroupSubMenu->addAction(m_groupMenu.breakGroupAction());
    m_currentGroupSubMenu->addAction(m_groupMenu.selectGroupAction());
    m_currentGroupSubMenuAction->setMenu(m_currentGroupSubMenu);

    // insertAction() addresses this list by index, so derived menus rely on its order: 0 is the
    // text action, 1 the assign submenu.
    m_taskActions.append(m_preferredEditAction);
    m_taskActions.append(m_assignGroupSubMenuAction);
    m_taskActions.append(m_currentGroupSubMenuAction);
    m_taskActions.append(createSeparator());
}

ButtonTaskMenu::~ButtonTaskMenu()
{
    // The two menus were created without a parent, and an action does not own the menu given to
    // setMenu().
    delete m_assignGroupSubMenu;
    delete m_currentGroupSubMenu;
}

QAbstractButton *ButtonTaskMenu::button() const
{
    return qobject_cast<QAbstractButton *>(widget());
}

QAction *ButtonTaskMenu::preferredEditAction() const
{
    return m_preferredEditAction;
}

void ButtonTaskMenu::insertAction(int index, QAction *a)
{
    m_taskActions.insert(index, a);
}

QList<QAbstractButton *> ButtonTaskMenu::selectedButtons(const QDesignerFormWindowCursorInterface *cursor)
{
    QList<QAbstractButton *> buttons;
    const int count = cursor ? cursor->selectedWidgetCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (auto *b = qobject_cast<QAbstractButton *>(cursor->selectedWidget(i)))
            buttons.append(b);
    }
    return buttons;
}

QList<QButtonGroup *> ButtonTaskMenu::formButtonGroups(const QDesignerFormWindowInterface *formWindow)
{
    QList<QButtonGroup *> groups;
    const QWidget *mainContainer = formWindow ? formWindow->mainContainer() : nullptr;
    QDesignerMetaDataBaseInterface *mdb = formWindow && formWindow->core() ? formWindow->core()->metaDataBase()
                                                                             : nullptr;
    if (!mainContainer || !mdb)
        return groups;
    for (QObject *child : mainContainer->children()) {
        if (child->isWidgetType())
            continue;
        if (auto *group = qobject_cast<QButtonGroup *>(child)) {
            // A broken group stays a child of the main container for undo; its missing item keeps
            // it off the list.
            if (mdb->item(group))
                groups.append(group);
        }
    }
    return groups;
}

// Sorts the selection by its buttons' common group: two buttons in one group are grouped, two in
// none are ungrouped, and one of each, or any non-button, is other. *ptrToGroup is written only
// for the first two results, so callers start it at null.
ButtonTaskMenu::SelectionType ButtonTaskMenu::selectionType(const QDesignerFormWindowCursorInterface *cursor,
                                                            QButtonGroup **ptrToGroup)
{
    const int count = cursor ? cursor->selectedWidgetCount() : 0;
    if (!count)
        return OtherSelection;
    QButtonGroup *commonGroup = nullptr;
    for (int i = 0; i < count; ++i) {
        auto *button = qobject_cast<QAbstractButton *>(cursor->selectedWidget(i));
        if (!button)
            return OtherSelection;
        QButtonGroup *group = button->group();
        if (i == 0)
            commonGroup = group;
        else if (group != commonGroup)
            return OtherSelection;
    }
    *ptrToGroup = commonGroup;
    return commonGroup ? GroupedButtonSelection : UngroupedButtonSelection;
}

bool ButtonTaskMenu::refreshAssignMenu(const QDesignerFormWindowInterface *fw, int buttonCount, SelectionType st,
                                       QButtonGroup *currentGroup) const
{
    // The actions that name a group are children of the submenu, so clear() deletes them, while
    // the create and remove actions belong to this object and survive for reuse.
    delete m_assignActionGroup;
    m_assignActionGroup = nullptr;
    m_assignGroupSubMenu->clear();
    if (st == OtherSelection)
        return false;

    const bool canAddGroup = buttonCount > 1;
    m_createGroupAction->setEnabled(canAddGroup);
    if (canAddGroup)
        m_assignGroupSubMenu->addAction(m_createGroupAction);

    const QList<QButtonGroup *> groups = formButtonGroups(fw);
    // True only if some group other than the current one exists, so no separator is added for an
    // empty section.
    if (groups.size() > 1 || (groups.size() == 1 && groups.first() != currentGroup)) {
        if (!m_assignGroupSubMenu->isEmpty())
            m_assignGroupSubMenu->addSeparator();
        m_assignActionGroup = new QActionGroup(const_cast<ButtonTaskMenu *>(this));
        connect(m_assignActionGroup, &QActionGroup::triggered, this, &ButtonTaskMenu::addToGroup);
        for (QButtonGroup *group : groups) {
            if (group == currentGroup)
                continue;
            auto *a = new QAction(group->objectName(), m_assignGroupSubMenu);
            a->setData(QVariant::fromValue(group));
            m_assignActionGroup->addAction(a);
            m_assignGroupSubMenu->addAction(a);
        }
    }

    const bool canRemove = st == GroupedButtonSelection;
    m_removeFromGroupAction->setEnabled(canRemove);
    if (canRemove) {
        if (!m_assignGroupSubMenu->isEmpty())
            m_assignGroupSubMenu->addSeparator();
        m_assignGroupSubMenu->addAction(m_removeFromGroupAction);
    }
    return !m_assignGroupSubMenu->isEmpty();
}

// The assign submenu is refilled here and nowhere else, so what it shows matches the selection at
// the time of this call.
QList<QAction *> ButtonTaskMenu::taskActions() const
{
    QDesignerFormWindowInterface *fw = formWindow();
    QDesignerFormWindowCursorInterface *cursor = fw ? fw->cursor() : nullptr;
    QButtonGroup *buttonGroup = nullptr;
    const SelectionType st = selectionType(cursor, &buttonGroup);
    m_groupMenu.setContext(fw, buttonGroup, button());
    const int count = cursor ? cursor->selectedWidgetCount() : 0;
    m_assignGroupSubMenuAction->setVisible(refreshAssignMenu(fw, count, st, buttonGroup));
    if (st == GroupedButtonSelection) {
        m_currentGroupSubMenuAction->setText(tr("Button group '%1'").arg(buttonGroup->objectName()));
        m_currentGroupSubMenuAction->setVisible(true);
    } else {
        m_currentGroupSubMenuAction->setVisible(false);
    }
    return m_taskActions + QDesignerTaskMenu::taskActions();
}

// The remaining number decides: taking two from a group of four leaves two, so they are removed;
// taking two from three would leave one, so the group is broken. Returns null for an empty list,
// ungrouped buttons or a failed init(); otherwise the caller owns the command until it is pushed.
QUndoCommand *ButtonTaskMenu::createRemoveButtonsCommand(QDesignerFormWindowInterface *fw,
                                                         const QList<QAbstractButton *> &bl) const
{
    QButtonGroup *group = bl.isEmpty() ? nullptr : bl.first()->group();
    if (!group)
        return nullptr;
    // Fewer than two buttons left: the whole group goes.
    if (bl.size() < group->buttons().size() - 1) {
        auto *cmd = new RemoveButtonsFromGroupCommand(fw);
        if (!cmd->init(bl)) {
            qWarning("** WARNING Failed to initialize RemoveButtonsFromGroupCommand!");
            delete cmd;
            return nullptr;
        }
        return cmd;
    }
    auto *cmd = new BreakButtonGroupCommand(fw);
    if (!cmd->init(group)) {
        qWarning("** WARNING Failed to initialize BreakButtonGroupCommand!");
        delete cmd;
        return nullptr;
    }
    return cmd;
}

// The caller owns *removeCmd and has to push or delete it. Only the first button's group is looked
// at, which is enough because the menu offers regrouping only when all selected buttons share one
// group or none.
bool ButtonTaskMenu::prepareRegrouping(QDesignerFormWindowInterface *fw, QList<QAbstractButton *> *bl,
                                       QUndoCommand **removeCmd) const
{
    *removeCmd = nullptr;
    if (!fw)
        return false;
    *bl = selectedButtons(fw->cursor());
    if (bl->isEmpty())
        return false;
    // Buttons that are in a group leave it first.
    if (bl->first()->group()) {
        *removeCmd = createRemoveButtonsCommand(fw, *bl);
        if (!*removeCmd)
            return false;
    }
    return true;
}

void ButtonTaskMenu::createGroup()
{
    QDesignerFormWindowInterface *fw = formWindow();
    QList<QAbstractButton *> bl;
    QUndoCommand *removeCmd = nullptr;
    if (!prepareRegrouping(fw, &bl, &removeCmd))
        return;
    auto *createCmd = new CreateButtonGroupCommand(fw);
    // Named while the old group is still registered, so the new group does not get its name even
    // if removeCmd breaks the old one.
    if (!createCmd->init(bl)) {
        qWarning("** WARNING Failed to initialize CreateButtonGroupCommand!");
        delete createCmd;
        delete removeCmd;
        return;
    }
    QUndoStack *history = fw->commandHistory();
    // One macro makes this a single undo step. Undo runs backwards: the new group is broken first,
    // then the buttons return to their old group.
    history->beginMacro(createCmd->text());
    if (removeCmd)
        history->push(removeCmd);
    history->push(createCmd);
    history->endMacro();
}

void ButtonTaskMenu::addToGroup(QAction *a)
{
    QButtonGroup *group = a ? a->data().value<QButtonGroup *>() : nullptr;
    QDesignerFormWindowInterface *fw = formWindow();
    QList<QAbstractButton *> bl;
    QUndoCommand *removeCmd = nullptr;
    if (!group || !prepareRegrouping(fw, &bl, &removeCmd))
        return;
    auto *addCmd = new AddButtonsToGroupCommand(fw);
    addCmd->init(bl, group);
    QUndoStack *history = fw->commandHistory();
    // QButtonGroup::addButton() would move the buttons by itself, but undoing addCmd only takes
    // them out; removeCmd is what brings back the old membership.
    if (removeCmd) {
        history->beginMacro(addCmd->text());
        history->push(removeCmd);
        history->push(addCmd);
        history->endMacro();
    } else {
        history->push(addCmd);
    }
}

// A null command, as for an empty or ungrouped selection, leaves the history untouched.
void ButtonTaskMenu::removeFromGroup()
{
    QDesignerFormWindowInterface *fw = formWindow();
    if (!fw)
        return;
    if (QUndoCommand *cmd = createRemoveButtonsCommand(fw, selectedButtons(fw->cursor())))
        fw->commandHistory()->push(cmd);
}

// ---------------------------------------------------------------- command-link button

CommandLinkButtonTaskMenu::CommandLinkButtonTaskMenu(QCommandLinkButton *button, QObject *parent)
    : ButtonTaskMenu(button, parent)
{
    auto *descriptionEditor = new LinkDescriptionTaskMenuInlineEditor(button, this);
    auto *descriptionAction = new QAction(tr("Change description..."), this);
    connect(descriptionAction, &QAction::triggered, descriptionEditor, &TaskMenuInlineEditor::editText);
    // Index 1 puts the description action right after the text action.
    insertAction(1, descriptionAction);
}

} // namespace qdesigner_internal
