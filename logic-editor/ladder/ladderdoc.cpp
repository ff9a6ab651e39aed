/*
 * Holds the ladder program as sections that own rungs that own elements, and carries out the
 * edits, file commands, monitoring commands and undo on it. Section and rung commands act on the
 * selected program item, while grid edits act on the current rung; the two can differ. An edit
 * records an undo step with the state before it, changes the model and then tells the views by
 * signals. Whatever is about to be destroyed is announced first, so that views can let go of their
 * pointers. While a file is being read, tree signals and undo steps are held back.
 */
#include "ladderdoc.h"

#include "laddermonitor.h"
#include "messages.h"
#include "programdialogs.h"
#include "wholefile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

CLadderRung::~CLadderRung()
{
    // Elements are destroyed through their own Delete, here and in the undo code, not with a
    // delete expression.
    for (CPLCElement *e : elements)
        e->Delete();
}

CLadderSection::~CLadderSection()
{
    for (CLadderRung *r : rungs)
        delete r;
}

CZQPLCDevDoc::CZQPLCDevDoc(QObject *parent) : QObject(parent), m_monitor(new LadderMonitor(this)) {}

CZQPLCDevDoc::~CZQPLCDevDoc()
{
    // The monitor thread and a force in flight end first.
    delete m_monitor;
    m_monitor = nullptr;
    // Undo steps own rungs and sections taken out of the program, and the loop below deletes those
    // still in it. The two sets do not overlap, so nothing is deleted twice.
    ClearUndo();
    for (CLadderSection *s : m_sections)
        delete s;
}

