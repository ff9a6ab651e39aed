// The sample project of the source tree, opened as a user opens it: every
// manager reads it without a word, each window is walked through and
// closed as the user would, and a save writes every file back byte for
// byte (the sample is in the managers' own formats); every window's column
// headings fit their text, at any font. Its variables are bound on the
// screen, mapped to a device, watched by an alarm and kept in a history
// record.

#include "projectfixture.h"

#include "headingcheck.h"

#include "projectactions.h"
#include "projectmanagers.h"

#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <iterator>

namespace {

QString sampleDirectory()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo");
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each property value of the screen file that names a variable of the
// sample's database "plant", after its widget's class.
QStringList boundVariables(const QString &screenPath)
{
    QFile file(screenPath);
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("<missing>") };
    QXmlStreamReader xml(&file);
    QString widgetClass;
    QStringList bound;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("widget"))
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
        if (xml.name() == QLatin1String("property")) {
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            if (value.startsWith(QLatin1String("plant.")))
                bound.append(widgetClass + QLatin1Char(' ') + value);
        }
    }
    return bound;
}

using ShowCommand = void (ProjectActions::*)();

// The command that shows each manager window.
const ShowCommand showCommands[] = {
    &ProjectActions::showRtdbManager,       &ProjectActions::hmiScreenMgr,
    &ProjectActions::showRealManager,       &ProjectActions::showHistoryManager,
    &ProjectActions::showAlarmManager,      &ProjectActions::showEquipmentManager,
    &ProjectActions::showExpansionManager,  &ProjectActions::showParamManager,
    &ProjectActions::showPrinterManager,    &ProjectActions::showFunctionalManager,
    &ProjectActions::showRedundancyManager, &ProjectActions::showCompileManager,
};

// Copies the sample's files into `directory` (made if need be) and opens
// the copy as the user opens a recent project; the names of the files.
QStringList openSampleCopy(ProjectActions &actions, const QString &directory)
{
    QDir().mkpath(directory);
    const QStringList files = QDir(sampleDirectory()).entryList(QDir::Files);
    for (const QString &name : files) {
        if (!QFile::copy(sampleDirectory() + QLatin1Char('/') + name, directory + QLatin1Char('/') + name))
            qWarning("could not copy %s", qPrintable(name));
    }
    actions.openRecentProjectDirectory(directory);
    return files;
}

// Opens a copy of the sample and shows each manager window as the user
// opens it, giving it the font of the test's row (headingcheck::FontRow)
// once it is shown: what `measure` finds wrong in the windows, each once,
// and a line for a window that was not shown or a command that showed
// none.
QStringList measureEveryManager(const std::function<QStringList(QDialog *)> &measure)
{
    const headingcheck::FontRow font;
    QStringList found;
    QStringList windows;
    {
        ProjectFixture f;
        if (!registerProjectManagers(&f.host.parent, &f.host))
            return { QStringLiteral("the managers could not be registered") };
        ProjectActions actions(&f.host);
        openSampleCopy(actions, f.filePath(QStringLiteral("demo")));
        if (!f.core.hmiProject())
            return { QStringLiteral("the sample did not open") };
        managersupport::setDialogRunner([&](QDialog *dialog) {
            windows.append(QString::fromLatin1(dialog->metaObject()->className()));
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                found.append(windows.last() + QStringLiteral(": not shown"));
            font.enlarge(dialog);
            found.append(measure(dialog));
            dialog->close();
            dialog->hide();
            return int(QDialog::Rejected);
        });
        for (ShowCommand command : showCommands)
            (actions.*command)();
    }
    if (windows.size() != int(std::size(showCommands)))
        found.append(QStringLiteral("%1 windows shown by %2 commands").arg(windows.size()).arg(std::size(showCommands)));
    found.removeDuplicates();
    return found;
}

} // namespace

