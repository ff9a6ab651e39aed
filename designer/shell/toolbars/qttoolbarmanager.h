#ifndef QTTOOLBARMANAGER_H
#define QTTOOLBARMANAGER_H

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QAction>

#include <memory>

class QAction;
class QMainWindow;
class QToolBar;

class QtFullToolBarManagerPrivate;

// The model behind the tool-bar customisation: registered actions sorted
// into categories, the layout of every managed tool bar (a null entry is a
// separator), the default tool bars with the layouts they were registered
// with, and the custom tool bars the user created. Tool bars are numbered
// in the order they became managed; that order is the enumeration order of
// every list and map below and of the saved state.
class QtFullToolBarManager : public QObject
{
    Q_OBJECT
public:
    explicit QtFullToolBarManager(QObject *parent = nullptr);
    ~QtFullToolBarManager() override;

    void setHostWindow(QMainWindow *window);
    QMainWindow *hostWindow() const;

    void declareCategory(const QString &category);
    bool isCategory(const QString &category) const;
    // Sorted by name.
    QStringList categoryNames() const;
    QList<QAction *> actionsInCategory(const QString &category) const;
    QString categoryOfAction(QAction *action) const;

    // A null action, a separator or an action already registered is ignored.
    void registerAction(QAction *action, const QString &category);
    void unregisterAction(QAction *action);
    QSet<QAction *> registeredActions() const;
    // A registered action that lives on one tool bar at a time.
    bool isToolBarWidgetAction(QAction *action) const;

    // Takes over the tool bar with the actions it carries now as its default
    // layout; the actions are registered under the category.
    void registerDefaultToolBar(QToolBar *toolBar, const QString &category);
    // Gives the tool bar its default actions back and forgets it.
    void unregisterDefaultToolBar(QToolBar *toolBar);
    QMap<QToolBar *, QList<QAction *>> defaultToolBarActions() const;
    QList<QToolBar *> defaultToolBars() const;
    bool hasDefaultToolBar(QToolBar *toolBar) const;

    // A new empty tool bar of the host window named "_Custom_Toolbar_<n>"
    // with the lowest free n; null without a host window.
    QToolBar *createCustomToolBar(const QString &title);
    // Deletes a custom tool bar; default tool bars are kept.
    void deleteCustomToolBar(QToolBar *toolBar);

    // Every managed tool bar, default and custom.
    QList<QToolBar *> toolBars() const;
    QList<QAction *> toolBarActions(QToolBar *toolBar) const;
    QMap<QToolBar *, QList<QAction *>> currentToolBarActions() const;
    // Puts the registered actions of the layout on the tool bar (each once,
    // at its first place) and separators for the null entries.
    void applyToolBarActions(QToolBar *toolBar, const QList<QAction *> &actions);
    void applyAllToolBarActions(const QMap<QToolBar *, QList<QAction *>> &actions);

    QByteArray saveState(int version = 0) const;
    // False, with nothing or only the default tool bars changed, when the
    // state is of another version or damaged.
    bool restoreState(const QByteArray &state, int version = 0);

public slots:
    void resetToolBar(QToolBar *toolBar);
    void resetAllToolBars();

signals:
    void toolBarCreated(QToolBar *toolBar);
    void toolBarRemoved(QToolBar *toolBar);
    void toolBarChanged(QToolBar *toolBar, const QList<QAction *> &actions);

private:
    friend class QtFullToolBarManagerPrivate;
    std::unique_ptr<QtFullToolBarManagerPrivate> d;
};

// The facade the application talks to; the dialog reaches the model
// through it.
class QtToolBarManager : public QObject
{
    Q_OBJECT
public:
    explicit QtToolBarManager(QObject *parent = nullptr);
    ~QtToolBarManager() override;

    void setHostWindow(QMainWindow *window);
    QMainWindow *hostWindow() const;

    void registerAction(QAction *action, const QString &category = QString());
    void unregisterAction(QAction *action);
    void registerToolBar(QToolBar *toolBar, const QString &category = QString());
    void unregisterToolBar(QToolBar *toolBar);
    QList<QToolBar *> managedToolBars() const;

    QByteArray saveState(int version = 0) const;
    bool restoreState(const QByteArray &state, int version = 0);

    QtFullToolBarManager *fullManager() const { return m_manager; }

private:
    QtFullToolBarManager *m_manager;
};

#endif // QTTOOLBARMANAGER_H
