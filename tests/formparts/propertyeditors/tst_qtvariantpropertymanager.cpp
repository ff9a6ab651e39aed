// The variant property manager: its type table, values and attributes by
// type id, the forwarding of the typed managers' signals and the mirrored
// sub-properties of composite kinds.

#include "qtvariantproperty.h"
#include "variantlog.h"

#include <QtGui/QPixmap>
#include <QtTest/QtTest>

namespace {

using Attributes = QList<std::pair<QString, int>>;

// The enumeration tests need a filled icon map to begin with, so that clearing it is a real
// change.
QIcon someIcon()
{
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// The names keep the order of the list, so comparing them checks the order of the sub-properties
// as well as their presence.
QStringList names(const QList<QtProperty *> &properties)
{
    QStringList out;
    for (QtProperty *p : properties)
        out << p->propertyName();
    return out;
}

// A manager that adds a type of its own, as the designer's manager does,
// and fills new integer properties after the base made their typed property.
class ExtendedManager : public QtVariantPropertyManager
{
public:
    // The base class refuses this type, as unsupportedTypes() checks, so a property of it can
    // exist only through the overrides below.
    static constexpr int ownType = QMetaType::QByteArray;

    // addProperty() makes nothing for a type that is not supported, so the added type has to be
    // accepted here before a property of it can be created. Other types are passed on to the base.
    bool isPropertyTypeSupported(int propertyType) const override
    {
        return propertyType == ownType || QtVariantPropertyManager::isPropertyTypeSupported(propertyType);
    }
    // Overriding this overload hides the base's valueType() that takes a property. The using
    // declaration after it makes that one callable again.
    int valueType(int propertyType) const override
    {
        return propertyType == ownType ? int(QMetaType::QByteArray) : QtVariantPropertyManager::valueType(propertyType);
    }
    using QtVariantPropertyManager::valueType;

protected:
    void initializeProperty(QtProperty *property) override
    {
        // The type is noted before the base call to show that an override can already ask for it
        // at this point.
        typeSeenBeforeBase = propertyType(property);
        // The base call creates the typed property that holds the value, so it has to come before
        // setValue(). In the other order there would be nothing to store 42 in.
        QtVariantPropertyManager::initializeProperty(property);
        if (propertyType(property) == QMetaType::Int)
            variantProperty(property)->setValue(42);
    }

public:
    // Each new property overwrites this, so it has to be read before the next one is added. Zero
    // means that no property has been initialized yet.
    int typeSeenBeforeBase = 0;
};

} // namespace

// Tests of signal order attach a SignalLog to the manager and compare its text entries: "value p
// 12" for a new value, "changed p" for a property change and "attr p maximum 5" for an attribute.
// Names such as X or Width in the entries belong to sub-properties.
class tst_QtVariantPropertyManager : public QObject
{
    Q_OBJECT
private slots:
    void typeTable_data();
    void typeTable();
    void unsupportedTypes();
    void groupHasNoValue();
    void valueTextsComeFromTheTypedProperties_data();
    void valueTextsComeFromTheTypedProperties();
    void setValue_data();
    void setValue();
    void setAttribute_data();
    void setAttribute();
    void rangeChangeReportsBothBoundsThenValue();
    void compositeMirrorsSubProperties();
    void flagNamesRebuildMirrors();
    void removalOfANonChildKeepsTheMirror();
    void deletingAPropertyDeletesItsTypedProperty();
    void managersShareTheLinkMap();
    void subclassAddsTypesAndFillsProperties();
};

// The attributes of a row are listed in alphabetical order, because typeTable() compares them with
// manager.attributes() as an ordered list.
void tst_QtVariantPropertyManager::typeTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("valueType");
    QTest::addColumn<Attributes>("attributes");

