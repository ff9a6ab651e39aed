// The printer catalogue and the printer manager: the three choice lists
// from the installed catalogue, the form against the confirmed values, and
// "printer.xml" written and read back.

#include "installationfixture.h"
#include "managerfixture.h"
#include "printer.h"
#include "printercatalog.h"

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace {

const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The path starts from an environment variable that the test run has to set. Without it the path
// begins at "/tests", and CatalogFile normally finds no file there and leaves the installation
// without a catalogue.
QString fixtureCatalog()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/designer/printers/printerconf.xml");
}

// For the life of the object, an installation of its own whose catalogue
// is a copy of the file at `source`; a source that is no file leaves it
// without one.
struct CatalogFile {
    // Must be constructed before the Printer, which reads the catalogue in its constructor, and
    // must outlive it; declaring it first in the test gives both.
    explicit CatalogFile(const QString &source)
    {
        // A source that does not exist is a valid request for an installation without a catalogue
        // and passes silently. Only a file that exists and cannot be copied is worth the warning.
        if (QFileInfo::exists(source) && !installed.place(QStringLiteral("config/printerconf.xml"), source))
            qWarning("cannot install %s", qPrintable(source));
    }
    // Where the manager reads the catalogue.
    QString path() const { return installed.filePath(QStringLiteral("config/printerconf.xml")); }

    TestInstallation installed;
};

// Finds a list by its object name in the form, so renaming a widget there means changing the names
// used in these tests.
QComboBox *list(QDialog &manager, const char *name)
{
    return field<QComboBox>(&manager, name);
}

QLineEdit *edit(QDialog &manager, const char *name)
{
    return field<QLineEdit>(&manager, name);
}

// Positions of the three lists, then the three texts.
QStringList formValues(Printer &manager)
{
    // Positions are turned into text so that one list holds all six values and a failed comparison
    // shows them together. "-1" stands for a list without a choice. fillForm() expects the same
    // order.
    return { QString::number(list(manager, "printtypecomboBox")->currentIndex()),
             QString::number(list(manager, "resolutioncomboBox")->currentIndex()),
             QString::number(list(manager, "papertypecomboBox")->currentIndex()),
             edit(manager, "marginlineEdit")->text(), edit(manager, "leftlineEdit")->text(),
             edit(manager, "magnificationlineEdit")->text() };
}

// Changes only the form; nothing is confirmed until savevalue(). value() gives an empty string
// past the end of the list, so a short list would choose entry 0 and empty the remaining texts.
void fillForm(Printer &manager, const QStringList &values)
{
    list(manager, "printtypecomboBox")->setCurrentIndex(values.value(0).toInt());
    list(manager, "resolutioncomboBox")->setCurrentIndex(values.value(1).toInt());
    list(manager, "papertypecomboBox")->setCurrentIndex(values.value(2).toInt());
    edit(manager, "marginlineEdit")->setText(values.value(3));
    edit(manager, "leftlineEdit")->setText(values.value(4));
    edit(manager, "magnificationlineEdit")->setText(values.value(5));
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The catalogue as one line per list.
QStringList describe(const PrinterCatalog &catalog)
{
    // Entries keep the order of the file, so a comparison also checks order and duplicates. A
    // missing driver or description leaves nothing after the sign, as in "A=", and a list without
    // entries becomes an empty string.
    QStringList printers, resolutions, papers;
    for (const PrinterInfo &printer : catalog.printers)
        printers.append(printer.name + QLatin1Char('=') + printer.driver);
    for (const ResolutionInfo &resolution : catalog.resolutions)
        resolutions.append(resolution.name + QLatin1Char('=') + resolution.description);
    for (const PaperInfo &paper : catalog.papers)
        papers.append(paper.name + QLatin1Char('=') + paper.description);
    return { printers.join(QLatin1Char(',')), resolutions.join(QLatin1Char(',')), papers.join(QLatin1Char(',')) };
}

// What a new form shows with the fixture catalogue: list positions 12, 2 and 7, then three texts
// of 1. A catalogue needs at least 13 printers, 3 resolutions and 8 papers for these positions to
// exist; otherwise the list has no choice.
const QStringList Initial = { "12", "2", "7", "1", "1", "1" };

} // namespace

