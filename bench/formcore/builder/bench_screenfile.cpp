// Reads, builds and writes a screen of 2,000 and of 4,000 widgets with 30
// property elements each (one widget in ten with a binding and a click
// script), and times a bare pass of the toolkit's XML reader over the same
// text as the floor. Prints milliseconds per step and the two ratios the
// screen code aims at, each with "met" or "missed": read plus build within
// 5 times the bare pass, and 4,000 widgets within 2.2 times the cost of
// 2,000. Ends with 1 when a goal was missed or a pass failed.
#include "benchfigures.h"
#include "domhmiproperty.h"
#include "domui.h"
#include "formbuilder.h"
#include "qsimpleresource.h"
#include "qhmidynproperty.h"
#include "qhmiwidget.h"
#include "widgetorder.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// 11 basic properties with type words and 19 of its own: 30 elements.
class BenchWidget : public QHmiWidget
{
public:
    // The loops add 6, 4 and 4 properties and the single calls five more, which makes the 19. A
    // change here changes the element count that main() prints as 30.
    explicit BenchWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        const QString group = QStringLiteral("Bench");
        for (int i = 0; i < 6; ++i)
            addProperty(QStringLiteral("number%1").arg(i), QStringLiteral("Number"), group,
                        QStringLiteral("short"), QVariant(i), true);
        for (int i = 0; i < 4; ++i)
            addProperty(QStringLiteral("color%1").arg(i), QStringLiteral("Color"), group,
                        QStringLiteral("ulong"), QVariant(QColor(10 * i, 20, 30)), true);
        for (int i = 0; i < 4; ++i)
            addProperty(QStringLiteral("text%1").arg(i), QStringLiteral("Text"), group,
                        QStringLiteral("string"), QVariant(QStringLiteral("label %1").arg(i)), true);
        addProperty(QStringLiteral("ratio"), QStringLiteral("Ratio"), group, QStringLiteral("float"),
                    QVariant(0.5f), true);
        addProperty(QStringLiteral("scale"), QStringLiteral("Scale"), group, QStringLiteral("double"),
                    QVariant(1.25), true);
        addProperty(QStringLiteral("mode"), QStringLiteral("Mode"), group, QStringLiteral("ulong"),
                    QStringList{ QStringLiteral("a"), QStringLiteral("b") }, 1, 1, true);
        addVarProperty(QStringLiteral("source"), QStringLiteral("Source"), group, QStringLiteral("tank.level"), true);
        addFileProperty(QStringLiteral("picture"), QStringLiteral("Picture"), group, QStringLiteral("p.png"), false);
    }
};

// Adds no properties; it is a type of its own so that createDom() can tell the screen from the
// widgets on it.
class BenchWindow : public QHmiWidget
{
public:
    BenchWindow() : QHmiWidget(nullptr) { Init(); }
};

// Builds and saves the bench's two classes. The create(DomWidget *) override would hide the base's
// other overloads, so the using line brings them back, and as public, for measure() to call the
// one that takes a DomUI.
class BenchBuilder : public QFormBuilder
{
public:
    using QAbstractFormBuilder::create;

protected:
    // Any class name but "window" gives a BenchWidget, so the "benchwidget" that createDom()
    // writes needs no branch of its own.
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *w = className == QLatin1String("window") ? static_cast<QWidget *>(new BenchWindow)
                                                          : new BenchWidget(parent);
        // BenchWindow's constructor takes no parent, so a nested one would otherwise stay outside
        // the tree.
        if (parent && w->parentWidget() != parent)
            w->setParent(parent);
        w->setObjectName(name);
        if (parent)
            m_order.add(parent, w);
        return w;
    }

    // As the designer builds: the containers' order lists written once the
    // whole tree is made.
    QWidget *create(DomWidget *node, QWidget *parentWidget) override
    {
        // A named local, so it lasts until the base call has returned; an unnamed temporary would
        // end with its own statement, before any widget is made.
        const WidgetOrderRecorder::Batch batch(m_order);
        return QFormBuilder::create(node, parentWidget);
    }

    // Writes the class names that createWidget() reads back. Neither bench class has Q_OBJECT, so
    // their meta-object names only the base class; the dynamic_cast is what separates them.
    DomWidget *createDom(QWidget *widget, DomWidget *parentNode, bool recursive) override
    {
        DomWidget *node = QFormBuilder::createDom(widget, parentNode, recursive);
        node->setAttributeName(widget->objectName());
        if (dynamic_cast<BenchWindow *>(widget))
            node->setAttributeClass(QStringLiteral("window"));
        else
            node->setAttributeClass(QStringLiteral("benchwidget"));
        return node;
    }

    QList<DomProperty *> computeProperties(QObject *object) override
    {
        return qdesigner_internal::QSimpleResource::hmiPropertySlots(object);
    }

private:
    // Filled by createWidget() and batched by create(); measure() keeps one builder, so all five
    // of its builds go through this recorder.
    WidgetOrderRecorder m_order;
};

