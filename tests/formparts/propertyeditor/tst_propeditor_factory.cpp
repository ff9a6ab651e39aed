// The designer editor factory on the properties of an HMI widget: which
// editor each kind gets, the record of open editors, values both ways
// without echo; and the text and string-list editors it makes.

#include "propertyeditortestkit.h"

#include "designereditorfactory.h"
#include "designerpropertymanager.h"
#include "displayfieldeditor.h"
#include "hmieventeditor.h"
#include "hmivareditor.h"
#include "numberfield.h"
#include "plaintexteditor.h"
#include "propertyeditor.h"
#include "qtpropertybrowserutils.h"
#include "richtexteditor.h"
#include "texteditor.h"
#include "textpropertyeditor.h"

#include <QtCore/QStringListModel>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

#include <limits>

using namespace petest;
using namespace qdesigner_internal;

namespace {

// A screen is open, the sample widget is selected and a property editor shows it. Editors are made
// straight from the factory of the tree, so a test can hold several editors of one property
// without opening rows in the browser.
struct Fixture
{
    Fixture()
    {
        designer.openScreen();
        editor = std::make_unique<PropertyEditor>(designer.core.get());
        designer.core->setPropertyEditor(editor.get());
        designer.select(designer.sample);
        editor->setObject(designer.sample);
    }
    // The order matters: the editors under parent go first, while the factory that records them
    // still lives. The property editor follows, and the designer, whose core it was built on, goes
    // last as the member declared first.
    ~Fixture()
    {
        delete parent;
        editor.reset();
    }

    // Takes the browser's name of a property, such as "hmi_count" for the widget's "count". The
    // result is not checked here, so a test passes a name that the shown widget has.
    QtVariantProperty *property(const char *name) { return editor->browserProperty(QLatin1String(name)); }
    // The new editor belongs to parent, so a test may delete it early or leave it to the
    // destructor.
    QWidget *create(const char *name) { return factory()->createEditor(property(name), parent); }
    DesignerEditorFactory *factory() { return editor->treeFactory(); }

    Designer designer;
    std::unique_ptr<PropertyEditor> editor;
    // A raw pointer on purpose of order: the destructor has to delete it before the property
    // editor, which a plain member would not show.
    QWidget *parent = new QWidget;
};

// Finds the line edit inside a compound editor or a spin box. It gives null when there is none,
// and the callers use the result unchecked, so pass only editors that hold one.
QLineEdit *lineEditOf(QWidget *editor)
{
    return editor->findChild<QLineEdit *>();
}

// One number of each type word a widget declares.
class NumberWidget : public QHmiWidget
{
public:
    explicit NumberWidget(QWidget *parent) : QHmiWidget(parent)
    {
        Init();
        const QString group = QStringLiteral("Numbers");
        // Zero lies inside the range of every type word here, so a refused entry has a valid value
        // to fall back to. The browser shows these names with the prefix, "uc" as "hmi_uc".
        const struct {
            const char *name;
            const char *type;
            QVariant value;
        } numbers[] = { { "c", "char", QVariant(0) },        { "uc", "uchar", QVariant(0) },
                        { "s", "short", QVariant(0) },       { "us", "ushort", QVariant(0) },
                        { "l", "long", QVariant(0) },        { "ul", "ulong", QVariant(0) },
                        { "f", "float", QVariant(0.0f) },    { "d", "double", QVariant(0.0) } };
        for (const auto &number : numbers) {
            // The upper-case name becomes the display name, which a refusal starts with: "d" gives
            // "D takes a number:".
            addProperty(QLatin1String(number.name), QString::fromLatin1(number.name).toUpper(), group,
                        QLatin1String(number.type), number.value, false);
        }
    }
};

// Types into a number field as a user does, over all it shows, key by key,
// and takes the text with Return.
void typeInto(QWidget *field, const QString &text)
{
    // With everything selected, the first key replaces the old text instead of adding to it.
    lineEditOf(field)->selectAll();
    // keyClicks with an empty text sends no key at all and would leave the old number in place, so
    // Delete removes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
    // Return finishes the entry. Without it the typed text would not yet be taken or refused, as
    // the number fields do not track the keyboard.
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// The slots build their own fixture or editor and share no state, so one can be run alone. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row.
class tst_PropEditorFactory : public QObject
{
    Q_OBJECT
private slots:
    void editorKinds_data();
    void editorKinds();
    void unsignedNumberField();
    void numberFieldsKeepToTheDeclaredType_data();
    void numberFieldsKeepToTheDeclaredType();
    void geometryFieldsKeepTheWidgetWhole_data();
    void geometryFieldsKeepTheWidgetWhole();
    void numberFieldsStepWithinTheirRule();
    void editorsRecordedUntilDestroyed();
    void textEditsDoNotEcho();
    void managerValuesReachEditorsQuietly();
    void textAttributesReachTextEditors();
    void callsWithoutEditorAreIgnored();
    void displayFieldButton();
    void textEditorButton_data();
    void textEditorButton();
    void textEditorDialogs();
    void textEditorChoosesFile();
    void stringListButton();
    void stringListEditorRows();
};

// The class names are compared exactly, so a row has to name the concrete class with its
// namespace. The recorded column is false for the kinds whose editors the factory does not list in
// editorsOf.
void tst_PropEditorFactory::editorKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("text") << "hmi_text" << "qdesigner_internal::TextEditor" << true;
    QTest::newRow("unsigned") << "hmi_count" << "qdesigner_internal::NumberSpinBox" << true;
    QTest::newRow("integer") << "hmi_left" << "qdesigner_internal::NumberSpinBox" << true;
    QTest::newRow("real") << "hmi_ratio" << "qdesigner_internal::NumberSpinBox" << true;
    QTest::newRow("string list") << "hmi_items" << "qdesigner_internal::StringListEditorButton" << true;
    QTest::newRow("event") << "hmi_click" << "qdesigner_internal::HmiEventEditorButton" << true;
    QTest::newRow("variable") << "hmi_var" << "qdesigner_internal::HmiVarEditor" << true;
    QTest::newRow("file") << "hmi_file" << "qdesigner_internal::HmiFileEditor" << true;
    QTest::newRow("display fields") << "hmi_fields" << "qdesigner_internal::DisplayFieldEditorButton" << true;
    QTest::newRow("boolean") << "hmi_visible" << "QtBoolEdit" << false;
    QTest::newRow("colour") << "hmi_color" << "QtColorEditWidget" << false;
    QTest::newRow("enumeration") << "hmi_align" << "QComboBox" << false;
}

void tst_PropEditorFactory::editorKinds()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(bool, recorded);

