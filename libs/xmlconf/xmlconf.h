// Reading of the XML configuration files of the companion tools with
// libxml2: blank text nodes dropped, nothing fetched from the network, no
// external entities, and attribute values in GB2312 when the document says
// it is encoded so (converted from the parser's UTF-8; a text that does not
// convert stays UTF-8).
#ifndef XMLCONF_H
#define XMLCONF_H

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>

namespace xmlconf {

struct DocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocFree>;

// Parses the file; null when it does not open or is not well-formed.
Document parseFile(const std::string &path);
// Parses a file's bytes read already, the same way; `url` names the file
// in the parser's messages.
Document parseMemory(const std::string &bytes, const std::string &url);

// True when the document declares the encoding GB2312.
bool declaresGb2312(const xmlDoc *doc);

// The text converted from UTF-8 to GB2312, or the text itself when it does
// not convert.
std::string utf8ToGb2312(const std::string &utf8);

// The value of the attribute (converted as the document asks), or nothing.
std::optional<std::string> attribute(const xmlNode *node, const char *name, bool gb2312);

// True when node is an element of that name.
bool isElement(const xmlNode *node, const char *name);

} // namespace xmlconf

#endif
