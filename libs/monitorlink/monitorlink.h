// Client side of the variable monitoring protocol (TCP port 8200), shared by
// the variable monitor and the logic editor.
//
// Every message is a frame: a 1-byte type, the payload length as a 4-byte
// big-endian number, then the payload. Names inside payloads are plain
// NUL-terminated byte strings.
//   type 1: read a database block (the reply is the whole block);
//   type 3: set one variable (the reply is 1 byte, 1 for success);
//   type 9: read the state of one rung of a logic program.
// A database block is the panel's memory image: little-endian, except that
// a double keeps the panel's word order (the word with sign and exponent
// first); the client swaps the two words of every double.
#ifndef MONITORLINK_H
#define MONITORLINK_H

#include "rtdbimage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace monitor {

constexpr int kPort = 8200;

// Result of one exchange or polling cycle.
enum Result {
    Success = 0,
    NoConnection = 1,
    CommunicationError = 2,
    SystemError = 3,
    RungMissing = 4,     // rung-state status 1
    RungNotRunning = 5,  // rung-state status 2
};

// Seconds each receive of an exchange waits at most.
constexpr int kDatabaseTimeout = 500;
constexpr int kSetVariableTimeout = 1000;
constexpr int kRungTimeout = 5;
// Longest name of a rung-state request.
constexpr size_t kRungNameMax = 199;
// Largest cell buffer of a rung-state reply.
constexpr uint64_t kRungCellsMax = 16u * 1024 * 1024;

// Scan periods, in milliseconds: what both tools start with, and the
// shortest pause between two polling cycles (a shorter one would flood the
// panel with requests).
constexpr int32_t kDefaultScanPeriod = 1000;
constexpr int32_t kMinScanPeriod = 100;
// The pause a scan period gives: never below the shortest one.
constexpr int32_t scanPause(int32_t period)
{
    return period < kMinScanPeriod ? kMinScanPeriod : period;
}
// What both tools say of a scan period below the shortest one, and of
// values that stand still while a write waits for the panel.
constexpr char kScanPeriodTooShort[] = "Scanning period is too short, must be at least 100 ms!";
constexpr char kWriteWaiting[] = "Write waiting, values are not current!";
// What both tools say of a scan period that is no whole number.
constexpr char kNotAnInteger[] = "Please enter an integer.";

// A scan period as the user types it (UTF-8): a whole number of the 32-bit
// range, an optional sign and decimal digits, blanks around it allowed (any
// space character, the full-width one included), and no shorter than
// kMinScanPeriod. period is the number whenever the text is one (0 when it
// is not); refusal is null when the period is taken, else what to tell the
// user: kNotAnInteger or kScanPeriodTooShort.
struct ScanPeriodText {
    int32_t period = 0;
    const char *refusal = nullptr;
};
ScanPeriodText readScanPeriod(const std::string &text);

// A TCP connection to the dotted IPv4 address, or -1 (with a message on the
// standard error stream). connectTimeout bounds the wait for the panel; the
// wait also ends, without a connection, once cancel (when given) is
// readable.
int connectTo(const char *address, int port, int connectTimeout = 10, int cancel = -1);
void closeSocket(int sock);
// Sends every byte; false when a send fails. With cancel given, a send
// that has to wait for room in the socket's queue also fails once cancel
// is readable.
bool sendAll(int sock, const void *data, size_t count, int cancel = -1);
// Receives exactly count bytes, each wait for data at most timeout seconds;
// false at a time-out, a failure, when the peer closes or once cancel (when
// given) is readable.
bool receiveExactly(int sock, void *buffer, size_t count, int timeout, int cancel = -1);
// The same, answering how many bytes came before it stopped (count when
// all did).
size_t receiveUpTo(int sock, void *buffer, size_t count, int timeout, int cancel = -1);

// Swaps the two 32-bit words of the 8 bytes at p.
void swapDoubleWords(uint8_t *p);

struct RungRequest {
    std::string section;
    std::string rung;
    int32_t rows = 0;
    int32_t columns = 0;
};

// One cell of a rung-state reply: index column * rows + row.
struct RungCell {
    int32_t value;
    uint8_t powerIn;
    uint8_t powerOut;
};
RungCell rungCell(const std::vector<uint8_t> &cells, int rows, int row, int column);

// One connection to the panel and where its byte stream stands. Every
// request goes out and every reply comes in through it, so that it keeps
// count of the bytes a reply's length counted and the client did not take:
// the five bytes a rung state counts beyond its status and cells (a panel
// sends them or not), the rest of a status reply, what a reply that timed
// out part way still owes. Those bytes may come before the next reply, all,
// some or none; the next exchange drops them and is never kept waiting for
// them. An exchange that breaks off where the place in the stream cannot be
// known (no head in time, a head of the wrong type or length, a request
// sent only in part) leaves the connection out of step: every later
// exchange fails at once, without sending, until the connection is replaced.
class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Takes over a connected socket (closing the one held); a new
    // connection owes nothing and is in step.
    void adopt(int sock);
    void close();
    bool isOpen() const { return m_sock >= 0; }
    int socket() const { return m_sock; }
    size_t owed() const { return m_owed; }
    bool inStep() const { return !m_lost; }
    // A descriptor whose readability ends every wait at once, sends
    // included; the exchange in progress fails and no other begins. -1 for
    // none.
    void setCancel(int fd) { m_cancel = fd; }

    // Requests the block of db into its receive buffer; a Result.
    int readDatabaseBlock(int timeout, rtdb_database_t &db);
    // Requests the state of a rung; the cells (6 bytes each) go to cells.
    // The status comes before the length: a status other than 0 gives its
    // result whatever the length counts, and only a status of 0 needs the
    // full length. A good reply is taken once its status byte and its cells
    // have arrived. A Result.
    int readRungState(const RungRequest &request, std::vector<uint8_t> &cells, int timeout = kRungTimeout);
    // Sets one variable: qualified name ("database.variable") and value
    // bytes; the words of a double (type 10) are swapped into the panel's
    // order. 1 for success, 0 for failure.
    int setVariable(const char *qualifiedName, const void *value, size_t size, int type,
                    int timeout = kSetVariableTimeout);

    // Most bytes a reply may still owe while the connection stays in step.
    static constexpr size_t kOwedMax = 64 * 1024;

