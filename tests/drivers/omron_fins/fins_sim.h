// An Omron controller that takes FINS memory-area commands in Host Link
// "FA" frames: read (0101) and write (0102) of words with the full header
// (ICF 80), and bit writes with the short header (ICF 00). Addresses,
// bit positions and counts of requests are lower-case hexadecimal, word
// data upper case. Memory is kept per FINS area code; the bit areas 30,
// 31, 32 and 02 are the bits of B0, B1, B2 and 82.
#ifndef FINS_SIM_H
#define FINS_SIM_H

#include "sim_text.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace finssim {

using testkit::Bytes;
using testkit::Chunk;

using simtext::hostLinkFrame;

// A full-header response to command: unit, "FA", the Host Link end code,
// the response header, the command, the FINS end code and the data.
inline Bytes response(int unit, const char *command, unsigned end, const std::string &data = std::string())
{
    return hostLinkFrame(simtext::dec(unsigned(unit), 2) + "FA00C0000200FC0000000000" + command + simtext::hex(end, 4) +
                  data);
}

// The response to a short-header command.
inline Bytes shortResponse(int unit, unsigned end)
{
    return hostLinkFrame(simtext::dec(unsigned(unit), 2) + "FA0000FC00000102" + simtext::hex(end, 4));
}

class Controller
{
public:
    explicit Controller(int unit = 0) : m_unit(unit) {}

    static size_t requestEnd(const Bytes &pending) { return simtext::throughCr(pending); }

    uint16_t word(const std::string &area, int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_memory[area][address];
    }
    void setWord(const std::string &area, int address, uint16_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_memory[area][address] = value;
    }
    // Answers every command with this FINS end code; data go only with a
    // normal completion, whose flag bits 0x0040, 0x0080 and 0x8000 may be set.
    void setEndCode(unsigned end) { m_end = end; }

    std::vector<Chunk> answer(const Bytes &q)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t n = q.size();
        if (n < 27 || q[0] != '@' || simtext::number(q, 1, 2, 10) != m_unit || q[3] != 'F' || q[4] != 'A')
            return {};
        if (q[n - 2] != '*' || simtext::number(q, n - 4, 2, 16) != long(simtext::xor8(q, 0, n - 4)))
            return {};  // a Host Link FCS error: no FINS response
        const bool full = q[6] == '8';
        const std::string command(q.begin() + (full ? 26 : 14), q.begin() + (full ? 30 : 18));
        const unsigned forced = m_end;
        std::string data;
        unsigned end = full ? serveWords(q, command, &data) : serveBits(q);
        if (forced != 0) {
            end = forced;
            if ((forced & 0x7F3F) != 0)
                data.clear();
        }
        return {{full ? response(m_unit, command.c_str(), end, data) : shortResponse(m_unit, end), 0}};
    }

private:
    long lowerHex(const Bytes &q, size_t at, int n) { return simtext::number(q, at, n, 16, true); }

    unsigned serveWords(const Bytes &q, const std::string &command, std::string *data)
    {
        const size_t body = q.size() - 4;
        const std::string area(q.begin() + 30, q.begin() + 32);
        const long address = lowerHex(q, 32, 4), bit = lowerHex(q, 36, 2), count = lowerHex(q, 38, 4);
        if (address < 0 || bit != 0 || count < 0 || address + count > 0x10000)
            return 0x1103;  // address range error
        auto &memory = m_memory[area];
        if (command == "0101") {
            if (body != 42)
                return 0x1001;  // command too long
            for (long i = 0; i < count; ++i)
                *data += simtext::hex(memory[int(address + i)], 4);
            return 0;
        }
        if (command == "0102") {
            if (body != 42 + 4 * size_t(count))
                return 0x1002;
            for (long i = 0; i < count; ++i)
                if (simtext::number(q, 42 + 4 * size_t(i), 4, 16) < 0)
                    return 0x1003;
            for (long i = 0; i < count; ++i)
                memory[int(address + i)] = uint16_t(simtext::number(q, 42 + 4 * size_t(i), 4, 16));
            return 0;
        }
        return 0x0401;      // not supported
    }

    unsigned serveBits(const Bytes &q)
    {
        static const std::map<std::string, std::string> words{{"30", "B0"}, {"31", "B1"}, {"32", "B2"}, {"02", "82"}};
        const size_t body = q.size() - 4;
        const std::string command(q.begin() + 14, q.begin() + 18), area(q.begin() + 18, q.begin() + 20);
        auto it = words.find(area);
        if (command != "0102" || it == words.end())
            return 0x0401;
        const long address = lowerHex(q, 20, 4), bit = lowerHex(q, 24, 2), count = lowerHex(q, 26, 4);
        if (address < 0 || bit < 0 || bit > 15 || count < 0 || body != 30 + 2 * size_t(count))
            return 0x1103;
        auto &memory = m_memory[it->second];
        for (long i = 0; i < count; ++i) {
            long v = lowerHex(q, 30 + 2 * size_t(i), 2), b = address * 16 + bit + i;
            if (v != 0 && v != 1)
                return 0x1104;
            uint16_t &w = memory[int(b / 16)];
            w = v ? uint16_t(w | 1u << (b % 16)) : uint16_t(w & ~(1u << (b % 16)));
        }
        return 0;
    }

    std::mutex m_mutex;
    int m_unit;
    std::atomic<unsigned> m_end{0};
    std::map<std::string, std::map<int, uint16_t>> m_memory;
};

} // namespace finssim

#endif
