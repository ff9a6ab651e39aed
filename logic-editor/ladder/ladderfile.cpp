// The ladder file "ladder.xml": the exact text written, and the reader with
// its conversion of older layouts.
#include "ladderfile.h"

#include "elements.h"
#include "ladderdoc.h"
#include "xmlconf.h"

#include <QByteArray>
#include <QFile>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>
#include <iconv.h>

namespace {

// Oldest libxml2 the reader accepts.
constexpr int kOldestLibxml = 20510;
// The parse of a ladder file: no network, no messages, blank text left out,
// and short texts kept inside their nodes (the tree is only read), which
// spares a large program some million small allocations.
constexpr int kLadderParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

void appendLine(std::string &out, int tabs, const std::string &text)
{
    out.append(size_t(tabs), '\t');
    out += text;
    out += '\n';
}

std::string quoted(const char *name, const std::string &value)
{
    return std::string(name) + "=\"" + EscapeXmlText(value) + "\"";
}

} // namespace

bool IsXmlElement(const xmlNode *node, const char *name)
{
    return xmlconf::isElement(node, name);
}

bool DeclaresGb2312(const xmlDoc *doc)
{
    return doc && doc->encoding && std::strcmp(reinterpret_cast<const char *>(doc->encoding), "GB2312") == 0;
}

xmlDoc *ParseEditorXml(const std::string &path)
{
    if (std::atoi(xmlParserVersion) < kOldestLibxml)
        return nullptr;
    return xmlconf::parseFile(path).release();
}

std::optional<std::string> Utf8ToGb2312(const std::string &text)
{
    const std::string out = xmlconf::utf8ToGb2312(text);
    // The converter answers its input when the text does not convert.
    bool ascii = true;
    for (unsigned char c : text)
        ascii = ascii && c < 0x80;
    if (out == text && !ascii)
        return std::nullopt;
    return out;
}

bool IsGb2312Text(const std::string &bytes)
{
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return true;
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == iconv_t(-1))
        return false;
    std::string out(bytes.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    return r != size_t(-1) && inLeft == 0;
}

namespace {

// The value the parser's attribute look-up answers (the first attribute of
// the name, whatever its namespace, its text nodes joined), taken without a
// copy of its own. A document type may declare default values: there the
// parser's look-up answers.
std::string attributeValue(const xmlNode *node, const char *name)
{
    if (!node || node->type != XML_ELEMENT_NODE || !name || (node->doc && node->doc->intSubset))
        return xmlconf::attribute(node, name, false).value_or(std::string());
    for (const xmlAttr *a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char *>(a->name), name) != 0)
            continue;
        const xmlNode *text = a->children;
        if (text && !text->next && (text->type == XML_TEXT_NODE || text->type == XML_CDATA_SECTION_NODE))
            return text->content ? std::string(reinterpret_cast<const char *>(text->content)) : std::string();
        std::string value;
        if (xmlChar *joined = xmlNodeListGetString(a->doc, a->children, 1)) {
            value = reinterpret_cast<const char *>(joined);
            xmlFree(joined);
        }
        return value;
    }
    return std::string();
}

// The attribute text as the program's text: GB2312 when the file declares
// it (a failed conversion keeps the UTF-8 text).
std::string asProgramText(std::string value, bool gb2312)
{
    // ASCII reads the same in both; only other text goes through the
    // converter.
    bool ascii = true;
    for (unsigned char c : value)
        ascii = ascii && c < 0x80;
    return gb2312 && !ascii ? xmlconf::utf8ToGb2312(value) : value;
}

} // namespace

std::string ReadXmlAttribute(const xmlNode *node, const char *name, bool gb2312)
{
    return asProgramText(attributeValue(node, name), gb2312);
}

