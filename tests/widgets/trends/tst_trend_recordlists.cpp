// The record lists (alarm window, alarm history window, history list): the
// preview table of the shown columns and the widths kept in step with it,
// the alarm windows' field keywords and group choice, and the history
// list's record and field choices.
#include "trendtest.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace trendtest;

namespace {

// Drives the alarm window, the alarm history window and the history list through their properties
// and checks what their preview tables make of them. Most tests create a fresh widget, set
// properties or the project's lists, and call render() so that the widget brings its table into
// line. They then compare headings, column widths, the "fieldswidth" text and the pairs passed to
// the editor. All tests share one project, which init() empties first, so a test fills in the
// groups or records it needs itself.
const QStringList kAlarmFields{"Time",        "Type",          "Variable name", "Information",
                               "Alarm value", "Restore value", "Limit value",   "Alarm group"};
// An entry of the history list carries its heading in parentheses, so this one is shown as "Date
// Time".
const QString kDateTime = QStringLiteral("DateTime(Date Time)");

// Returns null if the widget has no table below it. The widget owns the table, so the pointer must
// not outlive it; the tests fetch it once and go on using it across repaints.
QTableWidget *previewOf(QWidget *widget)
{
    return widget->findChild<QTableWidget *>();
}

// Gives one entry for each column, also where a column has no header item. Such a column reads as
// a null string, which compares equal to an empty heading.
QStringList headings(QTableWidget *table)
{
    QStringList out;
    for (int i = 0; i < table->columnCount(); ++i)
        out << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
    return out;
}

// Reads the widths the table really has, not the "fieldswidth" text, so that a test can check the
// two against each other.
QList<int> widths(QTableWidget *table)
{
    QList<int> out;
    for (int i = 0; i < table->columnCount(); ++i)
        out << table->columnWidth(i);
    return out;
}

// The result of getPropertyValue is dropped: a property that does not fill the text reads as empty
// here.
QString text(const QHmiWidget *widget, const QString &name)
{
    QString out;
    widget->getPropertyValue(name, out);
    return out;
}

// The type of the local variable picks the overload of getPropertyValue, so a property holding a
// list has to be read through this helper and not through text().
QStringList list(const QHmiWidget *widget, const QString &name)
{
    QStringList out;
    widget->getPropertyValue(name, out);
    return out;
}

// Turns "150,80" into {150, 80}. An empty text still splits into one empty part, which toInt()
// makes 0, so the result is {0} and not an empty list; callers expecting no columns must handle
// that themselves.
QList<int> numbers(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(u','))
        out << part.toInt();
    return out;
}

} // namespace

// QTest runs the private slots in the order they are declared and takes a slot ending in _data as
// the source of rows for its namesake. QFETCH finds a column by name and type at run time, so a
// renamed or retyped column must be changed in both halves.
class TestTrendRecordLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstRepaintAppliesTheDefaults_data();
    void firstRepaintAppliesTheDefaults();
    void otherFieldsResetTheWidths_data();
    void otherFieldsResetTheWidths();
    void draggedWidthIsRecorded_data();
    void draggedWidthIsRecorded();
    void emptyWidthEntriesAreDropped_data();
    void emptyWidthEntriesAreDropped();
    void loadedWidthsSurviveTheFirstRepaint_data();
    void loadedWidthsSurviveTheFirstRepaint();

    void alarmGroupIsStoredByName_data();
    void alarmGroupIsStoredByName();
    void alarmGroupsFollowTheProject_data();
    void alarmGroupsFollowTheProject();
    void alarmFieldsAreStoredAsKeywords_data();
    void alarmFieldsAreStoredAsKeywords();

    void historyListOffersTheRecordsFields();
    void historyListHeadings_data();
    void historyListHeadings();

private:
    std::unique_ptr<QHmiWidget> widget(const QString &library, QSize size = QSize(400, 120));

    // Created in initTestCase and released in cleanupTestCase. The widgets are local to the tests,
    // so they are gone before it is.
    std::unique_ptr<Project> m_project;
};

