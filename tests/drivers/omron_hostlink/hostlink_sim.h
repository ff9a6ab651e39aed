// An Omron controller on a Host Link line, C-mode commands: reads RR, RH,
// RJ, RL, RD (hexadecimal words), RC (decimal present values) and RG
// (completion flags); writes WR, WH, WJ, WL, WD and WC; SC for the
// operating mode. In RUN mode it refuses writes with end code 01 unless
// told otherwise. Requests to other units go unanswered.
#ifndef HOSTLINK_SIM_H
#define HOSTLINK_SIM_H

#include "sim_text.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace hlsim {

using testkit::Bytes;
using testkit::Chunk;

// "@", then the body, then FCS, "*" and CR.
using simtext::hostLinkFrame;

class Controller
{
public:
    explicit Controller(int unit = 0) : m_unit(unit) {}

    static size_t requestEnd(const Bytes &pending) { return simtext::throughCr(pending); }

    // Memory by command letter: 'R' IR, 'H' HR, 'J' AR, 'L' LR, 'D' DM,
    // 'C' timer/counter values, 'G' completion flags (0 or 1).
    uint16_t word(char area, int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_memory[area][address];
    }
    void setWord(char area, int address, uint16_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_memory[area][address] = value;
    }
    void setRunMode(bool run) { m_run = run; }
    bool runMode() const { return m_run; }
    // Refuses the mode change (end code 11).
    void setModeLocked(bool locked) { m_locked = locked; }
    // Answers every write with this end code instead.
    void setWriteEnd(int end) { m_writeEnd = end; }

    std::vector<Chunk> answer(const Bytes &q)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t n = q.size();
        if (n < 11 || q[0] != '@' || simtext::number(q, 1, 2, 10) != m_unit)
            return {};
        const std::string unit = simtext::dec(unsigned(m_unit), 2);
        const std::string command(q.begin() + 3, q.begin() + 5);
        if (q[n - 2] != '*' || simtext::number(q, n - 4, 2, 16) != long(simtext::xor8(q, 0, n - 4)))
            return {{hostLinkFrame(unit + command + "13"), 0}};
        std::string data;
        const int end = serve(q, command, &data);
        return {{hostLinkFrame(unit + command + simtext::hex(unsigned(end), 2) + (end == 0 ? data : "")), 0}};
    }

private:
    // The end code of a request; data of a read go to *data.
    int serve(const Bytes &q, const std::string &command, std::string *data)
    {
        const size_t body = q.size() - 4;   // characters before the FCS
        if (command == "SC") {
            if (body != 7 || simtext::number(q, 5, 2, 16) < 0)
                return 0x14;
            if (m_locked)
                return 0x11;
            m_run = simtext::number(q, 5, 2, 16) == 0x03;
            return 0;
        }
        const long first = simtext::number(q, 5, 4, 10);
        if (first < 0 || command.size() != 2)
            return 0x14;
        const char area = command[1];
        if (command[0] == 'R' && std::string("RHJLDCG").find(area) != std::string::npos) {
            const long count = simtext::number(q, 9, 4, 10);
            if (body != 13 || count < 0 || first + count > 10000)
                return 0x15;
            for (long i = 0; i < count; ++i) {
                uint16_t v = m_memory[area][int(first + i)];
                *data += area == 'G' ? std::string(v ? "1" : "0")
                                     : area == 'C' ? simtext::dec(v, 4) : simtext::hex(v, 4);
            }
            return 0;
        }
        if (command[0] == 'W' && std::string("RHJLDC").find(area) != std::string::npos) {
            if (body < 13 || (body - 9) % 4 != 0)
                return 0x15;
            const long count = long(body - 9) / 4;
            std::vector<uint16_t> values;
            for (long i = 0; i < count; ++i) {
                long v = simtext::number(q, 9 + 4 * size_t(i), 4, area == 'C' ? 10 : 16);
                if (v < 0)
                    return 0x15;
                values.push_back(uint16_t(v));
            }
            if (m_writeEnd >= 0)
                return m_writeEnd;
            if (m_run)
                return 0x01;
            for (long i = 0; i < count; ++i)
                m_memory[area][int(first + i)] = values[size_t(i)];
            return 0;
        }
        return 0x16;    // command not supported
    }

    std::mutex m_mutex;
    int m_unit;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_locked{false};
    std::atomic<int> m_writeEnd{-1};
    std::map<char, std::map<int, uint16_t>> m_memory;
};

} // namespace hlsim

#endif
