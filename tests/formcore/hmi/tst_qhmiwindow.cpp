/*
 * Checks a QHmiWindow from outside: through the dynamic properties it publishes, the XML it reads
 * and writes, and the pixels it paints. Values go in through setPropertyValue() or loadProperty()
 * and are read back by short name through the helpers below. Two boolean properties share one
 * saved number, so saving and loading are tested separately, row by row. The painting tests render
 * into an image and probe single pixels on both sides of the expected edges.
 */
#include "qhmiwindow.h"
#include "testformwindow.h"

#include <QtCore/QXmlStreamWriter>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QVBoxLayout>

namespace {

// Cuts the four characters of the prefix, so "hmi_open" becomes "open". The order of
// dynamicPropertyNames() is kept, and propertiesAndEvents() relies on it when it slices the list
// by position.
QStringList hmiNames(const QObject &object)
{
    QStringList names;
    const QList<QByteArray> properties = object.dynamicPropertyNames();
    for (const QByteArray &name : properties) {
        if (name.startsWith("hmi_"))
            names.append(QString::fromLatin1(name.mid(4)));
    }
    return names;
}

// What the screen writer gets from the window's own hook, offered every
// property in the window's order.
QString writtenByTheWindow(QHmiWindow &window)
{
    // No document start is written, so the text holds just what saveProperty() adds. A name for
    // which the hook wrote anything unexpected would break the exact comparison in
    // styleIsSavedAsOneValue().
    QString text;
    QXmlStreamWriter writer(&text);
    for (const QString &name : hmiNames(window))
        window.saveProperty(writer, name);
    return text;
}

// The result of getHmiProperty() is dropped, so a name the widget does not know shows up as a
// failed comparison in the caller.
QHmiProperty hmi(const QHmiWidget &w, const char *name)
{
    QHmiProperty p;
    w.getHmiProperty(QLatin1String(name), p);
    return p;
}

} // namespace

class TestHmiWindow : public QObject
{
    Q_OBJECT

private slots:
    void propertiesAndEvents();
    void styleIsSavedAsOneValue_data();
    void styleIsSavedAsOneValue();
    void styleIsLoadedBitByBit_data();
    void styleIsLoadedBitByBit();
    void paintsBackgroundOverTheHmiRectangle();
    void paintsTheGridOnlyWhileTheFormShowsIt();
    void minimumSizeHint();
};

void TestHmiWindow::propertiesAndEvents()
{
    QHmiWindow window(nullptr);
    const QStringList names = hmiNames(window);
    // The first 14 names come before the window's own. The whole tail is compared, so a property
    // added, removed or moved ahead of "open" shifts the slice and fails here.
    QCOMPARE(names.mid(14), QStringList({ "open", "close", "hascaption", "centerwnd", "bkcolor", "security_level",
                                          "security_mode", "statusvar" }));
    QVERIFY(!names.contains(QStringLiteral("click")));
    QVERIFY(!names.contains(QStringLiteral("buttonup")));
    QCOMPARE(hmi(window, "open").kind, int(QHmiProperty::EventKind));
    QCOMPARE(hmi(window, "close").caption, QStringLiteral("Close"));

    const struct {
        const char *name;
        const char *caption;
        const char *type;
        int kind;
        bool supportsDynamic;
        QVariant value;
    } expected[] = {
        { "hascaption", "HasCaption", "ulong", 0, false, QVariant(false) },
        { "centerwnd", "Center Window", "ulong", 0, false, QVariant(false) },
        { "bkcolor", "Backcolor", "ulong", 0, true, QVariant(QColor(255, 255, 255)) },
        { "security_level", "Security Level", "ushort", 0, true, QVariant(0u) },
        { "security_mode", "Security Mode", "uchar", 1, false, QVariant(0) },
        { "statusvar", "Status variable", "string", 3, false, QVariant(QString()) },
    };
    for (const auto &e : expected) {
        const QHmiProperty p = hmi(window, e.name);
        QCOMPARE(p.caption, QLatin1String(e.caption));
        QCOMPARE(p.group, QStringLiteral("window"));
        QCOMPARE(p.type, QLatin1String(e.type));
        QCOMPARE(p.kind, e.kind);
        QCOMPARE(p.supportsDynamic, e.supportsDynamic);
        QCOMPARE(p.value, e.value);
        // QVariant compares numbers across types, so QVariant(0u) equals QVariant(0). The type id
        // has to be checked separately to tell them apart.
        QCOMPARE(p.value.typeId(), e.value.typeId());
    }
    const QHmiProperty mode = hmi(window, "security_mode");
    QCOMPARE(mode.enumNames, QStringList({ "No prompt", "Prompt no permission", "Prompt password window" }));
    QCOMPARE(mode.enumBase, 0);
}

