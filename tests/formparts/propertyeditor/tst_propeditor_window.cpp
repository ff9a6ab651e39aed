// The property editor window bound to HMI widgets on a screen: the groups
// and their colours, the remembered rows, the object label, the binding of
// the property sheet's entries to browser properties, the geometry shown,
// and edits leaving as undoable commands through the integration, on a
// widget of the test and on one of a plug-in from the modules folder.

#include "propertyeditortestkit.h"

#include "changenumberpropdlg.h"
#include "designereditorfactory.h"
#include "designerpropertymanager.h"
#include "propertyeditor.h"
#include "qdesigner_integration.h"
#include "qdesignercustomwidgetinterface.h"
#include "qhmidynproperty.h"
#include "qttreepropertybrowser.h"
#include "texteditor.h"
#include "textpropertyeditor.h"

#include <QtCore/QPluginLoader>
#include <QtGui/QPolygon>
#include <QtTest/QtTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

using namespace petest;
using namespace qdesigner_internal;

// Class names that begin with the designer prefix, or only contain it.
class QDesignerGauge : public QHmiWidget
{
    Q_OBJECT
public:
    using QHmiWidget::QHmiWidget;
};

// Here the prefix is not at the start, so objectLabel() expects the class name unchanged, while
// QDesignerGauge above is shown as QGauge.
class MyQDesignerGauge : public QHmiWidget
{
    Q_OBJECT
public:
    using QHmiWidget::QHmiWidget;
};

// Seven groups of one property each (with the basic properties, eight).
class ManyGroups : public QHmiWidget
{
    Q_OBJECT
public:
    // Each property gets a group of its own. The groups appear in order of first use after the
    // basic one, so the number in a group's name is also its index: G6 has index 6 and is the
    // seventh group.
    explicit ManyGroups(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        for (int i = 1; i <= 7; ++i) {
            addProperty(QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("G%1").arg(i),
                        QStringLiteral("short"), QVariant(i), false);
        }
    }
};

// A type known to the meta-type system but not to the property manager.
// unsupportedEntriesWarn_data() uses it for the warning that can only say "user type".
struct UnknownValue
{
    int x = 0;
};
Q_DECLARE_METATYPE(UnknownValue)

namespace {

// The background colours expected for groups, by position: basic 0, Events 1, Sample 2, Binding 3
// for the sample widget. After six groups the list starts again.
const QColor lightColors[] = { QColor(255, 230, 191), QColor(255, 255, 191), QColor(191, 255, 191),
                               QColor(199, 255, 255), QColor(234, 191, 255), QColor(255, 191, 239) };

// A screen with the sample widget selected and shown in an editor. Lookups take the sheet's names,
// such as "hmi_text", and not the captions that the user sees.
struct Fixture
{
    // The editor is registered with the core before the integration is made, and the sample is
    // selected before it is shown. Tests that expect edits to arrive as commands on the undo stack
    // ask for the integration; the others watch the editor's signals or its rows.
    explicit Fixture(bool withIntegration = false)
    {
        designer.openScreen();
        makeEditor();
        if (withIntegration)
            integration = new QDesignerIntegration(designer.core.get(), designer.core.get());
        designer.select(designer.sample);
        editor->setObject(designer.sample);
    }
    // The editor stores its settings when it is destroyed, so it goes first, while the designer
    // and its core still exist.
    ~Fixture() { editor.reset(); }

    // Also serves as a restart of the editor on the same settings. Call editor.reset() before it:
    // the assignment builds the new editor before it destroys the old one, so the new one would
    // read settings that the old one has not yet written.
    void makeEditor()
    {
        editor = std::make_unique<PropertyEditor>(designer.core.get());
        designer.core->setPropertyEditor(editor.get());
    }

    // Gives null for a name that is not shown; several tests use this to check that an entry is
    // absent.
    QtVariantProperty *property(const char *name) { return editor->browserProperty(QLatin1String(name)); }
    QtTreePropertyBrowser *browser() { return editor->treeBrowser(); }

    QtBrowserItem *topItem(const QString &group)
    {
        const QList<QtBrowserItem *> items = browser()->topLevelItems();
        for (QtBrowserItem *item : items) {
            if (item->property()->propertyName() == group)
                return item;
        }
        return nullptr;
    }

    // Takes the first row of the property, or null if it has none. Rows belong to the browser, so
    // look them up again after a change of object instead of keeping the pointer.
    QtBrowserItem *itemOf(const char *name)
    {
        const QList<QtBrowserItem *> items = browser()->items(property(name));
        return items.isEmpty() ? nullptr : items.constFirst();
    }

    QStringList groupNames()
    {
        QStringList names;
        const QList<QtBrowserItem *> items = browser()->topLevelItems();
        for (QtBrowserItem *item : items)
            names.append(item->property()->propertyName());
        return names;
    }

