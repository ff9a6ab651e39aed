// What the designer takes from beside itself at start-up: the picture
// "splash.png" and the translations of the language that "lang.ini" names,
// read from the translations folder; that the build puts both files
// beside the program; and that every part of the designer finds the
// installation's files in one installation directory.
#include "blockcatalog.h"
#include "devicedriver.h"
#include "hmifuncdlg.h"
#include "installation.h"
#include "installationdirectory.h"
#include "installationfixture.h"
#include "panelmodelcatalog.h"
#include "picturedisplay.h"
#include "pluginmanager.h"
#include "printercatalog.h"
#include "qdesigner.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignersharedsettings.h"
#include "rtdbmodel.h"
#include "systemdeviceinfo.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

// One entry of a translation file. Context and source are the bytes passed to translate(), and
// both must match exactly for the translation to be found.
struct Message {
    QByteArray context;
    QByteArray source;
    QString translation;
};

void put8(QByteArray &bytes, quint8 value)
{
    bytes.append(char(value));
}

// Numbers in a translation file are big-endian; converting first and then copying the four raw
// bytes gives the same file on any host.
void put32(QByteArray &bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&big), 4);
}

// The hash a translation file files a source text under.
quint32 elfHash(const QByteArray &text)
{
    // Has to agree bit for bit with the hash QTranslator computes on lookup, otherwise the message
    // is in the file but not found. "Cancel" gives 0x49849bc; with six characters nothing reaches
    // the top four bits yet.
    quint32 h = 0;
    for (const char c : text) {
        h = (h << 4) + quint8(c);
        // From about the seventh character on, bits arrive in the top four. They are folded into
        // bits 4 to 7 and then cleared, so the next shift pushes nothing out of the 32 bits.
        const quint32 g = h & 0xf0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    // Zero is not used as a hash: an empty text gets 1.
    return h ? h : 1;
}

// A compiled translation file holding the messages (no plural forms).
QByteArray translationFile(const QList<Message> &messages)
{
    // QTranslator rejects a file that does not begin with exactly these bytes.
    static const quint8 magic[16] = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                      0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };
    QByteArray records;
    QList<QPair<quint32, quint32>> offsets;
    for (const Message &message : messages) {
        // The offset is taken before the record is appended, so it points at the record's first
        // byte. The first message has offset 0; for "Cancel" with context "QPlatformTheme" and
        // translation "Annuler" the record takes 19 + 11 + 19 + 1 = 50 bytes, so a second one
        // would start at 50.
        offsets.append({ elfHash(message.source), quint32(records.size()) });
        put8(records, 3); // translation, UTF-16 big-endian
        // The length counts bytes, not characters: the 7 UTF-16 units of "Annuler" give 14.
        put32(records, quint32(message.translation.size() * 2));
        for (const QChar character : message.translation) {
            const quint16 big = qToBigEndian(character.unicode());
            records.append(reinterpret_cast<const char *>(&big), 2);
        }
        put8(records, 6); // source text
        // The size leaves out the terminating zero, and so do the bytes appended after it.
        put32(records, quint32(message.source.size()));
        records.append(message.source);
        // The hash covers the source text only; the context in the record is what tells equal
        // texts of different contexts apart.
        put8(records, 7); // context
        put32(records, quint32(message.context.size()));
        records.append(message.context);
        // A record has no total length, so this tag is what stops the reader from running on into
        // the next message.
        put8(records, 1); // end
    }
    // QTranslator searches the table by halving, which needs ascending hashes. The pairs compare
    // by hash first and by offset for equal hashes.
    std::sort(offsets.begin(), offsets.end());
    QByteArray hashes;
    for (const auto &entry : std::as_const(offsets)) {
        // Eight bytes for each message: the hash, then the offset of its record.
        put32(hashes, entry.first);
        put32(hashes, entry.second);
    }
    QByteArray file(reinterpret_cast<const char *>(magic), 16);
    // After the opening bytes the file is a run of sections, each a tag byte, a 32-bit length and
    // that many bytes. This one is the hash table.
    put8(file, 0x42);
    put32(file, quint32(hashes.size()));
    file.append(hashes);
    // The records' section. The offsets in the hash table count from the first byte after this
    // length, not from the start of the file.
    put8(file, 0x69);
    put32(file, quint32(records.size()));
    file.append(records);
    return file;
}

