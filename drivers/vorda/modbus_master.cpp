// Modbus master driver "vorda": coils and holding registers through the
// device's transport, single input and output points through function 90.
#include "modbus_driver.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace {

// Opens devices, parses their addresses and carries out reads and writes for the driver record at
// the end. mbOpen picks a transport by link type and parameter text, builds a modbus_context and
// attaches it to the device; reads and writes fetch it from there. Coils and registers are split
// into frames, built in the shared frame buffer and passed through transaction, while points
// bypass the transport and go through pointExchange. modbus_module_setup has to run before a
// device is opened, since mbOpen looks transports up in the registered list.
const drv_area kAreas[] = {
    {"M", MB_AREA_COILS},
    {"I", MB_AREA_INPUT},
    {"Q", MB_AREA_OUTPUT},
    {"MW", MB_AREA_REGISTERS},
};
const size_t kAreaCount = sizeof kAreas / sizeof kAreas[0];

// What one frame carries.
enum {
    MAX_READ_COILS = 2000,      // the reply's byte count fits one byte and the receiver's frame
    // 800 coils pack into 100 bytes, so the request has 107 bytes.
    MAX_WRITE_COILS = 800,
    // 100 registers are 200 bytes, so the longest write request has 207 bytes and fits the
    // MB_FRAME_SIZE buffer.
    MAX_REGISTERS = 100,
    POINT_REPLY_SIZE = 512,
};

// Marks a transaction that ended with an exception reply.
const int kException = -1000;

// Shared by all devices; it wraps from 65535 to 0, which is harmless because ids are only compared
// for equality.
std::atomic<uint16_t> g_transaction{0};

// Head of a list linked through the records' own next fields, so registering needs no memory.
std::atomic<modbus_transport *> g_transports{nullptr};

uint16_t be16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void putBe16(uint8_t *p, int value)
{
    p[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    p[1] = static_cast<uint8_t>(value & 0xFF);
}

// Parses one part of a dotted point address: empty is 0.
bool pointPart(const char *begin, const char *end, size_t max_length, long *value)
{
    size_t length = static_cast<size_t>(end - begin);
    // A max_length of 0 means no limit here; the text buffer below still caps the part at 31
    // characters.
    if (max_length && length > max_length)
        return false;
    if (length == 0) {
        *value = 0;
        return true;
    }
    char text[32];
    if (length >= sizeof text)
        return false;
    std::memcpy(text, begin, length);
    text[length] = '\0';
    *value = str2long(text);
    return *value >= 0;
}

// The element address of a point text "a.b.c".
bool parsePoint(const char *text, int *element)
{
    const char *dot1 = std::strchr(text, '.');
    const char *dot2 = dot1 ? std::strchr(dot1 + 1, '.') : nullptr;
    // Exactly two dots are required, though the parts between them may be empty: "..5" is element
    // 5.
    if (!dot1 || !dot2 || std::strchr(dot2 + 1, '.'))
        return false;
    // The parts become three bytes, the first one highest, and only the low eight bits of each are
    // kept. "1.2.3" gives 0x010203, that is 66051.
    long a, b, c;
    if (!pointPart(text, dot1, 3, &a) || !pointPart(dot1 + 1, dot2, 3, &b) ||
        !pointPart(dot2 + 1, dot2 + std::strlen(dot2), 0, &c))
        return false;
    *element = static_cast<int>((a & 0xFF) << 16 | (b & 0xFF) << 8 | (c & 0xFF));
    return true;
}

// Compares whole words without regard to case: "mode=ASCII" splits into "mode" and "ASCII" and
// matches, while "ascii2" does not.
bool asksForAscii(const char *params)
{
    if (!params)
        return false;
    // Words of the device's parameter text, split at blanks, ',', ';' and '='.
    const char *p = params;
    while (*p) {
        // The test of *p must come first, because strchr also finds the terminating zero and the
        // loop would run past the end of the text.
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || std::strchr(",;=", *p)))
            ++p;
        const char *start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)) && !std::strchr(",;=", *p))
            ++p;
        size_t length = static_cast<size_t>(p - start);
        if ((length == 3 && strncasecmp(start, "asc", 3) == 0) || (length == 5 && strncasecmp(start, "ascii", 5) == 0))
            return true;
    }
    return false;
}