    // The test data stream checks each value against the type of its column, so the enum constants
    // are turned into int here and by the casts in the rows.
    const int Int = QMetaType::Int;
    const int Double = QMetaType::Double;
    const int List = QMetaType::QStringList;
    const Attributes range{{QStringLiteral("maximum"), Int}, {QStringLiteral("minimum"), Int}};
    QTest::newRow("int") << Int << Int << (range + Attributes{{QStringLiteral("singleStep"), Int}});
    QTest::newRow("double") << Double << Double
                            << Attributes{{QStringLiteral("decimals"), Int},
                                          {QStringLiteral("maximum"), Double},
                                          {QStringLiteral("minimum"), Double},
                                          {QStringLiteral("singleStep"), Double}};
    QTest::newRow("bool") << int(QMetaType::Bool) << int(QMetaType::Bool) << Attributes();
    QTest::newRow("string") << int(QMetaType::QString) << int(QMetaType::QString)
                            << Attributes{{QStringLiteral("regExp"), QMetaType::QRegularExpression}};
    QTest::newRow("date") << int(QMetaType::QDate) << int(QMetaType::QDate)
                          << Attributes{{QStringLiteral("maximum"), QMetaType::QDate},
                                        {QStringLiteral("minimum"), QMetaType::QDate}};
    QTest::newRow("time") << int(QMetaType::QTime) << int(QMetaType::QTime) << Attributes();
    QTest::newRow("datetime") << int(QMetaType::QDateTime) << int(QMetaType::QDateTime) << Attributes();
    QTest::newRow("keysequence") << int(QMetaType::QKeySequence) << int(QMetaType::QKeySequence) << Attributes();
    QTest::newRow("char") << int(QMetaType::QChar) << int(QMetaType::QChar) << Attributes();
    QTest::newRow("locale") << int(QMetaType::QLocale) << int(QMetaType::QLocale) << Attributes();
    QTest::newRow("point") << int(QMetaType::QPoint) << int(QMetaType::QPoint) << Attributes();
    QTest::newRow("pointf") << int(QMetaType::QPointF) << int(QMetaType::QPointF)
                            << Attributes{{QStringLiteral("decimals"), Int}};
    QTest::newRow("size") << int(QMetaType::QSize) << int(QMetaType::QSize)
                          << Attributes{{QStringLiteral("maximum"), QMetaType::QSize},
                                        {QStringLiteral("minimum"), QMetaType::QSize}};
    QTest::newRow("sizef") << int(QMetaType::QSizeF) << int(QMetaType::QSizeF)
                           << Attributes{{QStringLiteral("decimals"), Int},
                                         {QStringLiteral("maximum"), QMetaType::QSizeF},
                                         {QStringLiteral("minimum"), QMetaType::QSizeF}};
    QTest::newRow("rect") << int(QMetaType::QRect) << int(QMetaType::QRect)
                          << Attributes{{QStringLiteral("constraint"), QMetaType::QRect}};
    QTest::newRow("rectf") << int(QMetaType::QRectF) << int(QMetaType::QRectF)
                           << Attributes{{QStringLiteral("constraint"), QMetaType::QRectF},
                                         {QStringLiteral("decimals"), Int}};
    QTest::newRow("color") << int(QMetaType::QColor) << int(QMetaType::QColor) << Attributes();
    // An enumeration has a type id of its own, but its value is a plain int, the index of the
    // chosen name.
    QTest::newRow("enum") << QtVariantPropertyManager::enumTypeId() << Int
                          << Attributes{{QStringLiteral("enumIcons"), QtVariantPropertyManager::iconMapTypeId()},
                                        {QStringLiteral("enumNames"), List}};
    QTest::newRow("sizepolicy") << int(QMetaType::QSizePolicy) << int(QMetaType::QSizePolicy) << Attributes();
    QTest::newRow("font") << int(QMetaType::QFont) << int(QMetaType::QFont) << Attributes();
    QTest::newRow("cursor") << int(QMetaType::QCursor) << int(QMetaType::QCursor) << Attributes();
    // The value is an int with one bit for each flag name, the first name being the lowest bit.
    QTest::newRow("flag") << QtVariantPropertyManager::flagTypeId() << Int
                          << Attributes{{QStringLiteral("flagNames"), List}};
    // The value type is UnknownType, which is 0. That is also the user type of an invalid
    // QVariant, so the group passes the same value check in typeTable() as the other kinds.
    QTest::newRow("group") << QtVariantPropertyManager::groupTypeId() << int(QMetaType::UnknownType) << Attributes();
    QTest::newRow("displayfield") << QtVariantPropertyManager::displayFieldTypeId() << List
                                  << Attributes{{QStringLiteral("displayField"), List},
                                                {QStringLiteral("displayFieldKind"), Int}};
}