// One project for the whole run: the plug-ins keep the first core they are
// given.
void TestTrendRecordLists::initTestCase()
{
    m_project = std::make_unique<Project>();
    for (const char *library : {"wp_alarm_window", "wp_alarm_history_window", "wp_history_list"}) {
        QDesignerCustomWidgetInterface *iface = plugin(QLatin1String(library));
        // A failure here ends initTestCase, and QTest then skips all the tests, so none of them
        // runs with a plug-in that was not initialized.
        QVERIFY(iface);
        iface->initialize(&m_project->core);
    }
}

void TestTrendRecordLists::cleanupTestCase()
{
    m_project.reset();
}

// QTest calls this before each data row as well, so groups, records and editor notes from one
// library's row do not show up in the next.
void TestTrendRecordLists::init()
{
    m_project->alarms.groups.clear();
    m_project->history.records.clear();
    m_project->history.fields.clear();
    m_project->editor.shown.clear();
    m_project->editor.changedFlags.clear();
}

// The caller owns the widget, which therefore ends with the test function that made it. The
// default size is the one the geometry check of the first repaint relies on.
std::unique_ptr<QHmiWidget> TestTrendRecordLists::widget(const QString &library, QSize size)
{
    return create(library, size);
}

void TestTrendRecordLists::firstRepaintAppliesTheDefaults_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("expectedHeadings");
    QTest::addColumn<QString>("expectedWidths");
    // By default the time column gets 150 and each of the other seven alarm fields 80. The history
    // list starts with the date and time column alone, so its text is a single "150".
    QTest::newRow("wp_alarm_window") << "wp_alarm_window" << kAlarmFields << "150,80,80,80,80,80,80,80";
    QTest::newRow("wp_alarm_history_window") << "wp_alarm_history_window" << kAlarmFields
                                             << "150,80,80,80,80,80,80,80";
    QTest::newRow("wp_history_list") << "wp_history_list" << QStringList{"Date Time"} << "150";
}

void TestTrendRecordLists::firstRepaintAppliesTheDefaults()
{
    QFETCH(QString, library);
    QFETCH(QStringList, expectedHeadings);
    QFETCH(QString, expectedWidths);
    auto w = widget(library);
    QTableWidget *table = previewOf(w.get());
    QVERIFY(table);
    // Checked before any repaint: the preview starts without record rows.
    QCOMPARE(table->rowCount(), 0);
    render(w.get());
    QCOMPARE(headings(table), expectedHeadings);
    QCOMPARE(widths(table), numbers(expectedWidths));
    QCOMPARE(text(w.get(), "fieldswidth"), expectedWidths);
    // The table fills the whole widget, whose size is the 400 x 120 default of widget().
    QCOMPARE(table->geometry(), QRect(0, 0, 400, 120));
    // The widths the preview took are passed on as changed.
    QVERIFY(!m_project->editor.shown.isEmpty());
    // Only the last pair is compared, so other notes may come before it. The editor gets the
    // property name with "hmi_" in front.
    QCOMPARE(m_project->editor.shown.last(), qMakePair(QStringLiteral("hmi_fieldswidth"), expectedWidths));
    QVERIFY(!m_project->editor.changedFlags.contains(false));
}

void TestTrendRecordLists::otherFieldsResetTheWidths_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("expectedHeadings");
    QStringList fewer = kAlarmFields;
    fewer.removeAt(3);
    // The reordered row has the same eight names with the first two swapped, which shows that a
    // change of order alone is enough to reset the widths.
    QStringList reordered = kAlarmFields;
    reordered.swapItemsAt(0, 1);
    for (const char *library : {"wp_alarm_window", "wp_alarm_history_window"}) {
        QTest::addRow("%s, one field less", library) << library << fewer << fewer;
        QTest::addRow("%s, reordered", library) << library << reordered << reordered;
        QTest::addRow("%s, none", library) << library << QStringList() << QStringList();
    }
    QTest::newRow("wp_history_list, one field more")
        << "wp_history_list" << QStringList{kDateTime, "db.t(Temperature)"}
        << QStringList{"Date Time", "Temperature"};
}