// Two sets of values run through these tests: what the form shows and what was last confirmed.
// savevalue() judges the form and confirms it, reset() puts the confirmed values back, and loading
// a file sets both. Writing the file takes the form as it is. The lists come from the catalogue,
// which is read once while the Printer is built, so a test has to install it beforehand.
class TestPrinterManager : public QObject
{
    Q_OBJECT

private slots:
    void catalog_data();
    void catalog();
    void missingCatalog();
    void installedCatalog();
    void managerLists();
    void writtenFile();
    void readBack_data();
    void readBack();
    void smallCatalog();
    void fileErrors_data();
    void fileErrors();
    void okCancelAndEscape();
    void numberFields();
    void okRefusesChangedNumbers_data();
    void okRefusesChangedNumbers();
};

void TestPrinterManager::catalog_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QString>("message");

    // An empty group and a missing group both give an empty list, and neither is an error. The
    // paper without a description is still listed.
    QTest::newRow("groups without entries, one missing")
            << QByteArray("<printerconf><printers/><papers><paper name=\"A\"/></papers></printerconf>")
            << QStringList { "", "", "A=" } << QString();
    // Only entries directly inside their group, and groups directly inside the root, are taken.
    // The name " r " keeps its blanks, and the printer given twice is listed twice.
    QTest::newRow("other elements skipped with their children, duplicates kept")
            << QByteArray("<printerconf><printers><printer name=\"a\" driver=\"x\"/>"
                          "<vendor><printer name=\"hidden\"/></vendor>"
                          "<printer name=\"a\" driver=\"x\"/></printers>"
                          "<extra><papers><paper name=\"hidden\"/></papers></extra>"
                          "<resolutions><resolution name=\" r \" description=\"R\"/></resolutions>"
                          "</printerconf>")
            << QStringList { "a=x,a=x", " r =R", "" } << QString();
    // The column is where the root's start tag ends: "<printers>" has 10 characters. The printer
    // inside the wrong root must not be listed.
    QTest::newRow("wrong root") << QByteArray("<printers><printer name=\"a\"/></printers>")
                                << QStringList { "", "", "" }
                                << QString("Failed to parse file %1 at line 1, column 10: Not a printerconf file");
    // Only the beginning of the message is compared, because the rest is the XML reader's own
    // wording and position. The printer read before the file breaks off stays in the list.
    QTest::newRow("malformed: entries before the fault stay")
            << QByteArray("<printerconf><printers><printer name=\"a\" driver=\"x\"/><printer name=")
            << QStringList { "a=x", "", "" } << QString("Failed to parse file %1 at line 1, column ");
}

void TestPrinterManager::catalog()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lists);
    QFETCH(QString, message);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("printerconf.xml", file));
    PrinterCatalog catalog;
    // The catalogue is read directly, without a Printer, so this test needs no installation and
    // any path will do.
    catalog.read(fixture.filePath("printerconf.xml"), nullptr);
    QCOMPARE(describe(catalog), lists);
    if (message.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList());
    } else {
        // A fault is reported once and as a warning, since the reader carries on with whatever it
        // has got so far.
        QCOMPARE(fixture.gui->shown.size(), 1);
        QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Printer manager"));
        QCOMPARE(fixture.gui->shown.first().icon, QMessageBox::Warning);
        // The message names the file ("%1") and the place.
        QVERIFY2(fixture.gui->shown.first().text.startsWith(message.arg(fixture.filePath("printerconf.xml"))),
                 qPrintable(fixture.gui->shown.first().text));
    }
}