void CZQPLCDevDoc::WriteLadderFile(std::string &out) const
{
    out += "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n";
    out += "<ladder>\n";
    for (const CLadderSection *s : m_sections) {
        appendLine(out, 1, "<section " + quoted("name", s->name) + " " + quoted("enable_var", s->enableVar) + ">");
        for (const CLadderRung *r : s->rungs) {
            appendLine(out, 2, "<rung " + quoted("name", r->name) + ">");
            if (r->rows > 0 && r->columns >= 0) {
                // The first element in list order covering each cell, and
                // each cell's vertical link.
                const size_t cells = size_t(r->rows) * size_t(r->columns);
                std::vector<CPLCElement *> covering(cells, nullptr);
                std::vector<char> links(cells, 0);
                for (CPLCElement *e : r->elements) {
                    for (int dy = 0; dy < e->spanRows; ++dy) {
                        for (int dx = 0; dx < e->spanColumns; ++dx) {
                            const int x = e->column + dx, y = e->row + dy;
                            if (x < 0 || y < 0 || x >= r->columns || y >= r->rows)
                                continue;
                            const size_t at = size_t(y) * size_t(r->columns) + size_t(x);
                            if (e->IsVerticalLink())
                                links[at] = 1;
                            else if (!covering[at])
                                covering[at] = e;
                        }
                    }
                }
                for (int i = 0; i < r->rows; ++i) {
                    appendLine(out, 3, "<row>");
                    for (int j = 0; j < r->columns; ++j) {
                        const size_t at = size_t(i) * size_t(r->columns) + size_t(j);
                        const CPLCElement *e = covering[at];
                        const std::string link = links[at] ? "1" : "0";
                        out += "\t\t\t\t<col type=\"";
                        if (!e) {
                            out += "free\" connect_to_top=\"" + link + "\" />\n";
                        } else if (i == e->row && e->column + e->spanColumns == j + 1) {
                            out += EscapeXmlText(e->type) + "\" connect_to_top=\"" + link + "\" ";
                            e->WriteAttributes(out);
                            out += "/>\n";
                        } else {
                            out += "unusable\" connect_to_top=\"" + link + "\" />\n";
                        }
                    }
                    appendLine(out, 3, "</row>");
                }
            }
            appendLine(out, 2, "</rung>");
        }
        appendLine(out, 1, "</section>");
    }
    out += "</ladder>\n";
}

std::optional<std::string> CZQPLCDevDoc::FindUnwritableText() const
{
    for (const CLadderSection *s : m_sections) {
        for (const std::string *t : { &s->name, &s->enableVar })
            if (!IsGb2312Text(*t))
                return *t;
        for (const CLadderRung *r : s->rungs) {
            if (!IsGb2312Text(r->name))
                return r->name;
            for (const CPLCElement *e : r->elements) {
                std::string attributes;
                e->WriteAttributes(attributes);
                for (const std::string *t : { &e->type, static_cast<const std::string *>(&attributes) })
                    if (!IsGb2312Text(*t))
                        return *t;
            }
        }
    }
    return std::nullopt;
}

namespace {

int countChildren(const xmlNode *node, const char *name)
{
    int n = 0;
    for (const xmlNode *c = node->children; c; c = c->next)
        if (IsXmlElement(c, name))
            ++n;
    return n;
}

// The integer value of a decimal prefix, leading white space skipped.
long decimalPrefix(const std::string &text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

bool isLadderRoot(const xmlNode *node)
{
    return node && node->parent && node->parent->type == XML_DOCUMENT_NODE && IsXmlElement(node, "ladder");
}

// How many cells left of its own an element of the kind covered in older
// layouts, where it was wider.
int olderLayoutWidth(const std::string &t)
{
    if (t == "timer" || t == "inc_timer" || t == "monostable")
        return 1;
    if (t == "output_operate" || t == "compare" || t == "output_operate_float" || t == "compare_float")
        return 2;
    return 0;
}

// A kind of element that no class of the editor stands for.
bool isUnknownKind(const std::string &t)
{
    return !t.empty() && t != "free" && t != "unusable" && !FindElementClass(t);
}

} // namespace

// A ladder file read rung by rung. The parser builds its nodes as always,
// but as soon as a rung of a section is complete, what the reader takes
// from it goes into the lists below and the rung's rows and cells are
// freed: a large program never stands as one tree of some million nodes.
// The rung sizes are checked on the way, in file order; the program is
// filled from the lists once the whole file has parsed, so that a file
// that does not parse or is beyond the limits fills nothing.
class LadderFileReading
{
public:
    // Text kept from the file (UTF-8, as the parser gives it).
    struct Text {
        size_t at = 0;
        size_t size = 0;
    };
    struct Attribute {
        Text name;
        Text value;
    };
    // A child node of a row: a col element or another node, whose place
    // counts all the same.
    struct Cell {
        bool col = false;
        Text type; // "type"; empty for a node other than an element
        Text link; // "connect_to_top"
        // The col element's other attributes, in file order.
        size_t firstAttribute = 0;
        size_t attributes = 0;
    };
    struct Row {
        int position = 0; // among all child nodes of the rung
        int columns = 0;  // col elements of the row
        size_t firstCell = 0;
        size_t cells = 0;
    };
    struct Rung {
        Text name;
        size_t firstRow = 0;
        size_t rows = 0;
    };
    struct Section {
        Text name;
        Text enableVar;
        size_t firstRung = 0;
        size_t rungs = 0;
    };