    Fixture f;
    // Uses the browser directly instead of Fixture::create, because the property is needed again
    // for editorsOf and has to be checked for null first.
    QtVariantProperty *property = f.editor->browserProperty(name);
    QVERIFY(property);
    QWidget *editor = f.factory()->createEditor(property, f.parent);
    QVERIFY(editor);
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), className);
    QCOMPARE(editor->parentWidget(), f.parent);
    // Checked in both directions: a text editor has to be in the list, and a boolean, colour or
    // enumeration editor must not be.
    QCOMPARE(f.factory()->editorsOf(property).contains(editor), recorded);
    // Applies to the boolean row alone. The cast gives null for the other kinds and the check is
    // passed over.
    if (auto *boolEdit = qobject_cast<QtBoolEdit *>(editor))
        QVERIFY(!boolEdit->textVisible());
}

// "count" is a ulong: the field takes every value of 32 bits.
void tst_PropEditorFactory::unsignedNumberField()
{
    Fixture f;
    auto *spin = qobject_cast<NumberSpinBox *>(f.create("hmi_count"));
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), 0.0);
    // This is 2^32 - 1. A double holds it exactly, so the limit of the field loses nothing by
    // being a double.
    QCOMPARE(spin->maximum(), 4294967295.0);
    QCOMPARE(spin->singleStep(), 1.0);
    // With tracking off, typing 12 gives one value at the end and not first 1 and then 12.
    QVERIFY(!spin->keyboardTracking());
    QCOMPARE(spin->value(), 7.0);
    QCOMPARE(spin->subject(), QStringLiteral("Count"));

    // The spy starts after the editor is made and filled, so what it counts comes from the edit
    // below.
    QSignalSpy edits(f.editor.get(), &QDesignerPropertyEditor::propertyValueChanged);
    // Setting the value on the spin box stands for a user's edit: the factory stores it in the
    // property, and the property editor reports it once with the property's name as first
    // argument.
    spin->setValue(9);
    QCOMPARE(f.property("hmi_count")->value(), QVariant(9u));
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.at(0).at(0).toString(), QStringLiteral("hmi_count"));
}