void TestPrinterManager::missingCatalog()
{
    ManagerFixture fixture;
    // No such file exists in the fixture's directory, so the installation is left without a
    // catalogue. The expected message therefore names the installed path and not this one.
    CatalogFile file(fixture.filePath("none.xml"));
    Printer manager;
    QCOMPARE(fixture.gui->texts(), QStringList { "Can't find printer config file!\nCan't open file: "
                                                 + file.path() + ": No such file or directory" });
    QCOMPARE(describe(manager.catalog()), QStringList({ "", "", "" }));
    QCOMPARE(list(manager, "printtypecomboBox")->count(), 0);
    // The lists have no entries and so no choice, but the three texts still start at 1: they do
    // not depend on the catalogue.
    QCOMPARE(formValues(manager), QStringList({ "-1", "-1", "-1", "1", "1", "1" }));
    // Saving with nothing to choose from writes empty choices.
    QVERIFY(manager.savePrinterFile());
    QVERIFY(fixture.readFile("printer.xml").contains("printer_name=\"\" resolution=\"\" paper=\"\""));
}

void TestPrinterManager::installedCatalog()
{
    ManagerFixture fixture;
    // Takes the catalogue delivered with the program, not the fixture's, so that shortening it
    // below 13 printers, 3 resolutions or 8 papers fails here instead of leaving a new form
    // without a choice.
    CatalogFile file(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/config/printerconf.xml"));
    Printer manager;
    QCOMPARE(fixture.gui->texts(), QStringList());
    // The form's first choices are entries of the installed catalogue.
    QCOMPARE(list(manager, "printtypecomboBox")->currentIndex(), 12);
    QCOMPARE(list(manager, "resolutioncomboBox")->currentIndex(), 2);
    QCOMPARE(list(manager, "papertypecomboBox")->currentIndex(), 7);
}

void TestPrinterManager::managerLists()
{
    ManagerFixture fixture;
    CatalogFile file(fixtureCatalog());
    Printer manager;
    QCOMPARE(fixture.gui->texts(), QStringList());
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("printer_manager"));
    QCOMPARE(manager.windowTitle(), QStringLiteral("Printer Configuration"));
    // Thirteen printers make position 12 the last one, which is the printer a new form starts
    // with. The list shows the printers' names, while the file stores their drivers.
    QCOMPARE(list(manager, "printtypecomboBox")->count(), 13);
    QCOMPARE(list(manager, "printtypecomboBox")->itemText(0), QStringLiteral("Printer 0"));
    // Resolutions show their descriptions.
    QCOMPARE(itemTexts(list(manager, "resolutioncomboBox")), QStringList({ "72 dpi", "150 dpi", "300 dpi" }));
    QCOMPARE(list(manager, "papertypecomboBox")->itemText(7), QStringLiteral("Paper7"));
    QCOMPARE(formValues(manager), Initial);

    // Registered before show(0), which runs the dialog. The button is looked up by its object name
    // because the form has more than one way to close.
    fixture.onNextDialog<Printer>([](Printer *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    interface->show(0);
    QCOMPARE(fixture.dialogsRun, 1);
    // Nothing in the form was changed, yet OK marks the project as modified: it does not compare
    // the form with the values confirmed before.
    QVERIFY(fixture.modified());
}

void TestPrinterManager::writtenFile()
{
    ManagerFixture fixture;
    CatalogFile file(fixtureCatalog());
    Printer manager;
    // The new project's file is written straight away from the initial form. It stores identifiers
    // and not what the lists show: position 2 reads "300 dpi" on screen and is saved as "high",
    // and the printer is saved as "drv12".
    manager.createNewProject(fixture.project);
    QCOMPARE(QString::fromUtf8(fixture.readFile("printer.xml")),
             QLatin1String(Declaration)
                     + QStringLiteral("<printer>\n"
                                      "    <config printer_name=\"drv12\" resolution=\"high\" paper=\"Paper7\" "
                                      "top_margin=\"1\" left_margin=\"1\" scaling=\"1\"/>\n"
                                      "</printer>"));
    // Writing the first file belongs to creating the project and does not count as a change to it.
    QVERIFY(!fixture.modified());
}

void TestPrinterManager::readBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("values");

    // The texts are taken over as they stand, even "abc". The rule for numbers is applied only by
    // savevalue(), so loading gives no message.
    QTest::newRow("indented") << QByteArray("<printer>\n    <config printer_name=\"drv3\" resolution=\"low\" "
                                            "paper=\"Paper2\" top_margin=\"2.5\" left_margin=\"3.\" "
                                            "scaling=\"abc\"/>\n</printer>")
                              << QStringList { "3", "0", "2", "2.5", "3.", "abc" };
    // Found by its name, however the file is laid out.
    QTest::newRow("not indented") << QByteArray("<printer><config printer_name=\"drv5\" resolution=\"mid\" "
                                                "paper=\"Paper1\" top_margin=\"4\"/></printer>")
                                  << QStringList { "5", "1", "1", "4", "", "" };
    // Each value must match a stored name exactly. "72 dpi" is the description of the resolution
    // named "low", and "paper1" differs from "Paper1" in its first letter, so neither is found and
    // the lists are left without a choice.
    QTest::newRow("driver, resolution and paper no longer listed")
            << QByteArray("<printer><config printer_name=\"gone\" resolution=\"72 dpi\" paper=\"paper1\"/></printer>")
            << QStringList { "-1", "-1", "-1", "", "", "" };
}

void TestPrinterManager::readBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, values);
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    Printer manager;
    // Written after the Printer was built: the constructor reads the catalogue, and the project's
    // file is read only by loadProject().
    QVERIFY(fixture.writeFile("printer.xml", file));
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(formValues(manager), values);
    // What was read is what Cancel brings back.
    fillForm(manager, Initial);
    manager.reset();
    QCOMPARE(formValues(manager), values);
    QVERIFY(!fixture.modified());

    // Written again, then read into a fresh manager: the same choices, the
    // first entries for lists without a choice.
    manager.saveProject(fixture.project);
    Printer again;
    again.loadProject(fixture.project);
    QStringList expected = values;
    // The loop stops before the paper. A printer or resolution without a choice is written as the
    // first entry and read back as position 0, while a paper without a choice is written as an
    // empty name and stays at -1. So "-1", "-1", "-1" becomes "0", "0", "-1".
    for (int i = 0; i < 2; ++i) {
        if (expected[i] == QLatin1String("-1"))
            expected[i] = QStringLiteral("0");
    }
    QCOMPARE(formValues(again), expected);
}