    // A group that does not exist gives an empty list, the same as a group without rows.
    QStringList shownNames(const QString &group)
    {
        QStringList names;
        if (QtBrowserItem *item = topItem(group)) {
            const QList<QtBrowserItem *> children = item->children();
            for (QtBrowserItem *child : children)
                names.append(child->property()->propertyName());
        }
        return names;
    }

    // Declared before the editor, so that it is also destroyed after it.
    Designer designer;
    // Stays null unless the constructor was asked for it. The core is passed as its parent and
    // deletes it.
    QDesignerIntegration *integration = nullptr;
    std::unique_ptr<PropertyEditor> editor;
};

// Reads the value from the widget itself, so a test can tell a change that reached the widget from
// one that only shows in the browser. The name goes without the prefix: "hmi_text" in the browser
// is "text" here.
QHmiProperty hmiOf(QHmiWidget *widget, const QString &name)
{
    QHmiProperty hmi;
    widget->getHmiProperty(name, hmi);
    return hmi;
}

} // namespace

class tst_PropEditorWindow : public QObject
{
    Q_OBJECT
private slots:
    void groupsInOrderOfFirstUse();
    void propertiesByKind();
    void groupColours();
    void coloursFollowThePalette();
    void seventhGroupTakesTheFirstColour();
    void expandedRowsRemembered();
    void viewActionsKeepTheTree();
    void objectLabel_data();
    void objectLabel();
    void readOnlyIsIgnored();
    void coreMayGoFirst();
    void propertiesKeptAcrossSelection();
    void hiddenEntriesAreNotShown();
    void unsupportedEntriesWarn_data();
    void unsupportedEntriesWarn();
    void geometryShownAsTheSheetKeepsIt();
    void editsRelayedButNotRefreshes();
    void editsBecomeUndoableCommands();
    void typedNumbersOutsideTheirFieldChangeNothing();
    void resetNeedsAFormWindow();
    void destroyedObjectEmptiesTheEditor();
    void markerClickOpensTheBindingDialog();
    void pluginWidget();
};

void tst_PropEditorWindow::groupsInOrderOfFirstUse()
{
    Fixture f;
    // The basic group leads, and the others follow in the order in which the sheet first mentions
    // them, not alphabetically.
    QCOMPARE(f.groupNames(), QStringList({ QHmiWidget::basicGroup(), "Events", "Sample", "Binding" }));
    QCOMPARE(f.shownNames(QStringLiteral("Sample")),
             QStringList({ "hmi_text", "hmi_label", "hmi_color", "hmi_align", "hmi_count", "hmi_ratio", "hmi_items" }));
    QCOMPARE(f.shownNames(QStringLiteral("Events")), QStringList({ "hmi_click", "hmi_buttonup" }));
    // The sheet's captions are shown; "geometry" is not.
    QCOMPARE(f.property("hmi_text")->propertyCaption(), QStringLiteral("Text"));
    QVERIFY(!f.property("geometry"));
    QCOMPARE(f.editor->groups().size(), 4);
    // Rows of groups are bold.
    QVERIFY(f.topItem(QStringLiteral("Sample"))->property()->isModified());
}

void tst_PropEditorWindow::propertiesByKind()
{
    Fixture f;
    DesignerPropertyManager *m = f.editor->propertyManager();
    // The type decides which field the browser offers for the entry, so each kind of sheet value
    // is held to its own type here. Events, variables and files have types of the designer's own,
    // asked for by function.
    QCOMPARE(f.property("hmi_text")->propertyType(), int(QMetaType::QString));
    QCOMPARE(f.property("hmi_left")->propertyType(), int(QMetaType::Int));
    QCOMPARE(f.property("hmi_count")->propertyType(), int(QMetaType::UInt));
    QCOMPARE(f.property("hmi_color")->propertyType(), int(QMetaType::QColor));
    QCOMPARE(f.property("hmi_visible")->propertyType(), int(QMetaType::Bool));
    QCOMPARE(f.property("hmi_items")->propertyType(), int(QMetaType::QStringList));
    QCOMPARE(f.property("hmi_click")->propertyType(), DesignerPropertyManager::hmiEventTypeId());
    QCOMPARE(f.property("hmi_var")->propertyType(), DesignerPropertyManager::hmiVarTypeId());
    QCOMPARE(f.property("hmi_file")->propertyType(), DesignerPropertyManager::hmiFileTypeId());

    QtVariantProperty *align = f.property("hmi_align");
    QCOMPARE(align->propertyType(), QtVariantPropertyManager::enumTypeId());
    QCOMPARE(align->attributeValue(QStringLiteral("enumNames")).toStringList(),
             QStringList({ "Left", "Center", "Right" }));
    // The value of an enumeration is an index into its names: 1 stands for "Center".
    QCOMPARE(align->value().toInt(), 1);

    QtVariantProperty *fields = f.property("hmi_fields");
    QCOMPARE(fields->propertyType(), QtVariantPropertyManager::displayFieldTypeId());
    QCOMPARE(fields->attributeValue(QStringLiteral("displayFieldKind")).toInt(), 1);
    QCOMPARE(fields->attributeValue(QStringLiteral("displayField")).toStringList(), QStringList({ "A", "B", "C" }));
    // The attribute lists all fields on offer, whereas the value holds the chosen ones in the
    // order of choice, so C stays before A.
    QCOMPARE(fields->value().toStringList(), QStringList({ "C", "A" }));

    QCOMPARE(f.property("hmi_var")->value().toString(), QStringLiteral("plant.flow"));
    // The text and the variable carry a length as a sub-property; the label has none. This is why
    // expandedRowsRemembered() finds the text row recorded and the label row not.
    QVERIFY(m->lengthProperty(f.property("hmi_text")));
    QVERIFY(m->lengthProperty(f.property("hmi_var")));
    QVERIFY(!m->lengthProperty(f.property("hmi_label")));
}

