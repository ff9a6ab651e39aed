/*
 * Keeps the table from type keyword to factory function and gives elements their default
 * behaviour, pixel bounds and shared drawing helpers. RegisterElementTypes has to run before
 * CreateElementAt can find a keyword; creation then looks up the factory, names the element, asks
 * whether it may stand in the cell and works out its bounds. The drawing helpers read those stored
 * bounds, so UpdateElementBounds must be called again after a change of cell, span or grid
 * geometry. Elements live on the heap and end through Delete.
 */
#include "plcelement.h"

#include "elements.h"
#include "ladderdoc.h"
#include "paneltext.h"

#include <cstdlib>

// Changing the cell size or the origin does not touch bounds already stored in elements.
int gridCellWidth = 80;
int gridCellHeight = 50;
GridPoint gridOrigin { 10, 0 };
std::string currentToolType;
std::string currentToolSubtype;
const QColor kMonitorGreen(0, 255, 0);

namespace {

struct RegisteredType {
    std::string keyword;
    ElementFactory factory;
};

// The table is built on first use, so it also exists for calls made while other static objects are
// being initialised.
std::vector<RegisteredType> &registry()
{
    static std::vector<RegisteredType> types;
    return types;
}

// One plain function per class, since ElementFactory is a function pointer and cannot point to a
// constructor.
template<class T>
CPLCElement *make()
{
    return new T;
}

} // namespace

CPLCElement::~CPLCElement() = default;

void CPLCElement::WriteAttributes(std::string &) const {}

void CPLCElement::SetAttribute(const std::string &, const std::string &) {}

// The base class accepts any cell; a class with placement rules overrides this, and
// CreateElementAt destroys an element that refuses.
bool CPLCElement::CanPlaceAt(int, int, int, int) const
{
    return true;
}

// The cell is the top left one of the span. At column 2 with two columns, x = 2 and 3 are covered;
// x = 4 gives dx = 2 and is outside.
bool CPLCElement::CoversCell(int x, int y) const
{
    const int dx = x - column;
    const int dy = y - row;
    return dx >= 0 && dx < spanColumns && dy >= 0 && dy < spanRows;
}

// This copies the base part only, so a derived class has to override it, for which CloneElement
// serves; otherwise its own fields and its class would be lost in the copy.
CPLCElement *CPLCElement::Clone() const
{
    auto *copy = new CPLCElement(*this);
    copy->document = nullptr;
    return copy;
}

void CPLCElement::Draw(PlcDC &, CZQPLCDevDoc *) {}

// Works only for elements made with new. The pointer is dead afterwards, so lists must have let go
// of it first.
void CPLCElement::Delete()
{
    delete this;
}

bool CPLCElement::EditProperties()
{
    return false;
}

void CPLCElement::DrawSelectionMarks(PlcDC &dc, int state) const
{
    // State 1 draws white marks framed black, state 2 black marks framed white; any other value
    // draws none.
    if (state != 1 && state != 2)
        return;
    const QColor fill = state == 1 ? QColor(Qt::white) : QColor(Qt::black);
    const QColor frame = state == 1 ? QColor(Qt::black) : QColor(Qt::white);
    const int l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
    const int mx = l + (r - l) / 2;
    const int my = t + (b - t) / 2;
    const int points[8][2] = { { l, t }, { mx, t }, { r, t }, { r, my }, { r, b }, { mx, b }, { l, b }, { l, my } };
    for (const auto &p : points) {
        // Both corners count, so a mark is 8 pixels wide, from 3 before the point to 4 after it.
        dc.FillRect(p[0] - 3, p[1] - 3, p[0] + 4, p[1] + 4, fill);
        dc.FrameRect(p[0] - 3, p[1] - 3, p[0] + 4, p[1] + 4, frame);
    }
}

// With cells 50 high and top 0, index 0 gives 49 / 2 + 10 = 34 and index 1 gives 84. An element
// one row down has top 50 and also gets 84 for its index 0, so the lines of neighbours meet.
int CPLCElement::RungLineY(int index) const
{
    return (2 * bounds.top + gridCellHeight - 1) / 2 + gridCellHeight * index + 10;
}

