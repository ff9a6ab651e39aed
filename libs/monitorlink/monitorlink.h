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

// A TCP connection to the dotted IPv4 address, or -1 (with a message on the
// standard error stream). connectTimeout bounds the wait for the panel.
int connectTo(const char *address, int port, int connectTimeout = 10);
void closeSocket(int sock);
// Sends every byte; false when a send fails.
bool sendAll(int sock, const void *data, size_t count);
// Receives exactly count bytes, each wait for data at most timeout seconds;
// false at a time-out, a failure or when the peer closes.
bool receiveExactly(int sock, void *buffer, size_t count, int timeout);

// Swaps the two 32-bit words of the 8 bytes at p.
void swapDoubleWords(uint8_t *p);

// Requests the block of db into its receive buffer. Every request first
// drops what the connection holds; owed (when given) counts the bytes the
// previous reply on the connection still owes (see readRungState).
int readDatabaseBlock(int sock, int timeout, rtdb_database_t &db, size_t *owed = nullptr);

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

// Requests the state of a rung; the cells (6 bytes each) go to cells. A good
// reply is taken once its status byte and its cells have arrived. Its length
// counts five bytes beyond them, which a panel may send or not: those that
// have arrived are dropped, the others are never waited for; owed (when
// given) keeps their count, and the next request on the connection drops
// them, also when they come just in front of its reply.
int readRungState(int sock, const RungRequest &request, std::vector<uint8_t> &cells, int timeout = kRungTimeout,
                  size_t *owed = nullptr);

// Link settings shared by the window and the worker thread.
struct LinkSettings {
    char address[16] = {};  // dotted IPv4 address
    int32_t scanPeriod = 0;  // milliseconds between polling cycles
    int32_t receiveTimeout = kDatabaseTimeout; // seconds, database reads
    uint8_t running = 0;
};

// One monitoring link: its settings, the shared connection and the worker
// thread that runs the connection loop. A request and its reply form one
// exchange; exchanges of the worker and of set-variable requests never
// interleave on the socket.
class Link
{
public:
    // Runs one polling cycle on the connected socket; returns a Result.
    using Cycle = std::function<int(Link &link, int sock)>;
    // Cycle finished (with its result), and loop ended.
    using CycleFinished = std::function<void(int result)>;
    using LoopEnded = std::function<void()>;

    Link() = default;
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

    // Starts the connection loop on a new worker thread (ending the one of
    // an earlier run first) with running set.
    void start(Cycle cycle, CycleFinished finished, LoopEnded ended);
    // Clears running; the loop ends after the current cycle.
    void stop();
    // Waits for the worker thread to end.
    void wait();
    bool isRunning() const;

    // Held for one request and its reply.
    std::unique_lock<std::mutex> exchange() { return std::unique_lock<std::mutex>(m_exchange); }
    // Bytes the last reply on the connection counted and that had not
    // arrived when it was taken; read and changed only while holding
    // exchange(). A new connection owes nothing.
    size_t &owed() { return m_owed; }

    // Sets one variable over the shared connection: qualified name
    // ("database.variable") and value bytes; the words of a double (type 10)
    // are swapped into the panel's order. 1 for success, 0 for failure.
    int setVariable(const char *qualifiedName, const void *value, size_t size, int type);

private:
    void loop(Cycle cycle, CycleFinished finished, LoopEnded ended);
    void setSocket(int sock);
    void pause(int32_t milliseconds);

    mutable std::mutex m_settingsLock;
    LinkSettings m_settings;
    mutable std::mutex m_socketLock;
    int m_socket = -1;
    std::mutex m_exchange;
    size_t m_owed = 0;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// The polling cycle of the variable monitor: reads the block of every
// database of the process-wide list whose block size is above 0; only when
// all arrived, swaps the doubles and replaces each data block under its
// lock. A cycle that fails part-way leaves every data block unchanged.
int pollDatabases(Link &link, int sock);

// Sends the current value of a variable of the image to the panel.
int setDataValue(Link &link, const rtdb_data_t &data);

} // namespace monitor

#endif