// The caption counts 1 and the centring 4, so both together give 1 + 4 = 5. With neither set, the
// element is still written, with value 0.
void TestHmiWindow::styleIsSavedAsOneValue_data()
{
    QTest::addColumn<bool>("caption");
    QTest::addColumn<bool>("centered");
    QTest::addColumn<QString>("written");
    QTest::newRow("neither") << false << false << "<property name=\"style\" type=\"ulong\" value=\"0\"/>";
    QTest::newRow("caption") << true << false << "<property name=\"style\" type=\"ulong\" value=\"1\"/>";
    QTest::newRow("centred") << false << true << "<property name=\"style\" type=\"ulong\" value=\"4\"/>";
    QTest::newRow("both") << true << true << "<property name=\"style\" type=\"ulong\" value=\"5\"/>";
}

void TestHmiWindow::styleIsSavedAsOneValue()
{
    QFETCH(bool, caption);
    QFETCH(bool, centered);
    QFETCH(QString, written);
    QHmiWindow window(nullptr);
    window.setPropertyValue(QStringLiteral("hascaption"), caption);
    window.setPropertyValue(QStringLiteral("centerwnd"), centered);
    // The text must be this one element and nothing else, so neither flag may also be written
    // under its own name.
    QCOMPARE(writtenByTheWindow(window), written);
    // A second save starts from scratch.
    QCOMPARE(writtenByTheWindow(window), written);
}

// 5 is 4 + 1 and sets both flags. 2 is a bit that belongs to neither, so both stay false. Text
// that is no decimal number, "0x5" included, sets nothing.
void TestHmiWindow::styleIsLoadedBitByBit_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<bool>("centered");
    QTest::newRow("5") << "5" << true << true;
    QTest::newRow("4") << "4" << false << true;
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("2") << "2" << false << false;
    QTest::newRow("not a number") << "abc" << false << false;
    QTest::newRow("hexadecimal text") << "0x5" << false << false;
}

void TestHmiWindow::styleIsLoadedBitByBit()
{
    QFETCH(QString, value);
    QFETCH(bool, caption);
    QFETCH(bool, centered);
    QHmiWindow window(nullptr);
    // The name "style" is taken even when the value is unusable: the "abc" row expects true here
    // as well.
    QVERIFY(window.loadProperty(QStringLiteral("style"), QStringLiteral("ulong"), QString(), value));
    QCOMPARE(hmi(window, "hascaption").value.toBool(), caption);
    QCOMPARE(hmi(window, "centerwnd").value.toBool(), centered);

    // A clear bit leaves its property as it was; other names are not taken.
    window.setPropertyValue(QStringLiteral("hascaption"), true);
    window.loadProperty(QStringLiteral("style"), QStringLiteral("ulong"), QString(), QStringLiteral("0"));
    QVERIFY(hmi(window, "hascaption").value.toBool());
    QVERIFY(!window.loadProperty(QStringLiteral("hascaption"), QStringLiteral("ulong"), QString(), QStringLiteral("1")));
    // The fetched string is no longer needed and just gives the writer somewhere to write.
    QXmlStreamWriter writer(&value);
    QVERIFY(!window.saveProperty(writer, QStringLiteral("bkcolor")));
}

