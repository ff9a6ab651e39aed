// The system databases the build installs beside the designer
// ("conffile/rtdb.xml"): they read through the designer's own reader, hold
// every item the runtime's blocks reach by name with the type of the width
// and sign the blocks use, and nothing else; the blocks find every name
// they ask for in them; the database editor shows them read-only.

#include "runtimeitems.h"

#include "rtdbdatatype.h"
#include "rtdbeditorfixture.h"
#include "rtdbvalidator.h"
#include "rtdbxmlreader.h"

#include "syswindows.h"
#include "zqrun.h"
// The clocks' own reading of the time.
#include "clocktime.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtTest/QTest>

#include <memory>

namespace {

QString installedFile()
{
    return QDir(qEnvironmentVariable("PF_BIN_DIR")).filePath(QStringLiteral("conffile/rtdb.xml"));
}

const QStringList systemDatabaseNames { "system", "hmi_system_set", "syskeyboard" };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every variable below the root as database.name, in file order.
QList<QPair<QString, const RtdbData *>> variablesOf(const QObject *root)
{
    QList<QPair<QString, const RtdbData *>> variables;
    for (const QObject *child : root->children()) {
        const auto *database = qobject_cast<const RtdbDatabase *>(child);
        if (!database)
            continue;
        rtdbWalkBelow(database, [&](const QObject *object, const QObject *) {
            if (const auto *data = qobject_cast<const RtdbData *>(object))
                variables.append({ database->name() + QLatin1Char('.') + data->name(), data });
            return RtdbWalk::Descend;
        });
    }
    return variables;
}

// The runtime core's type byte of a type keyword; 0 for none.
int typeByte(const QString &keyword)
{
    static const QHash<QString, int> bytes {
        { "bit", HMIDB_BIT },       { "char", HMIDB_CHAR },   { "uchar", HMIDB_UCHAR },
        { "short", HMIDB_SHORT },   { "ushort", HMIDB_USHORT }, { "long", HMIDB_LONG },
        { "ulong", HMIDB_ULONG },   { "float", HMIDB_FLOAT }, { "double", HMIDB_DOUBLE },
        { "string", HMIDB_STRING }, { "array", HMIDB_ARRAY },
    };
    return bytes.value(keyword);
}

QSet<QString> tableNames(int readers)
{
    QSet<QString> names;
    for (const runtimeitems::Item &item : runtimeitems::items) {
        if (item.readers & readers)
            names.insert(QLatin1String(item.name));
    }
    return names;
}

} // namespace

class TestSystemDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readsThroughTheDesignersReader();
    void holdsTheRuntimesItems_data();
    void holdsTheRuntimesItems();
    void holdsNothingElse();
    void runtimeBlocksFindEveryNameTheyAsk();
    void editorShowsThemReadOnly();

private:
    std::unique_ptr<QObject> m_root;
};

void TestSystemDatabase::initTestCase()
{
    // What the build put beside the designer is the file of the sources.
    const QByteArray installed = readAll(installedFile());
    QVERIFY2(!installed.isEmpty(), qPrintable(installedFile()));
    QCOMPARE(installed, readAll(qEnvironmentVariable("PF_SOURCE_DIR")
                                + QStringLiteral("/designer/project/installed/conffile/rtdb.xml")));
    // Loaded before any editor window exists: the window then shows these.
    QVERIFY2(SystemDatabase::instance()->loadFile(installedFile()),
             qPrintable(SystemDatabase::instance()->errorString()));
}

void TestSystemDatabase::readsThroughTheDesignersReader()
{
    QFile file(installedFile());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QObject root;
    RtdbXmlReader reader(&file, &root, installedFile());
    reader.read();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    QStringList databases;
    for (const QObject *child : root.children()) {
        const auto *database = qobject_cast<const RtdbDatabase *>(child);
        QVERIFY(database);
        databases << database->name();
        QVERIFY(!database->sync());
    }
    QCOMPARE(databases, systemDatabaseNames);

    // Each variable passes the rules the editor holds a variable to, lies
    // directly in its database (the runtime's items have no groups) and
    // is the only one of its name there.
    QSet<QString> seen;
    for (const auto &[qualified, data] : variablesOf(&root)) {
        QVERIFY2(qobject_cast<const RtdbDatabase *>(data->parent()), qPrintable(qualified));
        QVERIFY2(isValidDataName(data->name()), qPrintable(qualified));
        RtdbDataType *type = RtdbDataTypeFactory::instance()->dataType(data->type());
        QVERIFY2(type, qPrintable(qualified));
        QVERIFY2(type->checkLength(data->length()), qPrintable(qualified));
        if (type->isLengthFixed())
            QCOMPARE(data->length(), type->defaultLength());
        QVERIFY2(type->checkValue(data->init()), qPrintable(qualified));
        QVERIFY2(!data->description().isEmpty(), qPrintable(qualified));
        QVERIFY2(!seen.contains(qualified), qPrintable(qualified));
        seen.insert(qualified);
    }
    deleteRtdbChildren(&root);
}

void TestSystemDatabase::holdsTheRuntimesItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    for (const runtimeitems::Item &item : runtimeitems::items)
        QTest::newRow(item.name) << QString::fromLatin1(item.name) << QString::fromLatin1(item.type)
                                 << QString::fromLatin1(item.length);
}

void TestSystemDatabase::holdsTheRuntimesItems()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, length);

    // Found as a panel finds it: the database before the first full stop,
    // the variable after it.
    QString databaseName, dataName;
    managersupport::splitQualifiedName(name, &databaseName, &dataName);
    const RtdbDatabase *database = SystemDatabase::instance()->findDatabase(databaseName);
    QVERIFY(database);
    const RtdbData *data = database->findData(dataName);
    QVERIFY(data);
    QCOMPARE(data->type(), type);
    QCOMPARE(data->length(), length);
}