void tst_QtVariantPropertyManager::typeTable()
{
    QFETCH(int, type);
    QFETCH(int, valueType);
    QFETCH(Attributes, attributes);

    QtVariantPropertyManager manager;
    QVERIFY(manager.isPropertyTypeSupported(type));
    QCOMPARE(manager.valueType(type), valueType);
    QStringList attributeNames;
    for (const auto &attribute : attributes) {
        attributeNames << attribute.first;
        QCOMPARE(manager.attributeType(type, attribute.first), attribute.second);
    }
    QCOMPARE(manager.attributes(type), attributeNames);
    // An unknown attribute name gives 0, which callers can tell from a real attribute because no
    // attribute in the table has that type.
    QCOMPARE(manager.attributeType(type, QStringLiteral("noSuchAttribute")), 0);

    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("p"));
    QVERIFY(p);
    QCOMPARE(p->propertyName(), QStringLiteral("p"));
    QCOMPARE(p->propertyType(), type);
    QCOMPARE(p->valueType(), valueType);
    // Looking up a variant property through the manager has to give back the very same object and
    // not a second wrapper.
    QCOMPARE(manager.variantProperty(p), p);
    // A new property already holds a value of its declared type before anything is set. For a
    // group both sides are 0.
    QCOMPARE(p->value().userType(), valueType);
    // Every attribute must have a valid default, so a listed attribute can be read without being
    // set first.
    for (const auto &attribute : attributes)
        QVERIFY2(p->attributeValue(attribute.first).isValid(), qPrintable(attribute.first));
}

void tst_QtVariantPropertyManager::unsupportedTypes()
{
    QtVariantPropertyManager manager;
    // There is one typed manager for each of the 24 rows of typeTable_data(). The search takes
    // direct children only, so managers nested inside the typed ones do not count, and a new kind
    // of property changes this number.
    QCOMPARE(manager.findChildren<QtAbstractPropertyManager *>(QString(), Qt::FindDirectChildrenOnly).size(), 24);
    // Registering the type gives it a real id, so the loop covers an id that Qt knows but the
    // manager does not support, next to 0 and a built-in type.
    const int unknownUserType = qRegisterMetaType<QtGroupPropertyType *>();
    for (int type : {0, int(QMetaType::QByteArray), unknownUserType}) {
        QVERIFY(!manager.isPropertyTypeSupported(type));
        QVERIFY(!manager.addProperty(type, QStringLiteral("x")));
        QCOMPARE(manager.valueType(type), 0);
        QVERIFY(manager.attributes(type).isEmpty());
    }
    // A refused addProperty() must leave nothing behind, so the manager's set of properties is
    // still empty after three attempts.
    QVERIFY(manager.properties().isEmpty());

    // The base's addProperty with a name alone makes nothing here.
    QtAbstractPropertyManager *base = &manager;
    QVERIFY(!base->addProperty(QStringLiteral("plain")));

    // Questions about a property of another manager get neutral answers.
    QtIntPropertyManager other;
    // This property belongs to a typed manager with no connection to the variant manager, so none
    // of the lookups below can find it. They must answer with 0, null or an invalid variant.
    QtProperty *foreign = other.addProperty(QStringLiteral("foreign"));
    QCOMPARE(manager.propertyType(foreign), 0);
    QCOMPARE(manager.valueType(foreign), 0);
    QVERIFY(!manager.variantProperty(foreign));
    QVERIFY(!manager.value(foreign).isValid());
    QVERIFY(!manager.attributeValue(foreign, QStringLiteral("minimum")).isValid());
}

void tst_QtVariantPropertyManager::groupHasNoValue()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("g"));
    QVERIFY(group);
    QVERIFY(!group->hasValue());
    QVERIFY(!group->value().isValid());
    QVERIFY(group->valueText().isEmpty());
    // The log is attached after the group was created, so an entry could come only from the two
    // setValue() calls. Both a number and a text have to be ignored without a signal.
    SignalLog log;
    recordVariantManager(log, &manager);
    group->setValue(5);
    group->setValue(QStringLiteral("text"));
    QVERIFY(log.entries().isEmpty());

    // An integer in the same manager shows the contrast: it has a value at once, and its text is
    // that of the default 0.
    QtVariantProperty *number = manager.addProperty(QMetaType::Int, QStringLiteral("n"));
    QVERIFY(number->hasValue());
    QCOMPARE(number->valueText(), QStringLiteral("0"));
}

