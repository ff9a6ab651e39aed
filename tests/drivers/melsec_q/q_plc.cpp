// The simulated Q controller.
#include "q_plc.h"

#include "sim_text.h"

#include <termios.h>

#include <cstdio>

using testkit::Bytes;

namespace {

const uint8_t DLE = 0x10, STX = 0x02, ETX = 0x03;
// The device codes known to the controller. The constructor turns the two lists into the keys of
// m_bits and m_words, and the serve methods tell bit from word devices by looking a code up there.
// A code must therefore not be in both lists.
const uint8_t kBitDevices[] = {0x9C, 0x9D, 0x90, 0x92, 0x93, 0x94, 0xA0, 0xC0, 0xC7,
                               0xC6, 0xC4, 0xC3, 0xA1, 0x98, 0xA2, 0xA3, 0xC1};
const uint8_t kWordDevices[] = {0xB4, 0xC2, 0xC8, 0xC5, 0xAF, 0xB5, 0xCC, 0xB0, 0xA8};
const int kPoints = 1 << 16;

// The first 18 bytes of a Q02 frame, the same in requests and replies. A two-byte length follows
// at 18, the route at 20 and the command at 32.
const uint8_t kQ02Head[] = {0x10, 0x02, 0x00, 0x00, 0xFC, 0x00, 0x00, 0x00, 0x11,
                            0x11, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00};
const uint8_t kQ02Route[] = {0x1C, 0x08, 0x0A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};
// Bytes 4 to 11 of a Q01 frame, after DLE STX and the two-byte length.
const uint8_t kQ01Route[] = {0xF8, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00};

// Reads width bytes with the least significant first: 0x34, 0x12 give 0x1234. There is no range
// check, so callers must have checked the size of f; width is at most 4.
unsigned le(const Bytes &f, size_t at, int width)
{
    unsigned v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | f[at + size_t(i)];
    return v;
}

std::string hex(unsigned v)
{
    char s[16];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// DLE STX, the reply body doubled from the third byte on, DLE ETX and the
// sum of the undoubled body after DLE STX. With oneLone the first DLE of
// the body goes undoubled.
Bytes frameReply(const Bytes &body, int sumOffset, bool oneLone)
{
    // Only the original bytes count, not the added DLEs. A body of 10 02 10 05 goes out as 10 02
    // 10 10 05 10 03 and the text "15".
    unsigned sum = 0;
    for (size_t i = 2; i < body.size(); ++i)
        sum += body[i];
    Bytes out(body.begin(), body.begin() + 2);
    for (size_t i = 2; i < body.size(); ++i) {
        out.push_back(body[i]);
        if (body[i] == DLE && !oneLone)
            out.push_back(DLE);
        else if (body[i] == DLE)
            oneLone = false;
    }
    out.push_back(DLE);
    out.push_back(ETX);
    std::string s = simtext::hex2((sum + unsigned(sumOffset)) & 0xFF);
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

} // namespace

// Creates every device with 65536 points, all zero. No device is added later, which is why the
// lookups elsewhere can treat a missing key as an unknown device.
QPlc::QPlc(Model model) : m_model(model)
{
    for (uint8_t d : kBitDevices)
        m_bits[d].assign(kPoints, 0);
    for (uint8_t d : kWordDevices)
        m_words[d].assign(kPoints, 0);
}

// The descriptor is only used to ask for the line speed.
void QPlc::setLine(int fd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_line = fd;
}

// Returns the length of the first request in p, or 0 while it is incomplete. Any other starting
// byte is handed over alone, so that noise cannot block the requests behind it.
size_t QPlc::requestEnd(const Bytes &p)
{
    if (p.empty())
        return 0;
    if (p[0] == 0x00)                       // the line-speed frame
        return p.size() >= 9 ? 9 : 0;
    if (p[0] != DLE)
        return 1;
    // The first four bytes go as they are; DLE is doubled after them.
    for (size_t i = 4; i + 1 < p.size(); ++i) {
        if (p[i] != DLE)
            continue;
        // A doubled DLE is data. Both bytes are skipped together, as otherwise the second one
        // followed by a data byte 0x03 would pass for the end of the frame.
        if (p[i + 1] == DLE) {
            ++i;
            continue;
        }
        if (p[i + 1] == ETX)
            return p.size() >= i + 4 ? i + 4 : 0;
        return i + 2;                       // a lone DLE: hand the broken frame over
    }
    return 0;
}

// onlyRequest counts from 0 over all requests, speed frames and malformed ones included; a
// negative value means all of them.
void QPlc::setFault(Fault fault, int onlyRequest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
    m_faultRequest = onlyRequest;
}

// Throws std::out_of_range for a device that is no bit device or for a point outside it, as do the
// other three accessors for their kind.
bool QPlc::bit(uint8_t device, int point)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bits.at(device).at(size_t(point)) != 0;
}

void QPlc::setBit(uint8_t device, int point, bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bits.at(device).at(size_t(point)) = on;
}

uint16_t QPlc::word(uint8_t device, int point)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_words.at(device).at(size_t(point));
}

