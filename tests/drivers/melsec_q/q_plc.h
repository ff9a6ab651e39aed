// A simulated Mitsubishi Q controller on its binary serial protocol: the
// fixed request layout of the Q02 model with the line-speed frame and the
// two set-up frames, or the 4C frame in binary (frame ID 0xF8) of the Q01
// model. Bit devices keep one bit a point, word devices one word a point.
// It logs what it served together with the line speed the request came
// at, counts malformed requests, and can spoil its replies.
#ifndef Q_PLC_H
#define Q_PLC_H

#include "driver_testkit.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class QPlc
{
public:
    enum Model { Q02, Q01 };
    enum Fault {
        NoFault,
        Silence,
        BadSum,
        NoEnd,          // DLE ETX never comes
        WrongStart,     // not DLE STX
        LoneDle,        // the first DLE after DLE STX goes undoubled
        WordMissing,
        WordExtra,
        NoEcho,         // Q02: the command echo 0x04 0x01 is missing
        EndCode,        // Q01: end code 0xC051
        WrongResponse,  // Q01: response code other than 0xFFFF
        WrongRoute,     // Q01: another station in the route
        Trickle
    };

    explicit QPlc(Model model);

    // Where the line speed of each request is read from (a descriptor of
    // the terminal the driver uses); -1 records none.
    void setLine(int fd);

    static size_t requestEnd(const testkit::Bytes &pending);
    std::vector<testkit::Chunk> answer(const testkit::Bytes &request);
    // Spoils replies: every one, or only that of the request with this
    // index (counting from 0, the speed frame included).
    void setFault(Fault fault, int onlyRequest = -1);

    bool bit(uint8_t device, int point);
    void setBit(uint8_t device, int point, bool on);
    uint16_t word(uint8_t device, int point);
    void setWord(uint8_t device, int point, uint16_t value);

    // "speed 2", "setup 1", "setup 2", "read A8 100 2", "write 90 5 1",
    // each followed by "@" and the baud rate.
    std::vector<std::string> log();
    int malformed();

private:
    bool serveQ02(const testkit::Bytes &f, testkit::Bytes *data, std::string *entry);
    bool serveQ01(const testkit::Bytes &f, testkit::Bytes *data, std::string *entry);
    bool readPoints(uint8_t device, long address, long words, testkit::Bytes *data);
    int lineBaud();

    Model m_model;
    int m_line = -1;
    std::mutex m_mutex;
    std::map<uint8_t, std::vector<uint8_t>> m_bits;
    std::map<uint8_t, std::vector<uint16_t>> m_words;
    Fault m_fault = NoFault;
    int m_faultRequest = -1;
    int m_requests = 0;
    int m_malformed = 0;
    std::vector<std::string> m_log;
};

#endif
