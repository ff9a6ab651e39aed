// Opening large programs in the logic editor's real windows: the editor is
// started as a user starts it (main window shown, program tree, view and
// toolbox), a small program is open, then a program of 1,000 and of 4,000
// rungs is opened two ways, each timed until the event loop is idle again
// (the tree laid out and painted):
//   - "open": the editor's own open (File > Open, a recent file), with a
//     program open;
//   - "hand-over": the file handed to the running editor over its local
//     socket, as a second start (the designer) hands it.
// As an anchor, the same file read into a document without windows and
// freed again. Each figure is the median of three; then the growth from 1,000 to 4,000
// rungs, with the goals. Run under the offscreen platform (set when no
// platform is chosen). With "--open-only TIMES" only the open of 4,000
// rungs is taken, TIMES times over (for a profiler).
#include "benchfigures.h"
#include "elements.h"
#include "ladderapp.h"
#include "ladderdoc.h"
#include "mainframe.h"
#include "messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

class Quiet : public LadderMessages
{
public:
    void error(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    SaveAnswer askSave(const QString &) override { return Discard; }
    void beep() override {}
};

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A program of the rungs (6 x 10 each, a line of contacts to an output and
// a parallel branch), written by the editor itself.
QByteArray program(int rungs)
{
    CZQPLCDevDoc doc;
    doc.AddSection("Main", "db.run", false);
    for (int k = 0; k < rungs; ++k) {
        doc.AddRung("Rung" + std::to_string(k), false);
        const int rows = doc.currentRung->rows, columns = doc.currentRung->columns;
        for (int c = 0; c + 1 < columns; ++c) {
            CPLCElement *e = CreateElementAt(c, 0, rows, columns, c % 3 == 2 ? "connection" : "input", std::string());
            if (auto *in = dynamic_cast<CPLCElementInput *>(e))
                in->variable = "db.X" + std::to_string(k % 100) + "_" + std::to_string(c);
            doc.AddElement(e);
        }
        doc.AddElement(CreateElementAt(1, 1, rows, columns, "connect_to_top", std::string()));
        doc.AddElement(CreateElementAt(0, 1, rows, columns, "input_not", std::string()));
        doc.AddElement(CreateElementAt(columns - 1, 0, rows, columns, "output", std::string()));
    }
    std::string text;
    doc.WriteLadderFile(text);
    return QByteArray::fromStdString(text);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double timedUntilIdle(const std::function<void()> &step, const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    step();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    double open = 0;
    double handOver = 0;
    double bare = 0;
};

Figures measure(CZQPLCDevApp &editor, const QString &small, const QString &large, int rungs)
{
    CZQPLCDevDoc *doc = editor.Document();
    const auto loaded = [&] {
        return doc->ladderPath == large && !doc->Sections().empty() && int(doc->Sections()[0]->rungs.size()) == rungs;
    };
    std::vector<double> open, handOver, bare;
    for (int i = 0; i < 3; ++i) {
        bare.push_back(timedUntilIdle(
            [&] {
                CZQPLCDevDoc alone;
                alone.ReadLadderFile(large);
            },
            [] { return true; }));
        editor.OpenDocumentFile(small);
        settle();
        open.push_back(timedUntilIdle([&] { editor.OpenDocumentFile(large); }, loaded));
        editor.OpenDocumentFile(small);
        settle();
        handOver.push_back(timedUntilIdle(
            [&] {
                CZQPLCDevApp second;
                second.serverName = editor.serverName;
                if (!second.HandOver(large))
                    std::fprintf(stderr, "hand-over: no running editor answered\n");
            },
            loaded));
    }
    Figures f { benchfigures::median(open), benchfigures::median(handOver), benchfigures::median(bare) };
    std::printf("%5d rungs  open %9.1f ms  hand-over %9.1f ms  anchor: read and free without windows %9.1f ms"
                "  (tree items %d)\n",
                rungs, f.open, f.handOver, f.bare, editor.Frame()->Tree()->RootItem()->child(0)->childCount());
    return f;
}

void goal(benchfigures::Goals &goals, const char *what, double value, double limit, const char *unit)
{
    std::printf("  %-52s %9.2f %-2s (goal <= %g %s: %s)\n", what, value, unit, limit, unit,
                goals.atMost(value, limit));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The editor's settings (recent files, window geometry) go to the test
    // location, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    Quiet quiet;
    SetLadderMessages(&quiet);
    QTemporaryDir dir;
    RegisterElementTypes();
    const QString small = dir.filePath("small.xml");
    const QString large1 = dir.filePath("rungs1000.xml");
    const QString large4 = dir.filePath("rungs4000.xml");
    const bool written = writeFile(small, program(3)) && writeFile(large1, program(1000))
        && writeFile(large4, program(4000));
    FreeElementTypes();
    if (!written) {
        std::fprintf(stderr, "cannot write the programs in %s\n", qPrintable(dir.path()));
        return 1;
    }

    CZQPLCDevApp editor;
    editor.serverName = QStringLiteral("ladder-bench-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!editor.InitInstance({ QStringLiteral("ZQPLCDEV"), small })) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    settle();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype openOnly = arguments.indexOf(QStringLiteral("--open-only"));
    if (openOnly != -1) {
        const int times = std::max(1, arguments.value(openOnly + 1, QStringLiteral("1")).toInt());
        CZQPLCDevDoc *doc = editor.Document();
        for (int i = 0; i < times; ++i) {
            editor.OpenDocumentFile(small);
            settle();
            std::printf("open 4000 rungs %9.1f ms\n",
                        timedUntilIdle([&] { editor.OpenDocumentFile(large4); }, [&] { return doc->ladderPath == large4; }));
        }
        return 0;
    }
    const Figures f1 = measure(editor, small, large1, 1000);
    const Figures f4 = measure(editor, small, large4, 4000);
    std::printf("goals\n");
    benchfigures::Goals goals;
    goal(goals, "open 4000 rungs with a program open", f4.open, 600, "ms");
    goal(goals, "hand-over of 4000 rungs to the running editor", f4.handOver, 600, "ms");
    goal(goals, "growth 1000 -> 4000 rungs, open", f4.open / std::max(f1.open, 1e-3), 4.5, "x");
    goal(goals, "growth 1000 -> 4000 rungs, hand-over", f4.handOver / std::max(f1.handOver, 1e-3), 4.5, "x");
    return goals.exitCode();
}
