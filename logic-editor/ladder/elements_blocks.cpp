// The function blocks: arithmetic, logic, compare, move, derivative,
// integral, linear scaling, first order model and PID.
#include "elementdialogs.h"
#include "elements.h"
#include "ladderdoc.h"

#include <cstring>

namespace {

// One row of an operation table: the subtype is matched with the element's TYPE text, the title
// heads the block's frame, and op is the sign put into the body text.
struct Operation {
    const char *subtype;
    const char *title;
    const char *op;
};

const Operation kArithm[] = {
    { "system.Arithm_Add", "Add(+)", "+" },
    { "system.Arithm_Sub", "Sub(-)", "-" },
    { "system.Arithm_Mul", "Mul(*)", "*" },
    { "system.Arithm_Div", "Div(/)", "/" },
};
const Operation kLogic[] = {
    { "system.Logic_And", "AND", "&&" },
    { "system.Logic_Or", "OR", "|" },
    { "system.Logic_Xor", "XOR", "^" },
    { "system.Logic_Not", "NOT", "~" },
};
const Operation kCompare[] = {
    { "system.Compare_More", ">", ">" },
    { "system.Compare_More_E", ">=", ">=" },
    { "system.Compare_Less", "<", "<" },
    { "system.Compare_Less_E", "<=", "<=" },
    { "system.Compare_Equal", "=", "=" },
    { "system.Compare_Not_Equal", "!=", "!=" },
};

// The table's length is deduced from the array, so a row can be added without touching a count.
// The match is exact, case included; null means the subtype is not in this table, and the Draw
// methods then pass no title.
template<size_t N>
const Operation *findOperation(const Operation (&table)[N], const std::string &subtype)
{
    for (const Operation &o : table)
        if (subtype == o.subtype)
            return &o;
    return nullptr;
}

// Hands WriteNamed() the names and pointers to the values in the order of the list, so the order
// in FileFields() decides the order of the attributes. The values are not copied here; the element
// must outlive the call.
void writeFields(std::string &out, const ElementFields &fields)
{
    std::vector<std::pair<const char *, const std::string *>> pairs;
    for (const ElementField &f : fields)
        pairs.emplace_back(f.name, f.value);
    CPLCElement::WriteNamed(out, pairs);
}

// Stores the value through the pointer of the first field with that name. A name that matches no
// field changes nothing.
void readField(const ElementFields &fields, const std::string &name, const std::string &value)
{
    for (const ElementField &f : fields) {
        if (name == f.name) {
            *f.value = value;
            return;
        }
    }
}

// The block configuration dialog over the element's parameter rows; on OK
// each value is read back by parameter name, the first row of that name.
bool editFields(const ElementFields &fields, const std::vector<QString> &descriptions)
{
    // The dialog works on copies, so a cancelled dialog leaves the element as it was. Descriptions
    // are taken by the same index as the fields, so that list must be at least as long as the
    // field list.
    std::vector<BlockParameter> parameters;
    for (size_t i = 0; i < fields.size(); ++i)
        parameters.push_back({ QString::fromLatin1(fields[i].name), descriptions[i], *fields[i].value });
    if (!RunBlockConfiguration(parameters))
        return false;
    for (const ElementField &f : fields) {
        for (const BlockParameter &p : parameters) {
            if (p.name == QLatin1String(f.name)) {
                *f.value = p.value;
                break;
            }
        }
    }
    return true;
}

// Chooses the pens that drawBlock() asks for and whether the two extra PID pins are drawn.
enum class BlockKind { Plain, Compare, Pid };

// Frame (when the block has a title), then the pins.
void drawBlock(CPLCElement &e, PlcDC &dc, CZQPLCDevDoc *doc, const char *title, const std::string &body,
               BlockKind kind)
{
    PlcPen pen1, pen2, pen3;
    // A compare block uses three pens: the first for the EN pin, the second for the frame and the
    // third for the outgoing pin. The other kinds ask for one pen and draw everything with it.
    if (kind == BlockKind::Compare)
        e.CreateMonitorPens(doc, &pen1, &pen2, &pen3, nullptr);
    else
        e.CreateMonitorPens(doc, &pen1, nullptr, nullptr, nullptr);
    // Without a title, as for a subtype missing from its table, the frame and body are left out
    // but the pins below are still drawn.
    if (title)
        e.DrawBlockFrame(dc, QString::fromLatin1(title), ProgramText(body), kind == BlockKind::Compare ? pen2 : pen1);
    e.DrawBlockPin(dc, QStringLiteral("EN"), 0, true, pen1);
    e.DrawBlockPin(dc, QString(), 0, false, kind == BlockKind::Compare ? pen3 : pen1);
    // These two pins take positions 1 and 2 below EN at 0, which is why the PID constructor asks
    // for three rows where the other blocks ask for two.
    if (kind == BlockKind::Pid) {
        e.DrawBlockPin(dc, QStringLiteral("AM"), 1, true, pen1);
        e.DrawBlockPin(dc, QStringLiteral("PN"), 2, true, pen1);
    }
}

} // namespace