// The whole-number types are tried at their limits and one step beyond: 127 is taken for a char
// and 128 refused. An invalid variant in the taken column marks a refusal, and the rule column is
// then the text to look for in the message.
void tst_PropEditorFactory::numberFieldsKeepToTheDeclaredType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("taken"); // invalid: refused
    QTest::addColumn<QString>("rule");   // in the refusal

    const QVariant refused;
    QTest::newRow("char below") << "hmi_c" << "-129" << refused << "from -128 to 127";
    QTest::newRow("char lowest") << "hmi_c" << "-128" << QVariant(-128) << "";
    QTest::newRow("char highest") << "hmi_c" << "127" << QVariant(127) << "";
    QTest::newRow("char above") << "hmi_c" << "128" << refused << "from -128 to 127";
    QTest::newRow("uchar negative") << "hmi_uc" << "-1" << refused << "from 0 to 255";
    QTest::newRow("uchar highest") << "hmi_uc" << "255" << QVariant(255u) << "";
    QTest::newRow("uchar above") << "hmi_uc" << "256" << refused << "from 0 to 255";
    QTest::newRow("short lowest") << "hmi_s" << "-32768" << QVariant(-32768) << "";
    QTest::newRow("short above") << "hmi_s" << "32768" << refused << "from -32768 to 32767";
    QTest::newRow("ushort highest") << "hmi_us" << "65535" << QVariant(65535u) << "";
    QTest::newRow("ushort above") << "hmi_us" << "65536" << refused << "from 0 to 65535";
    // The limit is taken from numeric_limits because -2147483648 in C++ is a minus applied to
    // 2147483648, which does not fit an int and so makes a wider type.
    QTest::newRow("long lowest") << "hmi_l" << "-2147483648" << QVariant(std::numeric_limits<int>::min()) << "";
    QTest::newRow("long above") << "hmi_l" << "2147483648" << refused << "from -2147483648 to 2147483647";
    QTest::newRow("ulong highest") << "hmi_ul" << "4294967295" << QVariant(4294967295u) << "";
    QTest::newRow("ulong above") << "hmi_ul" << "4294967296" << refused << "from 0 to 4294967295";
    QTest::newRow("ulong negative") << "hmi_ul" << "-1" << refused << "from 0 to 4294967295";
    QTest::newRow("letters for a whole number") << "hmi_ul" << "abc" << refused << "from 0 to 4294967295";
    // A fraction is refused outright and not rounded to 1 or 2.
    QTest::newRow("fraction for a whole number") << "hmi_s" << "1.5" << refused << "from -32768 to 32767";
    QTest::newRow("sign alone") << "hmi_s" << "-" << refused << "from -32768 to 32767";
    QTest::newRow("nothing") << "hmi_s" << "" << refused << "from -32768 to 32767";
    // Blanks before and after the digits are dropped, so " 12 " is taken as 12.
    QTest::newRow("blanks around") << "hmi_s" << " 12 " << QVariant(12) << "";
    QTest::newRow("float") << "hmi_f" << "3.5" << QVariant(3.5) << "";
    // The exponent form is read as a number: -2 times 10^3 is -2000.
    QTest::newRow("float with exponent") << "hmi_f" << "-2e3" << QVariant(-2000.0) << "";
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so the type word and
    // not the parsing refuses it.
    QTest::newRow("float too large") << "hmi_f" << "1e39" << refused << "from -3.402823e+38 to 3.402823e+38";
    QTest::newRow("letters for a float") << "hmi_f" << "abc" << refused << "from -3.402823e+38 to 3.402823e+38";
    // The decimal sign is the point. A comma is refused and not taken as 1 or 15.
    QTest::newRow("decimal comma") << "hmi_f" << "1,5" << refused << "from -3.402823e+38 to 3.402823e+38";
    QTest::newRow("double") << "hmi_d" << "1e300" << QVariant(1e300) << "";
    // "inf" would convert to a double, yet it is no number for the panel. The expected text here
    // is the start of the message, with the field's name in it.
    QTest::newRow("double infinity") << "hmi_d" << "inf" << refused << "D takes a number:";
}

// Every number field takes what its widget's property holds on the panel by
// its declared type word, and refuses what is typed outside it with a
// message that names the field, the rule and the text; the value stays.
void tst_PropEditorFactory::numberFieldsKeepToTheDeclaredType()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QVariant, taken);
    QFETCH(QString, rule);

    Fixture f;
    // The form's main container is the parent and so owns the widget; the test does not delete it.
    auto *widget = new NumberWidget(f.designer.formWindow->mainContainer());
    f.designer.select(widget);
    f.editor->setObject(widget);
    QtVariantProperty *property = f.editor->browserProperty(name);
    QVERIFY(property);
    QWidget *field = f.factory()->createEditor(property, f.parent);
    QVERIFY(field);
    // The property's value and the text in the field are kept apart, since a refusal has to
    // restore both.
    const QVariant before = property->value();
    const QString shown = lineEditOf(field)->text();

    // Has to exist before anything is typed: a refusal opens a modal message, and the script is
    // what answers and records it.
    ModalScript script;
    typeInto(field, typed);
    if (taken.isValid()) {
        QCOMPARE(script.messages, QStringList());
        QCOMPARE(property->value(), taken);
        // The rows with a valid number end here; what follows is about refusals.
        return;
    }
    // Exactly one message: a field that checked the text again while putting the old one back
    // would ask twice and fail here.
    QCOMPARE(script.messages.size(), 1);
    const QString message = script.messages.constFirst();
    // The text is quoted as typed. For the row "nothing" this looks for a pair of quotes with
    // nothing between them.
    QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(typed)), qPrintable(message));
    QVERIFY2(message.contains(rule), qPrintable(message));
    QVERIFY2(message.startsWith(property->displayName()), qPrintable(message));
    QCOMPARE(property->value(), before);
    // The refused text must not stay in the field, or it would differ from the value held.
    QCOMPARE(lineEditOf(field)->text(), shown);
}

