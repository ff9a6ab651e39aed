// The designer property manager on an HMI widget: its own value types and
// their texts, the attributes of text properties, the "Length" of texts
// that can carry a binding, font properties, and the binding dialogs that
// the marker column opens.

#include "propertyeditortestkit.h"

#include "changecolorpropdlg.h"
#include "changenumberpropdlg.h"
#include "changetextpropdlg.h"
#include "designerpropertymanager.h"
#include "propertyeditor.h"
#include "qhmidynproperty.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QFontDatabase>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

using namespace petest;
using qdesigner_internal::ChangeColorPropDlg;
using qdesigner_internal::ChangeNumberPropDlg;
using qdesigner_internal::ChangeTextPropDlg;
using qdesigner_internal::DesignerPropertyManager;
using qdesigner_internal::FontPropertyManager;
using qdesigner_internal::PropertyEditor;

namespace {

// The result of getHmiProperty is dropped, so a lookup that fills nothing in gives a
// default-constructed QHmiProperty. Callers get a copy: a change to it reaches the widget only
// through setHmiProperty, though the copy's dynProperty still names the same binding object as the
// widget does.
QHmiProperty hmiOf(QHmiWidget *widget, const QString &name)
{
    QHmiProperty hmi;
    widget->getHmiProperty(name, hmi);
    return hmi;
}

// The manager alone, reading the widget it is given.
struct ManagerOnWidget
{
    ManagerOnWidget() : manager(nullptr) { manager.setObject(&widget); }

    QtVariantProperty *add(int type, const QString &name) { return manager.addProperty(type, name); }

    // Declared before the manager, so it exists when the constructor passes its address on, and it
    // is destroyed after the manager that points to it. Swapping the two members would break both.
    SampleWidget widget;
    DesignerPropertyManager manager;
};

} // namespace

// Each private slot that does not end in _data is a test, and a _data slot supplies the rows for
// the test of the same name. The value, text and font tests use a bare manager or ManagerOnWidget;
// the binding tests need EditorOnScreen, because dialogs and the dirty flag involve a form window.
// Every test builds its own objects, so none depends on what an earlier one left behind.
class tst_PropEditorManager : public QObject
{
    Q_OBJECT
private slots:
    void typeIds();
    void lengthSubProperty_data();
    void lengthSubProperty();
    void lengthRule_data();
    void lengthRule();
    void valuesOfOwnTypes();
    void valueTexts_data();
    void valueTexts();
    void textAttributes();
    void fontSubProperties();
    void fontMappings();
    void bindingDialogByType_data();
    void bindingDialogByType();
    void colourBindingReplacedOrRemoved();
    void numberBindingEditedInPlace();
    void rejectedBindingChangesNothing();
    void markerOnlyWhereBindingsAreAllowed();
};

void tst_PropEditorManager::typeIds()
{
    const QList<int> ids = { DesignerPropertyManager::hmiEventTypeId(), DesignerPropertyManager::hmiVarTypeId(),
                             DesignerPropertyManager::hmiFileTypeId(), DesignerPropertyManager::displayFieldTypeId() };
    // A set drops duplicates, so a size of 4 proves that no two of the own types share an id. With
    // a shared id the manager could not tell those types apart.
    QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), 4);
    QCOMPARE(QMetaType(ids.at(0)).name(), "DesignerHmiEventPropertyType");
    QCOMPARE(QMetaType(ids.at(1)).name(), "DesignerHmiVarPropertyType");
    QCOMPARE(QMetaType(ids.at(2)).name(), "DesignerHmiFilePropertyType");
    QCOMPARE(QMetaType(ids.at(3)).name(), "DesignerDisplayFieldPropertyType");

    DesignerPropertyManager manager(nullptr);
    for (int id : ids)
        QVERIFY(manager.isPropertyTypeSupported(id));
    // The variable type has an id of its own but stores a plain QString, so the id selects the
    // behaviour and not the storage. For unsigned integers the property type and the value type
    // are the same.
    QCOMPARE(manager.valueType(DesignerPropertyManager::hmiVarTypeId()), int(QMetaType::QString));
    QCOMPARE(manager.valueType(int(QMetaType::UInt)), int(QMetaType::UInt));
    // Looks only at the last two names, so the check does not depend on which attributes come
    // before them in the list.
    QCOMPARE(manager.attributes(QMetaType::QString).mid(manager.attributes(QMetaType::QString).size() - 2),
             QStringList({ QStringLiteral("validationMode"), QStringLiteral("font") }));
    QCOMPARE(manager.attributeType(QMetaType::QString, QStringLiteral("font")), int(QMetaType::QFont));
    QCOMPARE(manager.attributeType(QMetaType::QString, QStringLiteral("validationMode")), int(QMetaType::Int));
    // A type without attributes gives an empty list, not an error.
    QCOMPARE(manager.attributes(QMetaType::QJsonObject), QStringList());
}