void TestSystemDatabase::holdsNothingElse()
{
    QSet<QString> names;
    for (const auto &entry : variablesOf(SystemDatabase::instance()))
        names.insert(entry.first);
    const QSet<QString> known = tableNames(runtimeitems::SystemWindows | runtimeitems::Clocks
                                           | runtimeitems::Keyboards);
    QStringList unknown = (names - known).values();
    unknown.sort();
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(' '))));
}

// The installed items defined in the runtime core as their types lay them
// out (each value exactly its width, a text exactly its length), every
// function of the system windows' tables and the clocks' time reading run
// once: each name they ask for is an installed item, and each item the
// table gives them is one they ask for. A block that read or wrote an item
// at a width other than its type's would be caught reading past the value.
void TestSystemDatabase::runtimeBlocksFindEveryNameTheyAsk()
{
    zq_reset();
    QSet<QString> installed;
    for (const auto &[qualified, data] : variablesOf(SystemDatabase::instance())) {
        const int type = typeByte(data->type());
        const bool text = type == HMIDB_STRING || type == HMIDB_ARRAY;
        QVERIFY(zq_db_define(qPrintable(qualified), type, text ? data->length().toInt() : 0));
        installed.insert(qualified);
    }
    // Every branch that reads an item: English texts, a link in fault with
    // its window on, the low-space check on.
    zq_db_set_long("system.LanguageID", 1);
    zq_db_set_long("hmi_system_set.link_timeout_wnd_on", 1);
    zq_db_set_long("hmi_system_set.low_space_wnd_on", 1);
    zq_set_timeout_link("COM2", 1);
    zq_db_set_long("system.Hour", 9);
    zq_db_set_long("system.Minute", 5);
    zq_db_set_long("system.Second", 7);
    zq_trace_clear();

    for (const hmi_func_entry_t *entry = event_funcs; entry->name; ++entry)
        reinterpret_cast<hmi_event_func_t>(entry->func)();
    for (const hmi_func_entry_t *entry = prop_funcs; entry->name; ++entry) {
        char value[64] = {};
        reinterpret_cast<hmi_dyn_prop_func_t>(entry->func)(value);
    }
    int32_t hour = -1, minute = -1, second = -1;
    clock_read_time(&hour, &minute, &second);

    QSet<QString> asked;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_LOOKUP); ++i) {
        char name[256];
        zq_trace_get(ZQ_TRACE_LOOKUP, i, name, sizeof name);
        asked.insert(QString::fromLatin1(name));
    }
    QStringList missing = (asked - installed).values();
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not installed: ") + missing.join(QLatin1Char(' '))));
    QStringList unasked = (tableNames(runtimeitems::SystemWindows | runtimeitems::Clocks) - asked).values();
    unasked.sort();
    QVERIFY2(unasked.isEmpty(), qPrintable(QStringLiteral("never asked: ") + unasked.join(QLatin1Char(' '))));
    // The blocks did their work on them.
    QCOMPARE(QList<int32_t>({ hour, minute, second }), QList<int32_t>({ 9, 5, 7 }));
    QCOMPARE(zq_db_get_long("hmi_system_set.Hour_set"), 9L);
    zq_reset();
}

void TestSystemDatabase::editorShowsThemReadOnly()
{
    ManagerFixture fixture;
    QHmiProject::m_managers.clear();
    QHmiProject::m_rtdbManager = nullptr;
    auto window = std::make_unique<RtdbManager>();
    QHmiProject::addManager(window.get());
    DatabaseTree *tree = window->databaseTree();

    QCOMPARE(rtdbtest::treePaths(tree), (QStringList { "System database", "System database/system",
                                                       "System database/hmi_system_set",
                                                       "System database/syskeyboard" }));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        auto *item = dynamic_cast<RtdbTreeItem *>(*it);
        QVERIFY(item && item->readOnly);
    }

    // Each database shows its variables, none of them editable, and the
    // window offers nothing to change.
    QTreeWidgetItem *systemRoot = tree->systemRootItem();
    for (int index = 0; index < systemRoot->childCount(); ++index) {
        QTreeWidgetItem *item = systemRoot->child(index);
        tree->setCurrentItem(item);
        QStringList rows;
        for (int row = 0; row < window->dataTable()->rowCount(); ++row)
            rows << item->text(0) + QLatin1Char('.') + window->dataTable()->item(row, 0)->text();
        QStringList expected;
        for (const auto &entry : variablesOf(SystemDatabase::instance())) {
            if (entry.first.startsWith(item->text(0) + QLatin1Char('.')))
                expected << entry.first;
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rows, expected);
        QCOMPARE(window->dataTable()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(rtdbtest::enabledActions(window.get()), QStringLiteral("000000000"));
        tree->fillMenu(tree->visualItemRect(item).center());
        QVERIFY(tree->contextMenu()->isEmpty());
    }

    // The rest of the designer finds them through the editor, typed.
    QVERIFY(window->hasDatabase(QStringLiteral("hmi_system_set")));
    QVERIFY(window->hasData(QStringLiteral("syskeyboard.KeyboardBuffer")));
    QCOMPARE(window->dataTypeOf(QStringLiteral("system.LanguageID")), QStringLiteral("long"));
    QVERIFY(window->databaseNames().isEmpty());
}

QTEST_MAIN(TestSystemDatabase)
#include "tst_systemdatabase.moc"
