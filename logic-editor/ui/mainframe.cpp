/*
 * Builds the main window: the ladder view in the centre, the program tree and the toolbox in dock
 * bars, and menus, tool bar and status bar around them. Actions are kept in m_actions by command
 * number, and menus and bars look them up there, so they are made first. A command calls the
 * document, the view or the application, and the document's signals come back to update tree,
 * title and enabled commands. Bar layout and window geometry are kept in the settings. Printing
 * draws the rung through the view's Render.
 */
#include "mainframe.h"

#include "ladderapp.h"
#include "ladderdialogs.h"
#include "laddermonitor.h"
#include "ladderresources.h"
#include "ladderview.h"
#include "messages.h"
#include "screenfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Holds the ProgramItem kind of a tree item; the role after it, kItemRole + 1, holds the address
// of its section or rung.
constexpr int kItemRole = Qt::UserRole;

// The id is the button's number in the group and part of its object name; the type is the name
// handed to SetCurrentTool.
struct ToolRow {
    int id;
    const char *tooltip;
    const char *type;
};

// The order counts: entry i takes image i of the toolbox strip and the i-th place in the grid, so
// an entry moved here needs its image moved too.
const ToolRow kTools[16] = {
    { 24001, "pointer", "free" },          { 24002, "input", "input" },
    { 24003, "input not", "input_not" },   { 24004, "rising", "input_rising" },
    { 24005, "falling", "input_falling" }, { 24006, "connection", "connection" },
    { 24007, "connection to top", "connect_to_top" }, { 24008, "output", "output" },
    { 24009, "output not", "output_not" }, { 24010, "output set", "output_set" },
    { 24011, "output reset", "output_reset" }, { 24012, "timer", "timer" },
    { 24013, "monostable", "monostable" }, { 24014, "compare", "compare" },
    { 24015, "operate", "output_operate" }, { 24016, nullptr, "connect_full" },
};

QString itemText(const std::string &name)
{
    return ProgramText(name);
}

// One reader for the whole process, empty until SetKeyStateReader fills it. The static inside the
// function is made at the first call, so it does not depend on the order of global initialisation.
CMainFrame::KeyStateReader &keyStateReader()
{
    static CMainFrame::KeyStateReader reader;
    return reader;
}

const char *const kGeometryKey = "ProfUIS-Bars/ZQPLCDev/Geometry";

} // namespace

// The program tree.
CProgTree::CProgTree(CZQPLCDevDoc *doc, QWidget *parent)
    : QTreeWidget(parent), m_doc(doc), m_sectionIcon(TreeImage(0)), m_rungIcon(TreeImage(1))
{
    // The root stays for the life of the tree, and the items below it mirror the document through
    // the signals connected here. m_syncing is set while a handler moves the current item itself,
    // so that the move does not go back to the document as a pick.
    setObjectName(QStringLiteral("progTree"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_root = new QTreeWidgetItem(this, { QStringLiteral("Program") });
    m_root->setIcon(0, m_sectionIcon);
    m_root->setData(0, kItemRole, int(ProgramItem::Root));
    // An item joins the tree at its place in the program (a section or
    // rung whose deletion is undone comes back where it stood).
    connect(doc, &CZQPLCDevDoc::sectionAdded, this, [this](CLadderSection *s) {
        // The document must list the section before it sends the signal, since the index found
        // there becomes the item's row. The section's rungs come along, as sectionItem fills them
        // in.
        const std::vector<CLadderSection *> &sections = m_doc->Sections();
        m_root->insertChild(int(std::find(sections.begin(), sections.end(), s) - sections.begin()), sectionItem(s));
    });
    connect(doc, &CZQPLCDevDoc::rungAdded, this, [this](CLadderRung *r) {
        // The index within the section becomes the row. A rung whose section has no item in the
        // tree is passed over.
        const std::vector<CLadderRung *> &rungs = r->section->rungs;
        if (QTreeWidgetItem *parent = ItemOf(ProgramItem::of(r->section)))
            parent->insertChild(int(std::find(rungs.begin(), rungs.end(), r) - rungs.begin()), rungItem(r));
    });
    // Deleting an item takes it out of the tree together with its rung items; a null pointer does
    // nothing.
    connect(doc, &CZQPLCDevDoc::sectionRemoved, this, [this](CLadderSection *s) { delete ItemOf(ProgramItem::of(s)); });
    connect(doc, &CZQPLCDevDoc::rungRemoved, this, [this](CLadderRung *r) {
        QTreeWidgetItem *item = ItemOf(ProgramItem::of(r));
        // The parent has to be read before the item is freed.
        QTreeWidgetItem *parent = item ? item->parent() : nullptr;
        delete item;
        // A section left without rungs is closed, as before its first.
        if (parent && parent->childCount() == 0)
            parent->setExpanded(false);
    });
    connect(doc, &CZQPLCDevDoc::rungsReordered, this, [this](CLadderSection *s) {
        QTreeWidgetItem *parent = ItemOf(ProgramItem::of(s));
        if (!parent)
            return;
        // Taking out the children can change the current item. The flag keeps that change from
        // reaching the document.
        m_syncing = true;
        qDeleteAll(parent->takeChildren());
        QList<QTreeWidgetItem *> rungs;
        for (CLadderRung *r : s->rungs)
            rungs << rungItem(r);
        parent->addChildren(rungs);
        m_syncing = false;
    });
    connect(doc, &CZQPLCDevDoc::itemRelabelled, this, [this](const ProgramItem &item) {
        if (QTreeWidgetItem *i = ItemOf(item))
            i->setText(0, itemText(item.kind == ProgramItem::Rung ? item.rung->name : item.section->name));
    });
    connect(doc, &CZQPLCDevDoc::itemSelected, this, [this](const ProgramItem &item) {
        m_syncing = true;
        // Where the tree has no such item, ItemOf gives null and no item is current.
        setCurrentItem(ItemOf(item));
        m_syncing = false;
    });
    connect(doc, &CZQPLCDevDoc::itemExpanded, this, [this](const ProgramItem &item) {
        if (QTreeWidgetItem *i = ItemOf(item))
            i->setExpanded(true);
    });
    connect(doc, &CZQPLCDevDoc::programCleared, this, [this] {
        m_syncing = true;
        // The items carry addresses of sections and rungs, so they go when the program is cleared;
        // the root, which has none, stays.
        qDeleteAll(m_root->takeChildren());
        setCurrentItem(nullptr);
        m_syncing = false;
    });
    connect(doc, &CZQPLCDevDoc::programRead, this, [this] {
        // The tree is repainted whole once it holds the program read, so
        // that nothing of it is measured for a repaint on the way (the
        // selection alone would measure every item above the last rung).
        // Where updates are off already (the window's), they stay as they
        // are.
        const bool updates = updatesEnabled();
        if (updates)
            setUpdatesEnabled(false);
        m_syncing = true;
        rebuild();
        // As adding each item read would leave them: the root open once
        // there is a section, every section with rungs open.
        if (m_root->childCount() > 0)
            m_root->setExpanded(true);
        for (int i = 0; i < m_root->childCount(); ++i)
            if (m_root->child(i)->childCount() > 0)
                m_root->child(i)->setExpanded(true);
        // Set after the items have been made and opened, still under m_syncing because the choice
        // comes from the document.
        setCurrentItem(ItemOf(m_doc->SelectedItem()));
        m_syncing = false;
        if (updates)
            setUpdatesEnabled(true);
    });
    // Picks by mouse or keyboard reach the document here; changes made under m_syncing stop at the
    // test.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_syncing)
            m_doc->SelectItem(ProgramItemOf(current));
    });
    // The document may already hold a program when the tree is made, and no signal would announce
    // it.
    rebuild();
}

