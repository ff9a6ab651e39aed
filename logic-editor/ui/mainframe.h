// CMainFrame: the main window of the logic editor with its menus, tool bar,
// status bar and the two docking bars: "PLC Program" with the program tree
// and "Toolbox" with the tool buttons.
#ifndef MAINFRAME_H
#define MAINFRAME_H

#include "ladderdoc.h"
#include "lockkeys.h"

#include <QIcon>
#include <QMainWindow>
#include <QTreeWidget>

#include <functional>
#include <map>

class CZQPLCDevApp;
class CZQPLCDevView;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QTimer;
class QToolBar;

// Command identifiers of the menus, tool bar and pop-ups.
namespace cmd {
enum : int {
    FileNew = 57600, FileOpen = 57601, FileSave = 57603, FileSaveAs = 57604, FilePrint = 57607,
    FilePrintPreview = 57609, FilePrintSetup = 57606, FileMru = 57616, AppExit = 57665,
    EditUndo = 57643, EditCut = 57635, EditCopy = 57634, EditPaste = 57637, GridSetting = 32801,
    ViewMenuBar = 32771, ViewToolBar = 59392, ViewStatusBar = 59393, ViewToolbox = 102, ViewProgram = 103,
    StartMonitor = 32812, StopMonitor = 32813, RtdbMonitor = 32818, MonitorSetting = 32814, AppAbout = 57664,
    DeleteElement = 32792, Property = 32791, InsertRow = 32808, DeleteRow = 32809, InsertColumn = 32810,
    DeleteColumn = 32811, AppendRow = 32815, SetTo1 = 32816, SetTo0 = 32817,
    InsertSection = 32795, InsertRung = 32793, DeleteSection = 32796, DeleteRung = 32794, MoveToEnd = 32797,
    MoveToFirst = 32798, MoveUp = 32805, MoveDown = 32806, ItemProperty = 32799, NextPane = 57680, PrevPane = 57681,
};
}

// The program tree: root "Program", the sections and their rungs.
class CProgTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CProgTree(CZQPLCDevDoc *doc, QWidget *parent = nullptr);

    QTreeWidgetItem *RootItem() const { return m_root; }
    QTreeWidgetItem *ItemOf(const ProgramItem &item) const;
    ProgramItem ProgramItemOf(const QTreeWidgetItem *item) const;
    // A double click on an item: its rung becomes current.
    void OnDoubleClick(QTreeWidgetItem *item);

    using MenuRunner = std::function<void(QMenu *menu, const QPoint &screen)>;
    void SetContextMenu(QMenu *menu) { m_menu = menu; }
    void SetMenuRunner(MenuRunner runner) { m_runner = std::move(runner); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The items of the whole program.
    void rebuild();
    // A new item, in no tree yet; a section's with the items of its rungs.
    QTreeWidgetItem *sectionItem(CLadderSection *s);
    QTreeWidgetItem *rungItem(CLadderRung *r);

    CZQPLCDevDoc *m_doc;
    // The items' images, drawn once.
    const QIcon m_sectionIcon;
    const QIcon m_rungIcon;
    QTreeWidgetItem *m_root;
    QMenu *m_menu = nullptr;
    MenuRunner m_runner;
    bool m_syncing = false;
};

// The toolbox: sixteen tool buttons and "FBD".
class CToolBarDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CToolBarDlg(QWidget *parent = nullptr);
    // Presses the tool button with the identifier (24001 to 24016).
    void Press(int id);
    QAbstractButton *Button(int id) const;
    void OnFbd();

private:
    QButtonGroup *m_group;
};

class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    CMainFrame(CZQPLCDevApp *app, CZQPLCDevDoc *doc);
    ~CMainFrame() override;

    QAction *Action(int id) const;
    CZQPLCDevView *View() const { return m_view; }
    CProgTree *Tree() const { return m_tree; }
    CToolBarDlg *Toolbox() const { return m_toolbox; }
    QMenu *PopupMenu(int resource) const;
    QLabel *Pane(int index) const;

    // Enables the commands by the monitoring state and the selection.
    void UpdateCommands();
    // The window title after a rung became current.
    void RefreshTitle();
    // Fills "Recent File" from the list.
    void UpdateRecentFiles(const QStringList &files);
    // A copy-data message of a second program start.
    void OnCopyData(quint32 kind, const QByteArray &data);
    // Writes the bars' arrangement to the settings.
    void SaveBarState();

    // Printing: the print dialog (a printer, or a PDF file, among its
    // choices) and the preview; a page shows the current rung without grid
    // and selection marks, scaled down to fit.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints the document on the printer; false, with a message, when the
    // printer cannot be drawn on.
    bool PrintDocument(QPrinter *printer);
    // The page of a printer with the resolution (dots per inch) drawn on a
    // painter over the page's rectangle.
    void PrintPage(QPainter &painter, const QSize &page, int resolution);
    QImage RenderPage(const QSize &page);

    // The lock-key panes "CAP", "NUM" and "SCRL": the key's name while it
    // is on, empty while off. The reader gives the keyboard's state (the X
    // server's indicators by default; none reads all off).
    using KeyStateReader = std::function<LockKeys()>;
    static void SetKeyStateReader(KeyStateReader reader);
    static LockKeys ReadLockKeys();
    void UpdateKeyPanes();

    // The size of a first start on a screen of that size, before the window
    // is maximised; later starts take the size saved at the end.
    static QSize DefaultWindowSize(const QSize &available);
    void RestoreWindowGeometry();
    void SaveWindowGeometry();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    QAction *makeAction(int id, const QString &text, const QString &prompt, std::function<void()> handler);
    void buildMenus();
    void buildBars();
    void editCommand(const std::function<void()> &command);
    // Moves the keyboard focus to the next (or previous) of view, tree and
    // toolbox.
    void cyclePane(int step);
    // The title after the document's file changed.
    void refreshFileTitle();

    CZQPLCDevApp *m_app;
    CZQPLCDevDoc *m_doc;
    CZQPLCDevView *m_view;
    CProgTree *m_tree;
    CToolBarDlg *m_toolbox;
    QToolBar *m_toolBar = nullptr;
    QDockWidget *m_toolboxBar = nullptr;
    QDockWidget *m_programBar = nullptr;
    QMenu *m_recentMenu = nullptr;
    std::map<int, QAction *> m_actions;
    std::map<int, QMenu *> m_popups;
    std::vector<QLabel *> m_panes;
    QTimer *m_keyTimer = nullptr;
    // The title names the current rung.
    bool m_rungTitle = false;
};

#endif