void tst_PropEditorFactory::geometryFieldsKeepTheWidgetWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("rule");

    // The widget stands at 10, 20 with a size of 100 by 50; its edges are
    // declared short.
    QTest::newRow("left outside a short") << "hmi_left" << "99999" << false << "from -32768 to 32667";
    // Moving the left edge takes the right edge along: 32667 + 100 = 32767, the largest short. One
    // more would push the right edge out, which the next row tries.
    QTest::newRow("left with the right edge at the end") << "hmi_left" << "32667" << true << "";
    QTest::newRow("left pushing the right edge out") << "hmi_left" << "32668" << false << "from -32768 to 32667";
    QTest::newRow("top lowest") << "hmi_top" << "-32768" << true << "";
    // The left edge stays at 10 when the width changes, so the largest width is 32767 - 10 =
    // 32757. A width of 0 is allowed, a negative one is not.
    QTest::newRow("negative width") << "hmi_width" << "-50" << false << "from 0 to 32757";
    QTest::newRow("no width") << "hmi_width" << "0" << true << "";
    QTest::newRow("width to the end") << "hmi_width" << "32757" << true << "";
    QTest::newRow("width past the end") << "hmi_width" << "32758" << false << "from 0 to 32757";
    // The same sum from the top edge at 20: 32767 - 20 = 32747 is the largest height.
    QTest::newRow("negative height") << "hmi_height" << "-1" << false << "from 0 to 32747";
    // The right edge moves alone, so its lower limit is the left edge at 10, where the width
    // becomes 0. The bottom edge is bound to the top at 20 in the same way.
    QTest::newRow("right before the left") << "hmi_right" << "9" << false << "from 10 to 32767";
    QTest::newRow("right on the left") << "hmi_right" << "10" << true << "";
    QTest::newRow("bottom before the top") << "hmi_bottom" << "19" << false << "from 20 to 32767";
}

// An edge of a widget keeps the other edges within their type word and its
// size not below 0, as the property sheet moves them.
void tst_PropEditorFactory::geometryFieldsKeepTheWidgetWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, rule);

    Fixture f;
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(f.designer.extensions, f.designer.sample.data());
    QVERIFY(sheet);
    // The start position goes in through the property sheet, the path that the editor's own
    // changes take, and not through setGeometry.
    for (const auto &[edge, value] : { std::pair{ "hmi_left", 10 }, { "hmi_top", 20 }, { "hmi_width", 100 },
                                       { "hmi_height", 50 } })
        sheet->setProperty(sheet->indexOf(QLatin1String(edge)), QVariant(value));
    // QRect counts both corner points in, so this rectangle reports a width() of 101, while
    // hmi_width is the difference of the edges, 110 - 10 = 100.
    QCOMPARE(f.designer.sample->geometry(), QRect(QPoint(10, 20), QPoint(110, 70)));
    // The sheet was changed behind the property editor's back. Without this the browser would
    // still hold the old numbers, and the limits and the value kept in "before" could be wrong.
    f.editor->updatePropertySheet();

    QtVariantProperty *property = f.property(qPrintable(name));
    QWidget *field = f.factory()->createEditor(property, f.parent);
    const QVariant before = property->value();
    ModalScript script;
    typeInto(field, typed);
    if (taken) {
        QCOMPARE(script.messages, QStringList());
        QCOMPARE(property->value(), QVariant(typed.toInt()));
        return;
    }
    QCOMPARE(script.messages.size(), 1);
    QVERIFY2(script.messages.constFirst().contains(rule), qPrintable(script.messages.constFirst()));
    QCOMPARE(property->value(), before);
}

