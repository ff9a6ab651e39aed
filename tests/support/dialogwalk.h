#ifndef DIALOGWALK_H
#define DIALOGWALK_H

// Walks a program's dialogs as a user meets them. While a DialogWalk lives,
// every dialog that is shown (by exec(), by show(), or through a modal run
// that a test hands to run()) is caught: once it is the active window, where
// its keyboard focus is and what a typed character reaches are checked (once
// per class and title); then whatever in it opens more is pressed in turn
// (its buttons, the entries of its buttons' menus, the actions of its
// context menu and of the context menus its lists offer at their items, a
// double click on each cell of their first rows), and it is closed. A start,
// such as a command of a menu, is repeated as long as the dialogs it opens
// hold something not pressed yet, so that a button which closes its dialog
// does not keep the next one from being pressed. Dialogs of the toolkit's
// own classes (message boxes, file and print dialogs) are closed with no
// more checked than that each dialog, of whatever class, opens within the
// available area of its screen.
//
// Beside it: every dialog class the program's own code defines, found
// through the meta-objects of the executable and of the libraries loaded
// from the build, so that a class no walk reached is still known.

#include <QtCore/QtGlobal>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace dialogwalk {

// A widget as the findings name it: its class and its object name or text.
QString describe(const QWidget *widget);

// A dialog's class and title: "NewForm \"New Screen\"".
QString dialogName(const QWidget *dialog);

// For a shown dialog: waits until it is the active window, then compares
// the widget with the focus with its first text field
// (toolwindows::firstField()) and types a character to see which widget
// takes it (the field gets its text back). Empty when both are the first
// text field, or when there is none; else what is wrong.
QString focusProblem(QWidget *dialog);

// For a shown window: empty when the window with its frame lies within the
// available area of its screen (the screen less its panels and task bars);
// else where it reaches past it.
QString screenProblem(const QWidget *window);

// The commands of a main window's menu bar (submenus included) and of its
// tool bars, each once, in menu order; separators, submenus and hidden
// commands left out.
QList<QAction *> menuCommands(QWidget *mainWindow);

// The class names of every class derived from QDialog whose meta-object the
// program's own code defines: the executable and the libraries loaded from
// the build tree (the toolkit's own classes are not among them).
QStringList ownDialogClasses();

// Whether a class of that name is one of ownDialogClasses() or a plain
// QDialog that the program fills itself.
bool isOwnDialogClass(const QString &className);

// One thing to press: in a dialog, or at the start of a walk.
struct Pressable {
    QString key;
    std::function<void()> press;
    bool last = false; // pressed after the others (OK, Cancel, Close)
};

class DialogWalk : public QObject
{
public:
    DialogWalk();
    ~DialogWalk() override;

    // Repeats `start` as long as what it opens holds something not pressed
    // yet (and at most `rounds` times), each time until no dialog is open.
    void walk(const QString &name, const std::function<void()> &start, int rounds = 40);

    // Walks every command of the main window's menus and tool bars and of
    // its own actions (those of its pop-ups), its other buttons, and the
    // actions the context menus of its lists offer, each through walk();
    // keys for which `leaveAlone` answers true are left out.
    void walkWindow(QWidget *mainWindow);

    // A modal run of a dialog as a seam makes it: shown, checked, its
    // contents pressed, closed; its result.
    int run(QDialog *dialog);

    // The classes of ownDialogClasses() that none of the dialogs caught was
    // of, nor derived from.
    QStringList unreachedClasses() const;

    // Everything wrong, one line each: the focus problems, the dialogs
    // reaching past their screen, the dialogs left open, a class checked that ownDialogClasses() does not know (its
    // search would be blind), and the classes unreached; empty when all is
    // well.
    QStringList faults() const;

    // What the walk found: one line per dialog whose focus is wrong.
    QStringList problems;
    // One line per dialog (by class and title) that opened reaching past
    // the available area of its screen.
    QStringList offScreen;
    // The dialogs checked (class and title), in the order met, and their
    // classes.
    QStringList checked;
    QSet<QString> checkedClasses;
    // Dialogs of the toolkit's own classes, closed unchecked.
    QStringList toolkitDialogs;
    // Dialogs that were still open when their walk ended, or that refused
    // to close; each was closed by force.
    QStringList leftOpen;
    // The classes of the dialogs caught, with their base classes.
    QSet<QString> reachedClasses;
    // Called with each dialog of the program's own classes when it is first
    // met (by class and title), after its focus was checked.
    std::function<void(QDialog *)> inspect;
    // Called before each round of a walk (to bring back what an earlier
    // press closed, say).
    std::function<void()> prepare;
    // Keys ("<dialog>/<button>", "<start>") that are not pressed.
    std::function<bool(const QString &key)> leaveAlone;
    // Dialogs opened from dialogs deeper than this are checked and closed,
    // but nothing in them is pressed.
    int maxDepth = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Frame {
        bool complete = true;
    };
    enum class MenuMode { Close, Collect, Activate };

    void visit(QDialog *dialog);
    void closeDialog(QDialog *dialog);
    bool pressAll(QWidget *window, const QString &key);
    bool pressOne(const Pressable &pressable);
    // Everything in the window that may open more; with `toolBars` false
    // the buttons of its tool bars are left to their commands.
    QList<Pressable> pressables(QWidget *window, const QString &key, bool toolBars = true);
    // The entries of the context menus of the window's lists, and double
    // clicks on the cells of their first rows.
    void addContextActions(QWidget *window, const QString &key, QList<Pressable> &out);
    // Asks a list for its context menu at an item (by the rows leading to
    // it; none for its empty part): the entries it has, or the one wanted
    // activated.
    QStringList menuAt(QAbstractItemView *view, const QList<int> &item, MenuMode mode,
                       const QString &wanted = QString());
    void handleMenu(QMenu *menu);
    void settle();

    QSet<QString> m_checkedKeys;
    QSet<QString> m_screenKeys;
    QSet<QString> m_pressed;
    QSet<QString> m_complete;
    QStringList m_path;
    std::vector<Frame *> m_frames;
    QSet<QDialog *> m_visiting;
    QList<QPointer<QDialog>> m_queued;
    bool m_progress = false;
    int m_depth = 0;
    MenuMode m_menuMode = MenuMode::Close;
    QString m_menuWanted;
    QStringList m_menuFound;
    int m_menusPending = 0;
    QtMessageHandler m_handler = nullptr;
};

// True when the walk found nothing wrong; else each fault is told on a
// line of its own (a test's failure message would cut a long list).
bool noFaults(const DialogWalk &walk);

} // namespace dialogwalk

#endif // DIALOGWALK_H
