/*
 * Covers saving gradients as XML and reading them back, through strings and files, and turning one
 * gradient into style sheet text. A round trip goes from one manager through the XML into another,
 * whose old entries are removed first. The reader fills gaps with defaults, while text that is not
 * XML leaves the store empty. Reading from a file adds a fallback to the built-in set of 19,
 * reported as success for an absent file and as failure for a broken one. Numbers are written with
 * six significant digits, so the sample gradients use short values that survive the trip exactly.
 */
#include <QtTest>
#include <QDomDocument>
#include <QTemporaryDir>

#include "qtgradientmanager.h"
#include "qtgradientutils.h"

// Lets a QGradient travel through QVariant as a column of test data, which addColumn and QFETCH
// need.
Q_DECLARE_METATYPE(QGradient)

namespace {

// Returning the base type loses nothing, because Qt's gradient classes keep their geometry in
// QGradient. The three samples together use all three spreads and three different coordinate
// modes.
QGradient linearGradient()
{
    QLinearGradient g(0.1, 0.25, 0.75, 1);
    g.setSpread(QGradient::ReflectSpread);
    g.setCoordinateMode(QGradient::LogicalMode);
    // Four different channel values expose a swapped channel. documentShape relies on them as
    // well.
    g.setColorAt(0, QColor(1, 2, 3, 4));
    g.setColorAt(0.5, QColor(10, 20, 30));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    return g;
}

QGradient radialGradient()
{
    // All five numbers differ, and the focal point is not the centre, so a mixed up coordinate
    // cannot go unnoticed.
    QRadialGradient g(QPointF(0.5, 0.4), 0.3, QPointF(0.375, 0.25));
    g.setSpread(QGradient::RepeatSpread);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    // The stops do not reach 0 or 1, so a reader that added end stops of its own would fail the
    // comparison.
    g.setColorAt(0.125, Qt::red);
    g.setColorAt(0.875, QColor(0, 0, 255, 128));
    return g;
}

QGradient conicalGradient()
{
    QConicalGradient g(0.25, 0.75, 135);
    g.setCoordinateMode(QGradient::StretchToDeviceMode);
    g.setColorAt(0.3, Qt::green);
    return g;
}

// The single attributes are compared first, so that a failure points to the one that differs. The
// final equality then covers the geometry. A failed check leaves only this helper, and the calling
// test goes on.
void compareGradients(const QGradient &actual, const QGradient &expected)
{
    QCOMPARE(actual.type(), expected.type());
    QCOMPARE(actual.spread(), expected.spread());
    QCOMPARE(actual.coordinateMode(), expected.coordinateMode());
    QCOMPARE(actual.stops(), expected.stops());
    QVERIFY(actual == expected); // geometry of the type
}

// Goes from the root to its first gradient and on to that gradient's data. Text that does not
// parse gives a null element, whose type attribute reads as empty, so the caller's check of the
// type fails.
QDomElement firstGradientData(const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QDomElement();
    return doc.documentElement().firstChildElement().firstChildElement();
}

} // namespace

class tst_QtGradientUtils : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void documentShape();
    void noGradientType();
    void lenientReader();
    void notXmlEmptiesStore();
    void builtInSet();
    void userFileSavedAtomicallyIntoNewFolder();
    void brokenUserFileFallsBack();
    void styleSheet_data();
    void styleSheet();
    void styleSheetUnsupportedType();
};

void tst_QtGradientUtils::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QGradient>("gradient");

    QTest::newRow("linear") << "Linear" << linearGradient();
    QTest::newRow("radial") << "Radial" << radialGradient();
    QTest::newRow("conical") << "Conical" << conicalGradient();
    // The name mixes letters outside ASCII with the characters that XML has to escape.
    QTest::newRow("non-ascii name") << QString::fromUtf8("Grün – 渐变 <&\">") << linearGradient();
    // A null name comes back from the XML as an empty one. QString treats the two as equal, so the
    // key comparison and the lookup still work.
    QTest::newRow("empty name") << QString() << radialGradient();
}