modbus_context *contextOf(io_device_t *device)
{
    return static_cast<modbus_context *>(io_device_get_priv(device));
}

// One transaction of the request built in the frame buffer. Returns the
// reply's length with *reply set, kException with *exception set, or a
// negative result code.
int transaction(modbus_context *c, int length, const uint8_t **reply, int *exception)
{
    const modbus_transport *t = c->transport;
    int attempts = 1;
    int result = DRV_LINK;
    // With one attempt, a continue below ends the loop and returns the result stored just before
    // it.
    while (attempts-- > 0) {
        uint16_t id = g_transaction.fetch_add(1);
        if (t->send(c, c->frame, length, id) < 0)
            return DRV_TIMEOUT;
        // Preset to the sent id, so a transport that carries no id and leaves this alone passes
        // the comparison below.
        uint16_t answered = id;
        const uint8_t *r = nullptr;
        int n = t->receive(c, &r, &answered, c->frame, length, c->timeout);
        if (n == -2)
            return DRV_TIMEOUT;
        if (n < 0) {
            result = DRV_LINK;
            continue;
        }
        // Every valid reply has at least three bytes, and the checks below read r[0] to r[2].
        if (n < 3)
            return DRV_NOT_OPEN;
        // An exception reply sets the top bit of the function code, so that bit is masked: 0x83
        // still answers function 0x03. The request must still be intact in c->frame at this point.
        if (answered != id || (r[1] & 0x7F) != c->frame[1] || r[0] != c->frame[0]) {
            result = DRV_FRAME;
            continue;
        }
        if (r[1] & 0x80) {
            // An exception reply is the station, the function and the code;
            // a code of 0 would read as success.
            if (n != 3 || r[2] == 0)
                return DRV_FRAME;
            *exception = r[2];
            return kException;
        }
        *reply = r;
        // The reply lies in the transport's storage and has to be evaluated before the next
        // transaction.
        return n;
    }
    return result;
}

// Reads count coils (function 1, one byte of 0 or 1 each) or holding
// registers (function 3, host-order 16-bit values), as many frames as it
// takes.
int readElements(modbus_context *c, uint8_t function, int address, int count, uint8_t *out, int *exception)
{
    const int chunk = function == 0x01 ? MAX_READ_COILS : MAX_REGISTERS;
    // 2500 coils take two frames: 2000 at the address, then 500 at the address plus 2000. If a
    // later frame fails, the values of the earlier ones are already in out.
    for (int done = 0; done < count;) {
        int n = count - done < chunk ? count - done : chunk;
        uint8_t *f = c->frame;
        f[0] = c->station;
        f[1] = function;
        putBe16(f + 2, address + done);
        putBe16(f + 4, n);
        const uint8_t *r = nullptr;
        int length = transaction(c, 6, &r, exception);
        if (length < 0)
            return length;
        int bytes = function == 0x01 ? (n + 7) / 8 : 2 * n;
        // Both the real length and the byte count in the reply must fit the request, or the loop
        // below would read beyond the received data. 500 coils need 63 bytes, a reply of 66.
        if (length != 3 + bytes || r[2] != bytes)
            return DRV_FRAME;
        for (int i = 0; i < n; ++i) {
            if (function == 0x01) {
                // Coils are packed lowest bit first: coil 10 of a frame is bit 2 of the second
                // data byte.
                out[done + i] = (r[3 + i / 8] >> (i % 8)) & 1;
            } else {
                uint16_t value = be16(r + 3 + 2 * i);
                // Copied bytewise, as the caller's buffer need not be aligned for 16-bit access.
                std::memcpy(out + 2 * (done + i), &value, 2);
            }
        }
        done += n;
    }
    return DRV_OK;
}

