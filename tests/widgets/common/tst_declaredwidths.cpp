// Every runtime class of the widget plug-ins and of the panel modules,
// driven as the runtime core drives it, with every property its widget's
// design-time table declares stored at exactly the declared type's width,
// in strict records: each value ends where a page that cannot be read
// begins, and every byte of a property, instance or window record but the
// words a block may use lies on such a page or points to one. A block that
// reads a value wider than its declared type, a text past its zero byte,
// or any byte of a record besides its value pointer dies of it. The values
// are those of a fresh widget, then values whose every byte is set (0x01,
// 0x81, 0xff each: the least and the greatest of every width, signed and
// not, and numbers that are not), then the fresh values again: create,
// draw, changed, a click, a second draw and destroy run through each. The
// first set gives each text the buffer its class declares, the others a
// buffer of exactly the text and its zero byte, so that a block reading a
// text past its zero byte dies of it. The words of a record that a block
// may not use hold an address that cannot be read, which faults only when
// followed: each class runs again under the other filling of those words
// and must draw and call the same. The names a block asks for beyond
// those the instance has are its class's declared ones, or the few that
// the blocks read by design without a declaration. And where a plug-in's
// preview draws through the same routine as its runtime block, the two
// draw the same for a fresh widget and for values that differ from it in
// the bytes a read narrower than the declared type would leave out.
#include "../support/plugintest.h"
#include "../support/undeclaredreads.h"
#include "guibridge.h"
#include "zqrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