// The members every block class shares, over its two field tables.
#define PLC_BLOCK_COMMON(Name, LastColumn)                                                               \
    void Name::WriteAttributes(std::string &out) const                                                   \
    {                                                                                                    \
        writeFields(out, const_cast<Name *>(this)->FileFields());                                        \
    }                                                                                                    \
    void Name::SetAttribute(const std::string &name, const std::string &value)                           \
    {                                                                                                    \
        readField(FileFields(), name, value);                                                            \
    }                                                                                                    \
    bool Name::CanPlaceAt(int column, int, int, int columns) const                                       \
    {                                                                                                    \
        return LastColumn ? IsLastColumn(column, columns) : IsBeforeLastColumn(column, columns);         \
    }                                                                                                    \
    bool Name::EditProperties()                                                                          \
    {                                                                                                    \
        std::vector<QString> descriptions;                                                               \
        const ElementFields fields = DialogFields(descriptions);                                         \
        return editFields(fields, descriptions);                                                         \
    }

// The flag decides the placement: true takes the IsLastColumn() test, false the
// IsBeforeLastColumn() test, and the row plays no part. Only the compare block passes false. Each
// class supplies its own FileFields() for reading and writing and DialogFields() for editing.
// WriteAttributes() casts const away because FileFields() returns writable pointers, though
// writing only reads through them.
PLC_BLOCK_COMMON(CPLCElementArithm, true)
PLC_BLOCK_COMMON(CPLCElementLogic, true)
PLC_BLOCK_COMMON(CPLCElementCompare, false)
PLC_BLOCK_COMMON(CPLCElementConvert, true)
PLC_BLOCK_COMMON(CPLCElementDiff, true)
PLC_BLOCK_COMMON(CPLCElementIntegral, true)
PLC_BLOCK_COMMON(CPLCElementLinear, true)
PLC_BLOCK_COMMON(CPLCElementModel, true)
PLC_BLOCK_COMMON(CPLCElementPID, true)

#undef PLC_BLOCK_COMMON

namespace {

// Descriptions that several blocks share for their dialog rows.
const QString kInput1 = QStringLiteral("input 1");
const QString kInput2 = QStringLiteral("input 2");
const QString kInput = QStringLiteral("input");
const QString kOutput = QStringLiteral("output");

} // namespace

// Arithmetic: OUT = IN1 op IN2.
CPLCElementArithm::CPLCElementArithm()
{
    spanRows = 2;
    // A default from the table lets a new block find its title and sign before any TYPE has been
    // set.
    subtype = "system.Arithm_Add";
}

ElementFields CPLCElementArithm::FileFields()
{
    // TYPE points at subtype, so a TYPE read from a file replaces the constructor's default. The
    // pointers lead into this element and must not be kept beyond its life.
    return { { "TYPE", &subtype }, { "IN1", &input1 }, { "IN2", &input2 }, { "OUT", &output } };
}

ElementFields CPLCElementArithm::DialogFields(std::vector<QString> &d)
{
    // The descriptions follow the order of the rows returned below. TYPE is not among them, so the
    // dialog cannot change the operation.
    d = { kInput1, kInput2, kOutput };
    return { { "IN1", &input1 }, { "IN2", &input2 }, { "OUT", &output } };
}

void CPLCElementArithm::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    const Operation *o = findOperation(kArithm, subtype);
    // With the add subtype, inputs a and b and output c, the body reads c=a+b.
    drawBlock(*this, dc, doc, o ? o->title : nullptr, o ? output + "=" + input1 + o->op + input2 : std::string(),
              BlockKind::Plain);
}

// Logic: OUT = IN1 op IN2, or OUT = ~IN1.
CPLCElementLogic::CPLCElementLogic()
{
    spanRows = 2;
    subtype = "system.Logic_And";
}

