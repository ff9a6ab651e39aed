#ifndef DEVICEFIXTURE_H
#define DEVICEFIXTURE_H

// The manager fixture of the record managers' tests (core, open project in
// a temporary directory, recorded messages, driven modal runs), with a
// real-time database editor that also offers the type filter, the database
// list and the variables' types, and the device manager's catalogue.

#include "devicedialog.h"
#include "managerfixture.h"
#include "rtdbeditoroperations.h"
#include "systemdeviceinfo.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>

class FilterRtdbManager : public QObject, public FakeRtdbManager, public RtdbEditorOperations
{
    Q_OBJECT
    Q_INTERFACES(RtdbEditorOperations)
public:
    QStringList databases;
    // "clear", "on" and "check <word>" in call order.
    QStringList filterCalls;
    // The device manager's keep-type-filter flag at each pick.
    QList<bool> keptFilter;

    // The variables' type keywords the device data check asks for.
    QHash<QString, QString> types;

    QStringList databaseNames() override { return databases; }
    QString dataTypeOf(const QString &name) override { return types.value(name); }
    void clearTypeFilters() override { filterCalls.append(QStringLiteral("clear")); }
    void setTypeFilterEnabled(bool on) override
    {
        filterCalls.append(on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void checkTypeFilter(const QString &word) override { filterCalls.append(QStringLiteral("check ") + word); }

    int execMode(int mode) override
    {
        const auto *devices = dynamic_cast<DeviceDialog *>(QHmiProject::getManager(QStringLiteral("equipment_manager")));
        keptFilter.append(devices && devices->keepTypeFilter());
        return FakeRtdbManager::execMode(mode);
    }
};

// The catalogue of the tests: a serial driver "mewtocol" with defaults,
// data types and products, a serial driver "plain" without any, and a TCP
// client driver.
inline const char *testCatalogue()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<iodevicedrivers>
  <link name="serial">
    <devicedriver name="mewtocol" description="Panasonic MEWTOCOL" filename="drv_mewtocol.dll">
      <defaultcof databit="7" stopbit="2" baud="19200" checksum="Odd" addr="05"/>
      <datatype name="DT" vartype="ushort,short"/>
      <datatype name="DT_LONG" vartype="ulong"/>
      <datatype name="R" vartype="bit"/>
      <products>
        <product_type name="FP0">
          <cfg_types><cfg_type code="1" display="C10"/><cfg_type code="2" display="C16"/></cfg_types>
        </product_type>
        <product_type name="FP-X"/>
      </products>
    </devicedriver>
    <devicedriver name="plain" description="Plain driver"><datatype name="W"/></devicedriver>
  </link>
  <link name="tcpclient">
    <devicedriver name="vorda" description="Modbus TCP">
      <defaultcof databit="5" stopbit="1" baud="300" checksum="Even" addr="09"/>
    </devicedriver>
  </link>
</iodevicedrivers>
)";
}

class DeviceFixture : public ManagerFixture
{
public:
    DeviceFixture()
    {
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::addManager(&devicesRtdb);
    }

    // Registers the window and reads the test catalogue (the window read
    // the program's own, which the tests do not have).
    void adopt(DeviceDialog *window)
    {
        QHmiProject::addManager(window);
        const QString path = filePath(QStringLiteral("iodevdrv.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qWarning("cannot write the catalogue");
        file.write(testCatalogue());
        file.close();
        if (!SystemDeviceInfo::instance()->readFile(path))
            qWarning("%s", qPrintable(SystemDeviceInfo::instance()->errorText()));
    }

    FilterRtdbManager devicesRtdb;
};

#endif // DEVICEFIXTURE_H
