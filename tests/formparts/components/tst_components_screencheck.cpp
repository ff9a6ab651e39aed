// Screens the designer wrote pass the screen check: a new screen holding one
// widget of every plug-in of the build's modules folder, dropped as the
// widget box drops it, and the sample project, both as files checked the way
// Create Package checks them and opened again without a word. A property a
// routine reads although its class does not declare it is refused under
// every narrower type word, named when the screen is opened, and gone once
// the designer saved the screen.

#include "componentstest.h"

#include "screencheck.h"
#include "../../formcore/common/stubdialoggui.h"
#include "../../widgets/support/undeclaredreads.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

using namespace cotest;
using screencheck::Finding;
using screencheck::ScreenChecker;

namespace {

// Records the messages shown and answers OK.
class RecordingGui : public StubDialogGui
{
public:
    // The two shorter overloads pass everything on to the longest one, with empty strings for the
    // texts they lack, so a message lands in the one list whichever overload the caller picks.
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, QString(), QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &informativeText,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, informativeText, QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &text, const QString &informativeText, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        // The title and text share the first line and the informative text follows after a
        // newline, even when it is empty. savingLeavesUndeclaredReadsOut() relies on this layout
        // when it splits the entry into lines.
        shown.append(title + QStringLiteral(": ") + text + QLatin1Char('\n') + informativeText);
        return QMessageBox::Ok;
    }

    // One entry per message in the order shown; an empty list means nothing was reported since the
    // recorder was installed.
    QStringList shown;
};

// Compares the count written with the size in UTF-8 bytes, not in characters, so a short write
// returns false just as a failed open does. The file is closed on return, before a checker reads
// it.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Turns findings into text so that a failed QCOMPARE against a string list prints the finding
// itself, not just a differing count.
QStringList lines(const QList<Finding> &findings)
{
    QStringList out;
    for (const Finding &finding : findings)
        out.append(finding.describe());
    return out;
}

// Collects the class of each widget element in the order of the start tags, nested ones too.
// Duplicates stay in the list, so a widget written twice shows up in a comparison.
QStringList widgetClasses(const QString &xml)
{
    QStringList classes;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("widget"))
            classes.append(reader.attributes().value(QLatin1String("class")).toString());
    }
    return classes;
}

// A screen of one widget per read, each holding its undeclared property
// under the type word, with the value and length given.
QString undeclaredScreen(const QList<undeclaredreads::Read> &reads, const undeclaredreads::Narrow &narrow)
{
    // Every widget also gets a "left" property next to the undeclared one. It is the control: the
    // checker must not complain about it, and saving must keep it.
    QString widgets;
    int n = 0;
    // An empty length string leaves the attribute out altogether instead of writing length="".
    for (const undeclaredreads::Read &read : reads) {
        const QString length = *narrow.length ? QStringLiteral(" length=\"%1\"").arg(QLatin1String(narrow.length))
                                              : QString();
        // The left edge wraps after 80 widgets to stay inside the 800 pixel wide screen: widget 79
        // sits at 790, widget 80 at 0 again. The last arg() call fills %4 to %7 in a single pass,
        // so a percent sign in one of those values is not taken for a place marker.
        widgets += QStringLiteral(" <widget name=\"w%1\" class=\"%2\">\n  <properties>\n"
                                  "   <property name=\"left\" type=\"short\" value=\"%3\"/>\n"
                                  "   <property name=\"%4\" type=\"%5\"%6 value=\"%7\"/>\n"
                                  "  </properties>\n </widget>\n")
                       .arg(n)
                       .arg(QString::fromLatin1(read.className))
                       .arg(10 * (n % 80))
                       .arg(QString::fromLatin1(read.name), QLatin1String(narrow.type), length,
                            QLatin1String(narrow.value));
        ++n;
    }
    return screenXml(widgets, QSize(800, 480));
}

// Builds the line a finding is expected to give for widget number n of undeclaredScreen(). With an
// empty file name the line starts with ": ", which the saving test cuts off.
QString undeclaredLine(int n, const undeclaredreads::Read &read, const QString &file)
{
    return QStringLiteral("%1: widget \"w%2\" (class %3), property \"%4\": the class has no such property")
        .arg(file)
        .arg(n)
        .arg(QString::fromLatin1(read.className), QString::fromLatin1(read.name));
}

// Without PF_SOURCE_DIR in the environment this becomes "/samples/demo", so the sample test needs
// the variable set.
QString sampleDirectory()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo");
}

} // namespace

