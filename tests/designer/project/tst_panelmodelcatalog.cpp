/*
 * Feeds small XML documents to the catalogue reader and checks which elements become models, how
 * attributes turn into numbers and flags, and what remains when the input is broken or missing.
 * Most tests hand a document to read(), which wraps it in a memory buffer, and inspect the
 * returned list. The lookup and missing-file tests work on the global catalogue instead, which
 * must be filled before a search and is emptied after every test.
 */
#include "panelmodelcatalog.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtTest/QtTest>

namespace {

QList<PanelModelInfo> read(const QByteArray &document)
{
    // QBuffer wants a pointer to an array it may change, so the constant argument is copied. The
    // copy has to outlive the buffer, hence its place before it.
    QByteArray bytes = document;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return readPanelModelCatalog(&buffer);
}

QStringList names(const QList<PanelModelInfo> &models)
{
    QStringList result;
    for (const PanelModelInfo &info : models)
        result.append(info.name);
    return result;
}

} // namespace

class TestPanelModelCatalog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { panelModelCatalog.clear(); }

    void readsEveryField();
    void whichElementsAreModels_data();
    void whichElementsAreModels();
    void numbersAndFlags_data();
    void numbersAndFlags();
    void findPanelModelTakesFirstExactName();
    void missingFileLeavesCatalogueEmpty();
};

void TestPanelModelCatalog::readsEveryField()
{
    // Covers both ways to write an element, closed in itself and with an end tag, and an attribute
    // the reader does not know, which must do no harm. The flags alternate, so two swapped fields
    // would be noticed.
    const QList<PanelModelInfo> models = read(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<hmidevices>\n"
            "  <hmidevice name=\"ZQ-1070\" hminame=\"zq1070t\" screen_width=\"800\" screen_height=\"480\""
            " has_cfcard=\"1\" ladder=\"0\" fbd=\"1\" external_c=\"0\" redundancy=\"1\" vendor=\"ignored\"/>\n"
            "  <hmidevice name=\"ZQ-1500\" hminame=\"zq1500\" screen_width=\"1024\" screen_height=\"768\""
            " has_cfcard=\"0\" ladder=\"1\" fbd=\"0\" external_c=\"1\" redundancy=\"0\"></hmidevice>\n"
            "</hmidevices>\n");
    QCOMPARE(models.size(), 2);
    const PanelModelInfo &a = models.at(0);
    QCOMPARE(a.name, QStringLiteral("ZQ-1070"));
    QCOMPARE(a.hminame, QStringLiteral("zq1070t"));
    QCOMPARE(a.screen_width, 800);
    QCOMPARE(a.screen_height, 480);
    QVERIFY(a.has_cfcard && !a.ladder && a.fbd && !a.external_c && a.redundancy);
    const PanelModelInfo &b = models.at(1);
    QCOMPARE(b.name, QStringLiteral("ZQ-1500"));
    QCOMPARE(b.screen_width, 1024);
    QVERIFY(!b.has_cfcard && b.ladder && !b.fbd && b.external_c && !b.redundancy);
}

void TestPanelModelCatalog::whichElementsAreModels_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("models");
    // A model counts only inside an hmidevices element; here it sits directly under another one.
    QTest::newRow("no hmidevices element")
            << QByteArray("<config><hmidevice name=\"A\"/></config>") << QStringList();
    QTest::newRow("nested deeper, other elements skipped")
            << QByteArray("<a><b><hmidevices><other name=\"X\"/><hmidevice name=\"A\"/></hmidevices></b></a>")
            << QStringList{ QStringLiteral("A") };
    // The end of one list does not end the reading, and models of later lists are appended in
    // document order.
    QTest::newRow("two lists")
            << QByteArray("<a><hmidevices><hmidevice name=\"A\"/></hmidevices>"
                          "<hmidevices><hmidevice name=\"B\"/></hmidevices></a>")
            << QStringList{ QStringLiteral("A"), QStringLiteral("B") };
    // Even a line break between the tags is text. B was already taken from its start tag and
    // stays, but C after it is lost, so catalogue files must keep their models empty.
    QTest::newRow("text inside a model ends the list")
            << QByteArray("<hmidevices><hmidevice name=\"A\"/><hmidevice name=\"B\">\n</hmidevice>"
                          "<hmidevice name=\"C\"/></hmidevices>")
            << QStringList{ QStringLiteral("A"), QStringLiteral("B") };
    // The inner element ends the list as well: neither B nor the following C is read.
    QTest::newRow("nested model is not read")
            << QByteArray("<hmidevices><hmidevice name=\"A\"><hmidevice name=\"B\"/></hmidevice>"
                          "<hmidevice name=\"C\"/></hmidevices>")
            << QStringList{ QStringLiteral("A") };
    QTest::newRow("duplicates stay")
            << QByteArray("<hmidevices><hmidevice name=\"A\" hminame=\"1\"/><hmidevice name=\"A\" hminame=\"2\"/></hmidevices>")
            << QStringList{ QStringLiteral("A"), QStringLiteral("A") };
    // Models read before the syntax error are returned, so a short list is no proof of a sound
    // file.
    QTest::newRow("malformed keeps what came before")
            << QByteArray("<hmidevices><hmidevice name=\"A\"/><hmidevice name=\"B\"/><hmidevice name=</hmidevices>")
            << QStringList{ QStringLiteral("A"), QStringLiteral("B") };
}

