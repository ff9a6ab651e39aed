#ifndef PANELSERVICE_H
#define PANELSERVICE_H

// Client of the panel's services over TCP/IPv4 (the designer is the client):
//   file service  (8100): command 1 panel model, 2 put file, 3 get file
//   status probe  (8102): command 2
//   run monitor   (8103): command 1 poll, 2 close
//   clock service (8104): command 7 set clock
//
// Every message is a panel message frame: a 1-byte command or reply type,
// the payload length as 4 bytes big-endian, then the payload. A counted
// string is a 4-byte big-endian count of its bytes including the
// terminating zero byte, then those bytes. Lengths, counts and file sizes
// are big-endian; the clock value and the six monitor values travel
// little-endian.
//
// The functions keep no state: each service operation opens its own
// connection and closes it before it returns, except the run monitor,
// whose connection the caller keeps between polls. They may run on several
// threads at once. The download password travels in the put frame as the
// panel expects it; it is never logged.

#include <cstdint>

// Transfer result codes.
enum TransferResult {
    TransferSuccess = 0,
    TransferNoConnection = 1,
    TransferCommunicationError = 2,
    TransferSystemError = 3,
    TransferWrongPanelModel = 4
};

// Ports, time-outs and the panel waits of the transfers. The defaults are
// the panel's; tests point them at a fake panel and shorten the waits.
struct PanelServiceSettings {
    int filePort = 8100;
    int probePort = 8102;
    int monitorPort = 8103;
    int clockPort = 8104;
    // Seconds each wait for reply data lasts at most.
    int receiveTimeout = 5;
    // Seconds a connection attempt lasts at most.
    int connectTimeout = 5;
    // Milliseconds between two status probes while waiting for the panel.
    int probeInterval = 1000;
    // Probes after a stop or upgrade package, and after a logo package.
    int panelProbes = 21;
    int flashProbes = 31;
    // Milliseconds before the first probe after a logo package.
    int flashDelay = 1000;
};

// A copy of the process-wide settings; safe from any thread.
PanelServiceSettings panelServiceSettings();
void setPanelServiceSettings(const PanelServiceSettings &settings);

// Capacity of every counted-string area and size of a file-content piece.
constexpr int PanelStringCapacity = 1024;
constexpr int PanelFilePiece = 1024;

// ---- Low-level operations: 1 for success, 0 for failure unless stated ----

// A connected TCP socket, or -1 ("can't connect to server!" or "create sock
// error!" on the standard error stream). The attempt lasts at most the
// connect time-out.
int net_connect(const char *address, int port);
// Closes a socket of net_connect(); -1 is ignored.
void net_close(int sock);
// Sends all count bytes; a count of 0 or less succeeds at once.
int net_send_all(int sock, const void *bytes, int count);
// The command byte, the length big-endian, then (length not 0) the payload.
int net_send_command(int sock, int command, uint32_t length, const void *payload);
// Writes a counted string of `text` (cut to capacity - 5 bytes) and returns
// its size (text length + 5); 0, writing nothing, for a capacity of 4 or less.
int net_pack_string(char *buffer, int capacity, const char *text);
// Receives exactly count bytes; every wait for data lasts at most the
// receive time-out.
int net_recv_exact(int sock, void *buffer, int count);
// Receives a reply header: the type byte and the length from big-endian.
int net_recv_header(int sock, unsigned char *type, uint32_t *length);

// ---- Service operations: each returns a TransferResult ----

// The model name the panel reports, with its zero byte, lands in buffer.
int net_query_hmi_type(const char *address, char *buffer, int capacity);
// Sends a local file as remoteName into remoteFolder. An empty or missing
// file, or one that cannot be read to its end, gives 3; the first two make
// no connection.
int net_put_file(const char *localPath, const char *remoteName, const char *remoteFolder,
                 const char *address, int flag, const char *password);
// What a fetch met when it failed, for the message that reports it.
struct TransferFailure {
    // The panel answered that it does not deliver the file (it holds none
    // of that name).
    bool refused = false;
    // The system's error number for the local file that could not be made
    // or written; 0 when the local side did not fail.
    int localError = 0;
    // Bytes of the content that came (each one, also of a piece the panel
    // broke off), of those the panel announced.
    uint32_t received = 0;
    uint32_t expected = 0;
};

// Fetches a panel file. The local file is written whole: a refusal, a
// failure during the content or a full disk leaves no local file of it (a
// file that stood under the name stays as it was). `failure`, when given,
// says what a fetch that failed met.
int net_get_file(const char *remotePath, const char *localPath, const char *address,
                 TransferFailure *failure = nullptr);
// The same into the file `name` in the folder `folder` (a descriptor of a
// folder, O_PATH ones too): the file is made and renamed in that folder,
// and nothing under its name is followed (what stands there, a link too,
// is replaced).
int net_get_file_at(const char *remotePath, int folder, const char *name, const char *address,
                    TransferFailure *failure = nullptr);
// 0 when the panel answered the probe with a reply of type 2.
int net_probe_status(const char *address);
// One run-monitor poll over the caller's connection (0 = none), which stays
// open while polls succeed and is closed and reset to 0 on any failure. On
// 0 the six values (total, used and free memory, the application's memory
// in kilobytes, its processor use and its share of the memory in tenths of
// a percent) are stored.
int net_monitor_poll(const char *address, int *connection, uint32_t values[6]);
// Ends the run-monitor connection, if any, and resets it to 0.
void net_monitor_close(int *connection);
// Sets the panel's clock to this computer's time (seconds since 1970 UTC).
int net_set_time(const char *address);

// A stop request for the transfers of one worker thread: once cancelled,
// its socket is shut down (so that a wait for the panel ends at once), its
// sleeps end, and no new connection is made on that thread.
class TransferCancel
{
public:
    TransferCancel();
    ~TransferCancel();
    TransferCancel(const TransferCancel &) = delete;
    TransferCancel &operator=(const TransferCancel &) = delete;

    // From any thread.
    void cancel();
    bool isCancelled() const;

    // On the worker thread: the token that the client functions of this
    // thread obey (null for none).
    static void setCurrent(TransferCancel *token);
    static TransferCancel *current();

    // Makes the token current for the life of the scope.
    class Scope
    {
    public:
        explicit Scope(TransferCancel *token) { setCurrent(token); }
        ~Scope() { setCurrent(nullptr); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // Sleeps up to `milliseconds`; false when cancelled.
    bool sleep(int milliseconds);

private:
    friend int net_connect(const char *, int);
    friend void net_close(int);
    bool attach(int sock);
    void detach(int sock);

    struct Private;
    Private *d;
};

#endif // PANELSERVICE_H