namespace {

const char *const kPluginDir = "/modules";
const char *const kPanelDir = "/panel";

// A property a block reads by design although its class does not declare
// it: the one list the screen check and cfggen tests refuse in screens.
bool readByDesign(const QByteArray &className, const QByteArray &name)
{
    static const QList<undeclaredreads::Read> reads = undeclaredreads::all();
    for (const undeclaredreads::Read &read : reads) {
        if (read.className == className && read.name == name)
            return true;
    }
    return false;
}

// The circle curve exists only as a panel module, without a design-time
// table: the types its properties are documented with.
const zq_declared_prop_t kCircleCurve[] = {
    {"CircleCurve", "backcolor", "ulong", 0, 0, "16777215", 0, 0},
    {"CircleCurve", "curvecolor", "ulong", 0, 0, "8421504", 0, 0},
    {"CircleCurve", "textcolor", "ulong", 0, 0, "0", 0, 0},
    {"CircleCurve", "count", "ulong", 0, 0, "8", 0, 0},
    {"CircleCurve", "max1value", "float", 0, 0, "100", 0, 0},
    {"CircleCurve", "min1value", "float", 0, 0, "0", 0, 0},
    {"CircleCurve", "max2value", "float", 0, 0, "10", 0, 0},
    {"CircleCurve", "min2value", "float", 0, 0, "0", 0, 0},
    {"CircleCurve", "max3value", "float", 0, 0, "100", 0, 0},
    {"CircleCurve", "min3value", "float", 0, 0, "0", 0, 0},
    {"CircleCurve", "max4value", "float", 0, 0, "100", 0, 0},
    {"CircleCurve", "min4value", "float", 0, 0, "0", 0, 0},
    {"CircleCurve", "datacolor1", "ulong", 0, 0, "255", 0, 0},
    {"CircleCurve", "datacolor2", "ulong", 0, 0, "65280", 0, 0},
    {"CircleCurve", "point_num", "ulong", 0, 0, "24", 0, 0},
    {"CircleCurve", "sttimeyear", "ulong", 0, 0, "2024", 0, 0},
    {"CircleCurve", "sttimemonth", "ulong", 0, 0, "5", 0, 0},
    {"CircleCurve", "sttimeday", "ulong", 0, 0, "1", 0, 0},
    {"CircleCurve", "dataname1", "string", 3, 32, "", 0, 0},
    {"CircleCurve", "dataname2", "string", 3, 32, "", 0, 0},
    {"CircleCurve", "logname", "string", 1, 32, "", 0, 0},
    {"CircleCurve", "redrawname", "string", 3, 32, "", 0, 0},
};

// The declared properties of a class (its basic ones included), or none.
QList<const zq_declared_prop_t *> declared(const QByteArray &className)
{
    QList<const zq_declared_prop_t *> rows;
    int count = 0;
    if (const zq_declared_prop_t *first = zq_declared_class(className.constData(), &count)) {
        for (int i = 0; i < count; ++i)
            rows << first + i;
    } else if (className == "CircleCurve") {
        for (const zq_declared_prop_t &row : kCircleCurve)
            rows << &row;
    }
    return rows;
}

// The names asked for that the instance lacked, by the property source.
QSet<QByteArray> g_asked;

hmi_widget_prop_t *recordAsked(hmi_widget_t *, const char *name, void *)
{
    g_asked.insert(QByteArray(name));
    return nullptr;
}

// The item a variable binding names, defined in the database with a type
// of the pattern, so that the block binds and reads it.
QByteArray boundItem(const zq_declared_prop_t *row, int pattern)
{
    const QByteArray item = "v." + QByteArray(row->name);
    static const int types[] = {HMIDB_FLOAT, HMIDB_UCHAR, HMIDB_DOUBLE, HMIDB_STRING};
    const int type = types[pattern & 3];
    zq_db_define(item.constData(), type, 0);
    if (type == HMIDB_STRING)
        zq_db_set_text(item.constData(), "1");
    else
        zq_db_set_double(item.constData(), pattern == 2 ? -1.0 : 1.0);
    const float samples[3] = {1.0f, 50.0f, -7.5f};
    zq_datalog_add("log", item.constData(), HMIDB_FLOAT, 4, samples, 3);
    return item;
}

// The value sets of the properties: the fresh widget's values with the
// texts in their declared buffers, values whose every byte is 0x01, 0x81
// or 0xff, and the fresh values with each text in a buffer of exactly its
// bytes.
enum { FreshDeclared, Bytes01, Bytes81, BytesFF, FreshExact, Patterns };

const char *patternName(int pattern)
{
    static const char *const names[Patterns] = {"fresh values", "bytes 0x01", "bytes 0x81", "bytes 0xff",
                                                 "fresh values, exact texts"};
    return names[pattern];
}

// Stores the declared property: a fresh widget's value, or one of the
// declared width whose every byte is 0x01, 0x81 or 0xff (a text: that many
// bytes of its buffer, all of it but the zero byte). A text's buffer is
// the declared one (when the text fits) for FreshDeclared, else exactly
// the text and its zero byte: in strict records it ends where a page that
// cannot be read begins.
bool store(hmi_widget_t *w, const zq_declared_prop_t *row, int pattern)
{
    static const unsigned char fill[] = {0, 0x01, 0x81, 0xff, 0};
    const bool fresh = pattern == FreshDeclared || pattern == FreshExact;
    const int width = zq_type_width(row->type);
    if (width > 0) {
        if (fresh)
            return zq_widget_set_property(w, row->name, row->type, row->value, 0) != nullptr;
        const QByteArray bytes(width, char(fill[pattern]));
        return zq_widget_set_bytes(w, row->name, row->type, bytes.constData(), width) != nullptr;
    }
    QByteArray text;
    if (row->kind == 3)
        text = boundItem(row, pattern);
    else if (row->kind == 1)
        text = "log";   // a choice held as text: a data log's name
    else if (fresh)
        text = row->value;
    else
        text = QByteArray((row->length > 1 ? row->length : 64) - 1, char(fill[pattern]));
    const int exact = int(text.size()) + 1;
    const int length = pattern == FreshDeclared && row->length > exact ? row->length : exact;
    return zq_widget_set_property(w, row->name, row->type, text.constData(), length) != nullptr;
}

// What one run of a block did: its drawing and call logs, and the names
// it asked for that the instance lacked.
struct Run {
    QByteArrayList drawn;
    QByteArrayList calls;
    QSet<QByteArray> asked;
};

// An instance of the class in strict records of the filling, with the
// pattern's values, through create, draw, changed, a click, a second draw
// and changed, then freed.
void exercise(const QByteArray &cls, const QList<const zq_declared_prop_t *> &rows, int pattern, int filling,
              Run *run)
{
    zq_reset();
    QCOMPARE(zq_strict_records(filling), filling);
    zq_trace_enable(1);
    hmi_widget_t *w = zq_widget_new(cls.constData(), "w", zq_window("main"), 0, 0, 119, 79);
    QVERIFY(w);
    for (const zq_declared_prop_t *row : rows)
        QVERIFY2(store(w, row, pattern), row->name);
    g_asked.clear();
    zq_trace_clear();
    zq_set_property_source(recordAsked, nullptr);
    if (zq_widget_create(w)) {
        zq_widget_draw(w, nullptr);
        zq_widget_changed(w);
        zq_widget_event(w, "click", 5, 5);
        zq_widget_draw(w, nullptr);
        zq_widget_changed(w);
    }
    zq_set_property_source(nullptr, nullptr);
    zq_widget_free(w);
    run->drawn = wptest::trace(ZQ_TRACE_DRAW);
    run->calls = wptest::trace(ZQ_TRACE_CALL);
    run->asked = g_asked;
    zq_trace_enable(0);
    zq_strict_records(1);
}

struct Module {
    QString path;
    bool plugin;           // a widget plug-in, else a panel module
    QStringList classes;   // the runtime classes its module_init registers
};

// The plug-in libraries and the panel modules of this build, with the
// classes each registers.
QList<Module> runtimeModules()
{
    QList<Module> out;
    const QString bin = QString::fromLocal8Bit(qgetenv("PF_BIN_DIR"));
    for (const char *dir : {kPluginDir, kPanelDir}) {
        const QDir folder(bin + QLatin1String(dir));
        const QString pattern = dir == kPluginDir ? QStringLiteral("wp_*.so") : QStringLiteral("pm_*.so");
        for (const QString &file : folder.entryList({pattern}, QDir::Files, QDir::Name)) {
            Module m{folder.filePath(file), dir == kPluginDir, {}};
            const int before = zq_class_count();
            void *handle = zq_module_load(QFile::encodeName(m.path), nullptr);
            if (!handle)
                continue;
            for (int i = before; i < zq_class_count(); ++i) {
                char name[128];
                zq_class_name(i, name, sizeof name);
                m.classes << QString::fromLatin1(name);
            }
            zq_module_unload(handle);
            if (!m.classes.isEmpty())
                out << m;
        }
    }
    return out;
}

// The classes whose preview draws otherwise than the runtime block for
// the same values, and why.
const char *differsByDesign(const QByteArray &className)
{
    static const QList<QPair<const char *, const char *>> table{
        {"arrowline", "the preview opens the head by half the angle"},
        {"clock1", "the hands show the time of the draw"},
        {"lineflowpipe1", "the flow moves on at every draw"},
        {"lineflowpipe2", "the flow moves on at every draw"},
        {"numkeyboard", "the panel draws an edit box of its own"},
        {"textkeyboard", "the panel draws an edit box of its own"},
        {"cross", "a fresh piece's direction is stored as 192, which names no piece"},
        {"xycurve", "the curves come from a data log"},
    };
    for (const auto &row : table)
        if (className == row.first)
            return row.second;
    return nullptr;
}

// The trace of what the widget's preview paints (the drawing library
// forwarding to the runtime core).
QByteArrayList previewTrace(QWidget *widget)
{
    zq_trace_clear();
    wptest::render(widget);
    return wptest::trace();
}

// A runtime instance of the class, of the widget's size, whose declared
// properties hold the widget's own values, as a screen file carries them:
// each at its declared type (a choice as its index plus the base).
hmi_widget_t *instanceOf(const QHmiWidget *widget, const QByteArray &className)
{
    hmi_widget_t *w = zq_widget_new(className.constData(), "w", zq_window("main"), 0, 0, widget->width() - 1,
                                    widget->height() - 1);
    if (!w)
        return nullptr;
    for (const zq_declared_prop_t *row : declared(className)) {
        const QString name = QString::fromLatin1(row->name);
        QHmiProperty p;
        if (!widget->getHmiProperty(name, p))
            continue;
        QByteArray value;
        if (!qstrcmp(row->type, "float")) {
            float f = 0;
            widget->getPropertyValue(name, f);
            value = QByteArray::number(double(f), 'g', 9);
        } else if (zq_type_width(row->type) == 0) {
            QString text;
            widget->getPropertyValue(name, text);
            value = text.toUtf8();
        } else if (p.kind == QHmiProperty::EnumKind) {
            value = QByteArray::number(p.value.toInt() + p.enumBase);
        } else {
            unsigned int word = 0;
            widget->getPropertyValue(name, word);
            value = QByteArray::number(word);
        }
        if (!zq_widget_set_property(w, row->name, row->type, value.constData(), row->length)) {
            zq_widget_free(w);
            return nullptr;
        }
    }
    return w;
}

// Gives the widget's own properties values that differ from their fresh
// ones in the bytes an accessor narrower than the declared type leaves
// out: every colour one of three bytes none of them 0, each "ushort" number
// 256 more, each plain "ulong" number 65536 more. Choices, texts, "uchar"
// and "char" values and floats keep theirs.
void widenValues(QHmiWidget *widget, const QByteArray &className)
{
    int i = 0;
    for (const QString &name : plugintest::hmiNames(widget).mid(plugintest::basicNames().size())) {
        const QHmiProperty p = wptest::hmiProperty(widget, name);
        if (p.kind != QHmiProperty::PlainKind)
            continue;
        // The bars a bar graph shows at run time are those of its bound
        // variables, which the preview does not have.
        if (className == "BarGraph" && name == QLatin1String("use_num"))
            continue;
        ++i;
        if (p.value.typeId() == QMetaType::QColor) {
            widget->setPropertyValue(name, QColor(0x81 + 7 * i % 120, 0x41 + 13 * i % 180, 0x21 + 5 * i % 200));
        } else if (p.type == QLatin1String("ushort")) {
            widget->setPropertyValue(name, p.value.toUInt() + 256u);
        } else if (p.type == QLatin1String("ulong")) {
            widget->setPropertyValue(name, p.value.toUInt() + 65536u);
        }
    }
}

} // namespace

