// The runtime-core stand-in's table of the properties every widget class
// declares (platform/runtime-core/core/classprops.inc) against the widget
// plug-ins of the build: a freshly made widget of each class gives every
// row, in its order, with the same type word, kind, length, value and
// choices, and the stand-in's library holds the same table (followed by
// the hand-written rows of the classes no plug-in declares).
//
// When a plug-in's table changes, write the table anew with
//   PF_WRITE_CLASSPROPS=1 ctest --test-dir build/sanitize -R tst_zqrun_classes
// and commit the file.
#include "domhmiproperty.h"
#include "pluginmanager.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"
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

QString tablePath()
{
    return QString::fromLocal8Bit(qgetenv("PF_SOURCE_DIR")) + QStringLiteral("/platform/runtime-core/core/classprops.inc");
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
QList<Row> rowsOfPlugins(int *classes)
{
    QDesignerFormEditorInterface core;
    auto *manager = new QDesignerPluginManager(&core);
    manager->setPluginPaths({QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/modules")});
    QList<QDesignerCustomWidgetInterface *> plugins = manager->registeredCustomWidgets();
    std::sort(plugins.begin(), plugins.end(),
              [](QDesignerCustomWidgetInterface *a, QDesignerCustomWidgetInterface *b) { return a->name() < b->name(); });
    QList<Row> rows;
    *classes = 0;
    for (QDesignerCustomWidgetInterface *plugin : plugins) {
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
};

void TestZqRunClasses::tableIsThatOfThePlugins()
{
    int classes = 0;
    const QList<Row> rows = rowsOfPlugins(&classes);
    QVERIFY2(classes > 0 && !rows.isEmpty(), "no widget plug-in in the modules folder");
    const QByteArray expected = tableText(rows);
    if (qEnvironmentVariableIsSet("PF_WRITE_CLASSPROPS")) {
        QString reason;
        QCOMPARE(WholeFile::write(tablePath(), expected, &reason, WholeFile::Text), WholeFile::Written);
        qInfo("wrote %s: %d classes, %d properties", qPrintable(tablePath()), classes, int(rows.size()));
    }
    QFile file(tablePath());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(tablePath()));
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
        qInfo("The plug-ins declare another table than %s holds:\n%s\nThe table to commit:\n%s", qPrintable(tablePath()),
              differences.constData(), expected.constData());
        QFAIL("the committed table differs from the plug-ins' (PF_WRITE_CLASSPROPS=1 writes it)");
    }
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

QTEST_MAIN(TestZqRunClasses)
#include "tst_zqrun_classes.moc"