void tst_PropEditorWindow::groupColours()
{
    {
        // The inner block destroys this fixture before the second one is built.
        Fixture f;
        QVERIFY(f.editor->coloringAction()->isChecked());
        QCOMPARE(f.browser()->backgroundColor(f.topItem(QStringLiteral("Events"))), lightColors[1]);
        QCOMPARE(f.editor->groupColor(f.property("hmi_var")), lightColors[3]);
        f.editor->coloringAction()->setChecked(false);
        // An invalid colour means that the row has no background of its own. Switching the action
        // off takes effect at once, without a new selection.
        QVERIFY(!f.browser()->backgroundColor(f.topItem(QStringLiteral("Events"))).isValid());
    }
    // Stored as off: no colours until switched on again.
    Fixture f;
    // The editor has to go before the setting is changed, since it stores its own state on
    // destruction and would overwrite the false inserted next.
    f.editor.reset();
    f.designer.settings->values.insert(QStringLiteral("PropertyEditor/Colored"), false);
    f.makeEditor();
    f.editor->setObject(f.designer.sample);
    QVERIFY(!f.editor->coloringAction()->isChecked());
    QVERIFY(!f.browser()->backgroundColor(f.topItem(QStringLiteral("Sample"))).isValid());
    f.editor->coloringAction()->setChecked(true);
    QCOMPARE(f.browser()->backgroundColor(f.topItem(QStringLiteral("Sample"))), lightColors[2]);
    // The settings are compared after the editor is gone because that is when it writes them.
    f.editor.reset();
    QCOMPARE(f.designer.settings->values.value(QStringLiteral("PropertyEditor/Colored")), QVariant(true));
    QCOMPARE(f.designer.settings->values.value(QStringLiteral("PropertyEditor/View")), QVariant(0));
}

void tst_PropEditorWindow::coloursFollowThePalette()
{
    Fixture f;
    // The row is kept across both palette changes, so the recolouring has to happen on the
    // existing rows and not by rebuilding the tree.
    QtBrowserItem *events = f.topItem(QStringLiteral("Events"));
    QPalette palette = f.editor->palette();
    palette.setColor(QPalette::Text, Qt::white);
    f.editor->setPalette(palette);
    // White text calls for dark backgrounds. darker(250) divides the brightness by 2.5, so the 255
    // of this colour becomes about 102.
    QCOMPARE(f.browser()->backgroundColor(events), lightColors[1].darker(250));
    palette.setColor(QPalette::Text, Qt::black);
    f.editor->setPalette(palette);
    // Back at black text the exact light colour returns, which shows that the dark one is worked
    // out from the list and not from the colour last shown.
    QCOMPARE(f.browser()->backgroundColor(events), lightColors[1]);
}

void tst_PropEditorWindow::seventhGroupTakesTheFirstColour()
{
    Fixture f;
    auto *many = new ManyGroups(f.designer.formWindow->mainContainer());
    f.editor->setObject(many);
    QCOMPARE(f.groupNames().size(), 8);
    // Index 6 modulo 6 is 0, so the seventh group gets the first colour again, and G7 with index 7
    // gets the second.
    QCOMPARE(f.browser()->backgroundColor(f.topItem(QStringLiteral("G6"))), lightColors[0]);
    QCOMPARE(f.browser()->backgroundColor(f.topItem(QStringLiteral("G7"))), lightColors[1]);
}