// Does not create folders: the caller has to make them first, as translationsOfTheNamedLanguage()
// does. An existing file is replaced, and a failed or short write returns false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a reader of the installation found in the one at `installed`: the
// marker of what it read, or where it looked in vain.
using InstallationReader = QString (*)(const QString &installed);

// The same text is spelled out in the file contents of the rows below; changing it here means
// changing it there too.
const char Marker[] = "from the copy";

// The catalogue readers tell a file they cannot open in a message box:
// a missing file is answered here, with where it was looked for.
QString absent(const QString &path)
{
    // This text differs from what the rows expect, so the comparison fails and its message shows
    // the path.
    return QStringLiteral("nothing at ") + path;
}

QString builtDriver()
{
    // Without PF_BIN_DIR the path starts at "/modules", where no file is expected, and the rows
    // that need the module are skipped.
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules/drv_mewtocol.so");
}

} // namespace

// Lets QTest::addColumn() and QFETCH carry the function pointer in a QVariant. The readers below
// are lambdas without captures, since only those convert to a plain function pointer.
Q_DECLARE_METATYPE(InstallationReader)

class tst_ShellStartup : public QObject
{
    Q_OBJECT

private slots:
    void translationsOfTheNamedLanguage_data();
    void translationsOfTheNamedLanguage();
    void splashPicture();
    void filesBesideTheProgram();
    void oneInstallationDirectory();
    void everyReaderReadsTheInstallation_data();
    void everyReaderReadsTheInstallation();
};

void tst_ShellStartup::translationsOfTheNamedLanguage_data()
{
    QTest::addColumn<QByteArray>("langIni"); // empty: no file
    QTest::addColumn<QString>("designerText");
    QTest::addColumn<QString>("qtText");

    QTest::newRow("named language") << QByteArray("[language]\nname=fr\n") << "Simulation hors ligne" << "Annuler";
    QTest::newRow("another language") << QByteArray("[language]\nname=de\n") << "Offline-Simulation" << "Abbrechen";
    // An empty name must behave like no name at all: the texts stay as they are in the source.
    QTest::newRow("as shipped: no name") << QByteArray("[language]\nname=\n") << "Offline Simulation" << "Cancel";
    // Only French and German files are written, so a language without files must not be an error
    // either.
    QTest::newRow("language without files") << QByteArray("[language]\nname=it\n") << "Offline Simulation"
                                            << "Cancel";
    // The name counts only as "language/name"; the same key in another section names no language.
    QTest::newRow("key in another section") << QByteArray("[general]\nname=fr\n") << "Offline Simulation"
                                            << "Cancel";
    QTest::newRow("no lang.ini") << QByteArray() << "Offline Simulation" << "Cancel";
}

void tst_ShellStartup::translationsOfTheNamedLanguage()
{
    QFETCH(QByteArray, langIni);
    QFETCH(QString, designerText);
    QFETCH(QString, qtText);

    QTemporaryDir program;
    const QString translations = program.filePath(QStringLiteral("translations"));
    QVERIFY(QDir().mkpath(translations));
    // Both languages are on disk in each row, so what changes the outcome is lang.ini alone.
    const struct {
        const char *language;
        const char *designer;
        const char *qt;
    } languages[] = { { "fr", "Simulation hors ligne", "Annuler" }, { "de", "Offline-Simulation", "Abbrechen" } };
    for (const auto &language : languages) {
        // Designer and Qt texts go into separate files, "designer_fr.qm" and "qt_fr.qm" for
        // French, each with a single message.
        QVERIFY(writeFile(translations + QStringLiteral("/designer_%1.qm").arg(QLatin1String(language.language)),
                          translationFile({ { "QDesignerActions", "Offline Simulation",
                                              QString::fromUtf8(language.designer) } })));
        QVERIFY(writeFile(translations + QStringLiteral("/qt_%1.qm").arg(QLatin1String(language.language)),
                          translationFile({ { "QPlatformTheme", "Cancel", QString::fromUtf8(language.qt) } })));
    }
    if (!langIni.isEmpty())
        QVERIFY(writeFile(program.filePath(QStringLiteral("lang.ini")), langIni));

    const QList<QTranslator *> translators = QDesigner::installTranslations(qApp, program.path(), translations);
    // Two translators come back in each row, also when no language is named and nothing was
    // loaded. The designer's is first, which the check on at(0) below relies on.
    QCOMPARE(translators.size(), 2);
    // translate() returns the source text when no installed translator knows it, which is what the
    // English rows expect.
    QCOMPARE(QCoreApplication::translate("QDesignerActions", "Offline Simulation"), designerText);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtText);
    // Each file reaches its own translator only.
    QCOMPARE(translators.at(0)->translate("QPlatformTheme", "Cancel"), QString());
    // The rows share one application object. Translators left on it would go on answering, and the
    // French texts would turn up in rows that expect English.
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // Back to the source text: the removal worked and the next row starts without translations.
    QCOMPARE(QCoreApplication::translate("QDesignerActions", "Offline Simulation"), QStringLiteral("Offline Simulation"));
}

