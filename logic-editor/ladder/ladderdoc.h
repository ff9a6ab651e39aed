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
#include <vector>

class CLadderSection;
class LadderMonitor;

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

    // The file.
    void WriteLadderFile(std::string &out) const;
    bool ReadLadderFile(const QString &path);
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
    // Empty the view's selection, repaint, and retitle the window.
    void rungViewRefresh();
    void viewUpdate(QObject *sender, int hint, CPLCElement *element, const ElementList *list);
    void modifiedChanged(bool modified);
    void pathNameChanged();
    void monitoringChanged(bool monitoring);

private:
    CLadderSection *targetSection() const;
    bool nameTaken(const std::string &name, const CLadderSection *except) const;
    bool rungNameTaken(const CLadderSection *section, const std::string &name, const CLadderRung *except) const;
    bool inGrid(int c, int r) const;
    void moveRung(int kind);
    void readSection(void *node, bool gb2312);

    std::vector<CLadderSection *> m_sections;
    ProgramItem m_selected;
    bool m_modified = false;
    QString m_pathName;
    LadderMonitor *m_monitor;
};

#endif