void tst_PropEditorWindow::expandedRowsRemembered()
{
    Fixture f;
    // At first: groups open, properties closed.
    QVERIFY(f.browser()->isExpanded(f.topItem(QStringLiteral("Events"))));
    QVERIFY(!f.browser()->isExpanded(f.itemOf("hmi_text")));

    // Both changes go against the initial state, a group closed and a property opened, so neither
    // can pass by default.
    f.browser()->setExpanded(f.topItem(QStringLiteral("Events")), false);
    f.browser()->setExpanded(f.itemOf("hmi_text"), true);
    // The other class has an Events group but no Sample group. The rows of Sample vanish in
    // between, so their state has to be kept by the editor and not by the rows.
    f.editor->setObject(f.designer.other);
    f.editor->setObject(f.designer.sample);
    QVERIFY(!f.browser()->isExpanded(f.topItem(QStringLiteral("Events"))));
    QVERIFY(f.browser()->isExpanded(f.itemOf("hmi_text")));
    QVERIFY(f.browser()->isExpanded(f.topItem(QStringLiteral("Sample"))));

    const QMap<QString, bool> state = f.editor->expansionState();
    // The default given is the opposite of what is expected: a missing key would give true, so
    // false proves that the closed group was recorded.
    QCOMPARE(state.value(QStringLiteral("Events"), true), false);
    // A property's key is its group and its name joined by a bar, which keeps the same name in two
    // groups apart.
    QCOMPARE(state.value(QStringLiteral("Sample|hmi_text")), true);
    // Rows without sub-properties are not recorded.
    QVERIFY(!state.contains(QStringLiteral("Sample|hmi_label")));

    // And after a restart.
    f.editor.reset();
    // The map reaches the settings only when the editor is destroyed, so it is read after the
    // reset and before the new editor is made.
    const QVariantMap stored =
        f.designer.settings->values.value(QStringLiteral("PropertyEditor/ExpandedItems")).toMap();
    QCOMPARE(stored.value(QStringLiteral("Events")), QVariant(false));
    f.makeEditor();
    f.editor->setObject(f.designer.sample);
    QVERIFY(!f.browser()->isExpanded(f.topItem(QStringLiteral("Events"))));
    QVERIFY(f.browser()->isExpanded(f.itemOf("hmi_text")));
}

void tst_PropEditorWindow::viewActionsKeepTheTree()
{
    Fixture f;
    f.browser()->setExpanded(f.topItem(QStringLiteral("Binding")), false);
    const QStringList groups = f.groupNames();
    // The rows are looked up afresh after each switch, because a change of view may replace the
    // browser's items. One closed and one open group show that the state is carried over and not
    // set to a default.
    for (QAction *action : { f.editor->buttonViewAction(), f.editor->treeViewAction() }) {
        action->trigger();
        QCOMPARE(f.groupNames(), groups);
        QCOMPARE(f.browser()->backgroundColor(f.topItem(QStringLiteral("Sample"))), lightColors[2]);
        QVERIFY(!f.browser()->isExpanded(f.topItem(QStringLiteral("Binding"))));
        QVERIFY(f.browser()->isExpanded(f.topItem(QStringLiteral("Sample"))));
        QCOMPARE(f.shownNames(QStringLiteral("Sample")).size(), 7);
    }
}

void tst_PropEditorWindow::objectLabel_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    // Without an object both lines are empty, but the line break between them stays.
    QTest::newRow("none") << 0 << "\n";
    // The prefix "QDesigner" is shortened to "Q" in the second line, so the class QDesignerGauge
    // appears as QGauge.
    QTest::newRow("designer prefix") << 1 << "gauge\nQGauge";
    QTest::newRow("prefix inside") << 2 << "gauge\nMyQDesignerGauge";
    // The namespace is part of the class name shown.
    QTest::newRow("widget") << 3 << "sample1\npetest::SampleWidget";
}

void tst_PropEditorWindow::objectLabel()
{
    QFETCH(int, which);
    QFETCH(QString, text);

    Fixture f;
    QWidget *container = f.designer.formWindow->mainContainer();
    QWidget *object = nullptr;
    if (which == 1)
        object = new QDesignerGauge(container);
    else if (which == 2)
        object = new MyQDesignerGauge(container);
    else if (which == 3)
        object = f.designer.sample;
    // The sample keeps the name that the table expects, "sample1"; only the two gauges are named
    // here.
    if (object && which != 3)
        object->setObjectName(QStringLiteral("gauge"));
    f.editor->setObject(object);
    QCOMPARE(f.editor->objectLabel()->text(), text);
    // Splitting a lone line break gives two empty parts, so at(1) exists in the "none" row as
    // well.
    const QStringList parts = text.split(QLatin1Char('\n'));
    QCOMPARE(f.editor->objectLabel()->toolTip(),
             QStringLiteral("Object: %1\nClass: %2").arg(parts.at(0), parts.at(1)));
}

// At shut-down the core may be destroyed before the editor: the editor
// then keeps its settings to itself.
void tst_PropEditorWindow::coreMayGoFirst()
{
    // Built by hand because the fixture destroys its editor first, and this test needs the
    // opposite order.
    auto designer = std::make_unique<Designer>();
    designer->openScreen();
    auto editor = std::make_unique<PropertyEditor>(designer->core.get());
    designer->core->setPropertyEditor(editor.get());
    editor->setObject(designer->sample);
    QVERIFY(editor->browserProperty(QStringLiteral("hmi_text")));
    // Takes the core and the sample with it. The editor outlives both, so it has to let go of them
    // for the two checks below.
    designer.reset();
    QVERIFY(!editor->core());
    QVERIFY(!editor->object());
    editor.reset();
}

