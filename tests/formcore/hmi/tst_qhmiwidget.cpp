/*
 * Exercises QHmiWidget, which keeps each QHmiProperty as a dynamic object property under an "hmi_"
 * key. Small helper widgets stand in for plug-ins: they call Init() in their constructor, declare
 * properties, override the save and load hooks, or change a value while a change is being
 * announced. The tests cover declaration order and conversions, typed reads and writes, agreement
 * between the widget's own accessors and QObject::setProperty(), and font sizes stored as text.
 * The final ones track bindings shared between properties, copies and widgets, where the last
 * holder deletes the binding.
 */
#include "qhmiwidget.h"

#include <QtTest>
#include <QXmlStreamWriter>

namespace {

// Returns the keys in the order the properties were first added, which lets the tests compare
// position as well as presence.
QStringList hmiNames(const QObject &o)
{
    QStringList names;
    for (const QByteArray &n : o.dynamicPropertyNames())
        names << QString::fromLatin1(n);
    return names;
}

// A widget the way plug-ins write them: Init() after the base, then its own
// properties; a font-size enumeration saved and loaded as the size.
class LineWidget : public QHmiWidget
{
public:
    explicit LineWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        // Init() adds the event properties, so calling it before the declarations below places
        // click and buttonup between the basic properties and the widget's own.
        Init();
        addProperty("color", "Color", "Line", "ulong", QVariant(QColor(Qt::black)), true);
        addProperty("direction", "Direction", "Line", "ulong", QStringList{ "Left", "Right" }, 1, 0, true);
        addProperty("fontsize", "Font size", "Text", "ulong", QStringList{ "Default", "12", "16", "24" }, 0, 0, false);
    }

    // Returns true when the property has been written here and false, with nothing written, for a
    // name it does not handle.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override
    {
        if (name != QLatin1String("fontsize"))
            return false;
        saveFontSizeProperty(writer, name);
        return true;
    }
    // Counterpart of saveProperty(): the value is a font size such as "24", which
    // loadFontSizeProperty() turns back into the index of the matching entry, here 3.
    bool loadProperty(const QString &name, const QString &, const QString &, const QString &value) override
    {
        if (name != QLatin1String("fontsize"))
            return false;
        loadFontSizeProperty(name, value);
        return true;
    }
};

// Answers a change of its "left" by setting it once more (to twice the
// value), and notes what a read gives while a change is told.
class EchoWidget : public QHmiWidget
{
public:
    // Holds the result of the latest read made inside event(); -1 means no change of "left" has
    // been seen. The base constructor's declaration of "left" does not reach the override, since
    // virtual calls there still go to the base class.
    int seenDuringChange = -1;

protected:
    bool event(QEvent *e) override
    {
        // The base class handles the event first, so the read below sees the widget after its own
        // reaction to the change.
        const bool handled = QHmiWidget::event(e);
        // The type test must come first, as the cast is valid only for a DynamicPropertyChange
        // event.
        if (e->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "hmi_left") {
            getPropertyValue(QStringLiteral("left"), seenDuringChange);
            // Ends the recursion. Setting the property sends a nested event before setProperty()
            // returns; from 7 the echo writes 7 * 2 + 100 = 114, and the nested call reads 114 and
            // stops.
            if (seenDuringChange < 100) {
                QHmiProperty p;
                getHmiProperty(QStringLiteral("left"), p);
                p.setValue(QVariant(seenDuringChange * 2 + 100));
                setProperty("hmi_left", QVariant::fromValue(p));
            }
        }
        return handled;
    }
};

class EventWidget : public QHmiWidget
{
public:
    // Init() has to be called from this constructor: during the base constructor a virtual call to
    // addAllEvents() would not reach the override below.
    EventWidget() { Init(); }
    void addAllEvents() override { addEvent("open", "Open", "x=1;"); }
};

} // namespace

class tst_QHmiWidget : public QObject
{
    Q_OBJECT
private slots:
    void basicProperties();
    void eventsFollowBasics();
    void keyRule_data();
    void keyRule();
    void redeclareKeepsPlace();
    void declarations();
    void addPropertyConversions_data();
    void addPropertyConversions();
    void getPropertyValue();
    void missingProperty();
    void readsFollowEveryWriter_data();
    void readsFollowEveryWriter();
    void readsFollowChangesMadeWhileTold();
    void setPropertyValue();
    void fontSizes_data();
    void fontSizes();
    void fontSizeHooks();
    void writeDomProperty_data();
    void writeDomProperty();
    void bindingEndsWithWidget();
    void copyOutlivesWidget();
    void bindingOnTwoWidgets();
};