// The caller owns the screen, and the widgets go with it as its direct children, which the count
// in measure() relies on. One widget in ten is bound: 200 of 2,000, 400 of 4,000.
QWidget *makeScreen(int widgets)
{
    auto *screen = new BenchWindow;
    screen->setObjectName(QStringLiteral("screen"));
    QWidgetList zOrder;
    for (int i = 0; i < widgets; ++i) {
        auto *w = new BenchWidget(screen);
        w->setObjectName(QStringLiteral("w%1").arg(i));
        w->setPropertyValue(QStringLiteral("left"), i % 800);
        w->setPropertyValue(QStringLiteral("top"), i % 600);
        if (i % 10 == 0) {
            // property is a local copy: the binding reaches the widget only through
            // setHmiProperty() below.
            QHmiProperty property;
            w->getHmiProperty(QStringLiteral("color0"), property);
            auto *binding = new QHmiDynDigitColorProperty;
            binding->type = QStringLiteral("color_digit");
            binding->source = QStringLiteral("alarm%1").arg(i);
            binding->openColor = Qt::red;
            binding->closeColor = Qt::black;
            // Called once type, source and both colours are set.
            binding->generateExpression();
            property.dynProperty = binding;
            w->setHmiProperty(QStringLiteral("color0"), property);
            // arg() replaces both places of %1, so widget 10 gets "$v10 = !$v10;".
            w->setPropertyValue(QStringLiteral("click"), QVariant(QStringLiteral("$v%1 = !$v%1;").arg(i)));
        }
        zOrder.append(w);
    }
    setWidgetListProperty(screen, "_q_zOrder", zOrder);
    return screen;
}

// Returns the shortest run in milliseconds, since interruptions only add time. The start value of
// 1e300 gives way to the first run; with runs at 0 it would be returned as it is.
template <typename F>
double bestOf(int runs, F step)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

struct Result
{
    double write = 0;
    double bare = 0;
    double read = 0;
    double build = 0;
    qsizetype bytes = 0;
    bool ok = true;   // every pass read the whole text and built every widget
};

// The text left by the last write pass feeds both the bare pass and the document reads, so the
// ratio compares work on the same bytes.
Result measure(int widgets)
{
    Result result;
    BenchBuilder builder;
    QByteArray text;
    {
        // The inner scope frees this screen before the reading passes start.
        const std::unique_ptr<QWidget> screen(makeScreen(widgets));
        result.write = bestOf(3, [&]() {
            // Each run writes into an emptied array, so text ends up holding one document and not
            // several.
            text.clear();
            QBuffer buffer(&text);
            buffer.open(QIODevice::WriteOnly);
            builder.save(&buffer, screen.get());
        });
    }
    result.bytes = text.size();

    result.bare = bestOf(5, [&]() {
        QXmlStreamReader reader(text);
        qsizetype attributes = 0;
        while (!reader.atEnd()) {
            // Fetching the attributes makes the floor include their cost, and a total of 0 shows
            // that the pass met no real content.
            if (reader.readNext() == QXmlStreamReader::StartElement)
                attributes += reader.attributes().size();
        }
        if (reader.hasError() || attributes == 0) {
            std::fprintf(stderr, "bench_screenfile: the bare pass failed\n");
            result.ok = false;
        }
    });

    // Reading and building are timed apart; tearing the screen down is not
    // part of either.
    result.read = 1e300;
    result.build = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QXmlStreamReader reader(text);
        // Stops on the root's start tag, where DomUI::read() takes over. atEnd() also turns true
        // on a parse error, so broken text ends the loop.
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
        auto document = std::make_unique<DomUI>();
        document->read(reader);
        const double read = timer.nsecsElapsed() / 1e6;
        const std::unique_ptr<QWidget> screen(builder.create(document.get(), nullptr));
        // The timer is not restarted, so the reading time is taken off: 40 ms in all with 15 ms of
        // reading leaves 25 ms for the build.
        const double build = timer.nsecsElapsed() / 1e6 - read;
        // children() holds direct children of every kind, so there may be more than widgets, but
        // fewer means that some were not built.
        if (!screen || screen->children().size() < widgets) {
            std::fprintf(stderr, "bench_screenfile: the build failed\n");
            result.ok = false;
        }
        // Each minimum is taken by itself, so the best read and the best build may come from
        // different runs.
        result.read = std::min(result.read, read);
        result.build = std::min(result.build, build);
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plug-in when constructed; it
    // replaces a value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const Result small = measure(2000);
    const Result large = measure(4000);
    if (!small.ok || !large.ok)
        return 1;
    benchfigures::Goals goals;
    for (const auto &[count, r] : { std::pair<int, Result>(2000, small), std::pair<int, Result>(4000, large) }) {
        std::printf("%d widgets x 30 properties (%lld bytes)\n", count, static_cast<long long>(r.bytes));
        std::printf("  bare reader pass   %9.2f ms\n", r.bare);
        std::printf("  read document      %9.2f ms\n", r.read);
        std::printf("  build widgets      %9.2f ms\n", r.build);
        // Judged once per size, so a miss at either 2,000 or 4,000 widgets sets the exit code.
        const double ratio = (r.read + r.build) / r.bare;
        std::printf("  read + build       %9.2f ms  (%.2f x bare pass, goal 5: %s)\n", r.read + r.build, ratio,
                    goals.atMost(ratio, 5));
        std::printf("  write              %9.2f ms\n", r.write);
    }
    // Cost in step with the widget count gives 2.0: 30 ms growing to 60 ms is met, growing to 70
    // ms gives 2.33 and is missed.
    const double growth = (large.read + large.build) / (small.read + small.build);
    std::printf("4000 / 2000 read + build: %.2f (goal 2.2: %s)\n", growth, goals.atMost(growth, 2.2));
    // Printed for information: it has no goal and does not touch the exit code.
    std::printf("4000 / 2000 write:        %.2f\n", large.write / small.write);
    return goals.exitCode();
}
