// The simulated FX controller.
#include "fx_plc.h"

#include "sim_text.h"

#include <cstdlib>

using simtext::hex2;

namespace {

const uint8_t STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15;

// Adds the characters modulo 256, through unsigned char so that no value counts as negative.
// answer() passes the text after STX up to and including ETX. For "70305" and ETX the total is
// 0x102, so the sum on the wire is "02".
unsigned sum(const std::string &s)
{
    unsigned total = 0;
    for (unsigned char c : s)
        total += c;
    return total & 0xFF;
}

// Returns -1 for a field that runs past the end or holds anything but 0-9 and A-F. The digits are
// checked first because strtol would also take blanks, signs, lower case and a 0x prefix.
long hexField(const std::string &s, size_t at, size_t n)
{
    if (at + n > s.size())
        return -1;
    for (size_t i = at; i < at + n; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F')))
            return -1;
    return std::strtol(s.substr(at, n).c_str(), nullptr, 16);
}

// Bit areas of the memory map: byte base and force page, per command set.
struct BitArea {
    unsigned byteBase;
    // High byte of the first force address of the area. A page spans 256 bits, or 32 bytes, so
    // byteBase is forcePage * 0x20 in both tables: 0x12 gives 0x0240.
    unsigned forcePage;
};
// Both tables hold six entries, as the loop in force() expects, and are not sorted by page.
const BitArea kExtended[] = {{0x0240, 0x12}, {0x0180, 0x0C}, {0x0000, 0x00}, {0x0280, 0x14}, {0x0200, 0x10},
                             {0x01E0, 0x0F}};
const BitArea kBasic[] = {{0x0080, 0x04}, {0x00A0, 0x05}, {0x0100, 0x08}, {0x0000, 0x00}, {0x00C0, 0x06},
                          {0x01C0, 0x0E}};

} // namespace

// 0x100000 bytes are what five hexadecimal address digits can reach; the basic set with its four
// digits uses the first 0x10000.
FxPlc::FxPlc(bool basicCommands) : m_basic(basicCommands), m_memory(0x100000, 0) {}

// Returns the length of the first request in pending, or 0 while more bytes are needed. A request
// ends two sum characters after ETX: with ETX at index 6 it is 9 bytes long.
size_t FxPlc::requestEnd(const testkit::Bytes &pending)
{
    if (pending.empty())
        return 0;
    if (pending[0] != STX)
        return 1;       // line noise: taken byte by byte
    for (size_t i = 1; i < pending.size(); ++i)
        if (pending[i] == ETX)
            return pending.size() >= i + 3 ? i + 3 : 0;
    return 0;
}

// onlyRequest is an index counted from 0 over all requests answered, malformed ones included; a
// negative value spoils every well-formed request.
void FxPlc::setFault(Fault fault, int onlyRequest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
    m_faultRequest = onlyRequest;
}

uint8_t FxPlc::byte(unsigned address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.at(address);
}

void FxPlc::setByte(unsigned address, uint8_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memory.at(address) = value;
}

// Locks through byte(), so it must not be called with m_mutex held. Bit 0 is the least significant
// of its byte; b must not be negative.
bool FxPlc::bit(unsigned base, int b)
{
    return (byte(base + unsigned(b) / 8) >> (b % 8)) & 1;
}

std::vector<std::string> FxPlc::commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int FxPlc::malformed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_malformed;
}

// Expects m_mutex to be held. The area with the highest page not above the address owns the bit,
// so a bit number may pass 255: extended 0x012C belongs to page 0x00 and is bit 300, which is bit
// 4 of byte 37.
bool FxPlc::force(unsigned forceAddress, bool on)
{
    const BitArea *areas = m_basic ? kBasic : kExtended;
    const BitArea *owner = nullptr;
    for (int i = 0; i < 6; ++i)
        if (areas[i].forcePage <= forceAddress >> 8 && (!owner || areas[i].forcePage > owner->forcePage))
            owner = &areas[i];
    if (!owner)
        return false;
    unsigned b = forceAddress - (owner->forcePage << 8);
    uint8_t &cell = m_memory.at(owner->byteBase + b / 8);
    cell = on ? uint8_t(cell | 1u << (b % 8)) : uint8_t(cell & ~(1u << (b % 8)));
    return true;
}

