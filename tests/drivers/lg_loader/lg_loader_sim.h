// A controller behind an LG loader port: 64 KiB of byte-addressed memory
// served with the read ("rM"), write ("wM"), OR-mask ("oM") and AND-mask
// ("nM") commands. Requests run from STX to ETX; replies are ACK, the
// command's first letter, data, a two-digit sum and EOT.
#ifndef LG_LOADER_SIM_H
#define LG_LOADER_SIM_H

#include "sim_text.h"

#include <mutex>
#include <string>

namespace lgsim {

using testkit::Bytes;
using testkit::Chunk;

class Controller
{
public:
    static size_t requestEnd(const Bytes &pending)
    {
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i] == 0x03)
                return i + 1;
        return 0;
    }

    uint8_t byte(unsigned address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_memory[address & 0xFFFF];
    }
    // Word at a byte address, low byte first.
    uint16_t word(unsigned address) { return uint16_t(byte(address) | byte(address + 1) << 8); }
    void setWord(unsigned address, uint16_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_memory[address & 0xFFFF] = uint8_t(value);
        m_memory[(address + 1) & 0xFFFF] = uint8_t(value >> 8);
    }
    // Requests the controller could not make sense of.
    int rejected()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rejected;
    }

    std::vector<Chunk> answer(const Bytes &q)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string data;
        if (!serve(q, &data)) {
            ++m_rejected;
            return {{Bytes{0x15, q.size() > 1 ? q[1] : uint8_t('?'), '0', '1', 0x04}, 0}};
        }
        Bytes reply{0x06, q[1]};
        reply.insert(reply.end(), data.begin(), data.end());
        simtext::append(reply, simtext::hex(simtext::sum8(reply, 1, reply.size()), 2));
        reply.push_back(0x04);
        return {{reply, 0}};
    }

private:
    // n upper-case hex digits at q[at], low byte first when n is 4.
    static bool field(const Bytes &q, size_t at, int n, unsigned *value)
    {
        long v = simtext::number(q, at, n, 16);
        if (v < 0)
            return false;
        *value = n == 4 ? unsigned(v >> 8 | (v & 0xFF) << 8) : unsigned(v);
        return true;
    }

    bool serve(const Bytes &q, std::string *data)
    {
        if (q.size() < 10 || q.front() != 0x02 || q.back() != 0x03)
            return false;
        unsigned check = 0;
        if (!field(q, q.size() - 3, 2, &check) || check != simtext::sum8(q, 1, q.size() - 3))
            return false;
        const std::string command(q.begin() + 1, q.begin() + 3);
        unsigned address = 0, operand = 0;
        if (!field(q, 3, 4, &address))
            return false;
        if (command == "rM") {
            if (q.size() != 14 || !field(q, 7, 4, &operand))
                return false;
            for (unsigned i = 0; i < operand; ++i)
                *data += simtext::hex(m_memory[(address + i) & 0xFFFF], 2);
            return true;
        }
        if (command == "wM") {
            if (!field(q, 7, 4, &operand) || q.size() != 14 + 2 * size_t(operand))
                return false;
            for (unsigned i = 0; i < operand; ++i) {
                unsigned b = 0;
                if (!field(q, 11 + 2 * i, 2, &b))
                    return false;
                m_memory[(address + i) & 0xFFFF] = uint8_t(b);
            }
            return true;
        }
        if (command == "oM" || command == "nM") {
            unsigned zero = 1;
            if (q.size() != 16 || !field(q, 7, 2, &zero) || zero != 0 || !field(q, 9, 4, &operand))
                return false;
            unsigned w = m_memory[address & 0xFFFF] | m_memory[(address + 1) & 0xFFFF] << 8;
            w = command == "oM" ? (w | operand) : (w & operand);
            m_memory[address & 0xFFFF] = uint8_t(w);
            m_memory[(address + 1) & 0xFFFF] = uint8_t(w >> 8);
            return true;
        }
        return false;
    }

    std::mutex m_mutex;
    uint8_t m_memory[0x10000] = {};
    int m_rejected = 0;
};

} // namespace lgsim

#endif