// Writes count coils (function 15; a byte that is not 0 sets its coil) or
// holding registers (function 16), as many frames as it takes. Each reply
// must echo the address and the count of its request.
int writeElements(modbus_context *c, uint8_t function, int address, int count, const uint8_t *data, int *exception)
{
    const int chunk = function == 0x0F ? MAX_WRITE_COILS : MAX_REGISTERS;
    // Elements written by earlier frames stay written when a later frame fails.
    for (int done = 0; done < count;) {
        int n = count - done < chunk ? count - done : chunk;
        int bytes = function == 0x0F ? (n + 7) / 8 : 2 * n;
        uint8_t *f = c->frame;
        f[0] = c->station;
        f[1] = function;
        putBe16(f + 2, address + done);
        putBe16(f + 4, n);
        f[6] = static_cast<uint8_t>(bytes);
        // The buffer still holds the previous request, and the coil loop only sets bits, so the
        // data area has to be cleared first.
        std::memset(f + 7, 0, static_cast<size_t>(bytes));
        for (int i = 0; i < n; ++i) {
            if (function == 0x0F) {
                if (data[done + i])
                    f[7 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
            } else {
                uint16_t value;
                std::memcpy(&value, data + 2 * (done + i), 2);
                putBe16(f + 7 + 2 * i, value);
            }
        }
        const uint8_t *r = nullptr;
        int length = transaction(c, 7 + bytes, &r, exception);
        if (length < 0)
            return length;
        // Bytes 2 to 5 are the address and the count, still present in the request buffer.
        if (length != 6 || std::memcmp(r + 2, c->frame + 2, 4) != 0)
            return DRV_FRAME;
        done += n;
    }
    return DRV_OK;
}

// Function 90: single points, always RTU framing on the serial descriptor.
struct PointEnd {
    // Tells the completion test which reply length to wait for.
    bool write;
};

// Decides after each look at the received bytes whether the reply has ended. A write reply has 8
// bytes; a read reply has 9, or 8 when byte 5 is 0x86, so at least six bytes are needed before
// that can be told.
bool pointReplyComplete(const uint8_t *reply, int length, void *context)
{
    if (static_cast<const PointEnd *>(context)->write)
        return length == 8;
    if (length < 6)
        return false;
    return length == (reply[5] == 0x86 ? 8 : 9);
}

int pointExchange(modbus_context *c, int fd, const uint8_t *request, int length, bool write, uint8_t *value)
{
    uint8_t reply[POINT_REPLY_SIZE];
    int received = 0;
    PointEnd end{write};
    int result = drv_exchange(fd, c->timeout, request, length, reply, sizeof reply, pointReplyComplete, &end,
                              &received);
    if (result != DRV_OK)
        return result;
    // The length test comes first, since it makes the fixed offsets and received - 2 valid. A
    // reply with 0x86 in byte 5 counts as a failure even when its CRC is right.
    if (received < 8 || reply[0] != c->station || reply[1] != 0x5A || !modbus_crc_matches(reply, received - 2) ||
        reply[5] == 0x86)
        return DRV_FRAME;
    if (write)
        return received == 8 ? DRV_OK : DRV_FRAME;
    // A read reply carries its value in byte 6, followed by the two CRC bytes; of the value only
    // the lowest bit is used.
    if (received != 9)
        return DRV_FRAME;
    *value = reply[6] & 1;
    return DRV_OK;
}

// Fills the ten bytes common to reads and writes. The element goes out highest byte first, in the
// order parsePoint packed it: 0x010203 becomes 01 02 03.
void pointHeader(uint8_t *f, const modbus_context *c, uint8_t command, uint8_t area, int element)
{
    f[0] = c->station;
    f[1] = 0x5A;
    f[2] = 0x00;
    f[3] = command;
    f[4] = 0x01;
    f[5] = area;
    f[6] = static_cast<uint8_t>((element >> 16) & 0xFF);
    f[7] = static_cast<uint8_t>((element >> 8) & 0xFF);
    f[8] = static_cast<uint8_t>(element & 0xFF);
    f[9] = 0x01;
}

// The buffer needs two free bytes after length. The low byte goes first, the order
// modbus_crc_matches expects.
void appendCrc(uint8_t *f, int length)
{
    uint16_t crc = modbus_crc(f, static_cast<size_t>(length));
    f[length] = static_cast<uint8_t>(crc & 0xFF);
    f[length + 1] = static_cast<uint8_t>(crc >> 8);
}

// Uses the descriptor directly, so it works the same on a device whose transport is "asc". Ten
// header bytes and the CRC make 12.
int readPoint(modbus_context *c, int fd, int type, int element, uint8_t *out)
{
    uint8_t f[12];
    pointHeader(f, c, 0x74, type == MB_AREA_INPUT ? 0x81 : 0x82, element);
    appendCrc(f, 10);
    return pointExchange(c, fd, f, 12, false, out);
}

int writePoint(modbus_context *c, int fd, int element, uint8_t value)
{
    uint8_t f[13];
    pointHeader(f, c, 0x75, 0x82, element);
    // The value is sent as given, not reduced to 0 or 1 as coils are.
    f[10] = value;
    appendCrc(f, 11);
    return pointExchange(c, fd, f, 13, true, nullptr);
}

// Checks what every read and write of the standard areas needs: a count
// of at least one element and addresses within 0..65535.
bool wordRange(int element, int count)
{
    // The element is checked before the subtraction, and comparing count with the remainder avoids
    // an overflow of element + count. Element 65535 allows a count of 1 only.
    return count >= 1 && element >= 0 && element <= 65535 && count <= 65536 - element;
}

// The internal marker kException must not reach the caller; the station's own code, which
// transaction has checked to be nonzero, is returned in its place.
int mapResult(int result, int exception)
{
    if (result >= 0)
        return DRV_OK;
    if (result == kException)
        return exception;
    return result;
}

} // namespace

