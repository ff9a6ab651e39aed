/*
 * Tests the tree of databases, groups and variables: saving it to rtdb.xml, loading it back,
 * searching it and coping with extreme nesting. The tree consists of QObjects owned by their
 * parents, so creating a node with a parent is what inserts it, and creation order is also the
 * order in the file. Expected trees are written as the short text that dump() makes of them. A
 * load that stops with an error keeps what it had read until then, and several tests depend on
 * this.
 */
#include "rtdbmodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// A compact picture of a tree: databases "name[sync]{...}", groups
// "name{...}", variables "name:type:length:init:description".
QString dump(const QObject *parent)
{
    // Calls itself for each level of nesting, so it is meant for small trees; the deep ones below
    // are measured with depthOf(). Objects of other classes are left out without a trace.
    QStringList parts;
    for (const QObject *child : parent->children()) {
        if (auto *database = qobject_cast<const RtdbDatabase *>(child))
            parts.append(database->name() + QLatin1Char('[') + QString::number(database->sync()) + QLatin1Char(']')
                         + QLatin1Char('{') + dump(database) + QLatin1Char('}'));
        else if (auto *group = qobject_cast<const RtdbGroup *>(child))
            parts.append(group->name() + QLatin1Char('{') + dump(group) + QLatin1Char('}'));
        else if (auto *data = qobject_cast<const RtdbData *>(child))
            parts.append(QStringList{ data->name(), data->type(), data->length(), data->init(), data->description() }
                                 .join(QLatin1Char(':')));
    }
    return parts.join(QLatin1Char(','));
}

// Returns false on a short write as well. The file is closed on return, so it can be loaded
// straight afterwards.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file reads as empty, so a comparison with expected content fails in both cases.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exact bytes of a saved tree: indented by four spaces, elements without children closed at
// once, and no line break after the last tag.
const char goldenFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rtdbs>\n"
        "    <rtdb name=\"plant\" sync=\"1\">\n"
        "        <data name=\"run\" type=\"bit\" length=\"1\" init=\"0\" description=\"Run &amp; &lt;stop&gt; &quot;A&quot;\"/>\n"
        "        <datagroup name=\"pumps\">\n"
        "            <data name=\"label\" type=\"string\" length=\"10\" init=\"\" description=\"\"/>\n"
        "            <datagroup name=\"inner\"/>\n"
        "        </datagroup>\n"
        "        <data name=\"speed\" type=\"float\" length=\"4\" init=\"0.0\" description=\"\u6e29\u5ea6\"/>\n"
        "    </rtdb>\n"
        "    <rtdb name=\"empty\" sync=\"0\"/>\n"
        "</rtdbs>";

// The same tree as goldenFile in the notation of dump(), with the escapes resolved. Empty fields
// leave their colons behind: label has neither init nor description and therefore ends in "10::".
const char goldenDump[] =
        "plant[1]{run:bit:1:0:Run & <stop> \"A\",pumps{label:string:10::,inner{}},speed:float:4:0.0:\u6e29\u5ea6},"
        "empty[0]{}";

} // namespace

// The UserDatabase in each test takes the directory from projectPath() and works on rtdb.xml in
// it.
class TestRtdbModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the object deletes the previous directory, so each test function and data row
        // starts without an rtdb.xml.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    void savesGoldenFile();
    void savesEmptyProject();
    void loadsGoldenFileBack();
    void loadErrors_data();
    void loadErrors();
    void loadAppendsAndKeepsTreeOnMissingFile();
    void saveFailureLeavesMessage();
    void findGroupAndData();
    void findDatabase();
    void systemDatabase();
    void nestingDepth_data();
    void nestingDepth();
    void deepTreeInMemory();

