// Timers, compare contacts and operate coils.
#include "elementdialogs.h"
#include "elements.h"
#include "ladderdoc.h"

namespace {

// Edits the expression of a compare contact or an operate coil; the type
// keyword carries the integer or float choice.
bool editExpression(CPLCElement &e, std::string &expression, const char *integerType, const char *floatType)
{
    std::string text = expression;
    // Any type other than the float keyword opens the dialog on the integer choice.
    int index = e.type == floatType ? 1 : 0;
    if (!RunSettingExpression(text, index, e.document && e.document->isMonitoring))
        return false;
    // Reached only after the dialog is accepted, so text and type change together or not at all.
    expression = text;
    e.type = index == 1 ? floatType : integerType;
    return true;
}

} // namespace

void CPLCElementTimer::WriteAttributes(std::string &out) const
{
    WriteNamed(out, { { "preset_var", &preset }, { "value_var", &elapsed }, { "TYPE", &subtype } });
}

void CPLCElementTimer::SetAttribute(const std::string &name, const std::string &value)
{
    if (name == "preset_var")
        preset = value;
    else if (name == "value_var")
        elapsed = value;
    else if (name == "TYPE")
        subtype = value;
}

bool CPLCElementTimer::CanPlaceAt(int column, int, int, int columns) const
{
    return IsBeforeLastColumn(column, columns);
}

void CPLCElementTimer::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    PlcPen pen1, pen2, pen3, pen4;
    CreateMonitorPens(doc, &pen1, &pen2, &pen3, &pen4);
    std::optional<CellMonitorState> state;
    // Without a document, or outside monitoring, the state stays empty, and the code below falls
    // back to the idle title and pens.
    if (doc && doc->isMonitoring)
        state = doc->GetCellMonitorState(row, column, false);
    QString title;
    // A monitored value takes the place of the block's name, whatever the timer's type. A type not
    // listed below leaves the title empty.
    if (state)
        title = QString::number(state->value);
    else if (type == "monostable")
        title = QStringLiteral("TMON");
    else if (type == "timer" || type == "inc_timer")
        title = QStringLiteral("TON");
    else if (type == "cycletimer")
        title = QStringLiteral("CycleTimer");
    DrawBlockFrame(dc, title, ProgramText(preset), pen1);
    if (type == "timer" || type == "inc_timer") {
        DrawBlockPin(dc, QStringLiteral("I"), 0, true, pen1);
        DrawBlockPin(dc, QStringLiteral("D"), 0, false, pen3);
        // The R pin takes pen4 only when a state was obtained and it reports power coming in; in
        // all other cases it looks like the D pin.
        DrawBlockPin(dc, QStringLiteral("R"), 1, false, state && state->powerIn ? pen4 : pen3);
    } else if (type == "monostable") {
        DrawBlockPin(dc, QStringLiteral("I^"), 0, true, pen1);
        DrawBlockPin(dc, QStringLiteral("R"), 0, false, pen3);
    } else if (type == "cycletimer") {
        DrawBlockPin(dc, QStringLiteral("I"), 0, true, pen1);
        DrawBlockPin(dc, QStringLiteral("T"), 0, false, pen3);
    }
}

bool CPLCElementTimer::EditProperties()
{
    // The dialog works on copies, so cancelling leaves both variables, the type and the subtype
    // untouched.
    std::string p = preset, v = elapsed;
    // kind tells the dialog which choice to offer: 1 for the two on-delay types, 2 for the cycle
    // timer's two subtypes, 0 for none. selected is the entry chosen within that kind, or -1 for
    // no choice.
    int kind = 0;
    int selected = -1;
    if (type == "timer" || type == "inc_timer") {
        kind = 1;
        selected = type == "inc_timer" ? 1 : 0;
    } else if (type == "cycletimer") {
        kind = 2;
        // A subtype that is neither of the two words gives -1, and if it is still -1 after the
        // dialog, the subtype is kept as it was read.
        selected = subtype == "pulse" ? 0 : subtype == "square" ? 1 : -1;
    }
    if (!RunTimingSetting(p, v, kind, selected, document && document->isMonitoring))
        return false;
    preset = p;
    elapsed = v;
    // The choice is turned back into a keyword by the same numbering as above. A "timer" opens
    // with kind 1 and selected 0; if the user picks the other entry, selected comes back as 1 and
    // the type becomes "inc_timer". Kind 0 matches no branch, so a monostable keeps its type.
    if (kind == 1 && selected == 1)
        type = "inc_timer";
    else if (kind == 1 && selected == 0)
        type = "timer";
    else if (kind == 2 && selected == 0)
        subtype = "pulse";
    else if (kind == 2 && selected == 1)
        subtype = "square";
    return true;
}

void CPLCElementCmp::WriteAttributes(std::string &out) const
{
    WriteNamed(out, { { "expression", &expression } });
}

void CPLCElementCmp::SetAttribute(const std::string &name, const std::string &value)
{
    if (name == "expression")
        expression = value;
}

bool CPLCElementCmp::CanPlaceAt(int column, int, int, int columns) const
{
    return IsBeforeLastColumn(column, columns);
}

void CPLCElementCmp::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    PlcPen pen1, pen3;
    // The unused second and fourth pens are passed as null. The right pin takes the third pen, as
    // the timer's outputs do, so the two sides of the block can differ while monitoring.
    CreateMonitorPens(doc, &pen1, nullptr, &pen3, nullptr);
    DrawBlockFrame(dc, QString::fromLatin1(title), ProgramText(expression), pen1);
    DrawBlockPin(dc, QString(), 0, true, pen1);
    DrawBlockPin(dc, QString(), 0, false, pen3);
}

bool CPLCElementCmp::EditProperties()
{
    // The two keywords must be the ones the program file uses for this class, since the choice is
    // stored in the type itself.
    return editExpression(*this, expression, "compare", "compare_float");
}

void CPLCElementOpr::WriteAttributes(std::string &out) const
{
    WriteNamed(out, { { "expression", &expression } });
}

void CPLCElementOpr::SetAttribute(const std::string &name, const std::string &value)
{
    if (name == "expression")
        expression = value;
}

bool CPLCElementOpr::CanPlaceAt(int column, int, int, int columns) const
{
    // An operate coil ends its line like an ordinary coil, so it is held to the last column, while
    // compare contacts are kept out of it.
    return IsLastColumn(column, columns);
}

void CPLCElementOpr::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    PlcPen pen1;
    CreateMonitorPens(doc, &pen1, nullptr, nullptr, nullptr);
    DrawBlockFrame(dc, QString::fromLatin1(title), ProgramText(expression), pen1);
    // Both pins share the input's pen, as a coil has no separate state to show on its far side.
    DrawBlockPin(dc, QString(), 0, true, pen1);
    DrawBlockPin(dc, QString(), 0, false, pen1);
}

bool CPLCElementOpr::EditProperties()
{
    return editExpression(*this, expression, "output_operate", "output_operate_float");
}
