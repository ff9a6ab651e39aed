/*
 * Checks how children recorded with a WidgetOrderRecorder end up in two list properties of their
 * container, _q_widgetOrder and _q_zOrder. The tests build containers, record children through
 * add(), directly or inside a batch, and read the properties back as object names. Unbatched
 * recording serves as the reference for the batched result; further cases cover nesting, a
 * container deleted before the batch ends, and unusable input. Final results are compared after
 * the batch's closing brace or end(), because that is when the lists are written.
 */
#include "widgetorder.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

QStringList names(const QWidgetList &list)
{
    QStringList result;
    // A null entry becomes visible text, so a list holding one fails its comparison readably.
    for (const QWidget *w : list)
        result << (w ? w->objectName() : QStringLiteral("<null>"));
    return result;
}

// Two containers, each with lists from earlier, and new children to
// record: "a1" is a child of "a", "b2" one of "b".
struct Screen
{
    Screen()
    {
        // The order here matters: container() finds "a" at index 0 and "b" at index 1.
        for (const char *name : { "a", "b" }) {
            auto *container = new QWidget(&root);
            container->setObjectName(QString::fromLatin1(name));
            auto *old = new QWidget(container);
            old->setObjectName(QStringLiteral("%1_old").arg(QLatin1String(name)));
            setWidgetListProperty(container, "_q_widgetOrder", { old });
            setWidgetListProperty(container, "_q_zOrder", { old });
            containers.push_back(container);
        }
    }
    QWidget *container(const QString &name) const
    {
        // Every name other than "a" selects the second container.
        return name == QLatin1String("a") ? containers[0] : containers[1];
    }
    QWidget *make(const QString &name)
    {
        // The first letter picks the parent: "b2" gives "b", hence containers[1].
        auto *w = new QWidget(container(name.left(1)));
        w->setObjectName(name);
        return w;
    }
    QStringList lists() const
    {
        QStringList result;
        for (QWidget *c : containers) {
            result << c->objectName() + QLatin1Char(':')
                    + names(widgetListProperty(c, "_q_widgetOrder")).join(QLatin1Char(',')) + QLatin1Char('|')
                    + names(widgetListProperty(c, "_q_zOrder")).join(QLatin1Char(','));
        }
        return result;
    }

    // Owns the containers and, through them, their children, so the raw pointers below need no
    // deletion.
    QWidget root;
    std::vector<QWidget *> containers;
};

} // namespace

class WidgetOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void batchWritesWhatSingleRecordsWrite_data();
    void batchWritesWhatSingleRecordsWrite();
    void nestedBatchesWriteAtTheOutermostEnd();
    void containerGoneBeforeTheEnd();
    void missingOrForeignListsStartEmpty();
};

void WidgetOrderTest::batchWritesWhatSingleRecordsWrite_data()
{
    QTest::addColumn<QStringList>("children");
    QTest::newRow("one container") << QStringList{ "a1", "a2", "a3" };
    // Switching containers between records shows whether a batch keeps their entries apart.
    QTest::newRow("interleaved") << QStringList{ "a1", "b1", "a2", "b2", "b3", "a3" };
    QTest::newRow("single child") << QStringList{ "b1" };
    QTest::newRow("nothing") << QStringList{};
}

// Recorded one by one and recorded in a batch, the lists come out the same:
// the newest child first in the order added, top-most in the stack, after
// what the containers held before.
void WidgetOrderTest::batchWritesWhatSingleRecordsWrite()
{
    QFETCH(QStringList, children);

    Screen single;
    WidgetOrderRecorder direct;
    for (const QString &name : children)
        direct.add(single.container(name.left(1)), single.make(name));

    Screen batched;
    WidgetOrderRecorder recorder;
    {
        const WidgetOrderRecorder::Batch batch(recorder);
        for (const QString &name : children)
            recorder.add(batched.container(name.left(1)), batched.make(name));
        if (!children.isEmpty()) {
            // Nothing is written before the batch ends.
            QCOMPARE(batched.lists(), Screen().lists());
        }
    }
    QCOMPARE(batched.lists(), single.lists());

    // Agreement alone would also hold if both ways were wrong alike, so this row is checked
    // against literal lists too.
    if (children == QStringList{ "a1", "b1", "a2", "b2", "b3", "a3" }) {
        QCOMPARE(single.lists(), QStringList({ "a:a3,a2,a1,a_old|a_old,a1,a2,a3", "b:b3,b2,b1,b_old|b_old,b1,b2,b3" }));
    }
}

