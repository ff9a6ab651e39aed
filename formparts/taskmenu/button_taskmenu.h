#ifndef BUTTON_TASKMENU_H
#define BUTTON_TASKMENU_H

#include "panelforgecomponents4_global.h"
#include "qdesigner_command.h"
#include "qdesigner_taskmenu.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

class QAction;
class QActionGroup;
class QCommandLinkButton;
class QDesignerFormWindowCursorInterface;
class QDesignerFormWindowInterface;
class QMenu;

namespace qdesigner_internal {

// The base of the undoable changes of a screen's button groups.
class PANELFORGECOMPONENTS4_EXPORT ButtonGroupCommand : public QDesignerFormWindowCommand
{
protected:
    ButtonGroupCommand(const QString &description, QDesignerFormWindowInterface *formWindow);

    void initialize(const QList<QAbstractButton *> &buttons, QButtonGroup *group);

    // The buttons in and out of the group.
    void addButtonsToGroup();
    void removeButtonsFromGroup();
    // The group known to the screen (and listed) or not; the group object
    // itself stays for undo.
    void createButtonGroup();
    void breakButtonGroup();

    static QString nameList(const QList<QAbstractButton *> &buttons);
    QButtonGroup *group() const { return m_buttonGroup; }
    QList<QAbstractButton *> buttons() const { return m_buttonList; }

private:
    void refreshInspector();

    QList<QPointer<QAbstractButton>> m_buttonPointers;
    QList<QAbstractButton *> m_buttonList;
    QPointer<QButtonGroup> m_buttonGroup;
};

class PANELFORGECOMPONENTS4_EXPORT CreateButtonGroupCommand : public ButtonGroupCommand
{
public:
    explicit CreateButtonGroupCommand(QDesignerFormWindowInterface *formWindow);
    ~CreateButtonGroupCommand() override;
    bool init(const QList<QAbstractButton *> &bl);
    void undo() override;
    void redo() override;

private:
    bool m_registered = false;
};

class PANELFORGECOMPONENTS4_EXPORT BreakButtonGroupCommand : public ButtonGroupCommand
{
public:
    explicit BreakButtonGroupCommand(QDesignerFormWindowInterface *formWindow);
    bool init(QButtonGroup *group);
    void undo() override;
    void redo() override;
};

class PANELFORGECOMPONENTS4_EXPORT AddButtonsToGroupCommand : public ButtonGroupCommand
{
public:
    explicit AddButtonsToGroupCommand(QDesignerFormWindowInterface *formWindow);
    void init(const QList<QAbstractButton *> &bl, QButtonGroup *group);
    void undo() override;
    void redo() override;
};

class PANELFORGECOMPONENTS4_EXPORT RemoveButtonsFromGroupCommand : public ButtonGroupCommand
{
public:
    explicit RemoveButtonsFromGroupCommand(QDesignerFormWindowInterface *formWindow);
    bool init(const QList<QAbstractButton *> &bl);
    void undo() override;
    void redo() override;
};

// "Select members" and "Break" for one group.
class PANELFORGECOMPONENTS4_EXPORT ButtonGroupMenu : public QObject
{
    Q_OBJECT
public:
    explicit ButtonGroupMenu(QObject *parent = nullptr);

    void setContext(QDesignerFormWindowInterface *formWindow, QButtonGroup *group = nullptr,
                    QAbstractButton *currentButton = nullptr);

    QAction *selectGroupAction() const { return m_selectGroupAction; }
    QAction *breakGroupAction() const { return m_breakGroupAction; }

private slots:
    void selectGroup();
    void breakGroup();

private:
    QAction *m_selectGroupAction;
    QAction *m_breakGroupAction;
    QPointer<QDesignerFormWindowInterface> m_formWindow;
    QPointer<QButtonGroup> m_buttonGroup;
    QPointer<QAbstractButton> m_currentButton;
};

// The task menu of a button group (from the object inspector).
class PANELFORGECOMPONENTS4_EXPORT ButtonGroupTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    ButtonGroupTaskMenu(QButtonGroup *buttonGroup, QObject *parent = nullptr);

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

private:
    QPointer<QButtonGroup> m_buttonGroup;
    QList<QAction *> m_taskActions;
    mutable ButtonGroupMenu m_menu;
};

class TaskMenuInlineEditor;

// The task menu of a button: its text in place, and its button group.
class PANELFORGECOMPONENTS4_EXPORT ButtonTaskMenu : public QDesignerTaskMenu
{
    Q_OBJECT
public:
    enum SelectionType { OtherSelection = 0, UngroupedButtonSelection = 1, GroupedButtonSelection = 2 };

    explicit ButtonTaskMenu(QAbstractButton *button, QObject *parent = nullptr);
    ~ButtonTaskMenu() override;

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

    QAbstractButton *button() const;
    QAction *assignGroupAction() const { return m_assignGroupSubMenuAction; }
    QAction *currentGroupAction() const { return m_currentGroupSubMenuAction; }
    QMenu *assignGroupMenu() const { return m_assignGroupSubMenu; }
    QMenu *currentGroupMenu() const { return m_currentGroupSubMenu; }

    // The selected widgets of the cursor, each cast to a button.
    static QList<QAbstractButton *> selectedButtons(const QDesignerFormWindowCursorInterface *cursor);
    // The groups of the screen, in child order of its main container.
    static QList<QButtonGroup *> formButtonGroups(const QDesignerFormWindowInterface *formWindow);
    static SelectionType selectionType(const QDesignerFormWindowCursorInterface *cursor, QButtonGroup **group);

protected:
    void insertAction(int index, QAction *a);

private slots:
    void createGroup();
    void addToGroup(QAction *a);
    void removeFromGroup();

private:
    bool refreshAssignMenu(const QDesignerFormWindowInterface *fw, int buttonCount, SelectionType st,
                           QButtonGroup *currentGroup) const;
    // The selected buttons and, for buttons already grouped, the command
    // that takes them out of their group; false when there is nothing to do.
    bool prepareRegrouping(QDesignerFormWindowInterface *fw, QList<QAbstractButton *> *bl,
                           QUndoCommand **removeCmd) const;
    QUndoCommand *createRemoveButtonsCommand(QDesignerFormWindowInterface *fw,
                                             const QList<QAbstractButton *> &bl) const;

    QList<QAction *> m_taskActions;
    mutable ButtonGroupMenu m_groupMenu;
    QMenu *m_assignGroupSubMenu;
    mutable QActionGroup *m_assignActionGroup = nullptr;
    QAction *m_assignGroupSubMenuAction;
    QMenu *m_currentGroupSubMenu;
    QAction *m_currentGroupSubMenuAction;
    QAction *m_createGroupAction;
    QAction *m_preferredEditAction;
    QAction *m_removeFromGroupAction;
};

// The button task menu of a command-link button, which also edits its
// description in place.
class PANELFORGECOMPONENTS4_EXPORT CommandLinkButtonTaskMenu : public ButtonTaskMenu
{
    Q_OBJECT
public:
    explicit CommandLinkButtonTaskMenu(QCommandLinkButton *button, QObject *parent = nullptr);
};

} // namespace qdesigner_internal

#endif
