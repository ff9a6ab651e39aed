// The simulated MEWTOCOL-COM controller.
#include "mewtocol_plc.h"

#include "sim_text.h"

#include <cstdlib>

using simtext::hex2;

namespace {

// Plays the controller's side of the link. requestEnd() cuts the incoming bytes at a CR; answer()
// checks station, header and block check, lets serve() run the command on m_memory and builds the
// reply, which the chosen fault may then spoil. A request for this station that is malformed or
// cannot be served is counted and gets an error reply. m_mutex guards memory, fault, counters and
// log; answer() holds it throughout serve(), readWords() and writeWords(), so these must not call
// word() or another locking method, as the mutex is not recursive.
unsigned blockCheck(const std::string &s)
{
    // The XOR fits one byte, so two hexadecimal digits carry it: "%01$WD" gives 0x13.
    unsigned x = 0;
    for (unsigned char c : s)
        x ^= c;
    return x;
}

// A field of exactly n digits of base, or -1.
long field(const std::string &s, size_t at, size_t n, int base)
{
    if (at + n > s.size())
        return -1;
    std::string part = s.substr(at, n);
    for (char c : part) {
        // strtol() alone would also take a sign, leading blanks and lower-case digits. As no sign
        // passes, -1 cannot be mistaken for a value.
        bool digit = base == 10 ? (c >= '0' && c <= '9') : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        if (!digit)
            return -1;
    }
    return std::strtol(part.c_str(), nullptr, base);
}

bool relayArea(char c)
{
    return c == 'X' || c == 'Y' || c == 'R' || c == 'L' || c == 'T' || c == 'C';
}

} // namespace

MewtocolPlc::MewtocolPlc(int station) : m_station(station)
{
    for (char c : std::string("XYRLTC"))
        m_memory[c].assign(10000, 0);
    // Five-digit register numbers reach 99999 and the four-digit numbers of the other areas 9999,
    // so a number that fits its field has a word behind it.
    m_memory['D'].assign(100000, 0);
    m_memory['S'].assign(10000, 0);
    m_memory['K'].assign(10000, 0);
}

size_t MewtocolPlc::requestEnd(const testkit::Bytes &pending)
{
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i] == '\r')
            return i + 1;
    return 0;
}

void MewtocolPlc::setFault(Fault fault, int onlyRequest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
    // Compared with a count that starts at construction, not at this call.
    m_faultRequest = onlyRequest;
}

uint16_t MewtocolPlc::word(char area, int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // at() throws for an index outside the area, also for a negative one, which turns into a huge
    // size_t.
    return m_memory[area].at(size_t(index));
}

void MewtocolPlc::setWord(char area, int index, uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memory[area].at(size_t(index)) = value;
}

bool MewtocolPlc::bit(char area, int bit)
{
    // Takes no lock of its own because word() does. Bit 43 is bit 11 of word 2.
    return (word(area, bit / 16) >> (bit % 16)) & 1;
}

std::vector<std::string> MewtocolPlc::commands()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int MewtocolPlc::malformed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_malformed;
}

std::string MewtocolPlc::readWords(char area, int first, int last, bool *ok)
{
    std::vector<uint16_t> &memory = m_memory[area];
    // A field that serve() could not read arrives as -1 and is refused here; the sign is tested
    // before the cast to size_t.
    if (first < 0 || last < first || size_t(last) >= memory.size()) {
        *ok = false;
        return {};
    }
    std::string data;
    // Low byte first: 0x1234 is sent as "3412".
    for (int i = first; i <= last; ++i)
        data += hex2(memory[size_t(i)]) + hex2(memory[size_t(i)] >> 8);
    return data;
}

bool MewtocolPlc::writeWords(char area, int first, int last, const std::string &data)
{
    std::vector<uint16_t> &memory = m_memory[area];
    // Exactly four digits per word, which is why serve() checks just a minimum length for block
    // writes.
    if (first < 0 || last < first || size_t(last) >= memory.size() || data.size() != 4 * size_t(last - first + 1))
        return false;
    for (int i = first; i <= last; ++i) {
        long low = field(data, 4 * size_t(i - first), 2, 16);
        long high = field(data, 4 * size_t(i - first) + 2, 2, 16);
        if (low < 0 || high < 0)
            return false;
        memory[size_t(i)] = uint16_t(low | high << 8);
    }
    return true;
}