void tst_QtVariantPropertyManager::valueTextsComeFromTheTypedProperties_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("int") << int(QMetaType::Int) << QVariant(5) << "5" << false;
    // The boolean is the one row with an icon. Its text is the word "True" and not the number.
    QTest::newRow("bool") << int(QMetaType::Bool) << QVariant(true) << "True" << true;
    // The text is the name at the index, so 1 gives "second".
    QTest::newRow("enum") << QtVariantPropertyManager::enumTypeId() << QVariant(1) << "second" << false;
    QTest::newRow("display fields") << QtVariantPropertyManager::displayFieldTypeId()
                                    << QVariant(QStringList{"Time", "Message"}) << "Time,Message" << false;
}

void tst_QtVariantPropertyManager::valueTextsComeFromTheTypedProperties()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(bool, hasIcon);

    QtVariantPropertyManager manager;
    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("p"));
    // The names must be set before the value. Setting them puts the index back to 0, so the other
    // order would lose the value 1.
    if (type == QtVariantPropertyManager::enumTypeId())
        p->setAttribute(QStringLiteral("enumNames"), QStringList{"first", "second"});
    p->setValue(value);
    QCOMPARE(p->valueText(), text);
    QCOMPARE(!p->valueIcon().isNull(), hasIcon);
}

// An empty signal list means that the call changed nothing, either because the value was refused
// or because it was already there. The stored column is what the property must hold afterwards.
void tst_QtVariantPropertyManager::setValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expectedSignals");

    const int Int = QMetaType::Int;
    const QStringList none;
    // The text is converted to the property's type before it is stored, and the signal carries the
    // converted value 12.
    QTest::newRow("int from text") << Int << QVariant(7) << QVariant(QStringLiteral("12")) << QVariant(12)
                                   << QStringList{"value p 12", "changed p"};
    // Text that is no number is refused rather than stored as 0.
    QTest::newRow("int from non-number") << Int << QVariant(7) << QVariant(QStringLiteral("abc")) << QVariant(7)
                                         << none;
    QTest::newRow("int unchanged") << Int << QVariant(7) << QVariant(7) << QVariant(7) << none;
    QTest::newRow("invalid variant") << Int << QVariant(7) << QVariant() << QVariant(7) << none;
    // A colour cannot be converted to an int, so the old value 7 stays and nothing is reported.
    QTest::newRow("int from colour") << Int << QVariant(7) << QVariant(QColor(Qt::red)) << QVariant(7) << none;
    // The int 3 is stored as the double 3.0. The log writes it without decimals.
    QTest::newRow("double from int") << int(QMetaType::Double) << QVariant(0.5) << QVariant(3) << QVariant(3.0)
                                     << QStringList{"value p 3", "changed p"};
    // Going from blue (0, 0, 255) to red (255, 0, 0) changes two components, so Red and Blue
    // report while Green and Alpha stay silent. The components come first and the colour itself
    // last.
    QTest::newRow("colour from name") << int(QMetaType::QColor) << QVariant(QColor(Qt::blue))
                                      << QVariant(QStringLiteral("#ff0000")) << QVariant(QColor(Qt::red))
                                      << QStringList{"value Red 255", "changed Red", "value Blue 0", "changed Blue",
                                                     "value p #ff0000", "changed p"};
    // When the whole point is set, the parts report before the point. An edit of a single part
    // gives the opposite order, as compositeMirrorsSubProperties() shows.
    QTest::newRow("point") << int(QMetaType::QPoint) << QVariant(QPoint()) << QVariant(QPoint(3, 4))
                           << QVariant(QPoint(3, 4)) << QStringList{"value X 3", "changed X", "value Y 4",
                                                                    "changed Y", "value p (3,4)", "changed p"};
    const QStringList fields{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("display fields") << QtVariantPropertyManager::displayFieldTypeId() << QVariant(QStringList())
                                    << QVariant(fields) << QVariant(fields)
                                    << QStringList{"value p a,b", "changed p"};
}

void tst_QtVariantPropertyManager::setValue()
{
    QFETCH(int, type);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expectedSignals);

    QtVariantPropertyManager manager;
    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("p"));
    // The initial value is set before the log is attached, so its signals do not appear among the
    // expected ones.
    p->setValue(initial);
    QCOMPARE(p->value(), initial);

    SignalLog log;
    recordVariantManager(log, &manager);
    p->setValue(value);
    QCOMPARE(p->value(), stored);
    QCOMPARE(log.take(), expectedSignals);

    // The slot reaches the same operation.
    QMetaObject::invokeMethod(&manager, "setValue", Q_ARG(QtProperty *, p), Q_ARG(QVariant, initial));
    QCOMPARE(p->value(), initial);
}