// The new items start closed and none of them is selected; the handler of programRead does both
// afterwards.
void CProgTree::rebuild()
{
    qDeleteAll(m_root->takeChildren());
    // Each section is filled before it joins the tree, so that the view
    // takes every section in one insertion.
    QList<QTreeWidgetItem *> sections;
    for (CLadderSection *s : m_doc->Sections())
        sections << sectionItem(s);
    m_root->addChildren(sections);
}

QTreeWidgetItem *CProgTree::sectionItem(CLadderSection *s)
{
    auto *item = new QTreeWidgetItem(QStringList { itemText(s->name) });
    item->setIcon(0, m_sectionIcon);
    item->setData(0, kItemRole, int(ProgramItem::Section));
    // The address is stored as a number: ItemOf uses it as a key and ProgramItemOf casts it back
    // to a pointer. The item does not own the section, so it must not outlive it.
    item->setData(0, kItemRole + 1, QVariant::fromValue(reinterpret_cast<quintptr>(s)));
    QList<QTreeWidgetItem *> rungs;
    rungs.reserve(qsizetype(s->rungs.size()));
    for (CLadderRung *r : s->rungs)
        rungs << rungItem(r);
    item->addChildren(rungs);
    return item;
}

QTreeWidgetItem *CProgTree::rungItem(CLadderRung *r)
{
    auto *item = new QTreeWidgetItem(QStringList { itemText(r->name) });
    item->setIcon(0, m_rungIcon);
    item->setData(0, kItemRole, int(ProgramItem::Rung));
    item->setData(0, kItemRole + 1, QVariant::fromValue(reinterpret_cast<quintptr>(r)));
    return item;
}

// Finds the tree item of a section or rung by walking the two levels below the root. Null means
// that the tree has none, and callers have to check for it.
QTreeWidgetItem *CProgTree::ItemOf(const ProgramItem &item) const
{
    switch (item.kind) {
    case ProgramItem::Root:
        return m_root;
    case ProgramItem::Section:
    case ProgramItem::Rung: {
        // Only addresses are compared from here on; nothing is read through them.
        const quintptr key = item.kind == ProgramItem::Section ? reinterpret_cast<quintptr>(item.section)
                                                               : reinterpret_cast<quintptr>(item.rung);
        for (int i = 0; i < m_root->childCount(); ++i) {
            QTreeWidgetItem *s = m_root->child(i);
            if (item.kind == ProgramItem::Section && s->data(0, kItemRole + 1).value<quintptr>() == key)
                return s;
            // The kind stands in the loop condition, so a search for a section skips the rungs.
            for (int j = 0; item.kind == ProgramItem::Rung && j < s->childCount(); ++j)
                if (s->child(j)->data(0, kItemRole + 1).value<quintptr>() == key)
                    return s->child(j);
        }
        return nullptr;
    }
    case ProgramItem::None:
        break;
    }
    return nullptr;
}

// The way back from ItemOf. The kind is looked at before the address is cast, because the same
// role holds section and rung pointers; the root is known by its kind alone.
ProgramItem CProgTree::ProgramItemOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return ProgramItem();
    const int kind = item->data(0, kItemRole).toInt();
    const quintptr key = item->data(0, kItemRole + 1).value<quintptr>();
    if (kind == ProgramItem::Root)
        return ProgramItem::root();
    if (kind == ProgramItem::Section)
        return ProgramItem::of(reinterpret_cast<CLadderSection *>(key));
    if (kind == ProgramItem::Rung)
        return ProgramItem::of(reinterpret_cast<CLadderRung *>(key));
    return ProgramItem();
}

void CProgTree::OnDoubleClick(QTreeWidgetItem *item)
{
    const ProgramItem p = ProgramItemOf(item);
    // A double click on a section or the root shows nothing new. A null item also ends here, since
    // ProgramItemOf turns it into an empty ProgramItem.
    if (p.kind == ProgramItem::Rung && p.rung)
        m_doc->ShowRung(p);
}

void CProgTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press of the double click has already made the item under the mouse current. The
    // base class then gets the event for its own handling, such as opening or closing a section.
    OnDoubleClick(currentItem());
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CProgTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu)
        return;
    // A runner, where one is set, shows the menu in place of exec, which would block until the
    // menu closes.
    if (m_runner)
        m_runner(m_menu, event->globalPos());
    else
        m_menu->exec(event->globalPos());
}

// The toolbox.
CToolBarDlg::CToolBarDlg(QWidget *parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("toolbox"));
    // One tool is current at a time, so checking a button releases the one before.
    m_group->setExclusive(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < 16; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(ControlName(kTools[i].id));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(ToolboxImage(i));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(24, 23);
        if (kTools[i].tooltip)
            b->setToolTip(QString::fromLatin1(kTools[i].tooltip));
        // The group uses the tool's id as the button's number, which idClicked then hands to
        // Press.
        m_group->addButton(b, kTools[i].id);
        // Fills the grid column by column, eight to a column: i = 9 goes to row 1 of column 1, and
        // the last, i = 15, to row 7 of column 1.
        grid->addWidget(b, i % 8, i / 8);
    }
    auto *fbd = new QPushButton(QStringLiteral("FBD"), this);
    fbd->setObjectName(ControlName(1010));
    // Row 8 is the first below the tools, and the button spans both of their columns.
    grid->addWidget(fbd, 8, 0, 1, 2);
    // The empty row 9 takes the spare height, so the buttons stay together at the top of a tall
    // bar.
    grid->setRowStretch(9, 1);
    connect(m_group, &QButtonGroup::idClicked, this, &CToolBarDlg::Press);
    connect(fbd, &QPushButton::clicked, this, &CToolBarDlg::OnFbd);
}

QAbstractButton *CToolBarDlg::Button(int id) const
{
    return m_group->button(id);
}

// Makes a tool current, whether clicked or called from code. An id outside the table changes
// nothing.
void CToolBarDlg::Press(int id)
{
    for (const ToolRow &t : kTools) {
        if (t.id != id)
            continue;
        // A click has checked the button already; a call from code has not.
        if (QAbstractButton *b = m_group->button(id))
            b->setChecked(true);
        // Takes the keyboard focus off the toolbox, where a space would press a button again.
        if (QWidget *w = window())
            w->setFocus();
        SetCurrentTool(t.type, std::string());
        return;
    }
}

void CToolBarDlg::OnFbd()
{
    BlockListDialog d;
    RunDialog(d);
}

// The frame.
CMainFrame::CMainFrame(CZQPLCDevApp *app, CZQPLCDevDoc *doc) : m_app(app), m_doc(doc)
{
    setObjectName(QStringLiteral("ZQPLCDev_Class"));
    setWindowIcon(QIcon(ProgramIcon()));
    // View, tree and toolbox come first: buildMenus hands pop-ups to the first two, and buildBars
    // puts the last two into dock bars.
    m_view = new CZQPLCDevView(doc, this);
    m_view->setObjectName(QStringLiteral("ladderView"));
    setCentralWidget(m_view);
    // The tree and the toolbox are made without a parent; setWidget in buildBars hands them to
    // their dock bars, which then free them.
    m_tree = new CProgTree(doc);
    m_toolbox = new CToolBarDlg;
    buildMenus();
    buildBars();
    m_view->SetActive(true);
    SetDialogParent(this);
    connect(doc, &CZQPLCDevDoc::rungViewRefresh, this, &CMainFrame::RefreshTitle);
    connect(doc, &CZQPLCDevDoc::pathNameChanged, this, &CMainFrame::refreshFileTitle);
    // A program made afresh or read shows the file's title until a rung is
    // picked.
    connect(doc, &CZQPLCDevDoc::programCleared, this, [this] { m_rungTitle = false; });
    connect(doc, &CZQPLCDevDoc::monitoringChanged, this, &CMainFrame::UpdateCommands);
    connect(doc, &CZQPLCDevDoc::undoChanged, this, &CMainFrame::UpdateCommands);
    connect(doc->Monitor(), &LadderMonitor::forceFinished, this, &CMainFrame::UpdateCommands);
    // Pane 0 shows the mouse position; buildBars has made it by now.
    connect(m_view, &CZQPLCDevView::mousePositionChanged, this, [this](const QString &t) { m_panes[0]->setText(t); });
    refreshFileTitle();
    // Comes after buildMenus and buildBars, since it reads the actions as well as the bars.
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    // The bars are children of the window and are freed after this body, so their state can still
    // be read here.
    SaveBarState();
    // A window closed in the usual way is hidden by now and saved its geometry in closeEvent; this
    // covers one destroyed while it shows.
    if (isVisible())
        SaveWindowGeometry();
}

// Files the action under its command number, where menus, tool bar and UpdateCommands find it. A
// null handler, as for the recent file entry, leaves the action without effect. The window owns
// the action.
QAction *CMainFrame::makeAction(int id, const QString &text, const QString &prompt, std::function<void()> handler)
{
    auto *a = new QAction(text, this);
    a->setObjectName(QStringLiteral("cmd_%1").arg(id));
    a->setData(id);
    a->setStatusTip(prompt);
    if (handler)
        connect(a, &QAction::triggered, this, [handler] { handler(); });
    m_actions[id] = a;
    return a;
}

// Tests at the moment the command runs. Cut and Paste need this, because UpdateCommands does not
// disable them while monitoring.
void CMainFrame::editCommand(const std::function<void()> &command)
{
    if (!m_doc->isMonitoring)
        command();
}

