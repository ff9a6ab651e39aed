// The function-block catalogue "config/fbdtree.xml" and a project's block
// list with its file "fbd.xml".

#include "blockfixture.h"

#include <QtTest/QtTest>

namespace {

// The line that save() puts before the root element; the expected file texts start with it.
const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

// Tests two readers that meet in the block list: the catalogue gives each kind of block a group
// and an entry position, and the list looks these positions up when it loads a project's blocks.
// Slots ending in "_data" supply the rows for the slot of the same name.
class TestFunctionBlockFiles : public QObject
{
    Q_OBJECT

private slots:
    void fixtureCatalogue();
    void installedCatalogue();
    void catalogue_data();
    void catalogue();
    void writtenFile();
    void readBack_data();
    void readBack();
    void readErrors_data();
    void readErrors();
    void unwritableFile();
};

void TestFunctionBlockFiles::fixtureCatalogue()
{
    // Created before the reading, so that messages shown by it are recorded in the fixture; an
    // empty texts() then means that nothing was reported.
    ManagerFixture fixture;
    FunctionBlockCatalog catalog;
    catalog.read(fixtureCatalog(), nullptr);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(describe(catalog),
             QStringList({ "Compare: compare_fbd/system.GT/Greater than(IN1,IN2,OUT) | "
                           "compare_fbd/system.LT/Less than(IN1,IN2,OUT)",
                           "Control: timer_fbd//On delay(IN,PT) | "
                           "pid_fbd/pid.standard/PID(SP,PV,AV,MAXOUT,MINOUT,MV,KP,TI,TD,TS,AM,PN)" }));
    // Positions count from 0, group first: (1, 1) is the second entry of "Control". That group has
    // two entries and the catalogue two groups, so (1, 2) and (2, 0) are each one past the end and
    // give null, as does a negative group.
    QVERIFY(catalog.entry(1, 1));
    QCOMPARE(catalog.entry(1, 1)->type, QStringLiteral("pid_fbd"));
    QVERIFY(!catalog.entry(1, 2));
    QVERIFY(!catalog.entry(2, 0));
    QVERIFY(!catalog.entry(-1, 0));
}

// Reads the catalogue in the program's own config folder. Its content is not compared, only its
// shape: at least one group, no group without entries, and a type and parameters for each entry.
void TestFunctionBlockFiles::installedCatalogue()
{
    ManagerFixture fixture;
    FunctionBlockCatalog catalog;
    catalog.read(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/config/fbdtree.xml"), nullptr);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QVERIFY(!catalog.groups.isEmpty());
    for (const FunctionBlockGroup &group : catalog.groups) {
        // The macro leaves the test at the first failure, so the group name in the message tells
        // where to look.
        QVERIFY2(!group.entries.isEmpty(), qPrintable(group.name));
        for (const FunctionBlockEntry &entry : group.entries)
            QVERIFY2(!entry.type.isEmpty() && !entry.params.isEmpty(), qPrintable(entry.description));
    }
}

void TestFunctionBlockFiles::catalogue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("message");

    // Element names are matched with their case, so "FBD" and "FbdGroup" are skipped. "doc" is
    // skipped with its content, which keeps its "hidden" parameter out, while B and C after it are
    // still read. The group with an empty name stays as an empty line.
    QTest::newRow("entry without subtype, other elements skipped")
            << QByteArray("<fbdtree><fbdgroup name=\"G\"><fbd type=\"t\" description=\"D\"><param name=\"A\"/>"
                          "<doc><param name=\"hidden\"/></doc><param name=\"B\"/><param name=\"C\"/></fbd>"
                          "<FBD type=\"hidden\"/></fbdgroup><FbdGroup name=\"hidden\"/><fbdgroup name=\"\"/>"
                          "</fbdtree>")
            << QStringList { "G: t//D(A,B,C)", ": " } << QString();
    // Blocks refer to the catalogue by position, so a faulty element is emptied and not removed.
    // The nameless group loses its entry "x", and the typeless entry loses its subtype,
    // description and parameter, but "t" remains entry 1 of group 1.
    QTest::newRow("nameless group and typeless entry keep their places")
            << QByteArray("<fbdtree><fbdgroup><fbd type=\"x\"/></fbdgroup><fbdgroup name=\"G\">"
                          "<fbd subtype=\"s\" description=\"d\"><param name=\"P\"/></fbd><fbd type=\"t\"/>"
                          "</fbdgroup></fbdtree>")
            << QStringList { ": ", "G: //() | t//()" } << QString();
    // An entry holds at most twelve parameters; the thirteenth is dropped without a message.
    QTest::newRow("more than twelve parameters") << QByteArray(
            "<fbdtree><fbdgroup name=\"G\"><fbd type=\"t\"><param name=\"1\"/><param name=\"2\"/><param name=\"3\"/>"
            "<param name=\"4\"/><param name=\"5\"/><param name=\"6\"/><param name=\"7\"/><param name=\"8\"/>"
            "<param name=\"9\"/><param name=\"10\"/><param name=\"11\"/><param name=\"12\"/><param name=\"13\"/>"
            "</fbd></fbdgroup></fbdtree>")
                                                 << QStringList { "G: t//(1,2,3,4,5,6,7,8,9,10,11,12)" } << QString();
    // Column 19 is the end of the root's start tag, which is 19 characters long. Nothing below a
    // wrong root is read.
    QTest::newRow("wrong root") << QByteArray("<fbdgroup name=\"G\"><fbd type=\"t\"/></fbdgroup>") << QStringList()
                                << QString("Failed to parse file %1 at line 1, column 19: Not a function block file!");
    // The expected message stops before the column number, as the test compares only the beginning
    // of the text.
    QTest::newRow("malformed: what was read stays")
            << QByteArray("<fbdtree><fbdgroup name=\"G\"><fbd type=\"t\"><param name=\"A\"/><param")
            << QStringList { "G: t//(A)" } << QString("Failed to parse file %1 at line 1, column ");
}

void TestFunctionBlockFiles::catalogue()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, groups);
    QFETCH(QString, message);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("fbdtree.xml", file));
    FunctionBlockCatalog catalog;
    catalog.read(fixture.filePath("fbdtree.xml"), nullptr);
    QCOMPARE(describe(catalog), groups);
    if (message.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList());
    } else {
        // A failed reading shows exactly one message, however much was read before it.
        QCOMPARE(fixture.gui->shown.size(), 1);
        QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
        // The message names the file ("%1") and the place.
        QVERIFY2(fixture.gui->shown.first().text.startsWith(message.arg(fixture.filePath("fbdtree.xml"))),
                 qPrintable(fixture.gui->shown.first().text));
        QVERIFY(fixture.gui->shown.first().text.size() > QStringLiteral("Failed to parse file").size());
    }

    // A missing catalogue is one message and no groups.
    fixture.gui->shown.clear();
    // The recorded messages were cleared just before, or the parse error of the row would be
    // counted together with the one expected here.
    FunctionBlockCatalog missing;
    missing.read(fixture.filePath("none.xml"), nullptr);
    QCOMPARE(fixture.gui->texts(), QStringList { "Can't find file!\nCan't open file: " + fixture.filePath("none.xml")
                                                 + ": No such file or directory" });
    QVERIFY(missing.groups.isEmpty());
}