    // Parses the whole file with the parser (freed here); false when there
    // is none, the file does not parse or its root is not "ladder".
    bool read(xmlParserCtxtPtr parser);
    // The kept text as the program's text.
    std::string value(const Text &text) const;
    std::string name(const Text &text) const { return m_text.substr(text.at, text.size); }

    std::vector<Section> sections;
    std::vector<Rung> rungs;
    std::vector<Row> rows;
    std::vector<Cell> cells;
    std::vector<Attribute> attributes;
    bool gb2312 = false;
    // The first rung beyond the editor's limits, as a message; empty when
    // every rung is within them.
    QString beyondLimits;

private:
    static void endElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri);
    void sectionEnded(const xmlNode *section);
    void rungEnded(xmlNode *rung);
    Text keep(const std::string &text);

    xmlParserCtxtPtr m_parser = nullptr;
    std::string m_text;
    long long m_cells = 0;
    // The first rung of the section being read.
    size_t m_sectionRungs = 0;
};

bool LadderFileReading::read(xmlParserCtxtPtr parser)
{
    if (!parser)
        return false;
    if (!parser->sax) {
        xmlFreeParserCtxt(parser);
        return false;
    }
    xmlCtxtUseOptions(parser, kLadderParseOptions);
    parser->_private = this;
    parser->sax->endElementNs = &LadderFileReading::endElement;
    m_parser = parser;
    xmlParseDocument(parser);
    xmlconf::Document doc(parser->myDoc);
    parser->myDoc = nullptr;
    const bool wellFormed = parser->wellFormed;
    xmlFreeParserCtxt(parser);
    m_parser = nullptr;
    if (!wellFormed || !doc || !isLadderRoot(xmlDocGetRootElement(doc.get())))
        return false;
    gb2312 = DeclaresGb2312(doc.get());
    return true;
}

void LadderFileReading::endElement(void *context, const xmlChar *localName, const xmlChar *prefix,
                                   const xmlChar *uri)
{
    auto *parser = static_cast<xmlParserCtxtPtr>(context);
    if (!parser)
        return;
    xmlNode *ended = parser->node;
    xmlSAX2EndElementNs(context, localName, prefix, uri);
    // The text of an entity is parsed with a parser of its own: its nodes
    // are none of the file's sections or rungs.
    auto *reading = static_cast<LadderFileReading *>(parser->_private);
    if (!reading || reading->m_parser != parser || !ended || ended->type != XML_ELEMENT_NODE || !ended->parent)
        return;
    if (IsXmlElement(ended, "section") && isLadderRoot(ended->parent))
        reading->sectionEnded(ended);
    else if (IsXmlElement(ended, "rung") && IsXmlElement(ended->parent, "section")
             && isLadderRoot(ended->parent->parent))
        reading->rungEnded(ended);
}

LadderFileReading::Text LadderFileReading::keep(const std::string &text)
{
    const Text kept { m_text.size(), text.size() };
    m_text += text;
    return kept;
}

std::string LadderFileReading::value(const Text &text) const
{
    return asProgramText(m_text.substr(text.at, text.size), gb2312);
}

void LadderFileReading::sectionEnded(const xmlNode *section)
{
    if (!beyondLimits.isEmpty())
        return;
    Section s;
    s.name = keep(attributeValue(section, "name"));
    s.enableVar = keep(attributeValue(section, "enable_var"));
    s.firstRung = m_sectionRungs;
    s.rungs = rungs.size() - m_sectionRungs;
    sections.push_back(s);
    m_sectionRungs = rungs.size();
}