void tst_QHmiWidget::basicProperties()
{
    // A bare widget that never calls Init() has the basic properties but no events, which the
    // exact list below also proves.
    const QHmiWidget w;
    const QStringList expected{ "hmi_name", "hmi_left", "hmi_top", "hmi_right", "hmi_bottom",
                                "hmi_width", "hmi_height", "hmi_visible", "hmi_enable", "hmi_noredraw",
                                "hmi_flash", "hmi_flashspeed", "hmi_xoffset", "hmi_yoffset" };
    QCOMPARE(hmiNames(w), expected);

    // One row per sampled property. The type text and the value's real type are checked separately
    // because they differ: "left" is "short" but holds an int, "visible" is "uchar" but holds a
    // bool.
    struct Row { const char *name; const char *caption; const char *type; QVariant value; bool dyn; };
    const Row rows[] = {
        { "name", "Name", "", QVariant(QString()), false },
        { "left", "Left", "short", QVariant(0), true },
        { "height", "Height", "", QVariant(0), false },
        { "visible", "Visible", "uchar", QVariant(true), true },
        { "noredraw", "Not redraw", "uchar", QVariant(false), true },
        { "flashspeed", "Flash speed", "ulong", QVariant(1u), true },
        { "yoffset", "Y offset", "short", QVariant(0), true },
    };
    for (const Row &row : rows) {
        QHmiProperty p;
        QVERIFY2(w.getHmiProperty(row.name, p), row.name);
        QCOMPARE(p.name, QString::fromLatin1(row.name));
        QCOMPARE(p.caption, QString::fromLatin1(row.caption));
        QCOMPARE(p.group, QStringLiteral("Basic Properties"));
        QCOMPARE(p.type, QString::fromLatin1(row.type));
        // The type is compared on its own since QVariant treats 1 and 1u as equal; "flashspeed"
        // must hold an unsigned value.
        QCOMPARE(p.value.metaType(), row.value.metaType());
        QCOMPARE(p.value, row.value);
        QCOMPARE(p.supportsDynamic, row.dyn);
        QCOMPARE(p.kind, 0);
    }
}

void tst_QHmiWidget::eventsFollowBasics()
{
    LineWidget line;
    const QStringList names = hmiNames(line);
    // Skips the 14 basic properties, leaving the two default events and then the three declared by
    // LineWidget.
    QCOMPARE(names.mid(14), (QStringList{ "hmi_click", "hmi_buttonup", "hmi_color", "hmi_direction", "hmi_fontsize" }));
    QHmiProperty click;
    QVERIFY(line.getHmiProperty("click", click));
    QCOMPARE(click.caption, QStringLiteral("Button down"));
    QCOMPARE(click.group, QStringLiteral("Events"));
    QCOMPARE(click.kind, int(QHmiProperty::EventKind));
    QVERIFY(click.type.isEmpty());
    QVERIFY(!click.supportsDynamic);
    QCOMPARE(click.value, QVariant(QString()));

    // A derived class's own events replace the defaults.
    EventWidget w;
    // The override adds "open" alone and does not call the base version, so click and buttonup are
    // absent.
    QCOMPARE(hmiNames(w).mid(14), QStringList{ "hmi_open" });
}

void tst_QHmiWidget::keyRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << "left" << "hmi_left";
    QTest::newRow("prefixed") << "hmi_left" << "hmi_left";
    // The prefix is looked for anywhere in the name, not just at the start, so this name stays as
    // it is and is a different key from "hmi_left".
    QTest::newRow("inside") << "xhmi_left" << "xhmi_left";
    // The search is case-sensitive: "HMI_left" does not contain "hmi_" and gets the prefix added.
    QTest::newRow("case matters") << "HMI_left" << "hmi_HMI_left";
}

void tst_QHmiWidget::keyRule()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(QHmiWidget::hmiKey(name), key);

    QHmiWidget w;
    QHmiProperty p(name, "", "", "short", QVariant(7), false);
    // Unlike setPropertyValue(), setHmiProperty() creates a property that was not declared, which
    // the rows with new keys depend on.
    w.setHmiProperty(name, p);
    QHmiProperty back;
    // Reads by the finished key what was written by the plain name. This works because a key
    // already contains "hmi_" and passes through hmiKey() unchanged.
    QVERIFY(w.getHmiProperty(key, back));
    QCOMPARE(back.value, QVariant(7));
    QVERIFY(w.dynamicPropertyNames().contains(key.toLatin1()));
}