class TestDeclaredWidths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void blocksReadTheirDeclaredWidths_data();
    void blocksReadTheirDeclaredWidths();
    void panelDrawsWhatThePreviewShows_data();
    void panelDrawsWhatThePreviewShows();

private:
    int m_strictBefore = 0;
    // Found before any test loads a module for good: a module loaded again
    // adds no class to the list.
    QList<Module> m_modules;
};

void TestDeclaredWidths::initTestCase()
{
    m_modules = runtimeModules();
    m_strictBefore = zq_strict_records(-1);
    QCOMPARE(zq_strict_records(1), 1);
    guibridge_force_host(1);
}

void TestDeclaredWidths::cleanupTestCase()
{
    guibridge_force_host(-1);
    zq_set_property_source(nullptr, nullptr);
    zq_strict_records(m_strictBefore);
}

void TestDeclaredWidths::init()
{
    zq_reset();
    zq_strict_records(1);
    zq_trace_enable(0);
}

void TestDeclaredWidths::blocksReadTheirDeclaredWidths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("pattern");
    int plugins = 0, panel = 0;
    for (const Module &m : m_modules) {
        (m.plugin ? plugins : panel) += 1;
        for (const QString &cls : m.classes)
            for (int pattern = 0; pattern < Patterns; ++pattern)
                QTest::addRow("%s %s, %s", qPrintable(QFileInfo(m.path).baseName()), qPrintable(cls),
                              patternName(pattern))
                    << m.path << cls << pattern;
    }
    // Both builds of the blocks are here.
    QVERIFY(plugins > 50);
    QVERIFY(panel > 10);
}