private:
    QString projectPath() const { return m_dir->path(); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestRtdbModel::savesGoldenFile()
{
    // On the stack as the root of the tree: its destructor deletes every node created below, which
    // is why none of the plain new expressions is paired with a delete.
    UserDatabase root(projectPath());
    auto *plant = new RtdbDatabase(&root, QStringLiteral("plant"), true);
    // The text before the parent argument has no counterpart in goldenFile: it is not stored in
    // rtdb.xml.
    new RtdbData(QStringLiteral("run"), QStringLiteral("bit"), QStringLiteral("1"), QStringLiteral("0"),
                 QStringLiteral("Run & <stop> \"A\""), QStringLiteral("link;dev;bit;g;M0;Cycle Read"), plant);
    auto *pumps = new RtdbGroup(plant, QStringLiteral("pumps"));
    new RtdbData(QStringLiteral("label"), QStringLiteral("string"), QStringLiteral("10"), QString(), QString(),
                 QString(), pumps);
    new RtdbGroup(pumps, QStringLiteral("inner"));
    new RtdbData(QStringLiteral("speed"), QStringLiteral("float"), QStringLiteral("4"), QStringLiteral("0.0"),
                 QStringLiteral("\u6e29\u5ea6"), QString(), plant);
    new QObject(plant); // not part of the database: skipped
    new RtdbDatabase(&root, QStringLiteral("empty"), false);
    QVERIFY2(root.save(), qPrintable(root.errorString()));
    QCOMPARE(QString::fromUtf8(readFile(projectPath() + QLatin1String("/rtdb.xml"))), QString::fromUtf8(goldenFile));
}

void TestRtdbModel::savesEmptyProject()
{
    UserDatabase root(projectPath());
    QVERIFY(root.save());
    // Without databases the root element is still written, so that the file can be loaded again as
    // an empty tree.
    QCOMPARE(readFile(projectPath() + QLatin1String("/rtdb.xml")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs/>"));
    UserDatabase back(projectPath());
    QVERIFY(back.load());
    QVERIFY(back.children().isEmpty());
}

void TestRtdbModel::loadsGoldenFileBack()
{
    QVERIFY(writeFile(projectPath() + QLatin1String("/rtdb.xml"), goldenFile));
    UserDatabase root(projectPath());
    QVERIFY2(root.load(), qPrintable(root.errorString()));
    QCOMPARE(dump(&root), QString::fromUtf8(goldenDump));
    QCOMPARE(root.databaseNames(), (QStringList{ QStringLiteral("plant"), QStringLiteral("empty") }));
    RtdbData *run = root.databases().at(0)->findData(QStringLiteral("run"));
    QVERIFY(run);
    // The file holds no binding, so a loaded variable starts with an empty one.
    QVERIFY(run->ioBinding().isEmpty());
    // Saved again, the file is the same.
    QVERIFY(root.save());
    QCOMPARE(QString::fromUtf8(readFile(projectPath() + QLatin1String("/rtdb.xml"))), QString::fromUtf8(goldenFile));
}

// tree is what must be left after the load, also when it fails: everything up to the offending
// place. Rows with an empty error either load or fail in the XML parser, whose own wording is not
// fixed here.
void TestRtdbModel::loadErrors_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("error"); // the reader's text; empty: not checked
    QTest::addColumn<QString>("tree");
    // The names rtdbs and rtdb must be in lower case, whereas elements inside a database are
    // accepted in any case, as a later row shows.
    QTest::newRow("root in capitals")
            << QByteArray("<RTDBS><rtdb name=\"d\"/></RTDBS>") << false << "Unexpected element <RTDBS>" << "";
    QTest::newRow("database element in capitals")
            << QByteArray("<rtdbs><rtdb name=\"a\"/><RTDB name=\"d\"/></rtdbs>") << false
            << "Unexpected element <RTDB>" << "a[0]{}";
    QTest::newRow("child names in any case")
            << QByteArray("<rtdbs><rtdb name=\"d\"><DataGroup name=\"g\"><DATA name=\"v\" type=\"bit\"/></DataGroup>"
                          "</rtdb></rtdbs>")
            << true << "" << "d[0]{g{v:bit:::}}";
    // The unknown attribute doesn't cut its element short: length comes after unit and is still
    // taken. Only then does reading stop, so the variable w is missing.
    QTest::newRow("unexpected data attribute")
            << QByteArray("<rtdbs><rtdb name=\"d\"><data name=\"v\" type=\"bit\" unit=\"m\" length=\"1\"/>"
                          "<data name=\"w\"/></rtdb></rtdbs>")
            << false << "Unexpected attribute <unit>" << "d[0]{v:bit:1::}";
    // Name and sync are taken although owner comes first, but the children of the database are no
    // longer read.
    QTest::newRow("unexpected database attribute")
            << QByteArray("<rtdbs><rtdb owner=\"x\" name=\"d\" sync=\"1\"><data name=\"v\"/></rtdb></rtdbs>")
            << false << "Unexpected attribute <owner>" << "d[1]{}";
    QTest::newRow("unexpected group attribute")
            << QByteArray("<rtdbs><rtdb name=\"d\"><datagroup name=\"g\" id=\"3\"/></rtdb></rtdbs>")
            << false << "Unexpected attribute <id>" << "d[0]{g{}}";
    // Names inside a database are put into lower case before they are compared, so the message
    // shows datalias instead of the spelling in the file.
    QTest::newRow("unknown element inside a group, lower-cased")
            << QByteArray("<rtdbs><rtdb name=\"d\"><datagroup name=\"g\"><data name=\"v\"/><DataLias/>"
                          "</datagroup></rtdb></rtdbs>")
            << false << "Unexpected element <datalias>" << "d[0]{g{v::::}}";
    // sync is read as a number, and anything but 0 sets it. Text that is no number counts as 0.
    QTest::newRow("sync 2 is set") << QByteArray("<rtdbs><rtdb name=\"d\" sync=\"2\"/></rtdbs>") << true << ""
                                   << "d[1]{}";
    QTest::newRow("sync text is clear") << QByteArray("<rtdbs><rtdb name=\"d\" sync=\"yes\"/></rtdbs>") << true
                                        << "" << "d[0]{}";
    QTest::newRow("malformed")
            << QByteArray("<rtdbs><rtdb name=\"d\"><data name=\"v\"/><data name=</rtdb></rtdbs>") << false << ""
            << "d[0]{v::::}";
    QTest::newRow("not xml") << QByteArray("plain text") << false << "" << "";
}

void TestRtdbModel::loadErrors()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, loads);
    QFETCH(QString, error);
    QFETCH(QString, tree);
    QVERIFY(writeFile(projectPath() + QLatin1String("/rtdb.xml"), document));
    UserDatabase root(projectPath());
    QCOMPARE(root.load(), loads);
    // Compared for successful and failed loads alike.
    QCOMPARE(dump(&root), tree);
    if (!loads) {
        // The message names the file and the place where its reading stopped.
        const QRegularExpression pattern(
                QStringLiteral("^An error has occurred while reading the xml file %1 at line \\d+, column \\d+: (.+)$")
                        .arg(QRegularExpression::escape(projectPath() + QLatin1String("/rtdb.xml"))));
        // Line and column may be any number; only their presence is checked. The path is escaped
        // because it may contain characters with a meaning in a pattern, if only the dot in
        // rtdb.xml.
        const QRegularExpressionMatch match = pattern.match(root.errorString());
        QVERIFY2(match.hasMatch(), qPrintable(root.errorString()));
        if (!error.isEmpty())
            QCOMPARE(match.captured(1), error);
    }
}