// The expected column is what attributeValue() returns after the call. An invalid variant there
// means that the type has no such attribute.
void tst_QtVariantPropertyManager::setAttribute_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QStringList>("expectedSignals");

    const int Int = QMetaType::Int;
    const int Double = QMetaType::Double;
    const QStringList none;
    // A change of one bound reports both, the minimum first, so the unchanged default minimum
    // shows up too. The value 0 lies within the new range and is not reported.
    QTest::newRow("int maximum") << Int << "maximum" << QVariant(5) << QVariant(5)
                                 << QStringList{"attr p minimum -2147483647", "attr p maximum 5"};
    QTest::newRow("int maximum from text") << Int << "maximum" << QVariant(QStringLiteral("9")) << QVariant(9)
                                           << QStringList{"attr p minimum -2147483647", "attr p maximum 9"};
    QTest::newRow("int single step") << Int << "singleStep" << QVariant(3) << QVariant(3)
                                     << QStringList{"attr p singleStep 3"};
    // The name is an attribute of doubles but not of integers, so setting it has no effect and
    // reading it back gives an invalid variant.
    QTest::newRow("int decimals is no attribute") << Int << "decimals" << QVariant(3) << QVariant() << none;
    // An invalid variant is ignored, so the maximum keeps its default INT_MAX and no signal is
    // sent.
    QTest::newRow("invalid value") << Int << "maximum" << QVariant() << QVariant(INT_MAX) << none;
    QTest::newRow("double decimals") << Double << "decimals" << QVariant(4) << QVariant(4)
                                     << QStringList{"attr p decimals 4"};
    QTest::newRow("double minimum") << Double << "minimum" << QVariant(-1.5) << QVariant(-1.5)
                                    << QStringList{"attr p minimum -1.5", "attr p maximum 2147483647"};
    QTest::newRow("string pattern") << int(QMetaType::QString) << "regExp"
                                    << QVariant(QRegularExpression(QStringLiteral("[a-z]+")))
                                    << QVariant(QRegularExpression(QStringLiteral("[a-z]+")))
                                    << QStringList{"attr p regExp [a-z]+"};
    QTest::newRow("date maximum") << int(QMetaType::QDate) << "maximum" << QVariant(QDate(2030, 1, 2))
                                  << QVariant(QDate(2030, 1, 2))
                                  << QStringList{"attr p minimum 1752-09-14", "attr p maximum 2030-01-02"};
    QTest::newRow("pointf decimals") << int(QMetaType::QPointF) << "decimals" << QVariant(1) << QVariant(1)
                                     << QStringList{"attr p decimals 1"};
    // The minimum lifts the size from 0x0 to 2x3. The size reports its own range first; then Width
    // reports its range and its new value 2, Height does the same with 3, and the new value of the
    // size comes last.
    QTest::newRow("size minimum") << int(QMetaType::QSize) << "minimum" << QVariant(QSize(2, 3))
                                  << QVariant(QSize(2, 3))
                                  << QStringList{"attr p minimum 2x3", "attr p maximum 2147483647x2147483647",
                                                 "attr Width minimum 2", "attr Width maximum 2147483647",
                                                 "value Width 2", "changed Width",
                                                 "attr Height minimum 3", "attr Height maximum 2147483647",
                                                 "value Height 3", "changed Height", "value p 2x3", "changed p"};
    // The constraint becomes a range for each part: X and Y run from 0 to 10, and so do Width and
    // Height. The rectangle already lies inside, so no value changes.
    QTest::newRow("rect constraint") << int(QMetaType::QRect) << "constraint" << QVariant(QRect(0, 0, 10, 10))
                                     << QVariant(QRect(0, 0, 10, 10))
                                     << QStringList{"attr p constraint (0,0 10x10)", "attr X minimum 0",
                                                    "attr X maximum 10", "attr Y minimum 0", "attr Y maximum 10",
                                                    "attr Width minimum 0", "attr Width maximum 10",
                                                    "attr Height minimum 0", "attr Height maximum 10"};
    // New names also put the index at the first name, so a value of 0 is reported after the
    // attribute.
    QTest::newRow("enum names") << QtVariantPropertyManager::enumTypeId() << "enumNames"
                                << QVariant(QStringList{"a", "b"}) << QVariant(QStringList{"a", "b"})
                                << QStringList{"attr p enumNames a,b", "value p 0", "changed p"};
    // The test gives the enumeration one icon beforehand. Text is not an icon map, but it leads to
    // an empty one, so the icon is removed and the log shows a count of 0.
    QTest::newRow("enum icons from text clear them") << QtVariantPropertyManager::enumTypeId() << "enumIcons"
                                                     << QVariant(QStringLiteral("none"))
                                                     << QVariant::fromValue(QtIconMap())
                                                     << QStringList{"attr p enumIcons icons:0"};
    // Unlike text, a value of an unrelated registered type is ignored: the icon under key 0 stays
    // and no signal is sent.
    QTest::newRow("enum icons of another registered type")
        << QtVariantPropertyManager::enumTypeId() << "enumIcons" << QVariant::fromValue(QtGroupPropertyType())
        << QVariant::fromValue(QtIconMap{{0, someIcon()}}) << none;
    // Setting the names first creates the sub-property x, whose change is reported before the
    // attribute. The value 0 of the flag property follows.
    QTest::newRow("flag names") << QtVariantPropertyManager::flagTypeId() << "flagNames"
                                << QVariant(QStringList{"x"}) << QVariant(QStringList{"x"})
                                << QStringList{"changed x", "attr p flagNames x", "value p 0", "changed p"};
    // New available fields also lead to a report of the chosen fields. That list is empty, so the
    // entry ends after the name.
    QTest::newRow("available fields") << QtVariantPropertyManager::displayFieldTypeId() << "displayField"
                                      << QVariant(QStringList{"f1", "f2"}) << QVariant(QStringList{"f1", "f2"})
                                      << QStringList{"attr p displayField f1,f2", "value p ", "changed p"};
    // The new kind can be read back, but no signal announces it. Code that shows the kind cannot
    // wait for attributeChanged().
    QTest::newRow("field kind is silent") << QtVariantPropertyManager::displayFieldTypeId() << "displayFieldKind"
                                          << QVariant(1) << QVariant(1) << none;
    QTest::newRow("group has no attributes") << QtVariantPropertyManager::groupTypeId() << "maximum" << QVariant(1)
                                             << QVariant() << none;
}