void CPLCElement::CreateMonitorPens(CZQPLCDevDoc *doc, PlcPen *pen1, PlcPen *pen2, PlcPen *pen3, PlcPen *pen4,
                                    bool verticalLink) const
{
    PlcPen *pens[4] = { pen1, pen2, pen3, pen4 };
    // The pens are reset first, so they are usable even when there is no state to show. Callers
    // pass null for pens they do not need.
    for (PlcPen *p : pens)
        if (p)
            *p = PlcPen { 2, Qt::black };
    if (!doc || !doc->isMonitoring)
        return;
    const std::optional<CellMonitorState> state = doc->GetCellMonitorState(row, column, verticalLink);
    if (!state)
        return;
    if (pen1 && state->powerIn)
        pen1->color = kMonitorGreen;
    if (pen2 && state->value)
        pen2->color = kMonitorGreen;
    if (pen3 && state->powerOut)
        pen3->color = kMonitorGreen;
    // The fourth pen is the opposite of the third: it is green while no power leaves the cell.
    if (pen4 && !state->powerOut)
        pen4->color = kMonitorGreen;
}

void CPLCElement::DrawBlockFrame(PlcDC &dc, const QString &title, const QString &body, const PlcPen &pen) const
{
    const int W = gridCellWidth;
    const int L = bounds.left, T = bounds.top, R = bounds.right, B = bounds.bottom;
    const PlcPen oldPen = dc.SelectPen(pen);
    const QFont oldFont = dc.SelectDefaultFont();
    // About a quarter cell in from the left: with L = 10 and W = 80 it is 7 + 22 = 29.
    // DrawBlockPin repeats this expression, and the two must stay equal for the input pins to
    // reach the box.
    const int x1 = (3 * L) / 4 + (W + L - 1) / 4;
    const int y1 = T + 20;
    const int x2 = R - W / 4;
    const int y2 = B - 5;
    // Both texts are shown whole: where one does not fit its place at the
    // font, it is drawn smaller, the title on one line above the box and
    // clear of the cell's sides, the body wrapped inside the box's frame.
    dc.DrawTextWhole(title, L, T + 1, R, B + 1, QRect(QPoint(L + 2, T + 1), QPoint(R - 2, y1 - 2)), PlcDC::CenterTop);
    dc.Rectangle(x1, y1, x2, y2);
    dc.DrawTextWhole(body, x1 + 5, y1 + 5, x2 - 5, y2 - 5, QRect(QPoint(x1 + 3, y1 + 3), QPoint(x2 - 3, y2 - 3)),
                     PlcDC::WordBreak);
    // Pen and font go back to what the caller had selected, as the context is shared between
    // elements.
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

void CPLCElement::DrawBlockPin(PlcDC &dc, const QString &label, int index, bool inputSide, const PlcPen &pen) const
{
    const int W = gridCellWidth;
    const int L = bounds.left, R = bounds.right;
    const int y = RungLineY(index);
    const PlcPen oldPen = dc.SelectPen(pen);
    const QFont oldFont = dc.SelectDefaultFont();
    if (inputSide) {
        // Starts on the last pixel of the cell to the left, so that no gap shows between
        // neighbours.
        dc.MoveTo(L - 1, y);
        dc.LineTo((3 * L) / 4 + (W + L - 1) / 4, y);
        dc.TextOut(L + 5, y - 20, label);
    } else {
        dc.MoveTo(R - W / 4 - 1, y);
        // LineTo leaves out its end point, so going to R + 1 makes R the last pixel drawn.
        dc.LineTo(R + 1, y);
        dc.TextOut(R - W / 4 + 4, y - 20, label);
    }
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

// The name is decoded for display first. Unlike a block title it is cut off at the cell's sides,
// not shrunk.
void CPLCElement::DrawName(PlcDC &dc, const std::string &name) const
{
    const QFont oldFont = dc.SelectDefaultFont();
    dc.DrawText(ProgramText(name), bounds.left, bounds.top + 1, bounds.right, bounds.bottom + 1, PlcDC::CenterTop);
    dc.SelectFont(oldFont);
}

void CPLCElement::WriteNamed(std::string &out, const std::vector<std::pair<const char *, const std::string *>> &values)
{
    // The pointers must not be null. The space after each pair lets several calls append to the
    // same text one after another.
    for (const auto &v : values) {
        out += v.first;
        out += "=\"";
        out += EscapeXmlText(*v.second);
        out += "\" ";
    }
}

void SetCurrentTool(const std::string &type, const std::string &subtype)
{
    currentToolType = type;
    currentToolSubtype = subtype;
}

// Refuses an empty keyword or a null factory. A keyword given twice is stored twice, but
// FindElementClass returns the first, so a later entry does not replace it.
bool RegisterElementType(const std::string &keyword, ElementFactory factory)
{
    if (keyword.empty() || !factory)
        return false;
    registry().push_back({ keyword, factory });
    return true;
}

// Several keywords share a class; the type text that CreateElementAt stores tells them apart. A
// second call without FreeElementTypes in between would list the keywords twice.
void RegisterElementTypes()
{
    const std::pair<const char *, ElementFactory> types[] = {
        { "input", make<CPLCElementInput> },
        { "input_not", make<CPLCElementInput> },
        { "input_rising", make<CPLCElementInput> },
        { "input_falling", make<CPLCElementInput> },
        { "connection", make<CPLCElementConn> },
        { "connect_to_top", make<CPLCElementConn> },
        { "timer", make<CPLCElementTimer> },
        { "monostable", make<CPLCElementTimer> },
        { "inc_timer", make<CPLCElementTimer> },
        { "compare", make<CPLCElementCmp> },
        { "compare_float", make<CPLCElementCmp> },
        { "output", make<CPLCElementOutput> },
        { "output_not", make<CPLCElementOutput> },
        { "output_set", make<CPLCElementOutput> },
        { "output_reset", make<CPLCElementOutput> },
        { "output_operate", make<CPLCElementOpr> },
        { "output_operate_float", make<CPLCElementOpr> },
        { "arithm", make<CPLCElementArithm> },
        { "compare_fbd", make<CPLCElementCompare> },
        { "convert", make<CPLCElementConvert> },
        { "linear", make<CPLCElementLinear> },
        { "logic", make<CPLCElementLogic> },
        { "diff", make<CPLCElementDiff> },
        { "integral", make<CPLCElementIntegral> },
        { "pid", make<CPLCElementPID> },
        { "model", make<CPLCElementModel> },
        { "cycletimer", make<CPLCElementTimer> },
    };
    for (const auto &t : types)
        RegisterElementType(t.first, t.second);
}

ElementFactory FindElementClass(const std::string &keyword)
{
    for (const RegisteredType &t : registry())
        if (t.keyword == keyword)
            return t.factory;
    return nullptr;
}

// Lookups fail from here on until types are registered again; existing elements are not affected.
void FreeElementTypes()
{
    registry().clear();
}

std::vector<std::string> RegisteredElementTypes()
{
    std::vector<std::string> out;
    for (const RegisteredType &t : registry())
        out.push_back(t.keyword);
    return out;
}

// Answers null for an unknown keyword or a refused cell. The caller owns the new element, and has
// to add it to a list and set its document itself.
CPLCElement *CreateElementAt(int column, int row, int rungRows, int rungColumns, const std::string &type,
                             const std::string &subtype)
{
    const ElementFactory factory = FindElementClass(type);
    if (!factory)
        return nullptr;
    CPLCElement *e = factory();
    if (!e)
        return nullptr;
    // Type and subtype are set before CanPlaceAt, so that an override can decide by them.
    e->type = type;
    e->subtype = subtype;
    if (!e->CanPlaceAt(column, row, rungRows, rungColumns)) {
        e->Delete();
        return nullptr;
    }
    e->column = column;
    e->row = row;
    UpdateElementBounds(e);
    return e;
}

std::pair<int, int> DefaultElementSpan(const std::string &keyword)
{
    const ElementFactory factory = FindElementClass(keyword);
    if (!factory)
        return { 1, 1 };
    // The span is known only to the class, so a throwaway element is made to read it.
    CPLCElement *e = factory();
    const std::pair<int, int> span(e->spanColumns, e->spanRows);
    e->Delete();
    return span;
}

void UpdateElementBounds(CPLCElement *e)
{
    // Cells count by absolute value, so column -2 gets the same pixels as column 2. With the
    // default grid, column 2 and row 1 give left 170, top 50, right 249 and bottom 99 for a single
    // cell.
    const int c = std::abs(e->column);
    const int r = std::abs(e->row);
    const int W = gridCellWidth, H = gridCellHeight;
    e->bounds.left = c * W + gridOrigin.x;
    e->bounds.top = r * H + gridOrigin.y;
    e->bounds.right = (c + e->spanColumns) * W - 1 + gridOrigin.x;
    e->bounds.bottom = (r + e->spanRows) * H - 1 + gridOrigin.y;
}

CPLCElement *FindElementAtCell(int x, int y, const ElementList &list, bool verticalLinksOnly)
{
    for (CPLCElement *e : list) {
        // A vertical link can share a cell with another element; filtering by kind keeps one from
        // hiding the other.
        if (e->IsVerticalLink() != verticalLinksOnly)
            continue;
        if (e->CoversCell(x, y))
            return e;
    }
    return nullptr;
}

std::string EscapeXmlText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    // A single pass over the input, so the ampersand of an entity just written is not escaped
    // again. The bytes of GB2312 characters lie above the ASCII range and pass through unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

QString ProgramText(const std::string &text)
{
    return paneltext::decode(text);
}

std::string FromProgramText(const QString &text)
{
    return paneltext::encode(text);
}