void tst_PropEditorManager::lengthSubProperty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hasLength");

    // Whether a length is expected depends on both columns: the HMI property of that name must
    // allow a binding, and the type must be one that can have a length. The last row has a
    // suitable type but a name the sample widget lacks, so the type alone is not enough.
    QTest::newRow("text with binding") << "hmi_text" << int(QMetaType::QString) << true;
    QTest::newRow("text without binding") << "hmi_label" << int(QMetaType::QString) << false;
    QTest::newRow("variable with binding") << "hmi_var" << DesignerPropertyManager::hmiVarTypeId() << true;
    QTest::newRow("file without binding") << "hmi_file" << DesignerPropertyManager::hmiFileTypeId() << false;
    QTest::newRow("event never") << "hmi_click" << DesignerPropertyManager::hmiEventTypeId() << false;
    QTest::newRow("no such property") << "hmi_nothing" << int(QMetaType::QString) << false;
}

void tst_PropEditorManager::lengthSubProperty()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(bool, hasLength);

    ManagerOnWidget m;
    // Events would get a length if the flag alone decided.
    QHmiProperty click = hmiOf(&m.widget, QStringLiteral("click"));
    // Set before the property is added, so the manager finds the flag already on. The event row
    // then gets no length because of its type, not because the flag is missing.
    click.supportsDynamic = true;
    m.widget.setHmiProperty(QStringLiteral("click"), click);

    QtVariantProperty *property = m.add(type, name);
    QVERIFY(property);
    QtProperty *length = m.manager.lengthProperty(property);
    QCOMPARE(length != nullptr, hasLength);
    if (!hasLength) {
        QVERIFY(property->subProperties().isEmpty());
        return;
    }
    // The length is the owner's sole sub-property, and it is the same object that lengthProperty
    // returns.
    QCOMPARE(property->subProperties(), QList<QtProperty *>{ length });
    QCOMPARE(m.manager.propertyType(length), int(QMetaType::Int));
    // The starting value is read from the widget rather than computed from the text.
    QCOMPARE(m.manager.value(length).toInt(), hmiOf(&m.widget, name).length);
    QCOMPARE(m.manager.attributeValue(length, QStringLiteral("minimum")).toInt(), 0);

    // The length goes with its owner.
    QSignalSpy destroyed(&m.manager, &QtAbstractPropertyManager::propertyDestroyed);
    delete property;
    // Two signals: one for the owner and one for its length.
    QCOMPARE(destroyed.size(), 2);
    // The pointer dangles by now. It is only compared with the entries of the list and must not be
    // dereferenced.
    QVERIFY(!m.manager.properties().contains(length));
}

void tst_PropEditorManager::lengthRule_data()
{
    // A row takes one of two routes. With enteredLength at 0 or more, that number is set on the
    // length and newText is ignored; with -1, newText is set on the owner and the length has to
    // follow.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startLength");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("enteredLength");
    QTest::addColumn<int>("expectedLength");

    const QString forty(40, QLatin1Char('x'));
    const QString fifty(50, QLatin1Char('y'));
    // The smallest accepted length is the UTF-8 byte count plus one. "abc" has 3 bytes, so an
    // entered 2 is raised to 4, while 20 is above the minimum and is taken as it is. Zero is a
    // special case: it is not raised to 4 but leaves the 10 in place.
    QTest::newRow("too small is raised") << "abc" << 10 << QString() << 2 << 4;
    QTest::newRow("zero keeps the length") << "abc" << 10 << QString() << 0 << 10;
    QTest::newRow("large enough is taken") << "abc" << 10 << QString() << 20 << 20;
    // Going from 40 to 50 characters needs 50 + 1 = 51, more than the present 41, so the length
    // grows. The next row goes the other way: 41 would do, but 51 stays, since a text change never
    // shortens the length in these rows.
    QTest::newRow("longer text lengthens") << forty << 41 << fifty << -1 << 51;
    QTest::newRow("shorter text keeps") << fifty << 51 << forty << -1 << 51;
    // Three bytes per character in UTF-8.
    QTest::newRow("bytes, not characters") << "ab" << 3 << QString::fromUtf8("\xe6\xb0\xb4\xe6\xb0\xb4") << -1 << 7;
}

