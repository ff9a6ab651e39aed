// The check before a package of the variables a project's files name, on
// the files it reads: the input holds the project's "rtdb.xml", the screen
// file "main.xml" (which the project's screen list names), "device.xml",
// "alarm.xml", "history.xml", "datalog.xml" and the system's databases, in
// that order, separated by #~next~#; an empty part, or one the input ends
// before, leaves that file out. Every input gets an empty project folder.
// What must hold: each finding names a file that was given, and a place and
// a name unless the file cannot be read; a name it says no database holds
// is held by none; a finding of a database not the project's, while the
// system's file did not read whole, names that file; project databases that cannot be read are the one
// finding; the same files give the same findings again; each "$"
// reference found in a text stands in the text behind a "$", one of no
// database runs over no blank, and a reference to any database the files
// give is read whole with the operator behind it left.
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "bindingcheck.h"
#include "bindingwidgets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const kInputs[] = { "rtdb.xml",    "main.xml",    "device.xml",     "alarm.xml",
                                "history.xml", "datalog.xml", "system/rtdb.xml" };

[[noreturn]] void fault(const QString &what)
{
    std::fprintf(stderr, "binding_check: %s\n", qPrintable(what));
    std::abort();
}

const QString &projectDir()
{
    static const QString dir = QString::fromStdString(fuzz::scratchDir()) + QStringLiteral("/project");
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fault(QStringLiteral("cannot write ") + path);
}

QStringList described(const QList<bindingcheck::Finding> &findings)
{
    QStringList lines;
    for (const bindingcheck::Finding &finding : findings)
        lines << finding.describe();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir dir(projectDir());
    if (dir.exists() && !dir.removeRecursively())
        fault(QStringLiteral("cannot empty ") + projectDir());
    if (!dir.mkpath(QStringLiteral("system")))
        fault(QStringLiteral("cannot make ") + projectDir());
    writeFile(dir.filePath(QStringLiteral("hmiwindow.xml")),
              "<hmiwindow><window name=\"main\" filename=\"main.xml\"/></hmiwindow>");

    const std::vector<fuzz::Bytes> parts = fuzz::splitReplies(data, size);
    QStringList given { QStringLiteral("hmiwindow.xml") };
    QString texts;
    for (size_t i = 0; i < parts.size() && i < std::size(kInputs); ++i) {
        if (parts[i].empty())
            continue;
        const QByteArray bytes(reinterpret_cast<const char *>(parts[i].data()), qsizetype(parts[i].size()));
        writeFile(dir.filePath(QLatin1String(kInputs[i])), bytes);
        if (i + 1 < std::size(kInputs))
            given << QLatin1String(kInputs[i]);
        texts += QString::fromUtf8(bytes);
    }

    const QString systemFile = dir.filePath(QStringLiteral("system/rtdb.xml"));
    bindingcheck::Databases databases;
    const bool databasesRead = databases.read(projectDir(), systemFile, nullptr);
    bindingcheck::BindingChecker checker(bindingwidgets::makeWidget);
    const QList<bindingcheck::Finding> findings = checker.checkProject(projectDir(), systemFile);
    if (!databasesRead && (findings.size() != 1 || findings[0].fileName != QLatin1String("rtdb.xml")
                           || findings[0].kind != bindingcheck::Finding::FileUnreadable))
        fault(QStringLiteral("project databases that cannot be read are not the one finding"));
    for (const bindingcheck::Finding &finding : findings) {
        const QString line = finding.describe();
        if (!given.contains(finding.fileName) || !line.startsWith(finding.fileName))
            fault(QStringLiteral("a finding of a file not given: ") + line);
        if (finding.kind == bindingcheck::Finding::FileUnreadable) {
            if (finding.detail.isEmpty())
                fault(QStringLiteral("a file that cannot be read without a reason: ") + line);
            continue;
        }
        if (finding.place.isEmpty() || finding.name.isEmpty() || !line.contains(finding.place))
            fault(QStringLiteral("a finding without its place or name: ") + line);
        const bool held = finding.kind == bindingcheck::Finding::NoDatabase
            ? databases.hasDatabase(finding.database)
            : !databases.hasDatabase(finding.database) || databases.hasVariable(finding.database, finding.variable);
        if (held)
            fault(QStringLiteral("a name found in the databases is a finding: ") + line);
        if (finding.systemDetail != databases.systemProblem(finding.database)
            || (!finding.systemDetail.isEmpty() && !line.contains(systemFile)))
            fault(QStringLiteral("a finding that misses why the system's file did not read: ") + line);
    }
    bindingcheck::BindingChecker again(bindingwidgets::makeWidget);
    if (described(again.checkProject(projectDir(), systemFile)) != described(findings))
        fault(QStringLiteral("the same files give other findings"));

    // Read among the databases the files give, and among none.
    for (const bindingcheck::ReferenceNames &names : { databases.referenceNames(), bindingcheck::ReferenceNames() }) {
        for (const QString &reference : bindingcheck::scriptReferences(texts, names)) {
            if (reference.isEmpty() || !texts.contains(QLatin1Char('$') + reference))
                fault(QStringLiteral("a reference that does not stand in the text: ") + reference);
            // The name of a database none holds ends at blanks.
            if (!databases.hasDatabase(reference.section(QLatin1Char('.'), 0, 0))
                && std::any_of(reference.cbegin(), reference.cend(), [](QChar c) { return c.isSpace(); }))
                fault(QStringLiteral("a reference of no database runs over a blank: ") + reference);
        }
    }
    // A reference into each database, an operator behind it, is read with
    // the database's whole name (and the operator left, but where a
    // variable's own name holds it).
    for (const QString &name : databases.referenceNames().databases()) {
        const QString reference = name + QStringLiteral(".v_1");
        const QStringList read = bindingcheck::scriptReferences(QStringLiteral("$") + reference + QStringLiteral("+1;"),
                                                               databases.referenceNames());
        if (read.size() != 1 || !read[0].startsWith(reference))
            fault(QStringLiteral("a reference into the database is not read whole: ") + reference);
    }
    return 0;
}