void QPlc::setWord(uint8_t device, int point, uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_words.at(device).at(size_t(point)) = value;
}

std::vector<std::string> QPlc::log()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

int QPlc::malformed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_malformed;
}

// Takes no lock, because answer() calls it with m_mutex held and a std::mutex cannot be locked
// twice. Returns 0 without a usable line and -1 for a speed not listed.
int QPlc::lineBaud()
{
    termios tio{};
    if (m_line < 0 || tcgetattr(m_line, &tio) != 0)
        return 0;
    // termios speeds are symbolic constants that need not equal the baud rate, hence the
    // translation.
    switch (cfgetospeed(&tio)) {
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return -1;
    }
}

// words words from address: a bit device packs 16 points a word, the
// first point in the least significant bit.
bool QPlc::readPoints(uint8_t device, long address, long words, Bytes *data)
{
    // Expects m_mutex to be held. Word devices are addressed in words, bit devices in points, and
    // each word goes out low byte first.
    if (m_words.count(device)) {
        const std::vector<uint16_t> &w = m_words[device];
        if (address < 0 || address + words > long(w.size()))
            return false;
        for (long i = 0; i < words; ++i) {
            data->push_back(uint8_t(w[size_t(address + i)]));
            data->push_back(uint8_t(w[size_t(address + i)] >> 8));
        }
        return true;
    }
    if (!m_bits.count(device))
        return false;
    const std::vector<uint8_t> &b = m_bits[device];
    if (address < 0 || address + 16 * words > long(b.size()))
        return false;
    for (long i = 0; i < words; ++i) {
        unsigned v = 0;
        // With only points 0 and 9 of the sixteen on, v is 0x0201 and the data bytes are 01 02.
        for (int k = 0; k < 16; ++k)
            v |= unsigned(b[size_t(address + 16 * i + k)]) << k;
        data->push_back(uint8_t(v));
        data->push_back(uint8_t(v >> 8));
    }
    return true;
}

// f: the undoubled frame up to the last data byte.
bool QPlc::serveQ02(const Bytes &f, Bytes *data, std::string *entry)
{
    // 34 bytes are the head, the length, the route and a two-byte command. The size is tested
    // first, as the comparisons after it read fixed positions. The length field counts the bytes
    // from 20 on.
    if (f.size() < 34 || !std::equal(kQ02Head, kQ02Head + 18, f.begin()) ||
        !std::equal(kQ02Route, kQ02Route + 12, f.begin() + 20) || le(f, 18, 2) != f.size() - 20)
        return false;
    const Bytes payload(f.begin() + 32, f.end());
    // The two setup requests are only logged and acknowledged. Nothing here demands them before a
    // read or write, so whether the driver sent them, and in which order, shows only in log().
    if (payload == testkit::bytes({1, 1, 0, 0, 0, 0, 0, 1})) {
        *entry = "setup 1";
        return true;
    }
    if (payload == testkit::bytes({1, 3, 0, 0, 0, 0, 'M', 'E', 'L', 'S', 'E', 'C', 'F', 0xFF})) {
        *entry = "setup 2";
        return true;
    }
    // A read or write has the command at 0, four zero bytes, the device at 6, another zero, the
    // address at 8 and the count at 12; the data of a write starts at 14.
    if (payload.size() < 14 || le(payload, 2, 4) != 0 || payload[7] != 0)
        return false;
    unsigned command = le(payload, 0, 2);
    uint8_t device = payload[6];
    long address = long(le(payload, 8, 4));
    long count = long(le(payload, 12, 2));
    if (command == 0x0104 && payload.size() == 14) {
        *entry = "read " + hex(device) + " " + std::to_string(address) + " " + std::to_string(count);
        // For a bit device this command counts points, and only whole words of 16 are served: 32
        // points give two words, or four data bytes.
        long words = m_bits.count(device) ? count / 16 : count;
        if (m_bits.count(device) && count % 16 != 0)
            return false;
        return readPoints(device, address, words, data);
    }
    if (command == 0x0114 && payload.size() == 14 + 2 * size_t(count)) {
        *entry = "write " + hex(device) + " " + std::to_string(address) + " " + std::to_string(count);
        // A bit device takes one point per write, carried as a full word of value 0 or 1.
        if (m_bits.count(device)) {
            unsigned value = le(payload, 14, 2);
            if (count != 1 || value > 1 || address >= kPoints)
                return false;
            m_bits[device][size_t(address)] = uint8_t(value);
            return true;
        }
        if (!m_words.count(device) || address + count > kPoints)
            return false;
        for (long i = 0; i < count; ++i)
            m_words[device][size_t(address + i)] = uint16_t(le(payload, 14 + 2 * size_t(i), 2));
        return true;
    }
    return false;
}