void tst_ShellStartup::splashPicture()
{
    QTemporaryDir program;
    // A missing picture gives a null pixmap, which a caller can test for.
    QVERIFY(QDesigner::splashPicture(program.path()).isNull());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // One blue pixel in the last column of the last row, on red: together with the check of the
    // first pixel it shows that the picture arrives whole and neither flipped nor scaled. PNG is
    // lossless, so the colours can be compared exactly.
    image.setPixel(29, 19, qRgb(0, 0, 255));
    QVERIFY(image.save(program.filePath(QStringLiteral("splash.png"))));
    // Another picture file is not the splash picture.
    QVERIFY(image.save(program.filePath(QStringLiteral("splash.bmp"))));
    const QImage shown = QDesigner::splashPicture(program.path()).toImage();
    QCOMPARE(shown.size(), QSize(30, 20));
    QCOMPARE(shown.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(29, 19), qRgb(0, 0, 255));
}

// The build puts the picture and the language choice beside the designer,
// and the translations folder the choice is read from.
void tst_ShellStartup::filesBesideTheProgram()
{
    const QString bin = qEnvironmentVariable("PF_BIN_DIR");
    // Without a built designer there is nothing to inspect, so the test is skipped instead of
    // failed.
    if (!QFileInfo::exists(bin + QStringLiteral("/ZqStavio")))
        QSKIP("the designer is not built");
    QVERIFY(!QDesigner::splashPicture(bin).isNull());
    const QSettings languages(bin + QStringLiteral("/lang.ini"), QSettings::IniFormat);
    QCOMPARE(languages.status(), QSettings::NoError);
    // QSettings reports no error for a file that doesn't exist, so this check is the one that
    // proves lang.ini is there. The key has to be present, but its value may be empty.
    QVERIFY(languages.contains(QStringLiteral("language/name")));
    QVERIFY(QFileInfo(bin + QStringLiteral("/translations")).isDir());

    // The property editor's catalogues lie in the designer's installation,
    // which is the program's folder: the script functions and the pictures.
    installation::setDirectory(bin);
    // QVERIFY leaves the function on failure; the guard resets the directory even then, so later
    // tests don't inherit it.
    const auto restore = qScopeGuard([] { installation::setDirectory(QString()); });
    QVERIFY(!HmiFuncDlg::readCatalogue(HmiFuncDlg::catalogueFileName()).isEmpty());
    QVERIFY2(QFileInfo::exists(qdesigner_internal::SystemPicture::catalogueFileName()),
             qPrintable(qdesigner_internal::SystemPicture::catalogueFileName()));
}