// Each row runs twice, under each filling of the words a block may not
// use; what the block draws, calls and asks for must not depend on them.
void TestDeclaredWidths::blocksReadTheirDeclaredWidths()
{
    QFETCH(QString, path);
    QFETCH(QString, className);
    QFETCH(int, pattern);
    QVERIFY2(zq_module_load(QFile::encodeName(path), nullptr), zq_module_error());
    const QByteArray cls = className.toLatin1();
    const QList<const zq_declared_prop_t *> rows = declared(cls);
    QVERIFY2(!rows.isEmpty(), "a runtime class whose properties are not known");

    Run first, second;
    PLUGINTEST_CHECK(exercise(cls, rows, pattern, 1, &first));
    PLUGINTEST_CHECK(exercise(cls, rows, pattern, 2, &second));
    // The module stays loaded, as in the runtime core: what its blocks
    // leave to the host window (the keyboards' edit boxes) stays its own.
    // Loading it again for the next row registers its classes anew.

    QStringList strays;
    for (const QByteArray &name : first.asked)
        if (!readByDesign(cls, name))
            strays << QString::fromLatin1(name);
    strays.sort();
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u' ')));

    QCOMPARE(second.drawn, first.drawn);
    QCOMPARE(second.calls, first.calls);
    QCOMPARE(second.asked, first.asked);
}

void TestDeclaredWidths::panelDrawsWhatThePreviewShows_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("className");
    for (const Module &m : m_modules)
        if (m.plugin)
            for (const QString &cls : m.classes)
                QTest::newRow(qPrintable(cls)) << QFileInfo(m.path).baseName() << cls;
}

// The preview and the runtime block of the same values draw the same,
// for a fresh widget and for one whose values differ in the bytes a read
// narrower than the declared type would leave out (save where they differ
// by design).
void TestDeclaredWidths::panelDrawsWhatThePreviewShows()
{
    QFETCH(QString, library);
    QFETCH(QString, className);
    QVERIFY2(zq_module_load(QFile::encodeName(wptest::modulePath(library)), nullptr), zq_module_error());
    const QByteArray cls = className.toLatin1();
    auto widget = wptest::create(library, QSize(120, 80));
    QVERIFY(widget);
    zq_trace_enable(1);
    const auto drawn = [&] {
        hmi_widget_t *w = instanceOf(widget.get(), cls);
        if (!w)
            return QByteArrayList{"no instance"};
        zq_widget_create(w);
        zq_trace_clear();
        zq_widget_draw(w, nullptr);
        const QByteArrayList lines = wptest::trace();
        zq_widget_free(w);
        return lines;
    };
    if (const char *why = differsByDesign(cls))
        QSKIP(why);
    QCOMPARE(drawn(), previewTrace(widget.get()));
    widenValues(widget.get(), cls);
    const QByteArrayList preview = previewTrace(widget.get());
    QCOMPARE(drawn(), preview);
}

QTEST_MAIN(TestDeclaredWidths)
#include "tst_declaredwidths.moc"