void CZQPLCDevDoc::SetModifiedFlag(bool modified)
{
    // Listeners hear about changes only; setting the same value again is silent.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CZQPLCDevDoc::SelectItem(const ProgramItem &item)
{
    // Selecting the item already selected emits nothing. Code that needs the signal anyway, such
    // as moveRung and Undo, emits it directly.
    if (m_selected == item)
        return;
    m_selected = item;
    if (!m_reading)
        emit itemSelected(item);
}

void CZQPLCDevDoc::UpdateAllViews(QObject *sender, int hint, CPLCElement *element, const ElementList *list)
{
    emit viewUpdate(sender, hint, element, list);
}

// Hands the element to the current rung, which then owns it. Neither the cell nor the bounds are
// checked here, so callers must have placed it already. Without a current rung, or with a null
// element, nothing happens.
void CZQPLCDevDoc::AddElement(CPLCElement *element, bool atEnd)
{
    if (!currentRung || !element)
        return;
    ElementList &list = currentRung->elements;
    if (atEnd)
        list.push_back(element);
    else
        list.insert(list.begin(), element);
    element->document = this;
    SetModifiedFlag(true);
}

// Takes the element out of the current rung without destroying it; the caller then owns it and
// calls Delete. The views have dropped it from their selection by the time this returns.
void CZQPLCDevDoc::RemoveElement(CPLCElement *element)
{
    if (!currentRung)
        return;
    ElementList &list = currentRung->elements;
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
    SetModifiedFlag(true);
    const ElementList gone { element };
    UpdateAllViews(nullptr, DropFromSelection, nullptr, &gone);
}

CPLCElement *CZQPLCDevDoc::FindElementInRung(int x, int y, const ElementList *list, bool verticalLinksOnly) const
{
    // A list that is given is searched even when it is empty; the current rung serves only when
    // the pointer is null.
    if (list)
        return FindElementAtCell(x, y, *list, verticalLinksOnly);
    if (!currentRung)
        return nullptr;
    return FindElementAtCell(x, y, currentRung->elements, verticalLinksOnly);
}

// Looks for anything that occupies a block of cells, in two passes: the cells themselves, then the
// vertical links that cut through the block.
CPLCElement *CZQPLCDevDoc::FindElementInArea(int column, int row, int spanColumns, int spanRows) const
{
    if (!currentRung)
        return nullptr;
    for (int c = column; c < column + spanColumns; ++c)
        for (int r = row; r < row + spanRows; ++r)
            if (CPLCElement *e = FindElementInRung(c, r, nullptr, false))
                return e;
    // A link lies on the left edge of its cell and reaches up to the line of the row above. So
    // links in the first column only touch the block's border and are skipped, while those one row
    // below it still reach in. For column 2, row 1 and a span of 2 by 2, this pass looks at column
    // 3 in rows 1 to 3.
    for (int c = column + 1; c < column + spanColumns; ++c)
        for (int r = row; r <= row + spanRows; ++r)
            if (CPLCElement *e = FindElementInRung(c, r, nullptr, true))
                return e;
    return nullptr;
}

bool CZQPLCDevDoc::nameTaken(const std::string &name, const CLadderSection *except) const
{
    // While reading, a set of the names read so far replaces the scan, which would grow with each
    // section of a large file. A rename passes the section itself as except and takes the scan.
    if (m_reading && !except)
        return m_readSections.count(name) != 0;
    for (const CLadderSection *s : m_sections)
        if (s != except && s->name == name)
            return true;
    return false;
}

// Rung names need to be unique within their section only. The set of names read covers just the
// current section, hence the extra condition before it is used.
bool CZQPLCDevDoc::rungNameTaken(const CLadderSection *section, const std::string &name,
                                 const CLadderRung *except) const
{
    // While reading, rungs go to the section read last.
    if (m_reading && !except && section == currentSection)
        return m_readRungs.count(name) != 0;
    for (const CLadderRung *r : section->rungs)
        if (r != except && r->name == name)
            return true;
    return false;
}

bool CZQPLCDevDoc::AddSection(const std::string &name, const std::string &enableVar, bool refresh)
{
    if (nameTaken(name, nullptr)) {
        Messages().error(QStringLiteral("This section is exist!"));
        return false;
    }
    // Taken before the selection and the current section change below, so that Undo can return to
    // what was shown before.
    UndoStep step = stepHere(UndoStep::SectionAdded);
    auto *s = new CLadderSection;
    s->name = name;
    s->enableVar = enableVar;
    m_sections.push_back(s);
    if (m_reading) {
        m_readSections.insert(name);
        // Rung names start afresh with each section.
        m_readRungs.clear();
    }
    SetModifiedFlag(true);
    if (!m_reading)
        emit sectionAdded(s);
    SelectItem(ProgramItem::of(s));
    if (!m_reading)
        emit itemExpanded(ProgramItem::root());
    currentSection = s;
    currentRung = nullptr;
    if (!m_reading) {
        // The step only points at the new section; m_sections owns it.
        step.section = s;
        pushStep(std::move(step));
    }
    if (refresh)
        emit rungViewRefresh();
    return true;
}

// A new rung goes into the selected section, or into the section of the selected rung. With the
// root or nothing selected there is no target, and AddRung returns false without a message.
CLadderSection *CZQPLCDevDoc::targetSection() const
{
    if (m_selected.kind == ProgramItem::Section || m_selected.kind == ProgramItem::Rung)
        return m_selected.section;
    return nullptr;
}

bool CZQPLCDevDoc::AddRung(const std::string &name, bool refresh)
{
    CLadderSection *section = targetSection();
    if (!section)
        return false;
    if (rungNameTaken(section, name, nullptr)) {
        Messages().error(QStringLiteral("This rung is exist!"));
        return false;
    }
    // A default rung, built only to learn how many cells a new one adds. The limit is not applied
    // here while reading.
    const CLadderRung fresh;
    if (!m_reading && ProgramCells() + (long long)(fresh.rows) * fresh.columns > kMaxProgramCells) {
        Messages().error(QStringLiteral("The program has reached its largest size of %1 cells!").arg(kMaxProgramCells));
        return false;
    }
    UndoStep step = stepHere(UndoStep::RungAdded);
    auto *r = new CLadderRung;
    r->name = name;
    // DeleteRung, moveRung and Undo find the list that holds a rung through this back pointer.
    r->section = section;
    section->rungs.push_back(r);
    if (m_reading)
        m_readRungs.insert(name);
    SetModifiedFlag(true);
    if (!m_reading)
        emit rungAdded(r);
    SelectItem(ProgramItem::of(r));
    currentRung = r;
    currentSection = section;
    if (!m_reading) {
        emit itemExpanded(ProgramItem::of(section));
        step.rung = r;
        pushStep(std::move(step));
    }
    if (refresh)
        emit rungViewRefresh();
    return true;
}

void CZQPLCDevDoc::DeleteSection()
{
    if (m_selected.kind != ProgramItem::Section)
        return;
    if (!Messages().confirm(QStringLiteral("Are you sure to delete current section?")))
        return;
    CLadderSection *s = m_selected.section;
    // The step has to be made while the selection and current pointers still stand, and the index
    // found before the section leaves the list; Undo needs both.
    UndoStep step = stepHere(UndoStep::SectionDeleted);
    step.section = s;
    step.index = size_t(std::find(m_sections.begin(), m_sections.end(), s) - m_sections.begin());
    currentRung = nullptr;
    currentSection = nullptr;
    m_selected = ProgramItem();
    // The view lets go of its selection while the elements still exist.
    emit rungViewRefresh();
    emit sectionRemoved(s);
    m_sections.erase(std::remove(m_sections.begin(), m_sections.end(), s), m_sections.end());
    // The flag is set before the step is handed over, as s may no longer exist once pushStep
    // returns.
    SetModifiedFlag(true);
    // The step keeps the section, or destroys it.
    pushStep(std::move(step));
}

void CZQPLCDevDoc::DeleteRung()
{
    if (m_selected.kind != ProgramItem::Rung)
        return;
    if (!Messages().confirm(QStringLiteral("Are you sure to delete current rung?")))
        return;
    CLadderRung *r = m_selected.rung;
    CLadderSection *s = r->section;
    UndoStep step = stepHere(UndoStep::RungDeleted);
    step.rung = r;
    step.index = size_t(std::find(s->rungs.begin(), s->rungs.end(), r) - s->rungs.begin());
    // The section stays current, unlike in DeleteSection, because it is still part of the program.
    currentRung = nullptr;
    m_selected = ProgramItem();
    emit rungViewRefresh();
    emit rungRemoved(r);
    s->rungs.erase(std::remove(s->rungs.begin(), s->rungs.end(), r), s->rungs.end());
    SetModifiedFlag(true);
    // Ownership of the rung passes to the step. If it holds more elements than the history allows,
    // it is destroyed inside this call, so r must not be used afterwards.
    pushStep(std::move(step));
}

void CZQPLCDevDoc::moveRung(int kind)
{
    if (m_selected.kind != ProgramItem::Rung)
        return;
    CLadderRung *r = m_selected.rung;
    std::vector<CLadderRung *> &rungs = r->section->rungs;
    auto it = std::find(rungs.begin(), rungs.end(), r);
    if (it == rungs.end())
        return;
    // Kept both as the undo record and to notice a move that changes nothing, such as moving the
    // first rung up. That leaves no step and no modified mark.
    const std::vector<CLadderRung *> before = rungs;
    switch (kind) {
    case 0: // to the end
        // Rotating keeps the order of the other rungs: moving B in A B C D to the end gives A C D
        // B.
        std::rotate(it, it + 1, rungs.end());
        break;
    case 1: // to the front
        // Moving C in A B C D to the front gives C A B D.
        std::rotate(rungs.begin(), it, it + 1);
        break;
    case 2: // one up
        if (it != rungs.begin())
            std::iter_swap(it, it - 1);
        break;
    case 3: // one down
        if (it + 1 != rungs.end())
            std::iter_swap(it, it + 1);
        break;
    }
    if (rungs == before)
        return;
    UndoStep step = stepHere(UndoStep::RungsMoved);
    step.section = r->section;
    step.order = before;
    pushStep(std::move(step));
    SetModifiedFlag(true);
    emit rungsReordered(r->section);
    // The selection itself is unchanged, so SelectItem would stay silent; the signal is sent
    // directly to make the tree select the rung at its new place.
    emit itemSelected(m_selected);
}

void CZQPLCDevDoc::MoveRungToEnd()
{
    moveRung(0);
}

void CZQPLCDevDoc::MoveRungToFirst()
{
    moveRung(1);
}

void CZQPLCDevDoc::MoveRungUp()
{
    moveRung(2);
}

void CZQPLCDevDoc::MoveRungDown()
{
    moveRung(3);
}

void CZQPLCDevDoc::EditProgramItemProperties()
{
    if (m_selected.kind == ProgramItem::Section) {
        CLadderSection *s = m_selected.section;
        std::string name = s->name, var = s->enableVar;
        if (!RunSectionDialog(name, var))
            return;
        // The old values are copied before anything is assigned, since the step is pushed only
        // after the changes.
        UndoStep step = stepHere(UndoStep::SectionEdited);
        step.section = s;
        step.name = s->name;
        step.enableVar = s->enableVar;
        bool changed = var != s->enableVar;
        s->enableVar = var;
        // The enable variable is accepted on its own. If the new name is empty or already in use,
        // the old name stays but a changed variable is still kept and can be undone.
        if (!name.empty() && name != s->name) {
            // The section itself is left out of the comparison, so the scan sees only the other
            // sections.
            if (nameTaken(name, s)) {
                Messages().error(QStringLiteral("This section is exist!"));
            } else {
                s->name = name;
                changed = true;
            }
        }
        if (changed) {
            pushStep(std::move(step));
            SetModifiedFlag(true);
            emit itemRelabelled(m_selected);
        }
    } else if (m_selected.kind == ProgramItem::Rung) {
        CLadderRung *r = m_selected.rung;
        std::string name = r->name;
        // Cancelling, an empty name and an unchanged name all end here without a step.
        if (!RunRungDialog(name) || name.empty() || name == r->name)
            return;
        if (rungNameTaken(r->section, name, r)) {
            Messages().error(QStringLiteral("This rung is exist!"));
            return;
        }
        UndoStep step = stepHere(UndoStep::RungRenamed);
        step.rung = r;
        step.name = r->name;
        pushStep(std::move(step));
        r->name = name;
        SetModifiedFlag(true);
        emit itemRelabelled(m_selected);
    }
}

// Destroys the program and its history but leaves the path and the modified flag to the callers.
// The pointers are cleared before the signal, so a view that reacts to it finds no current rung.
void CZQPLCDevDoc::ClearProgram()
{
    currentRung = nullptr;
    currentSection = nullptr;
    m_selected = ProgramItem();
    // Views drop their selection before the elements go.
    emit programCleared();
    ClearUndo();
    for (CLadderSection *s : m_sections)
        delete s;
    m_sections.clear();
}

// Covers the elements in the program only. Those held by undo steps get their bounds recomputed
// when Undo brings them back.
void CZQPLCDevDoc::UpdateAllElementBounds()
{
    for (CLadderSection *s : m_sections)
        for (CLadderRung *r : s->rungs)
            for (CPLCElement *e : r->elements)
                UpdateElementBounds(e);
}

void CZQPLCDevDoc::OnInsertSection()
{
    std::string name, var;
    // An accepted dialog with an empty name is ignored without a message.
    if (RunSectionDialog(name, var) && !name.empty())
        AddSection(name, var, true);
}

void CZQPLCDevDoc::OnInsertRung()
{
    std::string name;
    if (RunRungDialog(name) && !name.empty())
        AddRung(name, true);
}

// Changes which rung is shown and edited, but not m_selected, which the tree commands use.
void CZQPLCDevDoc::ShowRung(const ProgramItem &item)
{
    if (item.kind != ProgramItem::Rung || !item.rung)
        return;
    currentRung = item.rung;
    currentSection = item.rung->section;
    emit rungViewRefresh();
    // While monitoring, a request goes out at once for the newly shown rung.
    if (isMonitoring)
        PostMonitorRequest();
}

// Also false when there is no current rung, so callers that pass this check may use currentRung
// freely.
bool CZQPLCDevDoc::inGrid(int c, int r) const
{
    return currentRung && c >= 0 && c < currentRung->columns && r >= 0 && r < currentRung->rows;
}

// Needs a current rung, which callers check first. It reports the limit that is exceeded and
// changes nothing.
bool CZQPLCDevDoc::mayGrow(int rows, int columns) const
{
    const CLadderRung *rung = currentRung;
    if (rung->rows + rows > kMaxRungRows) {
        Messages().error(QStringLiteral("A rung has at most %1 rows!").arg(kMaxRungRows));
        return false;
    }
    if (rung->columns + columns > kMaxRungColumns) {
        Messages().error(QStringLiteral("A rung has at most %1 columns!").arg(kMaxRungColumns));
        return false;
    }
    // Counts the new rows at the old width, then the new columns at the new height. A rung of 10
    // rows and 8 columns that gains one of each adds 8 + 11 = 19 cells, the difference between 99
    // and 80. The casts keep the products from being computed as int.
    const long long added = (long long)(rows) * rung->columns + (long long)(columns) * (rung->rows + rows);
    if (ProgramCells() + added > kMaxProgramCells) {
        Messages().error(QStringLiteral("The program has reached its largest size of %1 cells!").arg(kMaxProgramCells));
        return false;
    }
    return true;
}

void CZQPLCDevDoc::InsertRow(int c, int r)
{
    // The order matters: mayGrow uses currentRung, which inGrid has checked.
    if (!inGrid(c, r) || !mayGrow(1, 0))
        return;
    // The snapshot must be taken before rows or elements change, or Undo would bring back a
    // half-made state.
    BeginEdit();
    CLadderRung *rung = currentRung;
    rung->rows += 1;
    // The loop runs over a copy because AddElement changes the rung's own list.
    const ElementList before = rung->elements;
    for (CPLCElement *e : before) {
        // Shifting comes before the link test below. With r = 2, a link in row 2 moves to row 3,
        // equals r + 1 and gets a partner in row 2; a link from row 3 is by then in row 4 and gets
        // none.
        if (e->row >= r) {
            e->row += 1;
            UpdateElementBounds(e);
        }
        // A vertical line crossing the new row stays unbroken.
        if (e->IsVerticalLink() && e->row == r + 1)
            AddElement(CreateElementAt(e->column, r, rung->rows, rung->columns, "connect_to_top", std::string()));
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, RepaintAll);
}

void CZQPLCDevDoc::DeleteRow(int c, int r)
{
    if (!inGrid(c, r))
        return;
    CLadderRung *rung = currentRung;
    for (CPLCElement *e : rung->elements) {
        // The span counts, not just the anchor: an element anchored in row 1 that spans 2 rows
        // also blocks the deletion of row 2. Vertical links do not block it.
        if (!e->IsVerticalLink() && e->row <= r && r < e->row + e->spanRows) {
            Messages().error(QStringLiteral("Please delete all elements in this row first!"));
            return;
        }
    }
    BeginEdit();
    rung->rows -= 1;
    const ElementList before = rung->elements;
    for (CPLCElement *e : before) {
        // Rows above stay in place. Links in the deleted row go with it, and whatever stood below
        // moves up by one.
        if (e->row < r)
            continue;
        const bool inRow = e->IsVerticalLink() && e->row == r;
        e->row -= 1;
        UpdateElementBounds(e);
        if (inRow) {
            // Removed first, so that the views forget the link before it is destroyed.
            RemoveElement(e);
            e->Delete();
        }
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, RepaintAll);
}

void CZQPLCDevDoc::InsertColumn(int c, int r)
{
    if (!inGrid(c, r) || !mayGrow(0, 1))
        return;
    BeginEdit();
    CLadderRung *rung = currentRung;
    // Widened first, so that the connections made below are created against the new width.
    rung->columns += 1;
    const ElementList before = rung->elements;
    for (CPLCElement *e : before) {
        const bool link = e->IsVerticalLink();
        // The horizontal line runs on through the new column.
        if (!link && e->column == c)
            AddElement(CreateElementAt(c, e->row, rung->rows, rung->columns, "connection", std::string()));
        // A link in column c lies on the left edge of the new column and stays there, while other
        // elements in c move right. With c = 2, a contact in column 2 moves to 3, a connection
        // fills column 2, and a link in column 2 keeps its place.
        if ((!link && e->column >= c) || (link && e->column > c)) {
            e->column += 1;
            UpdateElementBounds(e);
        }
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, RepaintAll);
}

void CZQPLCDevDoc::DeleteColumn(int c, int r)
{
    if (!inGrid(c, r))
        return;
    CLadderRung *rung = currentRung;
    for (CPLCElement *e : rung->elements) {
        // Plain connections do not block the deletion; they go with the column. Any other element
        // whose span covers the column stops it.
        if (!e->IsVerticalLink() && e->type != "connection" && e->column <= c && c < e->column + e->spanColumns) {
            Messages().error(QStringLiteral("Please delete all elements in this column first!"));
            return;
        }
    }
    BeginEdit();
    rung->columns -= 1;
    const ElementList before = rung->elements;
    for (CPLCElement *e : before) {
        if (e->type == "connection" && e->column == c) {
            RemoveElement(e);
            e->Delete();
        } else if (e->column > c) {
            e->column -= 1;
            UpdateElementBounds(e);
        }
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, RepaintAll);
}

// The new row goes below the last one, so no element moves and no bounds need updating.
void CZQPLCDevDoc::AppendRow()
{
    if (!currentRung || !mayGrow(1, 0))
        return;
    BeginEdit();
    currentRung->rows += 1;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, RepaintAll);
}

