#!/usr/bin/env python3
"""Writes the generated seeds of the binary formats and of the harnesses
whose inputs start with selector bytes, into fuzz/seeds/<harness>/.
The text formats are seeded from the test fixtures and samples through the
seed lists (fuzz/seeds/<harness>.list)."""
import os
import re
import struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
NEXT = b"#~next~#"


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def le16(v):
    return struct.pack("<H", v & 0xFFFF)


def be32(v):
    return struct.pack(">I", v)


def tag(t):
    return t.encode().ljust(16, b"\0")


def ctext(t):
    """A counted text with its NUL (the configuration files)."""
    t = t.encode() if isinstance(t, str) else t
    return le32(len(t) + 1) + t + b"\0"


def put(harness, name, data):
    d = os.path.join(here, harness)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def read(rel):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read()


# rtdb.bin: a database with a bit, a double, a string; an empty one.
block = bytes([0xA0]) + bytes(7) + struct.pack("<d", 2.5) + b"ab\0\0"
db = ctext("one") + bytes([1]) + le32(0) + le32(len(block)) + le32(1024) + le32(len(block)) + block
db += ctext("b") + bytes([1]) + le32(1) + bytes([3, 0]) + le32(0) + le32(3) + bytes([0xE0, 5, 0, 0])
db += ctext("d") + bytes([10]) + le32(0) + bytes([0]) + le32(8) + le32(8)
db += ctext("s") + bytes([11]) + le32(2) + bytes([0]) + b"ab" + le32(16) + le32(4)
db += le32(0xFFFFFFFF)
db += ctext("empty") + bytes([1]) + le32(0) * 3 + le32(0) + le32(0xFFFFFFFF)
put("rtdb_bin", "two-databases", tag("RTDB_1.0") + db)

# History data file 1.2: a short, a double, a string; a full and a change record.
cols = [("Temp", 4, 2, "Temperature"), ("Press", 10, 8, "Pressure"), ("Batch", 11, 8, "Batch")]


def htext(t):
    t = t.encode()
    return le32(len(t)) + t


head = tag("ZQHisdat1.2") + le32(len(cols)) + b"".join(le32(i) for i in range(len(cols)))
for name, typ, size, cap in cols:
    head += htext("rec." + name) + htext(name) + bytes([typ]) + le32(size) + htext(cap)
full = le16(-12) + struct.pack("<d", 1234.5) + b"AB".ljust(8, b"\0")
t0 = 1262304000
rec = le32(t0) + le32(5) + le16(1) + le16(len(full)) + full
change = le16(0) + le16(7)
rec += le32(t0 + 61) + le32(0) + le16(0) + le16(len(change)) + change
put("history_dat", "v12", head + rec)


# device.bin 1.4: a serial link with a device and two variables.
def pair(a, b=""):
    return ctext(a) + (ctext(b) if a else b"")


dev = tag("IODevice 1.4")
dev += ctext("COM1") + le32(1) + le32(2) + pair("") + pair("a", "b") + bytes([9]) + ctext("") + ctext("other") + ctext("serial")
dev += ctext("/dev/ttyS0") + le32(9600) + bytes([8, 1, 0])
dev += ctext("PLC1") + ctext("t1") + ctext("t2") + ctext("t3") + ctext("t4") + pair("x", "y") + pair("") + ctext("fx2n")
for v in ("M0", "D100"):
    dev += ctext(v) + ctext("addr") + pair("") + pair("p", "q") + bytes([3]) + le32(70000)
dev += le32(0xFFFFFFFF) + le32(0xFFFFFFFF)
dev += ctext("NET1") + le32(1) + le32(2) + pair("") + pair("a", "b") + bytes([9]) + ctext("COM1") + ctext("other") + ctext("tcpclient")
dev += ctext("192.168.1.5") + le16(502)
dev += ctext("PLC3") + ctext("t1") + ctext("t2") + ctext("t3") + ctext("t4") + pair("x", "y") + pair("") + ctext("fx2n")
dev += le32(0xFFFFFFFF) + le32(0xFFFFFFFF)
put("device_bin", "v14", dev)

