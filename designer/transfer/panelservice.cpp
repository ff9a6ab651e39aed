/*
 * Talks to a panel over TCP as the client: sends and fetches files, asks for its type and status,
 * polls monitor values and sets its clock. A request is a command byte, a big-endian length and a
 * payload, and the service calls turn the reply into a Transfer result code. They connect through
 * net_connect() and end with net_close(), except that the monitor poll keeps its connection in the
 * caller's variable between calls. Ports and time-outs come from one shared settings object behind
 * a mutex. A TransferCancel made current on a thread is tied to the socket that thread opens, so
 * another thread can break off a blocked transfer.
 */
#include "panelservice.h"

#include "lebytes.h"
#include "monitorlink.h"
#include "savefile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A function-local static is constructed on first use, and C++ makes that construction
// thread-safe, so the lock is ready even for a call made during static initialisation.
std::mutex &settingsLock()
{
    static std::mutex lock;
    return lock;
}

PanelServiceSettings &storedSettings()
{
    static PanelServiceSettings settings;
    return settings;
}

// Held per thread and not owned: a token affects only transfers on the thread that called
// setCurrent().
thread_local TransferCancel *currentCancel = nullptr;

// Most significant byte first, whatever the host's byte order: 8200 (0x2008) becomes 00 00 20 08.
void putBE32(unsigned char *p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Each byte is widened to uint32_t before its shift; a plain byte would be promoted to int, where
// shifting 0x80 or more by 24 overflows the sign.
uint32_t getBE32(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Receives a reply header of length 1 and its status byte.
bool receiveStatus(int sock, unsigned char *status)
{
    unsigned char type = 0;
    uint32_t length = 0;
    // The length is tested before the status byte is read, so a reply of another shape fails here
    // instead of having its first byte taken for a status. The reply's type is not examined.
    return net_recv_header(sock, &type, &length) && length == 1 && net_recv_exact(sock, status, 1);
}

// Result of a service whose reply is one status byte that must be 1.
int statusResult(int sock)
{
    // Takes over the socket: it is closed on success and on failure, so the caller must not use it
    // afterwards.
    unsigned char status = 0;
    const bool ok = receiveStatus(sock, &status) && status == 1;
    net_close(sock);
    return ok ? TransferSuccess : TransferCommunicationError;
}

// Closes the file on whichever path leaves the function. close() clears the pointer, so the
// destructor after an explicit close() does nothing.
struct LocalFile {
    std::FILE *file = nullptr;
    ~LocalFile() { close(); }
    bool close()
    {
        const bool ok = !file || std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }
};

} // namespace

// Returns a copy, so no caller holds the lock while it waits on the network. The transfer
// functions ask again as they go, so a change can reach a transfer that is already running.
PanelServiceSettings panelServiceSettings()
{
    std::lock_guard<std::mutex> guard(settingsLock());
    return storedSettings();
}

void setPanelServiceSettings(const PanelServiceSettings &settings)
{
    std::lock_guard<std::mutex> guard(settingsLock());
    storedSettings() = settings;
}

// ---- TransferCancel ----

struct TransferCancel::Private {
    // Atomic so that isCancelled() needs no lock, yet set under the lock so that sleep() cannot
    // miss the wake between testing the flag and starting to wait.
    std::atomic<bool> cancelled { false };
    std::mutex lock;
    std::condition_variable wake;
    // The one socket a cancel shuts down, or -1 for none. The token does not own it.
    int sock = -1;
};

TransferCancel::TransferCancel()
    : d(new Private)
{
}

TransferCancel::~TransferCancel()
{
    delete d;
}

void TransferCancel::cancel()
{
    // The lock is held across shutdown(): net_close() must pass through detach(), which takes the
    // same lock, so the descriptor cannot be closed and its number reused in between. shutdown()
    // only ends the traffic; the transferring thread, woken from its blocking call, still closes
    // the socket itself.
    std::lock_guard<std::mutex> guard(d->lock);
    d->cancelled = true;
    if (d->sock >= 0)
        ::shutdown(d->sock, SHUT_RDWR);
    d->wake.notify_all();
}

bool TransferCancel::isCancelled() const
{
    return d->cancelled;
}

// Only the pointer is kept, so the token must outlive its use here; pass null before destroying
// it.
void TransferCancel::setCurrent(TransferCancel *token)
{
    currentCancel = token;
}

TransferCancel *TransferCancel::current()
{
    return currentCancel;
}

bool TransferCancel::sleep(int milliseconds)
{
    // True when the full time has passed, false when cancelled. The predicate sends spurious wakes
    // back to waiting and returns at once if the cancel came first. A negative time counts as 0.
    std::unique_lock<std::mutex> guard(d->lock);
    d->wake.wait_for(guard, std::chrono::milliseconds(std::max(0, milliseconds)),
                     [this] { return d->cancelled.load(); });
    return !d->cancelled;
}

bool TransferCancel::attach(int sock)
{
    // Flag and socket are handled under one lock, so a cancel either finds the socket and shuts it
    // down or is seen here and refuses it; none falls between the two. On false the caller still
    // has to close the socket.
    std::lock_guard<std::mutex> guard(d->lock);
    if (d->cancelled)
        return false;
    d->sock = sock;
    return true;
}

void TransferCancel::detach(int sock)
{
    std::lock_guard<std::mutex> guard(d->lock);
    // Cleared only if it is still this socket, so that closing an older one does not untie a newer
    // one.
    if (d->sock == sock)
        d->sock = -1;
}

// ---- Low-level operations ----

int net_connect(const char *address, int port)
{
    TransferCancel *token = currentCancel;
    if (token && token->isCancelled())
        return -1;
    int sock = monitor::connectTo(address, port, panelServiceSettings().connectTimeout);
    if (sock == 0) {
        // 0 stands for "no connection" in the run monitor's handle.
        const int moved = ::fcntl(sock, F_DUPFD_CLOEXEC, 1);
        ::close(sock);
        // F_DUPFD_CLOEXEC with 1 gives the lowest free descriptor from 1 up. If it fails, the -1
        // is caught by the next test.
        sock = moved;
    }
    if (sock < 0)
        return -1;
    // A cancel that arrived while connecting is noticed here, since the token knows the socket
    // only from this point.
    if (token && !token->attach(sock)) {
        ::close(sock);
        return -1;
    }
    return sock;
}

void net_close(int sock)
{
    if (sock < 0)
        return;
    // Detach before closing: once closed, the number may be given to another socket, which a late
    // cancel would then shut down.
    if (TransferCancel *token = currentCancel)
        token->detach(sock);
    monitor::closeSocket(sock);
}

int net_send_all(int sock, const void *bytes, int count)
{
    if (count <= 0)
        return 1;
    return monitor::sendAll(sock, bytes, size_t(count)) ? 1 : 0;
}

int net_send_command(int sock, int command, uint32_t length, const void *payload)
{
    // Command 7 with a length of 4 goes out as 07 00 00 00 04. With a length of 0 the payload is
    // never touched and may be null.
    unsigned char head[5];
    head[0] = static_cast<unsigned char>(command);
    putBE32(head + 1, length);
    if (!net_send_all(sock, head, 5))
        return 0;
    // Sent directly, not through net_send_all(): its int count would turn a length above INT_MAX
    // negative and report success with nothing sent.
    if (length != 0 && !monitor::sendAll(sock, payload, length))
        return 0;
    return 1;
}

int net_pack_string(char *buffer, int capacity, const char *text)
{
    if (!buffer || capacity <= 4)
        return 0;
    // Five bytes are set aside, four for the length and one for the terminator; longer text is cut
    // to the rest. The length counts the terminator: "abc" is packed as 00 00 00 04, the three
    // letters and a zero, and 8 is returned. Null text packs as an empty string of 5 bytes.
    const size_t room = size_t(capacity - 5);
    const size_t length = text ? strnlen(text, room) : 0;
    if (length)
        std::memcpy(buffer + 4, text, length);
    buffer[4 + length] = '\0';
    putBE32(reinterpret_cast<unsigned char *>(buffer), uint32_t(length + 1));
    return int(length) + 5;
}

int net_recv_exact(int sock, void *buffer, int count)
{
    if (count <= 0)
        return 1;
    return monitor::receiveExactly(sock, buffer, size_t(count), panelServiceSettings().receiveTimeout)
            ? 1 : 0;
}

int net_recv_header(int sock, unsigned char *type, uint32_t *length)
{
    unsigned char head[5];
    // On failure neither output is written, so callers give them a value beforehand.
    if (!net_recv_exact(sock, head, 5))
        return 0;
    *type = head[0];
    *length = getBE32(head + 1);
    return 1;
}

// ---- Service operations ----

int net_query_hmi_type(const char *address, char *buffer, int capacity)
{
    const int sock = net_connect(address, panelServiceSettings().filePort);
    if (sock < 0)
        return TransferNoConnection;
    // The result is not tested: if the command did not get out, receiving the header below fails.
    net_send_command(sock, 1, 0, nullptr);
    unsigned char type = 0;
    uint32_t length = 0;
    unsigned char count[4];
    bool ok = net_recv_header(sock, &type, &length) && net_recv_exact(sock, count, 4);
    if (ok) {
        const uint32_t n = getBE32(count);
        // The count comes from the panel, so it is held against the buffer before anything is read
        // into it. A negative capacity is ruled out first, as the cast would make it huge. The
        // bytes are stored as received, with no terminator added.
        ok = capacity >= 0 && n <= uint32_t(capacity) && net_recv_exact(sock, buffer, int(n));
    }
    net_close(sock);
    return ok ? TransferSuccess : TransferCommunicationError;
}

int net_put_file(const char *localPath, const char *remoteName, const char *remoteFolder,
                 const char *address, int flag, const char *password)
{
    LocalFile local;
    local.file = localPath ? std::fopen(localPath, "rb") : nullptr;
    if (!local.file)
        return TransferSystemError;
    if (::fseeko(local.file, 0, SEEK_END) != 0)
        return TransferSystemError;
    const off_t size = ::ftello(local.file);
    // An empty file is refused, and so is one whose size does not fit the four-byte size field.
    // The last condition also rewinds the file for the reading below.
    if (size <= 0 || uint64_t(size) > UINT32_MAX || ::fseeko(local.file, 0, SEEK_SET) != 0)
        return TransferSystemError;

    char names[PanelStringCapacity];
    const int nameSize = net_pack_string(names, PanelStringCapacity, remoteName);
    // The folder is packed right behind the name, in the room left. Name "a.bin" (10 bytes) and
    // folder "x" (6 bytes) give a payload of 16.
    const int folderSize = net_pack_string(names + nameSize, PanelStringCapacity - nameSize, remoteFolder);

    const int sock = net_connect(address, panelServiceSettings().filePort);
    if (sock < 0)
        return TransferNoConnection;

    // A send that fails shows as a missing reply below.
    bool sending = net_send_command(sock, 2, uint32_t(nameSize + folderSize), names);
    // The header's length covers only the two names. The flag, the packed password, the size and
    // the contents follow uncounted, so their order must stay as it is.
    const unsigned char flagByte = static_cast<unsigned char>(flag);
    sending = sending && net_send_all(sock, &flagByte, 1);
    char secret[PanelStringCapacity];
    const int secretSize = net_pack_string(secret, PanelStringCapacity, password ? password : "");
    sending = sending && net_send_all(sock, secret, secretSize);
    std::memset(secret, 0, sizeof secret);
    unsigned char sizeField[4];
    putBE32(sizeField, uint32_t(size));
    sending = sending && net_send_all(sock, sizeField, 4);

    char piece[PanelFilePiece];
    // Exactly the announced number of bytes is sent, even if the file grows meanwhile.
    uint64_t remaining = uint64_t(size);
    while (remaining > 0) {
        const size_t want = size_t(std::min<uint64_t>(remaining, PanelFilePiece));
        const size_t got = std::fread(piece, 1, want, local.file);
        if (got == 0) {
            // The file ended early or cannot be read: the panel would wait
            // for bytes that never come.
            net_close(sock);
            return TransferSystemError;
        }
        remaining -= got;
        // After a failed send the loop only reads on, so a file that cannot be read to its end
        // still gives TransferSystemError.
        if (sending)
            sending = net_send_all(sock, piece, int(got));
    }
    local.close();
    return statusResult(sock);
}

namespace {

// Fetches a panel file into the local file that `open` opens (true, or
// false with errno set).
template <typename Open>
int fetchFile(const char *remotePath, const char *address, TransferFailure *failure, Open open)
{
    // Stands in when the caller wants no details, so the code below can write to `met` without
    // testing for null.
    TransferFailure ignored;
    TransferFailure &met = failure ? *failure : ignored;
    met = TransferFailure();

    char path[PanelStringCapacity];
    const int pathSize = net_pack_string(path, PanelStringCapacity, remotePath);

    const int sock = net_connect(address, panelServiceSettings().filePort);
    if (sock < 0)
        return TransferNoConnection;
    net_send_command(sock, 3, uint32_t(pathSize), path);

    unsigned char status = 0;
    unsigned char sizeField[4];
    if (!receiveStatus(sock, &status)) {
        net_close(sock);
        return TransferCommunicationError;
    }
    // A refusal returns the same code as a broken connection; only `refused` tells the two apart.
    // The local file has not been opened yet, so nothing on disk is touched.
    if (status == 0) {
        met.refused = true;
        net_close(sock);
        return TransferCommunicationError;
    }
    if (!net_recv_exact(sock, sizeField, 4)) {
        net_close(sock);
        return TransferCommunicationError;
    }
    // The file is written whole: a fetch that fails leaves no part of it,
    // and a file that stood under the name before stays as it was.
    save_file_t local;
    // Cleared so that an open that fails without setting errno is reported as EINVAL and not as
    // some earlier error.
    errno = 0;
    if (!open(&local)) {
        met.localError = errno ? errno : EINVAL;
        net_close(sock);
        return TransferSystemError;
    }
    uint32_t remaining = getBE32(sizeField);
    // With `received` this shows how far a broken fetch came: a panel that stops after 60 of 100
    // bytes leaves 100 and 60. A size of 0 skips the loop and commits an empty file.
    met.expected = remaining;
    char piece[PanelFilePiece];
    const int timeout = panelServiceSettings().receiveTimeout;
    while (remaining > 0) {
        // What came of a piece counts also when the panel stops inside it.
        const size_t want = std::min<uint32_t>(remaining, PanelFilePiece);
        const size_t got = monitor::receiveUpTo(sock, piece, want, timeout);
        met.received += uint32_t(got);
        if (got < want) {
            save_file_cancel(&local);
            net_close(sock);
            return TransferCommunicationError;
        }
        if (!save_file_write(&local, piece, want)) {
            met.localError = errno ? errno : EIO;
            save_file_cancel(&local);
            net_close(sock);
            return TransferSystemError;
        }
        remaining -= uint32_t(want);
    }
    errno = 0;
    // Reached only with every announced byte written; the earlier exits cancel the save instead.
    const bool written = save_file_commit(&local);
    if (!written)
        met.localError = errno ? errno : EIO;
    net_close(sock);
    return written ? TransferSuccess : TransferSystemError;
}

} // namespace

int net_get_file(const char *remotePath, const char *localPath, const char *address, TransferFailure *failure)
{
    return fetchFile(remotePath, address, failure, [localPath](save_file_t *local) {
        if (localPath)
            return save_file_open(local, localPath) == 1;
        // A null path is reported through errno like any failed open, which happens only after the
        // panel has accepted the request.
        errno = EINVAL;
        return false;
    });
}

int net_get_file_at(const char *remotePath, int folder, const char *name, const char *address,
                    TransferFailure *failure)
{
    return fetchFile(remotePath, address, failure,
                     [folder, name](save_file_t *local) { return save_file_openat(local, folder, name) == 1; });
}

int net_probe_status(const char *address)
{
    const int sock = net_connect(address, panelServiceSettings().probePort);
    if (sock < 0)
        return TransferNoConnection;
    net_send_command(sock, 2, 0, nullptr);
    unsigned char type = 0;
    uint32_t length = 0;
    // The answer must repeat the command's number, 2. Its length is not examined and any payload
    // is left unread.
    const bool answered = net_recv_header(sock, &type, &length) && type == 2;
    net_close(sock);
    return answered ? TransferSuccess : TransferCommunicationError;
}

int net_monitor_poll(const char *address, int *connection, uint32_t values[6])
{
    // 0 means not connected. The socket stays open after a successful poll, and a failed one
    // resets it to 0, so the next poll connects afresh.
    if (*connection == 0) {
        const int sock = net_connect(address, panelServiceSettings().monitorPort);
        if (sock < 0)
            return TransferNoConnection;
        *connection = sock;
    }
    const int sock = *connection;
    auto fail = [&]() {
        net_close(sock);
        *connection = 0;
        return TransferCommunicationError;
    };
    if (!net_send_command(sock, 1, 0, nullptr))
        return fail();
    unsigned char type = 0;
    uint32_t length = 0;
    if (!net_recv_header(sock, &type, &length))
        return fail();
    if (length == 25) {
        unsigned char reply[25];
        if (!net_recv_exact(sock, reply, 25) || reply[0] != 1)
            return fail();
        // The 25 bytes are a status of 1 and six little-endian values: value 0 starts at byte 1,
        // value 5 at byte 21. `values` is written only once the whole reply is in.
        for (int i = 0; i < 6; ++i)
            values[i] = le32(reply + 1 + 4 * i);
        return TransferSuccess;
    }
    if (length == 1) {
        unsigned char ignored = 0;
        net_recv_exact(sock, &ignored, 1);
    }
    return fail();
}

void net_monitor_close(int *connection)
{
    if (*connection == 0)
        return;
    // A parting command whose result does not matter, as the connection is closed either way.
    net_send_command(*connection, 2, 0, nullptr);
    net_close(*connection);
    *connection = 0;
}

int net_set_time(const char *address)
{
    const int sock = net_connect(address, panelServiceSettings().clockPort);
    if (sock < 0)
        return TransferNoConnection;
    const uint32_t now = uint32_t(std::time(nullptr));
    // The clock value goes least significant byte first, unlike the length in the header:
    // 0x01020304 is sent as 04 03 02 01. It counts seconds since 1970 in UTC.
    const unsigned char value[4] = { static_cast<unsigned char>(now), static_cast<unsigned char>(now >> 8),
                                     static_cast<unsigned char>(now >> 16),
                                     static_cast<unsigned char>(now >> 24) };
    if (!net_send_command(sock, 7, 4, value)) {
        net_close(sock);
        return TransferCommunicationError;
    }
    return statusResult(sock);
}
