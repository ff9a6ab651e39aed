// The variable monitor's image of the panel's real-time databases: one data
// block per database and, for every variable, its place in the block. The
// layout comes from the project's "rtdb.xml" (computed here by the panel's
// own rules) and from the configuration file "conffile/rtdb.bin" (stored).
//
// All databases form one process-wide list in load order. The list is built
// and freed only while no monitoring thread runs; a database's data block is
// read and replaced under that database's lock.
#ifndef RTDBIMAGE_H
#define RTDBIMAGE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Type codes of real-time variables.
enum rtdb_type : uint8_t {
    RTDB_NONE = 0,
    RTDB_BIT = 1,
    RTDB_CHAR = 2,
    RTDB_UCHAR = 3,
    RTDB_SHORT = 4,
    RTDB_USHORT = 5,
    RTDB_LONG = 6,
    RTDB_ULONG = 7,
    RTDB_FWORD = 8,
    RTDB_FLOAT = 9,
    RTDB_DOUBLE = 10,
    RTDB_STRING = 11,
    RTDB_ARRAY = 12,
    RTDB_DATE = 13,
    RTDB_VAR = 14,
};

// The type code of an "rtdb.xml" keyword (0 for an unknown or missing one).
uint8_t rtdb_type_of_keyword(const char *keyword);
// Fixed size in bytes of a type (0: from the length attribute).
uint32_t rtdb_type_size(uint8_t type);
// Alignment of a type in the block.
uint32_t rtdb_type_alignment(uint8_t type);

struct rtdb_data_addr_t {
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct rtdb_bit_data_addr_t {
    uint32_t offset = 0; // of the byte
    uint32_t bits = 0;
    uint8_t mask = 0;    // the variable's bits within the byte
    uint8_t shift = 0;   // position of its lowest bit
};

struct rtdb_database_t;

// One variable, group or alias. An alias shares the address and initial
// value of its target.
struct rtdb_data_t {
    std::string name;
    uint8_t type = 0;
    uint8_t bits = 0;    // bit variables: number of bits
    uint32_t length = 0; // bytes in the block; 1 for bit variables
    std::shared_ptr<const std::vector<uint8_t>> init;
    std::shared_ptr<rtdb_bit_data_addr_t> bitAddr; // type 1
    std::shared_ptr<rtdb_data_addr_t> addr;        // other types
    bool alias = false;
    // A group of "rtdb.xml": an entry covering its members' bytes, not a
    // variable of its own.
    bool group = false;
    rtdb_database_t *db = nullptr;

    bool hasAddress() const { return bitAddr || addr; }
    // Byte offset of the variable (of its byte for bit variables).
    uint32_t offset() const { return bitAddr ? bitAddr->offset : addr ? addr->offset : 0; }
};

struct rtdb_database_t {
    std::string name;
    // The current image; its size is the block size.
    std::vector<uint8_t> block;
    mutable std::mutex lock; // guards block
    // Layout state while the layout is built (and as stored in "rtdb.bin").
    uint32_t bitPos = 0;
    uint32_t byteOffset = 0;
    uint32_t capacity = 0;
    std::vector<std::unique_ptr<rtdb_data_t>> variables; // list order
    // Filled by the monitor protocol, blockSize() bytes once allocated.
    std::vector<uint8_t> receive;
    bool receiveAllocated = false;
    uint8_t sync = 1; // 0 when the "sync" attribute is 1

    uint32_t blockSize() const { return uint32_t(block.size()); }
};

using rtdb_list_t = std::vector<std::unique_ptr<rtdb_database_t>>;

// The process-wide list of databases.
rtdb_list_t &rtdb_databases();

// Reads dir + "/rtdb.xml", then appends the databases of "conffile/rtdb.bin"
// (relative to the working folder) when that file opens. True when at least
// one database exists afterwards.
bool rtdb_load_project(const std::string &projectDir);

// The two readers on their own; both append to the list.
bool rtdb_load_xml(const std::string &path);
bool rtdb_load_bin(const std::string &path);

// The first variable of that name in the first database of that name, or
// null (logged).
rtdb_data_t *rtdb_find_data(const std::string &database, const std::string &name);

// The display text of the variable's current value, or nothing.
std::optional<std::string> rtdb_value_text(const rtdb_data_t &data);

// The variable's current value: for bit variables one byte holding the
// shifted value, otherwise its length bytes. False without an address.
bool rtdb_read_value(const rtdb_data_t &data, std::vector<uint8_t> &out);

// Changes the local image from a text as the user typed it. False when
// nothing was changed.
bool rtdb_write_value_from_text(rtdb_data_t &data, const char *text);

// Whether a text typed for a variable is a value of its type, so that it
// can be written into the image and sent to the panel as it is meant.
enum rtdb_text_verdict : uint8_t {
    RTDB_TEXT_VALUE,        // a value of the type
    RTDB_TEXT_NOT_A_NUMBER, // bit to ulong: no whole number; float, double: no decimal number
    RTDB_TEXT_OUT_OF_RANGE, // a number the variable cannot hold
    RTDB_TEXT_TOO_LONG,     // string: not shorter than the variable; array: more bytes than it has
    RTDB_TEXT_NOT_BYTES,    // array: not groups of "x" and two hexadecimal digits
    RTDB_TEXT_NOT_WRITABLE, // no address, or a type without a text form
};
// Integers (bit to ulong) are whole numbers, hexadecimal when the text holds
// "0x" or "0X", in the range of the variable's type; reals are
// decimal numbers (no hexadecimal, infinity or NaN) the type holds; an
// array's text has one group per byte, as the display form writes them.
// Blanks around a number are allowed; an empty text is no value, except
// for a string.
rtdb_text_verdict rtdb_check_value_text(const rtdb_data_t &data, const char *text);

// The whole numbers a variable of an integer type holds, low to high: a bit
// variable 0 to 2^bits - 1, "char" and "uchar" those of a signed and an
// unsigned byte, "short" and "ushort" of 16 bits, "long" and "ulong" of 32
// bits. False for the other types.
bool rtdb_integer_range(const rtdb_data_t &data, long long &low, long long &high);

// Gives every database a receive buffer of its block size.
void rtdb_alloc_receive_buffers();

// Frees every database and variable; the list becomes empty.
void rtdb_free_all();

// Writes a message with a time stamp to "log/zqrun.log" under the working
// folder and, as it is, to the standard error stream.
void rtdb_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Largest data block the layout builds, and largest sum of the blocks of
// every database in the list (each block has a receive buffer of its size
// besides).
constexpr uint32_t kRtdbMaxBlock = 64u * 1024 * 1024;
constexpr uint64_t kRtdbMaxTotal = 64u * 1024 * 1024;

// Sum of the block sizes of every database in the list.
uint64_t rtdb_total_block_size();

#endif
