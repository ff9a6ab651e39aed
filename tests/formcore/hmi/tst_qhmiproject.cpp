#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtTest>

#include <functional>

namespace {

// Shared by the recording and the screen managers, so that calls to different objects end up in
// one sequence.
QStringList callLog;

// The tag goes into the log in place of the name, so that two managers registered under the same
// name can be told apart. It defaults to the name.
class RecordingManager : public QHmiProjectManager
{
public:
    explicit RecordingManager(const QString &name, const QString &tag = QString())
        : m_name(name), m_tag(tag.isEmpty() ? name : tag)
    {
    }

    QString name() override
    {
        ++nameCalls;
        return m_name;
    }
    void createNewProject(QHmiProject *p) override { record("new", p); }
    void loadProject(QHmiProject *p) override { record("load", p); }
    void saveProject(QHmiProject *p) override { record("save", p); }
    void closeProject(QHmiProject *p) override { record("close", p); }
    int show(int mode) override { return mode + 100; }

    // Runs after the call has been logged, and lets a test change the registry in the middle of a
    // broadcast.
    std::function<void()> onCall;
    QHmiProject *seen = nullptr;
    int nameCalls = 0;

private:
    void record(const char *op, QHmiProject *p)
    {
        seen = p;
        callLog << QString::fromLatin1(op) + QLatin1Char(':') + m_tag;
        if (onCall)
            onCall();
    }

    QString m_name;
    QString m_tag;
};

// QObject has to be the first base for moc. Both interfaces are listed in Q_INTERFACES, because
// qobject_cast finds just those named there.
class Rtdb : public QObject, public QHmiRtdbManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiRtdbManager)
public:
    QString name() override { return QStringLiteral("rtdb_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    // There is no override of show here: the inherited one has to end up in this method. Mode 3
    // returns 1 and other modes 0, so a result that is passed back can be told from a constant.
    int execMode(int mode) override
    {
        lastMode = mode;
        return mode == 3 ? 1 : 0;
    }
    bool hasDatabase(const QString &) override { return false; }
    bool hasData(const QString &) override { return false; }
    QString selectedName() override { return QString(); }
    int lastMode = -1;
};

// Instances share one fixed name and differ by tag, which lets a test register two screen managers
// and see which one is found.
class Screens : public QHmiScreenManager
{
public:
    explicit Screens(const QString &tag) : m_tag(tag) { }
    QString name() override { return QStringLiteral("screen_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { callLog << QStringLiteral("load:") + m_tag; }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    int show(int) override { return 0; }
    int addScreen(const QString &, const QString &, const QString &, bool, bool) override { return 0; }
    QString selectedScreen() override { return QString(); }
    QStringList screenNames() override { return QStringList(); }

private:
    QString m_tag;
};

} // namespace

using Setter = std::function<void(QHmiProject &)>;
// Needed for the table columns. One type serves both the setter and the check that reads the value
// back.
Q_DECLARE_METATYPE(Setter)

class tst_QHmiProject : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshProject();
    void settersMarkModified_data();
    void settersMarkModified();
    void compileInfo();
    void emptyRegistry();
    void broadcastsInOrder();
    void registeringDuringBroadcast();
    void lookupAndCache();
    void rtdbShowForwards();
    void projectLifetimeLeavesRegistry();
};

// Runs before each test function and each data row. The pointers left by the previous test refer
// to objects that no longer exist, so the list and both cached managers are reset together.
void tst_QHmiProject::init()
{
    QHmiProject::m_managers.clear();
    QHmiProject::m_rtdbManager = nullptr;
    QHmiProject::m_screenManager = nullptr;
    callLog.clear();
}

void tst_QHmiProject::freshProject()
{
    QDesignerFormEditorInterface core;
    QHmiProject project(&core);
    QVERIFY(project.projectName().isEmpty());
    QVERIFY(project.projectDesp().isEmpty());
    QVERIFY(project.hmiType().isEmpty());
    QVERIFY(project.projectPath().isEmpty());
    QVERIFY(project.defaultIPAddr().isEmpty());
    QVERIFY(project.projectPassword().isEmpty());
    QCOMPARE(project.displayMode(), 0);
    QVERIFY(!project.isModified());
    // Constructing a project publishes its core in a static member, so the latest project decides
    // what that member holds.
    QCOMPARE(QHmiProject::m_core, &core);
    QVERIFY(qobject_cast<QHmiProject *>(static_cast<QObject *>(&project)));

    // A project made without a core clears the pointer.
    QHmiProject detached(nullptr);
    QCOMPARE(QHmiProject::m_core, nullptr);
}

void tst_QHmiProject::settersMarkModified_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Setter>("check");

    QTest::newRow("name") << Setter([](QHmiProject &p) { p.setProjectName("demo"); })
                          << Setter([](QHmiProject &p) { QCOMPARE(p.projectName(), QStringLiteral("demo")); });
    QTest::newRow("description") << Setter([](QHmiProject &p) { p.setProjectDesp("d"); })
                                 << Setter([](QHmiProject &p) { QCOMPARE(p.projectDesp(), QStringLiteral("d")); });
    QTest::newRow("panel model") << Setter([](QHmiProject &p) { p.setHmiType("ZQ-700"); })
                                 << Setter([](QHmiProject &p) { QCOMPARE(p.hmiType(), QStringLiteral("ZQ-700")); });
    QTest::newRow("path") << Setter([](QHmiProject &p) { p.setProjectPath("/tmp/p"); })
                          << Setter([](QHmiProject &p) { QCOMPARE(p.projectPath(), QStringLiteral("/tmp/p")); });
    QTest::newRow("address") << Setter([](QHmiProject &p) { p.setDefaultIPAddr("10.0.0.2"); })
                             << Setter([](QHmiProject &p) { QCOMPARE(p.defaultIPAddr(), QStringLiteral("10.0.0.2")); });
    QTest::newRow("password") << Setter([](QHmiProject &p) { p.setProjectPassword("s3cret"); })
                              << Setter([](QHmiProject &p) { QCOMPARE(p.projectPassword(), QStringLiteral("s3cret")); });
    QTest::newRow("display mode") << Setter([](QHmiProject &p) { p.setDisplayMode(1); })
                                  << Setter([](QHmiProject &p) { QCOMPARE(p.displayMode(), 1); });
    // The display mode is already 0 in a fresh project. Setting it again still marks the project
    // as modified, as the setter does not compare values.
    QTest::newRow("same value again") << Setter([](QHmiProject &p) { p.setDisplayMode(0); })
                                      << Setter([](QHmiProject &p) { QCOMPARE(p.displayMode(), 0); });
    // Four empty strings also count as a change. There is nothing to read back, so the check does
    // nothing.
    QTest::newRow("compile info") << Setter([](QHmiProject &p) { p.setCompileInfo("", "", "", ""); })
                                  << Setter([](QHmiProject &) { });
}