void LadderFileReading::rungEnded(xmlNode *rung)
{
    const auto drop = [rung] {
        xmlFreeNodeList(rung->children);
        rung->children = nullptr;
        rung->last = nullptr;
    };
    if (!beyondLimits.isEmpty()) {
        drop();
        return;
    }
    // The sizes as the program takes them: columns count the last row's
    // col elements.
    const int rowCount = countChildren(rung, "row");
    int columns = CLadderRung().columns;
    int widest = 0;
    for (const xmlNode *row = rung->children; row; row = row->next) {
        if (!IsXmlElement(row, "row"))
            continue;
        columns = countChildren(row, "col");
        widest = std::max(widest, columns);
    }
    m_cells += (long long)(rowCount) * columns;
    const auto name = [rung] {
        return QString::fromUtf8(xmlconf::attribute(rung, "name", false).value_or(std::string()).c_str());
    };
    if (rowCount > kMaxRungRows || widest > kMaxRungColumns)
        beyondLimits = QStringLiteral("The rung \"%1\" has %2 rows and %3 columns; a rung has at most %4 rows and %5 "
                                      "columns.")
                           .arg(name())
                           .arg(rowCount)
                           .arg(widest)
                           .arg(kMaxRungRows)
                           .arg(kMaxRungColumns);
    else if (m_cells > kMaxProgramCells)
        beyondLimits = QStringLiteral("The program has more than %1 cells.").arg(kMaxProgramCells);
    if (!beyondLimits.isEmpty()) {
        drop();
        return;
    }
    Rung r;
    r.name = keep(attributeValue(rung, "name"));
    r.firstRow = rows.size();
    int i = -1;
    for (const xmlNode *rowNode = rung->children; rowNode; rowNode = rowNode->next) {
        ++i;
        if (!IsXmlElement(rowNode, "row"))
            continue;
        Row row;
        row.position = i;
        row.columns = countChildren(rowNode, "col");
        row.firstCell = cells.size();
        for (const xmlNode *node = rowNode->children; node; node = node->next) {
            Cell cell;
            cell.col = IsXmlElement(node, "col");
            cell.type = keep(attributeValue(node, "type"));
            if (cell.col) {
                cell.link = keep(attributeValue(node, "connect_to_top"));
                cell.firstAttribute = attributes.size();
                for (const xmlAttr *a = node->properties; a; a = a->next) {
                    const char *name = reinterpret_cast<const char *>(a->name);
                    if (std::strcmp(name, "type") == 0 || std::strcmp(name, "connect_to_top") == 0)
                        continue;
                    attributes.push_back({ keep(name), keep(attributeValue(node, name)) });
                }
                cell.attributes = attributes.size() - cell.firstAttribute;
            }
            cells.push_back(cell);
        }
        row.cells = cells.size() - row.firstCell;
        rows.push_back(row);
    }
    r.rows = rows.size() - r.firstRow;
    rungs.push_back(r);
    drop();
}