void tst_QHmiWidget::redeclareKeepsPlace()
{
    QHmiWidget w;
    const QList<QByteArray> before = w.dynamicPropertyNames();
    // Declaring an existing name overwrites the entry where it stands. Removing and adding it
    // again would move it to the end and change the order that dynamicPropertyNames() reports.
    w.addProperty("flashspeed", "Speed", "Timing", "ulong", QVariant(9), true);
    QCOMPARE(w.dynamicPropertyNames(), before);
    QHmiProperty p;
    QVERIFY(w.getHmiProperty("flashspeed", p));
    QCOMPARE(p.caption, QStringLiteral("Speed"));
    QCOMPARE(p.group, QStringLiteral("Timing"));
    QCOMPARE(p.value, QVariant(9u));
}

void tst_QHmiWidget::declarations()
{
    QHmiWidget w;
    w.addProperty("items", "Items", "G", QStringList{ "a", "b" }, true);
    w.addVarProperty("var", "Variable", "G", "db.x", true);
    w.addFileProperty("file", "File", "G", "a.png", false);
    w.addDisplayFieldProperty("fields", "Fields", "G", 1, QStringList{ "time", "value" }, QStringList{ "value" }, true);
    w.addProperty("dir", "Direction", "G", "ulong", QStringList{ "L", "R" }, 1, 1, true);

    QHmiProperty p;
    QVERIFY(w.getHmiProperty("items", p));
    QCOMPARE(p.kind, 0);
    QCOMPARE(p.type, QStringLiteral("string"));
    // A list gets no starting length even with a binding supported, whereas the variable text
    // below gets 32 and the file text, declared without binding, gets 0.
    QCOMPARE(p.length, 0);
    QVERIFY(w.getHmiProperty("var", p));
    QCOMPARE(p.kind, int(QHmiProperty::VariableKind));
    QCOMPARE(p.type, QStringLiteral("string"));
    QCOMPARE(p.length, 32);
    QVERIFY(w.getHmiProperty("file", p));
    QCOMPARE(p.kind, int(QHmiProperty::FileKind));
    QCOMPARE(p.length, 0);
    QVERIFY(w.getHmiProperty("fields", p));
    QCOMPARE(p.kind, int(QHmiProperty::DisplayFieldKind));
    QCOMPARE(p.fieldKind, 1);
    QCOMPARE(p.fieldList, (QStringList{ "time", "value" }));
    QCOMPARE(p.value, QVariant(QStringList{ "value" }));
    QVERIFY(w.getHmiProperty("dir", p));
    QCOMPARE(p.kind, int(QHmiProperty::EnumKind));
    QCOMPARE(p.enumNames, (QStringList{ "L", "R" }));
    QCOMPARE(p.enumBase, 1);
    // An enumeration keeps its value as an int although its type text is "ulong"; the unsigned
    // conversion of plain numbers does not apply here.
    QCOMPARE(p.value.typeId(), int(QMetaType::Int));
    QCOMPARE(p.value, QVariant(1));
}

void tst_QHmiWidget::addPropertyConversions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("ushort") << "ushort" << QVariant(5) << QVariant(5u);
    // Numbers declared as "ushort" or "ulong" are stored unsigned, so -1 wraps to 4294967295, the
    // largest 32-bit value.
    QTest::newRow("ulong") << "ulong" << QVariant(-1) << QVariant(4294967295u);
    QTest::newRow("short") << "short" << QVariant(5) << QVariant(5);
    // Booleans and colours keep their own type whatever the type text says; turning them into
    // numbers would lose how setValue() treats them later.
    QTest::newRow("uchar bool") << "uchar" << QVariant(true) << QVariant(true);
    QTest::newRow("ulong colour") << "ulong" << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::red));
}

void tst_QHmiWidget::addPropertyConversions()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QHmiWidget w;
    w.addProperty("p", "P", "G", type, value, true);
    QHmiProperty p;
    QVERIFY(w.getHmiProperty("p", p));
    QCOMPARE(p.value.metaType(), stored.metaType());
    QCOMPARE(p.value, stored);
}