// The arrows step within the field's rule, from a value held outside it too.
void tst_PropEditorFactory::numberFieldsStepWithinTheirRule()
{
    Fixture f;
    auto *widget = new NumberWidget(f.designer.formWindow->mainContainer());
    // 300 lies outside the 0 to 255 of a uchar. It is set on the widget itself, as a field would
    // refuse it.
    widget->setPropertyValue(QStringLiteral("uc"), QVariant(300u));
    f.designer.select(widget);
    f.editor->setObject(widget);
    QtVariantProperty *property = f.editor->browserProperty(QStringLiteral("hmi_uc"));
    QCOMPARE(property->value(), QVariant(300u));
    auto *field = qobject_cast<QAbstractSpinBox *>(f.factory()->createEditor(property, f.parent));
    QVERIFY(field);
    // Shown as it is held, and left alone while nothing is typed.
    QCOMPARE(lineEditOf(field)->text(), QStringLiteral("300"));
    ModalScript script;
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(property->value(), QVariant(300u));
    // One below 300 is 299, still outside the rule, so the step lands on the nearest limit, 255.
    field->stepDown();
    QCOMPARE(property->value(), QVariant(255u));
    // At the upper limit a step up changes nothing and does not wrap round to 0.
    field->stepUp();
    QCOMPARE(property->value(), QVariant(255u));
    // Set through the property, so the open field has to take 0 over before the step down is tried
    // against the lower limit.
    f.editor->browserProperty(QStringLiteral("hmi_uc"))->setValue(0u);
    field->stepDown();
    QCOMPARE(property->value(), QVariant(0u));
    // Stepping stops at a limit quietly; messages are for typed text.
    QCOMPARE(script.messages, QStringList());
}

void tst_PropEditorFactory::editorsRecordedUntilDestroyed()
{
    Fixture f;
    QtVariantProperty *var = f.property("hmi_var");
    QWidget *first = f.create("hmi_var");
    QWidget *second = f.create("hmi_var");
    // The record keeps the editors in the order they were made.
    QCOMPARE(f.factory()->editorsOf(var), QList<QWidget *>({ first, second }));

    // Deleting the widget is all it takes: the record has to drop it by itself.
    delete first;
    QCOMPARE(f.factory()->editorsOf(var), QList<QWidget *>({ second }));
    // The value has to reach the remaining editor. If the record still held the deleted one, this
    // would write into a dead object.
    var->setValue(QStringLiteral("plant.temp"));
    QCOMPARE(static_cast<HmiVarEditor *>(second)->varName(), QStringLiteral("plant.temp"));
    // Deleted by hand like the first. Qt takes a deleted child off its parent, so the fixture does
    // not delete it again.
    delete second;
    QVERIFY(f.factory()->editorsOf(var).isEmpty());
    // No editor left: a value changes nothing else.
    var->setValue(QStringLiteral("plant.level"));
    QCOMPARE(var->value().toString(), QStringLiteral("plant.level"));
}

// What an editor reports is stored without being pushed back into it or
// into the other editors of the property.
void tst_PropEditorFactory::textEditsDoNotEcho()
{
    Fixture f;
    auto *typing = qobject_cast<TextEditor *>(f.create("hmi_text"));
    auto *other = qobject_cast<TextEditor *>(f.create("hmi_text"));
    QVERIFY(typing && other);
    // Watches the editor nobody types into: it must report neither the typing next door nor the
    // value set later.
    QSignalSpy otherChanged(other, &TextEditor::textChanged);

    // The sample's text is "abc" and the keys are added behind it. Each key is a change of its
    // own, so a value pushed back in between could disturb the typing.
    QTest::keyClicks(lineEditOf(typing), QStringLiteral("de"));
    QCOMPARE(f.property("hmi_text")->value().toString(), QStringLiteral("abcde"));
    QCOMPARE(typing->text(), QStringLiteral("abcde"));
    // The second editor keeps its old text, since an edit is stored but not handed round to the
    // other editors.
    QCOMPARE(other->text(), QStringLiteral("abc"));

    // A value from the manager reaches both, and neither reports it.
    f.property("hmi_text")->setValue(QStringLiteral("xyz"));
    QCOMPARE(typing->text(), QStringLiteral("xyz"));
    QCOMPARE(other->text(), QStringLiteral("xyz"));
    // Covers both steps above, the typing and the value from the manager.
    QCOMPARE(otherChanged.size(), 0);
}