QString CZQPLCDevDoc::Title() const
{
    return m_pathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_pathName).fileName();
}

// Discards the program without asking; SaveModified is where the user is asked.
bool CZQPLCDevDoc::OnNewDocument()
{
    ClearProgram();
    m_pathName.clear();
    SetModifiedFlag(false);
    emit pathNameChanged();
    UpdateAllViews(nullptr, RepaintAll);
    return true;
}

bool CZQPLCDevDoc::OnOpenDocument(const QString &path)
{
    // The old program goes before the new file is read, so a failed read leaves an empty document,
    // not the previous one.
    ClearProgram();
    QString beyondLimits;
    const bool ok = ReadLadderFile(path, &beyondLimits);
    // Adding sections and rungs marks the document modified even while reading, so the flag is
    // reset once the read is over.
    SetModifiedFlag(false);
    if (!ok) {
        // An unreadable file is not taken as the document's file, so that
        // saving never writes an empty program over it.
        ClearProgram();
        m_pathName.clear();
        emit pathNameChanged();
        UpdateAllViews(nullptr, RepaintAll);
        Messages().error(beyondLimits.isEmpty()
                             ? QStringLiteral("Cannot read the ladder program %1!").arg(path)
                             : QStringLiteral("Cannot read the ladder program %1: %2").arg(path, beyondLimits));
        return false;
    }
    // OnRtdbMonitor later cuts the project directory out of this path.
    ladderPath = path;
    m_pathName = path;
    emit pathNameChanged();
    UpdateAllViews(nullptr, RepaintAll);
    if (!m_unknownRead.empty()) {
        // Rung by rung, each element as the user counts cells, from 1.
        QStringList rungs;
        // Points at the entry before this one. Consecutive entries with the same section and rung
        // are joined on one line, so the grouping relies on the entries of a rung standing
        // together.
        const UnknownRead *last = nullptr;
        for (const UnknownRead &u : m_unknownRead) {
            const QString element = QStringLiteral("%1 (column %2, row %3)")
                                        .arg(ProgramText(u.type))
                                        .arg(u.column + 1)
                                        .arg(u.row + 1);
            if (last && last->section == u.section && last->rung == u.rung)
                rungs.last() += QStringLiteral(", ") + element;
            else
                rungs << QStringLiteral("section \"%1\", rung \"%2\": %3")
                             .arg(ProgramText(u.section), ProgramText(u.rung), element);
            last = &u;
        }
        // Keeps the message to a readable length: with 13 rungs, ten are listed, followed by "and
        // 3 more rungs".
        constexpr qsizetype kListed = 10;
        const qsizetype more = rungs.size() - kListed;
        if (more > 0) {
            rungs.resize(kListed);
            rungs << QStringLiteral("and %1 more rungs").arg(more);
        }
        Messages().error(QStringLiteral("%1 holds elements of kinds this editor does not know. They are shown as "
                                        "boxes marked \"?\", kept as they are and saved unchanged:\n%2")
                             .arg(path, rungs.join(QLatin1Char('\n'))));
        // Cleared once reported, as last and the texts above read from it until then.
        m_unknownRead.clear();
    }
    return true;
}