void tst_PropEditorWindow::readOnlyIsIgnored()
{
    Fixture f;
    // The message has to be announced before the call; if it does not come, the test fails.
    QTest::ignoreMessage(QtDebugMsg, "PropertyEditor::setReadOnly() request");
    f.editor->setReadOnly(true);
    QVERIFY(!f.editor->isReadOnly());
    QVERIFY(f.property("hmi_text")->isEnabled());

    // Setting no object is the regular way to empty the editor: rows, groups, label and current
    // name all go back to nothing.
    f.editor->setObject(nullptr);
    QVERIFY(f.browser()->topLevelItems().isEmpty());
    QVERIFY(f.editor->groups().isEmpty());
    QVERIFY(!f.property("hmi_text"));
    QCOMPARE(f.editor->objectLabel()->text(), QStringLiteral("\n"));
    QCOMPARE(f.editor->currentPropertyName(), QString());
}

void tst_PropEditorWindow::propertiesKeptAcrossSelection()
{
    Fixture f;
    // Kept to compare identity later: for an object of the same class the property stays and only
    // takes a new value.
    QtVariantProperty *text = f.property("hmi_text");
    QtVariantProperty *left = f.property("hmi_left");
    auto *second = new SampleWidget(f.designer.formWindow->mainContainer());
    second->setPropertyValue(QStringLiteral("text"), QStringLiteral("second"));
    f.editor->setObject(second);
    QCOMPARE(f.property("hmi_text"), text);
    QCOMPARE(text->value().toString(), QStringLiteral("second"));

    // The other class keeps "text" in another group: a new property there.
    f.editor->setObject(f.designer.other);
    // The basic group exists in both classes, so hmi_left survives the change of class. The old
    // text property moves out with its group and is not touched again after this point.
    QCOMPARE(f.property("hmi_left"), left);
    QtVariantProperty *otherText = f.property("hmi_text");
    QVERIFY(otherText);
    QCOMPARE(f.groupNames(), QStringList({ QHmiWidget::basicGroup(), "Events", "Other" }));
    QCOMPARE(f.shownNames(QStringLiteral("Other")), QStringList{ QStringLiteral("hmi_text") });
    QCOMPARE(otherText->value().toString(), QStringLiteral("other"));

    // The current row names its property, also from a sub-property row.
    f.browser()->setCurrentItem(f.itemOf("hmi_text")->children().constFirst());
    QCOMPARE(f.editor->currentPropertyName(), QStringLiteral("hmi_text"));
    // A group row stands for no entry of the sheet, so it gives an empty name.
    f.browser()->setCurrentItem(f.topItem(QStringLiteral("Other")));
    QCOMPARE(f.editor->currentPropertyName(), QString());
}

void tst_PropEditorWindow::hiddenEntriesAreNotShown()
{
    Fixture f;
    auto *widget = new SampleWidget(f.designer.formWindow->mainContainer());
    // Names that begin with "_q_" are reserved by Qt for internal dynamic properties and stay out
    // of the browser.
    widget->setProperty("_q_hidden", 5);
    // A plain dynamic property without any HMI description is still shown, in a group of its own
    // at the end.
    widget->setProperty("note", QStringLiteral("plain"));
    f.editor->setObject(widget);
    QVERIFY(!f.property("_q_hidden"));
    QtVariantProperty *note = f.property("note");
    QVERIFY(note);
    QCOMPARE(note->value().toString(), QStringLiteral("plain"));
    QCOMPARE(f.groupNames().constLast(), QStringLiteral("Dynamic Properties"));
}

void tst_PropEditorWindow::unsupportedEntriesWarn_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");

    QHmiProperty invalid(QStringLiteral("bad"), QStringLiteral("Bad"), QStringLiteral("Sample"), QString(),
                         QVariant(), false);
    // The two blanks before "is not supported" belong to the message; the comparison is exact.
    QTest::newRow("invalid") << QVariant::fromValue(invalid) << "The property \"hmi_bad\" of type 0 (invalid)  is not supported yet!";
    QHmiProperty polygon(QStringLiteral("bad"), QStringLiteral("Bad"), QStringLiteral("Sample"), QString(),
                         QVariant(QPolygon()), false);
    QTest::newRow("named type") << QVariant::fromValue(polygon)
                                << QStringLiteral("The property \"hmi_bad\" of type %1 (QPolygon)  is not supported yet!")
                                       .arg(int(QMetaType::QPolygon));
    QHmiProperty unknown(QStringLiteral("bad"), QStringLiteral("Bad"), QStringLiteral("Sample"), QString(),
                         QVariant::fromValue(UnknownValue()), false);
    // The id of a user type is given out at run time, so it is put into the expected text here
    // instead of being written down.
    QTest::newRow("user type") << QVariant::fromValue(unknown)
                               << QStringLiteral("The property \"hmi_bad\" of type %1 (user type)  is not supported yet!")
                                      .arg(qMetaTypeId<UnknownValue>());
}