bool QPlc::serveQ01(const Bytes &f, Bytes *data, std::string *entry)
{
    // The fixed part is 22 bytes: start and length 4, route 8, command and subcommand 4, address
    // 3, device 1, count 2. The length field counts from byte 4 on.
    if (f.size() < 22 || le(f, 2, 2) != f.size() - 4 || !std::equal(kQ01Route, kQ01Route + 8, f.begin() + 4))
        return false;
    unsigned command = le(f, 12, 2), sub = le(f, 14, 2);
    long address = long(le(f, 16, 3));
    uint8_t device = f[19];
    long points = long(le(f, 20, 2));
    const Bytes payload(f.begin() + 22, f.end());
    if (command == 0x0401 && sub == 0 && payload.empty()) {
        *entry = "read " + hex(device) + " " + std::to_string(address) + " " + std::to_string(points);
        // Here the count is in words for bit devices too, unlike in serveQ02(), so it goes to
        // readPoints() undivided.
        return readPoints(device, address, points, data);
    }
    if (command != 0x1401)
        return false;
    *entry = "write " + hex(device) + " " + std::to_string(address) + " " + std::to_string(points);
    // Subcommand 1 packs two points per byte, the first in the high nibble: on, off, on is sent as
    // 10 10. Hence (points + 1) / 2 bytes.
    if (sub == 1 && m_bits.count(device) && payload.size() == size_t(points + 1) / 2 && address + points <= kPoints) {
        for (long i = 0; i < points; ++i) {
            unsigned nibble = i % 2 == 0 ? payload[size_t(i / 2)] >> 4 : payload[size_t(i / 2)] & 0x0F;
            if (nibble > 1)
                return false;
            m_bits[device][size_t(address + i)] = uint8_t(nibble);
        }
        // With an odd count the last low nibble is padding and must be zero. For no points the
        // first test already holds, so back() is not called on an empty payload.
        return points % 2 == 0 || (payload.back() & 0x0F) == 0;
    }
    if (sub == 0 && m_words.count(device) && payload.size() == 2 * size_t(points) && address + points <= kPoints) {
        for (long i = 0; i < points; ++i)
            m_words[device][size_t(address + i)] = uint16_t(le(payload, 2 * size_t(i), 2));
        return true;
    }
    return false;
}