void tst_QtGradientUtils::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QGradient, gradient);

    QtGradientManager source;
    source.addGradient(name, gradient);
    source.addGradient("zz other", conicalGradient());
    const QString xml = QtGradientUtils::saveGradientsToXml(&source);

    QtGradientManager target;
    // Restoring replaces the content and does not merge it. The stale entry accounts for the
    // single removal signal and must be missing from the keys afterwards.
    target.addGradient("stale", linearGradient());
    QSignalSpy removed(&target, &QtGradientManager::gradientRemoved);
    QtGradientUtils::restoreGradientsFromXml(&target, xml);
    QCOMPARE(removed.size(), 1);

    const auto restored = target.gradients();
    QCOMPARE(restored.keys(), source.gradients().keys());
    compareGradients(restored.value(name), gradient);
    compareGradients(restored.value("zz other"), conicalGradient());
}

void tst_QtGradientUtils::documentShape()
{
    QtGradientManager store;
    // Added in reverse, so that finding a first in the document shows sorting and not the order of
    // the calls.
    store.addGradient("b", radialGradient());
    store.addGradient("a", linearGradient());
    const QString xml = QtGradientUtils::saveGradientsToXml(&store);
    QVERIFY(xml.startsWith("<gradients>"));
    QVERIFY(xml.contains("\n <gradient "));

    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const QDomElement first = doc.documentElement().firstChildElement();
    QCOMPARE(first.tagName(), QString("gradient"));
    QCOMPARE(first.attribute("name"), QString("a")); // map order
    const QDomElement data = first.firstChildElement();
    QCOMPARE(data.tagName(), QString("gradientData"));
    QCOMPARE(data.attribute("type"), QString("LinearGradient"));
    QCOMPARE(data.attribute("spread"), QString("ReflectSpread"));
    QCOMPARE(data.attribute("coordinateMode"), QString("LogicalMode"));
    // The shortest form is written: 0.1 without the digits of its binary approximation, and 1
    // without a decimal point.
    QCOMPARE(data.attribute("startX"), QString("0.1"));
    QCOMPARE(data.attribute("endY"), QString("1"));
    // Only the geometry of the gradient's own type is written, and a linear gradient has no
    // centre.
    QVERIFY(!data.hasAttribute("centerX"));
    const QDomElement stop = data.firstChildElement();
    QCOMPARE(stop.tagName(), QString("stopData"));
    QCOMPARE(stop.attribute("position"), QString("0"));
    const QDomElement color = stop.firstChildElement();
    QCOMPARE(color.tagName(), QString("colorData"));
    // Joining the channels checks all four at once: 1, 2, 3 and 4 give 1234.
    QCOMPARE(color.attribute("r") + color.attribute("g") + color.attribute("b") + color.attribute("a"),
             QString("1234"));
}

void tst_QtGradientUtils::noGradientType()
{
    // A bare QGradient has a type but no geometry, so the document may carry no coordinates.
    QGradient none; // type none
    QGradientStops stops{{0.2, Qt::red}, {0.9, Qt::blue}};
    none.setStops(stops);
    none.setSpread(QGradient::RepeatSpread);
    none.setCoordinateMode(QGradient::ObjectBoundingMode);
    QtGradientManager store;
    store.addGradient("none", none);

    const QString xml = QtGradientUtils::saveGradientsToXml(&store);
    const QDomElement data = firstGradientData(xml);
    QCOMPARE(data.attribute("type"), QString("NoGradient"));
    for (const char *geometry : {"startX", "endX", "centerX", "radius", "angle"})
        QVERIFY2(!data.hasAttribute(geometry), geometry);

    // The same manager is source and target. That works because the text is complete before
    // restoring empties the store.
    QtGradientUtils::restoreGradientsFromXml(&store, xml);
    // There is no class to rebuild for this type, so a default linear gradient from 0,0 to 1,1
    // comes back. The type is therefore not kept, but the stops, the spread and the coordinate
    // mode are.
    QGradient expected = QLinearGradient();
    expected.setStops(stops);
    expected.setSpread(QGradient::RepeatSpread);
    expected.setCoordinateMode(QGradient::ObjectBoundingMode);
    compareGradients(store.gradients().value("none"), expected);
}

