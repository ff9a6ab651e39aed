// Reading of "rtdb.bin", the runtime core's configuration file that holds
// every database's block image and every variable's address.
#include "rtdbimage.h"

#include "conffilereader.h"

#include <cstring>

namespace {

using conffile::Reader;

// The reader delivers signed 32-bit numbers; the cast keeps the bit pattern, so a stored
// 0xFFFFFFFF arrives as -1 and becomes 4294967295. On failure v is left as it was.
bool u32(Reader &r, uint32_t &v)
{
    int32_t i;
    if (!r.i32(i))
        return false;
    v = uint32_t(i);
    return true;
}

// Bytes a numeric type reads from its place in the block.
uint32_t valueWidth(uint8_t type)
{
    switch (type) {
    case RTDB_CHAR:
    case RTDB_UCHAR:
        return 1;
    case RTDB_SHORT:
    case RTDB_USHORT:
        return 2;
    case RTDB_LONG:
    case RTDB_ULONG:
    case RTDB_FLOAT:
        return 4;
    case RTDB_FWORD:
    case RTDB_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// Keeps the regular end of a variable list apart from a broken record: the first completes the
// database, the second discards it.
enum class Read { Variable, EndOfList, Damaged };

// Reads one record and sets out only when it returns Variable. The address is not checked here;
// the caller does that with fitsBlock.
Read readVariable(Reader &r, rtdb_database_t &db, std::unique_ptr<rtdb_data_t> &out)
{
    auto v = std::make_unique<rtdb_data_t>();
    Reader::Text t = r.text(v->name);
    if (t == Reader::EndOfList)
        return Read::EndOfList;
    uint32_t length;
    if (t == Reader::Bad || !r.u8(v->type) || !u32(r, length) || !r.u8(v->bits))
        return Read::Damaged;
    if (length != 0) {
        std::string init;
        // For a bit variable the length only tells whether an initial value is present; the value
        // itself is one byte.
        if (!r.bytes(v->type == RTDB_BIT ? 1 : length, &init))
            return Read::Damaged;
        v->init = std::make_shared<const std::vector<uint8_t>>(init.begin(), init.end());
    }
    if (v->type == RTDB_BIT) {
        auto a = std::make_shared<rtdb_bit_data_addr_t>();
        // The two bytes after the shift are consumed but not kept, so that the next record starts
        // at its own first byte.
        if (!u32(r, a->offset) || !u32(r, a->bits) || !r.u8(a->mask) || !r.u8(a->shift) || !r.bytes(2))
            return Read::Damaged;
        v->length = 1;
        v->bits = uint8_t(a->bits > 255 ? 255 : a->bits);
        v->bitAddr = std::move(a);
    } else {
        auto a = std::make_shared<rtdb_data_addr_t>();
        if (!u32(r, a->offset) || !u32(r, a->length))
            return Read::Damaged;
        // The record's own length wins; when it is 0 the length from the address stands in.
        v->length = length != 0 ? length : a->length;
        v->addr = std::move(a);
    }
    v->db = &db;
    out = std::move(v);
    return Read::Variable;
}

// True when the variable's place lies inside its block.
bool fitsBlock(const rtdb_data_t &v, uint32_t blockSize)
{
    if (v.bitAddr)
        return v.bitAddr->offset < blockSize && v.bitAddr->shift < 8;
    // The sum is made in 64 bits: offset 0xFFFFFFFF plus length 4 would wrap to 3 in 32 bits and
    // pass the test.
    const uint64_t end = uint64_t(v.addr->offset) + v.addr->length;
    return end <= blockSize && v.addr->length >= valueWidth(v.type);
}

} // namespace

bool rtdb_load_bin(const std::string &path)
{
    std::string data;
    if (!conffile::readWhole(path, data)) {
        rtdb_log("cannot open file %s\n", path.c_str());
        return false;
    }
    Reader r(data);
    static const char *const kTag[] = { "RTDB_1.0" };
    if (conffile::tagVersion(r, kTag, 1) != 0) {
        rtdb_log("error file tag,file %s!\n", path.c_str());
        return false;
    }
    bool ok = true;
    // Starts from the databases already in the list, so the limit covers both configuration files
    // together.
    uint64_t total = rtdb_total_block_size();
    while (!r.atEnd()) {
        auto db = std::make_unique<rtdb_database_t>();
        if (r.text(db->name) != Reader::Value)
            break;
        uint32_t size;
        std::string block;
        if (!r.u8(db->sync) || !u32(r, db->bitPos) || !u32(r, db->byteOffset) || !u32(r, db->capacity)
            || !u32(r, size) || !r.bytes(size, &block)) {
            ok = false;
            break;
        }
        if (total + size > kRtdbMaxTotal) {
            rtdb_log("no enough memory!\n");
            return false;
        }
        total += size;
        db->block.assign(block.begin(), block.end());
        Read read;
        for (;;) {
            std::unique_ptr<rtdb_data_t> v;
            read = readVariable(r, *db, v);
            if (read != Read::Variable)
                break;
            // The record has been read completely, so dropping it does not disturb the reading of
            // the next one.
            if (!fitsBlock(*v, size)) {
                rtdb_log("rtdb data %s.%s lies outside its block, dropped!\n", db->name.c_str(), v->name.c_str());
                continue;
            }
            db->variables.push_back(std::move(v));
        }
        if (read == Read::Damaged) {
            ok = false;
            break;
        }
        // A database joins the list only after its whole variable list was read; those added
        // before a damaged one stay.
        rtdb_databases().push_back(std::move(db));
    }
    if (!ok)
        rtdb_log("error file format,file %s!\n", path.c_str());
    return ok;
}