void CZQPLCDevDoc::readSection(const LadderFileReading &reading, size_t index)
{
    const LadderFileReading::Section &section = reading.sections[index];
    const std::string name = reading.value(section.name);
    if (name.empty() || !AddSection(name, reading.value(section.enableVar), false))
        return;
    for (size_t k = section.firstRung; k < section.firstRung + section.rungs; ++k) {
        const LadderFileReading::Rung &rungRead = reading.rungs[k];
        const std::string rungName = reading.value(rungRead.name);
        if (rungName.empty() || !AddRung(rungName, false))
            continue;
        CLadderRung *rung = currentRung;
        rung->rows = int(rungRead.rows);
        // The rows by their index (their position among the rung's nodes).
        std::vector<const LadderFileReading::Row *> rowAt;
        for (size_t n = rungRead.firstRow; n < rungRead.firstRow + rungRead.rows; ++n) {
            const LadderFileReading::Row &row = reading.rows[n];
            rowAt.resize(std::max(rowAt.size(), size_t(row.position) + 1), nullptr);
            rowAt[size_t(row.position)] = &row;
        }
        const auto typeAt = [&](size_t c, size_t i) {
            const LadderFileReading::Row *row = i < rowAt.size() ? rowAt[i] : nullptr;
            if (!row || c >= row->cells || !reading.cells[row->firstCell + c].col)
                return std::string();
            return reading.value(reading.cells[row->firstCell + c].type);
        };
        // The rows below (c, i) an element of an unknown kind covers: the
        // "unusable" cells right under it that no element on their right
        // covered in an older layout.
        const auto rowsBelow = [&](size_t c, size_t i) {
            int below = 0;
            for (size_t y = i + 1; typeAt(c, y) == "unusable"; ++y, ++below)
                for (size_t d = 1; d <= 2; ++d)
                    if (olderLayoutWidth(typeAt(c + d, y)) >= int(d))
                        return below;
            return below;
        };
        for (size_t n = rungRead.firstRow; n < rungRead.firstRow + rungRead.rows; ++n) {
            const LadderFileReading::Row &row = reading.rows[n];
            const int i = row.position;
            rung->columns = row.columns;
            // Column indexes count every child node of the row, as
            // positions.
            const LadderFileReading::Cell *nodes = reading.cells.data() + row.firstCell;
            for (size_t at = 0; at < row.cells; ++at) {
                const LadderFileReading::Cell &col = nodes[at];
                if (!col.col)
                    continue;
                const int c = int(at);
                const std::string t = reading.value(col.type);
                const std::string k = reading.value(col.link);
                if (!k.empty() && decimalPrefix(k) != 0)
                    AddElement(CreateElementAt(c, i, rung->rows, rung->columns, "connect_to_top", std::string()));
                const std::pair<int, int> span = DefaultElementSpan(t);
                CPLCElement *e = CreateElementAt(c - span.first + 1, i, rung->rows, rung->columns, t, std::string());
                // Cells once covered by wider versions of these elements
                // become horizontal lines.
                for (int d = 1; d <= olderLayoutWidth(t) && size_t(d) <= at; ++d)
                    if (!FindElementInRung(c - d, i, nullptr, false) && reading.value(nodes[at - size_t(d)].type) == "unusable")
                        AddElement(CreateElementAt(c - d, i, rung->rows, rung->columns, "connection", std::string()));
                // What the editor does not know stays in its cells as read.
                if (!e && isUnknownKind(t)) {
                    e = new CPLCElementUnknown;
                    e->type = t;
                    e->column = c;
                    e->row = i;
                    e->spanRows = 1 + rowsBelow(at, size_t(i));
                    UpdateElementBounds(e);
                    m_unknownRead.push_back({ name, rungName, t, c, i });
                }
                if (!e)
                    continue;
                for (size_t a = col.firstAttribute; a < col.firstAttribute + col.attributes; ++a) {
                    const LadderFileReading::Attribute &attribute = reading.attributes[a];
                    e->SetAttribute(reading.name(attribute.name), reading.value(attribute.value));
                }
                AddElement(e);
            }
        }
    }
}

bool CZQPLCDevDoc::readProgram(const LadderFileReading &reading, QString *error)
{
    // A rung beyond the limits would make every save write rows x columns
    // cells: such a file is refused before anything is read.
    if (!reading.beyondLimits.isEmpty()) {
        if (error)
            *error = reading.beyondLimits;
        return false;
    }
    m_readSections.clear();
    m_readRungs.clear();
    m_unknownRead.clear();
    for (const CLadderSection *s : m_sections)
        m_readSections.insert(s->name);
    m_reading = true;
    for (size_t s = 0; s < reading.sections.size(); ++s)
        readSection(reading, s);
    m_reading = false;
    m_readSections.clear();
    m_readRungs.clear();
    emit programRead();
    return true;
}

bool CZQPLCDevDoc::ReadLadderFile(const QString &path, QString *error)
{
    if (std::atoi(xmlParserVersion) < kOldestLibxml)
        return false;
    LadderFileReading reading;
    return reading.read(xmlCreateURLParserCtxt(QFile::encodeName(path).constData(), kLadderParseOptions))
        && readProgram(reading, error);
}

bool CZQPLCDevDoc::ReadLadderData(const QByteArray &data, QString *error)
{
    if (std::atoi(xmlParserVersion) < kOldestLibxml || data.size() > std::numeric_limits<int>::max())
        return false;
    LadderFileReading reading;
    return reading.read(xmlCreateMemoryParserCtxt(data.constData(), int(data.size()))) && readProgram(reading, error);
}

long long CZQPLCDevDoc::ProgramCells() const
{
    long long cells = 0;
    for (const CLadderSection *s : m_sections)
        for (const CLadderRung *r : s->rungs)
            cells += (long long)(std::max(r->rows, 0)) * std::max(r->columns, 0);
    return cells;
}
