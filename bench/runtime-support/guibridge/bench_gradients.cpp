// Repaints 100 gradient widgets of 200 x 200 in the designer's painter for
// every kind of the three shapes and prints the time per 100 repaints, the
// median of three runs of each. The goal: no diagonal rectangle kind that
// used to be slow (40, 42, 44, 45) takes more than twice the slowest of the
// other rectangle kinds.
#include "benchfigures.h"
#include "guibridge.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

using Paint = int (*)(void *, int, int, int, int, const _hmi_color_t *, const _hmi_color_t *, unsigned);

// Times three runs of 100 repaints each and takes the middle one after sorting, so a single slow
// or lucky run does not decide the figure. Runs of 9, 5 and 6 ms give 6.
double medianOfThree(QImage &image, Paint paint, unsigned kind)
{
    const _hmi_color_t start = {20, 40, 200}, end = {250, 220, 10};
    double runs[3];
    for (double &ms : runs) {
        QElapsedTimer timer;
        timer.start();
        for (int widget = 0; widget < 100; ++widget) {
            // A painter is opened and closed for every widget, so its setup and end count in the
            // measured time. desc points to it and must not outlive this pass.
            QPainter painter(&image);
            _qt_gui_desc_t desc = {nullptr, &painter};
            paint(&desc, 0, 0, 199, 199, &start, &end, kind);
        }
        // Nanoseconds to milliseconds: 2,500,000 ns is stored as 2.5.
        ms = double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(runs, runs + 3);
    return runs[1];
}

bool watched(unsigned kind)
{
    return kind == 40 || kind == 42 || kind == 44 || kind == 45;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    guibridge_force_host(0);
    QImage image(200, 200, QImage::Format_RGB32);
    // Both ends of a range are measured: 32 to 47 makes 16 rectangle kinds.
    struct Shape {
        const char *name;
        unsigned first, last;
        Paint paint;
    } shapes[] = {{"rectangle", 32, 47, hmi_gui_gradrectangle},
                  {"triangle", 1, 4, hmi_gui_gradtriangle},
                  {"ellipse", 0, 2, hmi_gui_gradellipse}};
    double slowestOther = 0, slowestWatched = 0;
    unsigned slowestOtherKind = 0, slowestWatchedKind = 0;
    for (const Shape &s : shapes) {
        for (unsigned kind = s.first; kind <= s.last; ++kind) {
            const double ms = medianOfThree(image, s.paint, kind);
            std::printf("%-9s kind %2u: %8.2f ms per 100 widgets (median of 3)\n", s.name, kind, ms);
            // Triangles and ellipses are only printed; the goal compares rectangles with
            // rectangles.
            if (s.paint != hmi_gui_gradrectangle)
                continue;
            // The references let one comparison serve both groups: kind 42 updates the watched
            // pair, kind 41 the other one.
            double &slowest = watched(kind) ? slowestWatched : slowestOther;
            unsigned &which = watched(kind) ? slowestWatchedKind : slowestOtherKind;
            if (ms > slowest) {
                slowest = ms;
                which = kind;
            }
        }
    }
    const double ratio = slowestOther > 0 ? slowestWatched / slowestOther : 0;
    benchfigures::Goals goals;
    std::printf("goal: rectangle kinds 40, 42, 44, 45 <= 2x the slowest other rectangle kind: "
                "kind %u %.2f ms against kind %u %.2f ms, %.2fx: %s\n",
                slowestWatchedKind, slowestWatched, slowestOtherKind, slowestOther, ratio,
                goals.atMost(ratio, 2.0));
    return goals.exitCode();
}