// Moves the focus to the next visible one of view, tree and toolbox; step is 1 or -1. With the
// focus elsewhere the count starts from the view.
void CMainFrame::cyclePane(int step)
{
    QWidget *panes[] = { m_view, m_tree, m_toolbox };
    int current = 0;
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < 3; ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    for (int k = 1; k <= 3; ++k) {
        // The + 3 keeps the sum from going negative when stepping back. From the view, step -1
        // tries (0 + 3 - 1) % 3 = 2, the toolbox, and if that is hidden (0 + 3 - 2) % 3 = 1, the
        // tree.
        QWidget *next = panes[(current + 3 + step * k) % 3];
        if (next->isVisible()) {
            next->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

// Makes the actions first and then the menus from them. The key after the tab in a text is only
// shown; setShortcut binds it, so the two have to be changed together.
void CMainFrame::buildMenus()
{
    CZQPLCDevDoc *d = m_doc;
    CZQPLCDevView *v = m_view;
    const QString none;
    // File.
    makeAction(cmd::FileNew, QStringLiteral("New(&N)\tCtrl+N"), QStringLiteral("Create a new document"),
               [this] { m_app->OnFileNew(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    makeAction(cmd::FileOpen, QStringLiteral("Open(&O)...\tCtrl+O"), QStringLiteral("Open an existing document"),
               [this] { m_app->OnFileOpen(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    makeAction(cmd::FileSave, QStringLiteral("Save(&S)\tCtrl+S"), QStringLiteral("Save the active document"),
               [this] {
                   // Only a save that DoSave reports as done puts the path into the recent files.
                   if (m_doc->DoSave(false))
                       m_app->AddToRecentFileList(m_doc->PathName());
               })->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    makeAction(cmd::FileSaveAs, QStringLiteral("Save As(&A)..."), QStringLiteral("Save the active document with a new name"),
               [this] {
                   if (m_doc->DoSave(true))
                       m_app->AddToRecentFileList(m_doc->PathName());
               });
    makeAction(cmd::FilePrint, QStringLiteral("Print(&P)...\tCtrl+P"), QStringLiteral("Print the active document"),
               [this] { OnFilePrint(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    makeAction(cmd::FilePrintPreview, QStringLiteral("Print Preview(&V)"), QStringLiteral("Display full pages"),
               [this] { OnFilePrintPreview(); });
    makeAction(cmd::FilePrintSetup, QStringLiteral("Print Setting(&R)..."),
               QStringLiteral("Change the printer and printing options"), [this] { m_app->OnFilePrintSetup(); });
    // Disabled entry that stands in the File menu while there are no recent files and marks the
    // place where UpdateRecentFiles inserts them.
    makeAction(cmd::FileMru, QStringLiteral("Recent File"), QStringLiteral("Open this document"), nullptr)->setEnabled(false);
    makeAction(cmd::AppExit, QStringLiteral("Exit(&X)"), QStringLiteral("Quit the application; prompts to save documents"),
               [this] { close(); });
    // Edit.
    QAction *undo = makeAction(cmd::EditUndo, QStringLiteral("Undo(&U)\tCtrl+Z"), QStringLiteral("Undo the last action"),
                               [this, d] { editCommand([d] { d->Undo(); }); });
    undo->setShortcuts({ QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace")) });
    makeAction(cmd::EditCut, QStringLiteral("Cut(&T)\tCtrl+X"), QStringLiteral("Cut the selection and put it on the Clipboard"),
               [this, v] { editCommand([v] { v->OnCut(); }); })
        ->setShortcuts({ QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del")) });
    makeAction(cmd::EditCopy, QStringLiteral("Copy(&C)\tCtrl+C"), QStringLiteral("Copy the selection and put it on the Clipboard"),
               [v] { v->OnCopy(); })
        ->setShortcuts({ QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins")) });
    makeAction(cmd::EditPaste, QStringLiteral("Paste(&P)\tCtrl+V"), QStringLiteral("Insert Clipboard contents"),
               [this, v] { editCommand([v] { v->OnPaste(); }); })
        ->setShortcuts({ QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins")) });
    makeAction(cmd::GridSetting, QStringLiteral("Grid Setting..."), QStringLiteral("Set Grid Size"), [v] { v->OnGridSetting(); });
    // View.
    makeAction(cmd::ViewMenuBar, QStringLiteral("Menu Bar"), QStringLiteral("Show/Hide Menu"),
               [this] { menuBar()->setVisible(!menuBar()->isVisible()); });
    makeAction(cmd::ViewToolBar, QStringLiteral("Tool Bar(&T)"), QStringLiteral("Show or hide the toolbar"),
               [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    makeAction(cmd::ViewStatusBar, QStringLiteral("Status Bar(&S)"), QStringLiteral("Show or hide the status bar"),
               [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    makeAction(cmd::ViewToolbox, QStringLiteral("Toolbox"), QStringLiteral("Show/Hide Toolbar"),
               [this] { m_toolboxBar->setVisible(!m_toolboxBar->isVisible()); });
    makeAction(cmd::ViewProgram, QStringLiteral("PLC Program"), QStringLiteral("Show/Hide PLC Window"),
               [this] { m_programBar->setVisible(!m_programBar->isVisible()); });
    // A trigger flips the check mark by itself; UpdateCommands sets it again from the bar's real
    // visibility when a menu opens.
    for (int id : { int(cmd::ViewMenuBar), int(cmd::ViewToolBar), int(cmd::ViewStatusBar), int(cmd::ViewToolbox),
                    int(cmd::ViewProgram) })
        m_actions[id]->setCheckable(true);
    // Monitor.
    makeAction(cmd::StartMonitor, QStringLiteral("Start Monitor"), QStringLiteral("Start Monitor"), [d] { d->OnStartMonitor(); });
    makeAction(cmd::StopMonitor, QStringLiteral("Stop Monitor"), QStringLiteral("Stop Monitor "), [d] { d->OnStopMonitor(); });
    makeAction(cmd::RtdbMonitor, QStringLiteral("RTDB Monitor"), QStringLiteral("Realtime Database Monitor"), [d] { d->OnRtdbMonitor(); });
    makeAction(cmd::MonitorSetting, QStringLiteral("Monitor Setting..."), QStringLiteral("Monitor Set"), [d] {
        if (!d->isMonitoring)
            d->OnMonitorSetting();
    });
    // Help.
    makeAction(cmd::AppAbout, QStringLiteral("About(&A)..."), QStringLiteral("Display program information, version number and copyright"),
               [this] { m_app->OnAppAbout(); });
    // The view's pop-ups.
    makeAction(cmd::DeleteElement, QStringLiteral("Delete(&D)"), QStringLiteral("Delete Element"), [v] { v->DeleteSelection(); })
        ->setShortcut(QKeySequence(Qt::Key_Delete));
    makeAction(cmd::Property, QStringLiteral("Property(&P)"), QStringLiteral("Modify PLC Property"),
               [this, v] { editCommand([v] { v->OnProperty(); }); });
    makeAction(cmd::InsertRow, QStringLiteral("Insert Row(&N)"), QStringLiteral("Insert New Row"),
               [this, v] { editCommand([v] { v->OnInsertRow(); }); });
    makeAction(cmd::DeleteRow, QStringLiteral("Delete Row(&D)"), QStringLiteral("Delete Row"),
               [this, v] { editCommand([v] { v->OnDeleteRow(); }); });
    makeAction(cmd::InsertColumn, QStringLiteral("Insert Column(&I)"), QStringLiteral("Insert New Column"),
               [this, v] { editCommand([v] { v->OnInsertColumn(); }); });
    makeAction(cmd::DeleteColumn, QStringLiteral("Delete Column(&C)"), QStringLiteral("Delete Column"),
               [this, v] { editCommand([v] { v->OnDeleteColumn(); }); });
    makeAction(cmd::AppendRow, QStringLiteral("Append New Column(&A)"), QStringLiteral("Append New Row"), [v] { v->OnAppendRow(); });
    makeAction(cmd::SetTo1, QStringLiteral("Set to 1"), QStringLiteral("Forcibly set digital to 1 "), [v] { v->OnForce(1); });
    makeAction(cmd::SetTo0, QStringLiteral("Set to 0"), QStringLiteral("Forcibly set digital to 0"), [v] { v->OnForce(0); });
    // The program bar's pop-up.
    makeAction(cmd::InsertSection, QStringLiteral("Insert Section"), QStringLiteral("Add Prog"),
               [this, d] { editCommand([d] { d->OnInsertSection(); }); });
    makeAction(cmd::InsertRung, QStringLiteral("Insert Rung"), QStringLiteral("Add Rung"),
               [this, d] { editCommand([d] { d->OnInsertRung(); }); });
    makeAction(cmd::DeleteSection, QStringLiteral("Delete Section"), QStringLiteral("Delete Prog"),
               [this, d] { editCommand([d] { d->DeleteSection(); }); });
    makeAction(cmd::DeleteRung, QStringLiteral("Delete Rung"), QStringLiteral("Delete Rung"),
               [this, d] { editCommand([d] { d->DeleteRung(); }); });
    makeAction(cmd::MoveToEnd, QStringLiteral("Move to End"), none, [this, d] { editCommand([d] { d->MoveRungToEnd(); }); });
    makeAction(cmd::MoveToFirst, QStringLiteral("Move to Forefront"), none, [this, d] { editCommand([d] { d->MoveRungToFirst(); }); });
    makeAction(cmd::MoveUp, QStringLiteral("Move to Front"), none, [this, d] { editCommand([d] { d->MoveRungUp(); }); });
    makeAction(cmd::MoveDown, QStringLiteral("Move to Offside"), none, [this, d] { editCommand([d] { d->MoveRungDown(); }); });
    makeAction(cmd::ItemProperty, QStringLiteral("Property..."), QStringLiteral("Modify Rung and Prog Property"),
               [this, d] { editCommand([d] { d->EditProgramItemProperties(); }); });
    makeAction(cmd::NextPane, QStringLiteral("Next Pane"), QStringLiteral("Switch to the next window pane"),
               [this] { cyclePane(1); })->setShortcut(QKeySequence(Qt::Key_F6));
    makeAction(cmd::PrevPane, QStringLiteral("Previous Pane"), QStringLiteral("Switch back to the previous window pane"),
               [this] { cyclePane(-1); })->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // The window holds the actions itself, so their shortcuts also work while the menu bar is
    // hidden, and those of commands found only in pop-ups work too.
    for (auto &a : m_actions)
        addAction(a.second);

    // A 0 in the list stands for a separator, so no command may have the number 0. A number that
    // was not made above makes at() throw. Each menu filled here refreshes the commands just
    // before it opens.
    auto add = [this](QMenu *menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.at(id));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    add(file, { cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs, 0, cmd::FilePrint, cmd::FilePrintPreview,
                cmd::FilePrintSetup, 0 });
    // Recent files go straight into the File menu, not into a submenu of their own.
    m_recentMenu = file;
    file->addAction(m_actions.at(cmd::FileMru));
    file->addSeparator();
    file->addAction(m_actions.at(cmd::AppExit));
    add(menuBar()->addMenu(QStringLiteral("Edit(&E)")),
        { cmd::EditUndo, 0, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, 0, cmd::GridSetting });
    add(menuBar()->addMenu(QStringLiteral("View(&V)")),
        { cmd::ViewMenuBar, cmd::ViewToolBar, cmd::ViewStatusBar, cmd::ViewToolbox, cmd::ViewProgram });
    add(menuBar()->addMenu(QStringLiteral("Monitor(&M)")),
        { cmd::StartMonitor, cmd::StopMonitor, cmd::RtdbMonitor, cmd::MonitorSetting });
    add(menuBar()->addMenu(QStringLiteral("Help(&H)")), { cmd::AppAbout });

    auto *operation = new QMenu(QStringLiteral("Operation(&O)"), this);
    add(operation, { cmd::DeleteElement, cmd::Property, cmd::InsertRow, cmd::DeleteRow, cmd::InsertColumn,
                     cmd::DeleteColumn, cmd::AppendRow });
    auto *forced = new QMenu(QStringLiteral("Forced"), this);
    add(forced, { cmd::SetTo1, cmd::SetTo0 });
    auto *program = new QMenu(QStringLiteral("Program"), this);
    add(program, { cmd::InsertSection, cmd::InsertRung, 0, cmd::DeleteSection, cmd::DeleteRung, 0, cmd::MoveToEnd,
                   cmd::MoveToFirst, cmd::MoveUp, cmd::MoveDown, 0, cmd::ItemProperty });
    // The numbers are the keys under which PopupMenu finds the menus.
    m_popups[137] = operation;
    m_popups[159] = forced;
    m_popups[143] = program;
    m_view->SetContextMenus(operation, forced);
    m_tree->SetContextMenu(program);
}

namespace {

// Makes the bar's contents at least as wide as the bar's title needs beside
// the title's buttons, at the bar's font.
void keepTitleWhole(QDockWidget *bar)
{
    // The title's room is the bar's width less what the style keeps for
    // the buttons and margins; that part is the same at any width.
    constexpr int wide = 10000;
    // The style is asked for the title's text area in a bar 10000 wide, with the buttons this bar
    // has.
    QStyleOptionDockWidget option;
    option.initFrom(bar);
    option.rect = QRect(0, 0, wide, bar->fontMetrics().height());
    option.title = bar->windowTitle();
    option.closable = bar->features() & QDockWidget::DockWidgetClosable;
    option.movable = bar->features() & QDockWidget::DockWidgetMovable;
    option.floatable = bar->features() & QDockWidget::DockWidgetFloatable;
    QStyle *style = bar->style();
    // With a text area of 9950, kept is 50. A title 60 wide and a frame of 1 on either side then
    // ask for 60 + 50 + 2 = 112.
    const int kept = wide - style->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, bar).width();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, bar);
    // The bar must have its contents by now, so callers run this after setWidget. Contents that
    // already ask for more keep their own minimum.
    QWidget *contents = bar->widget();
    contents->setMinimumWidth(std::max(contents->minimumWidth(),
                                       bar->fontMetrics().horizontalAdvance(bar->windowTitle()) + kept + frame));
}

} // namespace

void CMainFrame::buildBars()
{
    m_toolBar = addToolBar(QStringLiteral("Tool Bar"));
    // saveState and restoreState know the bars by their object names; a changed name would lose
    // the place saved for that bar.
    m_toolBar->setObjectName(QStringLiteral("bar_59392"));
    m_toolBar->setIconSize(QSize(24, 24));
    // As in the menus, the number 0 stands for a separator.
    const std::pair<int, const char *> buttons[] = {
        { cmd::FileNew, "new" }, { cmd::FileOpen, "open" }, { cmd::FileSave, "save" }, { 0, nullptr },
        { cmd::EditCut, "cut" }, { 0, nullptr }, { cmd::EditUndo, "undo" }, { cmd::EditCopy, "copy" },
        { cmd::EditPaste, "paste" }, { cmd::FilePrint, "print" }, { cmd::AppAbout, "about" },
    };
    for (const auto &b : buttons) {
        if (b.first == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // The action is the one in the menu, so its icon shows there too, and enabling or
        // disabling it works on both.
        QAction *a = m_actions.at(b.first);
        a->setIcon(ToolbarImage(QString::fromLatin1(b.second)));
        m_toolBar->addAction(a);
    }
    // Status bar: message, mouse position, CAP, NUM, SCRL.
    for (const char *prototype : { "CUR", "CAP", "NUM", "SCRL" }) {
        // The order fixes the indexes: 0 for the mouse position, 1 to 3 for the lock keys, which
        // UpdateKeyPanes addresses as i + 1.
        auto *pane = new QLabel(this);
        pane->setObjectName(QStringLiteral("pane_%1").arg(QString::fromLatin1(prototype)));
        // The width comes from the pane's longest lock text, so the panes do not shift when a key
        // goes off and its text is cleared.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(prototype)) + 8);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Permanent widgets stay visible while the status bar shows a message or a command's
        // prompt.
        statusBar()->addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
    statusBar()->showMessage(QStringLiteral("Ready"));
    // The lock keys change outside the window too: their panes follow the
    // keyboard while the window is shown.
    m_keyTimer = new QTimer(this);
    // Polls four times a second. event() starts the timer when the window is shown and stops it
    // when it is hidden.
    m_keyTimer->setInterval(250);
    connect(m_keyTimer, &QTimer::timeout, this, &CMainFrame::UpdateKeyPanes);
    UpdateKeyPanes();

    m_toolboxBar = new QDockWidget(QStringLiteral("Toolbox"), this);
    m_toolboxBar->setObjectName(QStringLiteral("bar_102"));
    m_toolboxBar->setWidget(m_toolbox);
    m_toolboxBar->setAllowedAreas(Qt::AllDockWidgetAreas);
    // Needs the contents set two steps above, whose minimum width it raises.
    keepTitleWhole(m_toolboxBar);
    m_programBar = new QDockWidget(QStringLiteral("PLC Program"), this);
    m_programBar->setObjectName(QStringLiteral("bar_103"));
    m_programBar->setWidget(m_tree);
    m_programBar->setAllowedAreas(Qt::AllDockWidgetAreas);
    keepTitleWhole(m_programBar);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // These are the places for a first start; a saved state restored below overrides them.
    addDockWidget(Qt::RightDockWidgetArea, m_toolboxBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_programBar);
    QSettings *s = LadderSettings();
    // Read only now, because restoreState can place just the bars that already exist and have
    // their names.
    const QByteArray state = s->value(QStringLiteral("ProfUIS-Bars/ZQPLCDev/State")).toByteArray();
    // Bars that float come back within the screen.
    if (!state.isEmpty() && restoreState(state))
        toolwindows::keepFloatingWithinScreen(this);
    delete s;
}

// The settings object belongs to the caller, which deletes it after use; its destructor also
// writes out pending changes.
void CMainFrame::SaveBarState()
{
    QSettings *s = LadderSettings();
    s->setValue(QStringLiteral("ProfUIS-Bars/ZQPLCDev/State"), saveState());
    delete s;
}

// Adds the menu bar to the list of bars that a right click offers, so that a hidden menu bar can
// be brought back. The base class gives null when it has nothing to list.
QMenu *CMainFrame::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    if (menu)
        menu->addAction(m_actions.at(cmd::ViewMenuBar));
    return menu;
}

// An unknown number gives null. find is used since [] would add an empty entry to the map.
QAction *CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

QMenu *CMainFrame::PopupMenu(int resource) const
{
    auto it = m_popups.find(resource);
    return it != m_popups.end() ? it->second : nullptr;
}

// An index outside the panes gives null, so callers may probe for a pane.
QLabel *CMainFrame::Pane(int index) const
{
    return index >= 0 && index < int(m_panes.size()) ? m_panes[size_t(index)] : nullptr;
}

// Runs on signals of the document and the monitor, and before a menu opens. Every number used here
// must have been made in buildMenus: [] would add a null action, and the call on it would crash.
void CMainFrame::UpdateCommands()
{
    const bool monitoring = m_doc->isMonitoring;
    m_actions[cmd::StopMonitor]->setEnabled(monitoring);
    for (int id : { int(cmd::StartMonitor), int(cmd::MonitorSetting), int(cmd::InsertSection), int(cmd::InsertRung),
                    int(cmd::DeleteSection), int(cmd::DeleteRung), int(cmd::MoveToEnd), int(cmd::MoveToFirst),
                    int(cmd::MoveUp), int(cmd::MoveDown), int(cmd::ItemProperty), int(cmd::DeleteElement),
                    int(cmd::Property), int(cmd::InsertRow), int(cmd::DeleteRow), int(cmd::InsertColumn),
                    int(cmd::DeleteColumn) })
        m_actions[id]->setEnabled(!monitoring);
    // Depends on the selection, whose changes do not call this method; the pop-up gets the right
    // state because it refreshes the commands as it opens.
    const bool force = m_view->CanForce();
    m_actions[cmd::SetTo1]->setEnabled(force);
    m_actions[cmd::SetTo0]->setEnabled(force);
    m_actions[cmd::EditUndo]->setEnabled(!monitoring && m_doc->CanUndo());
    // The marks follow the real visibility, since a bar can also be closed by its own button or by
    // a restored state.
    m_actions[cmd::ViewMenuBar]->setChecked(menuBar()->isVisible());
    m_actions[cmd::ViewToolBar]->setChecked(m_toolBar->isVisible());
    m_actions[cmd::ViewStatusBar]->setChecked(statusBar()->isVisible());
    m_actions[cmd::ViewToolbox]->setChecked(m_toolboxBar->isVisible());
    m_actions[cmd::ViewProgram]->setChecked(m_programBar->isVisible());
}

// A file "demo" and a rung "R1" give "demo-R1". Without a current rung neither the title nor
// m_rungTitle changes.
void CMainFrame::RefreshTitle()
{
    if (!m_doc->currentRung)
        return;
    // The file the rung is kept in: the one read or saved as last, or the
    // document's title while it has none.
    const QString file = m_doc->PathName().isEmpty() ? m_doc->Title() : m_doc->PathName();
    setWindowTitle(file + QStringLiteral("-") + ProgramText(m_doc->currentRung->name));
    m_rungTitle = true;
}

// Until RefreshTitle has set m_rungTitle, the title is the document's title and the program's
// name.
void CMainFrame::refreshFileTitle()
{
    // A rung's title follows its file to the new name.
    if (m_rungTitle && m_doc->currentRung)
        RefreshTitle();
    else
        setWindowTitle(m_doc->Title() + QStringLiteral(" - ") + QString::fromLatin1(kLadderAppTitle));
}

// Replaces the recent entries. They are known by the property "recent", so the fixed entries of
// the File menu stay.
void CMainFrame::UpdateRecentFiles(const QStringList &files)
{
    for (QAction *a : m_recentMenu->actions()) {
        if (a->property("recent").toBool()) {
            m_recentMenu->removeAction(a);
            // Freed later, because this may run while one of these very actions is still
            // delivering its click. actions() returned a copy of the list, so removing within the
            // loop does not disturb it.
            a->deleteLater();
        }
    }
    QAction *placeholder = m_actions.at(cmd::FileMru);
    placeholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        // The first file becomes "&1" and its path, which makes 1 its access key. The path is
        // filled in last, so a percent sign in it is not taken for a place marker.
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]), m_recentMenu);
        a->setProperty("recent", true);
        a->setObjectName(QStringLiteral("cmd_%1").arg(cmd::FileMru + i));
        // The handler needs its own copy, as the list passed in may be gone when the entry is
        // clicked.
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] {
            if (m_doc->SaveModified())
                m_app->OpenDocumentFile(path);
        });
        // Inserting each one before the same entry keeps the files in their given order.
        m_recentMenu->insertAction(placeholder, a);
    }
}

// Opens the file another process names. Only kind 1 is known; other kinds just beep.
void CMainFrame::OnCopyData(quint32 kind, const QByteArray &data)
{
    if (kind != 1) {
        Messages().beep();
        return;
    }
    // The path is UTF-8 and ends at the first zero byte, or with the data where there is none:
    // "a.x", a zero and more bytes give "a.x".
    const qsizetype end = data.indexOf('\0');
    const QString path = QString::fromUtf8(end < 0 ? data : data.left(end));
    if (path.isEmpty())
        return;
    // When SaveModified returns false the current document stays open, but a minimised window is
    // still brought back.
    if (m_doc->SaveModified())
        m_app->OpenDocumentFile(path);
    if (isMinimized())
        showNormal();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // False means that the document must not be given up, so the window stays open and nothing
    // below runs.
    if (!m_doc->SaveModified()) {
        event->ignore();
        return;
    }
    // Monitoring ends, and a force still waiting is reported, while the
    // window is still there.
    m_doc->OnStopMonitor();
    // Saved here while the window still shows; the destructor then finds it hidden and does not
    // save again.
    SaveWindowGeometry();
    event->accept();
}

// Key events reach the window only when the focused widget passes them on, so this merely makes
// the panes react sooner; the timer catches the rest. The base class gets the event in either
// case.
bool CMainFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_keyTimer->start();
        UpdateKeyPanes();
        break;
    case QEvent::Hide:
        m_keyTimer->stop();
        break;
    case QEvent::WindowActivate:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        UpdateKeyPanes();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// Replaces the X server as the source of the lock keys for the whole process; an empty reader puts
// the X server back.
void CMainFrame::SetKeyStateReader(KeyStateReader reader)
{
    keyStateReader() = std::move(reader);
}

LockKeys CMainFrame::ReadLockKeys()
{
    if (keyStateReader())
        return keyStateReader()();
    LockKeys keys;
    // The result can be ignored: on failure the function leaves the keys off, which is what the
    // panes should show.
    ReadX11LockKeys(keys);
    return keys;
}

// Writes panes 1 to 3, so the four panes must exist before the first call. A key that is off
// leaves its pane empty.
void CMainFrame::UpdateKeyPanes()
{
    const LockKeys keys = ReadLockKeys();
    const std::pair<bool, const char *> panes[] = { { keys.caps, "CAP" }, { keys.num, "NUM" }, { keys.scroll, "SCRL" } };
    for (size_t i = 0; i < 3; ++i)
        m_panes[i + 1]->setText(panes[i].first ? QString::fromLatin1(panes[i].second) : QString());
}

// A screen area of 1920 x 1080 gives 1536 x 864. One of 1280 x 800 gives 1024 x 720, where the
// minimum height wins over 640, and one of 800 x 600 is filled whole.
QSize CMainFrame::DefaultWindowSize(const QSize &available)
{
    // Most of the screen, and never less than a grid of some eight columns
    // and rows beside the bars, as far as the screen has room for it.
    const QSize wanted(std::max(available.width() * 4 / 5, 1024), std::max(available.height() * 4 / 5, 720));
    return wanted.boundedTo(available);
}

void CMainFrame::RestoreWindowGeometry()
{
    QSettings *s = LadderSettings();
    const QByteArray geometry = s->value(QString::fromLatin1(kGeometryKey)).toByteArray();
    delete s;
    // A geometry saved on another screen comes back within this one.
    if (!geometry.isEmpty() && toolwindows::restoreWithinScreen(this, geometry))
        return;
    // Falls back to the primary screen and, without any screen, to an area of 1024 x 720, which
    // the default size then fills exactly.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 720);
    const QSize size = DefaultWindowSize(available.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
    // The normal geometry is set before the window is maximised, so that leaving the maximised
    // state returns to the centred default size.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SaveWindowGeometry()
{
    QSettings *s = LadderSettings();
    s->setValue(QString::fromLatin1(kGeometryKey), saveGeometry());
    delete s;
}

// Draws the current rung from the page's top left corner; without a rung the page stays as it is.
// The page size is in device pixels, and resolution is their number per inch.
void CMainFrame::PrintPage(QPainter &painter, const QSize &page, int resolution)
{
    CLadderRung *rung = m_doc->currentRung;
    if (!rung)
        return;
    // The view draws in screen pixels of 96 per inch: the rung is printed at
    // that size, scaled down when the page is too small for it.
    const int w = gridOrigin.x + rung->columns * gridCellWidth + 10;
    const int h = gridOrigin.y + rung->rows * gridCellHeight + 10;
    const double actual = double(resolution) / 96.0;
    // At 1200 dots per inch the true size is a factor of 12.5. A rung 1000 pixels wide on a page
    // of 9000 allows just 9, so 9 is used if the height allows it too. One factor for both
    // directions keeps the proportions.
    const double scale = std::min(actual, std::min(double(page.width()) / w, double(page.height()) / h));
    // The painter belongs to the caller, so the scale is undone at the end.
    painter.save();
    painter.scale(scale, scale);
    // The printing flag leaves out the grid lines and the selection marks.
    m_view->Render(painter, QRect(0, 0, w, h), true);
    painter.restore();
}

QImage CMainFrame::RenderPage(const QSize &page)
{
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // A resolution of 96 makes the true size a factor of 1, so one view pixel becomes one image
    // pixel unless the page is too small.
    PrintPage(p, page, 96);
    return image;
}

// Returns false when the painter cannot start or finish on the printer. Both the print command and
// the preview draw through here.
bool CMainFrame::PrintDocument(QPrinter *printer)
{
    QPainter p;
    // The message names the output file when printing to one, and the printer otherwise.
    if (!p.begin(printer)) {
        Messages().error(QStringLiteral("Cannot print on %1!")
                             .arg(printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName()));
        return false;
    }
    // The printable area is asked for at the printer's own resolution, so that it is in the same
    // pixels as the resolution handed to PrintPage.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    PrintPage(p, page.size(), printer->resolution());
    return p.end();
}

namespace {

// Shared by print and preview, so both start with the same page layout and document name.
void preparePrinter(QPrinter &printer, const CZQPLCDevDoc *doc)
{
    printer.setPageLayout(PrintPageLayout());
    printer.setDocName(doc->Title());
}

} // namespace

void CMainFrame::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_doc);
    // The dialog offers the printers and printing to a PDF file.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // The dialog changes the printer object itself; PrintDocument reads layout and resolution
    // afterwards and so follows the user's choice.
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    PrintDocument(&printer);
}

void CMainFrame::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_doc);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QString::fromLatin1(kLadderAppTitle));
    // The preview asks for its page again when the layout changes, so the rung is drawn anew for
    // the printer as it then is. The connection has to stand before the dialog runs.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { PrintDocument(p); });
    toolwindows::resizeWithinScreen(&preview, QSize(840, 900));
    RunDialog(preview);
}
