// The "vorda" module as the runtime core and the designer see it: exports,
// driver record, areas and addresses, opening and closing devices, and the
// requests it refuses before anything is sent.
#include "vorda_fixture.h"

using namespace vorda;
using testkit::Bytes;

// The module is loaded once, and its record serves every test through m_driver. Tests that need a
// link make their own Device, so none depends on what another left open.
class TestVordaRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportsAndRecord();
    void checkArea_data();
    void checkArea();
    void parseAddress_data();
    void parseAddress();
    void checkFollowsParser_data();
    void checkFollowsParser();
    void typeInfo_data();
    void typeInfo();
    void openRefuses_data();
    void openRefuses();
    void openAndCloseFreeEverything();
    void refusedBeforeSending_data();
    void refusedBeforeSending();

private:
    std::unique_ptr<testkit::LoadedModule> m_module;
    // Belongs to the loaded module and is not to be used once cleanupTestCase has reset m_module.
    const io_device_driver *m_driver = nullptr;
};

void TestVordaRecord::initTestCase()
{
    VORDA_LOAD_MODULE(m_module);
    // Found by name in the core's registry, so the module must be loaded first.
    m_driver = zq_driver_find("vorda");
}

void TestVordaRecord::cleanupTestCase()
{
    m_module.reset();
    // Unloading has to take the driver out of the registry as well, or the core would keep a
    // pointer into a module that is gone.
    QVERIFY(!zq_driver_find("vorda"));
}

void TestVordaRecord::exportsAndRecord()
{
    using ListFn = const io_device_driver *const *(*)(void);
    // symbol() hands back an untyped address, so the exported function's signature has to be
    // restated here and kept in step with the module's.
    auto list = reinterpret_cast<ListFn>(m_module->symbol("io_device_get_driver"));
    QVERIFY(list);
    QVERIFY(m_module->symbol("module_exit"));
    const io_device_driver *const *first = list();
    // Two calls must give the same list, which ends with a null pointer after its single entry.
    QCOMPARE(list(), first);
    QCOMPARE(first[0], m_driver);           // the record registered by module_init
    QVERIFY(!first[1]);
    QCOMPARE(m_driver->kind, 10);
    QCOMPARE(m_driver->version, 1);
    QCOMPARE(QByteArray(m_driver->name), QByteArray("vorda"));
    QCOMPARE(m_driver->reserved_op(), 0);
}

// access tells how a variable uses the address; the row names show 1 as cyclic read and 2 as
// cyclic write. The two rows for input 0.0.0 differ in nothing else, so the refusal of the second
// comes from the access alone.
void TestVordaRecord::checkArea_data()
{
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("access");
    QTest::addColumn<int>("valid");

    QTest::newRow("coil") << QByteArray("M") << QByteArray("0") << 2 << 1;
    QTest::newRow("register 65535") << QByteArray("MW") << QByteArray("65535") << 4 << 1;
    QTest::newRow("register 70000") << QByteArray("MW") << QByteArray("70000") << 1 << 0;
    QTest::newRow("negative") << QByteArray("M") << QByteArray("-1") << 1 << 0;
    // A null QByteArray, which checkArea() turns into a null pointer; it is not the same as an
    // empty text.
    QTest::newRow("no address") << QByteArray("M") << QByteArray() << 1 << 0;
    QTest::newRow("input, cyclic read") << QByteArray("I") << QByteArray("0.0.0") << 1 << 1;
    QTest::newRow("input, cyclic write") << QByteArray("I") << QByteArray("0.0.0") << 2 << 0;
    // A point is reached only through its dotted address, which the driver
    // parses; a plain number is refused by both.
    QTest::newRow("input, plain number") << QByteArray("I") << QByteArray("5") << 1 << 0;
    QTest::newRow("output, plain number") << QByteArray("Q") << QByteArray("0") << 4 << 0;
    QTest::newRow("input point text") << QByteArray("I") << QByteArray("1.2.3") << 1 << 1;
    QTest::newRow("output point text") << QByteArray("Q") << QByteArray("1.2.3") << 4 << 1;
    QTest::newRow("bad point text") << QByteArray("Q") << QByteArray("1.2") << 4 << 0;
    QTest::newRow("dotted text on registers") << QByteArray("MW") << QByteArray("1.2.3") << 1 << 0;
    QTest::newRow("unknown area") << QByteArray("X") << QByteArray("1") << 1 << 0;
    QTest::newRow("letter case") << QByteArray("mw") << QByteArray("1") << 1 << 0;
}

void TestVordaRecord::checkArea()
{
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, address);
    QFETCH(int, access);
    QFETCH(int, valid);
    // constData() gives a pointer to an empty string even for a null QByteArray, so the null case
    // has to be passed on explicitly.
    QCOMPARE(m_driver->check_area(area.constData(), address.isNull() ? nullptr : address.constData(), "db.var",
                                  access),
             valid);
}