// load() adds to the tree instead of replacing it. Whoever wants a fresh tree needs a new
// UserDatabase.
void TestRtdbModel::loadAppendsAndKeepsTreeOnMissingFile()
{
    UserDatabase root(projectPath());
    new RtdbDatabase(&root, QStringLiteral("first"), false);
    // No file has been written yet, so this must fail without touching the database created in
    // memory.
    QVERIFY(!root.load());
    QCOMPARE(root.errorString(),
             QStringLiteral("Can't open file: %1/rtdb.xml: No such file or directory").arg(projectPath()));
    QCOMPARE(dump(&root), QStringLiteral("first[0]{}"));

    QVERIFY(writeFile(projectPath() + QLatin1String("/rtdb.xml"),
                      "<?xml version=\"1.0\"?>\n<rtdbs>\n  <rtdb name=\"second\" sync=\"1\"/>\n</rtdbs>\n"));
    QVERIFY(root.load());
    QCOMPARE(dump(&root), QStringLiteral("first[0]{},second[1]{}"));
}

// The directory does not exist and save() does not create it, but reports the system's reason
// after the file name.
void TestRtdbModel::saveFailureLeavesMessage()
{
    const QString missing = projectPath() + QLatin1String("/no/such/dir");
    UserDatabase root(missing);
    new RtdbDatabase(&root, QStringLiteral("d"), false);
    QVERIFY(!root.save());
    QCOMPARE(root.errorString(), QStringLiteral("Can't write file: %1/rtdb.xml: No such file or directory").arg(missing));
}