void tst_QtGradientUtils::lenientReader()
{
    // Puts many faults into one document: foreign element names, unknown enum words, a number that
    // does not parse, absent attributes, a repeated name and an absent one. The root and the
    // gradient elements are taken by position whatever they are called, while the gradientData
    // name does count.
    const QString xml = QStringLiteral(
        "<anything>"
        " <x name=\"dup\"><gradientData type=\"RadialGradient\" spread=\"Sideways\" coordinateMode=\"Bogus\""
        "   centerX=\"0.5\" centerY=\"oops\" radius=\"0.25\">"
        "   <stopData position=\"0.5\"><colorData r=\"10\" g=\"20\" b=\"30\" a=\"40\"/></stopData>"
        "   <unexpected/>"
        "   <stopData position=\"0.75\"><other/></stopData>"
        "   <stopData position=\"0.8\"/>"
        " </gradientData></x>"
        " <gradient name=\"dup\"><notData type=\"ConicalGradient\"/><gradientData/></gradient>"
        " <gradient><gradientData type=\"LinearGradient\"/></gradient>"
        "</anything>");
    QtGradientManager store;
    QSignalSpy added(&store, &QtGradientManager::gradientAdded);
    QtGradientUtils::restoreGradientsFromXml(&store, xml);
    // Each of the three children of the root yields a gradient, however little of it can be read.
    QCOMPARE(added.size(), 3);
    const auto map = store.gradients();
    // The element without a name is stored under the empty name, and the second dup becomes dup1
    // through the manager's search for a free name.
    QCOMPARE(map.keys(), (QStringList{"", "dup", "dup1"}));

    // The unreadable centerY becomes 0, and so do the absent focal coordinates, while 0.5 and 0.25
    // are read as written.
    QRadialGradient radial(QPointF(0.5, 0), 0.25, QPointF(0, 0));
    // The foreign element counts as a stop without position or colour, so it lands at 0 with an
    // invalid colour. Stops are kept sorted, which puts it ahead of the one at 0.5 that precedes
    // it in the text.
    radial.setColorAt(0, QColor());         // from the foreign element
    radial.setColorAt(0.5, QColor(10, 20, 30, 40));
    radial.setColorAt(0.75, QColor());      // first child is not colorData
    radial.setColorAt(0.8, QColor());       // no child at all
    // Sideways and Bogus match no known word, so the pad spread and the stretch mode take their
    // place.
    radial.setSpread(QGradient::PadSpread);
    radial.setCoordinateMode(QGradient::StretchToDeviceMode);
    compareGradients(map.value("dup"), radial);

    // The first child element is not "gradientData": default linear gradient.
    QGradient plain = QLinearGradient();
    // The gradientData that follows the foreign element is not searched for. The gradient keeps
    // the untouched defaults, including the logical coordinate mode.
    compareGradients(map.value("dup1"), plain);

    // Here gradientData is present but bare, so each absent coordinate reads as 0 and the absent
    // mode as stretch. That differs from dup1, whose end point stays at 1,1.
    QLinearGradient zeros(0, 0, 0, 0);
    zeros.setCoordinateMode(QGradient::StretchToDeviceMode);
    compareGradients(map.value(""), zeros);
}

void tst_QtGradientUtils::notXmlEmptiesStore()
{
    QtGradientManager store;
    store.addGradient("a", linearGradient());
    store.addGradient("b", linearGradient());
    QSignalSpy removed(&store, &QtGradientManager::gradientRemoved);
    QSignalSpy added(&store, &QtGradientManager::gradientAdded);
    QtGradientUtils::restoreGradientsFromXml(&store, "this is <not xml");
    // The old entries go even though nothing can be read in their place, so a caller who still
    // needs them has to keep a copy.
    QCOMPARE(removed.size(), 2);
    QCOMPARE(added.size(), 0);
    QVERIFY(store.gradients().isEmpty());
}

