// The index of the variables by qualified name answers every look-up as the
// walk through the databases does (the first database of a name, the
// project's before the system's; the first variable of a name depth first;
// the name split at its first "."; exact letter case), on a fixture full of
// repeated names and after each of a series of edits of the databases.

#include "managersupport.h"
#include "rtdbeditorfixture.h"
#include "rtdbmodel.h"
#include "rtdbnameindex.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace {

// Repeated database names (the second "db1" hidden), a project database
// hiding the system's "sys", variables repeated across groups, a dotted
// variable name, names that differ in letter case only, and an empty
// database name.
const char kDatabases[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<rtdbs>
    <rtdb name="db1" sync="0">
        <datagroup name="g1">
            <data name="x" type="bit" length="1" init="0" description=""/>
            <datagroup name="g2">
                <data name="y" type="short" length="2" init="0" description=""/>
            </datagroup>
            <data name="y" type="char" length="1" init="0" description=""/>
        </datagroup>
        <data name="x" type="long" length="4" init="0" description=""/>
        <data name="y" type="ulong" length="4" init="0" description=""/>
        <data name="a.b" type="float" length="4" init="0" description=""/>
        <data name="X" type="uchar" length="1" init="0" description=""/>
    </rtdb>
    <rtdb name="db1" sync="0">
        <data name="z" type="bit" length="1" init="0" description=""/>
        <data name="x" type="double" length="8" init="0" description=""/>
    </rtdb>
    <rtdb name="DB1" sync="0">
        <data name="x" type="ushort" length="2" init="0" description=""/>
    </rtdb>
    <rtdb name="sys" sync="0">
        <data name="mine" type="bit" length="1" init="0" description=""/>
    </rtdb>
    <rtdb name="" sync="0">
        <data name="nameless" type="bit" length="1" init="0" description=""/>
    </rtdb>
    <rtdb name="db2" sync="1">
        <datagroup name="g3"/>
        <data name="a" type="string" length="10" init="x" description=""/>
    </rtdb>
</rtdbs>)";

// The walk the index stands for.
RtdbData *walk(const UserDatabase *user, const QString &qualifiedName)
{
    return rtdbtest::walkedData(user, qualifiedName);
}

// Every name the fixture and the edits make, and some they never do.
QStringList probedNames()
{
    QStringList names;
    const QStringList databases{ "db1", "DB1", "db2", "db3", "db9", "sys", "" };
    const QStringList variables{ "x", "X", "y", "z", "a", "a.b", "ab", "q", "n1", "mine", "clock", "s1",
                                 "nameless", "moved", "" };
    for (const QString &database : databases)
        for (const QString &variable : variables)
            names.append(database + QLatin1Char('.') + variable);
    names << "db1" << "sys" << "" << "." << "db1.a.b.c" << "db1..x";
    return names;
}

RtdbDatabase *databaseAt(UserDatabase *user, int index)
{
    return user->databases().value(index);
}

RtdbGroup *groupNamed(QObject *parent, const QString &name)
{
    for (RtdbGroup *group : parent->findChildren<RtdbGroup *>()) {
        if (group->name() == name)
            return group;
    }
    return nullptr;
}

RtdbData *variableIn(QObject *parent, const QString &name)
{
    for (QObject *child : parent->children()) {
        auto *data = qobject_cast<RtdbData *>(child);
        if (data && data->name() == name)
            return data;
    }
    return nullptr;
}

RtdbData *newVariable(const QString &name, const QString &type, QObject *parent)
{
    return new RtdbData(name, type, QStringLiteral("1"), QStringLiteral("0"), QString(), QString(), parent);
}

} // namespace

class TestRtdbNameIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAsTheWalk();
    void followsEdits_data();
    void followsEdits();
    void followsTheDatabasesItIsGiven();

private:
    std::unique_ptr<UserDatabase> loadFixture();
    void compareWithWalk(RtdbNameIndex &index, const UserDatabase *user);

    QTemporaryDir m_dir;
};

