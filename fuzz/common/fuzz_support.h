// What the harnesses share: a private scratch folder for inputs that a
// reader takes only as files, the splitting of an input into the replies of
// a scripted peer, and the peers themselves (one end of a socket pair, or a
// listener on 127.0.0.1) that answer each request with the next reply.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// The separator between the replies of one input.
constexpr char kNextReply[] = "#~next~#";

// A folder of this process, made on first use and removed at exit.
const std::string &scratchDir();
// Writes the bytes to scratchDir()/name (replacing it) and returns the path.
std::string writeScratch(const std::string &name, const uint8_t *data, size_t size);

// The input cut at every kNextReply.
std::vector<Bytes> splitReplies(const uint8_t *data, size_t size);

// Takes the first byte of the input as a selector (0 when empty).
uint8_t takeByte(const uint8_t *&data, size_t &size);
// Takes a little-endian 16-bit number (missing bytes are 0).
uint16_t takeU16(const uint8_t *&data, size_t &size);

// A thread that serves until stop() or its work ends.
class PeerThread
{
public:
    PeerThread() = default;
    ~PeerThread() { stop(); }
    PeerThread(const PeerThread &) = delete;
    PeerThread &operator=(const PeerThread &) = delete;

    void stop();

protected:
    // Ends a running thread, then runs work on a new one; work watches m_stop.
    template <typename Work>
    void run(Work work)
    {
        stop();
        m_stop = false;
        m_thread = std::thread(std::move(work));
    }
    std::atomic<bool> m_stop{false};

private:
    std::thread m_thread;
};

// Answers on one connected descriptor, on a thread of its own: for every
// request (what arrives in one go), the next reply; after the last reply
// the writing side is shut down, so that the reader sees the end of its
// data at once. Ends when the other side closes or stop() is called.
class ReplyPeer : public PeerThread
{
public:
    // Serves fd (taking it over) with the replies.
    void start(int fd, std::vector<Bytes> replies);
};

// The replies served to every connection accepted on a listener on
// 127.0.0.1 (port chosen by the system), one connection after the other,
// each taking the replies that are left.
class ListenerPeer : public PeerThread
{
public:
    ListenerPeer();
    ~ListenerPeer();

    int port() const { return m_port; }
    void start(std::vector<Bytes> replies);
    // Ends the serving and refuses the connections still waiting.
    void finish();

private:
    int m_listener = -1;
    int m_port = 0;
};

// Serves replies on fd until they run out, the other side closes or stop
// is set; shuts the writing side after the last reply. Does not close fd.
void serveReplies(int fd, std::vector<Bytes> &replies, size_t &next, const std::atomic<bool> &stop);

} // namespace fuzz

// The entry points every harness defines (libFuzzer's names).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

#endif