// The area alone decides the type, which is stored even when the address is then refused; the
// element is stored on success only. An unknown area leaves both untouched.
void TestVordaRecord::parseAddress_data()
{
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("parsed");
    QTest::addColumn<int>("type");       // -7: left untouched
    QTest::addColumn<int>("element");    // -7: left untouched

    QTest::newRow("coil 100") << QByteArray("M") << QByteArray("100") << 1 << 1 << 100;
    QTest::newRow("register 0x10") << QByteArray("MW") << QByteArray("0x10") << 1 << 4 << 16;
    QTest::newRow("register 65535") << QByteArray("MW") << QByteArray("65535") << 1 << 4 << 65535;
    QTest::newRow("register 65536") << QByteArray("MW") << QByteArray("65536") << 0 << 4 << -7;
    QTest::newRow("register text") << QByteArray("MW") << QByteArray("ten") << 0 << 4 << -7;
    // The three parts become one number, a byte each: 1 * 65536 + 2 * 256 + 3 = 66051.
    QTest::newRow("input 1.2.3") << QByteArray("I") << QByteArray("1.2.3") << 1 << 2 << 66051;
    QTest::newRow("output ..5, empty parts") << QByteArray("Q") << QByteArray("..5") << 1 << 3 << 5;
    // Each part keeps its low 8 bits: 257 becomes 1 and 256 becomes 0, which leaves 0x010000. Such
    // an address is accepted, not refused.
    QTest::newRow("parts cut to a byte") << QByteArray("Q") << QByteArray("257.0.256") << 1 << 3 << 0x010000;
    QTest::newRow("two parts") << QByteArray("I") << QByteArray("1.2") << 0 << 2 << -7;
    QTest::newRow("four parts") << QByteArray("I") << QByteArray("1.2.3.4") << 0 << 2 << -7;
    QTest::newRow("first part too long") << QByteArray("I") << QByteArray("1234.5.6") << 0 << 2 << -7;
    QTest::newRow("not a number") << QByteArray("I") << QByteArray("1.x.3") << 0 << 2 << -7;
    QTest::newRow("unknown area") << QByteArray("Z") << QByteArray("1") << 0 << -7 << -7;
}

void TestVordaRecord::parseAddress()
{
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, address);
    QFETCH(int, parsed);
    QFETCH(int, type);
    QFETCH(int, element);
    // -7 is no type or element that the table expects from a successful parse, so a value still at
    // -7 was not written.
    int gotType = -7;
    int gotElement = -7;
    QCOMPARE(m_driver->parse_address(area.constData(), address.constData(), &gotType, &gotElement), parsed);
    QCOMPARE(gotType, type);
    QCOMPARE(gotElement, element);
}

// For reading, the designer's check accepts exactly what the parser
// accepts, every row of the parser's table.
void TestVordaRecord::checkFollowsParser_data()
{
    // Sharing the table keeps the two tests in step: a new parser row is tried on the check as
    // well. The type and element columns are simply not fetched there.
    parseAddress_data();
}

void TestVordaRecord::checkFollowsParser()
{
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, address);
    QFETCH(int, parsed);
    // Access 1 is used because writing has rules of its own: an input address that parses is still
    // refused for cyclic write.
    QCOMPARE(m_driver->check_area(area.constData(), address.constData(), "db.var", 1), parsed);
}

// The values are what get_type_info stores through its four pointers, in order. For an unknown
// type it returns 0 and must leave all four at -7.
void TestVordaRecord::typeInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("known");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("coils") << 1 << 1 << QList<int>{1, 1, 1, 1};
    QTest::newRow("input") << 2 << 1 << QList<int>{1, 1, 0, 0};
    QTest::newRow("output") << 3 << 1 << QList<int>{1, 1, 0, 0};
    QTest::newRow("registers") << 4 << 1 << QList<int>{5, 2, 1, 1};
    QTest::newRow("0") << 0 << 0 << QList<int>{-7, -7, -7, -7};
    QTest::newRow("5") << 5 << 0 << QList<int>{-7, -7, -7, -7};
}

void TestVordaRecord::typeInfo()
{
    QFETCH(int, type);
    QFETCH(int, known);
    QFETCH(QList<int>, values);
    int v[4] = {-7, -7, -7, -7};
    QCOMPARE(m_driver->get_type_info(type, &v[0], &v[1], &v[2], &v[3]), known);
    QCOMPARE((QList<int>{v[0], v[1], v[2], v[3]}), values);
}

// Station 255 is opened in the next test, so 256 is the first number above the range. The last row
// has a valid station and fails for its missing descriptor.
void TestVordaRecord::openRefuses_data()
{
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<bool>("withDescriptor");

    QTest::newRow("station 256") << QByteArray("256") << true;
    QTest::newRow("station -1") << QByteArray("-1") << true;
    QTest::newRow("station text") << QByteArray("one") << true;
    QTest::newRow("serial link without descriptor") << QByteArray("1") << false;
}