// The length is written into the widget at once; a text change writes only
// the length there, the text itself travels through the property command.
void tst_PropEditorManager::lengthRule()
{
    QFETCH(QString, text);
    QFETCH(int, startLength);
    QFETCH(QString, newText);
    QFETCH(int, enteredLength);
    QFETCH(int, expectedLength);

    ManagerOnWidget m;
    // The widget gets its text and length before the property is added, because the length
    // sub-property takes its first value from there.
    QHmiProperty hmi = hmiOf(&m.widget, QStringLiteral("text"));
    hmi.value = text;
    hmi.length = startLength;
    m.widget.setHmiProperty(QStringLiteral("text"), hmi);

    QtVariantProperty *property = m.add(QMetaType::QString, QStringLiteral("hmi_text"));
    // Gives the manager the same text the widget holds. This must not move the length: in each row
    // startLength is already at least the byte count plus one, for example 41 for forty
    // characters, and the comparison below confirms it.
    property->setValue(text);
    auto *length = m.manager.variantProperty(m.manager.lengthProperty(property));
    QVERIFY(length);
    QCOMPARE(length->value().toInt(), startLength);

    if (enteredLength >= 0)
        length->setValue(enteredLength);
    else
        property->setValue(newText);
    QCOMPARE(length->value().toInt(), expectedLength);
    QCOMPARE(hmiOf(&m.widget, QStringLiteral("text")).length, expectedLength);
    // The widget still holds the old text even in the rows that set newText. In the row with fifty
    // characters its length is already 51 while its value is still the forty.
    QCOMPARE(hmiOf(&m.widget, QStringLiteral("text")).value.toString(), text);
}

void tst_PropEditorManager::valuesOfOwnTypes()
{
    ManagerOnWidget m;
    QtVariantProperty *count = m.add(QMetaType::UInt, QStringLiteral("hmi_count"));
    QtVariantProperty *items = m.add(QMetaType::QStringList, QStringLiteral("hmi_items"));
    QtVariantProperty *var = m.add(DesignerPropertyManager::hmiVarTypeId(), QStringLiteral("hmi_var"));
    // Three spies on one manager: the base class's valueChanged, the manager's own valueChanged,
    // which carries an extra third argument, and propertyChanged. The fully qualified names are
    // needed to pick out the two signals that are both called valueChanged.
    QSignalSpy plain(&m.manager, &QtVariantPropertyManager::valueChanged);
    QSignalSpy relayed(&m.manager, &DesignerPropertyManager::valueChanged);
    QSignalSpy changed(&m.manager, &QtAbstractPropertyManager::propertyChanged);

    // The same value is announced again.
    count->setValue(5u);
    count->setValue(5u);
    QCOMPARE(plain.size(), 2);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(relayed.size(), 2);
    // The third argument is the flag that only the manager's own signal has; it is true for a
    // value set directly on the property.
    QCOMPARE(relayed.at(1).at(2).toBool(), true);
    QCOMPARE(count->value(), QVariant(5u));
    // A text that reads as a number is converted, so "12" becomes 12u. "twelve" cannot be
    // converted and leaves the 12 standing instead of turning it into 0.
    count->setValue(QStringLiteral("12"));
    QCOMPARE(count->value(), QVariant(12u));
    count->setValue(QStringLiteral("twelve"));
    QCOMPARE(count->value(), QVariant(12u));

    // A single text becomes a list with one entry.
    items->setValue(QStringLiteral("one"));
    QCOMPARE(items->value().toStringList(), QStringList{ QStringLiteral("one") });

    // Names take a text and nothing else.
    plain.clear();
    // QVariant could turn both a byte array and a number into a string, so refusing them is a
    // stricter rule of this type. A refused value emits no signal and leaves the name empty.
    var->setValue(QByteArray("plant.level"));
    var->setValue(7);
    QCOMPARE(plain.size(), 0);
    QCOMPARE(var->value().toString(), QString());
    var->setValue(QStringLiteral("plant.level"));
    QCOMPARE(plain.size(), 1);
    QCOMPARE(var->value().toString(), QStringLiteral("plant.level"));
}

