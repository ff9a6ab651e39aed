// A Yaskawa CP-316 controller on a Memobus line. Requests are a 28-byte
// header (01 7F 00 len cmd 00 03 ...; byte 3 counts the bytes from byte 4
// up to the CRC), operands and the Modbus CRC, low byte first. It serves
// register reads (0x14), register writes (0x15) and mask writes (0x16) of
// its four register files S, I, O and M (codes 0 to 3); replies repeat the
// header with the command's high bit set, then the register count, the
// data and the CRC. Requests it cannot take go unanswered.
#ifndef MEMOBUS_SIM_H
#define MEMOBUS_SIM_H

#include "driver_testkit.h"

#include <mutex>
#include <vector>

namespace memosim {

using testkit::Bytes;
using testkit::Chunk;

inline uint16_t le16(const Bytes &b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// A reply: the request's header and count bytes with the command's high
// bit set, then data; byte 3 and the CRC are filled in.
inline Bytes reply(const Bytes &request, const Bytes &data)
{
    Bytes r(request.begin(), request.begin() + 30);
    r[4] = uint8_t(r[4] | 0x80);
    r.insert(r.end(), data.begin(), data.end());
    r[3] = uint8_t(r.size() - 4);
    return testkit::withCrc(r);
}

class Controller
{
public:
    Controller() : m_files(4, std::vector<uint16_t>(0x10000)) {}

    // The length of a request once its byte 3 has come.
    static size_t requestEnd(const Bytes &pending) { return pending.size() >= 4 ? pending[3] + 6u : 0; }

    uint16_t reg(int code, int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files[size_t(code)][size_t(address)];
    }
    void setReg(int code, int address, uint16_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[size_t(code)][size_t(address)] = value;
    }
    int rejected()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rejected;
    }

    std::vector<Chunk> answer(const Bytes &q)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Bytes data;
        if (!serve(q, &data)) {
            ++m_rejected;
            return {};
        }
        return {{reply(q, data), 0}};
    }

private:
    static bool headerOk(const Bytes &q)
    {
        static const int fixed[][2] = {{0, 0x01}, {1, 0x7F}, {2, 0}, {5, 0}, {6, 0x03}, {8, 0},  {9, 0},
                                       {10, 0},   {11, 0},   {12, 0}, {13, 0}, {14, 0},   {15, 0}, {16, 0x01},
                                       {17, 0},   {18, 0},   {19, 0}, {24, 0}, {25, 0},   {26, 0}, {27, 0}};
        for (auto &f : fixed)
            if (q[size_t(f[0])] != f[1])
                return false;
        return true;
    }

    bool serve(const Bytes &q, Bytes *data)
    {
        const size_t n = q.size();
        if (n < 32 || q[3] != n - 6 || testkit::withCrc(Bytes(q.begin(), q.end() - 2)) != q || !headerOk(q) ||
            q[20] > 3)
            return false;
        auto &file = m_files[q[20]];
        const unsigned first = le16(q, 22), operand = le16(q, 28);
        switch (q[4]) {
        case 0x14:
            if (n != 32 || q[7] != 0 || (q[21] != 0 && q[21] != 16 && q[21] != 32) || operand == 0 ||
                first + operand > 0x10000)
                return false;
            for (unsigned i = 0; i < operand; ++i) {
                data->push_back(uint8_t(file[first + i]));
                data->push_back(uint8_t(file[first + i] >> 8));
            }
            return true;
        case 0x15:
            if (n != 2 * size_t(operand) + 32 || q[7] != 0 || (q[21] != 16 && q[21] != 32) || operand == 0 ||
                first + operand > 0x10000)
                return false;
            for (unsigned i = 0; i < operand; ++i)
                file[first + i] = le16(q, 30 + 2 * i);
            return true;
        case 0x16: {
            if (n != 34 || q[7] != 0x02 || q[21] > 15)
                return false;
            const uint16_t andMask = le16(q, 28), orMask = le16(q, 30);
            // A mask write changes the one bit that byte 21 names.
            const uint16_t bit = uint16_t(1u << q[21]);
            if ((uint16_t(~andMask) | orMask) & ~bit)
                return false;
            file[first] = uint16_t((file[first] & andMask) | orMask);
            return true;
        }
        default:
            return false;
        }
    }

    std::mutex m_mutex;
    std::vector<std::vector<uint16_t>> m_files;
    int m_rejected = 0;
};

} // namespace memosim

#endif
