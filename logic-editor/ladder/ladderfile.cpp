// The ladder file "ladder.xml": the exact text written, and the reader with
// its conversion of older layouts.
#include "ladderfile.h"

#include "ladderdoc.h"
#include "xmlconf.h"

#include <QByteArray>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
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

} // namespace

std::string ReadXmlAttribute(const xmlNode *node, const char *name, bool gb2312)
{
    std::string value = attributeValue(node, name);
    // ASCII reads the same in both; only other text goes through the
    // converter.
    bool ascii = true;
    for (unsigned char c : value)
        ascii = ascii && c < 0x80;
    return gb2312 && !ascii ? xmlconf::utf8ToGb2312(value) : value;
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
                            out += e->type + "\" connect_to_top=\"" + link + "\" ";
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
                if (!IsGb2312Text(attributes))
                    return attributes;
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

} // namespace

void CZQPLCDevDoc::readSection(void *sectionNode, bool gb2312)
{
    const xmlNode *section = static_cast<const xmlNode *>(sectionNode);
    const std::string name = ReadXmlAttribute(section, "name", gb2312);
    if (name.empty() || !AddSection(name, ReadXmlAttribute(section, "enable_var", gb2312), false))
        return;
    for (const xmlNode *rungNode = section->children; rungNode; rungNode = rungNode->next) {
        if (!IsXmlElement(rungNode, "rung"))
            continue;
        const std::string rungName = ReadXmlAttribute(rungNode, "name", gb2312);
        if (rungName.empty() || !AddRung(rungName, false))
            continue;
        CLadderRung *rung = currentRung;
        rung->rows = countChildren(rungNode, "row");
        // Row and column indexes count every child node, as positions.
        int i = -1;
        for (const xmlNode *rowNode = rungNode->children; rowNode; rowNode = rowNode->next) {
            ++i;
            if (!IsXmlElement(rowNode, "row"))
                continue;
            rung->columns = countChildren(rowNode, "col");
            int c = -1;
            for (const xmlNode *col = rowNode->children; col; col = col->next) {
                ++c;
                if (!IsXmlElement(col, "col"))
                    continue;
                const std::string t = ReadXmlAttribute(col, "type", gb2312);
                const std::string k = ReadXmlAttribute(col, "connect_to_top", gb2312);
                if (!k.empty() && decimalPrefix(k) != 0)
                    AddElement(CreateElementAt(c, i, rung->rows, rung->columns, "connect_to_top", std::string()));
                const std::pair<int, int> span = DefaultElementSpan(t);
                CPLCElement *e = CreateElementAt(c - span.first + 1, i, rung->rows, rung->columns, t, std::string());
                // Cells once covered by wider versions of these elements
                // become horizontal lines.
                auto joinLeft = [&](const xmlNode *sibling, int x) {
                    if (sibling && !FindElementInRung(x, i, nullptr, false)
                        && ReadXmlAttribute(sibling, "type", gb2312) == "unusable")
                        AddElement(CreateElementAt(x, i, rung->rows, rung->columns, "connection", std::string()));
                };
                if (t == "timer" || t == "inc_timer" || t == "monostable") {
                    joinLeft(col->prev, c - 1);
                } else if (t == "output_operate" || t == "compare" || t == "output_operate_float"
                           || t == "compare_float") {
                    joinLeft(col->prev, c - 1);
                    if (col->prev)
                        joinLeft(col->prev->prev, c - 2);
                }
                if (!e)
                    continue;
                for (const xmlAttr *a = col->properties; a; a = a->next) {
                    const char *attrName = reinterpret_cast<const char *>(a->name);
                    if (std::strcmp(attrName, "type") == 0 || std::strcmp(attrName, "connect_to_top") == 0)
                        continue;
                    e->SetAttribute(attrName, ReadXmlAttribute(col, attrName, gb2312));
                }
                AddElement(e);
            }
        }
    }
}

namespace {

// The first rung of the file beyond the editor's limits, as a message;
// empty when every rung is within them. Columns count as the reader takes
// them: the last row's col elements.
QString checkLimits(const xmlNode *root)
{
    long long cells = 0;
    for (const xmlNode *section = root->children; section; section = section->next) {
        if (!IsXmlElement(section, "section"))
            continue;
        for (const xmlNode *rung = section->children; rung; rung = rung->next) {
            if (!IsXmlElement(rung, "rung"))
                continue;
            const int rows = countChildren(rung, "row");
            int columns = CLadderRung().columns;
            int widest = 0;
            for (const xmlNode *row = rung->children; row; row = row->next) {
                if (!IsXmlElement(row, "row"))
                    continue;
                columns = countChildren(row, "col");
                widest = std::max(widest, columns);
            }
            cells += (long long)(rows) * columns;
            const auto name = [rung](const char *attribute) {
                return QString::fromUtf8(xmlconf::attribute(rung, attribute, false).value_or(std::string()).c_str());
            };
            if (rows > kMaxRungRows || widest > kMaxRungColumns)
                return QStringLiteral("The rung \"%1\" has %2 rows and %3 columns; a rung has at most %4 rows and %5 "
                                      "columns.")
                    .arg(name("name"))
                    .arg(rows)
                    .arg(widest)
                    .arg(kMaxRungRows)
                    .arg(kMaxRungColumns);
            if (cells > kMaxProgramCells)
                return QStringLiteral("The program has more than %1 cells.").arg(kMaxProgramCells);
        }
    }
    return QString();
}

} // namespace

bool CZQPLCDevDoc::readDocument(void *parsed, QString *error)
{
    xmlconf::Document doc(static_cast<xmlDoc *>(parsed));
    if (!doc)
        return false;
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!IsXmlElement(root, "ladder"))
        return false;
    // A rung beyond the limits would make every save write rows x columns
    // cells: such a file is refused before anything is read.
    const QString beyond = checkLimits(root);
    if (!beyond.isEmpty()) {
        if (error)
            *error = beyond;
        return false;
    }
    const bool gb2312 = DeclaresGb2312(doc.get());
    m_readSections.clear();
    m_readRungs.clear();
    for (const CLadderSection *s : m_sections)
        m_readSections.insert(s->name);
    m_reading = true;
    for (const xmlNode *n = root->children; n; n = n->next)
        if (IsXmlElement(n, "section"))
            readSection(const_cast<xmlNode *>(n), gb2312);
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
    return readDocument(xmlReadFile(QFile::encodeName(path).constData(), nullptr, kLadderParseOptions), error);
}

bool CZQPLCDevDoc::ReadLadderData(const QByteArray &data, QString *error)
{
    if (std::atoi(xmlParserVersion) < kOldestLibxml || data.size() > std::numeric_limits<int>::max())
        return false;
    return readDocument(xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, kLadderParseOptions),
                        error);
}

long long CZQPLCDevDoc::ProgramCells() const
{
    long long cells = 0;
    for (const CLadderSection *s : m_sections)
        for (const CLadderRung *r : s->rungs)
            cells += (long long)(std::max(r->rows, 0)) * std::max(r->columns, 0);
    return cells;
}
