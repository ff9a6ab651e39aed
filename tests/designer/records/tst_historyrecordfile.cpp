/*
 * Checks how a set of history records is saved to "history.xml" and loaded again, down to the
 * exact bytes of the file and the exact text of its errors. Records attach themselves to the set,
 * and entries to their record, through the parent given to the constructor, so the tests build
 * data without an add call. fillSample() and sampleFile hold the same data as objects and as a
 * file, which lets writing and reading be tested apart. describe() flattens a set into strings, so
 * that one comparison covers all the values and their order.
 */
#include "historymodel.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Gives "<missing>" when the file can't be opened, so a failed comparison shows the difference
// between no file and an empty one.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces what the file held, since WriteOnly truncates. The file is closed when the local QFile
// goes, so its bytes are on hand for a reader as soon as this returns.
bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // write() returns the count of bytes taken, or -1 on failure, so a partial write counts as
    // failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every record with its values and entries, one line per record.
QStringList describe(const UserHistoryRecord &records)
{
    QStringList lines;
    for (const HistoryRecord *record : records.records()) {
        // An entry becomes seven fields joined by six slashes, and unset values stay visible as
        // empty fields. An entry with nothing but its key "x.z" reads "x.z//////".
        QStringList entries;
        for (const HistoryData *entry : record->entries())
            entries.append(QStringList { entry->key(), entry->type, entry->periodvalue, entry->changevalue,
                                         entry->trigvarname, entry->queryvarname, entry->description }
                                   .join(QLatin1Char('/')));
        // The ": " is added even when there are no entries, so a record without any ends in a
        // colon and a space, as in "b|||||0|: ".
        lines.append(QStringList { record->name, record->period, record->path, record->remaindays,
                                   record->indexperiod, QString::number(record->autodelete),
                                   record->diskfreespace }
                             .join(QLatin1Char('|'))
                     + QLatin1String(": ") + entries.join(QLatin1Char(';')));
    }
    return lines;
}

// The set owns the records and a record owns its entries, so nothing here is deleted by hand. The
// order of creation is the order expected in the file.
void fillSample(UserHistoryRecord &records)
{
    auto *boiler = new HistoryRecord(&records, QStringLiteral("Boiler"), QStringLiteral("500"), QStringLiteral("cfcard"),
                                     QStringLiteral("2.5"), QStringLiteral("600"), 1, QString());
    // The "9" and "x.y" belong to other saving modes and must not reach the file, where a "period"
    // entry has just its periodvalue. The "<1>" in the description makes the writer escape it as
    // "&lt;1&gt;".
    new HistoryData(QStringLiteral("plant"), QStringLiteral("t1"), QStringLiteral("period"), QStringLiteral("0x1F"),
                    QStringLiteral("9"), QStringLiteral("x.y"), QStringLiteral("plant.q"), QStringLiteral("Temp <1>"), boiler);
    new HistoryData(QStringLiteral("plant"), QStringLiteral("t2"), QStringLiteral("change"), QString(),
                    QStringLiteral("0.5"), QString(), QString(), QString(), boiler);
    new HistoryData(QStringLiteral("plant"), QStringLiteral("t3"), QStringLiteral("vartrigger"), QStringLiteral("7"),
                    QString(), QStringLiteral("plant.trig"), QString(), QStringLiteral("d"), boiler);
    // "odd" is none of the three saving modes used above, so "1", "2" and "3" are all left out,
    // yet the entry itself is still written.
    new HistoryData(QStringLiteral("plant"), QStringLiteral("t4"), QStringLiteral("odd"), QStringLiteral("1"),
                    QStringLiteral("2"), QStringLiteral("3"), QString(), QString(), boiler);
    new HistoryRecord(&records, QStringLiteral("Empty"), QStringLiteral("1000"), QStringLiteral("flash"),
                      QStringLiteral("1"), QStringLiteral("600"), 0, QStringLiteral("2048"));
}

// Compared byte for byte, so indentation, attribute order and the lack of a final line break all
// matter. An empty queryvarname, description or diskfreespace is written as "", while the value of
// another saving mode is omitted altogether.
const char sampleFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<zqhistory>\n"
        "    <historydb name=\"Boiler\" period=\"500\" path=\"cfcard\" remaindays=\"2.5\" indexperiod=\"600\" autodelete=\"1\" diskfreespace=\"\">\n"
        "        <logdata>\n"
        "            <data dbname=\"plant\" dataname=\"t1\" type=\"period\" periodvalue=\"0x1F\" queryvarname=\"plant.q\" description=\"Temp &lt;1&gt;\"/>\n"
        "            <data dbname=\"plant\" dataname=\"t2\" type=\"change\" changevalue=\"0.5\" queryvarname=\"\" description=\"\"/>\n"
        "            <data dbname=\"plant\" dataname=\"t3\" type=\"vartrigger\" trigvarname=\"plant.trig\" queryvarname=\"\" description=\"d\"/>\n"
        "            <data dbname=\"plant\" dataname=\"t4\" type=\"odd\" queryvarname=\"\" description=\"\"/>\n"
        "        </logdata>\n"
        "    </historydb>\n"
        "    <historydb name=\"Empty\" period=\"1000\" path=\"flash\" remaindays=\"1\" indexperiod=\"600\" autodelete=\"0\" diskfreespace=\"2048\">\n"
        "        <logdata/>\n"
        "    </historydb>\n"
        "</zqhistory>";

} // namespace