void TestPrinterManager::smallCatalog()
{
    ManagerFixture fixture;
    // Two resolutions with the same description stay apart by their names.
    QVERIFY(fixture.writeFile("small.xml", "<printerconf><printers><printer name=\"One\" driver=\"one\"/></printers>"
                                           "<resolutions><resolution name=\"a\" description=\"same\"/>"
                                           "<resolution name=\"b\" description=\"same\"/></resolutions>"
                                           "</printerconf>"));
    CatalogFile file(fixture.filePath("small.xml"));
    Printer manager;
    // The initial positions 12, 2 and 7 lie beyond the ends of these short lists, and an index out
    // of range leaves a combo box without a choice.
    QCOMPARE(formValues(manager), QStringList({ "-1", "-1", "-1", "1", "1", "1" }));
    manager.saveProject(fixture.project);
    // Nothing is chosen, yet the first printer and the first resolution are written. The paper is
    // empty because this catalogue lists none.
    QVERIFY(fixture.readFile("printer.xml").contains("printer_name=\"one\" resolution=\"a\" paper=\"\""));

    QVERIFY(fixture.writeFile("printer.xml", "<printer><config resolution=\"b\"/></printer>"));
    manager.loadProject(fixture.project);
    // Had the resolution been looked up by its description "same", the first entry would have been
    // found. Position 1 shows that the name "b" decided.
    QCOMPARE(list(manager, "resolutioncomboBox")->currentIndex(), 1);
    // Closing returns the form to its initial positions and texts, not to the values last loaded.
    // With this catalogue those positions again mean no choice.
    manager.closeProject(fixture.project);
    QCOMPARE(formValues(manager), QStringList({ "-1", "-1", "-1", "1", "1", "1" }));
}