void tst_PropEditorFactory::managerValuesReachEditorsQuietly()
{
    Fixture f;
    auto *event = qobject_cast<HmiEventEditorButton *>(f.create("hmi_click"));
    auto *file = qobject_cast<HmiFileEditor *>(f.create("hmi_file"));
    auto *list = qobject_cast<StringListEditorButton *>(f.create("hmi_items"));
    auto *spin = qobject_cast<NumberSpinBox *>(f.create("hmi_count"));
    QVERIFY(event && file && list && spin);
    // The spies are connected once the editors hold their first values, so filling them on
    // creation is not counted.
    QSignalSpy fileChanged(file, &HmiFileEditor::fileNameChanged);
    QSignalSpy spinChanged(spin, &NumberSpinBox::valueChanged);

    // These go from the property through the manager to the open editors, the opposite way to a
    // user's edit.
    f.property("hmi_click")->setValue(QStringLiteral("a=1;"));
    f.property("hmi_file")->setValue(QStringLiteral("valve.bmp"));
    f.property("hmi_items")->setValue(QStringList{ QStringLiteral("x") });
    f.property("hmi_count")->setValue(11u);
    QCOMPARE(event->eventCode(), QStringLiteral("a=1;"));
    QCOMPARE(file->fileName(), QStringLiteral("valve.bmp"));
    // The name editors keep the text as typed.
    QCOMPARE(file->text(), QString());
    QCOMPARE(list->stringList(), QStringList{ QStringLiteral("x") });
    QCOMPARE(spin->value(), 11);
    // A report here would come back as a user's edit and mark a change that nobody made.
    QCOMPARE(fileChanged.size(), 0);
    QCOMPARE(spinChanged.size(), 0);
}

void tst_PropEditorFactory::textAttributesReachTextEditors()
{
    Fixture f;
    auto *text = qobject_cast<TextEditor *>(f.create("hmi_text"));
    QVERIFY(text);
    // 3 is the single-line mode, as in the rows of textEditorButton_data. In that mode the button
    // for the larger editor is hidden.
    QCOMPARE(int(text->textPropertyValidationMode()), 3);
    QFont font(QStringLiteral("Serif"), 21);
    // Font and mode are attributes of the property, not its value. They have to reach an editor
    // that is already open, not just one made later.
    f.property("hmi_text")->setAttribute(QStringLiteral("font"), QVariant::fromValue(font));
    QCOMPARE(text->richTextDefaultFont(), font);
    f.property("hmi_text")->setAttribute(QStringLiteral("validationMode"), 0);
    QCOMPARE(int(text->textPropertyValidationMode()), 0);
    // Mode 0 is plain text of several lines, so the button hidden until now has to appear.
    QVERIFY(!text->button()->isHidden());
}

void tst_PropEditorFactory::callsWithoutEditorAreIgnored()
{
    Fixture f;
    // An editor for the count is open and none for the variable, so the calls are tried both with
    // and without an entry in the record.
    f.create("hmi_count");
    // Called by name and not by an editor's signal, so no editor is the sender and the factory
    // cannot tell which property is meant. invokeMethod gives false when no slot has that name and
    // signature, hence the check.
    QVERIFY(QMetaObject::invokeMethod(f.factory(), "slotNumberChanged", Q_ARG(double, 99)));
    QVERIFY(QMetaObject::invokeMethod(f.factory(), "slotHmiVarChanged", Q_ARG(QString, QStringLiteral("x.y"))));
    QCOMPARE(f.property("hmi_count")->value(), QVariant(7u));
    QCOMPARE(f.property("hmi_var")->value().toString(), QStringLiteral("plant.flow"));
}

void tst_PropEditorFactory::displayFieldButton()
{
    Fixture f;
    auto *button = qobject_cast<DisplayFieldEditorButton *>(f.create("hmi_fields"));
    QVERIFY(button);
    QCOMPARE(button->displayFieldKind, 1);
    QCOMPARE(button->displayField(), QStringList({ "A", "B", "C" }));
    // The chosen fields keep the order in which they were chosen, not that of the full list.
    QCOMPARE(button->selectedField(), QStringList({ "C", "A" }));

    ModalScript script;
    QString title;
    bool icons = false;
    // The handler runs while the dialog is open. It copies what is to be checked into local
    // variables, because a failed QCOMPARE inside the lambda would leave just the lambda and not
    // the test.
    script.accept<DisplayFieldEditor>([&title, &icons](DisplayFieldEditor *d) {
        title = d->windowTitle();
        icons = !d->findChild<QToolButton *>(QStringLiteral("upButton"))->icon().isNull()
            && !d->findChild<QToolButton *>(QStringLiteral("downButton"))->icon().isNull();
        auto *view = d->findChild<QListWidget *>(QStringLiteral("fieldView"));
        // C, A ticked, B not: tick B, untick C.
        view->item(2)->setCheckState(Qt::Checked);
        view->item(0)->setCheckState(Qt::Unchecked);
    });
    QSignalSpy edits(f.editor.get(), &QDesignerPropertyEditor::propertyValueChanged);
    // The signal is emitted directly instead of clicking. It opens the dialog and comes back once
    // the dialog is closed, so the results can be checked at once.
    emit button->pressed();
    QCOMPARE(title, QStringLiteral("History Data Variable"));
    QVERIFY(icons);
    // The result follows the rows of the dialog: C is unticked, which leaves A and then B.
    QCOMPARE(f.property("hmi_fields")->value().toStringList(), QStringList({ "A", "B" }));
    QCOMPARE(button->selectedField(), QStringList({ "A", "B" }));
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.at(0).at(1).toStringList(), QStringList({ "A", "B" }));
}