int modbus_link_serves_area(int link_type, int area_type)
{
    switch (area_type) {
    case MB_AREA_COILS:
    case MB_AREA_REGISTERS:
        return link_type == IO_LINK_SERIAL || link_type == IO_LINK_TCP_CLIENT;
    case MB_AREA_INPUT:
    case MB_AREA_OUTPUT:
        // Function 90 is RTU-framed on the serial line, whatever the
        // device's own framing.
        return link_type == IO_LINK_SERIAL;
    default:
        return 0;
    }
}

namespace {

// Record operations.

int mbOpen(io_device_t *device)
{
    char *info[IO_INFO_COUNT] = {};
    if (io_device_get_device_info(device, info) == 0)
        return 0;
    long station = str2long(info[IO_INFO_STATION]);
    // The station is stored in a single byte, so anything outside 0..255 is refused before the
    // cast.
    if (station < 0 || station > 255)
        return 0;
    int link = io_device_get_link_type(device);
    const modbus_transport *transport = nullptr;
    const io_tcp_link_info *server = nullptr;
    int fd = -1;
    if (link == IO_LINK_TCP_CLIENT) {
        server = io_device_get_tcp_link_info(device);
        transport = modbus_find_transport("tcp");
        if (!server)
            return 0;
    } else {
        // Every link type other than a TCP client is treated as serial and needs a valid
        // descriptor.
        fd = io_device_get_serial_fd(device);
        if (fd < 0)
            return 0;
        transport = modbus_find_transport(asksForAscii(info[IO_INFO_PARAMS]) ? "asc" : "rtu");
    }
    if (!transport)
        return 0;
    // Zeroed so that transport_state is null if the transport's create is never reached or fails
    // early; the clean-up below relies on that.
    auto *c = static_cast<modbus_context *>(sys_calloc(1, sizeof(modbus_context)));
    if (!c)
        return 0;
    c->station = static_cast<uint8_t>(station);
    c->timeout = io_device_get_link_timeout(device);
    c->link_timeout = c->timeout;
    c->transport = transport;
    c->fd = fd;
    if (server) {
        c->server_address = server->server_address;
        c->server_port = server->server_port;
    }
    c->frame = static_cast<uint8_t *>(sys_malloc(MB_FRAME_SIZE));
    if (!c->frame || !transport->create(c)) {
        sys_free(c->transport_state);
        sys_free(c->frame);
        sys_free(c);
        return 0;
    }
    if (!transport->open(c)) {
        // Once create has succeeded, the transport's close releases its state, so transport_state
        // is not freed directly here.
        transport->close(c);
        sys_free(c->frame);
        sys_free(c);
        return 0;
    }
    // Attached only after everything has succeeded, so a failed open leaves no block on the
    // device.
    io_device_set_priv(device, c);
    return 1;
}

void mbClose(io_device_t *device)
{
    modbus_context *c = contextOf(device);
    if (c) {
        sys_free(c->frame);
        // The transport's close still needs the context, so the context itself is freed last.
        c->transport->close(c);
        sys_free(c);
    }
    // Without this, a later read or write would pick up the freed context; with null it returns
    // DRV_NOT_OPEN.
    io_device_set_priv(device, nullptr);
}

int mbReserved(void)
{
    return 0;
}

// Sets *type as soon as the area is known, even if the address is then refused; *element_address
// is set only on success. Points use the dotted form, the other areas a number within 0..65535.
int mbParseAddress(const char *area, const char *address, int *type, int *element_address)
{
    const drv_area *entry = drv_find_area(kAreas, kAreaCount, area);
    if (!entry)
        return 0;
    *type = entry->type;
    if (!address)
        return 0;
    if (entry->type == MB_AREA_INPUT || entry->type == MB_AREA_OUTPUT) {
        int element;
        if (!parsePoint(address, &element))
            return 0;
        *element_address = element;
        return 1;
    }
    long value = str2long(address);
    if (value < 0 || value > 65535)
        return 0;
    *element_address = static_cast<int>(value);
    return 1;
}

// The designer's check of a binding follows the parser, so that it accepts
// exactly the addresses the driver can reach; an input point ("I") is read
// only.
int mbCheckArea(const char *area, const char *address, const char *, int access)
{
    int type = 0;
    int element = 0;
    if (mbParseAddress(area, address, &type, &element) != 1)
        return 0;
    if (type == MB_AREA_INPUT && access != 1)
        return 0;
    return 1;
}

// The sizes match the buffers of mbRead and mbWrite: one byte for a coil or point, two for a
// register.
int mbTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    switch (type) {
    case MB_AREA_COILS:
        *data_type = HMIDB_BIT, *size = 1, *flag_a = 1, *flag_b = 1;
        return 1;
    case MB_AREA_INPUT:
    case MB_AREA_OUTPUT:
        *data_type = HMIDB_BIT, *size = 1, *flag_a = 0, *flag_b = 0;
        return 1;
    case MB_AREA_REGISTERS:
        *data_type = HMIDB_USHORT, *size = 2, *flag_a = 1, *flag_b = 1;
        return 1;
    default:
        return 0;
    }
}