void tst_PropEditorWindow::unsupportedEntriesWarn()
{
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    Fixture f;
    auto *widget = new SampleWidget(f.designer.formWindow->mainContainer());
    // The entry is a dynamic property whose value is itself an HMI property. It has to be there
    // before setObject(), since the warning comes while the rows are built.
    widget->setProperty("hmi_bad", value);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    f.editor->setObject(widget);
    // The unsupported entry is left out, and the rows of the others are built all the same.
    QVERIFY(!f.property("hmi_bad"));
    QVERIFY(f.property("hmi_text"));
}

// The six position values as the sheet writes them for a geometry, so that
// a later refresh from the sheet shows the same.
void tst_PropEditorWindow::geometryShownAsTheSheetKeepsIt()
{
    Fixture f;
    const QList<const char *> names = { "hmi_left", "hmi_top", "hmi_right", "hmi_bottom", "hmi_width", "hmi_height" };
    auto shown = [&] {
        QList<int> values;
        for (const char *name : names)
            values.append(f.property(name)->value().toInt());
        return values;
    };
    f.designer.sample->setGeometry(10, 20, 100, 50);
    // The rectangle passed is not the one shown: the values are those of the widget's own
    // geometry, set in the line above.
    f.editor->setPropertyValue(QStringLiteral("geometry"), QRect(1, 1, 1, 1));
    // Right is 10 + 100 - 1 = 109 and bottom is 20 + 50 - 1 = 69. Width and height are the
    // differences, 109 - 10 = 99 and 69 - 20 = 49, one less than the widget's size.
    QCOMPARE(shown(), QList<int>({ 10, 20, 109, 69, 99, 49 }));
    for (const char *name : names)
        QVERIFY(f.property(name)->isModified());

    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(f.designer.extensions, f.designer.sample);
    // Now the same geometry goes through the sheet and is read back. Equal numbers mean that the
    // rows do not jump when the editor refreshes.
    sheet->setProperty(sheet->indexOf(QStringLiteral("geometry")), QRect(10, 20, 100, 50));
    f.editor->updatePropertySheet();
    QCOMPARE(shown(), QList<int>({ 10, 20, 109, 69, 99, 49 }));

    // The screen's window keeps its values.
    auto *hmiWindow = new SampleWidget(f.designer.formWindow);
    hmiWindow->setObjectName(QStringLiteral("window"));
    hmiWindow->setGeometry(0, 0, 300, 200);
    f.editor->setObject(hmiWindow);
    const QList<int> before = shown();
    // Its parent is the form window itself and not the container. For such a widget a geometry
    // leaves the position rows as they are.
    f.editor->setPropertyValue(QStringLiteral("geometry"), QRect());
    QCOMPARE(shown(), before);
}

void tst_PropEditorWindow::editsRelayedButNotRefreshes()
{
    Fixture f;
    QSignalSpy edits(f.editor.get(), &QDesignerPropertyEditor::propertyValueChanged);
    // The literal is unsigned because the property is; the variant in the signal is compared with
    // an unsigned value too.
    f.property("hmi_count")->setValue(8u);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.at(0).at(0).toString(), QStringLiteral("hmi_count"));
    QCOMPARE(edits.at(0).at(1), QVariant(8u));
    QCOMPARE(edits.at(0).at(2).toBool(), true);

    // Values the editor shows itself, and rows that are no sheet entry.
    f.editor->setPropertyValue(QStringLiteral("hmi_count"), QVariant(3u), false);
    // The value is shown and, with false as the last argument, the row is not marked as modified.
    // No signal follows, otherwise a refresh would come back as an edit.
    QCOMPARE(f.property("hmi_count")->value(), QVariant(3u));
    QVERIFY(!f.property("hmi_count")->isModified());
    f.editor->updatePropertySheet();
    f.editor->propertyManager()->variantProperty(
        f.editor->propertyManager()->lengthProperty(f.property("hmi_text")))->setValue(40);
    // Still the single edit from the start: neither the value set through the editor, nor the
    // refresh, nor the length row has added one.
    QCOMPARE(edits.size(), 1);
    // A name without a row; the call has only to return, and nothing is checked after it.
    f.editor->setPropertyValue(QStringLiteral("hmi_nothing"), QVariant(1));
}