void tst_QHmiProject::settersMarkModified()
{
    QFETCH(Setter, set);
    QFETCH(Setter, check);
    QHmiProject project(nullptr);
    set(project);
    // A failing QCOMPARE inside the lambda returns from the lambda alone. Qt Test still records
    // the failure, and the function goes on to the modified checks.
    check(project);
    QVERIFY(project.isModified());
    project.setModified(false);
    QVERIFY(!project.isModified());
    project.setModified(true);
    QVERIFY(project.isModified());
}

void tst_QHmiProject::compileInfo()
{
    QHmiProject project(nullptr);
    project.setCompileInfo("-DX", "libs", "panel", "inc.h");
    QString a, b, c, d;
    project.getCompileInfo(a, b, c, d);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    QCOMPARE((QStringList{ a, b, c, d }), (QStringList{ "-DX", "libs", "panel", "inc.h" }));
}

void tst_QHmiProject::emptyRegistry()
{
    QCOMPARE(QHmiProject::getManager("rtdb_manager"), nullptr);
    QHmiProject project(nullptr);
    // With nobody registered, the broadcasts do nothing and do not fail.
    project.loadProject();
    project.saveProject();
    QVERIFY(callLog.isEmpty());
    // A null manager is ignored, not stored as an empty entry.
    QHmiProject::addManager(nullptr);
    QVERIFY(QHmiProject::m_managers.isEmpty());
}