# widgetfile.bin 1.04: a window with one widget.
wf = tag("WIDGET 1.04") + le32(0)
wf += ctext("main") + ctext("title") + le32(11) + le32(0x123456) + bytes([1]) + le32(800) + le32(480)
wf += ctext("main_w0") + ctext("pm_button")
wf += ctext("left") + bytes([6]) + le32(4) + b"\x0a\0\0\0"
wf += ctext("caption") + bytes([11]) + le32(3) + b"abc" + le32(0xFFFFFFFF)
wf += ctext("on click") + le32(0xFFFFFFFF) + le32(0xFFFFFFFF)
wf += le32(0xFFFFFFFF)
put("widgetfile_bin", "v104", wf)

# Monitor protocol: a polling cycle (blocks of 13, 5 and 64 bytes) and a
# rung state of 2 x 3 cells with the five bytes its length counts.
blocks = [bytes(range(13)), bytes(5), bytes(64)]
put("monitor_replies", "poll", b"\x00\x00\x00" + NEXT.join(b"\x01" + be32(len(b)) + b for b in blocks))
cells = bytes(36)
put("monitor_replies", "rung", b"\x01\x02\x03" + b"\x09" + be32(1 + 36 + 5) + b"\x00" + cells + bytes(5))
put("monitor_replies", "rung-missing", b"\x01\x02\x03" + b"\x09" + be32(1) + b"\x01")

# Panel services: one seed per operation.
model = b"ZQ-7000\0"
put("panel_service", "query", b"\x00" + b"\x01" + be32(len(model) + 4) + be32(len(model)) + model)
content = b"1.0.3\n"
put("panel_service", "get", b"\x01" + b"\x03" + be32(4) + be32(len(content)) + NEXT + content)
put("panel_service", "put", b"\x02" + b"\x02" + be32(1) + b"\x01" + NEXT + b"\x02" + be32(1) + b"\x01")
put("panel_service", "probe", b"\x03" + b"\x02" + be32(0))
values = b"".join(le32(v) for v in (65536, 30000, 35536, 2048, 15, 31))
put("panel_service", "monitor", b"\x04" + NEXT.join([b"\x01" + be32(24) + values] * 3))
put("panel_service", "clock", b"\x05" + b"\x07" + be32(1) + b"\x01")

# Drivers: a read of 4 elements at 0 of the first area, with a Modbus RTU
# reply, a Modbus TCP reply and an ASCII reply; the fuzzer finds the rest.
def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return struct.pack("<H", crc)


rtu = bytes([1, 3, 8, 0, 10, 0, 11, 1, 0, 255, 255])
pdu = bytes([3, 8, 0, 10, 0, 11, 1, 0, 255, 255])
op = b"\x00\x00\x00\x00\x03"
for drv in ("lg_cnet", "lg_loader", "melsec_fx1n", "melsec_fx2n", "melsec_q01", "melsec_q02", "memobus",
            "memobus_pm", "mewtocol", "omron_fins", "omron_hostlink", "vorda_rtu", "vorda_ascii", "vorda_tcp"):
    h = "driver_" + drv
    put(h, "rtu", op + rtu + crc16(rtu))
    put(h, "tcp", op + bytes([0, 1, 0, 0, 0, len(pdu) + 1, 1]) + pdu)
    lrc = (-sum(rtu)) & 0xFF
    put(h, "ascii", op + b":" + rtu.hex().upper().encode() + b"%02X" % lrc + b"\r\n")
    put(h, "ack", op + b"\x06" + NEXT + b"\x02" + b"0A0B0C0D" + b"\x03" + b"FF")
    put(h, "write", b"\x01\x00\x00\x00\x03" + b"\x06")