void tst_QHmiWidget::getPropertyValue()
{
    LineWidget w;
    w.setPropertyValue("color", QVariant(QColor(0x40, 0x80, 0xff)));
    unsigned int word = 0;
    w.getPropertyValue("color", word);
    // A colour read as a number has red in the low byte: 0x40 + 0x80 * 256 + 0xff * 65536 =
    // 16744512, the same layout setValue() accepts.
    QCOMPARE(word, 16744512u);
    QColor color;
    w.getPropertyValue("color", color);
    QCOMPARE(color, QColor(0x40, 0x80, 0xff));

    int visible = -1;
    w.getPropertyValue("visible", visible);
    QCOMPARE(visible, 1);
    unsigned int speed = 0;
    w.getPropertyValue("flashspeed", speed);
    QCOMPARE(speed, 1u);

    w.addProperty("caption", "Caption", "Text", "string", QVariant(QStringLiteral("Grüße")), true);
    QString text;
    w.getPropertyValue("caption", text);
    QCOMPARE(text, QStringLiteral("Grüße"));
    QByteArray bytes;
    w.getPropertyValue("caption", bytes);
    // Bytes are UTF-8, so the five characters become seven bytes, two each for ü and ß.
    QCOMPARE(bytes, QStringLiteral("Grüße").toUtf8());
    float f = 1.0f;
    w.getPropertyValue("caption", f); // a text that is no number
    // The 1.0 put in beforehand shows that a failed conversion overwrites the output with 0 and
    // does not leave it alone.
    QCOMPARE(f, 0.0f);
    int i = 3;
    w.getPropertyValue("caption", i);
    QCOMPARE(i, 0);

    w.addProperty("ratio", "Ratio", "G", "float", QVariant(2.5), true);
    w.getPropertyValue("ratio", f);
    // An exact comparison is fine because 2.5 has an exact binary form in both double and float.
    QCOMPARE(f, 2.5f);

    w.addProperty("list", "List", "G", QStringList{ "a", "b" }, false);
    QStringList list;
    w.getPropertyValue("list", list);
    QCOMPARE(list, (QStringList{ "a", "b" }));

    QFont font("Sans", 13);
    w.addProperty("font", "Font", "G", "font", QVariant(font), false);
    QFont back;
    w.getPropertyValue("font", back);
    QCOMPARE(back, font);
}

// A value read once is read again as it is now, whoever changed the object
// property in between and by whichever of its names it is asked for.
void tst_QHmiWidget::readsFollowEveryWriter_data()
{
    QTest::addColumn<QString>("readName");
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("expected"); // -1: missing afterwards

    const QStringList names{ QStringLiteral("left"), QStringLiteral("hmi_left") };
    for (const QString &name : names) {
        // Each writer takes a different route to the same stored property; together with removal
        // that makes five rows per read name, ten in all, plus the separate-key row.
        for (const char *writer : { "setPropertyValue", "setHmiProperty", "object property", "sheet-like variant" }) {
            QTest::addRow("%s read, %s", qPrintable(name), writer) << name << QString::fromLatin1(writer) << 77;
        }
        QTest::addRow("%s read, removed", qPrintable(name)) << name << QStringLiteral("remove") << -1;
    }
    // A name holding the prefix elsewhere is its own key.
    QTest::addRow("xhmi_left read, object property") << QStringLiteral("xhmi_left")
                                                     << QStringLiteral("own key") << 5;
}