void tst_PropEditorWindow::editsBecomeUndoableCommands()
{
    Fixture f(true);
    QUndoStack *stack = f.designer.formWindow->commandHistory();
    // The field is created through the factory, as the browser does it, and the editor is its
    // parent and owns it.
    auto *editor = qobject_cast<TextEditor *>(
        f.editor->treeFactory()->createEditor(f.property("hmi_text"), f.editor.get()));
    QVERIFY(editor);

    const QString longText(40, QLatin1Char('z'));
    editor->lineEditor()->findChild<QLineEdit *>()->setText(longText);
    // One change of text may take more than one command, so the test asks for at least one and
    // later undoes until nothing is left.
    QVERIFY(stack->count() >= 1);
    QHmiProperty hmi = hmiOf(f.designer.sample, QStringLiteral("text"));
    QCOMPARE(hmi.value.toString(), longText);
    // The length follows the text: 40 characters need 41, one more than the text itself.
    QCOMPARE(hmi.length, 41);
    QCOMPARE(f.property("hmi_text")->value().toString(), longText);

    // Undo finds the text that was there before.
    while (stack->canUndo())
        stack->undo();
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("text")).value.toString(), QStringLiteral("abc"));
    QCOMPARE(f.property("hmi_text")->value().toString(), QStringLiteral("abc"));

    // An enumeration and a number go the same way.
    f.property("hmi_align")->setValue(2);
    f.property("hmi_count")->setValue(12u);
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("align")).value.toInt(), 2);
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("count")).value, QVariant(12u));
    // A single undo takes back only the last command, the count from 12 to 7; the alignment set
    // before it is not undone.
    stack->undo();
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("count")).value, QVariant(7u));
    QCOMPARE(f.property("hmi_count")->value(), QVariant(7u));
}

// A number typed outside what its field takes is refused before it reaches
// the widget: no command, the widget stays where it was; a ulong takes all
// of its 32 bits.
void tst_PropEditorWindow::typedNumbersOutsideTheirFieldChangeNothing()
{
    Fixture f(true);
    // These two edits make commands of their own, so the number of commands is taken after them as
    // the starting point.
    f.property("hmi_left")->setValue(10);
    f.property("hmi_width")->setValue(100);
    QUndoStack *stack = f.designer.formWindow->commandHistory();
    const int commands = stack->count();
    const QRect geometry = f.designer.sample->geometry();
    QCOMPARE(geometry.left(), 10);

    const auto type = [&f](const char *name, const QString &text) {
        // The field is deleted at the end of each call, so every number is typed into a fresh one.
        // Selecting all makes the typed text replace the old value, and Return commits it.
        std::unique_ptr<QWidget> field(f.editor->treeFactory()->createEditor(f.property(name), f.editor.get()));
        auto *line = field->findChild<QLineEdit *>();
        line->selectAll();
        QTest::keyClicks(field.get(), text);
        QTest::keyClick(field.get(), Qt::Key_Return);
    };
    // Has to exist before the first number is typed: each refusal opens a modal message, which
    // would otherwise wait for a user.
    ModalScript script;
    type("hmi_left", QStringLiteral("99999"));
    type("hmi_width", QStringLiteral("-50"));
    type("hmi_flashspeed", QStringLiteral("abc"));
    QCOMPARE(script.messages.size(), 3);
    QCOMPARE(script.messages.at(2),
             QStringLiteral("Flash speed takes a whole number from 0 to 4294967295: \"abc\" is not one."));
    // None of the three refusals has left a command, so there is nothing to undo for a number that
    // was never accepted.
    QCOMPARE(stack->count(), commands);
    QCOMPARE(f.designer.sample->geometry(), geometry);
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("left")).value.toInt(), 10);
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("width")).value.toInt(), 100);

    // The largest value of 32 bits, 2^32 - 1. It does not fit into a signed int, so this passes
    // only if the number stays unsigned all the way to the widget.
    type("hmi_flashspeed", QStringLiteral("4294967295"));
    QCOMPARE(hmiOf(f.designer.sample, QStringLiteral("flashspeed")).value, QVariant(4294967295u));
    QCOMPARE(script.messages.size(), 3);
}

void tst_PropEditorWindow::resetNeedsAFormWindow()
{
    Fixture f;
    QSignalSpy resets(f.editor.get(), &QDesignerPropertyEditor::resetProperty);
    // Without an active form window the factory's request is dropped and not passed on.
    f.designer.manager->active = nullptr;
    emit f.editor->treeFactory()->resetProperty(f.property("hmi_count"));
    QCOMPARE(resets.size(), 0);
    f.designer.manager->active = f.designer.formWindow.data();
    emit f.editor->treeFactory()->resetProperty(f.property("hmi_count"));
    // A group has no entry in the sheet to reset, so of these two requests only the one for
    // hmi_count gets through.
    emit f.editor->treeFactory()->resetProperty(f.editor->groups().constFirst());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(resets.at(0).at(0).toString(), QStringLiteral("hmi_count"));
}

void tst_PropEditorWindow::destroyedObjectEmptiesTheEditor()
{
    Fixture f;
    // The widget is deleted while the editor shows it, without setObject(nullptr) first; the
    // editor has to notice this by itself.
    delete f.designer.sample.data();
    QVERIFY(!f.editor->object());
    QVERIFY(f.browser()->topLevelItems().isEmpty());
    // Both calls have to cope with there being no object. Showing the other widget afterwards
    // proves that the editor is still usable.
    f.editor->updatePropertySheet();
    f.editor->setPropertyValue(QStringLiteral("geometry"), QRect());
    f.editor->setObject(f.designer.other);
    QCOMPARE(f.shownNames(QStringLiteral("Other")), QStringList{ QStringLiteral("hmi_text") });
}