void TestRtdbModel::findGroupAndData()
{
    // d: x, a{ x, b{ y } }, b{ z }
    UserDatabase root(projectPath());
    // The names x and b each occur twice, at different depths, so the results reveal the search
    // order and what the second argument leaves out.
    auto *d = new RtdbDatabase(&root, QStringLiteral("d"), false);
    auto *dx = new RtdbData(QStringLiteral("x"), QStringLiteral("bit"), {}, {}, {}, {}, d);
    auto *a = new RtdbGroup(d, QStringLiteral("a"));
    auto *ax = new RtdbData(QStringLiteral("x"), QStringLiteral("bit"), {}, {}, {}, {}, a);
    auto *ab = new RtdbGroup(a, QStringLiteral("b"));
    auto *aby = new RtdbData(QStringLiteral("y"), QStringLiteral("bit"), {}, {}, {}, {}, ab);
    auto *b = new RtdbGroup(d, QStringLiteral("b"));
    auto *bz = new RtdbData(QStringLiteral("z"), QStringLiteral("bit"), {}, {}, {}, {}, b);

    // The b inside a wins over the one directly in d, because a and everything below it is
    // searched before the next sibling.
    QCOMPARE(d->findGroup(QStringLiteral("b")), ab);          // depth first, parents first
    QCOMPARE(d->findGroup(QStringLiteral("b"), a), b);        // a and all below it passed over
    QCOMPARE(d->findGroup(QStringLiteral("b"), ab), b);
    QCOMPARE(d->findGroup(QStringLiteral("a"), a), nullptr);
    QCOMPARE(d->findGroup(QStringLiteral("x")), nullptr);     // variables are not groups
    QCOMPARE(d->findGroup(QStringLiteral("B")), nullptr);

    QCOMPARE(d->findData(QStringLiteral("x")), dx);
    // Leaves out only the variables directly in d and goes on into its groups. For findGroup() the
    // second argument excludes the whole branch instead, which is the difference to keep in mind
    // between the two.
    QCOMPARE(d->findData(QStringLiteral("x"), d), ax);
    QCOMPARE(d->findData(QStringLiteral("x"), a), dx);
    QCOMPARE(d->findData(QStringLiteral("y"), a), aby);       // a subgroup's variables still count
    // The only y lies directly in the group left out, so nothing is found.
    QCOMPARE(d->findData(QStringLiteral("y"), ab), nullptr);
    QCOMPARE(d->findData(QStringLiteral("z")), bz);
    QCOMPARE(d->findData(QStringLiteral("a")), nullptr);      // groups are not variables
    QCOMPARE(d->findData(QStringLiteral("X")), nullptr);
}