void tst_QHmiWidget::readsFollowEveryWriter()
{
    QFETCH(QString, readName);
    QFETCH(QString, writer);
    QFETCH(int, expected);

    QHmiWidget w;
    if (writer == QLatin1String("own key")) {
        w.setProperty("xhmi_left", QVariant::fromValue(QHmiProperty("xhmi_left", "X", "g", "short", QVariant(4), false)));
        int before = 0;
        // This first read matters: a value must have been read once before the change for the
        // second read to show whether a stale one is returned.
        w.getPropertyValue(readName, before);
        QCOMPARE(before, 4);
        QHmiProperty p;
        QVERIFY(w.getHmiProperty(readName, p));
        p.setValue(QVariant(5));
        w.setProperty("xhmi_left", QVariant::fromValue(p));
        int after = 0;
        w.getPropertyValue(readName, after);
        QCOMPARE(after, expected);
        // The basic "left" is another property and keeps its value.
        int left = -1;
        w.getPropertyValue(QStringLiteral("left"), left);
        QCOMPARE(left, 0);
        return;
    }

    w.setPropertyValue(QStringLiteral("left"), QVariant(12));
    int before = 0;
    w.getPropertyValue(readName, before);
    QCOMPARE(before, 12);
    // Read by the other name too, so that both are remembered.
    int other = 0;
    w.getPropertyValue(readName == QLatin1String("left") ? QStringLiteral("hmi_left") : QStringLiteral("left"), other);
    QCOMPARE(other, 12);

    QHmiProperty p;
    // p is a copy, so setting 77 on it changes nothing in the widget until one of the writers
    // below stores it.
    QVERIFY(w.getHmiProperty(QStringLiteral("left"), p));
    p.setValue(QVariant(77));
    // This writer goes by the prefixed name and the next by the plain one, so that a write under
    // either name has to show up under both.
    if (writer == QLatin1String("setPropertyValue"))
        w.setPropertyValue(QStringLiteral("hmi_left"), QVariant(77));
    else if (writer == QLatin1String("setHmiProperty"))
        w.setHmiProperty(QStringLiteral("left"), p);
    else if (writer == QLatin1String("object property"))
        w.setProperty("hmi_left", QVariant::fromValue(p));
    else if (writer == QLatin1String("sheet-like variant"))
        w.setHmiPropertyVariant(QStringLiteral("hmi_left"), QVariant::fromValue(p));
    else
        w.setProperty("hmi_left", QVariant());

    // Both spellings are checked after each write, including the one the row did not use as its
    // read name.
    for (const QString &name : { QStringLiteral("left"), QStringLiteral("hmi_left") }) {
        QHmiProperty now;
        const bool found = w.getHmiProperty(name, now);
        QCOMPARE(found, expected >= 0);
        if (found) {
            QCOMPARE(now.value.toInt(), expected);
            QCOMPARE(w.hmiPropertyVariant(name).value<QHmiProperty>().value.toInt(), expected);
        } else {
            // An invalid variant is how a missing property shows here; setting QVariant() on a
            // dynamic property removes it from the object.
            QVERIFY(!w.hmiPropertyVariant(name).isValid());
        }
        // Ties the widget's accessor to what QObject itself holds. After removal both sides are
        // invalid and still compare equal.
        QCOMPARE(w.hmiPropertyVariant(name), w.property("hmi_left"));
    }
}

// A change made while another is being told wins, whichever way either was
// written; a read while a change is told gives the new value.
void tst_QHmiWidget::readsFollowChangesMadeWhileTold()
{
    EchoWidget w;
    int left = 0;
    // Both names are read before any change, so a value kept from this point would be noticed
    // later.
    w.getPropertyValue(QStringLiteral("left"), left);
    w.getPropertyValue(QStringLiteral("hmi_left"), left);

    w.setPropertyValue(QStringLiteral("left"), QVariant(7));
    // The outer change is seen as 7 first, then the nested one as 114. The outer write must not
    // put its 7 back once the nested one has finished.
    QCOMPARE(w.seenDuringChange, 114); // the echo's own change, told last
    for (const QString &name : { QStringLiteral("left"), QStringLiteral("hmi_left") }) {
        w.getPropertyValue(name, left);
        QCOMPARE(left, 114);
    }

    QHmiProperty p;
    QVERIFY(w.getHmiProperty(QStringLiteral("left"), p));
    p.setValue(QVariant(9));
    w.setHmiPropertyVariant(QStringLiteral("hmi_left"), QVariant::fromValue(p));
    for (const QString &name : { QStringLiteral("left"), QStringLiteral("hmi_left") }) {
        w.getPropertyValue(name, left);
        // The same echo starting from 9: 9 * 2 + 100 = 118.
        QCOMPARE(left, 118);
    }
    QCOMPARE(w.property("hmi_left").value<QHmiProperty>().value.toInt(), 118);
}