void WidgetOrderTest::nestedBatchesWriteAtTheOutermostEnd()
{
    Screen screen;
    WidgetOrderRecorder recorder;
    recorder.begin();
    recorder.add(screen.container(QStringLiteral("a")), screen.make(QStringLiteral("a1")));
    {
        const WidgetOrderRecorder::Batch inner(recorder);
        recorder.add(screen.container(QStringLiteral("a")), screen.make(QStringLiteral("a2")));
    }
    // The inner batch has closed, but the begin() above is still open, so a1 and a2 must not show
    // yet.
    QCOMPARE(names(widgetListProperty(screen.container(QStringLiteral("a")), "_q_zOrder")), QStringList{ "a_old" });
    recorder.end();
    QCOMPARE(screen.lists().first(), QStringLiteral("a:a2,a1,a_old|a_old,a1,a2"));
    // An end without a begin changes nothing; later records are written at once.
    recorder.end();
    recorder.add(screen.container(QStringLiteral("a")), screen.make(QStringLiteral("a3")));
    QCOMPARE(screen.lists().first(), QStringLiteral("a:a3,a2,a1,a_old|a_old,a1,a2,a3"));
}

// A container destroyed before the batch ends is passed over; one made at
// its address meanwhile gets its own records only.
void WidgetOrderTest::containerGoneBeforeTheEnd()
{
    QWidget root;
    WidgetOrderRecorder recorder;
    // Declared outside the block so that it outlives the batch and can be inspected afterwards.
    std::unique_ptr<QWidget> written;
    {
        const WidgetOrderRecorder::Batch batch(recorder);
        auto *gone = new QWidget(&root);
        // Has no parent, so deleting the container leaves it alone.
        QWidget child;
        recorder.add(gone, &child);
        delete gone;
        // Rejected candidates are freed on each pass; the allocator may hand out the old address,
        // but need not.
        for (int i = 0; i < 64 && !written; ++i) {
            auto candidate = std::make_unique<QWidget>();
            if (candidate.get() == gone)
                written = std::move(candidate);
        }
        // Without address reuse, the test still covers the skipped container.
        if (!written)
            written = std::make_unique<QWidget>();
        auto *fresh = new QWidget(written.get());
        fresh->setObjectName(QStringLiteral("fresh"));
        recorder.add(written.get(), fresh);
    }
    QCOMPARE(names(widgetListProperty(written.get(), "_q_widgetOrder")), QStringList{ "fresh" });
    QCOMPARE(names(widgetListProperty(written.get(), "_q_zOrder")), QStringList{ "fresh" });
}

void WidgetOrderTest::missingOrForeignListsStartEmpty()
{
    QWidget container;
    // One property holds a string and the other is unset, covering both cases at once.
    container.setProperty("_q_zOrder", QStringLiteral("not a list"));
    // Declared after its parent so that it is destroyed first; otherwise the container would
    // delete a stack object.
    QWidget child(&container);
    child.setObjectName(QStringLiteral("c"));
    WidgetOrderRecorder recorder;
    {
        const WidgetOrderRecorder::Batch batch(recorder);
        recorder.add(&container, &child);
        // Neither null call may add an entry: both lists must hold just "c".
        recorder.add(nullptr, &child);
        recorder.add(&container, nullptr);
    }
    QCOMPARE(names(widgetListProperty(&container, "_q_widgetOrder")), QStringList{ "c" });
    QCOMPARE(names(widgetListProperty(&container, "_q_zOrder")), QStringList{ "c" });
}

QTEST_MAIN(WidgetOrderTest)
#include "tst_widgetorder.moc"