// Qt Test runs the private slots as tests and takes the rows of readingFiles() from the slot with
// "_data" added to its name. The tests share no members, so they can run alone or in any order.
class TestHistoryRecordFile : public QObject
{
    Q_OBJECT

private slots:
    void writesGoldenFiles();
    void readsBackWhatWasWritten();
    void readingFiles_data();
    void readingFiles();
    void missingAndUnwritableFiles();
    void findsRecordsByExactName();
};

void TestHistoryRecordFile::writesGoldenFiles()
{
    QTemporaryDir dir;
    UserHistoryRecord empty(dir.path());
    QVERIFY(empty.writeFile());
    // A set without records is still a valid file: the root alone, closed in one tag.
    QCOMPARE(readAll(empty.fileName()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zqhistory/>"));

    // Uses the same directory and so the same file as the empty set. The comparison below
    // therefore also shows that writing replaces the earlier content.
    UserHistoryRecord records(dir.path());
    fillSample(records);
    QVERIFY(records.writeFile());
    QCOMPARE(records.fileName(), dir.path() + QStringLiteral("/history.xml"));
    QCOMPARE(readAll(records.fileName()), QByteArray(sampleFile));
}

void TestHistoryRecordFile::readsBackWhatWasWritten()
{
    QTemporaryDir dir;
    // Reads the fixed sample and not the output of writeFile(), so matching mistakes in writer and
    // reader can't cancel each other out.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("history.xml")), sampleFile));
    UserHistoryRecord records(dir.path());
    QVERIFY2(records.readFile(), qPrintable(records.errorString()));
    // Each entry keeps only the value of its saving mode.
    const QStringList expected {
        QStringLiteral("Boiler|500|cfcard|2.5|600|1|: plant.t1/period/0x1F///plant.q/Temp <1>;plant.t2/change//0.5///;"
                       "plant.t3/vartrigger///plant.trig//d;plant.t4/odd/////"),
        QStringLiteral("Empty|1000|flash|1|600|0|2048: "),
    };
    // The "9" and "x.y" that fillSample() gives t1 are absent here, as the file doesn't carry
    // them: "plant.t1/period/0x1F///plant.q/Temp <1>". The escaped description comes back as plain
    // text.
    QCOMPARE(describe(records), expected);

    UserHistoryRecord empty(dir.path());
    QVERIFY(writeAll(empty.fileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zqhistory/>"));
    QVERIFY(empty.readFile());
    QVERIFY(empty.records().isEmpty());
}

void TestHistoryRecordFile::readingFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("records");

    // "%path" for the file's name.
    const auto at = [](int line, int column, const char *text) {
        return QStringLiteral("An error has occurred while reading the xml file %path at line %1, column %2: %3")
                .arg(line).arg(column).arg(QLatin1String(text));
    };
    // Below a record, element names match in any letter case, and so does the type, which keeps
    // its spelling. An autodelete of "7" counts as 1 and "yes" as 0.
    QTest::newRow("names in other letter case")
            << QByteArray("<zqhistory>\n<historydb name=\"a\" autodelete=\"7\">\n<LogData>\n"
                          "<DATA dbname=\"x\" dataname=\"y\" type=\"Period\" periodvalue=\"5\"/>\n</LogData>\n</historydb>\n"
                          "<historydb name=\"A\" autodelete=\"yes\"/>\n</zqhistory>\n")
            << QString()
            << QStringList { "a|||||1|: x.y/Period/5////", "A|||||0|: " };
    // Entries are also taken directly under a record, without <logdata> around them. An entry
    // without a type is kept with empty values.
    QTest::newRow("no white space, no logdata")
            << QByteArray("<zqhistory><historydb name=\"a\"><data dbname=\"x\" dataname=\"y\" type=\"change\" changevalue=\"1\"/>"
                          "<data dbname=\"x\" dataname=\"z\"/></historydb><historydb name=\"b\"><logdata/></historydb></zqhistory>")
            << QString()
            << QStringList { "a|||||0|: x.y/change//1///;x.z//////", "b|||||0|: " };
    // The root must match exactly. The column is counted at the end of the tag: "<ZQHistory/>" has
    // 12 characters.
    QTest::newRow("root in other letter case")
            << QByteArray("<?xml version=\"1.0\"?>\n<ZQHistory/>\n")
            << at(2, 12, "Unexpected element <ZQHistory>") << QStringList();
    QTest::newRow("record in other letter case")
            << QByteArray("<zqhistory>\n    <HistoryDB name=\"a\"/>\n</zqhistory>\n")
            << at(2, 25, "Unexpected element <HistoryDB>") << QStringList();
    // The remaining attributes of the element are still read after the unexpected one, so period
    // is 5. The error then ends the reading, and record "b" never appears.
    QTest::newRow("unexpected attribute of a record")
            << QByteArray("<zqhistory>\n<historydb name=\"a\" colour=\"red\" period=\"5\"/>\n<historydb name=\"b\"/>\n</zqhistory>\n")
            << at(2, 45, "Unexpected attribute <colour>")
            << QStringList { "a|5||||0|: " };
    QTest::newRow("unexpected attribute of an entry")
            << QByteArray("<zqhistory>\n<historydb name=\"a\">\n<logdata>\n<data dbname=\"x\" size=\"3\" dataname=\"y\"/>\n"
                          "</logdata>\n</historydb>\n</zqhistory>\n")
            << at(4, 40, "Unexpected attribute <size>")
            << QStringList { "a|||||0|: x.y//////" };
    // The record joins the set before its children are read, so it stays although one of them is
    // refused.
    QTest::newRow("unexpected element in a record")
            << QByteArray("<zqhistory>\n<historydb name=\"a\">\n<note/>\n</historydb>\n</zqhistory>\n")
            << at(3, 7, "Unexpected element <note>")
            << QStringList { "a|||||0|: " };
    QTest::newRow("unexpected element in logdata")
            << QByteArray("<zqhistory>\n<historydb name=\"a\">\n<logdata>\n<item/>\n</logdata>\n</historydb>\n</zqhistory>\n")
            << at(4, 7, "Unexpected element <item>")
            << QStringList { "a|||||0|: " };
    // The entry is likewise kept, and its key is "x." because the dataname is empty.
    QTest::newRow("element inside an entry")
            << QByteArray("<zqhistory>\n<historydb name=\"a\">\n<logdata>\n<data dbname=\"x\"><y/></data>\n</logdata>\n</historydb>\n</zqhistory>\n")
            << at(4, 21, "Unexpected element <y>")
            << QStringList { "a|||||0|: x.//////" };
    // Faults in the XML itself are reported in the same form, with line and column, as unexpected
    // names.
    QTest::newRow("malformed")
            << QByteArray("<zqhistory>\n<historydb name=\"a\">\n</zqhistory>\n")
            << at(3, 12, "Opening and ending tag mismatch.")
            << QStringList { "a|||||0|: " };
}

void TestHistoryRecordFile::readingFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QStringList, records);

    QTemporaryDir dir;
    UserHistoryRecord set(dir.path());
    QVERIFY(writeAll(set.fileName(), file));
    QCOMPARE(set.readFile(), error.isEmpty());
    // The directory is known only at run time, so the name is put in here. For a row without error
    // this also checks that errorString() is empty after success.
    QCOMPARE(set.errorString(), QString(error).replace(QStringLiteral("%path"), set.fileName()));
    // What was read before an error stays.
    QCOMPARE(describe(set), records);
}

void TestHistoryRecordFile::missingAndUnwritableFiles()
{
    QTemporaryDir dir;
    UserHistoryRecord missing(dir.path());
    QVERIFY(!missing.readFile());
    QCOMPARE(missing.errorString(), QStringLiteral("Can't open file: %1/history.xml: No such file or directory").arg(dir.path()));

    // This directory is never created, and writeFile() is expected to fail and not to create it.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    UserHistoryRecord unwritable(gone);
    new HistoryRecord(&unwritable, QStringLiteral("a"), QString(), QString(), QString(), QString(), 0, QString());
    QVERIFY(!unwritable.writeFile());
    QCOMPARE(unwritable.errorString(), QStringLiteral("Can't write file: %1/history.xml: No such file or directory").arg(gone));
}

void TestHistoryRecordFile::findsRecordsByExactName()
{
    // Nothing is read or written in this test, so the directory need not exist.
    UserHistoryRecord records(QStringLiteral("/nowhere"));
    auto *lower = new HistoryRecord(&records, QStringLiteral("log"), QString(), QString(), QString(), QString(), 0, QString());
    auto *upper = new HistoryRecord(&records, QStringLiteral("Log"), QString(), QString(), QString(), QString(), 0, QString());
    auto *again = new HistoryRecord(&records, QStringLiteral("log"), QString(), QString(), QString(), QString(), 0, QString());
    new QObject(&records); // not a record: skipped by every walk
    QCOMPARE(records.records().size(), 3);
    QCOMPARE(records.findRecord(QStringLiteral("Log")), upper);
    // Two records are named "log", and the one created first is found.
    QCOMPARE(records.findRecord(QStringLiteral("log")), lower);
    // The second argument is left out of the search, so the later record of the same name turns
    // up.
    QCOMPARE(records.findRecord(QStringLiteral("log"), lower), again);
    QCOMPARE(records.findRecord(QStringLiteral("LOG")), nullptr);

    // QPointer turns null when its object is destroyed, which shows that removeEntries() deletes
    // the entries at once and doesn't merely detach them.
    QPointer<HistoryData> entry = new HistoryData({}, {}, {}, {}, {}, {}, {}, {}, lower);
    lower->removeEntries();
    QVERIFY(entry.isNull());
    QVERIFY(lower->entries().isEmpty());
}

// The class is declared in a source file, so the moc output has to be included here for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestHistoryRecordFile)
#include "tst_historyrecordfile.moc"