void tst_PropEditorManager::valueTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("string list") << int(QMetaType::QStringList) << QVariant(QStringList{ "a", "b" }) << "a;b";
    QTest::newRow("empty list") << int(QMetaType::QStringList) << QVariant(QStringList()) << "";
    // 4000000000 lies above the largest signed 32-bit value, 2147483647, so formatting it through
    // an int would show a wrong number.
    QTest::newRow("unsigned") << int(QMetaType::UInt) << QVariant(4000000000u) << "4000000000";
    QTest::newRow("bool shows no text") << int(QMetaType::Bool) << QVariant(true) << "";
    // Read past the C++ escapes: a line break in the script is shown as a backslash and an n, and
    // a backslash is doubled. The doubling keeps a typed backslash distinct from an escaped line
    // break. The text row that follows shows its backslash once, as its default mode does not
    // escape.
    QTest::newRow("event script escapes") << DesignerPropertyManager::hmiEventTypeId()
                                          << QVariant(QStringLiteral("a=1;\nb=\\2;")) << "a=1;\\nb=\\\\2;";
    QTest::newRow("single-line text as it is") << int(QMetaType::QString) << QVariant(QStringLiteral("c:\\x"))
                                               << "c:\\x";
}

void tst_PropEditorManager::valueTexts()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    // The manager has no widget here, so the text can come only from the type and the value.
    DesignerPropertyManager manager(nullptr);
    QtVariantProperty *property = manager.addProperty(type, QStringLiteral("p"));
    property->setValue(value);
    QCOMPARE(property->valueText(), text);
}

void tst_PropEditorManager::textAttributes()
{
    DesignerPropertyManager manager(nullptr);
    QtVariantProperty *text = manager.addProperty(QMetaType::QString, QStringLiteral("t"));
    QtVariantProperty *ratio = manager.addProperty(QMetaType::Double, QStringLiteral("d"));
    QCOMPARE(ratio->attributeValue(QStringLiteral("decimals")).toInt(), 6);
    QCOMPARE(text->attributeValue(QStringLiteral("validationMode")).toInt(), 3);
    QCOMPARE(text->attributeValue(QStringLiteral("font")).value<QFont>(), QApplication::font());

    QSignalSpy attributes(&manager, &QtVariantPropertyManager::attributeChanged);
    // Neither call counts as a change: the text "0" is refused although it could be converted to a
    // number, and 3 is the value already set. The spy therefore stays empty until the integer 0
    // arrives.
    text->setAttribute(QStringLiteral("validationMode"), QStringLiteral("0"));
    text->setAttribute(QStringLiteral("validationMode"), 3);
    QCOMPARE(attributes.size(), 0);
    text->setAttribute(QStringLiteral("validationMode"), 0);
    QCOMPARE(attributes.size(), 1);
    QCOMPARE(attributes.at(0).at(1).toString(), QStringLiteral("validationMode"));
    QCOMPARE(text->valueText(), QString());
    // In mode 0 the line break is shown as a backslash and an n, so the value stays on one line.
    // The tool tip below keeps the real line break.
    text->setValue(QStringLiteral("x\ny"));
    QCOMPARE(text->valueText(), QStringLiteral("x\\ny"));
    // Text properties show their text as their tool tip.
    QCOMPARE(text->toolTip(), QStringLiteral("x\ny"));

    QFont bold = QApplication::font();
    bold.setBold(true);
    // Of these three calls only the second one signals: 5 is not a font, and the third repeats the
    // font just set. With the earlier validationMode change that makes 2 signals in all.
    text->setAttribute(QStringLiteral("font"), 5);
    text->setAttribute(QStringLiteral("font"), QVariant::fromValue(bold));
    text->setAttribute(QStringLiteral("font"), QVariant::fromValue(bold));
    QCOMPARE(attributes.size(), 2);
    QCOMPARE(text->attributeValue(QStringLiteral("font")).value<QFont>(), bold);
}