// A click on the marker column of a number runs the number dialog; the
// binding it makes turns the marker red.
void tst_PropEditorWindow::markerClickOpensTheBindingDialog()
{
    Fixture f;
    f.editor->resize(400, 900);
    f.editor->show();
    // Row positions and header sections have their real values only once the window is laid out
    // and shown.
    QVERIFY(QTest::qWaitForWindowExposed(f.editor.get()));
    auto *tree = f.browser()->findChild<QTreeWidget *>();
    QVERIFY(tree);
    QTreeWidgetItem *row = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The tree's own rows show captions and not the sheet's names, so the row is found by
        // "Ratio" and not by "hmi_ratio".
        if ((*it)->text(0) == QLatin1String("Ratio"))
            row = *it;
    }
    QVERIFY(row);
    tree->scrollToItem(row);
    // Measured after scrolling, since the rectangle is relative to the visible part of the tree.
    // The click point takes its x from the middle of column 2 in the header and its y from the
    // row.
    const QRect cell = tree->visualItemRect(row);
    const QPoint point(tree->header()->sectionViewportPosition(2) + tree->header()->sectionSize(2) / 2,
                       cell.center().y());

    ModalScript script;
    // Registered before the click, because mouseClick() returns only after the modal dialog has
    // closed.
    script.accept<ChangeNumberPropDlg>([](ChangeNumberPropDlg *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtExp"))->setText(QStringLiteral("$plant.level*2"));
    });
    const QImage before = row->icon(2).pixmap(8, 8).toImage();
    // The click goes to the viewport, which receives a tree's mouse events and to which the point
    // is relative.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(script.dialogs, QStringList{ QStringLiteral("qdesigner_internal::ChangeNumberPropDlg") });
    QHmiProperty hmi = hmiOf(f.designer.sample, QStringLiteral("ratio"));
    // Checked before the next line follows the pointer, which is set only for a property with a
    // binding.
    QVERIFY(hmi.dynProperty);
    QCOMPARE(hmi.dynProperty->expression, QStringLiteral("$plant.level*2"));
    QVERIFY(f.designer.formWindow->dirty);
    QVERIFY(row->icon(2).pixmap(8, 8).toImage() != before);
}

// A widget of the text plug-in, loaded from the modules folder as the
// designer loads it, edited through its text editor.
void tst_PropEditorWindow::pluginWidget()
{
    // If the variable is not set, the path starts at the root, the file is not found there and the
    // test is skipped.
    const QString path = QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/modules/wp_text.so");
    if (!QFile::exists(path))
        QSKIP("The text plug-in is not part of this build.");
    QPluginLoader loader(path);
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    QVERIFY2(plugin, qPrintable(loader.errorString()));

    Fixture f(true);
    // The plug-in returns a plain QWidget. The cast succeeds only if the plug-in and the test
    // share one QHmiWidget class.
    auto *widget = qobject_cast<QHmiWidget *>(plugin->createWidget(f.designer.formWindow->mainContainer()));
    QVERIFY(widget);
    widget->setObjectName(QStringLiteral("text1"));
    f.designer.select(widget);
    f.editor->setObject(widget);

    QtVariantProperty *text = f.property("hmi_text");
    QVERIFY(text);
    QCOMPARE(text->propertyType(), int(QMetaType::QString));
    QVERIFY(f.editor->propertyManager()->lengthProperty(text));
    QCOMPARE(f.property("hmi_color")->propertyType(), int(QMetaType::QColor));
    QVERIFY(f.editor->propertyManager()->supportsDynamicProperty(f.property("hmi_color")));

    auto *editor = qobject_cast<TextEditor *>(f.editor->treeFactory()->createEditor(text, f.editor.get()));
    QVERIFY(editor);
    editor->lineEditor()->findChild<QLineEdit *>()->setText(QStringLiteral("Pump 1"));
    QCOMPARE(hmiOf(widget, QStringLiteral("text")).value.toString(), QStringLiteral("Pump 1"));
    QVERIFY(f.designer.formWindow->commandHistory()->canUndo());
    f.designer.formWindow->commandHistory()->undo();
    // The text that the plug-in starts with is not known here, so the widget and the browser are
    // compared with each other, and the last line makes sure that the typed text is gone.
    QCOMPARE(hmiOf(widget, QStringLiteral("text")).value.toString(), text->value().toString());
    QVERIFY(text->value().toString() != QStringLiteral("Pump 1"));
}

// The tests create real widgets, so a full QApplication is needed, unlike in the tests of the
// validators.
QTEST_MAIN(tst_PropEditorWindow)
#include "tst_propeditor_window.moc"
