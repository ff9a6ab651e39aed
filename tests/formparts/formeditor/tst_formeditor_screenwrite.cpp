// The text a form window writes for a screen stays what it was: the sample
// project's screen and a screen of every kind of widget the tests load (every
// property type word, the widgets that write some properties themselves,
// bindings of every form, event scripts, a container with a child, a widget
// of a class no plug-in provides, the window) give the files kept in data/;
// a large screen of many copies of the latter gives the copies of its text.

#include "formeditortest.h"
#include "testwidgets.h"

#include <QtCore/QFile>

using namespace fetest;

namespace {

// The environment variable PF_SOURCE_DIR must name the root of the source tree. Unset, it reads as
// empty and the result becomes "/samples/demo/main.xml", a path that normally does not exist, so
// readText() hands back an empty string and initTestCase() stops the run.
QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QLatin1Char('/') + relative;
}

// A file that cannot be opened and a file without content give the same empty string, so callers
// that need the text have to test for emptiness themselves.
QString readText(const QString &path)
{
    // Opened without the Text flag, so line ends come through as stored: a golden file with
    // carriage returns would differ from text written with plain newlines.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One copy of the widgets of every kind; "_%1" ends every name (the copy's
// number in three digits, so that the names' reserved lengths are alike).
const char kindsWidgets[] = R"( <widget name="rect_%1" class="rectangle">
  <properties>
   <property name="left" type="short" value="10"/>
   <property name="top" type="short" value="10"/>
   <property name="right" type="short" value="59"/>
   <property name="bottom" type="short" value="39"/>
   <property name="fillcolor" type="ulong" value="16711680"/>
   <property name="edgecolor" type="ulong" value="255"/>
   <property name="visible" type="uchar" value="1"/>
   <property name="flash" type="uchar" value="1"/>
   <property name="flashspeed" type="ulong" value="3"/>
   <property name="xoffset" type="short" value="-4"/>
  </properties>
  <dynamics>
   <dynamic propname="fillcolor" expression="(pump_on)?0xff:0xff00" type="color_digit"><type_params expression="pump_on" opencolor="0xff" closecolor="0xff00"/></dynamic>
   <dynamic propname="edgecolor" expression="x" type="color_analog"><type_params expression="level" count="2" defaultcolor="0x0" limit_value0="10" color0="0xff" limit_value1="90.5" color1="0xff0000"/></dynamic>
   <dynamic propname="visible" expression="level &gt; 3 &amp;&amp; run"/>
  </dynamics>
  <events>
   <event name="click"><![CDATA[$lamp = !$lamp;]]>&#13;<![CDATA[
if (a < b) { c = "]]]]><![CDATA[>"; }]]></event>
  </events>
 </widget>
 <widget name="text_%1" class="text">
  <properties>
   <property name="left" type="short" value="70"/>
   <property name="top" type="short" value="10"/>
   <property name="right" type="short" value="169"/>
   <property name="bottom" type="short" value="29"/>
   <property name="text" type="string" length="40" value="温度 &lt; 90 &amp; &quot;ok&quot;, 'x'"/>
   <property name="color" type="ulong" value="197121"/>
   <property name="fontsize" type="ulong" value="24"/>
  </properties>
  <dynamics>
   <dynamic propname="text" expression="tank.level" type="text_int"><type_params expression="tank.level" int_width="4"/></dynamic>
  </dynamics>
 </widget>
 <widget name="button_%1" class="button">
  <properties>
   <property name="left" type="short" value="180"/>
   <property name="top" type="short" value="10"/>
   <property name="right" type="short" value="259"/>
   <property name="bottom" type="short" value="39"/>
   <property name="caption" type="string" length="12" value="Start"/>
   <property name="security_level" type="ushort" value="3"/>
  </properties>
  <dynamics>
   <dynamic propname="caption" expression="code" type="script"><code><![CDATA[return run ? "Stop" : "Start";]]></code></dynamic>
  </dynamics>
  <events>
   <event name="click"><![CDATA[run = 1;]]></event>
   <event name="buttonup"><![CDATA[run = 0;]]></event>
  </events>
 </widget>
 <widget name="line_%1" class="line">
  <properties>
   <property name="left" type="short" value="10"/>
   <property name="top" type="short" value="50"/>
   <property name="right" type="short" value="109"/>
   <property name="bottom" type="short" value="52"/>
   <property name="style" type="ulong" value="2"/>
   <property name="linewidth" type="ulong" value="3"/>
  </properties>
 </widget>
 <widget name="ellipse_%1" class="ellipse">
  <properties>
   <property name="left" type="short" value="120"/>
   <property name="top" type="short" value="50"/>
   <property name="right" type="short" value="159"/>
   <property name="bottom" type="short" value="89"/>
  </properties>
 </widget>
 <widget name="multi_%1" class="MultilineText">
  <properties>
   <property name="left" type="short" value="10"/>
   <property name="top" type="short" value="100"/>
   <property name="right" type="short" value="109"/>
   <property name="bottom" type="short" value="149"/>
   <property name="multilinetext" type="string" length="20" value="&lt;b&gt;two&lt;/b&gt;&lt;br&gt;lines"/>
  </properties>
 </widget>
 <widget name="bmp_%1" class="bmptext">
  <properties>
   <property name="left" type="short" value="120"/>
   <property name="top" type="short" value="100"/>
   <property name="right" type="short" value="219"/>
   <property name="bottom" type="short" value="129"/>
   <property name="index" type="uchar" value="2"/>
  </properties>
 </widget>
 <widget name="bar_%1" class="BarGraph">
  <properties>
   <property name="left" type="short" value="230"/>
   <property name="top" type="short" value="50"/>
   <property name="right" type="short" value="269"/>
   <property name="bottom" type="short" value="199"/>
   <property name="varname1" type="string" value="plant.level"/>
   <property name="up_limit" type="float" value="100.5"/>
   <property name="down_limit" type="float" value="-0.1"/>
  </properties>
 </widget>
 <widget name="xy_%1" class="xycurve">
  <properties>
   <property name="left" type="short" value="280"/>
   <property name="top" type="short" value="50"/>
   <property name="right" type="short" value="379"/>
   <property name="bottom" type="short" value="149"/>
  </properties>
 </widget>
 <widget name="led_%1" class="digitled">
  <properties>
   <property name="left" type="short" value="280"/>
   <property name="top" type="short" value="160"/>
   <property name="right" type="short" value="339"/>
   <property name="bottom" type="short" value="189"/>
  </properties>
 </widget>
 <widget name="gauge_%1" class="TestGauge">
  <properties>
   <property name="left" type="short" value="10"/>
   <property name="top" type="short" value="160"/>
   <property name="right" type="short" value="89"/>
   <property name="bottom" type="short" value="199"/>
   <property name="mode" type="uchar" value="3"/>
   <property name="caption" type="string" length="24" value="gauge"/>
  </properties>
  <dynamics>
   <dynamic propname="caption" expression="flow" type="text_double"><type_params expression="flow" int_width="5" dec_width="2"/></dynamic>
  </dynamics>
 </widget>
 <widget name="panel_%1" class="TestPanel">
  <properties>
   <property name="left" type="short" value="100"/>
   <property name="top" type="short" value="160"/>
   <property name="right" type="short" value="199"/>
   <property name="bottom" type="short" value="219"/>
   <widget name="inner_%1" class="rectangle">
    <properties>
     <property name="left" type="short" value="2"/>
     <property name="top" type="short" value="2"/>
     <property name="right" type="short" value="21"/>
     <property name="bottom" type="short" value="21"/>
     <property name="fillcolor" type="ulong" value="65280"/>
    </properties>
    <dynamics>
     <dynamic propname="fillcolor" expression="(alarm)?0xff:0x0" type="color_digit"><type_params expression="alarm" opencolor="0xff" closecolor="0x0"/></dynamic>
    </dynamics>
   </widget>
  </properties>
 </widget>
 <widget name="legacy_%1" class="LegacyMeter">
  <properties>
   <property name="left" type="short" value="200"/>
   <property name="top" type="short" value="210"/>
   <property name="right" type="short" value="259"/>
   <property name="bottom" type="short" value="239"/>
   <property name="name" type="string" length="11" value="legacy_%1"/>
   <property name="maximum" type="float" value="2.5"/>
  </properties>
  <dynamics>
   <dynamic propname="maximum" expression="limit"/>
  </dynamics>
  <events>
   <event name="onclick"><![CDATA[level = level + 1;]]></event>
  </events>
 </widget>
)";