void TestPrinterManager::fileErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("values");

    // "<printers>" ends at column 10. The settings inside the wrong root are not used, so the form
    // keeps its initial values.
    QTest::newRow("wrong root") << QByteArray("<printers><config printer_name=\"drv1\"/></printers>")
                                << QString("Failed to parse file %1 at line 1, column 10: Not a printer file") << Initial;
    // The column is the end of the unexpected element: 9 characters for "<printer>" and 11 for
    // "<settings/>" make 20. Reading stops there, so the valid settings behind it are never
    // reached. The catalogue is more lenient and skips unknown elements.
    QTest::newRow("other element in the root")
            << QByteArray("<printer><settings/><config printer_name=\"drv1\"/></printer>")
            << QString("Failed to parse file %1 at line 1, column 20: Not a printer file") << Initial;
    // The first settings element was complete and has already taken effect when the fault is met:
    // position 1 for "drv1", 0 for "low", 0 for "Paper0" and a margin of 5. The two attributes it
    // lacks empty their fields.
    QTest::newRow("malformed after the settings")
            << QByteArray("<printer><config printer_name=\"drv1\" resolution=\"low\" paper=\"Paper0\" "
                          "top_margin=\"5\"/><config")
            << QString("Failed to parse file %1 at line 1, column ") << QStringList { "1", "0", "0", "5", "", "" };
}

void TestPrinterManager::fileErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, values);
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    Printer manager;
    QVERIFY(fixture.writeFile("printer.xml", file));
    manager.loadProject(fixture.project);
    // Exactly one message for each fault. The list of messages grows with every one shown, which
    // is why it is cleared before each further step.
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Printer manager"));
    // The message names the file ("%1") and the place.
    QVERIFY2(fixture.gui->shown.first().text.startsWith(message.arg(fixture.filePath("printer.xml"))),
             qPrintable(fixture.gui->shown.first().text));
    QCOMPARE(formValues(manager), values);

    // A missing file: the form and the confirmed values stay.
    QVERIFY(QFile::remove(fixture.filePath("printer.xml")));
    fixture.gui->shown.clear();
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList { fixture.filePath("printer.xml") + " can't read file: No such file or directory" });
    QCOMPARE(formValues(manager), values);

    // A file that cannot be written is reported.
    fixture.gui->shown.clear();
    // A directory in the file's place cannot be opened for writing, whatever rights the user has.
    // savePrinterFile() passes the failure on in its result besides showing the message.
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("printer.xml")));
    QVERIFY(!manager.savePrinterFile());
    QCOMPARE(fixture.gui->shown.size(), 1);
    QVERIFY(fixture.gui->shown.first().text.contains(fixture.filePath("printer.xml")));
}

void TestPrinterManager::okCancelAndEscape()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    Printer manager;
    // "2." and "3.5" are valid texts and must come back exactly as entered, without being turned
    // into numbers and formatted anew.
    const QStringList confirmed = { "4", "1", "3", "2.", "3.5", "1" };
    fillForm(manager, confirmed);
    manager.savevalue();
    QVERIFY(fixture.modified());
    // Confirming does not set the dialog's result to Accepted. The result therefore cannot tell OK
    // from Cancel; the modified flag can.
    QCOMPARE(manager.result(), int(QDialog::Rejected));

    // Cleared because savevalue() has just set it; otherwise the check after reset() could not
    // show that going back leaves the project unmodified.
    fixture.project->setModified(false);
    fillForm(manager, { "0", "0", "0", "9", "9", "9" });
    manager.reset();
    QCOMPARE(formValues(manager), confirmed);
    QVERIFY(!fixture.modified());

    // Escape keeps the edits in the form, and the file is written from it.
    fillForm(manager, { "6", "2", "5", "7", "8", "9" });
    QTest::keyClick(&manager, Qt::Key_Escape);
    manager.saveProject(fixture.project);
    QVERIFY2(fixture.readFile("printer.xml").contains("printer_name=\"drv6\" resolution=\"high\" paper=\"Paper5\" "
                                                      "top_margin=\"7\" left_margin=\"8\" scaling=\"9\""),
             fixture.readFile("printer.xml").constData());
    // Neither Escape nor writing the file confirms anything. The values from savevalue() are still
    // held, although printer.xml now contains different ones.
    manager.reset();
    QCOMPARE(formValues(manager), confirmed);
}

