// Reader of the runtime configuration files ("rtdb.bin", "device.bin",
// "widgetfile.bin") held in memory: little-endian integers and texts whose
// 32-bit length counts the stored NUL, -1 in place of a length ending a
// list. No length taken from a file reaches beyond its end.
#ifndef CONFFILEREADER_H
#define CONFFILEREADER_H

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace conffile {

class Reader
{
public:
    explicit Reader(const std::string &data) : m_data(data) {}

    bool atEnd() const { return m_pos >= m_data.size(); }

    bool bytes(size_t n, std::string *out = nullptr)
    {
        if (n > m_data.size() - m_pos)
            return false;
        if (out)
            out->assign(m_data, m_pos, n);
        m_pos += n;
        return true;
    }

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }

    bool u8(uint8_t &v)
    {
        std::string b;
        if (!bytes(1, &b))
            return false;
        v = uint8_t(b[0]);
        return true;
    }

    bool u16(uint16_t &v)
    {
        std::string b;
        if (!bytes(2, &b))
            return false;
        v = uint16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8));
        return true;
    }

    bool i32(int32_t &v)
    {
        std::string b;
        if (!bytes(4, &b))
            return false;
        uint32_t u = uint32_t(uint8_t(b[0])) | (uint32_t(uint8_t(b[1])) << 8) | (uint32_t(uint8_t(b[2])) << 16)
            | (uint32_t(uint8_t(b[3])) << 24);
        v = int32_t(u);
        return true;
    }

    enum Text { Value, EndOfList, Bad };

    // A text: its length counts the stored NUL; -1 ends a list. The value
    // is the bytes before the first NUL.
    Text text(std::string &out)
    {
        int32_t length;
        if (!i32(length))
            return Bad;
        if (length == -1)
            return EndOfList;
        if (length < 0 || !bytes(size_t(length), &out))
            return Bad;
        size_t nul = out.find('\0');
        if (nul != std::string::npos)
            out.resize(nul);
        return Value;
    }

    bool text(std::string *out = nullptr)
    {
        std::string t;
        if (text(t) != Value)
            return false;
        if (out)
            *out = std::move(t);
        return true;
    }

    // A text, followed by a second one only when the first is not empty.
    bool optionalPair()
    {
        std::string first;
        if (!text(&first))
            return false;
        return first.empty() || text();
    }

private:
    const std::string &m_data;
    size_t m_pos = 0;
};

// The whole file, or false when it does not open.
inline bool readWhole(const std::string &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The index of the 16-byte NUL-terminated tag at the reader's position
// among tags[0..count), or -1.
inline int tagVersion(Reader &r, const char *const *tags, int count)
{
    std::string tag;
    if (!r.bytes(16, &tag))
        return -1;
    tag.resize(std::strlen(tag.c_str()));
    for (int i = 0; i < count; ++i)
        if (tag == tags[i])
            return i;
    return -1;
}

} // namespace conffile

#endif