ElementFields CPLCElementLogic::FileFields()
{
    // IN2 is read and written for every logic subtype, also for NOT, whose body does not show it.
    return { { "TYPE", &subtype }, { "IN1", &input1 }, { "IN2", &input2 }, { "OUT", &output } };
}

ElementFields CPLCElementLogic::DialogFields(std::vector<QString> &d)
{
    d = { kInput1, kInput2, kOutput };
    return { { "IN1", &input1 }, { "IN2", &input2 }, { "OUT", &output } };
}

void CPLCElementLogic::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    const Operation *o = findOperation(kLogic, subtype);
    std::string body;
    // NOT has one operand, so its body is built apart from the others: input a and output c give
    // c=~a, while OR with a second input b gives c=a|b.
    if (o && std::strcmp(o->op, "~") == 0)
        body = output + "=~" + input1;
    else if (o)
        body = output + "=" + input1 + o->op + input2;
    drawBlock(*this, dc, doc, o ? o->title : nullptr, body, BlockKind::Plain);
}

// Compare: IN1 op IN2?
CPLCElementCompare::CPLCElementCompare()
{
    spanRows = 2;
    // As with the other blocks that have a TYPE, the default must be a subtype of this block's own
    // table, or a new block would be drawn without its frame.
    subtype = "system.Compare_More";
}

ElementFields CPLCElementCompare::FileFields()
{
    // There is no OUT field: the block stores no result in a variable.
    return { { "TYPE", &subtype }, { "IN1", &input1 }, { "IN2", &input2 } };
}

ElementFields CPLCElementCompare::DialogFields(std::vector<QString> &d)
{
    d = { kInput1, kInput2 };
    return { { "IN1", &input1 }, { "IN2", &input2 } };
}

void CPLCElementCompare::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    const Operation *o = findOperation(kCompare, subtype);
    // With inputs a and b and the subtype for greater or equal, the body reads a>=b? and the kind
    // selects the three pens.
    drawBlock(*this, dc, doc, o ? o->title : nullptr, o ? input1 + o->op + input2 + "?" : std::string(),
              BlockKind::Compare);
}

// Move: OUT = IN.
CPLCElementConvert::CPLCElementConvert()
{
    spanRows = 2;
}

ElementFields CPLCElementConvert::FileFields()
{
    // There is no TYPE here, since the block has one fixed operation and Draw() gives its title
    // directly.
    return { { "IN", &input }, { "OUT", &output } };
}

ElementFields CPLCElementConvert::DialogFields(std::vector<QString> &d)
{
    // The dialog reuses the file's fields, so the descriptions must keep the order of
    // FileFields(). A field added there needs a description here too, because editFields() reads
    // one for each field.
    d = { kInput, kOutput };
    return FileFields();
}

void CPLCElementConvert::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    drawBlock(*this, dc, doc, "MOV", output + "=" + input, BlockKind::Plain);
}

// Derivative: IN->OUT.
CPLCElementDiff::CPLCElementDiff()
{
    spanRows = 2;
}

ElementFields CPLCElementDiff::FileFields()
{
    return { { "IN", &input }, { "OUT", &output } };
}

ElementFields CPLCElementDiff::DialogFields(std::vector<QString> &d)
{
    // Two descriptions for the two fields of FileFields(), in the same order.
    d = { kInput, kOutput };
    return FileFields();
}

void CPLCElementDiff::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    // The arrow shows only the direction from input to output: a and b read a->b.
    drawBlock(*this, dc, doc, "derivative", input + "->" + output, BlockKind::Plain);
}

// Integral: IN->OUT, with its mode switch.
CPLCElementIntegral::CPLCElementIntegral()
{
    spanRows = 2;
}

ElementFields CPLCElementIntegral::FileFields()
{
    // The mode goes to the file under the name SW, and the dialog shows that same name as the
    // row's parameter.
    return { { "IN", &input }, { "OUT", &output }, { "SW", &mode } };
}

ElementFields CPLCElementIntegral::DialogFields(std::vector<QString> &d)
{
    // The mode is held as plain text like the operands, so this description is where the user sees
    // what its values mean.
    d = { kInput, kOutput, QStringLiteral("integral mode(0-reset,1-integral,2-keep)") };
    return FileFields();
}

void CPLCElementIntegral::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    drawBlock(*this, dc, doc, "integral", input + "->" + output, BlockKind::Plain);
}