int mbRead(io_device_t *device, int type, int element, int count, void *buffer)
{
    modbus_context *c = contextOf(device);
    // The link is checked before anything is sent, so points on a TCP link are refused here.
    if (!c || !modbus_link_serves_area(io_device_get_link_type(device), type))
        return DRV_NOT_OPEN;
    int exception = 0;
    auto *out = static_cast<uint8_t *>(buffer);
    int result;
    switch (type) {
    case MB_AREA_COILS:
    case MB_AREA_REGISTERS:
        if (!buffer || !wordRange(element, count))
            return DRV_NOT_OPEN;
        result = readElements(c, type == MB_AREA_COILS ? 0x01 : 0x03, element, count, out, &exception);
        break;
    case MB_AREA_INPUT:
    case MB_AREA_OUTPUT: {
        // Function 90 handles one point per call, and its address has 24 bits.
        if (!buffer || count != 1 || element < 0 || element > 0xFFFFFF)
            return DRV_NOT_OPEN;
        int fd = io_device_get_serial_fd(device);
        if (fd < 0)
            return DRV_NOT_OPEN;
        result = readPoint(c, fd, type, element, out);
        break;
    }
    default:
        return DRV_NOT_OPEN;
    }
    return mapResult(result, exception);
}

int mbWrite(io_device_t *device, int type, int element, int count, const void *data)
{
    modbus_context *c = contextOf(device);
    if (!c || !modbus_link_serves_area(io_device_get_link_type(device), type))
        return DRV_NOT_OPEN;
    int exception = 0;
    auto *in = static_cast<const uint8_t *>(data);
    int result;
    switch (type) {
    case MB_AREA_COILS:
    case MB_AREA_REGISTERS:
        if (!data || !wordRange(element, count))
            return DRV_NOT_OPEN;
        result = writeElements(c, type == MB_AREA_COILS ? 0x0F : 0x10, element, count, in, &exception);
        break;
    // Only output points have a case here; input points pass the link check above on a serial line
    // and end in the default branch.
    case MB_AREA_OUTPUT: {
        if (!data || count != 1 || element < 0 || element > 0xFFFFFF)
            return DRV_NOT_OPEN;
        int fd = io_device_get_serial_fd(device);
        if (fd < 0)
            return DRV_NOT_OPEN;
        result = writePoint(c, fd, element, in[0]);
        break;
    }
    default:
        // Input points cannot be written.
        return DRV_NOT_OPEN;
    }
    return mapResult(result, exception);
}

} // namespace