void TestPrinterManager::numberFields()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    Printer manager;
    // What is typed stays, so that no other number than the one typed is
    // ever confirmed.
    QCOMPARE(typed(edit(manager, "marginlineEdit"), QStringLiteral("0.5")), QStringLiteral("0.5"));
    QCOMPARE(typed(edit(manager, "leftlineEdit"), QStringLiteral("12.25")), QStringLiteral("12.25"));
    QCOMPARE(typed(edit(manager, "magnificationlineEdit"), QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
    // A decimal comma stays too (1,5 is not 15), a sign, a blank and a
    // unit as well: every key stays.
    QCOMPARE(typed(edit(manager, "leftlineEdit"), QStringLiteral("1,5 cm")), QStringLiteral("1,5 cm"));
    // The margin still held "0.5" from the first call. The result is "-5" alone, so typed()
    // replaces the old text and does not add to it.
    QCOMPARE(typed(edit(manager, "marginlineEdit"), QStringLiteral("-5")), QStringLiteral("-5"));
}

void TestPrinterManager::okRefusesChangedNumbers_data()
{
    // The object name of the field to type into. The other five values keep their initial state,
    // so the text in this column alone decides whether OK accepts the form.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: OK takes it

    // The shared end of the message. In front of it stand the field's label and the text as typed,
    // for example "Margin 0.5 is invalid (...)".
    const QString rule = QStringLiteral(" is invalid (a number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("leading 0") << "marginlineEdit" << "0.5" << "Margin 0.5" + rule;
    QTest::newRow("second point") << "magnificationlineEdit" << "1.2.3" << "Print magnification 1.2.3" + rule;
    QTest::newRow("point first") << "leftlineEdit" << ".5" << "Left margin .5" + rule;
    QTest::newRow("decimal comma") << "leftlineEdit" << "1,5" << "Left margin 1,5" + rule;
    QTest::newRow("0 alone") << "leftlineEdit" << "0" << "Left margin 0" + rule;
    QTest::newRow("negative") << "marginlineEdit" << "-5" << "Margin -5" + rule;
    QTest::newRow("with a unit") << "leftlineEdit" << "15mm" << "Left margin 15mm" + rule;
    // The first digit has to be 1 to 9, after which one point is allowed: "12.25" and "3." pass,
    // while "0.5", ".5" and "1.2.3" do not.
    QTest::newRow("decimals") << "marginlineEdit" << "12.25" << "";
    QTest::newRow("whole number") << "magnificationlineEdit" << "2" << "";
    QTest::newRow("trailing point") << "leftlineEdit" << "3." << "";
    // An empty field is accepted and confirmed as empty. The Auto Save period of the parameter
    // manager is stricter and may not be empty.
    QTest::newRow("empty") << "marginlineEdit" << "" << "";
}

void TestPrinterManager::okRefusesChangedNumbers()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    Printer manager;
    // Taken before anything is typed, as the state that reset() has to bring back after a refusal.
    const QStringList initial = formValues(manager);
    QLineEdit *field = edit(manager, qPrintable(name));
    QCOMPARE(typed(field, text), text);
    manager.savevalue();
    if (message.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList());
        QVERIFY(fixture.modified());
        // Going back to the confirmed values leaves the typed text in place, which shows that
        // savevalue() stored exactly this text and not a number made from it.
        manager.reset();
        QCOMPARE(field->text(), text);
        return;
    }
    QCOMPARE(fixture.gui->texts(), QStringList { message });
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Printer manager"));
    // A refusal leaves the text in the form to be corrected. The values before return only with
    // the explicit reset() further down.
    QCOMPARE(field->text(), text);
    QVERIFY(!fixture.modified());
    // Nothing was confirmed: Cancel brings the values before back.
    manager.reset();
    QCOMPARE(formValues(manager), initial);
}

// The class is declared in this .cpp file, so its moc output has to be included after it, and the
// macro supplies the main() that runs its slots.
QTEST_MAIN(TestPrinterManager)
#include "tst_printermanager.moc"