// Handles the speed frame apart, then undoubles and checks a request, passes it to the serve
// method of the model and builds the reply, spoiled if asked. The points are changed before a
// fault takes effect, so a spoiled write has still been done.
std::vector<testkit::Chunk> QPlc::answer(const Bytes &request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int index = m_requests++;
    Fault fault = (m_faultRequest < 0 || m_faultRequest == index) ? m_fault : NoFault;
    // Each log entry ends with the speed of the line at the time of the answer, such as "@9600",
    // so a test can see when the driver switched over.
    std::string at = "@" + std::to_string(lineBaud());

    if (request.size() == 9 && request[0] == 0x00) {
        bool ok = request[1] == DLE && request[2] == STX && request[3] == 0xFF && request[4] == 0xFF &&
                  request[5] == 0xFC && request[6] >= 1 && request[6] <= 5 && request[7] == DLE && request[8] == ETX;
        if (!ok)
            ++m_malformed;
        m_log.push_back("speed " + std::to_string(request[6]) + at);
        // Silence is the only fault that touches this frame.
        if (fault == Silence || !ok)
            return {};
        return {{testkit::bytes({DLE, STX, 0x06, DLE, ETX}), 0}};
    }

    // Undouble from the fifth byte, check the sum.
    Bytes f;
    bool ok = request.size() >= 8 && request[0] == DLE && request[1] == STX;
    // Index of the closing DLE. For a request under four bytes the subtraction wraps around, but
    // then ok is false and end is not used.
    size_t end = request.size() - 4;
    if (ok) {
        f.assign(request.begin(), request.begin() + 4);
        for (size_t i = 4; i < end; ++i) {
            if (request[i] == DLE) {
                // A DLE in the data must have its twin before the closing DLE; one that stands
                // alone makes the request malformed.
                if (i + 1 >= end || request[i + 1] != DLE) {
                    ok = false;
                    break;
                }
                ++i;
            }
            f.push_back(request[i]);
        }
        unsigned sum = 0;
        for (size_t i = 2; i < f.size(); ++i)
            sum += f[i];
        int high = hexValue(request[end + 2]), low = hexValue(request[end + 3]);
        ok = ok && request[end] == DLE && request[end + 1] == ETX && high >= 0 && low >= 0 &&
             unsigned(high << 4 | low) == (sum & 0xFF);
    }
    Bytes data;
    std::string entry;
    if (ok)
        ok = m_model == Q02 ? serveQ02(f, &data, &entry) : serveQ01(f, &data, &entry);
    // The serve methods fill entry once they recognise a command, so one refused afterwards is
    // both logged and counted as malformed.
    if (!entry.empty())
        m_log.push_back(entry + at);
    // A malformed request gets no reply at all; the driver sees only silence.
    if (!ok) {
        ++m_malformed;
        return {};
    }
    if (fault == Silence)
        return {};
    // The length field is computed after this, so a reply with a word missing or extra is
    // consistent in itself and differs only from what was asked for.
    if (fault == WordMissing && data.size() >= 2)
        data.resize(data.size() - 2);
    if (fault == WordExtra)
        data.insert(data.end(), {0x00, 0x00});

    Bytes body;
    if (m_model == Q02) {
        body.assign(kQ02Head, kQ02Head + 18);
        body.insert(body.end(), {0, 0});
        body.insert(body.end(), kQ02Route, kQ02Route + 12);
        // Echoes the command of the request; serveQ02() has made sure that f holds these two
        // bytes.
        body.insert(body.end(), {f[32], f[33], 0, 0, 0, 0});
        if (fault == NoEcho)
            body[body.size() - 5] = 0x02;
        body.insert(body.end(), data.begin(), data.end());
        // Filled in last, when the size is final. A reply without data has 38 bytes and the length
        // 18.
        body[18] = uint8_t(body.size() - 20);
        body[19] = uint8_t((body.size() - 20) >> 8);
    } else {
        body = {DLE, STX, 0, 0};
        body.insert(body.end(), kQ01Route, kQ01Route + 8);
        body.insert(body.end(), {0xFF, 0xFF, 0x00, 0x00});
        if (fault == WrongRoute)
            body[5] = 0x01;
        if (fault == WrongResponse)
            body[13] = 0xFE;
        if (fault == EndCode) {
            // Bytes 14 and 15 are zero in a good reply; with this fault they carry 0xC051, low
            // byte first, and the data still follows.
            body[14] = 0x51;
            body[15] = 0xC0;
        }
        body.insert(body.end(), data.begin(), data.end());
        body[2] = uint8_t(body.size() - 4);
        body[3] = uint8_t((body.size() - 4) >> 8);
    }
    // Framing doubles from the third byte on, so unlike in a request the length of a Q01 reply is
    // doubled as well: two words of data make it 0x10.
    Bytes out = frameReply(body, fault == BadSum ? 1 : 0, fault == LoneDle);
    switch (fault) {
    case WrongStart:
        out[1] = 0x01;
        break;
    case NoEnd:
        // Removes DLE, ETX and the two sum characters.
        out.resize(out.size() - 4);
        break;
    case Trickle:
        return testkit::trickle(out, 20);
    default:
        break;
    }
    return {{out, 0}};
}
