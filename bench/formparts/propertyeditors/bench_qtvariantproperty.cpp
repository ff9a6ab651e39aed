// Builds a property sheet as the designer does (one variant manager shown in
// a tree browser with the variant editor factory bound), writes every value,
// opens the editors of 100 rows in turn, then deletes the sheet; prints the
// milliseconds of each phase for 200 and for 800 top-level properties, each
// the median of three sheets. The rows whose editors open are spread over
// the sheet with the same mix of kinds at both sizes, and every one of them
// must open an editor: when one does not, the program says which and exits
// with 2. Otherwise it prints the two ratios, each with "met" or "missed",
// and exits with 1 when building, writing and deleting the larger sheet cost
// more than 6 times the smaller one, or when its editors open more than
// twice as slowly.

#include "benchfigures.h"
#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Phases
{
    double build = 0;
    double values = 0;
    double editors = 0;
    double clear = 0;
    double sheet() const { return build + values + clear; }
};

const int editorCount = 100;

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// A mix of plain and composite kinds: of every eight properties one is a
// font, one a colour and one a rectangle, which show several rows each.
const int types[] = {QMetaType::Int,     QMetaType::QString, QMetaType::Bool,  QMetaType::Double,
                     QMetaType::QFont,   QMetaType::Int,     QMetaType::QColor, QMetaType::QRect};
const int typeCount = int(sizeof types / sizeof types[0]);

int typeFor(int i)
{
    return types[i % typeCount];
}

// A rectangle is edited in its rows only: its own row has no editor.
bool hasEditor(int type)
{
    return type != QMetaType::QRect;
}

// The rows whose editors are opened: one of every kind that has an editor
// in turn, the turns spread evenly over the sheet.
std::vector<int> editedRows(int count)
{
    std::vector<int> kinds;
    for (int slot = 0; slot < typeCount; ++slot) {
        if (hasEditor(types[slot]))
            kinds.push_back(slot);
    }
    const int blocks = count / typeCount;
    std::vector<int> rows;
    for (int k = 0; k < editorCount; ++k)
        rows.push_back(k * blocks / editorCount * typeCount + kinds[size_t(k) % kinds.size()]);
    return rows;
}

// Counts the widgets the tree view's viewport gets: an opened editor is one.
class EditorWatch : public QObject
{
public:
    int opened = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++opened;
        return false;
    }
};

[[noreturn]] void editorMissing(int count, int row, const QtVariantProperty *property)
{
    std::fprintf(stderr,
                 "bench_qtvariantproperty: the editor of row %d (\"%s\", type %s) did not open in the sheet of %d "
                 "properties, so there is no editor figure to give\n",
                 row, qPrintable(property->propertyName()), QMetaType(property->propertyType()).name(), count);
    std::exit(2);
}

Phases runOnce(int count)
{
    Phases ms;
    QtTreePropertyBrowser browser;
    QtVariantEditorFactory factory;
    auto *manager = new QtVariantPropertyManager;
    browser.setFactory(manager, &factory);
    browser.resize(400, 600);
    browser.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    QList<QtVariantProperty *> props;
    QtVariantProperty *group = manager->addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("HMI"));
    for (int i = 0; i < count; ++i) {
        QtVariantProperty *p = manager->addProperty(typeFor(i), QStringLiteral("property %1").arg(i));
        if (p->propertyType() == QMetaType::Int)
            p->setAttribute(QStringLiteral("maximum"), 1000000);
        group->addSubProperty(p);
        props << p;
    }
    QtBrowserItem *top = browser.addProperty(group);
    QCoreApplication::processEvents();
    ms.build = elapsedMs(timer);

    timer.restart();
    for (int i = 0; i < props.size(); ++i) {
        QtVariantProperty *p = props.at(i);
        switch (p->propertyType()) {
        case QMetaType::Int:
            p->setValue(i);
            break;
        case QMetaType::QString:
            p->setValue(QStringLiteral("text %1").arg(i));
            break;
        case QMetaType::Bool:
            p->setValue(i % 3 == 0);
            break;
        case QMetaType::Double:
            p->setValue(i / 7.0);
            break;
        case QMetaType::QColor:
            p->setValue(QColor(i % 256, 0, 0));
            break;
        case QMetaType::QRect:
            p->setValue(QRect(i, i, 10, 10));
            break;
        default:
            break;
        }
    }
    QCoreApplication::processEvents();
    ms.values = elapsedMs(timer);

    // One editor at a time, as a user opens them: the one closed goes before
    // the next opens.
    const QList<QtBrowserItem *> rows = top->children();
    const std::vector<int> edited = editedRows(count);
    auto *view = browser.findChild<QTreeWidget *>();
    EditorWatch watch;
    if (view)
        view->viewport()->installEventFilter(&watch);
    timer.restart();
    for (int row : edited) {
        const int before = watch.opened;
        browser.editItem(rows.at(row));
        QCoreApplication::processEvents();
        if (watch.opened == before)
            editorMissing(count, row, props.at(row));
    }
    ms.editors = elapsedMs(timer);

    timer.restart();
    browser.clear();
    delete manager;
    QCoreApplication::processEvents();
    ms.clear = elapsedMs(timer);
    return ms;
}

// The median of three sheets of the size, phase by phase.
Phases medianOfThree(int count)
{
    std::vector<Phases> runs;
    for (int run = 0; run < 3; ++run)
        runs.push_back(runOnce(count));
    auto median = [&](double Phases::*phase) {
        std::vector<double> v;
        for (const Phases &p : runs)
            v.push_back(p.*phase);
        return benchfigures::median(v);
    };
    Phases ms;
    ms.build = median(&Phases::build);
    ms.values = median(&Phases::values);
    ms.editors = median(&Phases::editors);
    ms.clear = median(&Phases::clear);
    return ms;
}

void print(int count, const Phases &ms)
{
    std::printf("%5d properties: build %8.1f ms, values %8.1f ms, %d editors %8.1f ms, clear %8.1f ms\n", count,
                ms.build, ms.values, editorCount, ms.editors, ms.clear);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runOnce(200); // warm-up: fonts, styles and type registration
    const Phases small = medianOfThree(200);
    const Phases large = medianOfThree(800);
    print(200, small);
    print(800, large);
    const double sheetRatio = large.sheet() / small.sheet();
    const double editorRatio = large.editors / small.editors;
    benchfigures::Goals goals;
    std::printf("sheet ratio %.2f (goal 6.00: %s)\n", sheetRatio, goals.atMost(sheetRatio, 6.0));
    std::printf("editor ratio %.2f (goal 2.00: %s)\n", editorRatio, goals.atMost(editorRatio, 2.0));
    return goals.exitCode();
}