// The command and its operands; returns echo and data of the reply.
std::string MewtocolPlc::serve(const std::string &body, bool *ok)
{
    *ok = true;
    auto cmd = [&](const char *c) { return body.compare(0, std::string(c).size(), c) == 0; };
    // Three letters, the area and two four-digit word numbers make 12 characters, as in
    // "RCCX00010002". The reply echoes two letters, not three.
    if (cmd("RCC") && body.size() == 12 && relayArea(body[3])) {
        m_commands.push_back("RCC");
        return "RC" + readWords(body[3], int(field(body, 4, 4, 10)), int(field(body, 8, 4, 10)), ok);
    }
    if (cmd("WCS") && body.size() == 9 && relayArea(body[3])) {
        // "WCSY00031" is area Y, word 000, bit 3, value 1. Three digits stop at 999, so at() below
        // stays inside the area.
        long word = field(body, 4, 3, 10), bit = field(body, 7, 1, 16);
        if (word < 0 || bit < 0 || (body[8] != '0' && body[8] != '1')) {
            *ok = false;
            return {};
        }
        m_commands.push_back("WCS");
        uint16_t &w = m_memory[body[3]].at(size_t(word));
        w = body[8] == '1' ? uint16_t(w | 1u << bit) : uint16_t(w & ~(1u << bit));
        return "WC";
    }
    if (cmd("WCC") && body.size() >= 12 && relayArea(body[3])) {
        m_commands.push_back("WCC");
        *ok = writeWords(body[3], int(field(body, 4, 4, 10)), int(field(body, 8, 4, 10)), body.substr(12));
        return "WC";
    }
    if (cmd("RD") && body.size() == 13 && body[2] == 'D') {
        m_commands.push_back("RD");
        return "RD" + readWords('D', int(field(body, 3, 5, 10)), int(field(body, 8, 5, 10)), ok);
    }
    if (cmd("WD") && body.size() >= 13 && body[2] == 'D') {
        m_commands.push_back("WD");
        *ok = writeWords('D', int(field(body, 3, 5, 10)), int(field(body, 8, 5, 10)), body.substr(13));
        return "WD";
    }
    if ((cmd("RS") || cmd("RK")) && body.size() == 10) {
        m_commands.push_back(body.substr(0, 2));
        char area = body[1] == 'S' ? 'S' : 'K';
        return body.substr(0, 2) + readWords(area, int(field(body, 2, 4, 10)), int(field(body, 6, 4, 10)), ok);
    }
    if ((cmd("WS") || cmd("WK")) && body.size() >= 10) {
        m_commands.push_back(body.substr(0, 2));
        char area = body[1] == 'S' ? 'S' : 'K';
        *ok = writeWords(area, int(field(body, 2, 4, 10)), int(field(body, 6, 4, 10)), body.substr(10));
        return body.substr(0, 2);
    }
    *ok = false;
    return {};
}

std::vector<testkit::Chunk> MewtocolPlc::answer(const testkit::Bytes &request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted before the checks, so a request for another station uses up an index too.
    int index = m_requests++;
    std::string s(request.begin(), request.end());
    // Another station's request, or one without a header: not for us.
    if (s.size() < 8 || s[0] != '%' || field(s, 1, 2, 16) != m_station)
        return {};
    std::string head = "%" + hex2(unsigned(m_station));
    std::string checked = s.substr(0, s.size() - 3);
    bool ok = s[3] == '#' && field(s, s.size() - 3, 2, 16) == long(blockCheck(checked));
    std::string reply;
    if (ok)
        reply = serve(checked.substr(4), &ok);
    if (!ok) {
        ++m_malformed;
        reply = "41";
    }
    std::string frame = head + (ok ? "$" : "!") + reply;

    // The command has already run, so a fault spoils the reply alone: a write answered with
    // ErrorReply has still changed m_memory.
    Fault fault = (m_faultRequest < 0 || m_faultRequest == index) ? m_fault : NoFault;
    unsigned checkOffset = 0;
    bool terminate = true;
    switch (fault) {
    case NoFault:
    case Trickle:
        break;
    case Silence:
        return {};
    case BadCheck:
    case ErrorReplyBadCheck:
        checkOffset = 1;
        if (fault == ErrorReplyBadCheck)
            frame = head + "!61";
        break;
    case WrongStation:
        frame.replace(1, 2, hex2(unsigned(m_station + 1)));
        break;
    case ErrorReply:
        frame = head + "!61";
        break;
    case TooShort:
        return {{testkit::Bytes{'%', '0', '1', '$', 'R', 'D', '\r'}, 0}};
    case WrongEcho:
        frame.replace(4, 2, frame.compare(4, 2, "RD") == 0 ? "WD" : "RD");
        break;
    case WrongStart:
        frame[0] = '&';
        break;
    case NotHex:
        // Index 6 is the first data character after "%01$RD". The reply to a write ends before it
        // and stays unchanged.
        if (frame.size() > 6)
            frame[6] = 'G';
        break;
    case WordMissing:
        if (frame.size() >= 10)
            frame.resize(frame.size() - 4);
        break;
    case WordExtra:
        frame += "0000";
        break;
    case NoTerminator:
        terminate = false;
        break;
    }
    // Computed after the fault has altered the text, so such a reply has a matching block check
    // and must be refused for the fault itself. For the bad-check faults the offset of 1 flips the
    // lowest bit.
    frame += hex2(blockCheck(frame) ^ checkOffset);
    if (terminate)
        frame += '\r';
    testkit::Bytes out(frame.begin(), frame.end());
    if (fault == Trickle)
        return testkit::trickle(out, 20);
    return {{out, 0}};
}