void tst_QtGradientUtils::builtInSet()
{
    QFile file(":/quillsoft/designer/defaultgradients.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Confirms that the resource still has its CR LF line ends, so the restore below also covers
    // them.
    QVERIFY(bytes.contains("\r\n"));
    QtGradientManager store;
    QtGradientUtils::restoreGradientsFromXml(&store, QString::fromUtf8(bytes));
    const auto map = store.gradients();

    // One expected row per built-in gradient. The last field is true when at least one stop has an
    // alpha other than 255.
    struct Entry { const char *name; QGradient::Type type; QGradient::Spread spread; int stops; bool translucent; };
    const Entry table[] = {
        {"BlackWhite", QGradient::LinearGradient, QGradient::PadSpread, 2, false},
        {"Czech", QGradient::ConicalGradient, QGradient::RepeatSpread, 6, false},
        {"Dutch", QGradient::LinearGradient, QGradient::PadSpread, 6, false},
        {"Eye", QGradient::RadialGradient, QGradient::PadSpread, 7, false},
        {"Flare1", QGradient::RadialGradient, QGradient::PadSpread, 9, true},
        {"Flare2", QGradient::RadialGradient, QGradient::PadSpread, 8, true},
        {"Flare3", QGradient::RadialGradient, QGradient::PadSpread, 6, true},
        {"German", QGradient::LinearGradient, QGradient::PadSpread, 6, false},
        {"Golden", QGradient::ConicalGradient, QGradient::PadSpread, 15, false},
        {"Japanese", QGradient::RadialGradient, QGradient::PadSpread, 4, false},
        {"Norwegian", QGradient::LinearGradient, QGradient::RepeatSpread, 10, false},
        {"Pastels", QGradient::LinearGradient, QGradient::PadSpread, 15, false},
        {"Polish", QGradient::LinearGradient, QGradient::PadSpread, 4, false},
        {"Rainbow", QGradient::LinearGradient, QGradient::PadSpread, 7, false},
        {"Sky", QGradient::LinearGradient, QGradient::PadSpread, 8, false},
        {"SunRay", QGradient::ConicalGradient, QGradient::RepeatSpread, 10, true},
        {"Tropical", QGradient::LinearGradient, QGradient::PadSpread, 10, false},
        {"Wave", QGradient::RadialGradient, QGradient::RepeatSpread, 3, true},
        {"Wood", QGradient::LinearGradient, QGradient::PadSpread, 4, true},
    };
    // Equal sizes together with a hit for each name in the table rule out extra entries.
    QCOMPARE(map.size(), int(std::size(table)));
    for (const Entry &e : table) {
        const QString name = QString::fromLatin1(e.name);
        QVERIFY2(map.contains(name), e.name);
        const QGradient g = map.value(name);
        QCOMPARE(g.type(), e.type);
        QCOMPARE(g.spread(), e.spread);
        QCOMPARE(g.coordinateMode(), QGradient::StretchToDeviceMode);
        QCOMPARE(g.stops().size(), e.stops);
        bool translucent = false;
        for (const QGradientStop &stop : g.stops())
            translucent = translucent || stop.second.alpha() != 255;
        QVERIFY2(translucent == e.translucent, e.name);
    }
    // The value is held in a local because the reference below is cast from it. A reference cast
    // from the temporary that value() returns would dangle.
    const QGradient sunRayValue = map.value("SunRay");
    const auto &sunRay = static_cast<const QConicalGradient &>(sunRayValue);
    QCOMPARE(sunRay.center(), QPointF(0, 0));
    QCOMPARE(sunRay.angle(), 135.0);
    const QGradient waveValue = map.value("Wave");
    const auto &wave = static_cast<const QRadialGradient &>(waveValue);
    QCOMPARE(wave.radius(), 0.077);

    // Saving shortens positions to six significant digits.
    QVERIFY(bytes.contains("0.373978669201521"));
    const QString saved = QtGradientUtils::saveGradientsToXml(&store);
    QVERIFY(saved.contains("position=\"0.373979\""));
    QtGradientManager again;
    QtGradientUtils::restoreGradientsFromXml(&again, saved);
    // Only the names are compared. Positions such as 0.373978669201521 came back as 0.373979, so
    // the gradients need not be equal.
    QCOMPARE(again.gradients().keys(), map.keys());
}

void tst_QtGradientUtils::userFileSavedAtomicallyIntoNewFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The .zqdev folder does not exist yet, so saving has to create it.
    const QString path = dir.filePath(".zqdev/gradients.xml");
    QtGradientManager store;
    store.addGradient(QString::fromUtf8("Übergang"), radialGradient());
    QString error;
    QVERIFY2(QtGradientUtils::saveGradientsToFile(&store, path, &error), qPrintable(error));
    QVERIFY(QFile::exists(path));
    // Hidden entries are listed as well, so that a temporary file left over from saving would show
    // up whatever its name.
    QCOMPARE(QDir(dir.filePath(".zqdev")).entryList(QDir::Files | QDir::Hidden), QStringList{"gradients.xml"});

    QtGradientManager restored;
    QVERIFY(QtGradientUtils::restoreGradientsFromFile(&restored, path));
    QCOMPARE(restored.gradients().keys(), QStringList{QString::fromUtf8("Übergang")});

    // A folder that cannot be made fails and leaves nothing behind.
    QFile blocker(dir.filePath("blocker"));
    // A plain file now stands where a folder would be needed, so the folder cannot be created and
    // the save has to report an error.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!QtGradientUtils::saveGradientsToFile(&store, dir.filePath("blocker/gradients.xml"), &error));
    QVERIFY(!error.isEmpty());

    // A missing user file gives the built-in set.
    QVERIFY(QtGradientUtils::restoreGradientsFromFile(&restored, dir.filePath("absent.xml")));
    // The manager already held one gradient. A count of 19 and not 20 shows that the built-in set
    // replaced it.
    QCOMPARE(restored.gradients().size(), 19);
    // The path is returned with the platform's own separators, so the expected ending is converted
    // too.
    QVERIFY(QtGradientUtils::userGradientsPath().endsWith(QDir::toNativeSeparators("/.zqdev/gradients.xml")));
}

