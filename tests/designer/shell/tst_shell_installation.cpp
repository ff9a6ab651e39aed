// The designer started on an installation in another folder takes what it
// reads at start-up from that folder, not from the program's own: the
// language its "lang.ini" names, with the translations of its
// "translations" folder, and the panel models of its catalogue.
#include "installationdirectory.h"
#include "panelmodelcatalog.h"
#include "shelltestsupport.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

namespace {

// What the started designer took from the installation.
using StartReading = QString (*)();

// A compiled translation file without messages.
QByteArray emptyTranslationFile()
{
    static const quint8 magic[16] = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                      0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };
    return QByteArray(reinterpret_cast<const char *>(magic), sizeof magic);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
            && file.write(bytes) == bytes.size() && file.flush();
}

// The installation the designer starts on: the language "xx" with its two
// translation files, and one panel model.
bool writeInstallation(const QString &directory)
{
    const QDir dir(directory);
    return writeFile(dir.filePath(QStringLiteral("lang.ini")), "[language]\nname=xx\n")
            && writeFile(dir.filePath(QStringLiteral("translations/designer_xx.qm")), emptyTranslationFile())
            && writeFile(dir.filePath(QStringLiteral("translations/qt_xx.qm")), emptyTranslationFile())
            && writeFile(dir.filePath(QStringLiteral("config/hmidevice.xml")),
                         "<hmidevices><hmidevice name=\"from the copy\"/></hmidevices>");
}

} // namespace

Q_DECLARE_METATYPE(StartReading)

class tst_ShellInstallation : public QObject
{
    Q_OBJECT

private slots:
    void startUpReadsTheInstallation_data();
    void startUpReadsTheInstallation();
};

void tst_ShellInstallation::startUpReadsTheInstallation_data()
{
    QTest::addColumn<StartReading>("read");
    QTest::addColumn<QString>("found"); // below the installation

    QTest::newRow("translations") << StartReading([] {
        QStringList files;
        const QDir installed(installation::directory());
        for (const QTranslator *translator : qApp->findChildren<QTranslator *>())
            files.append(installed.relativeFilePath(translator->filePath()));
        files.sort();
        return files.join(QLatin1Char(' '));
    }) << "translations/designer_xx.qm translations/qt_xx.qm";
    QTest::newRow("panel models") << StartReading([] {
        const PanelModelInfo *model = findPanelModel(QStringLiteral("from the copy"));
        return model ? model->name : QStringLiteral("no model");
    }) << "from the copy";
}

void tst_ShellInstallation::startUpReadsTheInstallation()
{
    QFETCH(StartReading, read);
    QFETCH(QString, found);
    QCOMPARE(read(), found);
}

int main(int argc, char *argv[])
{
    QTemporaryDir installed;
    if (!installed.isValid() || !writeInstallation(installed.path())) {
        std::fprintf(stderr, "cannot write the installation\n");
        return 1;
    }
    installation::setDirectory(installed.path());
    return shelltest::runInDesigner<tst_ShellInstallation>(argc, argv);
}

#include "tst_shell_installation.moc"