// body: the command and operands between STX and ETX.
bool FxPlc::serve(const std::string &body, std::string *data)
{
    // The basic commands are one character, the extended ones two, so every offset below is taken
    // from the length of the command.
    const std::string read = m_basic ? "0" : "E0", write = m_basic ? "1" : "E1";
    const std::string on = m_basic ? "7" : "E7", off = m_basic ? "8" : "E8";
    const size_t digits = m_basic ? 4 : 5;
    auto starts = [&](const std::string &c) { return body.compare(0, c.size(), c) == 0; };
    if (starts(read) || starts(write)) {
        bool isRead = starts(read);
        size_t at = isRead ? read.size() : write.size();
        long address = hexField(body, at, digits);
        long count = hexField(body, at + digits, 2);
        // hexField() reports a bad field as -1, which the first two tests catch. The last one
        // keeps the whole block inside the memory.
        if (address < 0 || count < 1 || size_t(address + count) > m_memory.size())
            return false;
        // Logged before the length of the body is checked, so a request refused below still has
        // its entry.
        m_commands.push_back((isRead ? "read " : "write ") + body.substr(at, digits));
        if (isRead) {
            if (body.size() != at + digits + 2)
                return false;
            for (long i = 0; i < count; ++i)
                *data += hex2(m_memory[size_t(address + i)]);
            return true;
        }
        std::string bytes = body.substr(at + digits + 2);
        // Two characters per byte: a count of 4 needs exactly 8 characters after the count field.
        if (bytes.size() != 2 * size_t(count))
            return false;
        for (long i = 0; i < count; ++i) {
            long v = hexField(bytes, 2 * size_t(i), 2);
            if (v < 0)
                return false;
            m_memory[size_t(address + i)] = uint8_t(v);
        }
        return true;
    }
    // The on and off commands are equally long within a set, so one length check serves both.
    if ((starts(on) || starts(off)) && body.size() == on.size() + 4) {
        // The low byte of the force address comes first: "0512" means 0x1205. The log has the high
        // byte first, "on 1205".
        long low = hexField(body, on.size(), 2), high = hexField(body, on.size() + 2, 2);
        if (low < 0 || high < 0)
            return false;
        bool isOn = starts(on);
        m_commands.push_back((isOn ? "on " : "off ") + hex2(unsigned(high)) + hex2(unsigned(low)));
        return force(unsigned(high << 8 | low), isOn);
    }
    return false;
}

// Checks the frame, lets serve() carry it out and only then spoils the reply. A faulted write or
// force has therefore changed the memory even when the answer is a NAK or silence.
std::vector<testkit::Chunk> FxPlc::answer(const testkit::Bytes &request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int index = m_requests++;
    std::string s(request.begin(), request.end());
    std::string data;
    // The length test must come first, as it keeps the index of ETX in range. The sum covers
    // everything between STX and the sum characters.
    bool ok = s.size() >= 4 && uint8_t(s[0]) == STX && uint8_t(s[s.size() - 3]) == ETX &&
              hexField(s, s.size() - 2, 2) == long(sum(s.substr(1, s.size() - 3)));
    bool isRead = false;
    if (ok) {
        std::string body = s.substr(1, s.size() - 4);
        isRead = body.compare(0, m_basic ? 1 : 2, m_basic ? "0" : "E0") == 0;
        ok = serve(body, &data);
    }
    if (!ok) {
        ++m_malformed;
        return {{testkit::Bytes{NAK}, 0}};
    }
    Fault fault = (m_faultRequest < 0 || m_faultRequest == index) ? m_fault : NoFault;
    std::string frame;
    // With DataForWrite a write gets a frame without data: STX, ETX and the sum "03".
    if (isRead || fault == DataForWrite) {
        switch (fault) {
        case ByteMissing:
            data.resize(data.size() >= 2 ? data.size() - 2 : 0);
            break;
        case ByteExtra:
            data += "00";
            break;
        case NotHex:
            // A read that was served has a count of at least 1, so data is not empty here.
            data[0] = 'Z';
            break;
        default:
            break;
        }
        frame = std::string(1, char(STX)) + data + char(ETX);
        // The sum is taken after the data was spoiled, so a missing, extra or non-hexadecimal byte
        // arrives under a matching sum and only that one defect is tested.
        frame += hex2(sum(frame.substr(1)) + (fault == BadSum ? 1 : 0));
        if (fault == NoStx)
            frame[0] = 'x';
        // Drops ETX and the two sum characters.
        if (fault == NoEtx)
            frame.resize(frame.size() - 3);
    } else {
        frame = std::string(1, char(ACK));
    }
    // These faults replace the finished reply; an empty list sends nothing at all.
    switch (fault) {
    case Silence:
        return {};
    case Nak:
        return {{testkit::Bytes{NAK}, 0}};
    case AckOnly:
        return {{testkit::Bytes{ACK}, 0}};
    default:
        break;
    }
    testkit::Bytes out(frame.begin(), frame.end());
    if (fault == Trickle)
        return testkit::trickle(out, 20);
    return {{out, 0}};
}