bool CZQPLCDevDoc::OnSaveDocument(const QString &path)
{
    // Checked before the file is touched, so one unwritable text stops the save and leaves the
    // file on disk as it was.
    if (const std::optional<std::string> bad = FindUnwritableText()) {
        Messages().error(QStringLiteral("The text \"%1\" cannot be written in GB2312!").arg(ProgramText(*bad)));
        return false;
    }
    std::string text;
    WriteLadderFile(text);
    QString reason;
    // Any result but Written counts as a failure. The path and the modified flag then keep their
    // values, so the changes still count as unsaved.
    if (WholeFile::write(path, QByteArray::fromStdString(text), &reason) != WholeFile::Written) {
        Messages().error(QStringLiteral("Failed to save document %1: %2").arg(path, reason));
        return false;
    }
    m_pathName = path;
    SetModifiedFlag(false);
    emit pathNameChanged();
    return true;
}

bool CZQPLCDevDoc::DoSave(bool saveAs)
{
    QString path = m_pathName;
    // A document without a path is treated like Save As. Cancelling the file choice counts as not
    // saved.
    if (saveAs || path.isEmpty()) {
        path = ChooseFile(true, path.isEmpty() ? QStringLiteral("ZQPLCDev") : path);
        if (path.isEmpty())
            return false;
    }
    return OnSaveDocument(path);
}