// Each attribute goes to the typed manager behind the property: its answer
// comes back through attributeValue() and its change signal as
// attributeChanged().
void tst_QtVariantPropertyManager::setAttribute()
{
    QFETCH(int, type);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    QFETCH(QStringList, expectedSignals);

    QtVariantPropertyManager manager;
    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("p"));
    // The icon is set before the log is attached, so the rows that clear or keep it start from a
    // map with one entry and the setup does not appear in the log.
    if (type == QtVariantPropertyManager::enumTypeId())
        p->setAttribute(QStringLiteral("enumIcons"), QVariant::fromValue(QtIconMap{{0, someIcon()}}));

    SignalLog log;
    recordVariantManager(log, &manager);
    p->setAttribute(attribute, value);
    const QVariant actual = p->attributeValue(attribute);
    // QIcon has no equality operator, so two icon maps cannot be compared through their variants.
    // Their type and keys are compared instead.
    if (expected.userType() == QtVariantPropertyManager::iconMapTypeId()) {
        QCOMPARE(actual.userType(), QtVariantPropertyManager::iconMapTypeId());
        QCOMPARE(actual.value<QtIconMap>().keys(), expected.value<QtIconMap>().keys());
    } else {
        QCOMPARE(actual, expected);
    }
    QCOMPARE(log.take(), expectedSignals);
}

// The starting value 0 lies below the new minimum 10, so the value has to move up to 10. Both
// bounds are reported before that, and a listener therefore already knows the new range when the
// value arrives.
void tst_QtVariantPropertyManager::rangeChangeReportsBothBoundsThenValue()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *p = manager.addProperty(QMetaType::Int, QStringLiteral("p"));
    // The maximum is set before logging starts. Seeing 99 in the log later shows that the report
    // carries the current other bound and not a default.
    p->setAttribute(QStringLiteral("maximum"), 99);
    SignalLog log;
    recordVariantManager(log, &manager);
    // This goes through the setAttribute() slot by name, while the data-driven test above calls
    // the property's own method.
    QMetaObject::invokeMethod(&manager, "setAttribute", Q_ARG(QtProperty *, p), Q_ARG(QString, "minimum"),
                              Q_ARG(QVariant, 10));
    QCOMPARE(log.take(), (QStringList{"attr p minimum 10", "attr p maximum 99", "value p 10", "changed p"}));
    QCOMPARE(p->value(), QVariant(10));
}

