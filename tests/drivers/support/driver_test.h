// The base of a driver module's test: loads the module as the runtime
// core loads it and checks its record, type information, address parser
// and area check, the requests of operations byte for byte, refused
// replies and operations refused before anything is sent, all from the
// rows the driver's own test adds. List this header among the test's
// sources so that it is run through moc.
#ifndef DRIVER_TEST_H
#define DRIVER_TEST_H

#include "driver_testkit.h"
#include "serial_bench.h"
#include "zqrun.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(testkit::Bytes)
Q_DECLARE_METATYPE(std::vector<testkit::Bytes>)
Q_DECLARE_METATYPE(std::vector<testkit::Chunk>)

namespace testkit {

// The read of one 16-bit element that the reply rows answer, and the
// value a good answer carries.
struct ReplyProbe {
    int type;
    int address;
    uint16_t value;
};

// The answers of a simulated controller made with args, kept alive by
// the script.
template <class Controller, class... Args>
Script controllerScript(Args &&...args)
{
    auto plc = std::make_shared<Controller>(std::forward<Args>(args)...);
    return [plc](const Bytes &q) { return plc->answer(q); };
}

// The replies every serial driver must survive, made from a good reply
// to the probe's read: the reply whole and byte by byte (pauseMs apart),
// with one byte of its check changed, cut short, none at all, and a
// reply that runs on without ever ending.
struct MalformedReplies {
    Bytes good;
    int pauseMs;
    size_t checkAt;        // a byte of the check (sum, FCS, CRC)
    int badCheck = -4;     // the result when it does not match
    size_t cut = 0;        // bytes missing at the end (0: no such row)
    size_t runOn = 0;      // the length of the endless reply (0: no such row)
    uint8_t filler = '0';  // its bytes
};

// The tables a driver's test supplies, declared in its class.
#define DRIVER_TEST_TABLES                                                                                    \
protected:                                                                                                   \
    void typeInfoRows() override;                                                                            \
    void parseRows() override;                                                                               \
    void checkAreaRows() override;                                                                           \
    testkit::Script freshController(const char *station) override;                                           \
    void frameRows() override;                                                                               \
    void replyRows() override;                                                                               \
    void refusedRows() override

class DriverTest : public QObject
{
    Q_OBJECT

public:
    // end tells where the simulated controller's requests end; station is
    // the station of the devices the base makes.
    DriverTest(const char *moduleFile, const char *keyword, Responder::FrameEnd end, ReplyProbe probe,
               const char *station = "1")
        : m_file(moduleFile), m_keyword(keyword), m_end(std::move(end)), m_probe(probe), m_station(station)
    {
    }

protected:
    const io_device_driver *driver() const { return m_driver; }
    const LoadedModule &module() const { return *m_module; }

    // QTest::newRow(...) << type << QList<int>{data type, size, flag_a,
    // flag_b}; an empty list for a refused type.
    virtual void typeInfoRows() = 0;
    // QTest::newRow(...) << area << address << result << type << element;
    // -7 for an output that must be left alone.
    virtual void parseRows() = 0;
    // QTest::newRow(...) << area << address (null: none) << access << result.
    virtual void checkAreaRows() = 0;

    // The answers of a fresh simulated controller (nothing stored) at
    // station.
    virtual Script freshController(const char *station) = 0;

    // Time a controller that always answers is given: the rows that need it
    // never wait for it to run out, so it can be long enough for a loaded
    // machine.
    static constexpr int kPatientMs = 3000;

    // A device at station on a line to script.
    std::unique_ptr<SerialBench> benchOf(const char *station, Script script, int timeoutMs = 150)
    {
        return std::make_unique<SerialBench>(m_keyword.c_str(), station, timeoutMs, m_end, std::move(script));
    }

    // QTest::newRow(...) << write << type << address << data << requests:
    // the elements of data, written or read through a fresh controller,
    // make exactly these requests.
    virtual void frameRows() = 0;
    // QTest::newRow(...) << answer << result: the result of the probe's
    // read when each request is answered so.
    virtual void replyRows() = 0;
    // Rows of replyRows(): the replies of `m`.
    static void addMalformedReplyRows(const MalformedReplies &m)
    {
        using Chunks = std::vector<Chunk>;
        QTest::newRow("good") << Chunks{{m.good, 0}} << 0;
        QTest::newRow("trickled") << trickle(m.good, m.pauseMs) << 0;
        Bytes spoiled = m.good;
        spoiled.at(m.checkAt) ^= 0x01;
        QTest::newRow("bad check") << Chunks{{spoiled, 0}} << m.badCheck;
        if (m.cut)
            QTest::newRow("cut short, then silence")
                << Chunks{{Bytes(m.good.begin(), m.good.end() - std::ptrdiff_t(m.cut)), 0}} << -3;
        QTest::newRow("silence") << Chunks{} << -3;
        if (m.runOn)
            QTest::newRow("runs on") << Chunks{{Bytes(m.runOn, m.filler), 0}} << -4;
    }