void TestTrendRecordLists::otherFieldsResetTheWidths()
{
    QFETCH(QString, library);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, expectedHeadings);
    auto w = widget(library);
    QTableWidget *table = previewOf(w.get());
    render(w.get());
    // Gives the first column a width that is neither 150 nor 80, so a width carried over from the
    // old fields would be noticed. The notes of this step are cleared below, leaving those of the
    // field change.
    table->horizontalHeader()->resizeSection(0, 133);
    m_project->editor.shown.clear();

    w->setPropertyValue(QStringLiteral("dispfields"), fields);
    render(w.get());
    // After a change of fields each column gets 80, the first one included; 150 belongs to the
    // default fields only. Seven fields give seven times 80, and no fields give an empty text.
    QStringList eighties;
    for (qsizetype i = 0; i < fields.size(); ++i)
        eighties << QStringLiteral("80");
    const QString expected = eighties.join(u',');
    QCOMPARE(headings(table), expectedHeadings);
    QCOMPARE(text(w.get(), "fieldswidth"), expected);
    // The empty text is handled apart because numbers() would return {0} for it, while a table
    // without columns has no widths.
    QCOMPARE(widths(table), expected.isEmpty() ? QList<int>() : numbers(expected));
    QVERIFY(m_project->editor.shown.contains(qMakePair(QStringLiteral("hmi_fieldswidth"), expected)));
}

void TestTrendRecordLists::draggedWidthIsRecorded_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    // The column counts from 0, so column 2 changes the third entry: "150,80,80,..." becomes
    // "150,80,120,...".
    QTest::newRow("wp_alarm_window") << "wp_alarm_window" << 2 << "150,80,120,80,80,80,80,80";
    QTest::newRow("wp_alarm_history_window") << "wp_alarm_history_window" << 7 << "150,80,80,80,80,80,80,120";
    QTest::newRow("wp_history_list") << "wp_history_list" << 0 << "120";
}

void TestTrendRecordLists::draggedWidthIsRecorded()
{
    QFETCH(QString, library);
    QFETCH(int, column);
    QFETCH(QString, expected);
    auto w = widget(library);
    QTableWidget *table = previewOf(w.get());
    render(w.get());
    // Drops the notes of the first repaint so that the exact comparison below sees those of the
    // resize alone.
    m_project->editor.shown.clear();
    // Resizing a section from code emits the same header signal as dragging it with the mouse, so
    // this stands in for the drag.
    table->horizontalHeader()->resizeSection(column, 120);
    QCOMPARE(text(w.get(), "fieldswidth"), expected);
    // One resize gives exactly one note, and it carries the complete list of widths, not just the
    // changed one.
    QCOMPARE(m_project->editor.shown, (QList<QPair<QString, QString>>{{"hmi_fieldswidth", expected}}));
    // A further repaint must keep the recorded width and not put the old one back.
    render(w.get());
    QCOMPARE(table->columnWidth(column), 120);

    // A column without an entry records nothing.
    w->setPropertyValue(QStringLiteral("fieldswidth"), QStringLiteral("100"));
    // The column is added to the table directly and nothing is repainted, so text and table are
    // out of step: the alarm windows have nine columns and one entry. Resizing column 8 must then
    // leave "100" as it is, neither extended nor replaced.
    table->setColumnCount(table->columnCount() + 1);
    table->horizontalHeader()->resizeSection(table->columnCount() - 1, 70);
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("100"));
}

void TestTrendRecordLists::emptyWidthEntriesAreDropped_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("fields");
    // Three fields are needed so that one column is left over when the text yields two widths.
    QTest::newRow("wp_alarm_window") << "wp_alarm_window" << kAlarmFields.mid(0, 3);
    QTest::newRow("wp_history_list") << "wp_history_list" << QStringList{kDateTime, "a.b(B)", "a.c(C)"};
}

// "150,,90" over three columns: the first two get 150 and 90, the third
// keeps its width, and the text is stored again without the empty entry.
void TestTrendRecordLists::emptyWidthEntriesAreDropped()
{
    QFETCH(QString, library);
    QFETCH(QStringList, fields);
    auto w = widget(library);
    QTableWidget *table = previewOf(w.get());
    w->setPropertyValue(QStringLiteral("dispfields"), fields);
    // This repaint settles the new fields at 80 each, so the third column has a known width to
    // keep when the next text does not cover it.
    render(w.get());
    QCOMPARE(widths(table), QList<int>({80, 80, 80}));
    w->setPropertyValue(QStringLiteral("fieldswidth"), QStringLiteral("150,,90"));
    render(w.get());
    QCOMPARE(widths(table), QList<int>({150, 90, 80}));
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("150,90"));
}