private:
    struct Expected;
    // Whether the canceller is readable.
    bool cancelled() const;
    bool begin(const std::vector<uint8_t> &request);
    bool receiveHead(int timeout, const Expected &expected, uint8_t &type, uint32_t &length);
    // Receives count bytes of the reply; got tells how many came.
    bool receive(uint8_t *buffer, size_t count, int timeout, size_t *got = nullptr);
    // The reply was taken but for left bytes its length counted: those
    // that have arrived are dropped, the others are owed.
    void finish(size_t left);
    // The exchange broke off with left bytes of the reply to come.
    void brokeOff(size_t left);
    void lose() { m_lost = true; }

    int m_sock = -1;
    int m_cancel = -1;
    size_t m_owed = 0;
    bool m_lost = false;
    // Bytes of the reply being read that arrived with its head.
    std::vector<uint8_t> m_ahead;
};

// Link settings shared by the window and the worker thread.
struct LinkSettings {
    char address[16] = {};  // dotted IPv4 address
    int32_t scanPeriod = kDefaultScanPeriod; // milliseconds between polling cycles
    int32_t receiveTimeout = kDatabaseTimeout; // seconds, database reads
    uint8_t running = 0;
};

// One monitoring link: its settings, the shared connection and the worker
// thread that runs the connection loop. A request and its reply form one
// exchange; exchanges of the worker and of set-variable requests never
// interleave on the connection. After every cycle the worker pauses for the
// scan period, and never less than kMinScanPeriod.
class Link
{
public:
    // Runs one polling cycle on the connection (through exchange());
    // returns a Result.
    using Cycle = std::function<int(Link &link)>;
    // Cycle finished (with its result), and loop ended.
    using CycleFinished = std::function<void(int result)>;
    using LoopEnded = std::function<void()>;

    Link();
    // Ends the worker as abort() does and waits for it.
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    void setSettings(const LinkSettings &settings);
    LinkSettings settings() const;
    // The connected socket, or -1.
    int socket() const;

    int port = kPort;
    int connectTimeout = 10;
    int setVariableTimeout = kSetVariableTimeout;

    // Starts the connection loop on a new worker thread with running set;
    // the worker of an earlier run is ended first, as by abort(). An
    // exchange in progress on another thread (a set-variable request) is
    // cut short by that abort and ends before the new run begins: start()
    // waits for it, which is brief, since every wait of it ends at once.
    void start(Cycle cycle, CycleFinished finished, LoopEnded ended);
    // Clears running; the loop ends after the current cycle.
    void stop();
    // Clears running and ends at once every wait of the worker and of a
    // set-variable request: the exchange in progress fails, the loop ends
    // without another cycle, and no request goes out. Waits stay cut short,
    // and exchanges fail without sending, until the next start().
    void abort();
    // Waits for the worker thread to end.
    void wait();
    bool isRunning() const;

    // Runs one exchange on the connection, apart from every other: f under
    // the lock that keeps exchanges from interleaving. Without a connection
    // the answer is none.
    int exchange(const std::function<int(Connection &)> &f, int none = NoConnection);
    // Takes over a connected socket as the link's connection, for a caller
    // that connects by itself.
    void adopt(int sock);

    // Sets one variable over the shared connection (see
    // Connection::setVariable). 1 for success, 0 for failure.
    int setVariable(const char *qualifiedName, const void *value, size_t size, int type);

private:
    void loop(Cycle cycle, CycleFinished finished, LoopEnded ended);
    void setConnection(int sock);
    // Waits the scan period (at least the shortest pause) or until running
    // is cleared.
    void pause(int32_t scanPeriod);

    mutable std::mutex m_settingsLock;
    LinkSettings m_settings;
    mutable std::mutex m_socketLock;
    int m_socket = -1;
    std::mutex m_exchange;
    Connection m_connection;
    // Readable once abort() was called: every wait watches it.
    int m_cancel[2] = { -1, -1 };
    std::condition_variable m_wake;
    std::thread m_thread;
};

// The polling cycle of the variable monitor: reads the block of every
// database of the process-wide list whose block size is above 0, each in an
// exchange of its own; only when all arrived, swaps the doubles and
// replaces each data block under its lock. A cycle that fails part-way
// leaves every data block unchanged.
int pollDatabases(Link &link);

// Sends the current value of a variable of the image to the panel.
int setDataValue(Link &link, const rtdb_data_t &data);

} // namespace monitor

#endif
