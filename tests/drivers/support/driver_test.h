// The base of a driver module's test: loads the module as the runtime
// core loads it and checks its record, type information, address parser
// and area check from the rows the driver's own test adds. List this
// header among the test's sources so that it is run through moc.
#ifndef DRIVER_TEST_H
#define DRIVER_TEST_H

#include "driver_testkit.h"
#include "zqrun.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <string>

namespace testkit {

class DriverTest : public QObject
{
    Q_OBJECT

public:
    DriverTest(const char *moduleFile, const char *keyword) : m_file(moduleFile), m_keyword(keyword) {}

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

private:
    std::string m_file;
    std::string m_keyword;
    std::unique_ptr<LoadedModule> m_module;
    const io_device_driver *m_driver = nullptr;
};

} // namespace testkit

#endif