// True means the caller may go on and drop the program: nothing was changed, the save succeeded,
// or the user chose to discard. A cancelled or failed save returns false.
bool CZQPLCDevDoc::SaveModified()
{
    if (!m_modified)
        return true;
    switch (Messages().askSave(QStringLiteral("Save changes to %1?").arg(m_pathName.isEmpty() ? Title() : m_pathName))) {
    case LadderMessages::Save:
        return DoSave(false);
    case LadderMessages::Discard:
        return true;
    case LadderMessages::Cancel:
        break;
    }
    return false;
}

bool CZQPLCDevDoc::PostMonitorRequest()
{
    return m_monitor->PostMonitorRequest();
}

void CZQPLCDevDoc::OnStartMonitor()
{
    // A force still waiting is over, and reported, before a new run.
    m_monitor->LeaveForce();
    // If monitoring already runs, no second request is posted. If the first request cannot be
    // posted, monitoring does not begin.
    if (isMonitoring || !PostMonitorRequest())
        return;
    isMonitoring = true;
    emit monitoringChanged(true);
    m_monitor->Start();
}

void CZQPLCDevDoc::OnStopMonitor()
{
    if (isMonitoring) {
        // Cleared before the signal, so that listeners already see monitoring as off.
        isMonitoring = false;
        m_monitor->Stop();
        emit monitoringChanged(false);
    }
    // A force still waiting for the panel ends with monitoring, and is
    // reported now rather than at whatever the user does next; closing
    // the editor comes here as well.
    m_monitor->LeaveForce();
}

