/*
 * Reads the project's XML files: the panel address, the variable databases and the catalogue of
 * function blocks. Each reader opens its file through XmlFile, which checks the root element's
 * name, and then walks the children, passing on whether the file declares GB2312 so that
 * attributes are decoded to match. A reader answers false only when there is no usable root;
 * incomplete entries inside a good file are skipped or kept with empty fields.
 */
#include "projectfiles.h"

#include "ladderfile.h"
#include "xmlconf.h"

#include <QFile>

namespace {

QString g_projectDirectory;

// Parses the file and answers its root when it has the expected name.
struct XmlFile {
    // Owns the parsed tree. The root points into it and is valid only as long as this object
    // lives.
    xmlconf::Document doc;
    const xmlNode *root = nullptr;
    bool gb2312 = false;

    // A file that cannot be parsed and one with another root name both leave root null, which is
    // all the readers test.
    XmlFile(const QString &path, const char *rootName)
        : doc(ParseEditorXml(QFile::encodeName(path).toStdString()))
    {
        if (!doc)
            return;
        const xmlNode *r = xmlDocGetRootElement(doc.get());
        if (IsXmlElement(r, rootName)) {
            root = r;
            gb2312 = DeclaresGb2312(doc.get());
        }
    }
};

// Calls itself for nested groups, so the tree may be of any depth. A group without a name is
// dropped together with its contents.
void readGroup(const xmlNode *node, DatabaseNode &into, bool gb)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (IsXmlElement(c, "datagroup")) {
            const std::string name = ReadXmlAttribute(c, "name", gb);
            if (name.empty())
                continue;
            DatabaseNode group;
            group.name = name;
            readGroup(c, group, gb);
            // The group is filled completely before it is moved into its parent.
            into.groups.push_back(std::move(group));
        } else if (IsXmlElement(c, "data")) {
            VariableEntry e;
            e.name = ReadXmlAttribute(c, "name", gb);
            e.typeText = TypeDescription(ReadXmlAttribute(c, "type", gb));
            e.length = ReadXmlAttribute(c, "length", gb);
            e.initialValue = ReadXmlAttribute(c, "init", gb);
            into.entries.push_back(std::move(e));
        } else if (IsXmlElement(c, "datalias")) {
            VariableEntry e;
            e.alias = true;
            // For an alias, "aliasname" is its own name and "name" the variable it stands for;
            // without both it is left out.
            e.name = ReadXmlAttribute(c, "aliasname", gb);
            e.aliasedName = ReadXmlAttribute(c, "name", gb);
            if (!e.name.empty() && !e.aliasedName.empty())
                into.entries.push_back(std::move(e));
        }
    }
}

} // namespace

void SetProjectDirectory(const QString &directory)
{
    g_projectDirectory = directory;
}

QString ProjectDirectory()
{
    return g_projectDirectory;
}

bool ReadProjectAddress(const QString &path, std::string &address)
{
    XmlFile f(path, "zqrun");
    if (!f.root)
        return false;
    // Cleared only once the file is open, so a failure leaves the caller's address alone. If
    // several slaveip elements exist the last one wins; with none the address is empty and the
    // answer still true.
    address.clear();
    for (const xmlNode *c = f.root->children; c; c = c->next)
        if (IsXmlElement(c, "slaveip"))
            address = ReadXmlAttribute(c, "addr", f.gb2312);
    return true;
}

// Matches exactly, including case: "uchar" gives "unsigned char", while an unknown type gives an
// empty text, which readGroup stores as it is.
std::string TypeDescription(const std::string &type)
{
    static const char *const table[][2] = {
        { "bit", "bit" },       { "char", "signed char" },    { "uchar", "unsigned char" },
        { "short", "short" },   { "ushort", "unsigned short" }, { "long", "long" },
        { "ulong", "unsigned long" }, { "float", "float" },   { "double", "double" },
        { "string", "string" },
    };
    for (const auto &row : table)
        if (type == row[0])
            return row[1];
    return std::string();
}

// Appends to the list without clearing it, so reading a file twice gives its databases twice.
bool ReadDatabaseFile(const QString &path, std::vector<DatabaseNode> &databases)
{
    XmlFile f(path, "rtdbs");
    if (!f.root)
        return false;
    for (const xmlNode *c = f.root->children; c; c = c->next) {
        if (!IsXmlElement(c, "rtdb"))
            continue;
        const std::string name = ReadXmlAttribute(c, "name", f.gb2312);
        if (name.empty())
            continue;
        DatabaseNode db;
        db.name = name;
        // A database is filled like a group, so variables may stand directly in it as well as in
        // groups.
        readGroup(c, db, f.gb2312);
        databases.push_back(std::move(db));
    }
    return true;
}

bool ReadFunctionBlockCatalogue(const QString &path, std::vector<FunctionBlockGroup> &groups)
{
    XmlFile f(path, "fbdtree");
    if (!f.root)
        return false;
    for (const xmlNode *g = f.root->children; g; g = g->next) {
        if (!IsXmlElement(g, "fbdgroup"))
            continue;
        FunctionBlockGroup group;
        group.name = ReadXmlAttribute(g, "name", f.gb2312);
        if (group.name.empty())
            continue;
        for (const xmlNode *b = g->children; b; b = b->next) {
            if (!IsXmlElement(b, "fbd"))
                continue;
            FunctionBlockInfo info;
            info.type = ReadXmlAttribute(b, "type", f.gb2312);
            // A block needs a type; subtype and description may be empty. A named group stays in
            // the list even when no block is left in it.
            if (info.type.empty())
                continue;
            info.subtype = ReadXmlAttribute(b, "subtype", f.gb2312);
            info.description = ReadXmlAttribute(b, "description", f.gb2312);
            group.blocks.push_back(std::move(info));
        }
        groups.push_back(std::move(group));
    }
    return true;
}

// The path is only put together, not checked. The directory is expected without a slash at its
// end, as one is added here.
QString FunctionBlockCataloguePath(const QString &programDirectory)
{
    return programDirectory + QStringLiteral("/config/fbdtree.xml");
}