// Compares the saved file character by character, then loads it to show which values come back
// changed.
void TestFunctionBlockFiles::writtenFile()
{
    ManagerFixture fixture;
    FunctionBlockCatalog catalog;
    catalog.read(fixtureCatalog(), nullptr);
    // The list is given a pointer to the catalogue, which is declared first and therefore
    // destroyed after the list.
    UserBlockRecord list(fixture.dir.path(), nullptr, &catalog);
    QVERIFY(list.save());
    // A list without blocks still writes a file, with an empty root element.
    QCOMPARE(QString::fromUtf8(fixture.readFile("fbd.xml")), QLatin1String(Declaration) + "<fblocks/>");

    // The constructor enters the block in the list it is given, so the result is not kept here.
    // This block covers the defaults and the splitting: its empty enable variable is written as
    // system.Logic_True, "compare_fbd" is shortened to "compare", and "db.b.c" is split at the
    // first dot into "db" and "b.c".
    new BlockRecord(&list, QStringLiteral("cmp"), 0, 1, QString(), { "db.a", "db.b.c", "" }, { "IN1", "IN2", "OUT" },
                    QStringLiteral("compare_fbd"), QStringLiteral("system.LT"));
    // The name needs escaping in XML, the empty subtype writes no "TYPE" parameter, and "plain"
    // has no dot, so all of it becomes the "dbname".
    new BlockRecord(&list, QStringLiteral("t<1>"), 1, 0, QStringLiteral("db.run"), { "plain", "db.pt" },
                    { "IN", "PT" }, QStringLiteral("timer_fbd"), QString());
    QVERIFY(list.save());
    QCOMPARE(QString::fromUtf8(fixture.readFile("fbd.xml")),
             QLatin1String(Declaration)
                     + QStringLiteral(
                             "<fblocks>\n"
                             "    <fbd name=\"cmp\" blockname=\"compare\">\n"
                             "        <param name=\"EN\" dbname=\"system\" varname=\"Logic_True\"/>\n"
                             "        <param name=\"TYPE\" dbname=\"system\" varname=\"LT\"/>\n"
                             "        <param name=\"IN1\" dbname=\"db\" varname=\"a\"/>\n"
                             "        <param name=\"IN2\" dbname=\"db\" varname=\"b.c\"/>\n"
                             "        <param name=\"OUT\" dbname=\"\" varname=\"\"/>\n"
                             "    </fbd>\n"
                             "    <fbd name=\"t&lt;1&gt;\" blockname=\"timer_fbd\">\n"
                             "        <param name=\"EN\" dbname=\"db\" varname=\"run\"/>\n"
                             "        <param name=\"IN\" dbname=\"plain\" varname=\"\"/>\n"
                             "        <param name=\"PT\" dbname=\"db\" varname=\"pt\"/>\n"
                             "    </fbd>\n"
                             "</fblocks>"));

    // Read back: the enable default and the joined references, the
    // catalogue positions found again.
    UserBlockRecord again(fixture.dir.path(), nullptr, &catalog);
    QVERIFY(again.load());
    // References are joined with a dot even if a part is empty, so "plain" returns as "plain." and
    // the empty reference as ".". The positions 0,1 and 1,0 are not in the file; they are found
    // through type and subtype.
    QCOMPARE(describe(&again),
             QStringList({ "cmp 0,1 system.Logic_True compare_fbd system.LT: IN1=db.a;IN2=db.b.c;OUT=.",
                           "t<1> 1,0 db.run timer_fbd : IN=plain.;PT=db.pt" }));
    QVERIFY(again.errorString.isEmpty());
}