void TestHmiWindow::paintsBackgroundOverTheHmiRectangle()
{
    QHmiWindow window(nullptr);
    window.setGeometry(0, 0, 900, 700);
    // Right and bottom are inclusive: 849 - 50 + 1 = 800 wide and 639 - 40 + 1 = 600 high. The
    // rectangle is painted from the widget's own origin, not from (50, 40), so its last red pixel
    // is (799, 599). The widget is larger than that, which leaves a strip to probe outside.
    window.setPropertyValue(QStringLiteral("left"), 50);
    window.setPropertyValue(QStringLiteral("top"), 40);
    window.setPropertyValue(QStringLiteral("right"), 849);
    window.setPropertyValue(QStringLiteral("bottom"), 639);
    window.setPropertyValue(QStringLiteral("bkcolor"), QColor(Qt::red));

    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image);
    const QRgb red = QColor(Qt::red).rgb();
    QCOMPARE(image.pixel(0, 0), red);
    QCOMPARE(image.pixel(799, 599), red);
    QCOMPARE(image.pixel(400, 300), red);
    QVERIFY(image.pixel(800, 300) != red);
    QVERIFY(image.pixel(400, 600) != red);
}

void TestHmiWindow::paintsTheGridOnlyWhileTheFormShowsIt()
{
    TestFormWindow form;
    QHmiWindow window(&form, nullptr);
    window.setGeometry(0, 0, 120, 100);
    window.setPropertyValue(QStringLiteral("right"), 99);
    window.setPropertyValue(QStringLiteral("bottom"), 79);
    const QRgb white = QColor(Qt::white).rgb();
    const QRgb dark = window.palette().dark().color().rgb();
    // If the palette gave the same colour for both, the probes below could not tell a dot from the
    // background.
    QVERIFY(dark != white);

    // Captures the window by reference and fills a fresh image, so a call shows the state at that
    // moment with no dots left from an earlier one.
    const auto render = [&window] {
        QImage image(120, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        window.render(&image);
        return image;
    };

    QImage image = render();
    // Both dots lie on multiples of 5 in x and y; (11, 10) and (12, 13) do not.
    QCOMPARE(image.pixel(10, 10), dark);
    QCOMPARE(image.pixel(95, 75), dark);
    QCOMPARE(image.pixel(11, 10), white);
    QCOMPARE(image.pixel(12, 13), white);
    // Dots stay inside the HMI rectangle.
    QVERIFY(image.pixel(100, 80) != dark);
    QVERIFY(image.pixel(105, 10) != dark);

    // This is a copy, so a change reaches the form only through setDesignerGrid().
    qdesigner_internal::Grid coarse = form.designerGrid();
    coarse.deltaX = 20;
    coarse.deltaY = 30;
    form.setDesignerGrid(coarse);
    image = render();
    QCOMPARE(image.pixel(20, 30), dark);
    QCOMPARE(image.pixel(10, 10), white);

    // A tool other than 0 hides the dots although the grid is still visible. Tool 0 is restored
    // before the grid is switched off, so each check has a single cause.
    form.setCurrentTool(1);
    QCOMPARE(render().pixel(20, 30), white);
    form.setCurrentTool(0);
    coarse.visible = false;
    form.setDesignerGrid(coarse);
    QCOMPARE(render().pixel(20, 30), white);

    // A window built without a form has no grid to ask for and paints plain background.
    QHmiWindow loose(nullptr);
    loose.setGeometry(0, 0, 120, 100);
    loose.setPropertyValue(QStringLiteral("right"), 99);
    loose.setPropertyValue(QStringLiteral("bottom"), 79);
    QImage looseImage(120, 100, QImage::Format_RGB32);
    loose.render(&looseImage);
    QCOMPARE(looseImage.pixel(10, 10), white);
}

// The hint is at least 16 in each direction. The layout asks for 20 by 10: the width 20 stays and
// the height 10 is raised to 16.
void TestHmiWindow::minimumSizeHint()
{
    QHmiWindow window(nullptr);
    QCOMPARE(window.minimumSizeHint(), QSize(16, 16));

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *child = new QWidget;
    child->setMinimumSize(20, 10);
    layout->addWidget(child);
    // The qualified call bypasses the override and confirms what the layout alone asks for. It
    // matches the child's minimum because the margins are zero.
    QCOMPARE(window.QWidget::minimumSizeHint(), QSize(20, 10));
    QCOMPARE(window.minimumSizeHint(), QSize(20, 16));
}

QTEST_MAIN(TestHmiWindow)
#include "tst_qhmiwindow.moc"
