/*
 * Checks how screen XML becomes a tree of Dom records and how that tree becomes text again,
 * without a live widget. Sample files or small snippets go through readDocument() or
 * DomUI::read(), and the tests then look at the records or pass them to written(), which also asks
 * libxml2 for a second opinion. Reading turns the order of sibling widgets round, so tests
 * comparing text use a document with a single child or read and write twice. Other tests build
 * records by hand to reach what a file cannot supply, such as unstorable characters, failed saves
 * and changes of ownership. The tests share no state: each makes its own document.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "qhmidynproperty.h"
#include "screenfile.h"
#include "screenfixtures.h"

#include <QtTest>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

using namespace screentest;

namespace {

// The widget tree as text: name(child,child).
QString tree(const DomWidget *widget)
{
    // Calls itself for the children in the order the records hold them, so the result shows both
    // nesting and reading order. A window w holding b and then a gives "w(b,a)"; a widget without
    // children is just its name.
    QString text = widget->attributeName();
    QStringList children;
    for (const DomWidget *child : widget->elementWidget())
        children << tree(child);
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}

// Gives an empty array both when the writer refuses the document and when libxml2 rejects the
// text. The warning tells the two apart, and the caller's comparison then fails.
QByteArray written(const DomUI &ui)
{
    QString error;
    const QByteArray text = screenDocumentText(ui, &error);
    if (text.isEmpty())
        qWarning("%s", qPrintable(error));
    // Every screen written must be well formed for an independent reader.
    if (!parsesWithLibxml2(text)) {
        qWarning("libxml2 does not accept the screen written");
        return QByteArray();
    }
    return text;
}

// Hands out the first match as a pointer into the widget's own records, so it must not be deleted
// and is good only while the document lives. The result is null when no event has that name.
DomHmiEvent *eventNamed(const DomWidget *widget, const QString &name)
{
    for (DomHmiEvent *event : widget->elementHmiEvent()) {
        if (event->name() == name)
            return event;
    }
    return nullptr;
}

// The smallest document with an event: one window with an "open" script. The node passes to the
// DomUI, and the DomUI to the caller, who has to put it in a smart pointer.
DomUI *documentWithScript(const QString &script)
{
    auto *node = new DomWidget;
    node->setAttributeName(QStringLiteral("window1"));
    node->setAttributeClass(QStringLiteral("window"));
    node->setElementHmiEvent({ new DomHmiEvent(QStringLiteral("open"), script) });
    auto *ui = new DomUI;
    ui->setElementWidget(node);
    return ui;
}

} // namespace

// QtTest runs the private slots as tests and calls the slot ending in _data first to fill the rows
// for the slot of the same name. The two names have to be changed together.
class tst_DomUi : public QObject
{
    Q_OBJECT
private slots:
    void sampleReads();
    void sampleWritesBackWithoutWidgets_data();
    void sampleWritesBackWithoutWidgets();
    void flattening_data();
    void flattening();
    void layoutDoesNotMatter();
    void readerErrors_data();
    void readerErrors();
    void dynamicElements();
    void eventScriptsSurvive_data();
    void eventScriptsSurvive();
    void writeRules();
    void classListReadsBack();
    void unstorableText_data();
    void unstorableText();
    void atomicFile();
    void deviceFailure();
    void recordsOwnWhatTheyHold();
};

void tst_DomUi::sampleReads()
{
    QString error;
    // The error text goes into the failure message below, so a sample that does not read says why.
    const std::unique_ptr<DomUI> ui(readDocument(sampleFile("window1.hmi"), &error));
    QVERIFY2(ui, qPrintable(error));

    const DomWidget *window = ui->elementWidget();
    QVERIFY(window);
    QCOMPARE(window->attributeName(), QStringLiteral("window1"));
    QCOMPARE(window->attributeClass(), QStringLiteral("window"));
    QCOMPARE(tree(window), QStringLiteral("window1(button1)"));

    const QList<DomProperty *> windowSlots = window->elementProperty();
    QCOMPARE(windowSlots.size(), 1);
    QCOMPARE(windowSlots.at(0)->attributeName(), QStringLiteral("hmi_bkcolor"));
    // A property's value and its binding sit on the same element: getValue() gives the stored
    // number, dynProperty() the binding read from "dynamics".
    const DomHmiProperty *bkcolor = windowSlots.at(0)->elementHmiProperty();
    QCOMPARE(bkcolor->getValue(), QVariant(255u));
    // The cast gives null for a binding of another class, so this line also checks which class the
    // reader made.
    auto *binding = qobject_cast<QHmiDynDigitColorProperty *>(bkcolor->dynProperty());
    QVERIFY(binding);
    QCOMPARE(binding->source, QStringLiteral("alarm_on"));
    QCOMPARE(binding->expression, QStringLiteral("(alarm_on)?0xff:0x0"));
    QCOMPARE(binding->openColor, QColor(255, 0, 0));

    const DomWidget *button = window->elementWidget().at(0);
    // Properties keep their file order, unlike sibling widgets, so they can be checked by index.
    QCOMPARE(button->elementProperty().at(0)->attributeName(), QStringLiteral("hmi_left"));
    QCOMPARE(button->elementProperty().at(1)->attributeName(), QStringLiteral("hmi_visible"));
    QCOMPARE(eventNamed(button, QStringLiteral("click"))->script(), QStringLiteral("$lamp = !$lamp;"));
}

void tst_DomUi::sampleWritesBackWithoutWidgets_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("window1") << QByteArray("window1.hmi");
    QTest::newRow("every kind") << QByteArray("allkinds.hmi");
}

// A document without live widgets (a file read, clipboard data) writes what
// it holds, bindings of every form included. Reading puts siblings in
// reverse file order, so the text comes back whole after a second pass.
void tst_DomUi::sampleWritesBackWithoutWidgets()
{
    QFETCH(QByteArray, file);
    const QByteArray original = sampleFile(file.constData());
    QVERIFY(!original.isEmpty());

    const std::unique_ptr<DomUI> ui(readDocument(original));
    QVERIFY(ui);
    const QByteArray once = written(*ui);
    // After one pass the siblings stand in reverse: a and b before the window are written as b and
    // a. Only the set of lines can be compared at this point, hence the sorting on both sides.
    QList<QByteArray> onceLines = once.split('\n');
    QList<QByteArray> originalLines = original.split('\n');
    std::sort(onceLines.begin(), onceLines.end());
    std::sort(originalLines.begin(), originalLines.end());
    QCOMPARE(onceLines, originalLines);
    QVERIFY(parsesWithLibxml2(once));

    const std::unique_ptr<DomUI> again(readDocument(once));
    QVERIFY(again);
    // The second reading turns the siblings round again, so now the text has to match byte for
    // byte, order included.
    QCOMPARE(written(*again), original);
}

void tst_DomUi::flattening_data()
{
    QTest::addColumn<QByteArray>("widgets");
    QTest::addColumn<QString>("expected");

    // With no widget in the file the document has no root, which the test shows as an empty
    // expected string.
    QTest::newRow("no widget") << QByteArray() << QString();
    // The window becomes the root wherever it stands, and its siblings become its children, last
    // one first: a, b, w, c in the file gives c, b, a under w.
    QTest::newRow("children in reverse file order")
        << QByteArray("<widget name='a'/><widget name='b'/><widget name='w' class='window'/><widget name='c'/>")
        << "w(c,b,a)";
    // Of two windows the last becomes the root. The earlier one, w1, is gone from the tree and
    // does not turn into a child.
    QTest::newRow("later window wins")
        << QByteArray("<widget name='a'/><widget name='w1' class='window'/><widget name='b'/><widget name='w2' class='window'/>")
        << "w2(b,a)";
    // Without a window nothing gathers the siblings: the last widget is the root and a and b are
    // dropped.
    QTest::newRow("no window: last widget")
        << QByteArray("<widget name='a'/><widget name='b'/><widget name='c'/>") << "c";
    // The class here is "any", so it is the name that makes this widget gather its siblings as a
    // window does.
    QTest::newRow("clipboard top level")
        << QByteArray("<widget name='a' class='gauge'/><widget name='b' class='button'/><widget name='__qt_fake_top_level' class='any'/>")
        << "__qt_fake_top_level(b,a)";
    // "Window" with a capital is no window, so the rule for files without one applies: b, the
    // last, is the root and a is lost.
    QTest::newRow("class compared exactly")
        << QByteArray("<widget name='a' class='Window'/><widget name='b'/>") << "b";
    // n stands inside the window's own properties and therefore comes before x, a sibling gathered
    // from outside. The gathering does not flatten m out of n.
    QTest::newRow("nested widgets keep their nesting, read children first")
        << QByteArray("<widget name='x'/><widget name='w' class='window'><properties><widget name='n'><properties><widget name='m'/></properties></widget></properties></widget>")
        << "w(n(m),x)";
}

void tst_DomUi::flattening()
{
    QFETCH(QByteArray, widgets);
    QFETCH(QString, expected);

    const std::unique_ptr<DomUI> ui(readDocument(screenText(widgets)));
    QVERIFY(ui);
    // tree() dereferences its argument, so a document without a root needs its own branch.
    QCOMPARE(ui->elementWidget() ? tree(ui->elementWidget()) : QString(), expected);
    QCOMPARE(ui->hasElementWidget(), !expected.isEmpty());
}

void tst_DomUi::layoutDoesNotMatter()
{
    const QByteArray formatted = sampleFile("window1.hmi");
    QByteArray compact = formatted;
    // One replace() takes a single space from each run, so deeper indentation needs the loops
    // below. The replacements would also reach into scripts and values, so the sample must not
    // hold "> " or " <" there.
    compact.replace("\n", "").replace(" <", "<");
    while (compact.contains("> "))
        compact.replace("> ", ">");
    while (compact.contains("  <"))
        compact.replace("  <", "<");
    // Element names are accepted in any case. Leaving out the "<" lets this one pattern match both
    // the opening and the closing tag.
    compact.replace("properties>", "PROPERTIES>");
    compact.replace("<widget", "<WIDGET").replace("</widget>", "</WIDGET>");
    QVERIFY(!compact.contains('\n'));

    const std::unique_ptr<DomUI> ui(readDocument(compact));
    QVERIFY(ui);
    // One pass is enough here because the sample's window has a single child, so there is no
    // sibling order to turn round.
    QCOMPARE(written(*ui), formatted);
}

void tst_DomUi::readerErrors_data()
{
    QTest::addColumn<QByteArray>("widgets");
    QTest::addColumn<QString>("message");

    // Attribute names are compared with their case, unlike element names.
    QTest::newRow("attribute in another case") << QByteArray("<widget Name='a'/>") << "Unexpected attribute Name";
    // The message says "foo" for <Foo/>: the element name is put in lower case before it is
    // compared and reported.
    QTest::newRow("unknown element") << QByteArray("<widget><Foo/></widget>") << "Unexpected element foo";
    QTest::newRow("unknown child of hmiwidget") << QByteArray("<screen/>") << "Unexpected element screen";
    QTest::newRow("unknown property attribute")
        << QByteArray("<widget><properties><property name='a' size='2'/></properties></widget>")
        << "Unexpected attribute size";
    QTest::newRow("element inside a property")
        << QByteArray("<widget><properties><property name='a'><x/></property></properties></widget>")
        << "Unexpected element x";
    QTest::newRow("unknown event attribute")
        << QByteArray("<widget><events><event name='click' when='now'/></events></widget>")
        << "Unexpected attribute when";
    QTest::newRow("unknown element in events")
        << QByteArray("<widget><events><script/></events></widget>") << "Unexpected element script";
    QTest::newRow("unknown element in dynamics")
        << QByteArray("<widget><dynamics><binding/></dynamics></widget>") << "Unexpected element binding";
    // Inside type_params an unknown element is an error, whereas an unknown element directly
    // inside "dynamic" is skipped, as dynamicElements() shows.
    QTest::newRow("element in type_params")
        << QByteArray("<widget><properties><property name='c' type='ulong' value='0'/></properties>"
                      "<dynamics><dynamic propname='c' expression='e' type='color_digit'><type_params><x/></type_params></dynamic></dynamics></widget>")
        << "Unexpected element x";

    // The outer widget holds MaxNestingDepth + 1 further levels, which is past the limit. The
    // expected message spells out 64, so changing the constant means changing this row too.
    QByteArray deep = "<widget name='w' class='window'>";
    for (int i = 0; i < DomWidget::MaxNestingDepth + 1; ++i)
        deep += "<properties><widget>";
    for (int i = 0; i < DomWidget::MaxNestingDepth + 1; ++i)
        deep += "</widget></properties>";
    deep += "</widget>";
    QTest::newRow("nesting too deep") << deep << "Widgets nested more than 64 levels deep";
}

void tst_DomUi::readerErrors()
{
    QFETCH(QByteArray, widgets);
    QFETCH(QString, message);

    QXmlStreamReader reader(screenText(widgets));
    // DomUI::read() is called with the reader standing on the root's start tag, so the XML
    // declaration has to be passed first. The loop also ends on a parse error, because atEnd() is
    // then true.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
    DomUI ui;
    ui.read(reader);
    QVERIFY(reader.hasError());
    QCOMPARE(reader.errorString(), message);
    // A failed read leaves no half-built tree behind: the document has no root at all.
    QVERIFY(!ui.elementWidget());
    QVERIFY(!ui.hasElementWidget());
}

void tst_DomUi::dynamicElements()
{
    // Dynamics before properties find no slots; unknown names are passed
    // over with their content; the rest of a binding element is skipped.
    const QByteArray text = screenText(
        "<widget name='w' class='window'>"
        "<dynamics><dynamic propname='a' expression='early'/></dynamics>"
        "<properties>"
        "<property name='a' type='short' value='1'/>"
        "<property name='b' type='short' value='2'/>"
        "<property name='c' type='ulong' value='0'/>"
        "</properties>"
        "<dynamics>"
        "<dynamic propname='nothing' expression='x' type='script'><code><![CDATA[x]]></code></dynamic>"
        "<dynamic propname='a' expression='a+1'/>"
        "<dynamic propname='b' expression='code' type='script'><code><![CDATA[return 2;]]></code></dynamic>"
        "<dynamic propname='c' expression='(on)?0xff:0x0' type='color_digit'>"
        "<type_params expression='on' opencolor='0xff' closecolor='0x0'/><extra><deeper/></extra></dynamic>"
        "<dynamic expression='no name'/>"
        "<dynamic propname='b' expression='unknown' type='Text_int'/>"
        "</dynamics>"
        "</widget>");
    const std::unique_ptr<DomUI> ui(readDocument(text));
    QVERIFY(ui);
    // The trailing underscore is needed because Qt defines "slots" as a macro.
    const QList<DomProperty *> slots_ = ui->elementWidget()->elementProperty();
    QCOMPARE(slots_.size(), 3);

    // The "early" binding came before the properties and found no slot to go to; "a+1" from the
    // second block is the one kept. Having no type word, it is a plain expression binding.
    const QHmiDynProperty *a = slots_.at(0)->elementHmiProperty()->dynProperty();
    QVERIFY(a);
    QCOMPARE(a->expression, QStringLiteral("a+1"));
    // A later element of the same name replaces the binding; a type word in
    // another case gives none.
    QVERIFY(!slots_.at(1)->elementHmiProperty()->dynProperty());
    // The unknown <extra> element in this binding was skipped with its content, and the bindings
    // after it were still read.
    const auto *c = qobject_cast<QHmiDynDigitColorProperty *>(slots_.at(2)->elementHmiProperty()->dynProperty());
    QVERIFY(c);
    // The source comes from the expression attribute of type_params, "on", and not from the longer
    // expression of the dynamic element.
    QCOMPARE(c->source, QStringLiteral("on"));
}

void tst_DomUi::eventScriptsSurvive_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("plain") << QStringLiteral("x = 1;");
    // "]]>" would end a CDATA section early, so the writer has to break it up. The second text
    // puts more brackets before it, which a simple split can get wrong.
    QTest::newRow("end of a section") << QStringLiteral("s = \"]]>\"; t = \"]]]]>\";");
    // An XML reader turns a raw \r\n or a lone \r into \n, so the returns come back only if the
    // writer stores them in another form.
    QTest::newRow("carriage returns") << QStringLiteral("a = 1;\r\nb = 2;\rc = 3;\r");
    QTest::newRow("markup") << QStringLiteral("if (a < b && c > d) { s = \"<x/>\"; }");
    QTest::newRow("non-Latin") << QString::fromUtf8("显示 = \"报警\";");
}

// The script reads back unchanged with the toolkit's reader and with
// libxml2, and the event stays on one line.
void tst_DomUi::eventScriptsSurvive()
{
    QFETCH(QString, script);

    const std::unique_ptr<DomUI> ui(documentWithScript(script));
    const QByteArray text = written(*ui);
    QVERIFY(!text.isEmpty());

    // No line break is added around the script.
    const qsizetype start = text.indexOf("<event ");
    const qsizetype end = text.indexOf("</event>");
    QVERIFY(start >= 0 && end > start);
    // The only line breaks allowed between the tags are the script's own. The row with carriage
    // returns holds one \n, so exactly one is expected there.
    QCOMPARE(text.mid(start, end - start).count('\n'), script.count(QLatin1Char('\n')));

    const std::unique_ptr<DomUI> back(readDocument(text));
    QVERIFY(back);
    QCOMPARE(eventNamed(back->elementWidget(), QStringLiteral("open"))->script(), script);
    // Reading with libxml2 as well shows that the text is right in itself, and not merely that
    // reader and writer make the same mistake.
    QCOMPARE(libxml2ElementText(text, "event", "name", "open"), script);
}

void tst_DomUi::writeRules()
{
    auto *node = new DomWidget;
    node->setAttributeName(QStringLiteral("w"));
    // This class is written as "window", as the expected text shows.
    node->setAttributeClass(QStringLiteral("QHmiWindow"));
    QList<DomProperty *> properties;
    // Each element needs a DomProperty slot of its own. The slot takes over the element and the
    // widget later takes over the slots, so nothing is deleted here.
    const auto addSlot = [&](DomHmiProperty *element) {
        auto *slot = new DomProperty;
        slot->setElementHmiProperty(element);
        properties.append(slot);
    };
    // Neither this "name" element nor the empty slot appended further down leaves a line in the
    // expected text.
    addSlot(new DomHmiProperty(QStringLiteral("name"), QString(), QString(), QStringLiteral("w")));
    addSlot(new DomHmiProperty(QStringLiteral("text"), QStringLiteral("string"), QString(), QStringLiteral("abc")));
    // A given length is written as it stands, between type and value, even though "abc" needs less
    // than 8. An empty length, as in the line above, writes no attribute.
    addSlot(new DomHmiProperty(QStringLiteral("sized"), QStringLiteral("string"), QStringLiteral("8"), QStringLiteral("abc")));
    properties.append(new DomProperty);
    node->setElementProperty(properties);
    // An event with an empty script is not written, so "events" comes out as an empty element.
    node->setElementHmiEvent({ new DomHmiEvent(QStringLiteral("click"), QString()) });
    node->setText(QStringLiteral("a & b"));
    DomUI ui;
    ui.setElementWidget(node);

    const QByteArray text = written(ui);
    // "dynamics" and "events" are written even when they hold nothing. The closing tag follows the
    // text directly, because a line break there would become part of the text on the next reading.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<hmiwidget>\n"
        " <widget name=\"w\" class=\"window\">\n"
        "  <properties>\n"
        "   <property name=\"text\" type=\"string\" value=\"abc\"/>\n"
        "   <property name=\"sized\" type=\"string\" length=\"8\" value=\"abc\"/>\n"
        "  </properties>\n"
        "  <dynamics/>\n"
        "  <events/>a &amp; b</widget>\n"
        "</hmiwidget>\n";
    QCOMPARE(text, expected);

    // Text found inside a widget is kept and written back.
    const std::unique_ptr<DomUI> back(readDocument(text));
    QCOMPARE(back->elementWidget()->text(), QStringLiteral("a & b"));
    QCOMPARE(written(*back), expected);
}

// Class entries stand where the reader takes them, so the file reads back.
void tst_DomUi::classListReadsBack()
{
    const QByteArray text = screenText(
        "<widget name='w' class='window'><properties><class>Base</class>"
        "<property name='a' type='short' value='1'/><class>Other</class></properties></widget>");
    const std::unique_ptr<DomUI> ui(readDocument(text));
    QVERIFY(ui);
    // The class entries are collected in file order although a property stands between them.
    QCOMPARE(ui->elementWidget()->elementClass(), QStringList({ "Base", "Other" }));

    const QByteArray out = written(*ui);
    QString error;
    const std::unique_ptr<DomUI> back(readDocument(out, &error));
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->elementWidget()->elementClass(), QStringList({ "Base", "Other" }));
    // The first writing may move the class entries; from then on the text must no longer change.
    QCOMPARE(written(*back), out);
}

void tst_DomUi::unstorableText_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");

    // XML 1.0 allows neither U+0001 nor U+FFFF, not even as a character reference, so the writer
    // has to refuse them and not escape them.
    QTest::newRow("event script") << "event"
                                  << "The event \"open\" of the widget \"window1\" holds the character U+0001, which a screen file cannot store.";
    QTest::newRow("property value") << "property"
                                    << "The property \"text\" of the widget \"window1\" holds the character U+FFFF, which a screen file cannot store.";
}

void tst_DomUi::unstorableText()
{
    QFETCH(QString, what);
    QFETCH(QString, message);

    // The row decides which of the two places gets the bad character. The other gets plain text,
    // so the message can name only one culprit.
    const std::unique_ptr<DomUI> ui(documentWithScript(what == QLatin1String("event")
                                                           ? QStringLiteral("a\x01")
                                                           : QStringLiteral("ok")));
    auto *element = new DomHmiProperty(QStringLiteral("text"), QStringLiteral("string"), QString(),
                                       what == QLatin1String("property") ? QString(QChar(0xFFFF)) : QStringLiteral("t"));
    auto *slot = new DomProperty;
    slot->setElementHmiProperty(element);
    ui->elementWidget()->setElementProperty({ slot });

    QString error;
    QVERIFY(screenDocumentText(*ui, &error).isEmpty());
    QCOMPARE(error, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("screen.hmi"));
    QVERIFY(!writeScreenFile(path, *ui, &error));
    // The refusal must come before anything appears under the target name.
    QVERIFY(!QFile::exists(path));
}

void tst_DomUi::atomicFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("screen.hmi"));

    const std::unique_ptr<DomUI> good(readDocument(sampleFile("window1.hmi")));
    QString error;
    QVERIFY2(writeScreenFile(path, *good, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // The sample's window has one child, so a single read and write gives back the very bytes of
    // the sample.
    QCOMPARE(saved, sampleFile("window1.hmi"));

    // A save that cannot be completed leaves the previous file as it was.
    const std::unique_ptr<DomUI> bad(documentWithScript(QStringLiteral("\x03")));
    QVERIFY(!writeScreenFile(path, *bad, &error));
    // Opening the path again matters: a save that had put another file in its place would be seen
    // here.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
    file.close();

    // A folder where the file should be cannot be written.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // The refused save above left its message in error, so it is cleared to show that the next
    // failure sets one of its own.
    error.clear();
    QVERIFY(!writeScreenFile(dir.filePath(QStringLiteral("taken")), *good, &error));
    QVERIFY(!error.isEmpty());
    // A missing folder is an error; the writer does not create it.
    QVERIFY(!writeScreenFile(dir.filePath(QStringLiteral("missing/screen.hmi")), *good, &error));
}

void tst_DomUi::deviceFailure()
{
    const std::unique_ptr<DomUI> ui(readDocument(sampleFile("window1.hmi")));
    // On Linux /dev/full opens normally and then fails writes for lack of space, so the failure
    // comes after a successful open. Where it is missing, QSKIP ends the whole test, the closed
    // buffer below included.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full on this machine");
    QString error;
    QVERIFY(!writeScreenDocument(&full, *ui, &error));
    QVERIFY(error.startsWith(QStringLiteral("The screen could not be written")));

    // A buffer that was never opened has to be reported as a failure too.
    QBuffer closed;
    QVERIFY(!writeScreenDocument(&closed, *ui, &error));
}

void tst_DomUi::recordsOwnWhatTheyHold()
{
    DomUI ui;
    ui.setElementWidget(new DomWidget);
    // The second call replaces the first widget. Nothing else holds a pointer to that one, so the
    // document has to free it.
    ui.setElementWidget(new DomWidget);
    // Taking the widget empties the document and hands ownership to the caller, hence the delete
    // below.
    DomWidget *taken = ui.takeElementWidget();
    QVERIFY(taken);
    QVERIFY(!ui.hasElementWidget());
    delete taken;

    DomWidget widget;
    widget.setAttributeName(QStringLiteral("a"));
    widget.setElementWidget({ new DomWidget });
    widget.setElementHmiEvent({ new DomHmiEvent(QStringLiteral("click"), QStringLiteral("x")) });
    // clear(false) drops the children but keeps the attributes; clear(true) further down drops the
    // attributes as well.
    widget.clear(false);
    QVERIFY(widget.elementWidget().isEmpty());
    QVERIFY(widget.hasAttributeName());
    widget.clear(true);
    QVERIFY(!widget.hasAttributeName());

    DomProperty slot;
    slot.setElementHmiProperty(new DomHmiProperty(QStringLiteral("a"), QString(), QString(), QString()));
    // A slot holds one element at a time, so setting "b" replaces "a".
    slot.setElementHmiProperty(new DomHmiProperty(QStringLiteral("b"), QString(), QString(), QString()));
    QCOMPARE(slot.kind(), DomProperty::HmiProperty);
    // After clear() the kind is Unknown again and the pointer null, the same state as a slot just
    // made.
    slot.clear();
    QCOMPARE(slot.kind(), DomProperty::Unknown);
    QVERIFY(!slot.elementHmiProperty());
}

QTEST_MAIN(tst_DomUi)
#include "tst_domui.moc"