void TestFunctionBlockFiles::readBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("blocks");

    // "EN" and "TYPE" are recognised by name wherever they stand and are left out of the ordinary
    // parameters, so only SP and PV remain. An "EN" without attributes gives ".", not the default
    // that save() writes for an empty enable variable.
    QTest::newRow("EN and TYPE anywhere, param in any case")
            << QByteArray("<fblocks><fbd blockname=\"pid_fbd\" name=\"p\"><PARAM name=\"SP\" varname=\"sp\" dbname=\"d\"/>"
                          "<param name=\"TYPE\" dbname=\"pid\" varname=\"standard\"/><Param name=\"EN\"/>"
                          "<param name=\"PV\"/></fbd></fblocks>")
            << QStringList { "p 1,1 . pid_fbd pid.standard: SP=d.sp;PV=." };
    // A kind the catalogue lacks is kept and placed at 0,0, the same position as the real
    // "compare" entry for system.GT. The position alone therefore does not prove that a block is
    // known. The shared name merges nothing.
    QTest::newRow("unknown kind at 0,0, two blocks of one name")
            << QByteArray("<fblocks><fbd name=\"a\" blockname=\"gone\"><param name=\"EN\" dbname=\"d\" varname=\"e\"/></fbd>"
                          "<fbd name=\"a\" blockname=\"compare\"><param name=\"TYPE\" dbname=\"system\" varname=\"GT\"/>"
                          "<param name=\"EN\" dbname=\"d\"/></fbd></fblocks>")
            << QStringList { "a 0,0 d.e gone : ", "a 0,0 d. compare_fbd system.GT: " };
    // A subtype without "." keeps its text through a save and a load.
    QTest::newRow("subtype without a dot")
            << QByteArray("<fblocks><fbd name=\"s\" blockname=\"x\"><param name=\"TYPE\" dbname=\"plain\" varname=\"\"/>"
                          "<param name=\"EN\"/></fbd></fblocks>")
            << QStringList { "s 0,0 . x plain: " };
}

