// A controller on an LG Cnet line. It answers requests to its own station
// only: "rSS" and "wSS" of one device, "rSB" and "wSB" of a block of
// words. Devices are "%", a letter, "X" or "W" and decimal digits (bits of
// P, M, L, K and F: a three-digit word and a hexadecimal bit digit).
// Contacts of C and T are bits of their own; "%CW" and "%TW" are the
// present values.
#ifndef CNET_SIM_H
#define CNET_SIM_H

#include "sim_text.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace cnetsim {

using testkit::Bytes;
using testkit::Chunk;

class Controller
{
public:
    explicit Controller(int station = 1) : m_station(station) {}

    // A request ends two characters after its EOT.
    static size_t requestEnd(const Bytes &pending)
    {
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i] == 0x04)
                return i + 3;
        return 0;
    }

    uint16_t word(char letter, int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return words(letter)[size_t(address)];
    }
    void setWord(char letter, int address, uint16_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        words(letter)[size_t(address)] = value;
    }
    bool contact(char letter, int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return contacts(letter)[size_t(address)];
    }
    void setContact(char letter, int address, bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        contacts(letter)[size_t(address)] = on;
    }
    // Echo commands in upper case, as some controllers do.
    void setUpperCaseEcho(bool on) { m_upper = on; }

    std::vector<Chunk> answer(const Bytes &q)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (q.size() < 6 || q[0] != 0x05 || number(q, 1, 2, 10) != m_station)
            return {};    // another station's request, or noise
        const std::string command(q.begin() + 3, q.begin() + 6);
        std::string body;
        const bool ok = checked(q) && serve(q, command, &body);
        std::string echo = command;
        if (m_upper)
            for (char &c : echo)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        char station[3];
        std::snprintf(station, sizeof station, "%02d", m_station);
        Bytes reply{uint8_t(ok ? 0x06 : 0x15)};
        for (char c : std::string(station) + echo + (ok ? body : std::string("1132")))
            reply.push_back(uint8_t(c));
        reply.push_back(0x03);
        simtext::append(reply, simtext::hex(simtext::sum8(reply, 0, reply.size()), 2));
        return {{reply, 0}};
    }

private:
    static long number(const Bytes &q, size_t at, int n, int radix)
    {
        return simtext::number(q, at, n, radix);
    }

    static bool checked(const Bytes &q)
    {
        size_t n = q.size();
        return n >= 9 && q[n - 3] == 0x04 && number(q, n - 2, 2, 16) == long(simtext::sum8(q, 0, n - 2));
    }

    std::vector<uint16_t> &words(char letter)
    {
        auto &w = m_words[letter];
        w.resize(10000);
        return w;
    }
    std::vector<bool> &contacts(char letter)
    {
        auto &c = m_contacts[letter];
        c.resize(1000);
        return c;
    }

    // The device string at q[at] (its length in the two characters before
    // it): letter, bit or word, and the element.
    struct Device {
        char letter = 0;
        bool bit = false;
        long element = -1;
    };
    static bool device(const Bytes &q, size_t at, Device *d, size_t *next)
    {
        long length = number(q, at, 2, 16);
        if (length < 4 || at + 2 + size_t(length) > q.size() || q[at + 2] != '%')
            return false;
        d->letter = char(q[at + 3]);
        d->bit = q[at + 4] == 'X';
        if (!d->bit && q[at + 4] != 'W')
            return false;
        const int digits = int(length) - 3;
        if (d->bit && std::string("PMLKF").find(d->letter) != std::string::npos) {
            long word = number(q, at + 5, digits - 1, 10), bit = number(q, at + 4 + size_t(digits), 1, 16);
            if (digits != 4 || word < 0 || bit < 0)
                return false;
            d->element = word * 16 + bit;
        } else {
            d->element = number(q, at + 5, digits, 10);
        }
        *next = at + 2 + size_t(length);
        return d->element >= 0;
    }

    // A bit of its device: a contact or a bit of a word.
    bool readBit(const Device &d)
    {
        if (d.letter == 'C' || d.letter == 'T')
            return contacts(d.letter)[size_t(d.element)];
        return words(d.letter)[size_t(d.element / 16)] >> (d.element % 16) & 1;
    }
    void writeBit(const Device &d, bool on)
    {
        if (d.letter == 'C' || d.letter == 'T') {
            contacts(d.letter)[size_t(d.element)] = on;
            return;
        }
        uint16_t &w = words(d.letter)[size_t(d.element / 16)];
        w = on ? uint16_t(w | 1u << (d.element % 16)) : uint16_t(w & ~(1u << (d.element % 16)));
    }

    bool serve(const Bytes &q, const std::string &command, std::string *body)
    {
        Device d;
        size_t at = 0;
        const bool single = command[2] == 'S';
        if (single && (number(q, 6, 2, 16) != 1 || !device(q, 8, &d, &at) || !d.bit))
            return false;
        if (!single && (!device(q, 6, &d, &at) || d.bit))
            return false;
        const size_t end = q.size() - 3;
        if (command == "rSS" && at == end) {
            *body = "0101" + simtext::hex(readBit(d), 2);
            return true;
        }
        if (command == "wSS" && at + 2 == end) {
            long v = number(q, at, 2, 16);
            if (v != 0 && v != 1)
                return false;
            writeBit(d, v == 1);
            return true;
        }
        long count = number(q, at, 2, 16);
        if (count < 1 || count > 64 || d.element + count > 10000)
            return false;
        if (command == "rSB" && at + 2 == end) {
            *body = "01" + simtext::hex(unsigned(2 * count), 2);
            for (long i = 0; i < count; ++i) {
                uint16_t w = words(d.letter)[size_t(d.element + i)];
                *body += simtext::hex(w, 4);
            }
            return true;
        }
        if (command == "wSB" && at + 2 + 4 * size_t(count) == end) {
            for (long i = 0; i < count; ++i)
                if (number(q, at + 2 + 4 * size_t(i), 4, 16) < 0)
                    return false;
            for (long i = 0; i < count; ++i)
                words(d.letter)[size_t(d.element + i)] = uint16_t(number(q, at + 2 + 4 * size_t(i), 4, 16));
            return true;
        }
        return false;
    }

    std::mutex m_mutex;
    int m_station;
    std::atomic<bool> m_upper{false};
    std::map<char, std::vector<uint16_t>> m_words;
    std::map<char, std::vector<bool>> m_contacts;
};

} // namespace cnetsim

#endif
