// Create Package's checks on a project of two databases of 20,000 variables
// each and 50, then 100 screens of 80 widgets (30 of them bound: a variable
// property and a click script naming two variables), against the screen
// check alone as it ran before on the window's thread, side by side in one
// run (medians of five). Both checks should cost at most 1.3 times the
// screen check alone, and 100 screens at most 2.2 times 50; the window's
// thread should never wait more than 100 ms while they run. Prints each
// figure with "met" or "missed"; the exit code is 1 when a goal is missed.

#include "benchfigures.h"
#include "packagecheck.h"
#include "qhmiwidget.h"
#include "qhmiwindow.h"
#include "screencheck.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr int VariablesPerDatabase = 20000;
constexpr int WidgetsPerScreen = 80;
constexpr int BoundPerScreen = 30;
constexpr int Samples = 5;

// A widget class of the kind the plug-ins give: the basic properties, a
// variable property, a few of its own.
class Meter : public QHmiWidget
{
public:
    Meter()
    {
        Init();
        addVarProperty(QStringLiteral("varname"), QStringLiteral("Variable"), QStringLiteral("Meter"), QString(),
                       true);
        addProperty(QStringLiteral("caption"), QStringLiteral("Caption"), QStringLiteral("Meter"),
                    QStringLiteral("string"), QStringLiteral("meter"), true);
        addProperty(QStringLiteral("maxvalue"), QStringLiteral("Maximum"), QStringLiteral("Meter"),
                    QStringLiteral("long"), QVariant(100), false);
        addProperty(QStringLiteral("needlecolor"), QStringLiteral("Needle colour"), QStringLiteral("Meter"),
                    QStringLiteral("ulong"), QVariant(255u), false);
    }
};

QWidget *makeWidget(const QString &className)
{
    if (className == QLatin1String("window"))
        return new QHmiWindow(nullptr);
    if (className == QLatin1String("Meter"))
        return new Meter;
    return nullptr;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray elements(QHmiWidget *widget, const QByteArray &variable)
{
    QByteArray text;
    for (const screencheck::WrittenElement &element : screencheck::writtenElements(widget)) {
        const QByteArray value = element.name == QLatin1String("varname") ? variable
                                                                          : element.value.toHtmlEscaped().toUtf8();
        text += "   <property name=\"" + element.name.toUtf8() + "\" type=\"" + element.type.toUtf8() + "\"";
        if (!element.length.isEmpty())
            text += " length=\"" + element.length.toUtf8() + "\"";
        text += " value=\"" + value + "\"/>\n";
    }
    return text;
}

// The project: its databases, its screen list and `screens` screens.
bool makeProject(const QString &directory, int screens)
{
    QByteArray databases = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs>\n";
    for (const char *name : { "plant", "line" }) {
        databases += QByteArray("<rtdb name=\"") + name + "\" sync=\"0\">\n";
        for (int v = 0; v < VariablesPerDatabase; ++v)
            databases += "  <data name=\"var" + QByteArray::number(v)
                + "\" type=\"ushort\" length=\"2\" init=\"0\" description=\"variable\"/>\n";
        databases += "</rtdb>\n";
    }
    databases += "</rtdbs>\n";
    if (!writeFile(directory + QStringLiteral("/rtdb.xml"), databases))
        return false;

    Meter meter;
    QHmiWindow window(nullptr);
    const QByteArray unbound = elements(&meter, QByteArray());
    const QByteArray windowElements = elements(&window, QByteArray());
    QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n";
    for (int s = 0; s < screens; ++s) {
        const QByteArray name = "screen" + QByteArray::number(s);
        list += " <window name=\"" + name + "\" caption=\"\" filename=\"" + name + ".xml\"/>\n";
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n";
        for (int w = 0; w < WidgetsPerScreen; ++w) {
            const int serial = s * WidgetsPerScreen + w;
            text += " <widget name=\"meter" + QByteArray::number(w) + "\" class=\"Meter\">\n  <properties>\n";
            if (w < BoundPerScreen) {
                const QByteArray a = "plant.var" + QByteArray::number(serial % VariablesPerDatabase);
                const QByteArray b = "line.var" + QByteArray::number((serial * 7) % VariablesPerDatabase);
                text += elements(&meter, a) + "  </properties>\n  <events>\n   <event name=\"click\"><![CDATA[$" + b
                    + " = $" + a + " + 1;]]></event>\n  </events>\n";
            } else {
                text += unbound + "  </properties>\n";
            }
            text += " </widget>\n";
        }
        text += " <widget name=\"window\" class=\"window\">\n  <properties>\n" + windowElements
            + "  </properties>\n </widget>\n</hmiwidget>\n";
        if (!writeFile(directory + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".xml"), text))
            return false;
    }
    list += "</hmiwindow>\n";
    return writeFile(directory + QStringLiteral("/hmiwindow.xml"), list);
}