    // QTest::newRow(...) << station << write << type << address << count
    // << result: refused (or done) without a request, the buffer holding
    // words of value 10000.
    virtual void refusedRows() = 0;

private slots:
    void initTestCase()
    {
        m_module = std::make_unique<LoadedModule>(m_file.c_str());
        QVERIFY2(m_module->ok(), m_module->error().c_str());
        QCOMPARE(m_module->initResult(), 1);
        m_driver = zq_driver_find(m_keyword.c_str());
        QVERIFY(m_driver);
    }

    void cleanupTestCase() { m_module.reset(); }

    // One list, always the same, of the registered record and null; the
    // frame library's functions stay hidden.
    void record()
    {
        using ListFn = const io_device_driver *const *(*)();
        auto list = reinterpret_cast<ListFn>(m_module->symbol("io_device_get_driver"));
        QVERIFY(list);
        QCOMPARE(list(), list());
        QCOMPARE(list()[0], m_driver);
        QVERIFY(!list()[1]);
        QCOMPARE(m_driver->kind, 10);
        QCOMPARE(m_driver->version, 1);
        QCOMPARE(m_driver->reserved_op(), 0);
        QVERIFY(m_module->symbol("module_exit"));
        QVERIFY(!m_module->symbol("drv_exchange"));
    }

    void typeInfo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("info");
        typeInfoRows();
    }
    void typeInfo()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, info);
        int out[4] = {-7, -7, -7, -7};
        QCOMPARE(m_driver->get_type_info(type, &out[0], &out[1], &out[2], &out[3]), info.isEmpty() ? 0 : 1);
        const QList<int> untouched{-7, -7, -7, -7};
        QCOMPARE(QList<int>(out, out + 4), info.isEmpty() ? untouched : info);
    }

    void parseAddress_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("element");
        parseRows();
    }
    void parseAddress()
    {
        QFETCH(QString, area);
        QFETCH(QString, address);
        QFETCH(int, result);
        QFETCH(int, type);
        QFETCH(int, element);
        int outType = -7, outElement = -7;
        QCOMPARE(m_driver->parse_address(area.toLatin1().constData(), address.toLatin1().constData(), &outType,
                                         &outElement),
                 result);
        QCOMPARE(outType, type);
        QCOMPARE(outElement, element);
    }

    void checkArea_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("result");
        checkAreaRows();
    }
    void checkArea()
    {
        QFETCH(QString, area);
        QFETCH(QString, address);
        QFETCH(int, access);
        QFETCH(int, result);
        QByteArray a = address.toLatin1();
        QCOMPARE(m_driver->check_area(area.toLatin1().constData(), address.isNull() ? nullptr : a.constData(),
                                      "db.v", access),
                 result);
    }

    void frames_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("address");
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<std::vector<Bytes>>("requests");
        frameRows();
    }
    void frames()
    {
        QFETCH(bool, write);
        QFETCH(int, type);
        QFETCH(int, address);
        QFETCH(Bytes, data);
        QFETCH(std::vector<Bytes>, requests);

        int dataType = 0, size = 2, a = 0, b = 0;
        m_driver->get_type_info(type, &dataType, &size, &a, &b);
        auto bench = benchOf(m_station.c_str(), freshController(m_station.c_str()), kPatientMs);
        QCOMPARE(bench->opened(), 1);
        const int elements = int(data.size()) / size;
        QCOMPARE(write ? bench->write(type, address, elements, data.data())
                       : bench->read(type, address, elements, data.data()),
                 0);
        std::vector<Bytes> sent = bench->requests();
        QCOMPARE(sent.size(), requests.size());
        for (size_t i = 0; i < sent.size(); ++i)
            QCOMPARE(qba(sent[i]), qba(requests[i]));
    }

    void replies_data()
    {
        QTest::addColumn<std::vector<Chunk>>("answer");
        QTest::addColumn<int>("result");
        replyRows();
    }
    void replies()
    {
        QFETCH(std::vector<Chunk>, answer);
        QFETCH(int, result);

        auto bench = benchOf(m_station.c_str(), [&](const Bytes &) { return answer; });
        QCOMPARE(bench->opened(), 1);
        uint16_t value = 0x7777;
        QCOMPARE(bench->read(m_probe.type, m_probe.address, 1, &value), result);
        QCOMPARE(bench->requests().size(), size_t(1));
        QCOMPARE(value, result == 0 ? m_probe.value : uint16_t(0x7777));
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        refusedRows();
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, station);
        QFETCH(bool, write);
        QFETCH(int, type);
        QFETCH(int, address);
        QFETCH(int, count);
        QFETCH(int, result);

        QByteArray s = station.toLatin1();
        auto bench = benchOf(s.constData(), freshController(s.constData()), kPatientMs);
        QCOMPARE(bench->opened(), 1);
        std::vector<uint16_t> buffer(8192, 10000);
        QCOMPARE(write ? bench->write(type, address, count, buffer.data())
                       : bench->read(type, address, count, buffer.data()),
                 result);
        QVERIFY(bench->requests().empty());
        bench->close();
        QCOMPARE(bench->read(type, address, 1, buffer.data()), -1);
        QVERIFY(bench->requests().empty());
    }

private:
    std::string m_file;
    std::string m_keyword;
    Responder::FrameEnd m_end;
    ReplyProbe m_probe;
    std::string m_station;
    std::unique_ptr<LoadedModule> m_module;
    const io_device_driver *m_driver = nullptr;
};

} // namespace testkit

#endif