// Holds no "%1" marker, because a screen has one window however many copies stand before it. Right
// 399 and bottom 299, counted from 0, span 400 by 300 pixels, the size that written() passes to
// newForm().
const char kindsWindow[] = R"( <widget name="window" class="window">
  <properties>
   <property name="left" type="short" value="0"/>
   <property name="top" type="short" value="0"/>
   <property name="right" type="short" value="399"/>
   <property name="bottom" type="short" value="299"/>
   <property name="bkcolor" type="ulong" value="12632256"/>
   <property name="statusvar" type="string" length="16" value="plant.state"/>
  </properties>
  <dynamics>
   <dynamic propname="bkcolor" expression="(alarm_on)?0xff:0x0" type="color_digit"><type_params expression="alarm_on" opencolor="0xff" closecolor="0x0"/></dynamic>
  </dynamics>
  <events>
   <event name="open"><![CDATA[count = 0;]]></event>
   <event name="close"><![CDATA[count = -1;]]></event>
  </events>
 </widget>
)";

// The screen text of `copies` copies of the widgets of every kind.
QString kindsScreen(int copies)
{
    // The window goes in after the last copy. largeScreenIsWrittenAsItsCopies() relies on this
    // order when it cuts the golden text at the window's tag and repeats what stands before it.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n");
    // One arg() call fills each "_%1" of the copy, including the one in the "name" property of the
    // legacy widget. Width 3 with "0" as fill turns 0 into "_000" and 37 into "_037"; from 1000
    // on, a number would take four digits and the names would no longer be equally long.
    for (int i = 0; i < copies; ++i)
        xml += QString::fromUtf8(kindsWidgets).arg(i, 3, 10, QLatin1Char('0'));
    return xml + QString::fromUtf8(kindsWindow) + QStringLiteral("</hmiwidget>\n");
}