void tst_QtVariantPropertyManager::compositeMirrorsSubProperties()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *point = manager.addProperty(QMetaType::QPoint, QStringLiteral("pos"));
    const QList<QtProperty *> subs = point->subProperties();
    QCOMPARE(names(subs), (QStringList{"X", "Y"}));
    // The sub-properties are variant properties of the same manager and not the typed ones behind
    // them, so they can be read and set like the point itself.
    QtVariantProperty *x = manager.variantProperty(subs.at(0));
    QVERIFY(x);
    QCOMPARE(x->propertyType(), int(QMetaType::Int));
    // The sub-properties count as properties of the manager: the point, X and Y make three.
    QCOMPARE(manager.properties().size(), 3);

    SignalLog log;
    recordVariantManager(log, &manager);
    // Setting X changes the typed coordinate, which updates the typed point, and both changes come
    // back as signals of the variant properties.
    x->setValue(5);
    // In the order the point manager reports them: the point first.
    QCOMPARE(log.take(), (QStringList{"value pos (5,0)", "changed pos", "value X 5", "changed X"}));
    QCOMPARE(point->value(), QVariant(QPoint(5, 0)));

    // Tips come from the typed sub-properties; the font's switches are Bool,
    // its family an enumeration.
    QtVariantProperty *font = manager.addProperty(QMetaType::QFont, QStringLiteral("font"));
    QStringList types;
    // The id of the enumeration type is obtained by a call at run time, so it is replaced by the
    // marker -1 to allow a comparison with fixed text.
    for (QtProperty *sub : font->subProperties())
        types << QString::number(manager.propertyType(sub) == QtVariantPropertyManager::enumTypeId()
                                     ? -1
                                     : manager.propertyType(sub));
    QCOMPARE(types.first(), QStringLiteral("-1"));
    QVERIFY(types.contains(QString::number(QMetaType::Bool)));
}

void tst_QtVariantPropertyManager::flagNamesRebuildMirrors()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *flags = manager.addProperty(QtVariantPropertyManager::flagTypeId(), QStringLiteral("f"));
    flags->setAttribute(QStringLiteral("flagNames"), QStringList{"A", "B"});
    QCOMPARE(names(flags->subProperties()), (QStringList{"A", "B"}));
    // The second name stands for bit 1, so switching it on gives the value 2.
    manager.variantProperty(flags->subProperties().at(1))->setValue(true);
    QCOMPARE(flags->value(), QVariant(2));

    // New names throw away the old sub-properties and their bits. The manager then holds four
    // properties, the flag and its three parts, and the value is back at 0. The third name is bit
    // 2, so switching it on gives 4.
    flags->setAttribute(QStringLiteral("flagNames"), QStringList{"C", "D", "E"});
    QCOMPARE(names(flags->subProperties()), (QStringList{"C", "D", "E"}));
    QCOMPARE(manager.properties().size(), 4);
    QCOMPARE(flags->value(), QVariant(0));
    manager.variantProperty(flags->subProperties().at(2))->setValue(true);
    QCOMPARE(flags->value(), QVariant(4));
}

// Asking a typed composite to remove a property that is not its child
// announces a removal; the mirror of that property must survive it.
void tst_QtVariantPropertyManager::removalOfANonChildKeepsTheMirror()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *a = manager.addProperty(QMetaType::QPoint, QStringLiteral("a"));
    QtVariantProperty *b = manager.addProperty(QMetaType::QPoint, QStringLiteral("b"));
    // The typed properties behind a and b cannot be told apart from outside, so a gets the value
    // (1, 1) while b stays at (0, 0). The loop below uses this to find them.
    a->setValue(QPoint(1, 1));
    auto *points = manager.findChild<QtPointPropertyManager *>();
    QtProperty *internalA = nullptr;
    QtProperty *internalBX = nullptr;
    for (QtProperty *internal : points->properties()) {
        if (points->value(internal) == QPoint(1, 1))
            internalA = internal;
        else
            internalBX = internal->subProperties().at(0);
    }
    QVERIFY(internalA && internalBX);
    // The X of b is not a child of a, so this call must not take anything away from b.
    internalA->removeSubProperty(internalBX);
    QCOMPARE(b->subProperties().size(), 2);
    // A count of two would not show a broken link, so a value is also set through the surviving
    // sub-property: 8 has to arrive in b as (8, 0).
    manager.variantProperty(b->subProperties().at(0))->setValue(8);
    QCOMPARE(b->value(), QVariant(QPoint(8, 0)));
}

