// Create Package writes in the project's own places only: never at the
// target of a link that stands in the way of a name the packing writes
// (the table of outputs of the project path rule), where the package is
// refused with the rule's reason and every file at the link's target keeps
// its bytes and times; and never in another folder whose name is the
// project folder's without a line end at its end.

#include "downloaddialog.h"
#include "pathcases.h"
#include "transferfixture.h"

#include <QtTest/QTest>

namespace {

const int Slow = 30000;

// Runs Create Package until the dialog is idle again; false when it does
// not end in time.
bool createPackage(TransferFixture &fixture, DownloadDialog &dialog)
{
    fixture.gui->shown.clear();
    click(&dialog, "packageButton");
    return QTest::qWaitFor([&] { return enabled(&dialog, "packageButton") && !fixture.gui->shown.isEmpty(); }, Slow);
}

} // namespace

class TestPackingPlaces : public QObject
{
    Q_OBJECT

private slots:
    void outputLinksAreRefused_data() { pathcases::addOutputLinkRows(); }

    void outputLinksAreRefused()
    {
        QFETCH(QByteArray, tag);
        const pathcases::OutputLink &c = pathcases::findOutputLink(tag);
        TransferFixture fixture;
        const QString project = fixture.projectDir.path();
        QVERIFY(pathcases::layOutOutputLink(c, project, "<hmiwidget/>\n"));
        TransferFixture::writeFile(project + QStringLiteral("/libhmiuserfun.so"), "library");
        TransferFixture::writeFile(project + QStringLiteral("/zqrun.xml"), "<project/>");
        const auto before = pathcases::projectFiles(project);

        DownloadDialog dialog(fixture.project);
        QVERIFY(createPackage(fixture, dialog));
        auto after = pathcases::projectFiles(project);
        if (QByteArray(c.link) == "download/zqupdate.tar.gz") {
            // A leftover archive, which the dialog removes before each
            // packing: the link itself goes, and the packing makes its own.
            QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
            QVERIFY(QFileInfo(project + QStringLiteral("/download/zqupdate.zqp")).isFile());
            QVERIFY(after.remove(QStringLiteral("device.bin")) && after.remove(QStringLiteral("widgetfile.bin")));
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after, before);
        QCOMPARE(fixture.gui->texts(), QStringList { "Create package failed!" });
        const QString details = fixture.gui->shown[0].informative;
        QVERIFY2(details.contains(pathcases::outputLinkReason(c)), qPrintable(details));
        // No package was made in a download folder of the project's own.
        if (!QFileInfo(project + QStringLiteral("/download")).isSymLink()) {
            const QFileInfo package(project + QStringLiteral("/download/zqupdate.zqp"));
            QVERIFY(!package.exists() || package.isSymLink());
        }
    }

    void projectFolderEndingInALineEnd()
    {
        TransferFixture fixture;
        const QString base = QDir(fixture.projectDir.path()).canonicalPath();
        const QString project = base + QStringLiteral("/p\n"), other = base + QStringLiteral("/p");
        for (const QString &folder : { project, other }) {
            TransferFixture::writeFile(folder + QStringLiteral("/libhmiuserfun.so"), "library");
            TransferFixture::writeFile(folder + QStringLiteral("/zqrun.xml"), "<project/>");
        }
        TransferFixture::writeFile(other + QStringLiteral("/device.bin"), "another project's devices");
        const auto before = pathcases::treeBelow(other, true);
        fixture.project->setProjectPath(project);

        DownloadDialog dialog(fixture.project);
        QVERIFY(createPackage(fixture, dialog));
        QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
        QVERIFY(QFileInfo(project + QStringLiteral("/download/zqupdate.zqp")).isFile());
        QVERIFY(QFileInfo(project + QStringLiteral("/device.bin")).isFile());
        QCOMPARE(pathcases::treeBelow(other, true), before);
    }
};

QTEST_MAIN(TestPackingPlaces)
#include "tst_packingplaces.moc"