// Linear scaling: IN->OUT between the two ranges.
CPLCElementLinear::CPLCElementLinear()
{
    spanRows = 2;
}

ElementFields CPLCElementLinear::FileFields()
{
    // Both ranges stand between IN and OUT, and the dialog shows the rows in this order as well.
    return { { "IN", &input }, { "MININ", &inputMin }, { "MAXIN", &inputMax },
             { "MINOUT", &outputMin }, { "MAXOUT", &outputMax }, { "OUT", &output } };
}

ElementFields CPLCElementLinear::DialogFields(std::vector<QString> &d)
{
    // Six descriptions for six fields: the minimum comes before the maximum in each range, as in
    // FileFields(), or the rows would be labelled the wrong way round.
    d = { kInput, QStringLiteral("input min"), QStringLiteral("input max"), QStringLiteral("output min"),
          QStringLiteral("output max"), kOutput };
    return FileFields();
}

void CPLCElementLinear::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    drawBlock(*this, dc, doc, "linear", input + "->" + output, BlockKind::Plain);
}

// First order model; it writes T before MAXOUT and edits it last.
CPLCElementModel::CPLCElementModel()
{
    spanRows = 2;
}

ElementFields CPLCElementModel::FileFields()
{
    return { { "IN", &input }, { "OUT", &output }, { "KP", &gain },
             { "T", &timeConstant }, { "MAXOUT", &outputMax }, { "MINOUT", &outputMin } };
}

ElementFields CPLCElementModel::DialogFields(std::vector<QString> &d)
{
    // These follow the dialog's own order below, not the file's: the time constant is the sixth
    // row here but the fourth attribute in the file. Move a description and its field together.
    // The order does not affect what is stored, since editFields() matches the values by name.
    d = { kInput, kOutput, QStringLiteral("proportional coefficient"), QStringLiteral("output max"),
          QStringLiteral("output min"), QStringLiteral("time constant") };
    return { { "IN", &input }, { "OUT", &output }, { "KP", &gain },
             { "MAXOUT", &outputMax }, { "MINOUT", &outputMin }, { "T", &timeConstant } };
}

void CPLCElementModel::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    // The body is empty, so the frame shows the title alone and the parameters are seen in the
    // dialog.
    drawBlock(*this, dc, doc, "first order model", std::string(), BlockKind::Plain);
}

// PID: three rows, with the manual and direction inputs.
const char *const CPLCElementPID::kNames[12] = { "SP", "PV", "AV", "MAXOUT", "MINOUT", "MV",
                                                 "KP", "TI", "TD", "IS", "AM", "PN" };

CPLCElementPID::CPLCElementPID()
{
    spanRows = 3;
}

// Finds a value by its parameter name. The text is compared, not the pointer, so the name may come
// from anywhere. An entry of kNames and the value at the same index belong together: KP is at
// index 6 and gives values[6].
std::string &CPLCElementPID::field(const char *name)
{
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(kNames[i], name) == 0)
            return values[i];
    return values[0];
}

ElementFields CPLCElementPID::FileFields()
{
    // Built from kNames, so that one table sets the attribute names, their order in the file and
    // the order of the dialog rows.
    ElementFields fields;
    for (int i = 0; i < 12; ++i)
        fields.push_back({ kNames[i], &values[i] });
    return fields;
}

ElementFields CPLCElementPID::DialogFields(std::vector<QString> &d)
{
    // Twelve descriptions in the order of kNames, from SP to PN. A change to the order of that
    // table must be repeated here, or rows get another parameter's description. The last two
    // belong to AM and PN and are built from UTF-8 because they hold bytes outside ASCII.
    d = { QStringLiteral("set-point"),
          QStringLiteral("process variable"),
          kOutput,
          QStringLiteral("output max"),
          QStringLiteral("output min"),
          QStringLiteral("output by manual"),
          QStringLiteral("proportional coefficient"),
          QStringLiteral("integral coefficient"),
          QStringLiteral("derivative coefficient"),
          QStringLiteral("integral errors"),
          QString::fromUtf8("=1 manual\xEF\xBC\x8C=0 auto"),
          QString::fromUtf8("=1positive effects\xEF\xBC\x8C=0 negative effects") };
    return FileFields();
}

void CPLCElementPID::Draw(PlcDC &dc, CZQPLCDevDoc *doc)
{
    // The PID kind adds the AM and PN pins; the twelve values are not shown in the body.
    drawBlock(*this, dc, doc, "PID", std::string(), BlockKind::Pid);
}