// One setting tells where the installation lies: the property editor's
// catalogues, the system databases and the external tools follow it, and
// without it it is the program's folder.
void tst_ShellStartup::oneInstallationDirectory()
{
    QTemporaryDir elsewhere;
    installation::setDirectory(elsewhere.path());
    const auto restore = qScopeGuard([] { installation::setDirectory(QString()); });
    // The folder is empty, so these checks are about the paths alone: they are formed whether or
    // not the files exist.
    QCOMPARE(installation::directory(), elsewhere.path());
    QCOMPARE(HmiFuncDlg::catalogueFileName(), elsewhere.path() + QStringLiteral("/config/hmifuncs.xml"));
    QCOMPARE(qdesigner_internal::SystemPicture::catalogueFileName(),
             elsewhere.path() + QStringLiteral("/config/picturedisplay.xml"));
    QCOMPARE(installation::systemDatabaseFile(), elsewhere.path() + QStringLiteral("/conffile/rtdb.xml"));

    installation::setDirectory(QString());
    // Resetting brings back the program's folder, and the catalogue path follows at once, so it is
    // worked out at each call and not kept from the first one.
    QCOMPARE(installation::directory(), QCoreApplication::applicationDirPath());
    QCOMPARE(HmiFuncDlg::catalogueFileName(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/config/hmifuncs.xml"));
}

// Each reader of the files beside the designer, on an installation in
// another folder holding its file with a marker: every one reads that
// folder, none the program's own.
void tst_ShellStartup::everyReaderReadsTheInstallation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: a copy of the built driver module
    // Only the pointer is stored here. The reader is called in the test function, after the
    // installation for its row has been written.
    QTest::addColumn<InstallationReader>("read");
    QTest::addColumn<QString>("found");

    const QString marker = QLatin1String(Marker);
    // The catalogue's path is checked for a file before read() is called. groups.value(0) gives an
    // empty entry if nothing was read, so the comparison fails without an out-of-range access.
    QTest::newRow("function blocks")
            << "config/fbdtree.xml" << QByteArray("<fbdtree><fbdgroup name=\"from the copy\"/></fbdtree>")
            << InstallationReader([](const QString &) {
                   const QString path = FunctionBlockCatalog::filePath();
                   if (!QFileInfo::exists(path))
                       return absent(path);
                   FunctionBlockCatalog catalog;
                   catalog.read(path, nullptr);
                   return catalog.groups.value(0).name;
               })
            << marker;
    QTest::newRow("printers")
            << "config/printerconf.xml"
            << QByteArray("<printerconf><printers><printer name=\"from the copy\" driver=\"p\"/></printers>"
                          "</printerconf>")
            << InstallationReader([](const QString &) {
                   const QString path = PrinterCatalog::filePath();
                   if (!QFileInfo::exists(path))
                       return absent(path);
                   PrinterCatalog catalog;
                   catalog.read(path, nullptr);
                   return catalog.printers.value(0).name;
               })
            << marker;
    QTest::newRow("panel models")
            << "config/hmidevice.xml" << QByteArray("<hmidevices><hmidevice name=\"from the copy\"/></hmidevices>")
            << InstallationReader([](const QString &) {
                   // The catalogue is global: emptied first, it can't answer with models from an
                   // earlier load.
                   panelModelCatalog.clear();
                   loadPanelModelCatalog();
                   return panelModelCatalog.value(0).name;
               })
            << marker;
    QTest::newRow("driver catalogue")
            << "config/iodevdrv.xml"
            << QByteArray("<iodevicedrivers><link name=\"serial\"><devicedriver name=\"d\" "
                          "description=\"from the copy\"/></link></iodevicedrivers>")
            << InstallationReader([](const QString &) {
                   // A shared instance, so it has to read again here; if that fails, its error
                   // text becomes the result and shows up in the failed comparison.
                   SystemDeviceInfo *catalogue = SystemDeviceInfo::instance();
                   if (!catalogue->readFile())
                       return catalogue->errorText();
                   return catalogue->driverDescriptions(QStringLiteral("serial")).value(0);
               })
            << marker;
    // Needs a real shared library, hence the empty content that asks for a copy of the built
    // module. The marker is the name the loaded driver reports about itself.
    QTest::newRow("driver modules")
            << "modules/drv_mewtocol.so" << QByteArray()
            << InstallationReader([](const QString &) {
                   const DeviceDriver driver(QStringLiteral("mewtocol"));
                   return driver.entry() ? QString::fromLatin1(driver.entry()->name) : QStringLiteral("no driver");
               })
            << "mewtocol";
    // A library that is no widget plug-in is listed as failed: either way
    // the manager has looked at it.
    QTest::newRow("widget plug-ins")
            << "modules/drv_mewtocol.so" << QByteArray()
            << InstallationReader([](const QString &installed) {
                   // Declared before the manager, which keeps to this core, so that the core is
                   // destroyed after it.
                   QDesignerFormEditorInterface core;
                   const QDesignerPluginManager manager(&core);
                   const QStringList seen = manager.registeredPlugins() + manager.failedPlugins();
                   const QString module = QDir(installed).filePath(QStringLiteral("modules/drv_mewtocol.so"));
                   return seen.contains(module) ? QStringLiteral("seen") : seen.join(QLatin1Char(','));
               })
            << "seen";
    QTest::newRow("screen templates")
            << "templates/screen.ui" << QByteArray("<ui/>")
            << InstallationReader([](const QString &installed) {
                   // The list holds folders, not files: the template is written only to make its
                   // folder exist.
                   const QStringList paths = qdesigner_internal::QDesignerSharedSettings::defaultFormTemplatePaths();
                   return paths.contains(QDir(installed).filePath(QStringLiteral("templates")))
                           ? QStringLiteral("listed")
                           : paths.join(QLatin1Char(','));
               })
            << "listed";
    QTest::newRow("script functions")
            << "config/hmifuncs.xml" << QByteArray("<hmifuncs><functiongroup name=\"from the copy\"/></hmifuncs>")
            << InstallationReader([](const QString &) {
                   return HmiFuncDlg::readCatalogue(HmiFuncDlg::catalogueFileName()).value(0).name;
               })
            << marker;
    QTest::newRow("pictures")
            << "config/picturedisplay.xml"
            << QByteArray("<pictures><display name=\"m\" description=\"from the copy\" filepath=\"/m/\"/></pictures>")
            << InstallationReader([](const QString &) {
                   qdesigner_internal::SystemPicture *pictures = qdesigner_internal::SystemPicture::instance();
                   const bool loaded = pictures->load();
                   // The last category is taken, so the marker is found even if others stand
                   // before it.
                   const QString description = loaded && !pictures->categories().isEmpty()
                           ? pictures->categories().constLast()->description
                           : pictures->errorText;
                   // The description is copied out before this call, because the category it comes
                   // from must not be used after the release.
                   pictures->releaseCategories();
                   return description;
               })
            << marker;
    QTest::newRow("system databases")
            << "conffile/rtdb.xml" << QByteArray("<rtdbs><rtdb name=\"from the copy\" sync=\"0\"/></rtdbs>")
            << InstallationReader([](const QString &) {
                   SystemDatabase *databases = SystemDatabase::instance();
                   // On failure the error string is returned in place of a name, so a failed load
                   // can't pass for the marker.
                   if (!databases->load())
                       return databases->errorString();
                   return databases->databases().constLast()->name();
               })
            << marker;
    // The tool is looked up by its section in the ini file. "/bin/sh" stands in as the program,
    // and an error text takes its place in the result if the lookup fails.
    QTest::newRow("external tools")
            << "buildtools/buildtools.ini" << QByteArray("[makepkg]\nprogram=/bin/sh\n")
            << InstallationReader([](const QString &) {
                   const transfer::ToolCommand command =
                           transfer::installationTool(QLatin1String(transfer::MakePackageTool));
                   return command.error.isEmpty() ? command.program : command.error;
               })
            << "/bin/sh";
}

void tst_ShellStartup::everyReaderReadsTheInstallation()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(InstallationReader, read);
    QFETCH(QString, found);

    // Lives to the end of the function, so the folder is still there when the reader runs.
    const TestInstallation installed;
    QVERIFY(installed.isValid());
    // Empty content marks the rows that need the compiled module; they are skipped if it was not
    // built, while the text rows run regardless.
    if (content.isEmpty()) {
        if (!QFileInfo::exists(builtDriver()))
            QSKIP("the driver modules are not built");
        QVERIFY(installed.place(file, builtDriver()));
    } else {
        QVERIFY(installed.write(file, content));
    }
    // The path is passed along for readers that compare full paths; the others ignore it and must
    // find the folder by themselves.
    QCOMPARE(read(installed.path()), found);
}

// The pixmaps in splashPicture() need a GUI application, which this macro creates before the tests
// run.
QTEST_MAIN(tst_ShellStartup)
#include "tst_shell_startup.moc"
