/*
 * Checks the property sheet, the indexed list through which an editor reads and writes the
 * properties of an HMI widget. Entry 0 is the geometry, and the widget's dynamic properties follow
 * in the order they were set. The central rule under test is that left, top, right, bottom, width,
 * height and the widget's real geometry stay in step whichever of them is written, with the screen
 * window as the exception that never leaves the origin. The helpers read and write the HMI values
 * on the widget itself, past the sheet, so that both sides can be compared. The last test covers
 * how the factory hands out sheets and how long they live.
 */
#include "editorfixture.h"
#include "qdesigner_propertysheet.h"
#include "qhmiwidget.h"
#include "qhmiwindow.h"

#include <QtTest>

#include <memory>

using namespace screentest;

namespace {

// An HMI widget as plug-ins make them, counting its paints.
class PaintedWidget : public QHmiWidget
{
public:
    // Adds a property named "color" that the sheet lists as "hmi_color", in the group "Line". Its
    // declared type is "ulong" while its value is a QColor, which valuesGoThroughTheProperty
    // relies on.
    explicit PaintedWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        addProperty(QStringLiteral("color"), QStringLiteral("Color"), QStringLiteral("Line"),
                    QStringLiteral("ulong"), QVariant(QColor(Qt::black)), true);
    }

    int paints = 0;

protected:
    // Draws nothing; the count is enough to tell whether a change caused a repaint.
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Takes the bare value out of the QHmiProperty stored in the dynamic property. A missing property,
// or one of another type, yields the value of a default-constructed QHmiProperty and no error.
QVariant hmiValue(const QObject *object, const char *name)
{
    return object->property(name).value<QHmiProperty>().value;
}

// Built from two corner points because right and bottom are inclusive, as in QRect: left 10 and
// right 109 make 100 pixels.
QRect hmiRect(const QObject *object)
{
    return QRect(QPoint(hmiValue(object, "hmi_left").toInt(), hmiValue(object, "hmi_top").toInt()),
                 QPoint(hmiValue(object, "hmi_right").toInt(), hmiValue(object, "hmi_bottom").toInt()));
}

// Writes the four edges directly on the widget, under their names without "hmi_" and without any
// rule of the sheet. Width and height are not written here.
void placeHmi(QHmiWidget *widget, const QRect &r)
{
    widget->setPropertyValue(QStringLiteral("left"), r.left());
    widget->setPropertyValue(QStringLiteral("top"), r.top());
    widget->setPropertyValue(QStringLiteral("right"), r.right());
    widget->setPropertyValue(QStringLiteral("bottom"), r.bottom());
}

// Has to match the sheet's warning character for character, doubled spaces included, since QtTest
// compares plain text messages literally.
QByteArray invalidIndexWarning(const char *signature, const char *object, int index)
{
    return QByteArray("** WARNING  ") + signature + "  invoked for  \"" + object
        + "\"  was  passed an invalid index  " + QByteArray::number(index) + " .";
}

} // namespace

class tst_PropertySheet : public QObject
{
    Q_OBJECT
private slots:
    void entries();
    void laterPropertiesJoinOnlyWhenAdded();
    void invalidIndex_data();
    void invalidIndex();
    void positionRules_data();
    void positionRules();
    void geometrySetsAllSix();
    void screenWindowStaysAtOrigin();
    void screenWindowByItsClass();
    void nameFollowsTheObject();
    void valuesGoThroughTheProperty();
    void factoryCachesPerObject();
};