void tst_PropEditorManager::fontSubProperties()
{
    DesignerPropertyManager manager(nullptr);
    QtVariantProperty *font = manager.addProperty(QMetaType::QFont, QStringLiteral("font"));
    const QList<QtProperty *> subs = font->subProperties();
    // The tests address these by position: 0 is the family, 1 the point size, 2 bold and 7
    // antialiasing. Adding or reordering sub-properties means updating every index used here and
    // in fontMappings.
    QCOMPARE(subs.size(), 8);
    QCOMPARE(subs.at(7)->propertyName(), QStringLiteral("Antialiasing"));
    auto *antialiasing = manager.variantProperty(subs.at(7));
    QCOMPARE(antialiasing->attributeValue(QStringLiteral("enumNames")).toStringList(),
             QStringList({ "PreferDefault", "NoAntialias", "PreferAntialias" }));

    // Only the attributes the font sets are bold.
    QFont value;
    // QFont records in its resolve mask which attributes were set explicitly. Setting only the
    // family and the point size should therefore mark the first two sub-properties and leave the
    // other six plain.
    value.setFamily(QStringLiteral("Sans"));
    value.setPointSize(13);
    font->setValue(value);
    QList<bool> modified;
    for (QtProperty *sub : subs)
        modified.append(sub->isModified());
    QCOMPARE(modified, QList<bool>({ true, true, false, false, false, false, false, false }));

    // Bold reset: the weight is inherited again.
    value.setBold(true);
    font->setValue(value);
    QVERIFY(subs.at(2)->isModified());
    // The reset has to clear the weight's bit in the resolve mask as well as restore the default
    // weight. Putting back the normal weight alone would leave the attribute counted as set, and
    // its sub-property marked as modified. The point size must survive the reset.
    QVERIFY(manager.resetFontSubProperty(subs.at(2)));
    const QFont reset = font->value().value<QFont>();
    QVERIFY(!(reset.resolveMask() & QFont::WeightResolved));
    QCOMPARE(reset.weight(), QFont().weight());
    QVERIFY(!subs.at(2)->isModified());
    QVERIFY(subs.at(1)->isModified());
    // The font property itself is not a sub-property, so there is nothing to reset and the call
    // returns false.
    QVERIFY(!manager.resetFontSubProperty(font));

    // Antialiasing sets the style strategy; the same choice again is no
    // change of the font.
    QSignalSpy relayed(&manager, &DesignerPropertyManager::valueChanged);
    // The value is an index into the enumNames checked above: 1 selects NoAntialias.
    antialiasing->setValue(1);
    QCOMPARE(font->value().value<QFont>().styleStrategy(), QFont::NoAntialias);
    QVERIFY(subs.at(7)->isModified());
    // Drops the signals of the first choice, so that anything recorded afterwards comes from
    // repeating it.
    relayed.clear();
    antialiasing->setValue(1);
    QVERIFY(relayed.isEmpty());
    QFont quality = value;
    // PreferQuality is a valid strategy but has no entry among the three names, so the
    // sub-property falls back to index 0, PreferDefault.
    quality.setStyleStrategy(QFont::PreferQuality);
    font->setValue(quality);
    QCOMPARE(antialiasing->value().toInt(), 0);
}