void CZQPLCDevDoc::OnMonitorSetting()
{
    std::string address = PanelAddress();
    int32_t period = MonitorConfig().scanPeriod;
    // Neither setting changes unless the dialog is accepted.
    if (!RunMonitorSetting(address, period))
        return;
    SetPanelAddress(address);
    MonitorConfig().scanPeriod = period;
}

void CZQPLCDevDoc::OnRtdbMonitor()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ZQMonitor");
    QStringList arguments;
    const std::string address = PanelAddress();
    // The project directory is the part of the path before the file name.
    qsizetype at = ladderPath.indexOf(QStringLiteral("/ladder.xml"));
    // Tries the backslash form only when the slash form is not found.
    if (at < 0)
        at = ladderPath.indexOf(QStringLiteral("\\ladder.xml"));
    // The arguments are given all together or not at all: without a path ending in this file name
    // part, or without an address, the program starts with none. For "/work/p1/ladder.xml" the
    // first argument is "/work/p1".
    if (!ladderPath.isEmpty() && !address.empty() && at >= 0)
        arguments << ladderPath.left(at) << QString::fromStdString(address)
                  << QString::number(MonitorConfig().scanPeriod);
    // A failure to start is not reported.
    LaunchProcess(program, arguments);
}

std::optional<CellMonitorState> CZQPLCDevDoc::GetCellMonitorState(int row, int column, bool verticalLink) const
{
    return m_monitor->GetCellMonitorState(row, column, verticalLink);
}

namespace {

// The cells from (c, r) on in reading order, to the end of the rung.
template<class Visit>
bool scanFrom(const CLadderRung *rung, int c, int r, Visit visit)
{
    // Only the first row starts at c; later rows start at column 0. In a rung of 5 columns,
    // starting at (3, 1) visits (3, 1), (4, 1), (0, 2) and so on. A negative r begins at the top
    // left, whatever c is. The scan stops as soon as visit returns true.
    for (int y = std::max(r, 0); y < rung->rows; ++y)
        for (int x = y == r ? std::max(c, 0) : 0; x < rung->columns; ++x)
            if (visit(x, y))
                return true;
    return false;
}

// True when the element may stand with its anchor at (x, y) of the rung:
// inside the grid, in a column its class takes, and on cells that neither
// the rung nor the copies placed before hold (a vertical link shares its
// cell with one other element, never with another link).
bool fitsAt(const CPLCElement *e, int x, int y, const CLadderRung *rung, const ElementList &placed)
{
    if (x < 0 || y < 0 || x + e->spanColumns > rung->columns || y + e->spanRows > rung->rows
        || !e->CanPlaceAt(x, y, rung->rows, rung->columns))
        return false;
    const bool link = e->IsVerticalLink();
    for (int dy = 0; dy < e->spanRows; ++dy)
        for (int dx = 0; dx < e->spanColumns; ++dx)
            if (FindElementAtCell(x + dx, y + dy, rung->elements, link)
                || FindElementAtCell(x + dx, y + dy, placed, link))
                return false;
    return true;
}

void moveTo(CPLCElement *e, int x, int y)
{
    e->column = x;
    e->row = y;
    UpdateElementBounds(e);
}

} // namespace