void tst_PropertySheet::entries()
{
    PaintedWidget widget;
    widget.setObjectName(QStringLiteral("w"));
    // Set before the sheet is built, because the sheet collects the dynamic properties at
    // construction.
    widget.setProperty("_q_formEditorObject", true);
    const int dynamicCount = int(widget.dynamicPropertyNames().size());
    QDesignerPropertySheet sheet(&widget);

    // The extra entry is the geometry.
    QCOMPARE(sheet.count(), dynamicCount + 1);
    QCOMPARE(sheet.propertyName(0), QStringLiteral("geometry"));
    QCOMPARE(sheet.indexOf(QStringLiteral("geometry")), 0);
    QVERIFY(!sheet.isVisible(0));
    QCOMPARE(sheet.propertyCaption(0), QStringLiteral("geometry"));
    QCOMPARE(sheet.propertyGroup(0), QStringLiteral("Basic Properties"));

    QCOMPARE(sheet.propertyName(1), QStringLiteral("hmi_name"));
    QCOMPARE(sheet.propertyCaption(1), QStringLiteral("Name"));
    QCOMPARE(sheet.propertyGroup(1), QHmiWidget::basicGroup());
    const int color = sheet.indexOf(QStringLiteral("hmi_color"));
    QCOMPARE(sheet.propertyGroup(color), QStringLiteral("Line"));
    QVERIFY(sheet.isVisible(color));

    const int marker = sheet.indexOf(QStringLiteral("_q_formEditorObject"));
    // Geometry takes index 0, so n dynamic properties fill 1 to n, and the marker, set last,
    // stands at n.
    QCOMPARE(marker, dynamicCount);
    QCOMPARE(sheet.propertyGroup(marker), QStringLiteral("Dynamic Properties"));
    QVERIFY(!sheet.isVisible(marker));
    // A dynamic property that holds no QHmiProperty has no caption to offer and falls into the
    // general group.
    QCOMPARE(sheet.propertyCaption(marker), QString());

    QCOMPARE(sheet.indexOf(QStringLiteral("hmi_none")), -1);
    QVERIFY(sheet.isChanged(color));
    QVERIFY(!sheet.hasReset(color));
    QVERIFY(!sheet.reset(color));
    QVERIFY(!sheet.isAttribute(color));
    QVERIFY(sheet.isEnabled(color));
    QVERIFY(sheet.isAdditionalProperty(color));
    QVERIFY(!sheet.isAdditionalProperty(0));
    // Whatever value is passed in, the resolved value here is an empty string.
    QCOMPARE(sheet.resolvePropertyValue(color, QVariant(5)), QVariant(QString()));

    // A removed property stays listed and visible: entries never go.
    QVERIFY(sheet.removeDynamicProperty(color));
    QCOMPARE(sheet.indexOf(QStringLiteral("hmi_color")), color);
    QVERIFY(sheet.isVisible(color));

    QDesignerPropertySheetExtension *extension = &sheet;
    QCOMPARE(qobject_cast<QDesignerPropertySheet *>(&sheet), &sheet);
    // qt_metacast returns a void pointer, so the cast is right only if the sheet already returns
    // the address of its extension base, which may differ from that of the QObject.
    QCOMPARE(static_cast<QDesignerPropertySheetExtension *>(sheet.qt_metacast(PF_IID_PROPERTYSHEET)), extension);
}

void tst_PropertySheet::laterPropertiesJoinOnlyWhenAdded()
{
    QHmiWidget widget;
    QDesignerPropertySheet sheet(&widget);
    const int count = sheet.count();

    // Set on the widget behind the sheet's back, so the number of entries must not move.
    widget.setProperty("late", 1);
    QCOMPARE(sheet.count(), count);
    // Two refusals, both reported as -1: a name that is already listed, and a value that is not
    // valid.
    QCOMPARE(sheet.addDynamicProperty(QStringLiteral("hmi_left"), QVariant(1)), -1);
    QCOMPARE(sheet.addDynamicProperty(QStringLiteral("other"), QVariant()), -1);
    // Success returns the new entry's index, which equals the old count since entries are
    // appended.
    QCOMPARE(sheet.addDynamicProperty(QStringLiteral("other"), QVariant(7)), count);
    QCOMPARE(sheet.count(), count + 1);
    // Adding makes an entry in the sheet and leaves the widget without the property.
    QVERIFY(!widget.property("other").isValid());
    QVERIFY(!sheet.canAddDynamicProperty(QStringLiteral("other")));
}

// The operation number picks the method called in invalidIndex(). An offset of 0 means the first
// index past the end, and a negative one is used as the index itself.
void tst_PropertySheet::invalidIndex_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("signature");

    QTest::newRow("name past the end") << 0 << 0 << QByteArray("virtual QString QDesignerPropertySheet::propertyName(int) const");
    QTest::newRow("name below zero") << 0 << -1 << QByteArray("virtual QString QDesignerPropertySheet::propertyName(int) const");
    QTest::newRow("group") << 1 << 0 << QByteArray("virtual QString QDesignerPropertySheet::propertyGroup(int) const");
    QTest::newRow("set group") << 2 << 0 << QByteArray("virtual void QDesignerPropertySheet::setPropertyGroup(int, const QString&)");
    QTest::newRow("caption") << 3 << 0 << QByteArray("virtual QString QDesignerPropertySheet::propertyCaption(int) const");
    QTest::newRow("property") << 4 << 0 << QByteArray("virtual QVariant QDesignerPropertySheet::property(int) const");
    QTest::newRow("set property") << 5 << 0 << QByteArray("virtual void QDesignerPropertySheet::setProperty(int, const QVariant&)");
    QTest::newRow("additional") << 6 << 0 << QByteArray("bool QDesignerPropertySheet::isAdditionalProperty(int) const");
    QTest::newRow("HMI property by name") << 7 << 0 << QByteArray("void QDesignerPropertySheet::setHmiProperty(QString, const QVariant&)");
}