void tst_PropEditorFactory::textEditorButton_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("menu");

    // The numbers are cast to the validation mode in the test. A hidden button still has its
    // width, so the rows with no visible button expect 20 as well.
    QTest::newRow("plain") << 0 << true << 20 << false;
    QTest::newRow("rich") << 1 << true << 20 << false;
    QTest::newRow("style sheet") << 2 << true << 20 << false;
    QTest::newRow("single line") << 3 << false << 20 << false;
    QTest::newRow("name") << 4 << false << 20 << false;
    // A URL can be typed or picked as a file, so its button is wider and carries a menu.
    QTest::newRow("url") << 6 << true << 30 << true;
}

void tst_PropEditorFactory::textEditorButton()
{
    QFETCH(int, mode);
    QFETCH(bool, visible);
    QFETCH(int, width);
    QFETCH(bool, menu);

    TextEditor editor(nullptr);
    editor.setTextPropertyValidationMode(static_cast<TextPropertyValidationMode>(mode));
    // isHidden() is used and not isVisible(), because the editor itself is not shown and
    // isVisible() would then be false for each mode.
    QCOMPARE(!editor.button()->isHidden(), visible);
    QCOMPARE(editor.button()->width(), width);
    QCOMPARE(editor.button()->menu() != nullptr, menu);
    if (menu) {
        // In this mode the arrow part opens the menu, while the rest of the button still acts as a
        // plain click.
        QCOMPARE(editor.button()->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(editor.button()->menu()->actions().constFirst()->text(), QStringLiteral("Choose File..."));
    }
}

void tst_PropEditorFactory::textEditorDialogs()
{
    TextEditor editor(nullptr);
    // Set before the spy exists, so the count below starts from the first dialog.
    editor.setText(QStringLiteral("old"));
    QSignalSpy changed(&editor, &TextEditor::textChanged);
    ModalScript script;

    editor.setTextPropertyValidationMode(MultiLineValidation);
    // The answer has to be queued before the click, since the click returns only after the modal
    // dialog has closed.
    script.accept<PlainTextEditorDialog>([](PlainTextEditorDialog *d) { d->setText(QStringLiteral("two\nlines")); });
    editor.button()->click();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("two\nlines"));
    QCOMPARE(editor.text(), QStringLiteral("two\nlines"));

    // Unchanged, or cancelled: no report.
    script.accept<PlainTextEditorDialog>();
    editor.button()->click();
    script.reject<PlainTextEditorDialog>();
    editor.button()->click();
    // Still the one report from the changed text: the accepted dialog held the same text, and the
    // other was cancelled.
    QCOMPARE(changed.size(), 1);

    editor.setTextPropertyValidationMode(RichTextValidation);
    script.reject<RichTextEditorDialog>();
    editor.button()->click();
    editor.setTextPropertyValidationMode(StyleSheetValidation);
    // In style sheet mode the click is expected to open no dialog: the list below ends with the
    // rich text one, and nothing unexpected is counted.
    editor.button()->click();
    QCOMPARE(script.dialogs, QStringList({ "qdesigner_internal::PlainTextEditorDialog",
                                           "qdesigner_internal::PlainTextEditorDialog",
                                           "qdesigner_internal::PlainTextEditorDialog",
                                           "qdesigner_internal::RichTextEditorDialog" }));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(script.unexpected, 0);
}