void TestTrendRecordLists::loadedWidthsSurviveTheFirstRepaint_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expectedHeadings");
    // The stored text is a comma-separated list. "Variable" is the keyword of the column headed
    // "Variable name", so loading has to translate it before the headings are compared.
    QTest::newRow("wp_alarm_window") << "wp_alarm_window" << "Time,Variable" << QStringList{"Time", "Variable name"};
    QTest::newRow("wp_alarm_history_window") << "wp_alarm_history_window" << "Alarm group,Time"
                                             << QStringList{"Alarm group", "Time"};
    // The + binds tighter than <<, so the joined text goes into the row as one value.
    QTest::newRow("wp_history_list") << "wp_history_list" << kDateTime + ",db.t(Temp)"
                                     << QStringList{"Date Time", "Temp"};
}

void TestTrendRecordLists::loadedWidthsSurviveTheFirstRepaint()
{
    QFETCH(QString, library);
    QFETCH(QString, stored);
    QFETCH(QStringList, expectedHeadings);
    auto w = widget(library);
    QVERIFY(w->loadProperty(QStringLiteral("dispfields"), QStringLiteral("string"), QString(), stored));
    // loadProperty answers false for the widths, unlike for the fields above, so the test sets
    // them as an ordinary property. Both are in place before the first repaint.
    QVERIFY(!w->loadProperty(QStringLiteral("fieldswidth"), QStringLiteral("string"), QString(), "120,60"));
    w->setPropertyValue(QStringLiteral("fieldswidth"), QStringLiteral("120,60"));
    render(w.get());
    QTableWidget *table = previewOf(w.get());
    QCOMPARE(headings(table), expectedHeadings);
    // The first repaint must not treat the loaded fields as a change: that would give 80 and 80,
    // and the stored widths would be lost.
    QCOMPARE(widths(table), QList<int>({120, 60}));
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("120,60"));
}

void TestTrendRecordLists::alarmGroupIsStoredByName_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("wp_alarm_window") << "wp_alarm_window";
    QTest::newRow("wp_alarm_history_window") << "wp_alarm_history_window";
}

// The property's value is an index into the choices, with 0 for "All Groups", while the saved
// element holds the name. Loading looks the name up again, so a saved choice survives a change in
// the order of the project's groups.
void TestTrendRecordLists::alarmGroupIsStoredByName()
{
    QFETCH(QString, library);
    const QString name = QStringLiteral("groupname");
    m_project->alarms.groups = QStringList{"A", "B"};
    auto w = widget(library);
    QCOMPARE(choices(w.get(), name), QStringList({"All Groups", "A", "B"}));
    QCOMPARE(intValue(w.get(), name), 0);
    // The last number is the length of the text plus one: "All Groups" has 10 characters and gives
    // 11, "B" gives 2.
    QCOMPARE(saved(w.get(), name), element(name, "string", "All Groups", 11));
    w->setPropertyValue(name, 2);
    QCOMPARE(saved(w.get(), name), element(name, "string", "B", 2));
    // With two groups the highest index is 2, so 5 names no group and is saved as "All Groups".
    w->setPropertyValue(name, 5);
    QCOMPARE(saved(w.get(), name), element(name, "string", "All Groups", 11));

    // "B" is found by name at index 2 in the new list. The "2" passed to loadProperty is the size
    // that was saved with the text, not the index.
    m_project->alarms.groups = QStringList{"C", "B"};
    QVERIFY(w->loadProperty(name, "string", "2", "B"));
    QCOMPARE(intValue(w.get(), name), 2);
    QVERIFY(w->loadProperty(name, "string", "11", "All Groups"));
    QCOMPARE(intValue(w.get(), name), 0);
    // Moves the value away from 0 first, so that the 0 after loading an unknown name must come
    // from the load.
    w->setPropertyValue(name, 1);
    QVERIFY(w->loadProperty(name, "string", "5", "Gone"));
    QCOMPARE(intValue(w.get(), name), 0);

    // Without a project there is "All Groups" alone.
    m_project->core.setHmiProject(nullptr);
    auto lone = widget(library);
    QCOMPARE(choices(lone.get(), name), QStringList{"All Groups"});
    QCOMPARE(saved(lone.get(), name), element(name, "string", "All Groups", 11));
    // The core serves the whole run, so a project is put back for the tests that follow, and the
    // static core pointer is set along with it.
    m_project->core.setHmiProject(new QHmiProject(&m_project->core));
    QHmiProject::m_core = &m_project->core;
}