void tst_PropEditorManager::fontMappings()
{
    QMap<QString, QString> mappings;
    QString error;
    // Without a path argument the function reads its default mapping file, which must hold six
    // entries. The error text is passed on so that a failed load explains itself in the test
    // output.
    QVERIFY2(FontPropertyManager::loadFamilyMappings(mappings, &error), qPrintable(error));
    QCOMPARE(mappings.size(), 6);
    QCOMPARE(mappings.value(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans [Qt Embedded]"));
    QCOMPARE(mappings.value(QStringLiteral("Bitstream Vera Serif")),
             QStringLiteral("Bitstream Vera Serif [Qt Embedded]"));

    // A bad element ends the reading with the mappings read before it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapping.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<fontmappings><mapping><family>A</family><display>A!</display></mapping>"
               "<bogus/></fontmappings>");
    // QFile buffers its writes, so it has to be closed before the loader opens the same path, or
    // the loader could see an incomplete file.
    file.close();
    // The return value is false although the entry for "A" has been read. Callers cannot take a
    // failed load to mean that the map is untouched.
    QVERIFY(!FontPropertyManager::loadFamilyMappings(mappings, &error, path));
    QVERIFY2(error.contains(QStringLiteral("Unexpected element <bogus>.")), qPrintable(error));
    QCOMPARE(mappings.value(QStringLiteral("A")), QStringLiteral("A!"));
    QVERIFY(!FontPropertyManager::loadFamilyMappings(mappings, &error, dir.filePath(QStringLiteral("none.xml"))));
    QVERIFY(error.startsWith(QStringLiteral("Unable to open ")));

    // Mapped families are shown by their display names; the values stay
    // indexes into the font database's list.
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    DesignerPropertyManager manager(nullptr);
    QtVariantProperty *first = manager.addProperty(QMetaType::QFont, QStringLiteral("f1"));
    // Loads the default mappings again, because the failed reads above have worked on the same
    // map. The expected names must rest on the mappings the new manager starts with.
    QVERIFY(FontPropertyManager::loadFamilyMappings(mappings, &error));
    QStringList expected;
    // A family without a mapping keeps its own name. On a machine with none of the mapped fonts,
    // the expected list therefore equals the database's list.
    for (const QString &family : families)
        expected.append(mappings.value(family, family));
    auto familyNames = [&manager](QtVariantProperty *font) {
        return manager.variantProperty(font->subProperties().at(0))
            ->attributeValue(QStringLiteral("enumNames"))
            .toStringList();
    };
    QCOMPARE(familyNames(first), expected);

    // Set before the second property is added, since the check is on the names that property
    // receives. Only the first family has a mapping now, so the list must keep its size and order
    // and differ at index 0 alone; otherwise an index would point to another family.
    manager.fontManager().setFamilyMappings({ { families.constFirst(), QStringLiteral("First [mapped]") } });
    QtVariantProperty *second = manager.addProperty(QMetaType::QFont, QStringLiteral("f2"));
    const QStringList shown = familyNames(second);
    QCOMPARE(shown.size(), families.size());
    QCOMPARE(shown.constFirst(), QStringLiteral("First [mapped]"));
    QCOMPARE(shown.mid(1), families.mid(1));
}

// ---------------------------------------------------------------- bindings

namespace {

struct EditorOnScreen
{
    EditorOnScreen()
    {
        // The order matters: the editor is built on the designer's core and then registered with
        // it, and the sample is selected before the editor is pointed at it. Properties can be
        // looked up by name only once the editor shows the sample.
        designer.openScreen();
        editor = std::make_unique<PropertyEditor>(designer.core.get());
        designer.core->setPropertyEditor(editor.get());
        designer.select(designer.sample);
        editor->setObject(designer.sample);
    }
    // The editor was built on the designer's core, so it must go while the designer still exists.
    // Declaring it after the designer gives the same order; the reset makes it explicit.
    ~EditorOnScreen() { editor.reset(); }

    QtVariantProperty *property(const char *name) { return editor->browserProperty(QLatin1String(name)); }
    DesignerPropertyManager *manager() { return editor->propertyManager(); }

    Designer designer;
    std::unique_ptr<PropertyEditor> editor;
};

} // namespace

void tst_PropEditorManager::bindingDialogByType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("colour") << "hmi_color" << "qdesigner_internal::ChangeColorPropDlg";
    QTest::newRow("text") << "hmi_text" << "qdesigner_internal::ChangeTextPropDlg";
    // A variable name has its own type id but uses the same dialog as a text. In the rows below,
    // doubles, shorts, unsigned values and booleans all share the number dialog.
    QTest::newRow("variable name is a text") << "hmi_var" << "qdesigner_internal::ChangeTextPropDlg";
    QTest::newRow("double") << "hmi_ratio" << "qdesigner_internal::ChangeNumberPropDlg";
    QTest::newRow("short") << "hmi_left" << "qdesigner_internal::ChangeNumberPropDlg";
    QTest::newRow("unsigned") << "hmi_flashspeed" << "qdesigner_internal::ChangeNumberPropDlg";
    QTest::newRow("boolean") << "hmi_visible" << "qdesigner_internal::ChangeNumberPropDlg";
}

