// Builds a property sheet as the designer does (one variant manager shown in
// a tree browser with the variant editor factory bound), writes every value,
// opens the editors of 100 rows in turn, then deletes the sheet; prints the
// milliseconds of each phase for 200 and for 800 top-level properties. Exits
// with 1 when building, writing and deleting the larger sheet cost more than
// 6 times the smaller one, or when its editors open more than twice as slowly.

#include "qttreepropertybrowser.h"
#include "qtvariantproperty.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <cstdio>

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

// A mix of plain and composite kinds: every eighth property is a font, a
// colour or a rectangle, which show several rows each.
int typeFor(int i)
{
    static const int types[] = {QMetaType::Int,     QMetaType::QString, QMetaType::Bool,  QMetaType::Double,
                                QMetaType::QFont,   QMetaType::Int,     QMetaType::QColor, QMetaType::QRect};
    return types[i % 8];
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

    timer.restart();
    // One editor at a time, as a user opens them: the one closed goes before
    // the next opens.
    const QList<QtBrowserItem *> rows = top->children();
    for (int i = 0; i < editorCount; ++i) {
        browser.editItem(rows.at(i * rows.size() / editorCount));
        QCoreApplication::processEvents();
    }
    ms.editors = elapsedMs(timer);

    timer.restart();
    browser.clear();
    delete manager;
    QCoreApplication::processEvents();
    ms.clear = elapsedMs(timer);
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
    runOnce(50); // warm-up: fonts, styles and type registration
    const Phases small = runOnce(200);
    const Phases large = runOnce(800);
    print(200, small);
    print(800, large);
    const double sheetRatio = large.sheet() / small.sheet();
    const double editorRatio = large.editors / small.editors;
    std::printf("sheet ratio %.2f (limit 6.00), editor ratio %.2f (limit 2.00)\n", sheetRatio, editorRatio);
    return sheetRatio > 6.0 || editorRatio > 2.0 ? 1 : 0;
}