void TestFunctionBlockFiles::readBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, blocks);
    ManagerFixture fixture;
    FunctionBlockCatalog catalog;
    catalog.read(fixtureCatalog(), nullptr);
    QVERIFY(fixture.writeFile("fbd.xml", file));
    UserBlockRecord list(fixture.dir.path(), nullptr, &catalog);
    QVERIFY2(list.load(), qPrintable(list.errorString));
    QCOMPARE(describe(&list), blocks);

    // Saved and read again, the blocks are the same.
    QVERIFY(list.save());
    // A second list is used, so that what it describes can come only from the saved file.
    UserBlockRecord again(fixture.dir.path(), nullptr, &catalog);
    QVERIFY(again.load());
    QCOMPARE(describe(&again), blocks);
}

void TestFunctionBlockFiles::readErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("blocks");

    // Block elements must be in lower case, unlike "param". The first block was complete and
    // stays, hence a count of 1; column 15 is the end of the third line's "FBD" tag.
    QTest::newRow("block in capitals")
            << QByteArray("<fblocks>\n<fbd name=\"a\"/>\n<FBD name=\"b\"/></fblocks>")
            << QString("An error has occurred while reading the xml file %1 at line 3, column 15: Unexpected element <FBD>")
            << 1;
    // The message gives the name in lower case although the file has "Input". Column 31 is 9
    // characters for the root, 14 for the block and 8 for the child.
    QTest::newRow("other child of a block")
            << QByteArray("<fblocks><fbd name=\"a\"><Input/></fbd></fblocks>")
            << QString("An error has occurred while reading the xml file %1 at line 1, column 31: Unexpected element <input>")
            << 1;
    // The block is counted although its own attribute is refused, so a failed load can leave a
    // block that was read only in part.
    QTest::newRow("extra block attribute")
            << QByteArray("<fblocks><fbd name=\"a\" colour=\"red\"/></fblocks>")
            << QString("An error has occurred while reading the xml file %1 at line 1, column 37: "
                       "Unexpected attribute <colour>")
            << 1;
    QTest::newRow("extra param attribute")
            << QByteArray("<fblocks><fbd name=\"a\"><param name=\"EN\" value=\"1\"/></fbd></fblocks>")
            << QString("Unexpected attribute <value>") << 1;
    QTest::newRow("wrong root") << QByteArray("<blocks/>") << QString("Unexpected element <blocks>") << 0;
    // The column is left open and only the place in the file up to the line is compared.
    QTest::newRow("malformed") << QByteArray("<fblocks><fbd name=\"a\"></fblocks>")
                               << QString("An error has occurred while reading the xml file %1 at line 1, column ")
                               << 1;
}

void TestFunctionBlockFiles::readErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, blocks);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("fbd.xml", file));
    // No catalogue is given: these errors are found without one.
    UserBlockRecord list(fixture.dir.path());
    QVERIFY(!list.load());
    // The message names the file ("%1").
    if (error.contains(QLatin1String("%1")))
        error = error.arg(fixture.filePath("fbd.xml"));
    QVERIFY2(list.errorString.contains(error), qPrintable(list.errorString));
    // A failed load does not empty the list, so a caller has to heed the result of load() and not
    // the presence of blocks.
    QCOMPARE(list.blocks().size(), blocks);

    QVERIFY(QFile::remove(fixture.filePath("fbd.xml")));
    // A new list is used, so its error text cannot be left over from the load above.
    UserBlockRecord missing(fixture.dir.path());
    QVERIFY(!missing.load());
    QCOMPARE(missing.errorString,
             QStringLiteral("Can't open file: %1: No such file or directory").arg(fixture.filePath("fbd.xml")));
}

void TestFunctionBlockFiles::unwritableFile()
{
    ManagerFixture fixture;
    // A directory with the file's name makes opening fail whatever rights the user has; a
    // read-only file would not stop an administrator.
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("fbd.xml")));
    UserBlockRecord list(fixture.dir.path());
    new BlockRecord(&list, QStringLiteral("a"), 0, 0, QString(), {}, {}, QStringLiteral("t"), QString());
    QVERIFY(!list.save());
    QCOMPARE(list.errorString,
             QStringLiteral("Can't write file: %1: Filename refers to a directory").arg(fixture.filePath("fbd.xml")));
    // The failed save must leave what stood at the path as it was, neither removed nor replaced by
    // a file.
    QVERIFY(QFileInfo(fixture.filePath("fbd.xml")).isDir());
}

QTEST_MAIN(TestFunctionBlockFiles)
#include "tst_functionblockfiles.moc"