// The first two tests each make their own designer; the two table-driven ones share m_designer,
// which whichever row runs first creates. A row that opens a screen in it therefore has to remove
// that screen again.
class ComponentsScreenCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void newScreenOfEveryPluginPasses();
    void sampleProjectPasses();
    void undeclaredReadsAreRefused_data();
    void undeclaredReadsAreRefused();
    void savingLeavesUndeclaredReadsOut_data();
    void savingLeavesUndeclaredReadsOut();

private:
    // One designer for the rows of a table.
    std::unique_ptr<Designer> m_designer;
};

void ComponentsScreenCheckTest::newScreenOfEveryPluginPasses()
{
    Designer d;
    auto *gui = new RecordingGui;
    // Installed before the first screen is opened, so the check for an empty list further down
    // covers the drops as well as the reopening.
    d.core->setDialogGui(gui);
    FormWindow *fw = d.openScreen(screenXml(QString(), QSize(1024, 768)), QSize(1024, 768));
    const QList<QDesignerCustomWidgetInterface *> all = plugins(d.core);
    QVERIFY(!all.isEmpty());
    QStringList expected;
    int n = 0;
    for (QDesignerCustomWidgetInterface *plugin : all) {
        // Eight places to a row, 120 pixels apart, with 60 pixels between rows: plug-in 9 lands at
        // (140, 80). The last column starts at 860, inside the 1024 pixel wide screen.
        const QPoint place(20 + (n % 8) * 120, 20 + (n / 8) * 60);
        ++n;
        QVERIFY2(drop(fw, plugin, place), qPrintable(plugin->name()));
        expected.append(plugin->name());
    }
    const QString contents = fw->contents();
    QStringList written = widgetClasses(contents);
    // The window is a widget element too, and its start tag comes after those of the dropped
    // widgets. It is no plug-in, so it has to go before the lists are compared.
    QCOMPARE(written.takeLast(), QStringLiteral("window"));
    // Both lists are sorted because only which classes were written, and how often, matters here,
    // not their order.
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);

    // As Create Package reads it, no finding, not even one that would not
    // stop a package.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.xml"));
    QVERIFY(writeText(path, contents));
    ScreenChecker checker(ScreenChecker::widgetMaker(d.core));
    // The first argument is the file to read, the second the name that findings show for it.
    QCOMPARE(lines(checker.checkFile(path, QStringLiteral("all.xml"))), QStringList());

    // Opened again in the designer: no warning, and it writes the same text.
    FormWindow *again = d.openScreen(contents, QSize(1024, 768));
    QCOMPARE(gui->shown, QStringList());
    QCOMPARE(again->contents(), contents);
}

void ComponentsScreenCheckTest::sampleProjectPasses()
{
    Designer d;
    auto *gui = new RecordingGui;
    d.core->setDialogGui(gui);
    ScreenChecker checker(ScreenChecker::widgetMaker(d.core));
    QCOMPARE(lines(checker.checkProject(sampleDirectory())), QStringList());

    QList<screencheck::ProjectScreen> screens;
    QString error;
    QVERIFY2(screencheck::readScreenList(sampleDirectory(), &screens, &error), qPrintable(error));
    // With an empty screen list the loop below would pass without opening anything.
    QVERIFY(!screens.isEmpty());
    for (const screencheck::ProjectScreen &screen : std::as_const(screens)) {
        QFile file(sampleDirectory() + QLatin1Char('/') + screen.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto *fw = static_cast<FormWindow *>(d.core->formWindowManager()->createFormWindow(nullptr));
        fw->setFileName(file.fileName());
        QVERIFY(fw->setContents(&file));
    }
    QCOMPARE(gui->shown, QStringList());
}

void ComponentsScreenCheckTest::undeclaredReadsAreRefused_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("narrow");
    const QList<undeclaredreads::Read> reads = undeclaredreads::all();
    const QList<undeclaredreads::Narrow> types = undeclaredreads::narrowerTypes();
    for (int r = 0; r < reads.size(); ++r) {
        // Each read is paired with each type word, so 5 reads and 4 types would give 20 rows. The
        // rows carry indexes, which the test looks up again in the same two lists; both must keep
        // their order between calls.
        for (int t = 0; t < types.size(); ++t)
            QTest::addRow("%s %s %s", reads[r].className.constData(), reads[r].name.constData(), types[t].type)
                << r << t;
    }
}