void tst_PropEditorManager::bindingDialogByType()
{
    QFETCH(QString, name);
    QFETCH(QString, dialog);

    EditorOnScreen s;
    QtVariantProperty *property = s.editor->browserProperty(name);
    QVERIFY(property);
    QVERIFY(s.manager()->supportsDynamicProperty(property));
    ModalScript script;
    // Registered for plain QDialog so that it handles whichever dialog opens. A wrong dialog then
    // shows up as a differing class name in the comparison. It has to be in place before
    // editDynamicProperty, which runs the dialog modally.
    script.onDialog<QDialog>([](QDialog *d) {
        d->reject();
        return int(QDialog::Rejected);
    });
    s.manager()->editDynamicProperty(property);
    QCOMPARE(script.dialogs, QStringList{ dialog });
    // Opening a dialog and rejecting it must not mark the form as changed.
    QVERIFY(!s.designer.formWindow->dirty);
}

void tst_PropEditorManager::colourBindingReplacedOrRemoved()
{
    EditorOnScreen s;
    QtVariantProperty *color = s.property("hmi_color");
    QVERIFY(s.manager()->isDynamicPropertyEmpty(color));

    ModalScript script;
    script.accept<ChangeColorPropDlg>([](ChangeColorPropDlg *d) {
        d->findChild<QLineEdit *>(QStringLiteral("varExpEdit"))->setText(QStringLiteral("$plant.on"));
    });
    s.manager()->editDynamicProperty(color);
    QHmiProperty hmi = hmiOf(s.designer.sample, QStringLiteral("color"));
    // The cast gives null if the binding is of another class, so it is checked before its fields
    // are read.
    auto *digit = hmi.dynProperty.as<QHmiDynDigitColorProperty>();
    QVERIFY(digit);
    QCOMPARE(digit->type, QStringLiteral("color_digit"));
    QCOMPARE(digit->source, QStringLiteral("$plant.on"));
    // The variable goes into source as typed, while the dialog builds the expression from it. Only
    // its presence is checked here, not its wording.
    QVERIFY(!digit->expression.isEmpty());
    QVERIFY(!s.manager()->isDynamicPropertyEmpty(color));
    QVERIFY(s.designer.formWindow->dirty);

    // A new binding replaces the old one; the old one goes once nothing
    // names it.
    QPointer<QHmiDynProperty> old = hmi.dynProperty.data();
    // This copy also names the old binding and would keep it alive, so it is emptied first. From
    // here on digit must not be used, as its object may go with the replacement.
    hmi = QHmiProperty();
    script.accept<ChangeColorPropDlg>([](ChangeColorPropDlg *d) {
        // With the custom choice the typed text becomes the expression itself, which is why 0xff
        // can be compared exactly further down.
        d->findChild<QRadioButton *>(QStringLiteral("customdRB"))->setChecked(true);
        d->findChild<QLineEdit *>(QStringLiteral("varExpEdit"))->setText(QStringLiteral("0xff"));
    });
    s.manager()->editDynamicProperty(color);
    hmi = hmiOf(s.designer.sample, QStringLiteral("color"));
    QVERIFY(hmi.dynProperty);
    QVERIFY(hmi.dynProperty.data() != old.data());
    QCOMPARE(hmi.dynProperty->expression, QStringLiteral("0xff"));

    // An empty expression confirmed removes the binding.
    script.accept<ChangeColorPropDlg>([](ChangeColorPropDlg *d) {
        d->findChild<QLineEdit *>(QStringLiteral("varExpEdit"))->clear();
    });
    // Clearing the expression raises a question inside the edit call, so the answer has to be
    // queued beforehand.
    script.answer(QMessageBox::Yes);
    s.manager()->editDynamicProperty(color);
    // For a colour the binding object itself is gone, unlike a number, whose object stays with an
    // empty expression.
    QVERIFY(!hmiOf(s.designer.sample, QStringLiteral("color")).dynProperty);
    QVERIFY(s.manager()->isDynamicPropertyEmpty(color));
    QCOMPARE(script.messages, QStringList{ QStringLiteral("Expression is empty,are you sure to delete it?") });
    QCOMPARE(script.unexpected, 0);
}

