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
// the blocks read by design without a declaration; those get their values
// at the width they are read as, in buffers of exactly that size, and must
// be read as their type. Every number the blocks look up, declared or
// read by design, must be read whole (declaredruns.h). And where a plug-in's
// preview draws through the same routine as its runtime block, the two
// draw the same for a fresh widget and for values that differ from it in
// the bytes a read narrower than the declared type would leave out.
#include "../support/declaredruns.h"
#include "../support/plugintest.h"
#include "guibridge.h"
#include "zqrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const char *const kPluginDir = "/modules";
const char *const kPanelDir = "/panel";

using declaredruns::declared;
using declaredruns::Patterns;
using declaredruns::patternName;

QString joined(const std::vector<std::string> &lines, QChar separator)
{
    QStringList out;
    for (const std::string &line : lines)
        out << QString::fromStdString(line);
    return out.join(separator);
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
    for (const zq_declared_prop_t *row : declared(className.toStdString())) {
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
    void everyNameReadByDesignIsRead_data();
    void everyNameReadByDesignIsRead();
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
                if (declaredruns::runsWith(cls.toStdString(), pattern))
                    QTest::addRow("%s %s, %s", qPrintable(QFileInfo(m.path).baseName()), qPrintable(cls),
                                  patternName(pattern))
                        << m.path << cls << pattern;
    }
    // Both builds of the blocks are here.
    QVERIFY(plugins > 50);
    QVERIFY(panel > 10);
}

// Each row runs twice, under each filling of the words a block may not
// use; what the block draws, calls and asks for must not depend on them,
// it asks for no name beyond those its class declares but the ones it
// reads by design, each read as its type, and it reads every number it
// looks up whole.
void TestDeclaredWidths::blocksReadTheirDeclaredWidths()
{
    QFETCH(QString, path);
    QFETCH(QString, className);
    QFETCH(int, pattern);
    QVERIFY2(zq_module_load(QFile::encodeName(path), nullptr), zq_module_error());
    const std::string cls = className.toStdString();
    const std::vector<const zq_declared_prop_t *> rows = declared(cls);
    QVERIFY2(!rows.empty(), "a runtime class whose properties are not known");

    // The module stays loaded, as in the runtime core: what its blocks
    // leave to the host window (the keyboards' edit boxes) stays its own.
    // Loading it again for the next row registers its classes anew.
    const std::vector<std::string> faults = declaredruns::faults(cls, rows, pattern);
    QVERIFY2(faults.empty(), qPrintable(joined(faults, u'\n')));
}

void TestDeclaredWidths::everyNameReadByDesignIsRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("className");
    for (const Module &m : m_modules)
        for (const QString &cls : m.classes)
            if (!undeclaredlist::of(cls.toStdString()).empty())
                QTest::addRow("%s %s", qPrintable(QFileInfo(m.path).baseName()), qPrintable(cls)) << m.path << cls;
}

// Each name on the list is asked for by some run of its class, so that the
// checks of its reading above see it.
void TestDeclaredWidths::everyNameReadByDesignIsRead()
{
    QFETCH(QString, path);
    QFETCH(QString, className);
    QVERIFY2(zq_module_load(QFile::encodeName(path), nullptr), zq_module_error());
    const std::string cls = className.toStdString();
    std::vector<std::string> unasked;
    const std::string error = declaredruns::unasked(cls, declared(cls), &unasked);
    QVERIFY2(error.empty(), error.c_str());
    QVERIFY2(unasked.empty(), qPrintable(joined(unasked, u' ')));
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
