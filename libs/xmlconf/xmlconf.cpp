/*
 * Parses XML through libxml2 into owning pointers and reads attribute text from the nodes. The
 * answer of declaresGb2312() serves as the flag of attribute(), which then converts through
 * utf8ToGb2312(), since libxml2 holds text in UTF-8 whatever the file's encoding.
 */
#include "xmlconf.h"

#include <libxml/parser.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iconv.h>
#include <strings.h>

namespace xmlconf {

namespace {

constexpr int kOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace

Document parseFile(const std::string &path)
{
    return Document(xmlReadFile(path.c_str(), nullptr, kOptions));
}

Document parseMemory(const std::string &bytes, const std::string &url)
{
    // libxml2 takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX))
        return Document();
    return Document(xmlReadMemory(bytes.data(), int(bytes.size()), url.c_str(), nullptr, kOptions));
}

bool declaresGb2312(const xmlDoc *doc)
{
    return doc && doc->encoding && strcasecmp(reinterpret_cast<const char *>(doc->encoding), "GB2312") == 0;
}

std::string utf8ToGb2312(const std::string &utf8)
{
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    if (cd == iconv_t(-1))
        return utf8;
    // GB2312 never needs more bytes than UTF-8 for the same characters.
    std::string out(utf8.size(), '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *outPtr = out.data();
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0)
        return utf8;
    // iconv() lowers outLeft by what it wrote: one Chinese character of 3 bytes in and 2 out
    // leaves 1, so the text is cut to 2.
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::string> attribute(const xmlNode *node, const char *name, bool gb2312)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return std::nullopt;
    // The value is libxml2's allocation, copied before it is freed. An empty attribute gives an
    // empty string, not nothing.
    std::string text(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return gb2312 ? utf8ToGb2312(text) : text;
}

bool isElement(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

} // namespace xmlconf
