// The ladder program being edited: sections, rungs, the grid of each rung
// and the elements that fill it, the current rung shown in the view, and
// every editing operation on them.
#ifndef LADDERDOC_H
#define LADDERDOC_H

#include "plcelement.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class CLadderSection;
class LadderFileReading;
class LadderMonitor;
class QByteArray;

// The largest program the editor works with. The view scrolls over
// kLadderExtent pixels each way and a grid cell is at least kMinGridCell
// pixels, so a rung has at most 124 columns (the origin keeps 10 pixels
// left of column 0) and 125 rows. The whole program holds at most
// kMaxProgramCells cells: some 64 rungs of the largest size, or 16,000 of
// the default 6 x 10.
constexpr int kLadderExtent = 5000;
constexpr int kMinGridCell = 40;
constexpr int kMaxRungColumns = (kLadderExtent - 10) / kMinGridCell;
constexpr int kMaxRungRows = kLadderExtent / kMinGridCell;
constexpr long long kMaxProgramCells = 1000000;

class CLadderRung
{
public:
    CLadderRung() = default;
    ~CLadderRung();
    CLadderRung(const CLadderRung &) = delete;
    CLadderRung &operator=(const CLadderRung &) = delete;

    std::string name;
    int rows = 6;
    int columns = 10;
    ElementList elements;
    CLadderSection *section = nullptr;
};

class CLadderSection
{
public:
    CLadderSection() = default;
    ~CLadderSection();
    CLadderSection(const CLadderSection &) = delete;
    CLadderSection &operator=(const CLadderSection &) = delete;

    std::string name = "Section1";
    std::string enableVar;
    std::vector<CLadderRung *> rungs;
};

// An item of the program tree: the root "Program", a section or a rung.
struct ProgramItem {
    enum Kind { None, Root, Section, Rung };
    Kind kind = None;
    CLadderSection *section = nullptr;
    CLadderRung *rung = nullptr;

    static ProgramItem root() { return { Root, nullptr, nullptr }; }
    static ProgramItem of(CLadderSection *s) { return { Section, s, nullptr }; }
    static ProgramItem of(CLadderRung *r) { return { Rung, r ? r->section : nullptr, r }; }
    bool operator==(const ProgramItem &o) const { return kind == o.kind && section == o.section && rung == o.rung; }
};
Q_DECLARE_METATYPE(ProgramItem)

class CZQPLCDevDoc : public QObject
{
    Q_OBJECT

public:
    // Hints of view updates.
    enum UpdateHint { RepaintAll = 0, OneElement = 1, SelectionOrList = 2, DropFromSelection = 3 };

    explicit CZQPLCDevDoc(QObject *parent = nullptr);
    ~CZQPLCDevDoc() override;

    const std::vector<CLadderSection *> &Sections() const { return m_sections; }
    CLadderSection *currentSection = nullptr;
    CLadderRung *currentRung = nullptr;
    // Path of the ladder file last read; empty until a read succeeds.
    QString ladderPath;
    bool isMonitoring = false;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // The selected item of the program tree.
    ProgramItem SelectedItem() const { return m_selected; }
    void SelectItem(const ProgramItem &item);

    // Element list of the current rung.
    void AddElement(CPLCElement *element, bool atEnd = true);
    void RemoveElement(CPLCElement *element);
    CPLCElement *FindElementInRung(int x, int y, const ElementList *list, bool verticalLinksOnly) const;
    CPLCElement *FindElementInArea(int column, int row, int spanColumns, int spanRows) const;

    // Sections and rungs.
    bool AddSection(const std::string &name, const std::string &enableVar, bool refresh);
    bool AddRung(const std::string &name, bool refresh);
    void DeleteSection();
    void DeleteRung();
    void MoveRungToEnd();
    void MoveRungToFirst();
    void MoveRungUp();
    void MoveRungDown();
    void EditProgramItemProperties();
    void ClearProgram();
    void UpdateAllElementBounds();
    // "Insert Section" and "Insert Rung": the dialog, then the insertion.
    void OnInsertSection();
    void OnInsertRung();
    // Makes the rung of a program item current (a double click in the tree).
    void ShowRung(const ProgramItem &item);

    // Grid of the current rung at the cell (c, r).
    void InsertRow(int c, int r);
    void DeleteRow(int c, int r);
    void InsertColumn(int c, int r);
    void DeleteColumn(int c, int r);
    void AppendRow();

    // Places copies of the elements in free cells of the current rung from
    // the cell (c, r) on, in reading order: the copies keep their
    // arrangement where they fit together, else each takes the first cell
    // that holds it. Answers the copies placed; one that fits nowhere is
    // left out, with a message. The paste is one edit to undo.
    ElementList PasteElements(const ElementList &elements, int c, int r);

    // Undo of the last edit, whatever its kind: element and grid edits of a
    // rung, inserting, deleting, renaming and moving sections and rungs.
    // The element and grid commands call BeginEdit, which keeps the current
    // rung as it is before the edit, and CancelEdit when the edit changed
    // nothing; the section and rung commands keep their own steps. Undo
    // takes back the last edit and shows what was shown before it. At most
    // 50 edits are kept, with at most 200,000 elements among them; an edit
    // beyond that on its own stands but clears the steps before it.
    void BeginEdit();
    void CancelEdit();
    bool CanUndo() const { return !m_undo.empty(); }
    void Undo();
    // Forgets every step: undo ends at the program as it stands.
    void ClearUndo();

