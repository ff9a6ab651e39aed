// Builds a tree browser over properties in 50 groups, changes every value,
// and prints the milliseconds of each phase for 250 and for 1,000
// properties, and the ratio of the two with "met" or "missed". Exits with 1
// when the larger sheet costs more than 4.5 times the smaller one.

#include "benchfigures.h"
#include "qtpropertymanager.h"
#include "qttreepropertybrowser.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace {

// Milliseconds per phase. The ratio in main compares the totals, so a slow phase weighs in by its
// share of the time.
struct Phases
{
    double build = 0;
    double show = 0;
    double change = 0;
    double clear = 0;
    double total() const { return build + show + change + clear; }
};

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// Measures one fresh sheet of count properties. The managers own the properties and are declared
// before the browser, so on return the browser goes first and never outlives what it shows.
Phases runOnce(int count)
{
    const int groupCount = 50;
    Phases ms;
    QtGroupPropertyManager groups;
    QtIntPropertyManager ints;
    QtStringPropertyManager strings;
    QtBoolPropertyManager bools;
    QtEnumPropertyManager enums;
    const QStringList names{QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")};
    QList<QtProperty *> props;
    props.reserve(count);

    QtTreePropertyBrowser browser;
    browser.resize(400, 600);
    QElapsedTimer timer;
    timer.start();
    QList<QtProperty *> groupProps;
    // The group count stays at 50 for both sizes, so only the groups grow: 5 properties each at
    // 250, 20 each at 1,000.
    for (int g = 0; g < groupCount; ++g)
        groupProps << groups.addProperty(QStringLiteral("Group %1").arg(g));
    for (int i = 0; i < count; ++i) {
        QtProperty *p = nullptr;
        const QString name = QStringLiteral("property %1").arg(i);
        switch (i % 4) {
        case 0:
            p = ints.addProperty(name);
            ints.setRange(p, 0, 1000000);
            break;
        case 1:
            p = strings.addProperty(name);
            break;
        case 2:
            p = bools.addProperty(name);
            break;
        default:
            p = enums.addProperty(name);
            enums.setEnumNames(p, names);
            break;
        }
        // Property 53, for example, is a string (53 % 4 = 1) and goes into group 3 (53 % 50).
        groupProps.at(i % groupCount)->addSubProperty(p);
        props << p;
    }
    // The groups join the browser already filled, so the build phase includes making the items of
    // whole subtrees.
    for (QtProperty *g : qAsConst(groupProps))
        browser.addProperty(g);
    ms.build = elapsedMs(timer);

    timer.restart();
    browser.show();
    // Runs the pending layout and paint events while the timer still counts.
    QCoreApplication::processEvents();
    ms.show = elapsedMs(timer);

    timer.restart();
    for (int i = 0; i < count; ++i) {
        QtProperty *p = props.at(i);
        // Must pick kinds as the build loop does, since a manager ignores a property it did not
        // create.
        switch (i % 4) {
        case 0:
            // Each new value differs from the default, because setting an equal value returns
            // early; i + 1 keeps property 0 from being set to 0 again.
            ints.setValue(p, i + 1);
            break;
        case 1:
            strings.setValue(p, QStringLiteral("text %1").arg(i));
            break;
        case 2:
            bools.setValue(p, true);
            break;
        default:
            enums.setValue(p, 2);
            break;
        }
    }
    QCoreApplication::processEvents();
    ms.change = elapsedMs(timer);

    timer.restart();
    // Only the browser's items go here; the properties live until the managers are destroyed,
    // outside the timing.
    browser.clear();
    QCoreApplication::processEvents();
    ms.clear = elapsedMs(timer);
    return ms;
}

// The best of a few runs, phase by phase, to keep out noise of the machine.
Phases best(int count)
{
    // Five runs in all. Each minimum is taken on its own, so the total may mix phases of different
    // runs.
    Phases out = runOnce(count);
    for (int run = 0; run < 4; ++run) {
        const Phases p = runOnce(count);
        out.build = std::min(out.build, p.build);
        out.show = std::min(out.show, p.show);
        out.change = std::min(out.change, p.change);
        out.clear = std::min(out.clear, p.clear);
    }
    return out;
}

void print(int count, const Phases &p)
{
    std::printf("%5d properties: build %8.2f ms, show %8.2f ms, change %8.2f ms, clear %8.2f ms, total %8.2f ms\n",
                count, p.build, p.show, p.change, p.clear, p.total());
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, which loads the platform plug-in in its constructor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Discarded warm-up, so that first-use costs do not inflate the smaller sheet and flatter the
    // ratio.
    runOnce(50);
    const Phases small = best(250);
    const Phases large = best(1000);
    print(250, small);
    print(1000, large);
    // Four times the properties at linear cost gives 4.0; 20 ms against 88 ms gives 4.4 and still
    // meets the goal.
    const double ratio = large.total() / small.total();
    benchfigures::Goals goals;
    std::printf("1000 / 250: %.2f (goal 4.5: %s)\n", ratio, goals.atMost(ratio, 4.5));
    return goals.exitCode();
}