void tst_PropEditorFactory::textEditorChoosesFile()
{
    TextEditor editor(nullptr);
    editor.setTextPropertyValidationMode(UrlValidation);
    // A file URL with one slash. The file dialog has to start from the local path in it,
    // "/data/a.png", not from the URL text.
    editor.setText(QStringLiteral("file:/data/a.png"));
    QSignalSpy changed(&editor, &TextEditor::textChanged);
    ModalScript script;
    QAction *choose = editor.button()->menu()->actions().constFirst();

    script.chooseFile(QStringLiteral("/data/b.png"));
    choose->trigger();
    // The script records a request as the title, a bar and the start path.
    QCOMPARE(script.fileRequests, QStringList{ QStringLiteral("Choose a File|/data/a.png") });
    QCOMPARE(changed.size(), 1);
    QCOMPARE(editor.text(), QStringLiteral("file:///data/b.png"));

    // The same file again, or none: nothing.
    script.chooseFile(QStringLiteral("/data/b.png"));
    // An empty name stands for a cancelled file dialog. The two answers are used up in order by
    // the two triggers below.
    script.chooseFile(QString());
    choose->trigger();
    choose->trigger();
    QCOMPARE(changed.size(), 1);
}

void tst_PropEditorFactory::stringListButton()
{
    // Declared before the button so that it is destroyed after it. The other way round the parent
    // would delete a button that lives on the stack.
    QWidget parent;
    StringListEditorButton button(QStringList{ QStringLiteral("a") }, &parent);
    QCOMPARE(button.text(), QStringLiteral("Change String List"));
    QSignalSpy changed(&button, &StringListEditorButton::stringListChanged);
    ModalScript script;
    script.accept<StringListEditor>();
    emit button.pressed();
    // Accepting reports the list even when nothing in it was changed, unlike the text editor
    // above.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{ QStringLiteral("a") });
    script.reject<StringListEditor>();
    emit button.pressed();
    QCOMPARE(changed.size(), 1);
    script.accept<StringListEditor>([](StringListEditor *d) { d->setStringList({ "x", "y" }); });
    emit button.pressed();
    QCOMPARE(button.stringList(), QStringList({ "x", "y" }));
}

void tst_PropEditorFactory::stringListEditorRows()
{
    StringListEditor dialog;
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    auto *newButton = dialog.findChild<QToolButton *>(QStringLiteral("newButton"));
    auto *deleteButton = dialog.findChild<QToolButton *>(QStringLiteral("deleteButton"));
    auto *upButton = dialog.findChild<QToolButton *>(QStringLiteral("upButton"));
    auto *downButton = dialog.findChild<QToolButton *>(QStringLiteral("downButton"));
    auto *valueEdit = dialog.findChild<QLineEdit *>(QStringLiteral("valueEdit"));
    // The widgets are looked up by object name, so a renamed one gives null and stops the test
    // here instead of crashing it later.
    QVERIFY(view && newButton && deleteButton && upButton && downButton && valueEdit);
    QVERIFY(!deleteButton->isEnabled());

    // On an empty list the new row is empty text, becomes the current row and opens for typing.
    newButton->click();
    QCOMPARE(dialog.stringList(), QStringList{ QString() });
    QCOMPARE(view->currentIndex().row(), 0);
    QVERIFY(view->indexWidget(view->currentIndex()) != nullptr); // opened for editing
    QVERIFY(deleteButton->isEnabled());

    dialog.setStringList({ "a", "b", "c", "d" });
    view->setCurrentIndex(view->model()->index(2, 0));
    QCOMPARE(valueEdit->text(), QStringLiteral("c"));
    // The new row goes in behind the current one, not at the end: with "c" at row 2 current it
    // lands at row 3, in front of "d".
    newButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "a", "b", "c", "", "d" }));
    QCOMPARE(view->currentIndex().row(), 3);

    // Editing the value field changes the current row.
    QTest::keyClicks(valueEdit, QStringLiteral("n"));
    // The keys went into the line edit, not into the view, so this shows that the field writes to
    // the row that newButton made current.
    QCOMPARE(dialog.stringList().at(3), QStringLiteral("n"));

    view->setCurrentIndex(view->model()->index(0, 0));
    QVERIFY(!upButton->isEnabled());
    QVERIFY(downButton->isEnabled());
    // The current row moves along with its text, from 0 to 1. That is why the click on the up
    // button below brings the same "a" back.
    downButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "b", "a", "c", "n", "d" }));
    QCOMPARE(view->currentIndex().row(), 1);
    upButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "a", "b", "c", "n", "d" }));

    dialog.setStringList({ "only" });
    view->setCurrentIndex(view->model()->index(0, 0));
    // With the last row gone there is no current row, so the buttons that need one and the value
    // field have to be switched off.
    deleteButton->click();
    QVERIFY(dialog.stringList().isEmpty());
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(!upButton->isEnabled());
    QVERIFY(!downButton->isEnabled());
    QVERIFY(!valueEdit->isEnabled());
}

// Makes the QApplication that widgets need and runs the slots. The moc include below is needed
// because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(tst_PropEditorFactory)
#include "tst_propeditor_factory.moc"