void tst_QHmiWidget::missingProperty()
{
    const QHmiWidget w;
    QVariant v(42);
    w.getPropertyValue("none", v);
    // The QVariant overload leaves its output untouched when the property is missing; the typed
    // overloads below reset theirs to an empty, zero, invalid or default value. Each output starts
    // with something else so that the reset is visible.
    QCOMPARE(v, QVariant(42));
    QString s("x");
    w.getPropertyValue("none", s);
    QVERIFY(s.isEmpty());
    int i = 5;
    w.getPropertyValue("none", i);
    QCOMPARE(i, 0);
    unsigned int u = 5;
    w.getPropertyValue("none", u);
    QCOMPARE(u, 0u);
    float f = 5;
    w.getPropertyValue("none", f);
    QCOMPARE(f, 0.0f);
    QColor c(Qt::red);
    w.getPropertyValue("none", c);
    QVERIFY(!c.isValid());
    QFont font("Serif", 30);
    w.getPropertyValue("none", font);
    QCOMPARE(font, QFont());
    QStringList l{ "x" };
    w.getPropertyValue("none", l);
    QVERIFY(l.isEmpty());
    QByteArray b("x");
    w.getPropertyValue("none", b);
    QVERIFY(b.isEmpty());

    // A value that is no colour gives an invalid colour.
    QColor fromNumber(Qt::red);
    w.getPropertyValue("left", fromNumber);
    QVERIFY(!fromNumber.isValid());
}

void tst_QHmiWidget::setPropertyValue()
{
    QHmiWidget w;
    w.setPropertyValue("left", QVariant("12"));
    QHmiProperty p;
    QVERIFY(w.getHmiProperty("left", p));
    // "left" held an int and now holds the string, because integers take over the input's type.
    // "visible" below converts 0 to false and stays a bool.
    QCOMPARE(p.value, QVariant("12"));
    w.setPropertyValue("visible", QVariant(0));
    QVERIFY(w.getHmiProperty("visible", p));
    QCOMPARE(p.value, QVariant(false));

    const int count = int(w.dynamicPropertyNames().size());
    // Setting the value of an undeclared name does nothing: no property is created, as the
    // unchanged count shows.
    w.setPropertyValue("nothing", QVariant(1));
    QCOMPARE(int(w.dynamicPropertyNames().size()), count);
    QVERIFY(!w.getHmiProperty("nothing", p));
}

void tst_QHmiWidget::fontSizes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("loadText");
    QTest::addColumn<int>("loadedIndex");
    // Index and size refer to the entries Default, 12, 16 and 24: index 2 is size 16, and loading
    // "16" gives index 2 again.
    QTest::newRow("size 16") << 2 << 16 << "16" << 2;
    QTest::newRow("default") << 0 << 0 << "0" << 0;
    // Starts at index 3 so that falling back to 0 is a visible change: 18 is not among the
    // entries.
    QTest::newRow("not offered") << 3 << 24 << "18" << 0;
    QTest::newRow("text of entry 0") << 1 << 12 << "Default" << 0;
    // Index 9 has no entry and yields size 0; loading "24" afterwards still finds entry 3.
    QTest::newRow("index out of range") << 9 << 0 << "24" << 3;
}

void tst_QHmiWidget::fontSizes()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(QString, loadText);
    QFETCH(int, loadedIndex);
    LineWidget w;
    w.setPropertyValue("fontsize", QVariant(index));
    QCOMPARE(w.getFontSize("fontsize"), size);
    w.loadFontSizeProperty("fontsize", loadText);
    int now = -1;
    w.getPropertyValue("fontsize", now);
    QCOMPARE(now, loadedIndex);

    // Not an enumeration, or missing: 0.
    QCOMPARE(w.getFontSize("left"), 0);
    QCOMPARE(w.getFontIndex("left", "16"), 0);
    QCOMPARE(w.getFontIndex("none", "16"), 0);
}

void tst_QHmiWidget::fontSizeHooks()
{
    LineWidget w;
    w.setPropertyValue("fontsize", QVariant(2));
    QString out;
    QXmlStreamWriter writer(&out);
    QVERIFY(w.saveProperty(writer, "fontsize"));
    QVERIFY(!w.saveProperty(writer, "color"));
    // The size 16 is written and not the index 2. Checking after the "color" call also proves that
    // a refused property leaves no output.
    QCOMPARE(out, QStringLiteral(R"X(<property name="fontsize" type="ulong" value="16"/>)X"));
    QVERIFY(w.loadProperty("fontsize", "ulong", "", "24"));
    int index = 0;
    w.getPropertyValue("fontsize", index);
    QCOMPARE(index, 3);
    QVERIFY(!w.loadProperty("color", "ulong", "", "255"));
}

