// Attribute text of the editor's XML readers, and the GB2312 conversions.
#ifndef LADDERFILE_H
#define LADDERFILE_H

#include <libxml/tree.h>

#include <optional>
#include <string>

// The attribute's value, converted to GB2312 when gb2312 is set (a failed
// conversion keeps the UTF-8 text); empty when the attribute is missing.
std::string ReadXmlAttribute(const xmlNode *node, const char *name, bool gb2312);
// UTF-8 to GB2312; none when it does not convert.
std::optional<std::string> Utf8ToGb2312(const std::string &text);
// True when the bytes are ASCII or well-formed GB2312.
bool IsGb2312Text(const std::string &bytes);
// True when the document declares exactly the encoding "GB2312".
bool DeclaresGb2312(const xmlDoc *doc);
// Parses an XML file of the editor (libxml2 2.5.10 or later, blank text
// nodes dropped, nothing fetched); null when it does not parse.
xmlDoc *ParseEditorXml(const std::string &path);
// True when node is an element of exactly that name.
bool IsXmlElement(const xmlNode *node, const char *name);

#endif