void tst_PropertySheet::invalidIndex()
{
    QFETCH(int, operation);
    QFETCH(int, offset);
    QFETCH(QByteArray, signature);

    QHmiWidget widget;
    widget.setObjectName(QStringLiteral("w"));
    QDesignerPropertySheet sheet(&widget);
    const int index = offset < 0 ? offset : sheet.count() + offset;
    // The last operation passes a name, and an unknown name looks up as -1, so that is the index
    // its warning reports.
    const int reported = operation == 7 ? -1 : index;
    // The test fails if the warning does not come, which is the main check for the operations that
    // return nothing.
    QTest::ignoreMessage(QtWarningMsg, invalidIndexWarning(signature.constData(), "w", reported).constData());

    switch (operation) {
    case 0: QCOMPARE(sheet.propertyName(index), QString()); break;
    case 1: QCOMPARE(sheet.propertyGroup(index), QString()); break;
    case 2: sheet.setPropertyGroup(index, QStringLiteral("g")); break;
    case 3: QCOMPARE(sheet.propertyCaption(index), QString()); break;
    case 4: QVERIFY(!sheet.property(index).isValid()); break;
    case 5: sheet.setProperty(index, QVariant(1)); break;
    case 6: QVERIFY(!sheet.isAdditionalProperty(index)); break;
    case 7: sheet.setHmiProperty(QStringLiteral("hmi_none"), QVariant(1)); break;
    }
    // Writing to an unknown name must not create the property on the widget as a side effect.
    QVERIFY(!widget.property("hmi_none").isValid());
}

void tst_PropertySheet::positionRules_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("expected");

    // Width and height values are differences of the edges: 109 - 10 = 99 and 69 - 20 = 49, each
    // one less than the size in pixels.
    const QRect box(QPoint(10, 20), QPoint(109, 69));
    // Width moves the right edge: 10 + 99 = 109. Height does the same for the bottom: 20 + 49 =
    // 69.
    QTest::newRow("width") << QRect(QPoint(10, 20), QPoint(49, 69)) << "hmi_width" << 99 << box;
    QTest::newRow("height") << QRect(QPoint(10, 20), QPoint(109, 30)) << "hmi_height" << 49 << box;
    // Left and top move the opposite edge too: left from 10 to 20 takes right from 109 to 119, and
    // top from 20 to 0 takes bottom from 69 to 49. Right and bottom change alone.
    QTest::newRow("left keeps the size") << box << "hmi_left" << 20 << QRect(QPoint(20, 20), QPoint(119, 69));
    QTest::newRow("top keeps the size") << box << "hmi_top" << 0 << QRect(QPoint(10, 0), QPoint(109, 49));
    QTest::newRow("right") << box << "hmi_right" << 59 << QRect(QPoint(10, 20), QPoint(59, 69));
    QTest::newRow("bottom") << box << "hmi_bottom" << 99 << QRect(QPoint(10, 20), QPoint(109, 99));
    // A new widget stands at 0, 0 with one pixel; moving it keeps that.
    QTest::newRow("fresh widget") << QRect(QPoint(0, 0), QPoint(0, 0)) << "hmi_left" << 10
                                  << QRect(QPoint(10, 0), QPoint(10, 0));
}

// The first position edit of a widget keeps the size its position values
// give it; right and bottom are inclusive.
void tst_PropertySheet::positionRules()
{
    QFETCH(QRect, start);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QRect, expected);

    QWidget parent;
    auto *widget = new PaintedWidget(&parent);
    placeHmi(widget, start);
    QDesignerPropertySheet sheet(widget);
    // Before any edit, entry 0 already reports the rectangle given by the position values.
    QCOMPARE(sheet.property(0).toRect(), start);

    sheet.setProperty(sheet.indexOf(name), QVariant(value));
    // The real geometry, the four edges, the two differences and entry 0 are checked together,
    // because an edit that missed one of them would leave the widget contradicting itself.
    QCOMPARE(widget->geometry(), expected);
    QCOMPARE(hmiRect(widget), expected);
    QCOMPARE(hmiValue(widget, "hmi_width").toInt(), expected.right() - expected.left());
    QCOMPARE(hmiValue(widget, "hmi_height").toInt(), expected.bottom() - expected.top());
    QCOMPARE(sheet.property(0).toRect(), expected);
}

