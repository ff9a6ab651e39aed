// An upload over the open project that fails part way: the archive is
// damaged or holds no project file, the disk fills while it is unpacked,
// or moving the files into place fails. The project stays byte for byte as it was (its
// "upload" folder, with what an earlier upload left there, included),
// nothing unpacked is left beside it, nothing is announced as uploaded, and
// the Upload dialog says why.

#include "transferfixture.h"
#include "uploaddialog.h"
#include "uploadsupport.h"

#include <QtCore/QProcess>

using namespace uploadsupport;

namespace {

const int Slow = 60000;

// The package of a project whose main screen is much larger than the one
// it replaces. Its archive is "whole", "truncated" (it ends half way) or
// has "no project file".
void putLargeProjectOnPanel(TransferFixture &fixture, const QString &kind)
{
    QTemporaryDir source;
    if (kind != QLatin1String("no project file"))
        TransferFixture::writeFile(source.filePath(QStringLiteral("zqrun.xml")), "<zqrun name=\"uploaded\"/>");
    TransferFixture::writeFile(source.filePath(QStringLiteral("main.xml")), QByteArray(61440, 'n'));
    TransferFixture::writeFile(source.filePath(QStringLiteral("screens/second.xml")), "<hmiwidget/>");
    QVERIFY(fixture.putUploadOnPanel(source.path(), QByteArray(), kind == QLatin1String("truncated")));
}

// The designer's environment, changed for as long as the object lives.
class EnvironmentScope
{
public:
    explicit EnvironmentScope(const QProcessEnvironment &env)
    {
        for (const QString &name : env.keys()) {
            const QByteArray key = name.toLocal8Bit();
            m_saved.append({ key, qgetenv(key.constData()), qEnvironmentVariableIsSet(key.constData()) });
            qputenv(key.constData(), env.value(name).toLocal8Bit());
        }
    }
    ~EnvironmentScope()
    {
        for (const Saved &saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name.constData(), saved.value);
            else
                qunsetenv(saved.name.constData());
        }
    }

private:
    struct Saved {
        QByteArray name, value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace

class TestUploadKeepsProject : public QObject
{
    Q_OBJECT

private slots:
    void failedUploadKeepsTheOpenProject_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<qint64>("diskBytes");
        QTest::addColumn<int>("failingMove");
        QTest::addColumn<QString>("reason");

        QTest::newRow("truncated archive") << "truncated" << qint64(-1) << 0 << "is not a readable archive";
        QTest::newRow("disk fills while unpacking") << "whole" << qint64(20000) << 0 << "Wrote only";
        QTest::newRow("a move fails") << "whole" << qint64(-1) << 2 << "Input/output error";
        QTest::newRow("no project file in the archive")
                << "no project file" << qint64(-1) << 0 << "holds no project file zqrun.xml at its top";
    }

    void failedUploadKeepsTheOpenProject()
    {
        QFETCH(QString, archive);
        const bool truncated = archive == QLatin1String("truncated");
        QFETCH(qint64, diskBytes);
        QFETCH(int, failingMove);
        QFETCH(QString, reason);

        TransferFixture fixture;
        QTemporaryDir work;
        const QString project = QDir(work.path()).canonicalPath() + QStringLiteral("/project");
        fixture.project->setProjectPath(project);
        TransferFixture::writeFile(project + QStringLiteral("/zqrun.xml"), "<zqrun name=\"open\"/>");
        TransferFixture::writeFile(project + QStringLiteral("/main.xml"), QByteArray(1000, 'o'));
        TransferFixture::writeFile(project + QStringLiteral("/notes.txt"), "the user's notes");
        TransferFixture::writeFile(project + QStringLiteral("/upload/zqupdate.zqp"), "an earlier upload's package");
        TransferFixture::writeFile(project + QStringLiteral("/upload/rtdbparams.bin"), "its parameters");
        TransferFixture::writeFile(project + QStringLiteral("/upload/zqupdate.tar.gz"), "\x1f\x8bits archive");
        putLargeProjectOnPanel(fixture, archive);
        const QMap<QString, QByteArray> before = tree(project);

        Trouble trouble;
        trouble.diskBytes = diskBytes;
        trouble.failingMove = failingMove;
        QTemporaryDir wrappers;
        const EnvironmentScope environment(troubledEnvironment(wrappers.path(), work.path(), trouble));

        fixture.gui->answer = QMessageBox::Yes;
        UploadDialog dialog(fixture.project);
        QCOMPARE(child<QLineEdit>(&dialog, "pathlineEdit")->text(), project);
        bool announced = false;
        connect(&dialog, &UploadDialog::uploadFinished, this, [&announced](QString &) { announced = true; });
        click(&dialog, "uploadButton");
        QTRY_VERIFY_WITH_TIMEOUT(fixture.gui->shown.size() == 2, Slow);
        QTRY_VERIFY(enabled(&dialog, "uploadButton") && enabled(&dialog, "cancleButton"));

        QCOMPARE(fixture.gui->texts(), (QStringList { "Are you sure to overwrite current project?",
                                                      "Decompress HMI project file failed!" }));
        const ShownMessage &shown = fixture.gui->shown[1];
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QCOMPARE(shown.title, QStringLiteral("Upload Project"));
        QVERIFY2(shown.informative.startsWith(QStringLiteral("The program upload.bat ended with exit code 1.")),
                 qPrintable(shown.informative));
        QVERIFY2(shown.informative.contains(reason), qPrintable(shown.informative));
        if (!truncated)
            QVERIFY2(shown.informative.contains(QStringLiteral("the directory %1 is left as it was").arg(project)),
                     qPrintable(shown.informative));
        QVERIFY(!announced);

        QCOMPARE(tree(project), before);
        QCOMPARE(leftovers(work.path(), QStringLiteral("project")), QStringList());
    }
};

QTEST_MAIN(TestUploadKeepsProject)
#include "tst_uploadkeepsproject.moc"