class tst_SampleProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The installed layout: the device data are checked by the real
        // Modbus driver, the catalogues are the installed ones.
        useInstalledCatalogues();
    }

    void opensClosesAndSavesUnchanged()
    {
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        const QString directory = f.filePath(QStringLiteral("demo"));
        ProjectActions actions(&f.host);
        const QStringList files = openSampleCopy(actions, directory);
        QVERIFY(files.contains(QStringLiteral("rtdb.xml")));
        QHmiProject *project = f.core.hmiProject();
        QVERIFY(project);
        QCOMPARE(project->projectPath(), directory);
        QCOMPARE(f.gui->texts().join(QLatin1Char('\n')), QString());

        // Each window: every item of its trees made current in turn (which
        // checks the rows shown before), then closed by its window's close
        // as the user would; it must go.
        QStringList refused;
        managersupport::setDialogRunner([&](QDialog *dialog) {
            for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>()) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    tree->setCurrentItem(*it);
                    QCoreApplication::processEvents();
                }
            }
            if (!dialog->close())
                refused.append(QString::fromLatin1(dialog->metaObject()->className()));
            return int(QDialog::Rejected);
        });
        for (ShowCommand command : showCommands)
            (actions.*command)();
        QCOMPARE(refused, QStringList());
        QCOMPARE(f.gui->texts().join(QLatin1Char('\n')), QString());

        project->saveProject();
        QCOMPARE(f.gui->texts().join(QLatin1Char('\n')), QString());
        for (const QString &name : files)
            QVERIFY2(contents(directory + QLatin1Char('/') + name) == contents(sampleDirectory() + QLatin1Char('/') + name),
                     qPrintable(name + QStringLiteral(":\n") + QString::fromUtf8(contents(directory + QLatin1Char('/') + name))));
    }

    void headingsFitTheirText_data() { headingcheck::addFontRows(); }

    // The column headings of every manager window fit their text: each
    // window is shown as the user opens it and every item of its trees is
    // made current in turn (so that its tables show their rows, a selected
    // one drawing the headings bold); then each heading is measured against
    // the width of its section. Under the tests' font, under a larger font
    // given to each window once it is shown, and with windows made while
    // the application's font is larger.
    void headingsFitTheirText()
    {
        const QStringList cuts = measureEveryManager(
                [](QDialog *dialog) { return headingcheck::cutHeadingsOfEveryItem(dialog); });
        QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
    }

    void treeTextsWhole_data() { headingcheck::addFontRows(); }

    // The texts of the trees on the left of the manager windows are whole:
    // each window is shown as the user opens it, every item of its trees
    // expanded, and again after each item was made current in turn (a
    // table beside the tree may change). At the three fonts, as the
    // headings are.
    void treeTextsWhole()
    {
        const QStringList cuts = measureEveryManager([](QDialog *dialog) {
            for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>())
                tree->expandAll();
            return headingcheck::measureAtEveryItem(dialog, headingcheck::cutTreeTexts);
        });
        QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
    }

    // What the suite does, in the sample: a level shown by a bar and a pump
    // switch on the screen, both variables mapped to a Modbus TCP device, an
    // alarm on a high level and a history record of the level.
    void showsWhatTheSuiteDoes()
    {
        const QString directory = sampleDirectory();
        QCOMPARE(boundVariables(directory + QStringLiteral("/main.xml")),
                 (QStringList{ "BarGraph plant.level", "Switch1 plant.pump" }));
        const QByteArray device = contents(directory + QStringLiteral("/device.xml"));
        QVERIFY(device.contains("driver=\"tcpclient\""));
        QVERIFY(device.contains("<device name=\"tankplc\" address=\"01\" driver=\"vorda\""));
        for (const char *mapped : { "dataname=\"plant.level\"", "dataname=\"plant.pump\"" })
            QVERIFY2(device.contains(mapped), mapped);
        QVERIFY(contents(directory + QStringLiteral("/alarm.xml"))
                        .contains("<High enable_var=\"\" value_var=\"plant.highlevel\""));
        QVERIFY(contents(directory + QStringLiteral("/history.xml")).contains("dataname=\"level\""));
    }
};

int main(int argc, char **argv)
{
    return runTestCases<tst_SampleProject>(argc, argv);
}

#include "tst_projectmgmt_sample.moc"