void TestVordaRecord::openRefuses()
{
    QFETCH(QByteArray, station);
    QFETCH(bool, withDescriptor);
    testkit::PtyPair pty;
    QVERIFY(pty.open());
    // Taken before the link is made, so that the link's own memory is part of the balance.
    long before = zq_mem_outstanding();
    Device d(zq_link_new_serial_fd("COM1", withDescriptor ? pty.master : -1, 100), station.constData());
    QCOMPARE(d.opened, 0);
    QVERIFY(!io_device_get_priv(d.device));
    // Checked while d still exists: a refused opening has to free what it took by itself and may
    // not leave it to the destructor.
    QCOMPARE(zq_mem_outstanding(), before);
}

void TestVordaRecord::openAndCloseFreeEverything()
{
    testkit::PtyPair pty;
    QVERIFY(pty.open());
    long before = zq_mem_outstanding();
    // Both parameter texts have to open and to free what they took, since each may set up a
    // different transport.
    for (const char *params : {"", "asc"}) {
        Device d(zq_link_new_serial_fd("COM1", pty.master, 100), "255", params);
        QCOMPARE(d.opened, 1);
        QVERIFY(io_device_get_priv(d.device));
        // Closed by hand, so that the private data and the memory can be checked while d is still
        // there. Its destructor then meets a device that is already closed.
        zq_device_close(d.device);
        QVERIFY(!io_device_get_priv(d.device));
        QCOMPARE(zq_mem_outstanding(), before);
        uint16_t value;
        QCOMPARE(d.read(Registers, 0, 1, &value), -1);      // closed
    }
    {
        // The test starts no server, so opening a TCP device must succeed without one. Nothing is
        // closed by hand here; leaving the block has to free everything.
        Device d(zq_link_new_tcp("eth0", "127.0.0.1", 1502, 100), "1");
        QCOMPARE(d.opened, 1);
    }
    QCOMPARE(zq_mem_outstanding(), before);
    // The link's descriptor is the core's: closing the devices left it open.
    QCOMPARE(::write(pty.master, "x", 1), ssize_t(1));
}

// Each request must be turned down by the driver itself. Registers and coils need a count of at
// least 1 and addresses from 0 to 65535; input and output points are handled one at a time, and
// inputs cannot be written.
void TestVordaRecord::refusedBeforeSending_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");

    QTest::newRow("read, count 0") << false << int(Registers) << 0 << 0;
    QTest::newRow("read, negative count") << false << int(Coils) << 0 << -3;
    // The start is valid, but ten registers from 65530 would end at 65539.
    QTest::newRow("read past 65535") << false << int(Registers) << 65530 << 10;
    QTest::newRow("read, address above 65535") << false << int(Coils) << 65536 << 1;
    QTest::newRow("read, negative address") << false << int(Registers) << -1 << 1;
    QTest::newRow("read, unknown area") << false << 9 << 0 << 1;
    // 0x010203 is the element number of the point 1.2.3, so the address is good and the count is
    // what gets refused.
    QTest::newRow("read input point, count 2") << false << int(Input) << 0x010203 << 2;
    QTest::newRow("read output point, count 0") << false << int(Output) << 0x010203 << 0;
    QTest::newRow("write, count 0") << true << int(Coils) << 0 << 0;
    QTest::newRow("write past 65535") << true << int(Coils) << 65535 << 2;
    QTest::newRow("write input point") << true << int(Input) << 0x010203 << 1;
    QTest::newRow("write output point, count 2") << true << int(Output) << 0x010203 << 2;
    QTest::newRow("write, unknown area") << true << 0 << 0 << 1;
}

void TestVordaRecord::refusedBeforeSending()
{
    QFETCH(bool, write);
    QFETCH(int, area);
    QFETCH(int, address);
    QFETCH(int, count);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    // Answers any request with one register holding 7. Had the refused call sent something, the
    // peer would have recorded it and the count below would be 2.
    testkit::Responder peer(pty.master, testkit::Responder::rtuRequestEnd, [](const Bytes &) {
        return std::vector<testkit::Chunk>{{testkit::withCrc({0x01, 0x03, 0x02, 0x00, 0x07}), 0}};
    });
    auto d = serialDevice(pty, 100);
    QCOMPARE(d->opened, 1);
    // One raw buffer serves both directions and both kinds of area. Its filling of 0x5C shows
    // afterwards whether a refused read stored anything.
    std::vector<uint8_t> buffer(64, 0x5C);
    int result = write ? d->write(area, address, count, buffer.data()) : d->read(area, address, count, buffer.data());
    QCOMPARE(result, -1);
    QCOMPARE(buffer, std::vector<uint8_t>(64, 0x5C));
    // The next request is the first the peer sees.
    uint16_t value = 0;
    // A valid read on the same device proves that the refusal left the link usable, and it gives
    // the peer the one request it should have seen.
    QCOMPARE(d->read(Registers, 0, 1, &value), 0);
    QCOMPARE(value, uint16_t(7));
    QCOMPARE(peer.requests().size(), size_t(1));
    QCOMPARE(qba(peer.requests().front()), qba(testkit::withCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01})));
}

QTEST_GUILESS_MAIN(TestVordaRecord)
#include "tst_vorda_record.moc"
