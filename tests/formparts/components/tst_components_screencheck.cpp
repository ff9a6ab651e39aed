// Screens the designer wrote pass the screen check: a new screen holding one
// widget of every plug-in of the build's modules folder, dropped as the
// widget box drops it, and the sample project, both as files checked the way
// Create Package checks them and opened again without a word.

#include "componentstest.h"

#include "screencheck.h"
#include "../../formcore/common/stubdialoggui.h"

#include <QtCore/QFile>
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
        shown.append(title + QStringLiteral(": ") + text + QLatin1Char('\n') + informativeText);
        return QMessageBox::Ok;
    }

    QStringList shown;
};

QStringList lines(const QList<Finding> &findings)
{
    QStringList out;
    for (const Finding &finding : findings)
        out.append(finding.describe());
    return out;
}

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

QString sampleDirectory()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo");
}

} // namespace

class ComponentsScreenCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void newScreenOfEveryPluginPasses();
    void sampleProjectPasses();
};

void ComponentsScreenCheckTest::newScreenOfEveryPluginPasses()
{
    Designer d;
    auto *gui = new RecordingGui;
    d.core->setDialogGui(gui);
    FormWindow *fw = d.openScreen(screenXml(QString(), QSize(1024, 768)), QSize(1024, 768));
    const QList<QDesignerCustomWidgetInterface *> all = plugins(d.core);
    QVERIFY(!all.isEmpty());
    QStringList expected;
    int n = 0;
    for (QDesignerCustomWidgetInterface *plugin : all) {
        const QPoint place(20 + (n % 8) * 120, 20 + (n / 8) * 60);
        ++n;
        QVERIFY2(drop(fw, plugin, place), qPrintable(plugin->name()));
        expected.append(plugin->name());
    }
    const QString contents = fw->contents();
    QStringList written = widgetClasses(contents);
    QCOMPARE(written.takeLast(), QStringLiteral("window"));
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);

    // As Create Package reads it, no finding, not even one that would not
    // stop a package.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.xml"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(contents.toUtf8()) == contents.toUtf8().size());
    }
    ScreenChecker checker(ScreenChecker::widgetMaker(d.core));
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

QTEST_MAIN(ComponentsScreenCheckTest)
#include "tst_components_screencheck.moc"