    // The file. The readers fill the program (emptied before) from a file or
    // from the bytes of one, without any window; false when it does not
    // parse, has another root, or holds a rung beyond the editor's limits
    // (then error says why and the program is left empty).
    void WriteLadderFile(std::string &out) const;
    bool ReadLadderFile(const QString &path, QString *error = nullptr);
    bool ReadLadderData(const QByteArray &data, QString *error = nullptr);
    // Cells of every rung of the program.
    long long ProgramCells() const;
    // The first text of the program that GB2312 cannot hold, if any.
    std::optional<std::string> FindUnwritableText() const;

    // Document life: new, open, save, and the question before closing.
    bool OnNewDocument();
    bool OnOpenDocument(const QString &path);
    bool OnSaveDocument(const QString &path);
    bool DoSave(bool saveAs);
    // False when the user cancels.
    bool SaveModified();
    QString PathName() const { return m_pathName; }
    QString Title() const;

    // Monitoring commands.
    LadderMonitor *Monitor() const { return m_monitor; }
    bool PostMonitorRequest();
    void OnStartMonitor();
    void OnStopMonitor();
    void OnMonitorSetting();
    void OnRtdbMonitor();
    std::optional<CellMonitorState> GetCellMonitorState(int row, int column, bool verticalLink) const;

    void UpdateAllViews(QObject *sender, int hint, CPLCElement *element = nullptr, const ElementList *list = nullptr);

signals:
    void sectionAdded(CLadderSection *section);
    void rungAdded(CLadderRung *rung);
    // Sent before the object is destroyed.
    void sectionRemoved(CLadderSection *section);
    void rungRemoved(CLadderRung *rung);
    void rungsReordered(CLadderSection *section);
    void itemRelabelled(const ProgramItem &item);
    void itemSelected(const ProgramItem &item);
    void itemExpanded(const ProgramItem &item);
    void programCleared();
    // A file was read into the program. While reading, sections and rungs
    // are not announced one by one (no sectionAdded, rungAdded,
    // itemSelected or itemExpanded): views build their tree of the whole
    // program once, expand the root when there is a section and every
    // section that has rungs, and select SelectedItem(), as announcing each
    // item read would have left them.
    void programRead();
    // Empty the view's selection, repaint, and retitle the window.
    void rungViewRefresh();
    void viewUpdate(QObject *sender, int hint, CPLCElement *element, const ElementList *list);
    void modifiedChanged(bool modified);
    void pathNameChanged();
    void monitoringChanged(bool monitoring);
    void undoChanged();

private:
    CLadderSection *targetSection() const;
    bool nameTaken(const std::string &name, const CLadderSection *except) const;
    bool rungNameTaken(const CLadderSection *section, const std::string &name, const CLadderRung *except) const;
    bool inGrid(int c, int r) const;
    void moveRung(int kind);
    // Fills the program from a file read (every section of it, in file
    // order); false, with the reason, when the file is beyond the limits.
    bool readProgram(const LadderFileReading &reading, QString *error);
    void readSection(const LadderFileReading &reading, size_t section);
    // False, with a message, when the current rung may not grow by the rows
    // and columns.
    bool mayGrow(int rows, int columns) const;

    // One edit to undo, and what was shown before it. What an edit took
    // out of the program stays with its step until the step is undone or
    // forgotten. Every edit keeps a step or forgets them all, so that undone
    // in turn each step finds the program as the edit left it.
    struct UndoStep {
        enum Kind { RungGrid, SectionAdded, SectionDeleted, RungAdded, RungDeleted, RungsMoved, SectionEdited, RungRenamed };
        Kind kind = RungGrid;
        ProgramItem selected;
        CLadderSection *shownSection = nullptr;
        CLadderRung *shownRung = nullptr;
        // The section or rung the edit concerns; owned by the step once
        // deleted, with the place where it stood.
        CLadderSection *section = nullptr;
        CLadderRung *rung = nullptr;
        size_t index = 0;
        // RungGrid: the rung's size and copies of its elements before.
        int rows = 0;
        int columns = 0;
        ElementList elements;
        // RungsMoved: the section's rungs in their order before.
        std::vector<CLadderRung *> order;
        // SectionEdited, RungRenamed: the texts before.
        std::string name;
        std::string enableVar;
    };
    UndoStep stepHere(UndoStep::Kind kind) const;
    void pushStep(UndoStep step);
    static size_t stepElements(const UndoStep &step);
    static void releaseStep(UndoStep &step);
    std::vector<UndoStep> m_undo;
    // While a file is read its sizes have been checked as a whole, and the
    // items read are announced together by programRead. The names of the
    // sections read and of the rungs of the section being read are indexed
    // then, so that each name is checked once.
    bool m_reading = false;
    std::unordered_set<std::string> m_readSections;
    std::unordered_set<std::string> m_readRungs;
    // The elements of unknown kinds the last file read holds.
    struct UnknownRead {
        std::string section;
        std::string rung;
        std::string type;
        int column;
        int row;
    };
    std::vector<UnknownRead> m_unknownRead;

    std::vector<CLadderSection *> m_sections;
    ProgramItem m_selected;
    bool m_modified = false;
    QString m_pathName;
    LadderMonitor *m_monitor;
};

#endif
