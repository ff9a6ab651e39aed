// A simulated Mitsubishi FX controller on its programming port: byte
// memory, read and write of bytes, force on and off of single bits, in
// the extended command set (FX2N) or the basic one (FX1N). It logs the
// commands it served, counts malformed requests, and can spoil replies.
#ifndef FX_PLC_H
#define FX_PLC_H

#include "driver_testkit.h"

#include <mutex>
#include <string>
#include <vector>

class FxPlc
{
public:
    enum Fault {
        NoFault,
        Silence,
        Nak,            // NAK in place of the answer
        BadSum,
        NoStx,          // the data frame starts with another byte
        ByteMissing,    // one data byte fewer
        ByteExtra,      // one data byte more
        NotHex,         // a data character that is no hexadecimal digit
        AckOnly,        // a bare ACK, also for a read
        DataForWrite,   // a data frame where an ACK belongs
        NoEtx,          // the frame never ends
        Trickle         // every byte on its own, 20 ms apart
    };

    explicit FxPlc(bool basicCommands);

    static size_t requestEnd(const testkit::Bytes &pending);
    std::vector<testkit::Chunk> answer(const testkit::Bytes &request);
    void setFault(Fault fault, int onlyRequest = -1);

    uint8_t byte(unsigned address);
    void setByte(unsigned address, uint8_t value);
    // Bit b of the area whose byte base is base.
    bool bit(unsigned base, int b);

    // "read", "write", "on" and "off", with the address as sent.
    std::vector<std::string> commands();
    int malformed();

private:
    bool serve(const std::string &body, std::string *data);
    bool force(unsigned forceAddress, bool on);

    bool m_basic;
    std::mutex m_mutex;
    std::vector<uint8_t> m_memory;
    Fault m_fault = NoFault;
    int m_faultRequest = -1;
    int m_requests = 0;
    int m_malformed = 0;
    std::vector<std::string> m_commands;
};

#endif