// The first line where the two texts differ, for a readable failure.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(QLatin1Char('\n')), e = expected.split(QLatin1Char('\n'));
    // Runs to the end of the longer text; value() gives an empty string past the end of the
    // shorter list, so a cut-off text is reported as an empty line against the expected one. Two
    // texts that differ in no more than a final newline yield an empty message, since the extra
    // list element is empty as well.
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            // The line number goes in first, as i + 1 to count from one. The two lines follow in a
            // single arg() call that replaces both markers in one pass, so a "%3" inside the
            // screen text is not taken for a marker.
            return QStringLiteral("line %1:\n  written  %2\n  expected %3")
                .arg(i + 1)
                .arg(a.value(i), e.value(i))
                .toUtf8();
        }
    }
    return QByteArray();
}

// The contents of a form window holding the screen text.
QString written(Editor &e, const QString &screen)
{
    // The form is 400 by 300 for each screen given, the large one included. The text is taken into
    // a string of its own before the form is deleted, and the delete lets the same Editor open the
    // next screen without the former one still being there.
    FormWindow *fw = e.newForm(screen, QSize(400, 300));
    const QString text = fw->contents();
    delete fw;
    return text;
}

} // namespace

// Golden files cover the sample and one copy of each kind of widget. The test of 120 copies
// derives its expectation from the same kinds.hmi, so an intended change of the written form means
// renewing the two golden files and no third one.
class ScreenWriteTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before the other tests and skips them if it fails, so a wrong PF_SOURCE_DIR
    // shows up here as one clear message.
    void initTestCase()
    {
        QVERIFY2(!readText(sourcePath(QStringLiteral("samples/demo/main.xml"))).isEmpty(), "no sample screen");
    }

    void screenIsWrittenAsBefore_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("golden");
        QTest::newRow("sample screen") << readText(sourcePath(QStringLiteral("samples/demo/main.xml")))
                                       << QStringLiteral("main.hmi");
        // kindsScreen(1) names its widgets with the suffix "_000"; kinds.hmi has to carry the same
        // suffix, which the large screen test later replaces.
        QTest::newRow("every kind") << kindsScreen(1) << QStringLiteral("kinds.hmi");
    }

    void screenIsWrittenAsBefore()
    {
        QFETCH(QString, screen);
        QFETCH(QString, golden);
        Editor e;
        // This first pass reads the given XML, the one at the end reads what the first produced; a
        // difference there would mean that loading and saving alters a screen that is already in
        // the written form.
        const QString text = written(e, screen);
        const QString expected = readText(sourcePath(QStringLiteral("tests/formparts/formeditor/data/") + golden));
        QVERIFY(!expected.isEmpty());
        QVERIFY2(text == expected, firstDifference(text, expected).constData());
        // Read back, the text writes the same text again.
        QCOMPARE(written(e, text), text);
    }

    // Each copy is written as the one copy is, in the order of the file.
    void largeScreenIsWrittenAsItsCopies()
    {
        const int copies = 120;
        const QString one = readText(sourcePath(QStringLiteral("tests/formparts/formeditor/data/kinds.hmi")));
        const QString head = QStringLiteral("<hmiwidget>\n");
        const qsizetype start = one.indexOf(head) + head.size();
        const qsizetype window = one.indexOf(QStringLiteral(" <widget name=\"window\""));
        // A missing head line makes indexOf() return -1 and start 11, which is below the head's 12
        // characters; a head line at the very top gives exactly 12 and fails too, since something
        // has to precede it. The second half catches a missing window tag, also -1. An unreadable
        // golden file fails here as well.
        QVERIFY(start > head.size() && window > start);
        const QString copy = one.mid(start, window - start);
        QString expected = one.left(start);
        // replace() changes the string it is called on, so it works on a fresh QString(copy) each
        // time. For i = 37 each "_000" becomes "_037"; no other text among the widgets may contain
        // "_000", or it would be renumbered as well.
        for (int i = 0; i < copies; ++i)
            expected += QString(copy).replace(QStringLiteral("_000"), QStringLiteral("_%1").arg(i, 3, 10, QLatin1Char('0')));
        expected += one.mid(window);

        Editor e;
        const QString text = written(e, kindsScreen(copies));
        QVERIFY2(text == expected, firstDifference(text, expected).constData());
    }
};

QTEST_MAIN(ScreenWriteTest)
#include "tst_formeditor_screenwrite.moc"
