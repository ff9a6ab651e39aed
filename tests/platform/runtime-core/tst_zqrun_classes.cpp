// The runtime-core stand-in's table of the properties every widget class
// declares (platform/runtime-core/core/classprops.inc) against the widget
// plug-ins of the build: a freshly made widget of each class gives every
// row, in its order, with the same type word, kind, length, value and
// choices, and the stand-in's library holds the same table (followed by
// the hand-written rows of the classes no plug-in declares). The same for
// the table of the other elements a screen holds for each class
// (classelements.inc): those a fresh widget writes in a form of its own,
// and the properties declared without a type word; the stand-in takes
// exactly what the screen check takes.
//
// When a plug-in's table changes, write the tables anew with
//   PF_WRITE_CLASSPROPS=1 ctest --test-dir build/sanitize -R tst_zqrun_classes
// and commit the files.
#include "domhmiproperty.h"
#include "pluginmanager.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
#include "screencheck.h"
#include "wholefile.h"
#include "zqrun.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

namespace {

const char kHeader[] =
    "// The properties every widget class of the widget plug-ins declares: class,\n"
    "// property, type word, kind, text length, value of a fresh widget as a\n"
    "// screen file holds it, first choice's number, number of choices.\n"
    "// Written by tst_zqrun_classes; do not edit.\n";

const char kElementsHeader[] =
    "// The elements a screen holds for a widget class besides the properties it\n"
    "// declares with a type word: those a fresh widget of the class writes in a\n"
    "// form of its own, with the type word it writes, and the properties it\n"
    "// declares without a type word (\"\"), which take any. Written by\n"
    "// tst_zqrun_classes; do not edit.\n";

QString tablePath(const char *file = "classprops.inc")
{
    return QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR")) + QStringLiteral("/platform/runtime-core/core/")
           + QLatin1String(file);
}

// A C string literal of the bytes: printable ASCII as it is, every other
// byte, '"' and '\' as a three-digit octal escape (never read on into a
// following digit, as a hexadecimal one would be).
QByteArray literal(const QByteArray &bytes)
{
    QByteArray out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

struct Row {
    QByteArray className, name, type;
    int kind = 0;
    int length = 0;
    QByteArray value;
    int choiceBase = 0;
    int choices = 0;

    QByteArray line() const
    {
        return "    {" + literal(className) + ", " + literal(name) + ", " + literal(type) + ", " +
               QByteArray::number(kind) + ", " + QByteArray::number(length) + ", " + literal(value) + ", " +
               QByteArray::number(choiceBase) + ", " + QByteArray::number(choices) + "},";
    }
};

// The property element a screen file holds for the widget's property (its
// own save hook first), read back: its length and value texts.
void screenForm(QHmiWidget *widget, const QHmiProperty &p, QByteArray *length, QByteArray *value)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("properties"));
    DomHmiProperty(p).writeProperty(writer, widget);
    writer.writeEndElement();
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("properties"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (a.value(QLatin1String("name")) == p.name) {
            *length = a.value(QLatin1String("length")).toUtf8();
            *value = a.value(QLatin1String("value")).toUtf8();
            return;
        }
        reader.skipCurrentElement();
    }
    const DomHmiProperty dom(p);
    *length = dom.length().toUtf8();
    *value = dom.value().toUtf8();
}

int plainKind(int kind)
{
    switch (kind) {
    case QHmiProperty::EnumKind:
    case QHmiProperty::VariableKind:
    case QHmiProperty::FileKind:
    case QHmiProperty::DisplayFieldKind:
        return kind;
    default:
        return QHmiProperty::PlainKind;
    }
}

// The rows of every widget plug-in of the modules folder, the classes in
// the order of their names.
// The widget plug-ins of the modules folder, in the order of their names.
struct Plugins {
    QDesignerFormEditorInterface core;
    QList<QDesignerCustomWidgetInterface *> list;

