// Loads and saves an "rtdb.xml" of 20,000 variables in 20 databases, then of
// 40,000, and prints the milliseconds of each. The larger file should cost at
// most 2.2 times the smaller one: the ratio is printed with "met" or
// "missed", and the exit code is 1 when it does not.

#include "benchfigures.h"
#include "rtdbmodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Databases = 20;
constexpr int Repeats = 9;

// Each database: a quarter of its variables directly, the rest in groups of
// 50 variables, every second group nested in the one before.
void fill(UserDatabase *root, int variables)
{
    static const char *const types[] = { "bit", "short", "ulong", "float", "string" };
    const int perDatabase = variables / Databases;
    int serial = 0;
    for (int d = 0; d < Databases; ++d) {
        auto *database = new RtdbDatabase(root, QStringLiteral("db%1").arg(d), d % 2 == 0);
        QObject *parent = database;
        RtdbGroup *previous = nullptr;
        for (int v = 0; v < perDatabase; ++v) {
            if (v >= perDatabase / 4 && (v - perDatabase / 4) % 50 == 0) {
                const int g = (v - perDatabase / 4) / 50;
                QObject *groupParent = (g % 2 == 1 && previous) ? static_cast<QObject *>(previous) : database;
                previous = new RtdbGroup(groupParent, QStringLiteral("group%1").arg(g));
                parent = previous;
            }
            const char *type = types[serial % 5];
            new RtdbData(QStringLiteral("var%1").arg(serial), QLatin1String(type), QStringLiteral("4"),
                         QStringLiteral("0"), QStringLiteral("Variable number %1 & co").arg(serial), QString(), parent);
            ++serial;
        }
    }
}

struct Timing {
    double saveMs = 1e300;
    double loadMs = 1e300;
};

// One round: save the tree, load it into a fresh root; the best round counts.
void round(UserDatabase *source, Timing *best)
{
    QElapsedTimer timer;
    timer.start();
    if (!source->save()) {
        std::fprintf(stderr, "%s\n", qPrintable(source->errorString()));
        std::exit(2);
    }
    best->saveMs = std::min(best->saveMs, timer.nsecsElapsed() / 1e6);

    UserDatabase target(source->projectPath());
    timer.restart();
    if (!target.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(target.errorString()));
        std::exit(2);
    }
    best->loadMs = std::min(best->loadMs, timer.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir smallDir;
    QTemporaryDir largeDir;
    UserDatabase smallTree(smallDir.path());
    UserDatabase largeTree(largeDir.path());
    fill(&smallTree, 20000);
    fill(&largeTree, 40000);
    // The sizes take turns, so that a busy machine slows both alike.
    Timing small;
    Timing large;
    for (int r = 0; r < Repeats; ++r) {
        round(&smallTree, &small);
        round(&largeTree, &large);
    }
    const double ratio = (large.saveMs + large.loadMs) / (small.saveMs + small.loadMs);
    std::printf("rtdb.xml, 20 databases, best of %d runs\n", Repeats);
    std::printf("  20000 variables: save %.1f ms, load %.1f ms\n", small.saveMs, small.loadMs);
    std::printf("  40000 variables: save %.1f ms, load %.1f ms\n", large.saveMs, large.loadMs);
    benchfigures::Goals goals;
    std::printf("  40000 / 20000: %.2f (goal 2.20: %s)\n", ratio, goals.atMost(ratio, 2.2));
    return goals.exitCode();
}
