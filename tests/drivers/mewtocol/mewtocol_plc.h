// A simulated Panasonic controller on the MEWTOCOL-COM command protocol:
// relay words (X, Y, R, L, T, C), data registers, set and elapsed values.
// It answers RCC, RD, RS, RK, WCS, WCC, WD, WS and WK, keeps a log of the
// commands it served, counts malformed requests, and can spoil its
// replies on purpose.
#ifndef MEWTOCOL_PLC_H
#define MEWTOCOL_PLC_H

#include "driver_testkit.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class MewtocolPlc
{
public:
    enum Fault {
        NoFault,
        Silence,            // no answer at all
        BadCheck,           // block check off by one
        WrongStation,       // another station's header, check recomputed
        ErrorReply,         // "!" with error code 61
        ErrorReplyBadCheck, // the same with a wrong block check
        TooShort,           // "%01$RD" CR
        WrongEcho,          // another command echoed
        WrongStart,         // not "%"
        NotHex,             // a data character that is no hexadecimal digit
        WordMissing,        // one data word fewer than asked for
        WordExtra,          // one data word more
        NoTerminator,       // the CR never comes
        Trickle             // every byte on its own, 20 ms apart
    };

    explicit MewtocolPlc(int station);

    // The request ends at its CR.
    static size_t requestEnd(const testkit::Bytes &pending);
    std::vector<testkit::Chunk> answer(const testkit::Bytes &request);

    // Spoils every reply, or only that of the request with this index
    // (counting from 0).
    void setFault(Fault fault, int onlyRequest = -1);

    // Areas: 'X', 'Y', 'R', 'L', 'T', 'C' (relay words), 'D' (data
    // registers), 'S' (set values), 'K' (elapsed values).
    uint16_t word(char area, int index);
    void setWord(char area, int index, uint16_t value);
    bool bit(char area, int bit);

    std::vector<std::string> commands();
    int malformed();

private:
    std::string serve(const std::string &body, bool *ok);
    std::string readWords(char area, int first, int last, bool *ok);
    bool writeWords(char area, int first, int last, const std::string &data);

    int m_station;
    std::mutex m_mutex;
    std::map<char, std::vector<uint16_t>> m_memory;
    Fault m_fault = NoFault;
    int m_faultRequest = -1;
    int m_requests = 0;
    int m_malformed = 0;
    std::vector<std::string> m_commands;
};

#endif