void TestPanelModelCatalog::whichElementsAreModels()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, models);
    QCOMPARE(names(read(document)), models);
}

void TestPanelModelCatalog::numbersAndFlags_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ladder");
    QTest::newRow("numbers") << QByteArray("screen_width=\"640\" ladder=\"1\"") << 640 << true;
    // Flags are read as numbers, and any value other than 0 sets them. "yes" is not a number,
    // gives 0 and leaves the flag clear.
    QTest::newRow("not a number") << QByteArray("screen_width=\"abc\" ladder=\"yes\"") << 0 << false;
    // The width is taken over without a range check, so -1 comes through as it stands.
    QTest::newRow("flag 2 is set") << QByteArray("screen_width=\"-1\" ladder=\"2\"") << -1 << true;
    QTest::newRow("missing") << QByteArray() << 0 << false;
}

void TestPanelModelCatalog::numbersAndFlags()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, width);
    QFETCH(bool, ladder);
    const QList<PanelModelInfo> models = read("<hmidevices><hmidevice name=\"M\" " + attributes + "/></hmidevices>");
    QCOMPARE(models.size(), 1);
    QCOMPARE(models.at(0).screen_width, width);
    QCOMPARE(models.at(0).ladder, ladder);
    // The row never gives a height or these two flags, so they must come out as 0 and false rather
    // than undefined.
    QCOMPARE(models.at(0).screen_height, 0);
    QVERIFY(!models.at(0).has_cfcard && !models.at(0).redundancy);
}

void TestPanelModelCatalog::findPanelModelTakesFirstExactName()
{
    panelModelCatalog = read("<hmidevices><hmidevice name=\"ZQ-A\" hminame=\"first\"/>"
                             "<hmidevice name=\"ZQ-B\"/><hmidevice name=\"ZQ-A\" hminame=\"second\"/></hmidevices>");
    // Copies of a QList share their data until one is accessed for writing, which makes that one
    // move to storage of its own. The lookup therefore has to read without detaching, or the
    // pointers it hands out would not match the catalogue's records.
    const QList<PanelModelInfo> copy = panelModelCatalog; // a copy must not move the records
    const PanelModelInfo *found = findPanelModel(QStringLiteral("ZQ-A"));
    QVERIFY(found);
    QCOMPARE(found->hminame, QStringLiteral("first"));
    QCOMPARE(findPanelModel(QStringLiteral("ZQ-A")), found);
    // at() reads without detaching, so the address compared is that of the shared record.
    QCOMPARE(found, &panelModelCatalog.at(0));
    // The case of the letters counts, and an empty name finds nothing.
    QVERIFY(!findPanelModel(QStringLiteral("zq-a")));
    QVERIFY(!findPanelModel(QString()));
    QCOMPARE(copy.size(), 3);
}

void TestPanelModelCatalog::missingFileLeavesCatalogueEmpty()
{
    // The test program's folder has no "config/hmidevice.xml".
    const QString fileName = QCoreApplication::applicationDirPath() + QLatin1String("/config/hmidevice.xml");
    // Makes sure of the precondition: with a file there, the warning expected below would not
    // come.
    QVERIFY(!QFile::exists(fileName));
    // Must be announced before the call. The test also fails if the warning never comes, so this
    // checks the message too. The outer quotes are there because QDebug puts a QString in quotes
    // when it prints it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QLatin1Char('"') + QStringLiteral("The file %1 could not be opened.").arg(fileName) + QLatin1Char('"')));
    loadPanelModelCatalog();
    QVERIFY(panelModelCatalog.isEmpty());
    // A lookup in an empty catalogue gives null rather than failing.
    QVERIFY(!findPanelModel(QStringLiteral("ZQ-A")));
}

QTEST_GUILESS_MAIN(TestPanelModelCatalog)
#include "tst_panelmodelcatalog.moc"