void tst_PropertySheet::geometrySetsAllSix()
{
    QWidget parent;
    auto *widget = new PaintedWidget(&parent);
    // Named like a screen window on purpose, to show that the name plays no part.
    widget->setObjectName(QStringLiteral("window"));
    QDesignerPropertySheet sheet(widget);
    const QRect rect(QPoint(50, 40), QPoint(849, 639));
    sheet.setProperty(0, QVariant(rect));

    // Only the screen window stays at the origin, whatever a widget is named.
    QCOMPARE(widget->geometry(), rect);
    QCOMPARE(hmiRect(widget), rect);
    // The rectangle spans 50 to 849, which is 800 pixels, and is stored as 849 - 50 = 799.
    QCOMPARE(hmiValue(widget, "hmi_width").toInt(), 799);
    QCOMPARE(hmiValue(widget, "hmi_height").toInt(), 599);
    // The sheet must store a plain int, not some other number type that merely compares equal.
    QCOMPARE(hmiValue(widget, "hmi_width").metaType(), QMetaType::fromType<int>());
}

void tst_PropertySheet::screenWindowStaysAtOrigin()
{
    EditorFixture editor;
    auto *window = new PaintedWidget(&editor.form);
    window->setObjectName(QStringLiteral("window1"));
    // Being the form's main container is what makes this ordinary widget the screen window.
    editor.form.setMainContainer(window);
    QDesignerPropertySheet *sheet = editor.sheet(window);
    QVERIFY(sheet);

    sheet->setProperty(0, QVariant(QRect(QPoint(50, 40), QPoint(849, 639))));
    // The widget is held at 0, 0 while the values keep 50 and 40: the position on the panel is
    // recorded but not shown in the editor.
    QCOMPARE(window->geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(hmiValue(window, "hmi_left").toInt(), 50);
    QCOMPARE(hmiValue(window, "hmi_top").toInt(), 40);
    QCOMPARE(hmiValue(window, "hmi_width").toInt(), 799);
    QCOMPARE(hmiValue(window, "hmi_height").toInt(), 599);

    // Moving the screen keeps the window where it is and its size.
    sheet->setProperty(sheet->indexOf(QStringLiteral("hmi_left")), QVariant(0));
    QCOMPARE(window->geometry(), QRect(0, 0, 800, 600));
    // Left went from 50 to 0, so right follows from 849 to 799.
    QCOMPARE(hmiValue(window, "hmi_right").toInt(), 799);
}

// No form is involved here; the class QHmiWindow alone is enough for the window to be held at the
// origin.
void tst_PropertySheet::screenWindowByItsClass()
{
    QWidget parent;
    auto *window = new QHmiWindow(nullptr, &parent);
    window->setObjectName(QStringLiteral("window1"));
    QDesignerPropertySheet sheet(window);
    sheet.setProperty(0, QVariant(QRect(QPoint(50, 40), QPoint(849, 639))));
    QCOMPARE(window->geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(hmiRect(window), QRect(QPoint(50, 40), QPoint(849, 639)));
}

void tst_PropertySheet::nameFollowsTheObject()
{
    QHmiWidget widget;
    widget.setObjectName(QStringLiteral("a"));
    QDesignerPropertySheet sheet(&widget);
    const int index = sheet.indexOf(QStringLiteral("hmi_name"));

    // Renames the object without the sheet, so the entry has to take the name from the object when
    // it is read and not from the stored property.
    widget.setObjectName(QStringLiteral("b"));
    const QHmiProperty reported = sheet.property(index).value<QHmiProperty>();
    QCOMPARE(reported.value, QVariant(QStringLiteral("b")));
    QCOMPARE(reported.caption, QStringLiteral("Name"));

    // A plain string is accepted as well as a whole property, and it changes both the object name
    // and the stored value.
    sheet.setProperty(index, QVariant(QStringLiteral("c")));
    QCOMPARE(widget.objectName(), QStringLiteral("c"));
    QCOMPARE(hmiValue(&widget, "hmi_name"), QVariant(QStringLiteral("c")));

    // Undo hands back the whole property value it took before.
    sheet.setProperty(index, QVariant::fromValue(reported));
    QCOMPARE(widget.objectName(), QStringLiteral("b"));
    QCOMPARE(hmiValue(&widget, "hmi_name"), QVariant(QStringLiteral("b")));
}

void tst_PropertySheet::valuesGoThroughTheProperty()
{
    PaintedWidget widget;
    // Painting needs a window that is really on screen, so the count is taken after it has been
    // exposed.
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QDesignerPropertySheet sheet(&widget);
    const int color = sheet.indexOf(QStringLiteral("hmi_color"));
    const int flash = sheet.indexOf(QStringLiteral("hmi_flash"));

    const QVariant before = sheet.property(color);
    const int paints = widget.paints;
    // 16744512 is 0xFF8040. The lowest byte is red, so the colour has red 0x40, green 0x80 and
    // blue 0xFF.
    sheet.setProperty(color, QVariant(16744512u));
    QCOMPARE(hmiValue(&widget, "hmi_color"), QVariant(QColor(0x40, 0x80, 0xFF)));
    // No event loop runs between the two counts, so the repaint has to happen inside setProperty()
    // and not be queued.
    QVERIFY(widget.paints > paints);
    QCOMPARE(widget.property("hmi_color").value<QHmiProperty>().caption, QStringLiteral("Color"));

    // The value is converted to the type the property holds: 2 becomes true.
    sheet.setProperty(flash, QVariant(2));
    QCOMPARE(hmiValue(&widget, "hmi_flash"), QVariant(true));

    // A value handed back as a whole property restores its value.
    sheet.setProperty(color, before);
    QCOMPARE(hmiValue(&widget, "hmi_color"), QVariant(QColor(Qt::black)));
    QCOMPARE(sheet.property(color), widget.property("hmi_color"));

    // A plain dynamic property takes the value as it is.
    widget.setProperty("plain", 1);
    // The sheet was built before this property existed, so it needs an entry before it can be
    // written through the sheet.
    const int plain = sheet.addDynamicProperty(QStringLiteral("plain"), QVariant(1));
    sheet.setProperty(plain, QVariant(QStringLiteral("x")));
    // With no declared type to follow, even a change from a number to a string goes through.
    QCOMPARE(widget.property("plain"), QVariant(QStringLiteral("x")));
}

// Asking twice for one object gives the same sheet, and a sheet belongs to the factory, not to the
// widget it describes.
void tst_PropertySheet::factoryCachesPerObject()
{
    EditorFixture editor;
    auto *widget = new QHmiWidget(&editor.form);
    QDesignerPropertySheet *sheet = editor.sheet(widget);
    QVERIFY(sheet);
    QCOMPARE(editor.sheet(widget), sheet);
    QCOMPARE(editor.factory->created, 1);
    QCOMPARE(sheet->parent(), editor.factory);
    QCOMPARE(sheet->core(), &editor.core);
    QCOMPARE(sheet->object(), widget);
    // Another interface and a null object both give no extension.
    QVERIFY(!editor.factory->extension(widget, QStringLiteral(PF_IID_TASKMENU)));
    QVERIFY(!editor.factory->extension(nullptr, QStringLiteral(PF_IID_PROPERTYSHEET)));
    QCOMPARE(qt_extension<QDesignerPropertySheetExtension *>(editor.manager, widget),
             static_cast<QDesignerPropertySheetExtension *>(sheet));

    // The sheet outlives its object and then reads and writes nothing.
    const QPointer<QDesignerPropertySheet> guard(sheet);
    const int left = sheet->indexOf(QStringLiteral("hmi_left"));
    delete widget;
    QVERIFY(guard);
    QVERIFY(!sheet->object());
    QVERIFY(!sheet->property(left).isValid());
    // Has to be harmless with the object gone, since an editor may still hold the sheet.
    sheet->setProperty(left, QVariant(3));

    // The new widget may get the memory address of the deleted one, so a cache that kept the old
    // entry could hand back the dead widget's sheet.
    auto *other = new QHmiWidget(&editor.form);
    QVERIFY(editor.sheet(other) != sheet);
    QCOMPARE(editor.factory->created, 2);
}

QTEST_MAIN(tst_PropertySheet)
#include "tst_propertysheet.moc"
