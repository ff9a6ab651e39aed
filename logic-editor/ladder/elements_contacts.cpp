// Contacts, coils, connections and vertical links.
#include "elementdialogs.h"
#include "elements.h"
#include "ladderdoc.h"

namespace {

// Edits a copy of the name, so a cancelled dialog leaves the element's variable as it was. An
// element with no document counts as not being monitored.
bool editVariable(CPLCElement &e, std::string &variable)
{
    std::string text = variable;
    if (!RunVariableSetting(text, e.document && e.document->isMonitoring))
        return false;
    variable = text;
    return true;
}

} // namespace

void CPLCElementInput::WriteAttributes(std::string &out) const
{
    WriteNamed(out, { { "var_name", &variable } });
}

void CPLCElementInput::SetAttribute(const std::string &name, const std::string &value)
{
    // An attribute of another name is dropped without an error.
    if (name == "var_name")
        variable = value;
}

bool CPLCElementInput::CanPlaceAt(int column, int, int, int columns) const
{
    // Only the column matters to a contact: the last one is refused, as CPLCElementOutput takes
    // that one.
    return IsBeforeLastColumn(column, columns);
}

void CPLCElementInput::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    PlcPen pen1, pen2, pen3;
    CreateMonitorPens(doc, &pen1, &pen2, &pen3, nullptr);
    const int L = bounds.left, T = bounds.top, R = bounds.right, B = bounds.bottom;
    // The top 20 units of the cell are left for the name, so the line runs through the middle of
    // the rest: with T = 0 and B = 80, ym is 50.
    const int ym = (T + B + 20) / 2;
    DrawName(dc, variable);
    // The two bars stand at one third and two thirds of the width: L = 0 and R = 90 give x1 = 30
    // and x2 = 60.
    const int x1 = (2 * L) / 3 + R / 3;
    const int x2 = (2 * R) / 3 + L / 3;
    const PlcPen old = dc.SelectPen(pen1);
    // Both leads start one unit outside the cell, left and right, so that they meet the lines of
    // the neighbouring cells.
    dc.MoveTo(L - 1, ym);
    dc.LineTo(x1, ym);
    dc.SelectPen(pen3);
    dc.MoveTo(R + 1, ym);
    dc.LineTo(x2, ym);
    dc.SelectPen(pen2);
    dc.MoveTo(x1, T + 20);
    dc.LineTo(x1, B);
    dc.MoveTo(x2, T + 20);
    dc.LineTo(x2, B);
    const int xm = R / 2 + L / 2;
    // A type that matches none of these keeps the plain two bars. The marks use the pen of the
    // bars, still selected here.
    if (type == "input_not") {
        dc.MoveTo(x1, B);
        dc.LineTo(x2, T + 20);
    } else if (type == "input_rising") {
        dc.MoveTo(x1, ym);
        dc.LineTo(xm, T + 25);
        dc.LineTo(x2, ym);
    } else if (type == "input_falling") {
        dc.MoveTo(x1, ym - 10);
        dc.LineTo(xm, B - 15);
        dc.LineTo(x2, ym - 10);
    }
    dc.SelectPen(old);
}

bool CPLCElementInput::EditProperties()
{
    return editVariable(*this, variable);
}

void CPLCElementOutput::WriteAttributes(std::string &out) const
{
    WriteNamed(out, { { "var_name", &variable } });
}

void CPLCElementOutput::SetAttribute(const std::string &name, const std::string &value)
{
    if (name == "var_name")
        variable = value;
}

bool CPLCElementOutput::CanPlaceAt(int column, int, int, int columns) const
{
    return IsLastColumn(column, columns);
}

void CPLCElementOutput::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    PlcPen pen1, pen2;
    CreateMonitorPens(doc, &pen1, &pen2, nullptr, nullptr);
    const int L = bounds.left, T = bounds.top, R = bounds.right, B = bounds.bottom;
    const int ym = (T + B + 20) / 2;
    const QFont oldFont = dc.SelectDefaultFont();
    dc.DrawText(ProgramText(variable), L, T + 1, R, B + 1, PlcDC::CenterTop);
    // The coil fills the middle half of the width. With L = 0 and R = 80, a = 20, xm = 40 and b =
    // 60, and the arcs begin and end at x3 = 30 and x4 = 50.
    const int a = (3 * L) / 4 + R / 4;
    const int b = (3 * R) / 4 + L / 4;
    const int xm = R / 2 + L / 2;
    const PlcPen old = dc.SelectPen(pen1);
    dc.MoveTo(L, ym);
    dc.LineTo(a, ym);
    dc.SelectPen(pen2);
    dc.MoveTo(R, ym);
    dc.LineTo(b, ym);
    const int x3 = (3 * R) / 8 + (5 * L) / 8;
    // The two arcs name their end points in opposite order, top first on the left and bottom first
    // on the right. Swapping one pair would draw the other half of that ellipse.
    dc.Arc(a, T + 22, xm, B - 2, x3, T + 22, x3, B - 2);
    const int x4 = (5 * R) / 8 + (3 * L) / 8;
    dc.Arc(xm, T + 22, b, B - 2, x4, B - 2, x4, T + 22);
    if (type == "output_not") {
        dc.MoveTo(a, B - 8);
        dc.LineTo(b, T + 28);
    } else if (type == "output_set") {
        dc.DrawText(QStringLiteral("S"), a, T + 28, b, B - 8, PlcDC::CenterSingleLine);
    } else if (type == "output_reset") {
        dc.DrawText(QStringLiteral("R"), a, T + 28, b, B - 8, PlcDC::CenterSingleLine);
    }
    dc.SelectPen(old);
    dc.SelectFont(oldFont);
}

bool CPLCElementOutput::EditProperties()
{
    return editVariable(*this, variable);
}

bool CPLCElementConn::CanPlaceAt(int column, int, int, int columns) const
{
    // A vertical link takes up no width of its own, so it may also stand in the last column; a
    // horizontal connection may not.
    return type == "connect_to_top" || IsBeforeLastColumn(column, columns);
}

void CPLCElementConn::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    const bool link = IsVerticalLink();
    PlcPen pen1;
    CreateMonitorPens(doc, &pen1, nullptr, nullptr, nullptr, link);
    const PlcPen old = dc.SelectPen(pen1);
    if (link) {
        // Freshly placed or moved: the link becomes the segment on the
        // cell's left edge from the rung line above down to its own.
        if (bounds.left != bounds.right) {
            // The new bounds have equal left and right, which marks the conversion as done.
            // Without that mark each repaint would shift the link again.
            const int ym = (bounds.top + bounds.bottom + 20) / 2;
            bounds = PlcRect { bounds.left, ym - gridCellHeight, bounds.left, ym };
        }
        dc.MoveTo(bounds.left, bounds.top);
        dc.LineTo(bounds.left, bounds.bottom);
    } else if (type == "connection") {
        const int ym = (bounds.top + bounds.bottom + 20) / 2;
        dc.MoveTo(bounds.left, ym);
        dc.LineTo(bounds.right + 1, ym);
    }
    dc.SelectPen(old);
}
