// The element classes of the ladder: contacts, coils and connections;
// timers, compare contacts and operate coils; the function blocks.
#ifndef ELEMENTS_H
#define ELEMENTS_H

#include "plcelement.h"

// One named text field of an element: its attribute name in the file and
// its parameter name in the block dialog.
struct ElementField {
    const char *name;
    std::string *value;
};
using ElementFields = std::vector<ElementField>;

// A contact testing a bit variable: "input", "input_not", "input_rising",
// "input_falling".
class CPLCElementInput : public CPLCElement
{
public:
    void WriteAttributes(std::string &out) const override;
    void SetAttribute(const std::string &name, const std::string &value) override;
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    bool EditProperties() override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    std::string variable;
};

// A coil driving a bit variable: "output", "output_not", "output_set",
// "output_reset".
class CPLCElementOutput : public CPLCElement
{
public:
    void WriteAttributes(std::string &out) const override;
    void SetAttribute(const std::string &name, const std::string &value) override;
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    bool EditProperties() override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    std::string variable;
};

// A horizontal line through the cell ("connection") or the vertical link on
// its left edge up to the row above ("connect_to_top").
class CPLCElementConn : public CPLCElement
{
public:
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    CPLCElement *Clone() const override { return CloneElement(*this); }
};

// A contact passing power while its expression holds: "compare" (integer),
// "compare_float".
class CPLCElementCmp : public CPLCElement
{
public:
    void WriteAttributes(std::string &out) const override;
    void SetAttribute(const std::string &name, const std::string &value) override;
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    bool EditProperties() override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    const char *title = "COMPARE";
    std::string expression;
};

// A coil evaluating its expression when powered: "output_operate"
// (integer), "output_operate_float".
class CPLCElementOpr : public CPLCElement
{
public:
    void WriteAttributes(std::string &out) const override;
    void SetAttribute(const std::string &name, const std::string &value) override;
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    bool EditProperties() override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    const char *title = "OPERATE";
    std::string expression;
};

// "timer" (counting down), "inc_timer" (up), "monostable" (one pulse) and
// "cycletimer" (wave form "pulse" or "square" in subtype).
class CPLCElementTimer : public CPLCElement
{
public:
    CPLCElementTimer() { spanRows = 2; }
    void WriteAttributes(std::string &out) const override;
    void SetAttribute(const std::string &name, const std::string &value) override;
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    bool EditProperties() override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    std::string preset;
    std::string elapsed;
};

// An element of a kind the editor does not know, as a file gave it: its
// keyword and attributes are kept and written back as they were read. It
// holds its cells, is drawn as a box naming its kind, and has no dialog.
class CPLCElementUnknown : public CPLCElement
{
public:
    void WriteAttributes(std::string &out) const override;
    // Keeps every attribute, in the order given.
    void SetAttribute(const std::string &name, const std::string &value) override;
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;
    CPLCElement *Clone() const override { return CloneElement(*this); }

    std::vector<std::pair<std::string, std::string>> attributes;
};

// Every function block: operand fields written as attributes, edited in the
// block configuration dialog.
#define PLC_BLOCK_MEMBERS(Name)                                                                \
    Name();                                                                                    \
    void WriteAttributes(std::string &out) const override;                                     \
    void SetAttribute(const std::string &name, const std::string &value) override;             \
    bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const override;        \
    void Draw(PlcDC &dc, CZQPLCDevDoc *doc) override;                                          \
    bool EditProperties() override;                                                            \
    CPLCElement *Clone() const override { return CloneElement(*this); }                        \
    /* The attributes in the order they are written. */                                        \
    ElementFields FileFields();                                                                \
    /* The dialog rows in their order, with their descriptions. */                             \
    ElementFields DialogFields(std::vector<QString> &descriptions);

class CPLCElementArithm : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementArithm)
    std::string input1, input2, output;
};

class CPLCElementLogic : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementLogic)
    std::string input1, input2, output;
};

// "compare_fbd": stands in any column but the last and passes power on.
class CPLCElementCompare : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementCompare)
    std::string input1, input2;
};

class CPLCElementConvert : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementConvert)
    std::string input, output;
};

class CPLCElementDiff : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementDiff)
    std::string input, output;
};

class CPLCElementIntegral : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementIntegral)
    std::string input, output, mode;
};

class CPLCElementLinear : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementLinear)
    std::string input, output, inputMin, inputMax, outputMin, outputMax;
};

class CPLCElementModel : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementModel)
    std::string input, output, gain, timeConstant, outputMax, outputMin;
};

class CPLCElementPID : public CPLCElement
{
public:
    PLC_BLOCK_MEMBERS(CPLCElementPID)
    // SP, PV, AV, MAXOUT, MINOUT, MV, KP, TI, TD, IS, AM, PN.
    static const char *const kNames[12];
    std::string values[12];
    std::string &field(const char *name);
};

#undef PLC_BLOCK_MEMBERS

#endif