void TestTrendRecordLists::alarmGroupsFollowTheProject_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("group");
    QTest::newRow("wp_alarm_window") << "wp_alarm_window" << "Alarm window";
    QTest::newRow("wp_alarm_history_window") << "wp_alarm_history_window" << "History alarm window";
}

void TestTrendRecordLists::alarmGroupsFollowTheProject()
{
    QFETCH(QString, library);
    QFETCH(QString, group);
    const QString name = QStringLiteral("groupname");
    m_project->alarms.groups = QStringList{"A", "B"};
    auto w = widget(library);
    w->setPropertyValue(name, 2);
    // While the widget lives, the index is kept and not the name: 2 stood for "B" and stands for
    // "N" once that group is inserted before it. The choices themselves are renewed by the
    // repaint.
    m_project->alarms.groups = QStringList{"A", "N", "B"};
    render(w.get());
    QCOMPARE(choices(w.get(), name), QStringList({"All Groups", "A", "N", "B"}));
    QCOMPARE(intValue(w.get(), name), 2);
    const QHmiProperty p = hmiProperty(w.get(), name);
    QCOMPARE(p.group, group);
    QCOMPARE(p.caption, QStringLiteral("alarm group name"));
    QCOMPARE(p.type, QStringLiteral("string"));
    QVERIFY(!p.supportsDynamic);

    // Index 3 is "B" in the current list. With only "A" left the choices end at 1, so the repaint
    // falls back to 0, "All Groups".
    w->setPropertyValue(name, 3);
    m_project->alarms.groups = QStringList{"A"};
    render(w.get());
    QCOMPARE(intValue(w.get(), name), 0);
}

void TestTrendRecordLists::alarmFieldsAreStoredAsKeywords_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("fields");
    for (const char *library : {"wp_alarm_window", "wp_alarm_history_window"}) {
        QTest::addRow("%s, keywords", library) << library << "Time,Variable" << QStringList{"Time", "Variable name"};
        // A caption holding a keyword is not taken apart.
        QTest::addRow("%s, caption", library) << library << "Variable name,Alarm value"
                                              << QStringList{"Variable name", "Alarm value"};
        QTest::addRow("%s, unknown text", library) << library << "Foo,Type" << QStringList{"Foo", "Type"};
        // An empty entry keeps its place and gives a column with an empty heading, so the entries
        // after it do not move up.
        QTest::addRow("%s, empty entry", library) << library << "Time,,Type" << QStringList{"Time", "", "Type"};
    }
}

void TestTrendRecordLists::alarmFieldsAreStoredAsKeywords()
{
    QFETCH(QString, library);
    QFETCH(QString, stored);
    QFETCH(QStringList, fields);
    const QString name = QStringLiteral("dispfields");
    auto w = widget(library);
    // The saved text of the default fields. It differs from the headings in one place: "Variable
    // name" is written as "Variable".
    const QString keywords =
        QStringLiteral("Time,Type,Variable,Information,Alarm value,Restore value,Limit value,Alarm group");
    // Starts as false, so a true afterwards can only have been set through saved().
    bool handled = false;
    QCOMPARE(saved(w.get(), name, &handled), element(name, "string", keywords, int(keywords.size()) + 1));
    QVERIFY(handled);

    QVERIFY(w->loadProperty(name, "string", QString(), stored));
    QCOMPARE(list(w.get(), name), fields);
    render(w.get());
    QCOMPARE(headings(previewOf(w.get())), fields);
    // Unknown texts go back as they came, the variable column as "Variable".
    QString again = stored;
    // Turns "Variable name,Alarm value" into "Variable,Alarm value"; the other rows hold no such
    // caption and must come back unchanged. The size compared below counts UTF-8 bytes plus one.
    again.replace(QStringLiteral("Variable name"), QStringLiteral("Variable"));
    QCOMPARE(saved(w.get(), name), element(name, "string", again, int(again.toUtf8().size()) + 1));
}