void tst_QtVariantPropertyManager::deletingAPropertyDeletesItsTypedProperty()
{
    QtVariantPropertyManager manager;
    QtVariantProperty *point = manager.addProperty(QMetaType::QPoint, QStringLiteral("pos"));
    QtVariantProperty *other = manager.addProperty(QMetaType::Int, QStringLiteral("other"));
    auto *points = manager.findChild<QtPointPropertyManager *>();
    QCOMPARE(points->properties().size(), 1);
    // The coordinates of the typed point are kept in a separate integer manager inside the point
    // manager, so both have to be checked before and after the deletion.
    QCOMPARE(points->subIntPropertyManager()->properties().size(), 2);

    // Deleting the variant point must also remove the typed point, its two typed coordinates and
    // the X and Y of the variant manager. One property is left, and it must still accept a value.
    delete point;
    QVERIFY(points->properties().isEmpty());
    QVERIFY(points->subIntPropertyManager()->properties().isEmpty());
    QCOMPARE(manager.properties().size(), 1);
    other->setValue(3);
    QCOMPARE(other->value(), QVariant(3));

    // A mirror deleted on its own takes its typed sub-property along.
    QtVariantProperty *size = manager.addProperty(QMetaType::QSize, QStringLiteral("size"));
    // With Width gone, the size as a whole must still work: (4, 5) is stored in full although
    // Height is the only part left to show it.
    delete size->subProperties().at(0);
    QCOMPARE(names(size->subProperties()), QStringList{"Height"});
    size->setValue(QSize(4, 5));
    QCOMPARE(size->value(), QVariant(QSize(4, 5)));
}

void tst_QtVariantPropertyManager::managersShareTheLinkMap()
{
    // The manager is on the heap so that it can be deleted while the second one and its property
    // are still in use.
    auto *first = new QtVariantPropertyManager;
    QtVariantPropertyManager second;
    QtVariantProperty *p = second.addProperty(QMetaType::Int, QStringLiteral("p"));
    // The first manager gets a property with parts of its own, so its destruction below has links
    // to remove and could disturb those of the second.
    first->addProperty(QMetaType::QPoint, QStringLiteral("q"));
    p->setValue(6);

    // The value of a property can be read through either manager, because the lookup goes through
    // links they share. The type, the attributes and setValue() stay with the manager that owns
    // the property, so the 9 set through the first one is ignored and 6 remains.
    QCOMPARE(first->value(p), QVariant(6));
    QCOMPARE(first->propertyType(p), 0);
    QVERIFY(!first->attributeValue(p, QStringLiteral("maximum")).isValid());
    first->setValue(p, 9);
    QCOMPARE(p->value(), QVariant(6));

    // Deleting the first manager may remove its own links only. The property of the second must
    // still find its typed property and store 7.
    delete first;
    p->setValue(7);
    QCOMPARE(p->value(), QVariant(7));
}

// This covers both uses of a derived manager: adding a type the base does not know and giving new
// properties a starting value.
void tst_QtVariantPropertyManager::subclassAddsTypesAndFillsProperties()
{
    ExtendedManager manager;
    QtVariantProperty *own = manager.addProperty(ExtendedManager::ownType, QStringLiteral("own"));
    QVERIFY(own);
    QCOMPARE(manager.typeSeenBeforeBase, int(ExtendedManager::ownType));
    QCOMPARE(own->propertyType(), int(ExtendedManager::ownType));
    // The base has no typed manager for the added type, so the property exists and knows its type
    // but holds no value. Setting one is ignored too; a derived class that wants values for its
    // type has to store them itself.
    QVERIFY(!own->value().isValid());
    QVERIFY(own->valueText().isEmpty());
    own->setValue(QByteArray("x"));
    QVERIFY(!own->value().isValid());

    QtVariantProperty *number = manager.addProperty(QMetaType::Int, QStringLiteral("n"));
    // The 42 comes from the override of initializeProperty(), which runs inside addProperty(), so
    // the caller never sees the default 0.
    QCOMPARE(number->value(), QVariant(42));
}

QTEST_MAIN(tst_QtVariantPropertyManager)
#include "tst_qtvariantpropertymanager.moc"