void TestRtdbModel::findDatabase()
{
    // Names need not be unique. Passing the first match as second argument finds the next one of
    // the same name, which can serve to check for duplicates.
    UserDatabase root(projectPath());
    auto *first = new RtdbDatabase(&root, QStringLiteral("same"), false);
    auto *second = new RtdbDatabase(&root, QStringLiteral("same"), true);
    auto *other = new RtdbDatabase(&root, QStringLiteral("other"), false);
    new RtdbGroup(other, QStringLiteral("nested"));
    QCOMPARE(root.findDatabase(QStringLiteral("same")), first);
    QCOMPARE(root.findDatabase(QStringLiteral("same"), first), second);
    QCOMPARE(root.findDatabase(QStringLiteral("other"), other), nullptr);
    // Only the databases themselves are searched, not the groups inside them.
    QCOMPARE(root.findDatabase(QStringLiteral("nested")), nullptr);
    QCOMPARE(root.findDatabase(QStringLiteral("Same")), nullptr);
    QCOMPARE(root.databases().size(), 3);
}

void TestRtdbModel::systemDatabase()
{
    // One object for the whole process, so what is loaded here is not cleaned up with the test as
    // the trees on the stack are.
    SystemDatabase *system = SystemDatabase::instance();
    QCOMPARE(SystemDatabase::instance(), system);
    const QString installed = QCoreApplication::applicationDirPath() + QLatin1String("/conffile/rtdb.xml");
    // A precondition: a file installed next to the test program would make the failing load below
    // succeed.
    QVERIFY(!QFile::exists(installed));
    QVERIFY(!system->load());
    QCOMPARE(system->errorString(), QStringLiteral("Can't open file: %1: No such file or directory").arg(installed));

    const QString fileName = projectPath() + QLatin1String("/system.xml");
    QVERIFY(writeFile(fileName, "<rtdbs><rtdb name=\"sys\" sync=\"0\"><data name=\"tick\" type=\"ulong\"/></rtdb></rtdbs>"));
    // loadFile() takes a full file name, where load() uses the fixed place beside the program.
    QVERIFY(system->loadFile(fileName));
    QVERIFY(system->findDatabase(QStringLiteral("sys")));
    QVERIFY(system->findDatabase(QStringLiteral("sys"))->findData(QStringLiteral("tick")));
    QVERIFY(!system->findDatabase(QStringLiteral("SYS")));
    QCOMPARE(system->databases().size(), 1);
}


namespace {

// A database "d" with groups nested levels deep, a variable in the innermost.
QByteArray nestedGroups(int levels)
{
    // Group gN is nested in N others, so nestedGroups(2) puts g1 into g0 and the variable v into
    // g1.
    QByteArray xml("<rtdbs><rtdb name=\"d\">");
    for (int i = 0; i < levels; ++i)
        xml += "<datagroup name=\"g" + QByteArray::number(i) + "\">";
    xml += "<data name=\"v\" type=\"bit\"/>";
    for (int i = 0; i < levels; ++i)
        xml += "</datagroup>";
    return xml + "</rtdb></rtdbs>";
}

// Counts the groups from the object up to the root, itself included if it is one: g63 gives 64,
// and so does a variable directly in g63. It walks the parents in a loop, so depth costs no stack.
int depthOf(const QObject *object)
{
    int depth = 0;
    for (const QObject *o = object; o; o = o->parent())
        depth += qobject_cast<const RtdbGroup *>(o) != nullptr;
    return depth;
}

} // namespace

// A file nested deeper than the reader takes gives an error naming the file,
// not a stack overflow; the limit itself loads, saves and reads back.
void TestRtdbModel::nestingDepth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("loads");
    QTest::newRow("at the limit") << 64 << true;
    QTest::newRow("one beyond") << 65 << false;
    // Deep enough that a reader calling itself for each level could run out of stack before it
    // ever reported an error.
    QTest::newRow("hostile") << 100000 << false;
}