// Pastes clones of the elements into the current rung, as a group if possible and otherwise
// singly, and returns the clones that found a place. These belong to the rung; the elements passed
// in are not changed.
ElementList CZQPLCDevDoc::PasteElements(const ElementList &elements, int c, int r)
{
    ElementList placed;
    CLadderRung *rung = currentRung;
    if (!rung || elements.empty())
        return placed;
    ElementList copies;
    int left = 0, top = 0;
    for (const CPLCElement *e : elements) {
        if (CPLCElement *copy = e->Clone()) {
            // The first copy sets the corner and the others can only lower it, so left and top end
            // up as the smallest column and row.
            left = copies.empty() ? copy->column : std::min(left, copy->column);
            top = copies.empty() ? copy->row : std::min(top, copy->row);
            copies.push_back(copy);
        }
    }
    // The copies together, their top-left corner at the first cell that
    // takes all of them.
    scanFrom(rung, c, r, [&](int x, int y) {
        ElementList trial;
        for (CPLCElement *e : copies) {
            // Each copy keeps its distance from the corner: copies at (4, 2) and (5, 2) tried at
            // (1, 0) aim for (1, 0) and (2, 0).
            if (!fitsAt(e, e->column - left + x, e->row - top + y, rung, trial))
                return false;
            trial.push_back(e);
        }
        // Copies move only after the whole group has fitted; moving them during a try would spoil
        // the distances for the next one.
        for (CPLCElement *e : copies)
            moveTo(e, e->column - left + x, e->row - top + y);
        placed = copies;
        return true;
    });
    // Else one by one.
    int leftOut = 0;
    if (placed.empty()) {
        for (CPLCElement *e : copies) {
            // Each copy searches again from the starting cell, so the arrangement of the group may
            // be lost. Copies already placed are taken into account through placed, since they are
            // not in the rung yet.
            const bool found = scanFrom(rung, c, r, [&](int x, int y) {
                if (!fitsAt(e, x, y, rung, placed))
                    return false;
                moveTo(e, x, y);
                return true;
            });
            if (found) {
                placed.push_back(e);
            } else {
                ++leftOut;
                // This copy never joined the rung, so no view knows it and it can be destroyed
                // directly.
                e->Delete();
            }
        }
    }
    if (!placed.empty()) {
        // Recorded only when something will be added, so a paste that finds no room leaves no undo
        // step. The snapshot comes before the first AddElement, and one Undo removes the whole
        // paste.
        BeginEdit();
        for (CPLCElement *e : placed)
            AddElement(e);
        UpdateAllViews(nullptr, RepaintAll);
    }
    if (leftOut > 0)
        Messages().error(QStringLiteral("No free cell for %1 of the %2 pasted elements!").arg(leftOut).arg(copies.size()));
    return placed;
}

namespace {

// The most edits, and element copies among them, that the undo history
// keeps: some 13 copies of the largest rung filled.
constexpr size_t kUndoDepth = 50;
constexpr size_t kUndoElements = 200000;

size_t rungElements(const CLadderRung *rung)
{
    return rung->elements.size();
}

// Bounds follow the grid, which may have changed since the step was kept.
void updateBounds(const CLadderRung *rung)
{
    for (CPLCElement *e : rung->elements)
        UpdateElementBounds(e);
}

} // namespace

// Starts a step with the current selection and shown rung. It must be called before an edit
// changes them; the caller fills in what its kind needs.
CZQPLCDevDoc::UndoStep CZQPLCDevDoc::stepHere(UndoStep::Kind kind) const
{
    UndoStep step;
    step.kind = kind;
    step.selected = m_selected;
    step.shownSection = currentSection;
    step.shownRung = currentRung;
    return step;
}

// Counts the elements that a step alone keeps in memory. The kinds that hold only names, an order
// or pointers into the live program count as 0.
size_t CZQPLCDevDoc::stepElements(const UndoStep &step)
{
    switch (step.kind) {
    case UndoStep::RungGrid:
        return step.elements.size();
    case UndoStep::RungDeleted:
        return rungElements(step.rung);
    case UndoStep::SectionDeleted: {
        size_t n = 0;
        for (const CLadderRung *r : step.section->rungs)
            n += rungElements(r);
        return n;
    }
    default:
        return 0;
    }
}

void CZQPLCDevDoc::releaseStep(UndoStep &step)
{
    for (CPLCElement *e : step.elements)
        e->Delete();
    step.elements.clear();
    // Only these two kinds own their rung or section. In the others the pointer leads to an object
    // still in the program, which must survive the step.
    if (step.kind == UndoStep::RungDeleted)
        delete step.rung;
    else if (step.kind == UndoStep::SectionDeleted)
        delete step.section;
    step.rung = nullptr;
    step.section = nullptr;
}

void CZQPLCDevDoc::pushStep(UndoStep step)
{
    const size_t elements = stepElements(step);
    if (elements > kUndoElements) {
        // The edit stands; what came before it can no longer be undone.
        releaseStep(step);
        // Older steps go too, as they can be undone only after this edit has been, and some may
        // point at what was just destroyed.
        ClearUndo();
        return;
    }
    // The oldest steps are forgotten first.
    size_t kept = elements;
    for (const UndoStep &s : m_undo)
        kept += stepElements(s);
    // Drops from the front until both limits hold with the new step included. At 50 steps one
    // goes; with 120000 elements kept and 90000 new, steps go until the sum is 200000 or less.
    // Going from the oldest keeps the rest usable, since a removed rung or section is referred to
    // only by steps up to its own removal.
    while (!m_undo.empty() && (m_undo.size() >= kUndoDepth || kept > kUndoElements)) {
        kept -= stepElements(m_undo.front());
        releaseStep(m_undo.front());
        m_undo.erase(m_undo.begin());
    }
    m_undo.push_back(std::move(step));
    emit undoChanged();
}