void tst_QHmiProject::broadcastsInOrder()
{
    RecordingManager a("a"), b("b");
    QHmiProject::addManager(&a);
    QHmiProject::addManager(&b);
    QHmiProject::addManager(&a); // listed twice, called twice
    // Inserted directly, because addManager refuses null. The list is now a, null, b, a.
    QHmiProject::m_managers.insert(1, nullptr); // a gap is passed over

    QHmiProject project(nullptr);
    project.setModified(true);
    project.createNewProject();
    project.loadProject();
    project.saveProject();
    project.closeProject();
    // Each operation goes through the list from front to back before the next one starts, and a is
    // called twice because it is listed twice.
    QCOMPARE(callLog, (QStringList{ "new:a", "new:b", "new:a", "load:a", "load:b", "load:a",
                                    "save:a", "save:b", "save:a", "close:a", "close:b", "close:a" }));
    QCOMPARE(a.seen, &project);
    // Saving does not clear the modified flag, and the second half shows that it does not set it
    // either; the caller has to reset it.
    QVERIFY(project.isModified());
    project.setModified(false);
    project.saveProject();
    QVERIFY(!project.isModified());
}

void tst_QHmiProject::registeringDuringBroadcast()
{
    RecordingManager a("a"), late("late");
    // Adds to the list while the project is going through it. The broadcast has to cope with the
    // list growing, and must not call the newcomer in the same round.
    a.onCall = [&] { QHmiProject::addManager(&late); };
    QHmiProject::addManager(&a);
    QHmiProject project(nullptr);
    project.loadProject();
    QCOMPARE(callLog, QStringList{ "load:a" });
    QCOMPARE(QHmiProject::m_managers.size(), 2);
    // Without this reset, the save would register the late manager a second time.
    a.onCall = nullptr;
    project.saveProject();
    QCOMPARE(callLog, (QStringList{ "load:a", "save:a", "save:late" }));
}

void tst_QHmiProject::lookupAndCache()
{
    RecordingManager first("alarm_manager", "first"), second("alarm_manager", "second");
    Screens screens1("s1"), screens2("s2");
    Rtdb rtdb;
    QHmiProject::addManager(&first);
    QHmiProject::addManager(&second);
    QHmiProject::addManager(&rtdb);
    QHmiProject::addManager(&screens1);
    QHmiProject::addManager(&screens2);

    QCOMPARE(QHmiProject::getManager("alarm_manager"), &first);
    // Names are compared in full and by case: neither capitals nor the leading part alarm finds a
    // manager.
    QCOMPARE(QHmiProject::getManager("ALARM_MANAGER"), nullptr);
    QCOMPARE(QHmiProject::getManager("RTDB_MANAGER"), nullptr);
    QCOMPARE(QHmiProject::getManager("alarm"), nullptr);
    // The casts give both arguments of QCOMPARE the same type, and they adjust the address, as the
    // interface is not the first base of Rtdb.
    QCOMPARE(QHmiProject::getManager("rtdb_manager"), static_cast<QHmiProjectManager *>(&rtdb));
    QCOMPARE(QHmiProject::m_rtdbManager, static_cast<QHmiRtdbManager *>(&rtdb));
    // The cache follows the last registration, the look-up finds the first.
    QCOMPARE(QHmiProject::m_screenManager, &screens2);
    QCOMPARE(QHmiProject::getManager("screen_manager"), &screens1);

    // A manager that is a QObject answers the interface casts.
    QObject *object = &rtdb;
    QCOMPARE(qobject_cast<QHmiRtdbManager *>(object), static_cast<QHmiRtdbManager *>(&rtdb));
    QVERIFY(qobject_cast<QHmiProjectManager *>(object));
}

void tst_QHmiProject::rtdbShowForwards()
{
    Rtdb rtdb;
    // Calls go through the interface, so that show is the inherited method and not something of
    // the test class.
    QHmiRtdbManager *manager = &rtdb;
    for (int mode : { 0, 1, 2, 3, 7 }) {
        QCOMPARE(manager->show(mode), manager->execMode(mode));
        QCOMPARE(rtdb.lastMode, mode);
    }
    // Pins the value itself: the loop compares the two methods with each other and would also pass
    // if both returned 0.
    QCOMPARE(manager->show(3), 1);
}

void tst_QHmiProject::projectLifetimeLeavesRegistry()
{
    QDesignerFormEditorInterface core;
    RecordingManager a("a");
    QHmiProject::addManager(&a);
    {
        QHmiProject project(&core);
    }
    // Destroying a project neither removes managers nor clears the core, so both outlive it in the
    // static members.
    QCOMPARE(QHmiProject::m_managers.size(), 1);
    QCOMPARE(QHmiProject::m_core, &core);
    // The core is local to this test and init does not touch this pointer, so it is cleared here
    // before the core goes away.
    QHmiProject::m_core = nullptr;
}

QTEST_MAIN(tst_QHmiProject)
#include "tst_qhmiproject.moc"