# The logic editor's project files: the selector byte, then the file.
put("ladder_project", "zqrun", b"\x00" + read("samples/demo/zqrun.xml"))
put("ladder_project", "rtdb", b"\x01" + read("samples/demo/rtdb.xml"))
put("ladder_project", "fbdtree", b"\x02" + read("designer/functionblocks/resources/fbdtree.xml"))

put("widgetclass_xml", "two", b'<?xml version="1.0" encoding="UTF-8"?>\n<widgetclasses>\n'
    b'  <widgetclass name="button" filename="pm_button"/>\n  <widgetclass name="switch1" filename="pm_switches"/>\n'
    b'</widgetclasses>\n')

# Widget routines: every class by its place in the order of loading, in a
# box reaching left of and above the window. "fresh": every property it asks
# for holds the value of a freshly made widget, then it is drawn, asked for
# a change, clicked, rebound and drawn; "names": every text names an item
# of the database and every number holds the bits that follow.
def widget_input(selector, box, stream, items=b"\x00\x00" * 4):
    """The class selector (a number, or a class name), the box, the
    database (items as given, the clock at 0, two empty log columns, no
    history), then the stream of script steps and property records."""
    head = bytes([selector]) if isinstance(selector, int) else b"\xff" + selector.encode() + b"\0"
    setup = items + bytes(3) + bytes(4) + bytes(1)
    return head + b"".join(le16(v) for v in box) + setup + stream


WIDGET_SCRIPT = b"\x00\x02\x03\x00\x03\x00\x03\x07\x00\x01\x00\x02\x00"
for index in range(72):
    put("widget_props", "class-%02d" % index, widget_input(index, (-15, -8, 144, 91), b"\x0f" * 48 + WIDGET_SCRIPT))
    put("widget_props", "names-%02d" % index,
        widget_input(index, (10, 20, 129, 99), b"\x01\x00\x01\x00" * 24 + WIDGET_SCRIPT))

# Driver addresses: one area of each kind per driver, read and written.
for index in range(12):
    for area, address in ((b"D", b"100"), (b"M", b"0"), (b"X", b"17"), (b"I", b"1.2.3"), (b"CIO_Bit", b"1015")):
        put("driver_addresses", "driver-%02d-%s" % (index, area.decode()), bytes([index, 0]) + area + b"\0" + address + b"\0db.x")


# The configuration generator: a project's device.xml, hmiwindow.xml and
# main.xml, parted by the separator (an empty part leaves the file out).
def cfggen_project(devices=b"", screens=b"", screen=b""):
    return NEXT.join([devices, screens, screen])


def cfggen_screen(widgets, encoding="UTF-8"):
    return ('<?xml version="1.0" encoding="%s"?>\n<hmiwidget>\n' % encoding).encode() + widgets + (
        b' <widget name="window" class="window">\n  <properties>\n'
        b'   <property name="left" type="short" value="0"/>\n   <property name="top" type="short" value="0"/>\n'
        b'   <property name="right" type="short" value="799"/>\n   <property name="bottom" type="short" value="479"/>\n'
        b'   <property name="bkcolor" type="ulong" value="16777215"/>\n  </properties>\n'
        b'  <dynamics/>\n  <events/>\n </widget>\n</hmiwidget>\n')


demo_screens = read("samples/demo/hmiwindow.xml")
put("cfggen_project", "demo", cfggen_project(read("samples/demo/device.xml"), demo_screens, read("samples/demo/main.xml")))
# The generator test's links: every link type, disabled devices and bindings, a slave link.
test_devices = re.search(rb'kDevices\[\] = R"\((.*?)\)";', read("tests/tools/launchers/tst_cfggen.cpp"), re.S).group(1)
put("cfggen_project", "test-links", cfggen_project(test_devices))
for name in ("allkinds", "window1"):
    put("cfggen_project", "screen-" + name,
        cfggen_project(b"", demo_screens, read("tests/formcore/screensupport/data/%s.hmi" % name)))