void CZQPLCDevDoc::ClearUndo()
{
    if (m_undo.empty())
        return;
    for (UndoStep &s : m_undo)
        releaseStep(s);
    m_undo.clear();
    emit undoChanged();
}

// Saves the current rung's size and clones of its elements as one undo step. Grid edits call it
// before their first change; without a current rung it does nothing.
void CZQPLCDevDoc::BeginEdit()
{
    CLadderRung *rung = currentRung;
    if (!rung)
        return;
    UndoStep step = stepHere(UndoStep::RungGrid);
    step.rung = rung;
    step.rows = rung->rows;
    step.columns = rung->columns;
    step.elements.reserve(rung->elements.size());
    for (const CPLCElement *e : rung->elements)
        if (CPLCElement *copy = e->Clone())
            step.elements.push_back(copy);
    pushStep(std::move(step));
}

// Withdraws the snapshot of the last BeginEdit when the edit did not take place. It does not
// restore the rung, so it is meant for cases where nothing was changed, and it ignores a last step
// of any other kind.
void CZQPLCDevDoc::CancelEdit()
{
    if (m_undo.empty() || m_undo.back().kind != UndoStep::RungGrid)
        return;
    releaseStep(m_undo.back());
    m_undo.pop_back();
    emit undoChanged();
}

void CZQPLCDevDoc::Undo()
{
    if (m_undo.empty() || isMonitoring)
        return;
    // Taken out of the history before any signal goes out. From here on this function decides what
    // becomes of the objects the step owns.
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    // What was shown before the edit is shown again; the views let go of
    // their selection first.
    const bool sameRung = currentRung == step.shownRung;
    currentSection = step.shownSection;
    currentRung = step.shownRung;
    m_selected = step.selected;
    switch (step.kind) {
    case UndoStep::RungGrid: {
        CLadderRung *rung = step.rung;
        // The list is copied so that the rung can be emptied before its elements are destroyed,
        // after the views have dropped them.
        const ElementList gone = rung->elements;
        UpdateAllViews(nullptr, DropFromSelection, nullptr, &gone);
        rung->elements.clear();
        for (CPLCElement *e : gone)
            e->Delete();
        rung->rows = step.rows;
        rung->columns = step.columns;
        // The clones themselves become the live elements, so pointers to the rung's former
        // elements are no longer valid.
        rung->elements = std::move(step.elements);
        for (CPLCElement *e : rung->elements)
            e->document = this;
        updateBounds(rung);
        break;
    }
    case UndoStep::SectionAdded:
        // The section as it was made: empty.
        emit sectionRemoved(step.section);
        m_sections.erase(std::remove(m_sections.begin(), m_sections.end(), step.section), m_sections.end());
        // Steps come off last first, so any rung added to this section later has already been
        // undone.
        delete step.section;
        break;
    case UndoStep::RungAdded: {
        // The rung as it was made: empty.
        std::vector<CLadderRung *> &rungs = step.rung->section->rungs;
        emit rungRemoved(step.rung);
        rungs.erase(std::remove(rungs.begin(), rungs.end(), step.rung), rungs.end());
        delete step.rung;
        break;
    }
    case UndoStep::SectionDeleted:
        // The index is capped at the list's length: index 2 in a list of 2 appends at the end. The
        // program owns the section again, and the step is not released.
        m_sections.insert(m_sections.begin() + std::ptrdiff_t(std::min(step.index, m_sections.size())), step.section);
        for (const CLadderRung *r : step.section->rungs)
            updateBounds(r);
        emit sectionAdded(step.section);
        emit itemExpanded(ProgramItem::root());
        if (!step.section->rungs.empty())
            emit itemExpanded(ProgramItem::of(step.section));
        break;
    case UndoStep::RungDeleted: {
        std::vector<CLadderRung *> &rungs = step.rung->section->rungs;
        rungs.insert(rungs.begin() + std::ptrdiff_t(std::min(step.index, rungs.size())), step.rung);
        updateBounds(step.rung);
        emit rungAdded(step.rung);
        emit itemExpanded(ProgramItem::of(step.rung->section));
        break;
    }
    case UndoStep::RungsMoved:
        // The saved pointers still match the section's rungs, because rungs added or deleted after
        // the move have been undone by now.
        step.section->rungs = step.order;
        emit rungsReordered(step.section);
        break;
    case UndoStep::SectionEdited:
        step.section->name = step.name;
        step.section->enableVar = step.enableVar;
        emit itemRelabelled(ProgramItem::of(step.section));
        break;
    case UndoStep::RungRenamed:
        step.rung->name = step.name;
        emit itemRelabelled(ProgramItem::of(step.rung));
        break;
    }
    // The tree's selection may have moved with its items.
    m_selected = step.selected;
    emit itemSelected(m_selected);
    // An undo counts as a change, even when it leads back to the state last saved.
    SetModifiedFlag(true);
    emit undoChanged();
    // A grid change undone in the rung already on show needs just the repaint below; any other
    // case may have changed which rung is shown or what the tree holds.
    if (step.kind != UndoStep::RungGrid || !sameRung)
        emit rungViewRefresh();
    UpdateAllViews(nullptr, RepaintAll);
}