// Pushing a listed record again would overwrite its next field and break the chain, hence the
// search first. Load and store are separate steps, so registrations must not run at the same time.
void modbus_register_transport(modbus_transport *transport)
{
    for (modbus_transport *t = g_transports.load(); t; t = t->next)
        if (t == transport)
            return;
    // The record is linked before it becomes the head, so a concurrent lookup sees a whole list.
    transport->next = g_transports.load();
    g_transports.store(transport);
}

const modbus_transport *modbus_find_transport(const char *name)
{
    if (!name)
        return nullptr;
    for (const modbus_transport *t = g_transports.load(); t; t = t->next)
        if (std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

const modbus_transport *modbus_first_transport(void)
{
    return g_transports.load();
}

int modbus_module_setup(void)
{
    // Built first, so that a failure leaves no transport registered.
    if (!modbus_crc_init()) {
        debug_output("Out of memory: error initializing crc buffers");
        return 0;
    }
    modbus_register_transport(&modbus_rtu_transport);
    modbus_register_transport(&modbus_asc_transport);
    // Sockets need no start-up here.
    modbus_register_transport(&modbus_tcp_transport);
    return 1;
}

void modbus_module_teardown(void)
{
    // The records keep their old next values, but registering them again overwrites these, so the
    // module can be set up anew. No CRC may be in progress when the table is released.
    g_transports.store(nullptr);
    modbus_crc_release();
}

// Filled by position, so the order of the functions must follow the fields of io_device_driver.
const io_device_driver modbus_driver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "vorda", mbOpen, mbClose, mbReserved, mbCheckArea,
    mbParseAddress, mbTypeInfo, mbRead, mbWrite,
};

const io_device_driver *const modbus_driver_list[2] = {&modbus_driver, nullptr};