types = b"".join(b'   <property name="p%d" type="%s" value="%s"%s/>\n' % (i, t, v, b' length="%s"' % n if n else b"")
                 for i, (t, v, n) in enumerate([(b"bit", b"1", b""), (b"char", b"-5", b""), (b"uchar", b"255", b""),
                                                (b"short", b"-2", b""), (b"ushort", b"65535", b""),
                                                (b"long", b"-70000", b""), (b"ulong", b"4294967295", b""),
                                                (b"float", b"1.5", b""), (b"double", b"-2.25", b""),
                                                (b"string", b"Pump", b"8"), (b"string", b"Pumps", b"3"),
                                                (b"font", b"Sans,10", b""), (b"array", b"1,2,3", b"")]))
# A class the runtime core's tables do not hold takes every type word.
every_type = (b' <widget name="lamp" class="gadget">\n  <properties>\n' + types + b'  </properties>\n'
              b'  <dynamics>\n   <dynamic propname="bkcolor" expression="run" type="color_digit"/>\n  </dynamics>\n'
              b'  <events>\n   <event name="click"><![CDATA[set(a, 1);]]></event>\n  </events>\n </widget>\n')
two_screens = (b'<?xml version="1.0" encoding="UTF-8"?>\n<hmiwindow>\n'
               b'    <window name="main" caption="Main" filename="main.xml" display_on_startup="1" enable="1"/>\n'
               b'    <window name="again" caption="Again" filename="main.xml" display_on_startup="0" enable="0"/>\n'
               b'</hmiwindow>\n')
put("cfggen_project", "every-property-type", cfggen_project(b"", two_screens, cfggen_screen(every_type)))
gb_screens = demo_screens.replace(b'encoding="UTF-8"', b'encoding="GB2312"').replace(b"Main screen", "主画面".encode("gb2312"))
gb_widget = (b' <widget name="t" class="text">\n  <properties>\n   <property name="text" type="string" value="'
             + "水位".encode("gb2312") + b'" length="16"/>\n  </properties>\n  <dynamics/>\n  <events>\n'
             b'   <event name="click">' + "开".encode("gb2312") + b'</event>\n  </events>\n </widget>\n')
put("cfggen_project", "gb2312", cfggen_project(b"", gb_screens, cfggen_screen(gb_widget, "GB2312")))
nested = (b' <widget name="group" class="group">\n  <properties>\n   <property name="left" type="short" value="1"/>\n'
          b'   <widget name="inner" class="button">\n    <properties>\n'
          b'     <property name="top" type="short" value="2"/>\n    </properties>\n   </widget>\n  </properties>\n </widget>\n')
put("cfggen_project", "nested-widget", cfggen_project(b"", demo_screens, cfggen_screen(nested)))
# A bevel word that Switch2 does not declare, narrower than its routine
# reads it, beside a declared one; and a screen that is a FIFO.
bevel = (b' <widget name="pump" class="Switch2">\n  <properties>\n'
         b'   <property name="shadowwidth" type="ulong" value="2"/>\n'
         b'   <property name="btnshadowwidth" type="uchar" value="2"/>\n  </properties>\n </widget>\n')
put("cfggen_project", "undeclared-bevel-word", cfggen_project(b"", demo_screens, cfggen_screen(bevel)))
put("cfggen_project", "screen-fifo", cfggen_project(b"", demo_screens, b"#~fifo~#"))

# The look-up of bindings: the project's databases, the screen, device.xml,
# alarm.xml, history.xml, datalog.xml and the system's databases.
def binding_check(rtdb=b"", screen=b"", devices=b"", alarms=b"", history=b"", datalog=b"", system=b""):
    return NEXT.join([rtdb, screen, devices, alarms, history, datalog, system])


demo = [read("samples/demo/" + name) for name in
        ("rtdb.xml", "main.xml", "device.xml", "alarm.xml", "history.xml", "datalog.xml")]