void ComponentsScreenCheckTest::undeclaredReadsAreRefused()
{
    QFETCH(int, read);
    QFETCH(int, narrow);
    if (!m_designer)
        m_designer = std::make_unique<Designer>();
    const undeclaredreads::Read r = undeclaredreads::all().at(read);
    const QString contents = undeclaredScreen({ r }, undeclaredreads::narrowerTypes().at(narrow));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.xml"));
    QVERIFY(writeText(path, contents));
    ScreenChecker checker(ScreenChecker::widgetMaker(m_designer->core));
    const QList<Finding> findings = checker.checkFile(path, QStringLiteral("main.xml"), QStringLiteral("main"));
    // Exactly one line is expected, so "left" and the window must pass. A failed comparison leaves
    // the test, so findings[0] is reached only when there is an element to read.
    QCOMPARE(lines(findings), QStringList { undeclaredLine(0, r, QStringLiteral("main.xml (screen \"main\")")) });
    QCOMPARE(findings[0].kind, Finding::UnknownProperty);
    QVERIFY(findings[0].refusesPackage());
}

void ComponentsScreenCheckTest::savingLeavesUndeclaredReadsOut_data()
{
    // The type word is the only column, because one screen holds all the reads at once.
    QTest::addColumn<int>("narrow");
    const QList<undeclaredreads::Narrow> types = undeclaredreads::narrowerTypes();
    for (int t = 0; t < types.size(); ++t)
        QTest::addRow("%s", types[t].type) << t;
}

void ComponentsScreenCheckTest::savingLeavesUndeclaredReadsOut()
{
    QFETCH(int, narrow);
    if (!m_designer)
        m_designer = std::make_unique<Designer>();
    Designer &d = *m_designer;
    // A new recorder for each row: the designer is shared, and messages kept from an earlier row
    // would upset the count of one below.
    auto *gui = new RecordingGui;
    d.core->setDialogGui(gui);
    const QList<undeclaredreads::Read> reads = undeclaredreads::all();
    const QString contents = undeclaredScreen(reads, undeclaredreads::narrowerTypes().at(narrow));

    // Opening the screen names every one, left out when it is saved.
    FormWindow *fw = d.openScreen(contents, QSize(800, 480));
    QCOMPARE(gui->shown.size(), 1);
    // Drops the line with title and text and keeps the informative lines, one per property: "T:
    // t\na\nb" becomes "a" and "b".
    QStringList named = gui->shown[0].split(QLatin1Char('\n')).mid(1);
    QStringList expected;
    for (int n = 0; n < reads.size(); ++n)
        expected << undeclaredLine(n, reads[n], QString()).mid(2) + QStringLiteral("; it is left out when the screen is saved.");
    named.sort();
    expected.sort();
    QCOMPARE(named, expected);

    // Saved, the screen holds none of them and passes.
    const QString saved = fw->contents();
    QHash<QString, QStringList> held; // widget name: its property elements
    {
        QXmlStreamReader reader(saved);
        // A stack of the widgets now open. A property belongs to the innermost one, and taking the
        // name off at the end tag gives later properties back to the enclosing widget.
        QStringList widgetNames;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("widget")) {
                widgetNames.append(reader.attributes().value(QLatin1String("name")).toString());
            } else if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("property")) {
                held[widgetNames.last()].append(reader.attributes().value(QLatin1String("name")).toString());
            } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("widget")) {
                widgetNames.removeLast();
            }
        }
        // The loop also ends at malformed XML, and text cut short there could seem to hold no
        // undeclared property.
        QVERIFY(!reader.hasError());
    }
    // One entry for each widget plus one for the window. An entry arises only from a property
    // element, which "left" provides for each widget.
    QCOMPARE(held.size(), reads.size() + 1);
    for (int n = 0; n < reads.size(); ++n) {
        const QStringList names = held.value(QStringLiteral("w%1").arg(n));
        // A widget missing from the hash gives an empty list, which would pass the check for the
        // undeclared name; asking for "left" first rules that out.
        QVERIFY(names.contains(QLatin1String("left")));
        QVERIFY2(!names.contains(QString::fromLatin1(reads[n].name)), reads[n].name.constData());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.xml"));
    QVERIFY(writeText(path, saved));
    ScreenChecker checker(ScreenChecker::widgetMaker(d.core));
    QCOMPARE(lines(checker.checkFile(path, QStringLiteral("main.xml"))), QStringList());
    // The designer lives on for the next row, so this row's screen is removed from it here.
    delete fw;
}

QTEST_MAIN(ComponentsScreenCheckTest)
#include "tst_components_screencheck.moc"
