// The panel-model catalogue installed beside the designer, read as the
// designer reads it, against the demo project that names one of its models.

#include "panelmodelcatalog.h"
#include "projectfile.h"
#include "qhmiproject.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

// If the variable is not set, the path is taken from the current directory. The first test prints
// the path when nothing is found there.
QString installedCatalogue()
{
    return QDir(qEnvironmentVariable("PF_BIN_DIR")).filePath(QStringLiteral("config/hmidevice.xml"));
}

// A file that cannot be opened gives an empty list, just like a catalogue without models, so
// callers check the size before they rely on the content.
QList<PanelModelInfo> readInstalled()
{
    QFile file(installedCatalogue());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return readPanelModelCatalog(&file);
}

// The size of the demo's screen window: its right and bottom edges + 1.
QSize demoScreenSize()
{
    QFile file(QDir(qEnvironmentVariable("PF_SOURCE_DIR")).filePath(QStringLiteral("samples/demo/main.xml")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QXmlStreamReader xml(&file);
    // Starts as an invalid size of -1 by -1, so a missing edge cannot match a real model.
    QSize size;
    bool inWindow = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("widget")) {
            // Set anew at each widget, so properties of a widget of another class inside the
            // window are not taken for the window's own. A right edge of 799 gives a width of 800.
            inWindow = xml.attributes().value(QLatin1String("class")) == QLatin1String("window");
        } else if (inWindow && xml.name() == QLatin1String("property")) {
            const auto name = xml.attributes().value(QLatin1String("name"));
            const int value = xml.attributes().value(QLatin1String("value")).toInt();
            if (name == QLatin1String("right"))
                size.setWidth(value + 1);
            else if (name == QLatin1String("bottom"))
                size.setHeight(value + 1);
        }
    }
    return size;
}

} // namespace

class TestInstalledPanelModels : public QObject
{
    Q_OBJECT

private slots:
    // The catalogue is a global, so what one test loads would otherwise still be found by the
    // next.
    void cleanup() { panelModelCatalog.clear(); }

    void everyModelIsWhole();
    void flagsTakeBothValues();
    void demoProjectFindsItsModel();
};

void TestInstalledPanelModels::everyModelIsWhole()
{
    QVERIFY2(QFile::exists(installedCatalogue()), qPrintable(installedCatalogue()));
    const QList<PanelModelInfo> models = readInstalled();
    QVERIFY(models.size() >= 3);

    // The file is read to its end: as many models as "hmidevice" elements.
    QFile file(installedCatalogue());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QXmlStreamReader xml(&file);
    int elements = 0;
    // Counts at any depth, independently of the catalogue reader. If that reader stops early at
    // something it does not expect, its list comes out shorter than this count.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("hmidevice"))
            ++elements;
    // A syntax error also ends the loop, and the count would then cover just the part before it.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(models.size(), elements);

    QSet<QString> names;
    QSet<QString> typeNames;
    for (const PanelModelInfo &model : models) {
        QVERIFY2(!model.name.isEmpty() && !model.hminame.isEmpty(), qPrintable(model.name));
        // A lookup by name gives the first match, so a second model of the same name could never
        // be reached.
        QVERIFY2(!names.contains(model.name), qPrintable(model.name));
        QVERIFY2(!typeNames.contains(model.hminame), qPrintable(model.hminame));
        names.insert(model.name);
        typeNames.insert(model.hminame);
        QVERIFY2(model.screen_width >= 480 && model.screen_width <= 1024, qPrintable(model.name));
        QVERIFY2(model.screen_height >= 272 && model.screen_height <= 768, qPrintable(model.name));
    }
}

// Every user of a flag meets a model with it set and one with it clear.
void TestInstalledPanelModels::flagsTakeBothValues()
{
    const QList<PanelModelInfo> models = readInstalled();
    QVERIFY(!models.isEmpty());
    // Members are reached through pointers, so one loop serves all flags. A new flag in
    // PanelModelInfo is checked only once it has a row here.
    const struct {
        const char *name;
        bool PanelModelInfo::*flag;
    } flags[] = {
        { "has_cfcard", &PanelModelInfo::has_cfcard }, { "ladder", &PanelModelInfo::ladder },
        { "fbd", &PanelModelInfo::fbd },               { "external_c", &PanelModelInfo::external_c },
        { "redundancy", &PanelModelInfo::redundancy },
    };
    for (const auto &f : flags) {
        bool set = false;
        bool clear = false;
        for (const PanelModelInfo &model : models)
            (model.*f.flag ? set : clear) = true;
        // Needs both values somewhere in the list; with a single model this could not hold.
        QVERIFY2(set && clear, f.name);
    }
}

void TestInstalledPanelModels::demoProjectFindsItsModel()
{
    // The model as the project's own reader takes it from the demo.
    QHmiProject project(nullptr);
    project.setProjectPath(QDir(qEnvironmentVariable("PF_SOURCE_DIR")).filePath(QStringLiteral("samples/demo")));
    QVERIFY(readProjectFile(&project));
    const QString model = project.hmiType();
    QVERIFY(!model.isEmpty());

    // findPanelModel() searches the global list, so it has to be filled first. The pointer it
    // returns leads into that list, which must stay unchanged while info is used.
    panelModelCatalog = readInstalled();
    const PanelModelInfo *info = findPanelModel(model);
    QVERIFY2(info, qPrintable(model));
    // Ties the two files together: the demo's window must fill the screen of the model its project
    // names.
    QCOMPARE(QSize(info->screen_width, info->screen_height), demoScreenSize());
}

QTEST_GUILESS_MAIN(TestInstalledPanelModels)
#include "tst_installed_panelmodels.moc"