void tst_QHmiWidget::writeDomProperty_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // The length attribute appears for "string" even when it is 0, and is left out for other types
    // whatever length is passed. The & is escaped by the XML writer.
    QTest::newRow("string, length 0") << "string" << 0 << R"X(<property name="n" type="string" length="0" value="v&amp;"/>)X";
    QTest::newRow("string") << "string" << 32 << R"X(<property name="n" type="string" length="32" value="v&amp;"/>)X";
    QTest::newRow("ulong") << "ulong" << 32 << R"X(<property name="n" type="ulong" value="v&amp;"/>)X";
    // The type is compared case-sensitively, so "String" gets no length attribute.
    QTest::newRow("String in capitals") << "String" << 8 << R"X(<property name="n" type="String" value="v&amp;"/>)X";
}

void tst_QHmiWidget::writeDomProperty()
{
    QFETCH(QString, type);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QHmiWidget w;
    QString out;
    QXmlStreamWriter writer(&out);
    w.writeDomProperty(writer, "n", type, "v&", length);
    QCOMPARE(out, expected);
}

// Gives the named property a new binding and returns a non-owning pointer to it, or null if the
// property is missing. Once the local copy is gone, the widget's stored property is the one
// holder, which the lifetime tests rely on.
static QPointer<QHmiDynProperty> attachBinding(QHmiWidget &w, const QString &name)
{
    QHmiProperty p;
    if (!w.getHmiProperty(name, p))
        return nullptr;
    p.dynProperty = new QHmiDynProperty;
    p.dynProperty->expression = QStringLiteral("x>0");
    // getHmiProperty() filled a copy, so the new binding reaches the widget only through this
    // write.
    w.setHmiProperty(name, p);
    return p.dynProperty.data();
}

void tst_QHmiWidget::bindingEndsWithWidget()
{
    auto *w = new LineWidget;
    QPointer<QHmiDynProperty> binding = attachBinding(*w, "color");
    QVERIFY(binding);
    // Connected before the widget is deleted, as the signal is sent once and cannot be observed
    // afterwards.
    QSignalSpy destroyed(binding.data(), &QObject::destroyed);
    delete w;
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(!binding);
}

void tst_QHmiWidget::copyOutlivesWidget()
{
    QHmiProperty copy;
    QPointer<QHmiDynProperty> binding;
    {
        LineWidget w;
        binding = attachBinding(w, "color");
        QVERIFY(w.getHmiProperty("color", copy));
        // Replacing the binding in the widget leaves the copy's binding alone.
        QHmiProperty replaced;
        QVERIFY(w.getHmiProperty("color", replaced));
        replaced.dynProperty = new QHmiDynProperty;
        w.setHmiProperty("color", replaced);
        // The widget has let go of the first binding, so from here copy alone keeps it alive.
        QVERIFY(binding);
    }
    // The copy still names a live binding: nothing dangles.
    QVERIFY(binding);
    QCOMPARE(copy.dynProperty.data(), binding.data());
    QCOMPARE(copy.dynProperty->expression, QStringLiteral("x>0"));
    // A count of 1 shows that the destroyed widget left no reference behind.
    QCOMPARE(copy.dynProperty.useCount(), 1);
    copy = QHmiProperty();
    QVERIFY(!binding);
}

void tst_QHmiWidget::bindingOnTwoWidgets()
{
    auto *first = new LineWidget;
    auto *second = new LineWidget;
    QPointer<QHmiDynProperty> binding = attachBinding(*first, "color");
    QHmiProperty p;
    QVERIFY(first->getHmiProperty("color", p));
    // The key comes from the name argument, not from the property's own name: a property read as
    // "color" is found again under "bkcolor".
    second->setHmiProperty("bkcolor", p); // the same binding on a second widget
    // Drops the test's own reference so that just the two widgets hold the binding; otherwise the
    // deletions below would not end it.
    p = QHmiProperty();

    QSignalSpy destroyed(binding.data(), &QObject::destroyed);
    delete first;
    QVERIFY(binding); // still held by the second widget
    QHmiProperty held;
    QVERIFY(second->getHmiProperty("bkcolor", held));
    QCOMPARE(held.dynProperty->expression, QStringLiteral("x>0"));
    // Released for the same reason: while held exists, deleting the second widget would not delete
    // the binding.
    held = QHmiProperty();
    delete second;
    QCOMPARE(destroyed.count(), 1); // deleted once, by the last holder
}

// Supplies main() and creates the application object before any test slot runs, which the widgets
// built in these tests require.
QTEST_MAIN(tst_QHmiWidget)
#include "tst_qhmiwidget.moc"