    Plugins()
    {
        auto *manager = new QDesignerPluginManager(&core);
        manager->setPluginPaths({QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/modules")});
        list = manager->registeredCustomWidgets();
        std::sort(list.begin(), list.end(), [](QDesignerCustomWidgetInterface *a, QDesignerCustomWidgetInterface *b) {
            return a->name() < b->name();
        });
    }
};

QList<Row> rowsOfPlugins(int *classes)
{
    const Plugins plugins;
    QList<Row> rows;
    *classes = 0;
    for (QDesignerCustomWidgetInterface *plugin : plugins.list) {
        std::unique_ptr<QWidget> made(plugin->createWidget(nullptr));
        auto *widget = qobject_cast<QHmiWidget *>(made.get());
        if (!widget)
            continue;
        ++*classes;
        for (const QByteArray &key : widget->dynamicPropertyNames()) {
            if (!key.startsWith("hmi_"))
                continue;
            QHmiProperty p;
            widget->getHmiProperty(QString::fromLatin1(key.mid(4)), p);
            if (p.type.isEmpty())
                continue;
            Row row;
            row.className = plugin->name().toUtf8();
            row.name = p.name.toUtf8();
            row.type = p.type.toUtf8();
            row.kind = plainKind(p.kind);
            QByteArray length;
            screenForm(widget, p, &length, &row.value);
            row.length = row.type == "string" ? length.toInt() : 0;
            if (row.kind == QHmiProperty::EnumKind) {
                row.choiceBase = p.enumBase;
                row.choices = int(p.enumNames.size());
            }
            rows << row;
        }
    }
    return rows;
}

// An element of classelements.inc.
struct Element {
    QByteArray className, name, type;

    QByteArray line() const
    {
        return "    {" + literal(className) + ", " + literal(name) + ", " + literal(type) + "},";
    }
};

// The elements of every widget plug-in's screens that are no property
// declared with that type word: in the order the widget writes them, then
// the properties without a type word in declaration order.
QList<Element> elementsOfPlugins()
{
    const Plugins plugins;
    QList<Element> elements;
    for (QDesignerCustomWidgetInterface *plugin : plugins.list) {
        std::unique_ptr<QWidget> made(plugin->createWidget(nullptr));
        auto *widget = qobject_cast<QHmiWidget *>(made.get());
        if (!widget)
            continue;
        const QByteArray className = plugin->name().toUtf8();
        QSet<QByteArray> listed;
        for (const screencheck::WrittenElement &e : screencheck::writtenElements(widget)) {
            QHmiProperty p;
            if (widget->getHmiProperty(e.name, p) && p.type == e.type)
                continue;
            if (!listed.contains(e.name.toUtf8()))
                elements << Element{className, e.name.toUtf8(), e.type.toUtf8()};
            listed.insert(e.name.toUtf8());
        }
        for (const QByteArray &key : widget->dynamicPropertyNames()) {
            if (!key.startsWith("hmi_"))
                continue;
            QHmiProperty p;
            widget->getHmiProperty(QString::fromLatin1(key.mid(4)), p);
            if (p.type.isEmpty() && !listed.contains(p.name.toUtf8())) {
                elements << Element{className, p.name.toUtf8(), QByteArray()};
                listed.insert(p.name.toUtf8());
            }
        }
    }
    return elements;
}

QByteArray elementsText(const QList<Element> &elements)
{
    QByteArray text = kElementsHeader;
    for (const Element &e : elements)
        text += e.line() + '\n';
    return text;
}

// The committed file against what the plug-ins give; with
// PF_WRITE_CLASSPROPS set, the file is written first.
void compareCommitted(const QString &path, const QByteArray &expected)
{
    if (qEnvironmentVariableIsSet("PF_WRITE_CLASSPROPS")) {
        QString reason;
        QCOMPARE(WholeFile::write(path, expected, &reason, WholeFile::Text), WholeFile::Written);
        qInfo("wrote %s", qPrintable(path));
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray committed = file.readAll();
    if (committed != expected) {
        const QList<QByteArray> want = expected.split('\n');
        const QList<QByteArray> have = committed.split('\n');
        QByteArray differences;
        int shown = 0;
        for (const QByteArray &line : want)
            if (!have.contains(line) && shown++ < 40)
                differences += "+ " + line + '\n';
        for (const QByteArray &line : have)
            if (!want.contains(line) && shown++ < 80)
                differences += "- " + line + '\n';
        qInfo("The plug-ins give another table than %s holds:\n%s\nThe table to commit:\n%s", qPrintable(path),
              differences.constData(), expected.constData());
        QFAIL("the committed table differs from the plug-ins' (PF_WRITE_CLASSPROPS=1 writes it)");
    }
}

QByteArray tableText(const QList<Row> &rows)
{
    QByteArray text = kHeader;
    for (const Row &row : rows)
        text += row.line() + '\n';
    return text;
}

// The table the stand-in's library was built with, as rows.
QList<Row> rowsOfLibrary()
{
    QList<Row> rows;
    for (int i = 0; i < zq_declared_count(); ++i) {
        const zq_declared_prop_t *d = zq_declared_at(i);
        rows << Row{d->class_name, d->name, d->type, d->kind, d->length, d->value, d->choice_base, d->choices};
    }
    return rows;
}

} // namespace

class TestZqRunClasses : public QObject
{
    Q_OBJECT

private slots:
    void tableIsThatOfThePlugins();
    void lookupsFindEachRow();
    void elementsAreThoseOfThePlugins();
    void verdicts_data();
    void verdicts();
};

void TestZqRunClasses::tableIsThatOfThePlugins()
{
    int classes = 0;
    const QList<Row> rows = rowsOfPlugins(&classes);
    QVERIFY2(classes > 0 && !rows.isEmpty(), "no widget plug-in in the modules folder");
    const QByteArray expected = tableText(rows);
    compareCommitted(tablePath(), expected);
    if (QTest::currentTestFailed())
        return;
    // The library was built from the file: its rows are the plug-ins'
    // table, then rows of classes that no plug-in declares.
    const QList<Row> library = rowsOfLibrary();
    QVERIFY(library.size() >= rows.size());
    QCOMPARE(tableText(library.mid(0, rows.size())), expected);
    QSet<QByteArray> pluginClasses;
    for (const Row &row : rows)
        pluginClasses.insert(row.className);
    for (const Row &row : library.mid(rows.size()))
        QVERIFY2(!pluginClasses.contains(row.className), row.className.constData());
}

void TestZqRunClasses::lookupsFindEachRow()
{
    QVERIFY(zq_declared_count() > 0);
    QByteArray previous;
    for (int i = 0; i < zq_declared_count(); ++i) {
        const zq_declared_prop_t *row = zq_declared_at(i);
        QCOMPARE(zq_declared_find(row->class_name, row->name), row);
        int count = 0;
        const zq_declared_prop_t *first = zq_declared_class(row->class_name, &count);
        QVERIFY(first && first <= row && row < first + count);
        if (previous != row->class_name) {
            QCOMPARE(first, row);   // each class's rows stand together
            previous = row->class_name;
        }
    }
    QCOMPARE(zq_declared_at(zq_declared_count()), nullptr);
    QCOMPARE(zq_declared_at(-1), nullptr);
    int count = 7;
    QCOMPARE(zq_declared_class("nosuchclass", &count), nullptr);
    QCOMPARE(count, 0);
    QCOMPARE(zq_declared_find(zq_declared_at(0)->class_name, "nosuchproperty"), nullptr);
    QCOMPARE(zq_declared_find(nullptr, "x"), nullptr);
}

void TestZqRunClasses::elementsAreThoseOfThePlugins()
{
    const QList<Element> elements = elementsOfPlugins();
    QVERIFY(!elements.isEmpty());
    compareCommitted(tablePath("classelements.inc"), elementsText(elements));
    if (QTest::currentTestFailed())
        return;
    // The library takes every element under the word written, a property
    // without a type word under any, and every declared property under
    // its own word only.
    for (const Element &e : elements) {
        const char *type = e.type.isEmpty() ? "whatever" : e.type.constData();
        QVERIFY2(zq_element_verdict(e.className.constData(), e.name.constData(), type, nullptr) == ZQ_ELEMENT_PASSES,
                 (e.className + ' ' + e.name).constData());
    }
    for (int i = 0; i < zq_declared_count(); ++i) {
        const zq_declared_prop_t *row = zq_declared_at(i);
        bool written = false;
        for (const Element &e : elements)
            written = written || (e.className == row->class_name && e.name == row->name);
        if (written)
            continue;
        const char *expected = "unset";
        QCOMPARE(zq_element_verdict(row->class_name, row->name, row->type, &expected), int(ZQ_ELEMENT_PASSES));
        QVERIFY(!expected);
    }
}

void TestZqRunClasses::verdicts_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QByteArray>("expected");

    const auto row = [](const char *tag, const char *c, const char *n, const char *t, int v, const char *e = "") {
        QTest::newRow(tag) << QByteArray(c) << QByteArray(n) << QByteArray(t) << v << QByteArray(e);
    };
    row("declared", "Switch2", "shadowwidth", "ulong", ZQ_ELEMENT_PASSES);
    row("declared, narrower", "Switch2", "shadowwidth", "uchar", ZQ_ELEMENT_OTHER_TYPE, "ulong");
    row("declared, no type word", "Switch2", "shadowwidth", "", ZQ_ELEMENT_OTHER_TYPE, "ulong");
    row("declared, word in capitals", "button", "left", "Short", ZQ_ELEMENT_OTHER_TYPE, "short");
    row("undeclared bevel word", "Switch2", "btnshadowwidth", "uchar", ZQ_ELEMENT_UNDECLARED);
    row("undeclared, at the width read", "Switch2", "btnshadowwidth", "ulong", ZQ_ELEMENT_UNDECLARED);
    row("declared by one switch only", "Switch1", "btnshadowwidth", "ulong", ZQ_ELEMENT_PASSES);
    row("the car's lamp colour", "usrcar1", "s_color", "ulong", ZQ_ELEMENT_UNDECLARED);
    row("written by the bitmap text", "bmptext", "fontname", "string", ZQ_ELEMENT_PASSES);
    row("written by it as a number", "bmptext", "pointsize", "uchar", ZQ_ELEMENT_OTHER_TYPE, "long");
    row("the multi-line text's colour", "MultilineText", "color", "ulong", ZQ_ELEMENT_PASSES);
    row("the multi-line text's bitmap", "MultilineText", "bitmap", "ulong", ZQ_ELEMENT_OTHER_TYPE, "string");
    row("declared without a type word", "button", "width", "uchar", ZQ_ELEMENT_PASSES);
    row("an event", "button", "click", "string", ZQ_ELEMENT_PASSES);
    row("a class only a panel module has", "CircleCurve", "count", "ulong", ZQ_ELEMENT_PASSES);
    row("its basic properties", "CircleCurve", "left", "short", ZQ_ELEMENT_PASSES);
    row("its basic properties, narrower", "CircleCurve", "flashspeed", "uchar", ZQ_ELEMENT_OTHER_TYPE, "ulong");
    row("its name", "CircleCurve", "name", "string", ZQ_ELEMENT_PASSES);
    row("no basic property", "CircleCurve", "fillcolor1", "ulong", ZQ_ELEMENT_UNDECLARED);
    row("a class the tables do not hold", "sprocket", "teeth", "uchar", ZQ_ELEMENT_UNKNOWN_CLASS);
    row("the screen window", "window", "style", "ulong", ZQ_ELEMENT_UNKNOWN_CLASS);
}

void TestZqRunClasses::verdicts()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, type);
    QFETCH(int, verdict);
    QFETCH(QByteArray, expected);
    const char *told = "unset";
    QCOMPARE(zq_element_verdict(className.constData(), name.constData(), type.constData(), &told), verdict);
    QCOMPARE(QByteArray(told), expected);
    if (type.isEmpty())
        QCOMPARE(zq_element_verdict(className.constData(), name.constData(), nullptr, nullptr), verdict);
}

QTEST_MAIN(TestZqRunClasses)
#include "tst_zqrun_classes.moc"