void tst_QtGradientUtils::brokenUserFileFallsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gradients.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text stops inside an attribute, so the file exists and opens but does not parse.
    file.write("<gradients><gradient name=\"cut off");
    file.close();
    QtGradientManager store;
    // Has to be set before the call that warns. The test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a gradient document"));
    // False here, unlike for an absent file, lets the caller tell the user that the file was
    // unusable. The store is still filled with the built-in set.
    QVERIFY(!QtGradientUtils::restoreGradientsFromFile(&store, path));
    QCOMPARE(store.gradients().size(), 19);
}

void tst_QtGradientUtils::styleSheet_data()
{
    QTest::addColumn<QGradient>("gradient");
    QTest::addColumn<QString>("text");

    QLinearGradient blackWhite(0, 0, 1, 0);
    blackWhite.setColorAt(0, Qt::black);
    blackWhite.setColorAt(1, Qt::white);
    // The explicit conversion is needed because a value put into a row must have exactly the type
    // of its column.
    QTest::newRow("BlackWhite") << QGradient(blackWhite)
        << "qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgba(0, 0, 0, 255), stop:1 rgba(255, 255, 255, 255))";

    QConicalGradient conical(0.5, 0.5, 90);
    // The spread is set so that its absence from the expected text means something.
    conical.setSpread(QGradient::RepeatSpread);
    conical.setColorAt(0.373978669201521, QColor(1, 2, 3, 4));
    QTest::newRow("conical has no spread") << QGradient(conical)
        << "qconicalgradient(cx:0.5, cy:0.5, angle:90, stop:0.373979 rgba(1, 2, 3, 4))";

    QRadialGradient radial(QPointF(0.5, 0.4), 0.3, QPointF(0.6, 0.45));
    radial.setSpread(QGradient::ReflectSpread);
    radial.setColorAt(1, QColor(9, 8, 7, 6));
    QTest::newRow("radius between centre and focal point") << QGradient(radial)
        << "qradialgradient(spread:reflect, cx:0.5, cy:0.4, radius:0.3, fx:0.6, fy:0.45, stop:1 rgba(9, 8, 7, 6))";

    // Both ends of the six digit format: 0.00001 becomes 1e-05 and 1234567 is rounded to
    // 1.23457e+06.
    QLinearGradient tiny(0.00001, 1234567, 2, 3);
    tiny.setSpread(QGradient::RepeatSpread);
    // Qt::transparent is black with alpha 0, hence four zeros in the text.
    tiny.setColorAt(0.5, Qt::transparent);
    QTest::newRow("six digits") << QGradient(tiny)
        << "qlineargradient(spread:repeat, x1:1e-05, y1:1.23457e+06, x2:2, y2:3, stop:0.5 rgba(0, 0, 0, 0))";
}

void tst_QtGradientUtils::styleSheet()
{
    QFETCH(QGradient, gradient);
    QFETCH(QString, text);
    QCOMPARE(QtGradientUtils::styleSheetText(gradient), text);
}

void tst_QtGradientUtils::styleSheetUnsupportedType()
{
    QGradient none;
    none.setColorAt(0.5, Qt::red);
    // The 3 is the numeric value of QGradient::NoGradient. Two warnings are expected because the
    // parameters and the function name are worked out separately.
    QTest::ignoreMessage(QtWarningMsg, "QtGradientUtils::styleSheetParameters(): gradient type 3 not supported!");
    QTest::ignoreMessage(QtWarningMsg, "QtGradientUtils::styleSheetFillName(): gradient type 3 not supported!");
    // The result is still text: it starts at the bracket because there is no function name, and it
    // lists the spread and the stops without geometry.
    QCOMPARE(QtGradientUtils::styleSheetText(none), QString("(spread:pad, stop:0.5 rgba(255, 0, 0, 255))"));
}

QTEST_MAIN(tst_QtGradientUtils)
#include "tst_qtgradientutils.moc"