// The screen check alone, as Create Package ran it on the window's thread.
double screenCheckAlone(const QString &directory, bool *clean)
{
    QElapsedTimer timer;
    timer.start();
    screencheck::ScreenChecker checker(makeWidget);
    const QList<screencheck::Finding> findings = checker.checkProject(directory);
    const double ms = timer.nsecsElapsed() / 1e6;
    *clean = *clean && findings.isEmpty();
    return ms;
}

// Both checks as Create Package runs them now; the longest wait of the
// window's thread meanwhile.
double bothChecks(const QString &directory, bool *clean, double *longestWait)
{
    PackageCheck check(directory, QString(), makeWidget);
    QEventLoop loop;
    QObject::connect(&check, &PackageCheck::finished, &loop, &QEventLoop::quit);
    QElapsedTimer beat;
    QTimer ticker;
    ticker.setInterval(5);
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, beat.nsecsElapsed() / 1e6);
        beat.restart();
    });
    QElapsedTimer timer;
    timer.start();
    beat.start();
    ticker.start();
    check.start();
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    *longestWait = std::max(*longestWait, longest);
    *clean = *clean && check.screenFindings().isEmpty() && check.bindingFindings().isEmpty();
    return ms;
}

struct Figures {
    double alone = 0;
    double both = 0;
};

Figures measure(int screens, bool *clean, double *longestWait)
{
    QTemporaryDir project;
    if (!project.isValid() || !makeProject(project.path(), screens)) {
        *clean = false;
        return {};
    }
    std::vector<double> alone, both;
    for (int i = 0; i < Samples; ++i) {
        // Each run starts from a heap as tidy as the other's: what one run
        // freed is not the next run's to sort out (the C library tidies
        // its free lists at the next large request, in whichever thread).
        malloc_trim(0);
        alone.push_back(screenCheckAlone(project.path(), clean));
        malloc_trim(0);
        both.push_back(bothChecks(project.path(), clean, longestWait));
    }
    return { benchfigures::median(alone), benchfigures::median(both) };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool clean = true;
    double longestWait = 0;
    const Figures fifty = measure(50, &clean, &longestWait);
    const Figures hundred = measure(100, &clean, &longestWait);
    if (!clean) {
        std::fprintf(stderr, "bench_packagecheck: a project could not be made, or a check found something in it\n");
        return 1;
    }
    std::printf("2 x %d variables, screens of %d widgets (%d bound), medians of %d runs\n", VariablesPerDatabase,
                WidgetsPerScreen, BoundPerScreen, Samples);
    std::printf("   50 screens: screen check alone %9.2f ms, both checks %9.2f ms\n", fifty.alone, fifty.both);
    std::printf("  100 screens: screen check alone %9.2f ms, both checks %9.2f ms\n", hundred.alone, hundred.both);
    benchfigures::Goals goals;
    const double ratioFifty = fifty.both / std::max(fifty.alone, 1e-3);
    const double ratioHundred = hundred.both / std::max(hundred.alone, 1e-3);
    const double growth = hundred.both / std::max(fifty.both, 1e-3);
    std::printf("goals\n");
    std::printf("  both checks / screen check alone, 50 screens   %6.2f x  (goal 1.3 x: %s)\n", ratioFifty,
                goals.atMost(ratioFifty, 1.3));
    std::printf("  both checks / screen check alone, 100 screens  %6.2f x  (goal 1.3 x: %s)\n", ratioHundred,
                goals.atMost(ratioHundred, 1.3));
    std::printf("  both checks, growth 50 -> 100 screens          %6.2f x  (goal 2.2 x: %s)\n", growth,
                goals.atMost(growth, 2.2));
    std::printf("  longest wait of the window's thread            %6.1f ms (goal 100 ms: %s)\n", longestWait,
                goals.atMost(longestWait, 100));
    return goals.exitCode();
}