system_rtdb = (b'<?xml version="1.0" encoding="UTF-8"?>\n<rtdbs>\n    <rtdb name="system" sync="0">\n'
               b'        <data name="LanguageID" type="ulong" length="4" init="0" description=""/>\n'
               b'    </rtdb>\n</rtdbs>')
put("binding_check", "demo", binding_check(*demo, system=system_rtdb))
put("binding_check", "renamed-database",
    binding_check(demo[0].replace(b'name="plant"', b'name="works"'), *demo[1:]))
gauges = (b' <widget name="g" class="Gauge">\n  <properties>\n'
          b'   <property name="varname" type="string" value="plant.gone"/>\n'
          b'   <property name="caption" type="string" value="x"/>\n  </properties>\n  <dynamics>\n'
          b'   <dynamic propname="caption" expression="(long2str2(($plant.level),4))" type="text_int">\n'
          b'    <type_params expression="$plant.level" int_width="4"/>\n   </dynamic>\n'
          b'   <dynamic propname="varname" expression="code" type="script">\n'
          b'    <code><![CDATA[return $system.LanguageID; // $plant.x\n]]></code>\n   </dynamic>\n  </dynamics>\n'
          b'  <events>\n   <event name="click"><![CDATA[$plant.gone = 1; msgbox("$plant.text", "", 0); '
          b'/* $plant.y */ $plant.tank.level = $\xe6\xb3\xb5.a;]]></event>\n  </events>\n </widget>\n')
analog = (b' <widget name="window" class="window">\n  <properties>\n'
          b'   <property name="bkcolor" type="ulong" value="255"/>\n'
          b'   <property name="statusvar" type="string" value="plant.pump"/>\n  </properties>\n  <dynamics>\n'
          b'   <dynamic propname="bkcolor" expression="" type="color_analog">\n'
          b'    <type_params expression="$plant.level" count="1" defaultcolor="0x0" limit_value0="$plant.limit" '
          b'color0="0xff"/>\n   </dynamic>\n  </dynamics>\n  <events/>\n </widget>\n')
every_kind_devices = demo[2].replace(b'status_var="" control_var="" enable="1" redundtype',
                                     b'status_var="system.LanguageID" control_var="plant.gone" enable="1" redundtype')
every_kind_devices = every_kind_devices.replace(b'dataname="plant.pump" status_var=""',
                                                b'dataname="plant.off" status_var="" enable="0"')
every_kind_alarms = demo[3].replace(
    b'</alarmgroup>',
    b'    <data dbname="plant" dataname="pump" priority="1" status_var="plant.ack">\n'
    b'            <Open enable_var="plant.on" value_var="" info="on" restore_info=""/>\n'
    b'            <Low enable_var="" value_var="plant.low" info="low" restore_info=""/>\n        </data>\n'
    b'        <data dbname="plant" dataname="unread"/>\n    </alarmgroup>')
every_kind_history = demo[4].replace(
    b'</logdata>',
    b'    <data dbname="plant" dataname="pump" type="vartrigger" trigvarname="plant.trigger" '
    b'queryvarname="system.LanguageID" description=""/>\n        </logdata>')
every_kind_logs = (b'<?xml version="1.0" encoding="UTF-8"?>\n<datalog>\n'
                   b'    <log name="L1" period="1000" period_var="" control_var="plant.pump" size="100" source="rtdb" '
                   b'dbname="plant"/>\n'
                   b'    <log name="L2" period="" period_var="plant.period" control_var="" size="50" '
                   b'source="rtdb_data">\n        <data dbname="plant" dataname="level"/>\n'
                   b'        <data dbname="works" dataname="level"/>\n    </log>\n</datalog>')
put("binding_check", "every-kind",
    binding_check(demo[0], b'<?xml version="1.0" encoding="UTF-8"?>\n<hmiwidget>\n' + gauges + analog + b'</hmiwidget>\n',
                  every_kind_devices, every_kind_alarms, every_kind_history, every_kind_logs, system_rtdb))