void TestTrendRecordLists::historyListOffersTheRecordsFields()
{
    m_project->history.records = QStringList{"Boiler", "Pump"};
    m_project->history.fields["Boiler"] = QStringList{"db.t(Temperature)", "db.p(Pressure)"};
    m_project->history.fields["Pump"] = QStringList{"db.s(Speed)"};
    // No record is chosen here, so the index is still 0 and the fields of "Boiler" are offered.
    // The date and time entry comes first although the record does not list it.
    auto w = widget(QStringLiteral("wp_history_list"));
    QTableWidget *table = previewOf(w.get());
    render(w.get());
    const QHmiProperty fields = hmiProperty(w.get(), "dispfields");
    QCOMPARE(fields.fieldList, QStringList({kDateTime, "db.t(Temperature)", "db.p(Pressure)"}));
    QCOMPARE(fields.fieldKind, 1);
    QCOMPARE(fields.group, QStringLiteral("History data listview window"));
    // The offered fields and the shown fields are separate: three are on offer, but only the date
    // and time is shown until "dispfields" is set.
    QCOMPARE(list(w.get(), "dispfields"), QStringList{kDateTime});
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("150"));

    w->setPropertyValue(QStringLiteral("dispfields"), fields.fieldList);
    render(w.get());
    QCOMPARE(headings(table), QStringList({"Date Time", "Temperature", "Pressure"}));
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("80,80,80"));

    // Another record: other choices, the shown fields and widths stay.
    table->horizontalHeader()->resizeSection(1, 99);
    w->setPropertyValue(QStringLiteral("historyname"), 1);
    render(w.get());
    QCOMPARE(hmiProperty(w.get(), "dispfields").fieldList, QStringList({kDateTime, "db.s(Speed)"}));
    // "Pump" offers neither temperature nor pressure, yet both stay among the shown fields.
    QCOMPARE(list(w.get(), "dispfields"), QStringList({kDateTime, "db.t(Temperature)", "db.p(Pressure)"}));
    QCOMPARE(text(w.get(), "fieldswidth"), QStringLiteral("80,99,80"));

    // A chosen record past the end offers the date and time alone.
    w->setPropertyValue(QStringLiteral("historyname"), 4);
    render(w.get());
    QCOMPARE(hmiProperty(w.get(), "dispfields").fieldList, QStringList{kDateTime});
}

// The heading is the text between the first opening and the last closing parenthesis: "db.v(a(b))"
// gives "a(b)". Without such a pair in that order, as in "x)y(", it is a single space. "e()" does
// have the pair, so its heading is empty and not a space.
void TestTrendRecordLists::historyListHeadings_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("heading");
    QTest::newRow("date and time") << kDateTime << "Date Time";
    QTest::newRow("record data") << "db.v(Level)" << "Level";
    QTest::newRow("nested") << "db.v(a(b))" << "a(b)";
    QTest::newRow("no parenthesis") << "db.v" << " ";
    QTest::newRow("no closing") << "db.v(a" << " ";
    QTest::newRow("closing first") << "x)y(" << " ";
    QTest::newRow("nothing between") << "e()" << "";
    QTest::newRow("empty") << "" << " ";
}

void TestTrendRecordLists::historyListHeadings()
{
    QFETCH(QString, entry);
    QFETCH(QString, heading);
    auto w = widget(QStringLiteral("wp_history_list"));
    // None of the entries holds a comma, so each loads as one field and gives exactly one column;
    // even the empty text gives one.
    QVERIFY(w->loadProperty(QStringLiteral("dispfields"), QStringLiteral("string"), QString(), entry));
    render(w.get());
    QCOMPARE(headings(previewOf(w.get())), QStringList{heading});
}

QTEST_MAIN(TestTrendRecordLists)
#include "tst_trend_recordlists.moc"