void TestRtdbModel::nestingDepth()
{
    QFETCH(int, levels);
    QFETCH(bool, loads);
    const QString fileName = projectPath() + QLatin1String("/rtdb.xml");
    QVERIFY(writeFile(fileName, nestedGroups(levels)));
    UserDatabase root(projectPath());
    QCOMPARE(root.load(), loads);
    RtdbDatabase *d = root.findDatabase(QStringLiteral("d"));
    // The database is there even after a refused load, since it was read before the groups inside
    // it.
    QVERIFY(d);
    if (!loads) {
        QVERIFY2(root.errorString().endsWith(QStringLiteral("Groups nested more than 64 levels deep in %1")
                                                     .arg(QDir::toNativeSeparators(fileName))),
                 qPrintable(root.errorString()));
        // What was read before the error stays: the first 64 levels.
        QCOMPARE(depthOf(d->findGroup(QStringLiteral("g63"))), 64);
        // The group that would have been level 65 must not be created at all.
        QVERIFY(!d->findGroup(QStringLiteral("g64")));
        return;
    }
    RtdbData *v = d->findData(QStringLiteral("v"));
    QVERIFY(v);
    QCOMPARE(depthOf(v), 64);
    QVERIFY(root.save());
    // The closing tags start with "</", so the count covers opening tags only, one for each level.
    QCOMPARE(readFile(fileName).count("<datagroup"), 64);
    // Loads the saved file into a new tree; a second load into root would only append to the
    // first.
    UserDatabase again(projectPath());
    QVERIFY(again.load());
    QCOMPARE(depthOf(again.findDatabase(QStringLiteral("d"))->findData(QStringLiteral("v"))), 64);
}

// A tree built deeper than any file holds: find, delete and the refused
// save work without recursion; the file on disk stays as it was.
void TestRtdbModel::deepTreeInMemory()
{
    const QString fileName = projectPath() + QLatin1String("/rtdb.xml");
    // Puts a valid file in place first, so that the refused save has something it could spoil.
    QVERIFY(writeFile(fileName, goldenFile));
    // On the heap, unlike in the other tests, because deleting it is one of the steps to be
    // tested.
    auto *root = new UserDatabase(projectPath());
    auto *d = new RtdbDatabase(root, QStringLiteral("d"), false);
    QObject *parent = d;
    for (int i = 0; i < 200000; ++i) {
        // Each group becomes the parent of the next, giving a single chain from g0 to g199999 with
        // the database d on top.
        parent = new RtdbGroup(parent, QStringLiteral("g%1").arg(i));
        // Every thousandth group gets a variable named after its index, x0, x1000 and so on, as
        // markers along the chain.
        if (i % 1000 == 0)
            new RtdbData(QStringLiteral("x%1").arg(i), QStringLiteral("bit"), {}, {}, {}, {}, parent);
    }
    new RtdbData(QStringLiteral("v"), QStringLiteral("bit"), {}, {}, {}, {}, parent);
    QCOMPARE(d->findGroup(QStringLiteral("g199999")), parent);
    QCOMPARE(d->findData(QStringLiteral("v"))->parent(), parent);
    // A name that doesn't exist forces the search through the entire tree.
    QVERIFY(!d->findData(QStringLiteral("w")));
    QVERIFY(!root->save());
    QCOMPARE(root->errorString(), QStringLiteral("Groups nested more than 64 levels deep in %1")
                                          .arg(QDir::toNativeSeparators(fileName)));
    QCOMPARE(readFile(fileName), QByteArray(goldenFile));
    // Deleting a group deep inside, then the whole tree.
    QPointer<QObject> inner = d->findGroup(QStringLiteral("g150000"));
    delete d->findGroup(QStringLiteral("g100000"));
    QVERIFY(inner.isNull());
    // x99000 sits in g99000, and g0 to g99000 are 99001 groups. The part above the cut is thus
    // intact, while x100000 was in the deleted group and is gone.
    QCOMPARE(depthOf(d->findData(QStringLiteral("x99000"))), 99001);
    QVERIFY(!d->findData(QStringLiteral("x100000")));
    // About 100000 levels are still left. The usual QObject destructor deletes its children by
    // nested calls, one set for each level, which such a chain could not afford.
    delete root;
}

// Provides the QCoreApplication that applicationDirPath() in systemDatabase() needs, without
// requiring a display.
QTEST_GUILESS_MAIN(TestRtdbModel)
#include "tst_rtdbmodel.moc"
