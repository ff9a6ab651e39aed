// Reading of "rtdb.xml" and the layout of its variables in the data blocks,
// by the rules the panel lays out its databases with.
#include "rtdbimage.h"
#include "rtdbtext.h"

#include "xmlconf.h"

#include <cstdlib>
#include <cstring>

namespace {

// Holds what stays the same while one database is read: how attributes are decoded and how much of
// the total limit is already taken. The read methods call each other recursively and append to
// db.variables, which owns what their returned pointers refer to.
struct XmlReader {
    bool gb2312 = false;
    // Block bytes of the databases in the list other than the one being
    // laid out.
    uint64_t otherBlocks = 0;

    std::optional<std::string> attr(const xmlNode *node, const char *name) const
    {
        return xmlconf::attribute(node, name, gb2312);
    }

    // Null means that the element yielded no variable; its children may still have been added to
    // the database.
    rtdb_data_t *readElement(xmlNode *node, rtdb_database_t &db);
    void readChildren(xmlNode *node, rtdb_database_t &db);
    void readGroup(rtdb_data_t *group, xmlNode *node, rtdb_database_t &db);
    rtdb_data_t *createVariable(xmlNode *node, rtdb_database_t &db, bool isData);
    rtdb_data_t *createAlias(xmlNode *node, rtdb_database_t &db);
};

bool isName(const xmlNode *node, const char *name)
{
    return xmlconf::isElement(node, name);
}

// A text that does not start with a number gives 0. Numbers too large are clamped by strtoll, and
// putLE then keeps only the low bytes.
long long integerText(const std::string &text)
{
    return std::strtoll(text.c_str(), nullptr, text.find("0x") != std::string::npos ? 16 : 10);
}

// A minus sign wraps around instead of failing: "-1" for a "uchar" ends up as 255 once putLE has
// kept the low byte.
unsigned long long unsignedText(const std::string &text)
{
    return std::strtoull(text.c_str(), nullptr, text.find("0x") != std::string::npos ? 16 : 10);
}

// Lowest byte first, so 0x1234 in two bytes is 34 12. Never writes past the end of out, and an
// empty vector stays empty.
void putLE(std::vector<uint8_t> &out, uint64_t v, size_t width)
{
    for (size_t i = 0; i < width && i < out.size(); ++i)
        out[i] = uint8_t(v >> (8 * i));
}

// Bytes the initial value of a variable takes: the width of a number, a
// string's text with its NUL (cut at the length), nothing for the types
// without a text form, whose block bytes start as zeros.
size_t initialSize(uint8_t type, uint32_t length, const std::string &text)
{
    switch (type) {
    case RTDB_BIT:
        return 1;
    case RTDB_STRING:
        return text.size() < length ? text.size() + 1 : length;
    case RTDB_CHAR:
    case RTDB_UCHAR:
    case RTDB_SHORT:
    case RTDB_USHORT:
    case RTDB_LONG:
    case RTDB_ULONG:
    case RTDB_FLOAT:
    case RTDB_DOUBLE:
        return length;
    default:
        return 0;
    }
}

// The initial value of a variable from its "init" text.
std::vector<uint8_t> initialValue(uint8_t type, uint32_t length, const std::string &text)
{
    std::vector<uint8_t> v(initialSize(type, length, text), 0);
    switch (type) {
    case RTDB_BIT:
    case RTDB_UCHAR:
        putLE(v, unsignedText(text), 1);
        break;
    case RTDB_CHAR:
        putLE(v, uint64_t(integerText(text)), 1);
        break;
    case RTDB_SHORT:
        putLE(v, uint64_t(integerText(text)), 2);
        break;
    case RTDB_USHORT:
        putLE(v, unsignedText(text), 2);
        break;
    case RTDB_LONG:
        putLE(v, uint64_t(integerText(text)), 4);
        break;
    case RTDB_ULONG:
        putLE(v, unsignedText(text), 4);
        break;
    case RTDB_FLOAT: {
        float f = rtdbtext::realText<float>(text.c_str());
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        putLE(v, bits, 4);
        break;
    }
    case RTDB_DOUBLE: {
        double d = rtdbtext::realText<double>(text.c_str());
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        putLE(v, bits, 8);
        break;
    }
    case RTDB_STRING:
        // With its NUL when shorter than the length, else cut without one.
        if (!v.empty())
            std::memcpy(v.data(), text.data(), text.size() < length ? text.size() : length);
        break;
    default:
        break;
    }
    return v;
}

// Makes room for size bytes at the start of the block; the capacity is kept
// in steps of 1024 bytes. otherBlocks is what the other databases hold.
bool ensureBlock(rtdb_database_t &db, uint64_t size, uint64_t otherBlocks)
{
    // Tests both the limit of one block and the limit of all blocks before anything grows, so a
    // refused size leaves the block as it was.
    if (size > kRtdbMaxBlock || otherBlocks + size > kRtdbMaxTotal) {
        rtdb_log("realloc failed\n");
        return false;
    }
    // The block only grows, and new bytes are zero. Growing may move the data, so take references
    // into the block after this call.
    if (size > db.block.size())
        db.block.resize(size_t(size), 0);
    // The capacity stays greater than the size: 1023 bytes give 1024, but 1024 bytes give 2048. It
    // is a count of its own and does not steer the vector's memory.
    while (db.capacity < size + 1)
        db.capacity += 1024;
    return true;
}

// Places the variable after the ones before it.
bool layOut(rtdb_data_t &v, rtdb_database_t &db, uint64_t otherBlocks)
{
    // Without a length there is nothing to place; readElement then takes the variable out of the
    // list.
    if (v.length == 0)
        return false;
    if (v.type == RTDB_BIT) {
        const uint32_t b = v.bits;
        if (b < 1 || b > 8) {
            rtdb_log("rtdb xml config:bit count of %s must be 1 to 8\n", v.name.c_str());
            return false;
        }
        // A bit variable never crosses a byte border: with 6 bits used, one of 3 bits starts the
        // next byte and the last 2 bits stay unused.
        if (db.bitPos + b > 8) {
            ++db.byteOffset;
            db.bitPos = 0;
        }
        // While bits are being placed, byteOffset is the byte being filled and not the one after
        // it, hence the extra 1.
        if (!ensureBlock(db, uint64_t(db.byteOffset) + 1, otherBlocks))
            return false;
        auto a = std::make_shared<rtdb_bit_data_addr_t>();
        a->offset = db.byteOffset;
        a->bits = b;
        // Bits are handed out from the top of the byte. In a fresh byte a 3-bit variable gets
        // shift 5 and mask 0xE0, and a 2-bit one after it gets shift 3 and mask 0x18.
        a->shift = uint8_t(8 - db.bitPos - b);
        a->mask = uint8_t(((1u << b) - 1) << a->shift);
        const uint8_t init = v.init && !v.init->empty() ? (*v.init)[0] : 0;
        uint8_t &byte = db.block[a->offset];
        // Replaces only this variable's bits, so the initial values of those placed earlier in the
        // byte survive.
        byte = uint8_t((byte & ~a->mask) | ((uint32_t(init) << a->shift) & a->mask));
        // May reach 8, a full byte; the next variable of either kind then moves on to the
        // following byte.
        db.bitPos += b;
        v.bitAddr = std::move(a);
        return true;
    }
    uint64_t offset = db.byteOffset;
    // Other types never share a byte with bits, so a byte that has been started is left behind
    // even if bits in it are free.
    if (db.bitPos > 0) {
        ++offset;
        db.bitPos = 0;
    }
    const uint32_t align = rtdb_type_alignment(v.type);
    // Rounds up to the next multiple of the alignment: offset 5 with alignment 4 becomes 8, while
    // 8 stays 8.
    offset = (offset + align - 1) / align * align;
    if (!ensureBlock(db, offset + v.length, otherBlocks))
        return false;
    // Copies the shorter of the two sizes; the rest of a string's place keeps the zeros from
    // ensureBlock.
    if (v.init && !v.init->empty())
        std::memcpy(db.block.data() + offset, v.init->data(), v.init->size() < v.length ? v.init->size() : v.length);
    auto a = std::make_shared<rtdb_data_addr_t>();
    a->offset = uint32_t(offset);
    a->length = v.length;
    // From here on byteOffset is the first free byte again.
    db.byteOffset = uint32_t(offset + v.length);
    v.addr = std::move(a);
    return true;
}

// Erasing destroys the variable, so the caller must drop its pointer. The other variables keep
// their addresses, because the list holds pointers.
void removeVariable(rtdb_database_t &db, rtdb_data_t *v)
{
    for (auto it = db.variables.begin(); it != db.variables.end(); ++it) {
        if (it->get() == v) {
            db.variables.erase(it);
            return;
        }
    }
}

// Appends the variable before it has a place: a group thus stands ahead of its members in the
// list, and readElement removes a data variable whose layout fails. Returns null, with nothing
// added, when the name is missing.
rtdb_data_t *XmlReader::createVariable(xmlNode *node, rtdb_database_t &db, bool isData)
{
    std::optional<std::string> name = attr(node, "name");
    if (!name)
        return nullptr;
    auto v = std::make_unique<rtdb_data_t>();
    v->name = *name;
    std::optional<std::string> type = attr(node, "type");
    v->type = rtdb_type_of_keyword(type ? type->c_str() : nullptr);
    if (std::optional<std::string> length = attr(node, "length")) {
        unsigned long long n = std::strtoull(length->c_str(), nullptr, 10);
        if (v->type == RTDB_BIT) {
            // For bits the length attribute is a bit count. Capping it keeps 300 from wrapping to
            // 44; layOut accepts only 1 to 8.
            v->bits = uint8_t(n > 255 ? 255 : n);
            v->length = 1;
        } else {
            v->length = uint32_t(n > 0xFFFFFFFFull ? 0xFFFFFFFFull : n);
        }
    }
    // A fixed size overrides the length attribute. Bit, string and array have none and keep what
    // was read, so without that attribute their length is 0 and they get no place.
    if (uint32_t fixed = rtdb_type_size(v->type))
        v->length = fixed;
    if (isData && v->length > 0) {
        // A string longer than kRtdbMaxBlock gets no initial bytes; ensureBlock refuses its place
        // in any case.
        if (std::optional<std::string> init = attr(node, "init"))
            v->init = std::make_shared<const std::vector<uint8_t>>(
                initialValue(v->type, v->length <= kRtdbMaxBlock ? v->length : 0, *init));
    }
    v->db = &db;
    db.variables.push_back(std::move(v));
    return db.variables.back().get();
}

rtdb_data_t *XmlReader::createAlias(xmlNode *node, rtdb_database_t &db)
{
    std::optional<std::string> target = attr(node, "name");
    std::optional<std::string> aliasName = attr(node, "aliasname");
    rtdb_data_t *t = nullptr;
    // Sees only what has been read so far, so an alias must come after its target. The first
    // variable of that name wins, and it may itself be an alias.
    for (auto &v : db.variables) {
        if (target && v->name == *target) {
            t = v.get();
            break;
        }
    }
    if (!t) {
        rtdb_log("no such rtdb data:%s.%s!\n", db.name.c_str(), target ? target->c_str() : "");
        return nullptr;
    }
    if (!aliasName)
        return nullptr;
    auto a = std::make_unique<rtdb_data_t>();
    a->name = *aliasName;
    a->type = t->type;
    a->length = t->length;
    a->bits = t->bits;
    // These pointers are copied as they are now. readGroup sets a group's address only after its
    // members, so an alias shares it only when it is read after the whole group.
    a->init = t->init;
    a->addr = t->addr;
    a->bitAddr = t->bitAddr;
    a->alias = true;
    a->group = t->group;
    a->db = &db;
    db.variables.push_back(std::move(a));
    return db.variables.back().get();
}

void XmlReader::readChildren(xmlNode *node, rtdb_database_t &db)
{
    for (xmlNode *c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            readElement(c, db);
}

rtdb_data_t *XmlReader::readElement(xmlNode *node, rtdb_database_t &db)
{
    rtdb_data_t *v = nullptr;
    if (isName(node, "data")) {
        v = createVariable(node, db, true);
        if (v && !layOut(*v, db, otherBlocks)) {
            // A variable without a place must not stay, as the members of a group and later
            // aliases would pick it up.
            removeVariable(db, v);
            v = nullptr;
        }
    } else if (isName(node, "datalias")) {
        v = createAlias(node, db);
    } else if (isName(node, "datagroup")) {
        v = createVariable(node, db, false);
        if (v) {
            v->group = true;
            readGroup(v, node, db);
            // Returns here because readGroup has already gone through the children; readChildren
            // below would lay them out a second time.
            return v;
        }
    }
    // Also reached for unknown elements and for a group without a name, so variables nested in
    // them still get their places.
    readChildren(node, db);
    return v;
}

// Reads the members, which lays them out one after another, and then derives the group's own type
// and address from its first and last member. The group reserves no bytes itself.
void XmlReader::readGroup(rtdb_data_t *group, xmlNode *node, rtdb_database_t &db)
{
    xmlNode *firstNode = node->children;
    while (firstNode && !isName(firstNode, "datagroup") && !isName(firstNode, "data"))
        firstNode = firstNode->next;
    if (!firstNode) {
        rtdb_log("rtdb xml config:empty datagroup\n");
        return;
    }
    rtdb_data_t *first = readElement(firstNode, db);
    rtdb_data_t *last = first;
    uint32_t bits = 0;
    uint8_t mask = 0;
    if (first && first->bitAddr) {
        bits += first->bits;
        mask |= first->bitAddr->mask;
    }
    for (xmlNode *c = firstNode->next; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        rtdb_data_t *m = readElement(c, db);
        // Elements that yielded no variable do not move the end of the group.
        if (!m)
            continue;
        last = m;
        if (m->bitAddr) {
            bits += m->bits;
            mask |= m->bitAddr->mask;
        }
    }
    // If the first member was dropped, the group stays in the list without an address, and the
    // value functions then refuse it.
    if (!first || !first->hasAddress() || !last->hasAddress())
        return;
    // An alias as the last member can lie before the first one; neither case below then applies
    // and the group gets no address.
    const uint32_t firstOffset = first->offset();
    const uint32_t lastOffset = last->offset();
    if (firstOffset == lastOffset && last->bitAddr) {
        // Bits of one byte: one bit variable covering them all.
        auto a = std::make_shared<rtdb_bit_data_addr_t>();
        a->offset = firstOffset;
        a->bits = bits;
        a->mask = mask;
        // Bits are placed from the top down, so the last member has the lowest position. Members
        // of 3 and 2 bits in a fresh byte give mask 0xF8, 5 bits and shift 3.
        a->shift = last->bitAddr->shift;
        group->type = RTDB_BIT;
        group->length = 1;
        group->bits = uint8_t(bits > 255 ? 255 : bits);
        group->addr.reset();
        group->bitAddr = std::move(a);
    } else if (lastOffset >= firstOffset) {
        auto a = std::make_shared<rtdb_data_addr_t>();
        a->offset = firstOffset;
        // Counts from the first byte to the end of the last member, padding included: members at 4
        // and 12, the last of 4 bytes, give 12. A bit variable at the end counts as its one byte.
        a->length = last->bitAddr ? lastOffset - firstOffset + 1 : lastOffset - firstOffset + last->length;
        group->type = RTDB_ARRAY;
        group->length = a->length;
        group->bitAddr.reset();
        group->addr = std::move(a);
    }
}

} // namespace

bool rtdb_load_xml(const std::string &path)
{
    xmlconf::Document doc = xmlconf::parseFile(path);
    if (!doc) {
        rtdb_log("Parse configuration file:%s failed\n", path.c_str());
        return false;
    }
    xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root) {
        rtdb_log("Parse configuration file:%s:empty document\n", path.c_str());
        return false;
    }
    if (!isName(root, "rtdbs")) {
        rtdb_log("Parse configuration file:%s, root node != rtdbs", path.c_str());
        return false;
    }
    XmlReader reader;
    reader.gb2312 = xmlconf::declaresGb2312(doc.get());
    // Taken before the first new database joins the list, so it holds just the blocks loaded
    // earlier.
    reader.otherBlocks = rtdb_total_block_size();
    for (xmlNode *node = root->children; node; node = node->next) {
        if (!isName(node, "rtdb"))
            continue;
        std::optional<std::string> name = reader.attr(node, "name");
        if (!name)
            continue;
        auto db = std::make_unique<rtdb_database_t>();
        db->name = *name;
        std::optional<std::string> sync = reader.attr(node, "sync");
        db->sync = sync && std::strtol(sync->c_str(), nullptr, 10) == 1 ? 0 : 1;
        // Stays valid after the move below, since only the owning pointer changes hands and the
        // database itself does not move.
        rtdb_database_t &ref = *db;
        rtdb_databases().push_back(std::move(db));
        reader.readChildren(node, ref);
        // The layout grows the block in steps; keep only what it uses.
        ref.block.shrink_to_fit();
        // The finished block now counts against the total limit for the databases that follow.
        reader.otherBlocks += ref.blockSize();
    }
    return true;
}
