// Create Package, driven through the real dialog with the widget plug-ins
// and the installation's tools, on screens that give a widget a property
// its class does not declare though a routine reads it as a 32-bit word:
// under every narrower type word the package is refused, naming each one,
// the package made before is set aside and Download sends nothing; the
// same widgets holding every property their classes declare are packed,
// and the widget file the package carries holds exactly those.

#include "downloaddialog.h"
#include "downloadthread.h"
#include "modcollect.h"
#include "transferfixture.h"
#include "zqrun.h"

#include "../../widgets/support/undeclaredreads.h"

#include <algorithm>

namespace {

const int Slow = 60000;

const char kScreenList[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n"
    " <window name=\"main\" caption=\"Main\" filename=\"main.xml\" display_on_startup=\"1\" enable=\"1\"/>\n"
    "</hmiwindow>\n";

QByteArray element(const QByteArray &name, const QByteArray &type, const QByteArray &length, const QByteArray &value)
{
    QByteArray text = "   <property name=\"" + name + "\" type=\"" + type + "\"";
    if (!length.isEmpty())
        text += " length=\"" + length + "\"";
    return text + " value=\"" + QString::fromUtf8(value).toHtmlEscaped().toUtf8() + "\"/>\n";
}

// One widget per read, named w0, w1, ...: with `narrow`, each holds its
// undeclared property under that type word; without, every property its
// class declares, as a fresh widget of the class writes it.
QByteArray screen(const QList<undeclaredreads::Read> &reads, const undeclaredreads::Narrow *narrow)
{
    QByteArray widgets;
    for (int n = 0; n < reads.size(); ++n) {
        widgets += " <widget name=\"w" + QByteArray::number(n) + "\" class=\"" + reads[n].className
            + "\">\n  <properties>\n";
        if (narrow) {
            widgets += element("left", "short", {}, QByteArray::number(n));
            widgets += element(reads[n].name, narrow->type, narrow->length, narrow->value);
        } else {
            int count = 0;
            const zq_declared_prop_t *rows = zq_declared_class(reads[n].className.constData(), &count);
            for (int i = 0; i < count; ++i)
                widgets += element(rows[i].name, rows[i].type,
                                   rows[i].length > 0 ? QByteArray::number(rows[i].length) : QByteArray(),
                                   rows[i].value);
        }
        widgets += "  </properties>\n  <dynamics/>\n  <events/>\n </widget>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n" + widgets
        + " <widget name=\"window\" class=\"window\">\n  <properties>\n"
          "   <property name=\"right\" type=\"short\" value=\"799\"/>\n"
          "   <property name=\"bottom\" type=\"short\" value=\"479\"/>\n  </properties>\n </widget>\n</hmiwidget>\n";
}

} // namespace

class TestPackingUndeclared : public QObject
{
    Q_OBJECT

private slots:
    void refusedUnderEveryNarrowerType_data();
    void refusedUnderEveryNarrowerType();
    void packedWithoutThem();
};

void TestPackingUndeclared::refusedUnderEveryNarrowerType_data()
{
    QTest::addColumn<int>("narrow");
    const QList<undeclaredreads::Narrow> types = undeclaredreads::narrowerTypes();
    for (int t = 0; t < types.size(); ++t)
        QTest::addRow("%s", types[t].type) << t;
}

void TestPackingUndeclared::refusedUnderEveryNarrowerType()
{
    QFETCH(int, narrow);
    const QList<undeclaredreads::Read> reads = undeclaredreads::all();
    const undeclaredreads::Narrow type = undeclaredreads::narrowerTypes().at(narrow);

    TransferFixture fixture;
    fixture.usePlugins();
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")), kScreenList);
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("main.xml")), screen(reads, &type));
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    TransferFixture::writeFile(package, "package");

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");

    // Refused by the checks, as a property stored under another type word is.
    QVERIFY(checksEnded(&dialog));
    QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
    QCOMPARE(fixture.gui->texts(),
             QStringList { "Create package refused: the screens below hold properties that a panel would misread. "
                           "Open each screen in the designer, check what it says of them and save it." });
    QStringList listed = fixture.gui->shown[0].informative.split(QLatin1Char('\n'));
    QCOMPARE(listed.takeLast(), QStringLiteral("The package made before, download/zqupdate.zqp, is now "
                                               "download/zqupdate.zqp.bak: Download sends no package until one "
                                               "is made again."));
    QCOMPARE(listed.takeLast(), QString());
    QStringList expected;
    for (int n = 0; n < reads.size(); ++n)
        expected << QStringLiteral("main.xml (screen \"main\"): widget \"w%1\" (class %2), property \"%3\": the class "
                                   "has no such property")
                        .arg(n)
                        .arg(QString::fromLatin1(reads[n].className), QString::fromLatin1(reads[n].name));
    QCOMPARE(listed, expected);
    QVERIFY(!QFile::exists(package));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("widgetfile.bin"))));

    // Nothing is sent.
    fixture.gui->shown.clear();
    click(&dialog, "downloadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please make download package first!" });
    QVERIFY(!dialog.findChild<DownloadThread *>());
    QVERIFY(fixture.panel.events().empty());
}

void TestPackingUndeclared::packedWithoutThem()
{
    const QList<undeclaredreads::Read> reads = undeclaredreads::all();
    TransferFixture fixture;
    fixture.usePlugins();
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")), kScreenList);
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("main.xml")), screen(reads, nullptr));

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
    QVERIFY(TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))).startsWith("ZQP"));

    std::vector<modcollect::Window> windows;
    QVERIFY(modcollect::readWidgetFile(QFile::encodeName(fixture.projectFile(QStringLiteral("widgetfile.bin")))
                                           .toStdString(),
                                       windows));
    QCOMPARE(windows.size(), size_t(1));
    QCOMPARE(windows[0].widgets.size(), size_t(reads.size() + 1));
    // Every property the package carries is one its class takes, none of
    // them a name a routine reads undeclared.
    for (int n = 0; n < reads.size(); ++n) {
        const modcollect::Widget &widget = windows[0].widgets[size_t(n)];
        QCOMPARE(QByteArray::fromStdString(widget.className), reads[n].className);
        int count = 0;
        zq_declared_class(reads[n].className.constData(), &count);
        QCOMPARE(int(widget.properties.size()), count);
        for (const modcollect::Property &p : widget.properties) {
            const zq_declared_prop_t *row = zq_declared_find(widget.className.c_str(), p.name.c_str());
            QVERIFY2(row, p.name.c_str());
            // Each at the width of its declared type; a text with its
            // zero byte.
            if (zq_type_width(row->type) > 0)
                QCOMPARE(int(p.value.size()), zq_type_width(row->type));
            else
                QVERIFY(!p.value.empty());
        }
    }
}

QTEST_MAIN(TestPackingUndeclared)
#include "tst_packingundeclared.moc"