void tst_PropEditorManager::numberBindingEditedInPlace()
{
    EditorOnScreen s;
    QtVariantProperty *ratio = s.property("hmi_ratio");
    ModalScript script;
    script.accept<ChangeNumberPropDlg>([](ChangeNumberPropDlg *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtExp"))->setText(QStringLiteral("a+1"));
    });
    s.manager()->editDynamicProperty(ratio);
    // The temporary copy is gone after this statement. The raw pointer stays valid because the
    // sample widget still holds the binding.
    QHmiDynProperty *first = hmiOf(s.designer.sample, QStringLiteral("ratio")).dynProperty.data();
    QVERIFY(first);
    QCOMPARE(first->expression, QStringLiteral("a+1"));
    // A number binding carries no type text, whereas the colour binding above is marked
    // color_digit.
    QCOMPARE(first->type, QString());

    // Cleared and confirmed: the same object stays, empty.
    script.accept<ChangeNumberPropDlg>([](ChangeNumberPropDlg *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtExp"))->clear();
    });
    script.answer(QMessageBox::Yes);
    s.manager()->editDynamicProperty(ratio);
    // Comparing addresses shows that the dialog's result was written into the existing object, so
    // pointers to it stay valid across an edit.
    QCOMPARE(hmiOf(s.designer.sample, QStringLiteral("ratio")).dynProperty.data(), first);
    QVERIFY(first->expression.isEmpty());
    // A binding counts as empty in two cases: there is no object, as with the colour before its
    // first edit, or there is an object whose expression is empty, as here.
    QVERIFY(s.manager()->isDynamicPropertyEmpty(ratio));
    QCOMPARE(script.unexpected, 0);
}

void tst_PropEditorManager::rejectedBindingChangesNothing()
{
    EditorOnScreen s;
    auto *binding = new QHmiDynProperty;
    binding->expression = QStringLiteral("keep");
    QHmiProperty hmi = hmiOf(s.designer.sample, QStringLiteral("text"));
    hmi.dynProperty = binding;
    // Written straight to the widget, past the editor, so the form is still unchanged when the
    // dialog opens and the final dirty check speaks for the dialog alone.
    s.designer.sample->setHmiProperty(QStringLiteral("text"), hmi);

    ModalScript script;
    script.onDialog<ChangeTextPropDlg>([](ChangeTextPropDlg *d) {
        // The text is changed before the rejection on purpose: the edit must stay inside the
        // dialog and not reach the binding until it is accepted.
        d->findChild<QLineEdit *>(QStringLiteral("varExpEdit"))->setText(QStringLiteral("changed"));
        d->reject();
        return int(QDialog::Rejected);
    });
    s.manager()->editDynamicProperty(s.property("hmi_text"));
    QCOMPARE(hmiOf(s.designer.sample, QStringLiteral("text")).dynProperty.data(), binding);
    QCOMPARE(binding->expression, QStringLiteral("keep"));
    QVERIFY(!s.designer.formWindow->dirty);
}

void tst_PropEditorManager::markerOnlyWhereBindingsAreAllowed()
{
    EditorOnScreen s;
    QVERIFY(!s.manager()->supportsDynamicProperty(s.property("hmi_label")));
    QVERIFY(!s.manager()->supportsDynamicProperty(s.property("hmi_click")));
    // A property that cannot have a binding also reports it as empty, so this answer alone does
    // not tell whether one is allowed; supportsDynamicProperty does.
    QVERIFY(s.manager()->isDynamicPropertyEmpty(s.property("hmi_label")));
    ModalScript script;
    // A group is only a heading in the editor with no widget property behind it, so the call must
    // return without opening a dialog.
    s.manager()->editDynamicProperty(s.editor->groups().constFirst());
    QVERIFY(script.dialogs.isEmpty());

    // Without a widget nothing opens.
    s.editor->setObject(nullptr);
    // On the sample widget hmi_text does allow a binding, so only the absence of a widget can
    // explain the refusal here.
    QtVariantProperty *loose = s.manager()->addProperty(QMetaType::QString, QStringLiteral("hmi_text"));
    QVERIFY(!s.manager()->supportsDynamicProperty(loose));
    s.manager()->editDynamicProperty(loose);
    QVERIFY(script.dialogs.isEmpty());
    // Added to the manager directly by this test, so it is removed here while the editor and its
    // manager still exist.
    delete loose;
}

// The fonts, widgets and dialogs used above need a running application object, which this macro
// creates before it runs the tests. The moc file is included because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(tst_PropEditorManager)
#include "tst_propeditor_manager.moc"