void TestRtdbNameIndex::initTestCase()
{
    QVERIFY(rtdbtest::loadSystemDatabases());
    QFile file(m_dir.filePath(QStringLiteral("rtdb.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(kDatabases) > 0);
}

std::unique_ptr<UserDatabase> TestRtdbNameIndex::loadFixture()
{
    auto user = std::make_unique<UserDatabase>(m_dir.path());
    if (!user->load())
        qWarning("%s", qPrintable(user->errorString()));
    return user;
}

void TestRtdbNameIndex::compareWithWalk(RtdbNameIndex &index, const UserDatabase *user)
{
    // Twice: once as built, once more from what was built.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &name : probedNames()) {
            RtdbData *expected = walk(user, name);
            RtdbData *found = index.find(name);
            QVERIFY2(found == expected, qPrintable(QStringLiteral("%1: %2 instead of %3")
                                                           .arg(name, found ? found->type() : QStringLiteral("none"),
                                                                expected ? expected->type() : QStringLiteral("none"))));
        }
    }
}

// The fixture's answers, a few of them spelled out.
void TestRtdbNameIndex::answersAsTheWalk()
{
    std::unique_ptr<UserDatabase> user = loadFixture();
    QCOMPARE(user->databases().size(), 6);
    RtdbNameIndex index;
    index.setDatabases(user.get(), SystemDatabase::instance());
    compareWithWalk(index, user.get());

    const struct {
        const char *name;
        const char *type; // empty: no such variable
    } answers[] = {
        { "db1.x", "bit" },      // in a group before the database's own
        { "db1.y", "short" },    // deep in the first group first
        { "db1.X", "uchar" },    { "DB1.x", "ushort" }, { "db1.z", "" }, // the second db1 is hidden
        { "db1.a.b", "float" },  { "sys.mine", "bit" }, { "sys.clock", "" }, // the project's sys hides the system's
        { ".nameless", "bit" },  { "db2.a", "string" }, { "db1", "" },       { "db3.x", "" },
    };
    for (const auto &answer : answers) {
        const RtdbData *data = index.find(QLatin1String(answer.name));
        QCOMPARE(data ? data->type() : QString(), QLatin1String(answer.type));
    }

    // A variable renamed without a word is not handed out under the name
    // it had.
    index.find(QStringLiteral("db1.a.b"))->setName(QStringLiteral("ab"));
    QCOMPARE(index.find(QStringLiteral("db1.a.b")), walk(user.get(), QStringLiteral("db1.a.b")));
    QCOMPARE(index.find(QStringLiteral("db1.ab")), walk(user.get(), QStringLiteral("db1.ab")));
}

// Each edit as the editor makes it, the renames told; the index answers
// as the walk after every one of them, in order.
void TestRtdbNameIndex::followsEdits_data()
{
    QTest::addColumn<int>("steps");
    const char *const names[] = {
        "variable added in a group",           "first of a name deleted",
        "group with its variables deleted",    "variable retyped",
        "variable renamed, told",              "variables stored anew",               "database renamed, told",
        "variable moved to another database",  "database deleted",
        "project database hiding the system's deleted", "database added",
    };
    for (int step = 1; step <= int(sizeof names / sizeof names[0]); ++step)
        QTest::newRow(names[step - 1]) << step;
}

void TestRtdbNameIndex::followsEdits()
{
    QFETCH(int, steps);
    std::unique_ptr<UserDatabase> user = loadFixture();
    RtdbNameIndex index;
    index.setDatabases(user.get(), SystemDatabase::instance());
    UserDatabase *u = user.get();
    const std::function<void()> edits[] = {
        [&] { newVariable(QStringLiteral("n1"), QStringLiteral("bit"), groupNamed(u, QStringLiteral("g2"))); },
        [&] { delete variableIn(groupNamed(u, QStringLiteral("g2")), QStringLiteral("y")); },
        [&] { delete groupNamed(u, QStringLiteral("g1")); },
        [&] { variableIn(databaseAt(u, 0), QStringLiteral("x"))->setType(QStringLiteral("double")); },
        [&] {
            variableIn(databaseAt(u, 0), QStringLiteral("X"))->setName(QStringLiteral("q"));
            index.invalidate();
        },
        [&] {
            // As the variable table stores its rows: all of them anew.
            RtdbDatabase *database = databaseAt(u, 0);
            QStringList names;
            for (RtdbData *data : managersupport::childrenOfClass<RtdbData>(database)) {
                names.append(data->name());
                delete data;
            }
            for (const QString &name : names)
                newVariable(name, QStringLiteral("short"), database);
        },
        [&] {
            databaseAt(u, 0)->setName(QStringLiteral("db9"));
            index.invalidate();
        },
        [&] { variableIn(databaseAt(u, 1), QStringLiteral("z"))->setParent(databaseAt(u, 5)); },
        [&] { delete databaseAt(u, 0); },
        [&] { delete databaseAt(u, 2); },
        [&] {
            auto *database = new RtdbDatabase(u, QStringLiteral("db3"), false);
            newVariable(QStringLiteral("moved"), QStringLiteral("bit"), database);
        },
    };
    for (int step = 0; step < steps; ++step) {
        // Built before the edit, so that the edit meets what is built.
        index.find(QStringLiteral("db1.x"));
        index.find(QStringLiteral("db2.a"));
        edits[step]();
    }
    compareWithWalk(index, u);
}

// The project's database replaced or gone: the index answers from what it
// is given now, never from what went.
void TestRtdbNameIndex::followsTheDatabasesItIsGiven()
{
    RtdbNameIndex index;
    index.setDatabases(nullptr, SystemDatabase::instance());
    compareWithWalk(index, nullptr);
    QVERIFY(index.find(QStringLiteral("sys.clock")));

    auto first = loadFixture();
    index.setDatabases(first.get(), SystemDatabase::instance());
    QVERIFY(index.find(QStringLiteral("db1.x")));
    first.reset();
    compareWithWalk(index, nullptr);

    auto second = loadFixture();
    index.setDatabases(second.get(), SystemDatabase::instance());
    compareWithWalk(index, second.get());
    index.setDatabases(nullptr, nullptr);
    QVERIFY(!index.find(QStringLiteral("db1.x")));
    QVERIFY(!index.find(QStringLiteral("sys.clock")));
}

QTEST_MAIN(TestRtdbNameIndex)
#include "tst_rtdbnameindex.moc"
