/*
 * Checks the commands that set or reset designer properties, judging them by what widgets, undo
 * stack, property editor and object inspector show afterwards. A typical test builds a Widgets
 * fixture, fills a command through init, which selects the objects and can refuse, and pushes it.
 * The push executes the command at once; undo and redo then replay it. The stack owns a pushed
 * command, so those are created with new and not deleted here, while commands that are not pushed
 * are locals or are deleted by the test. Results are read from the hmi_ properties and from plain
 * Qt state such as geometry and objectName.
 */
#include "editorfixture.h"
#include "qdesigner_propertycommand.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qhmiwidget.h"
#include "textpropertycommand.h"

#include <QtTest>
#include <QAction>

#include <functional>
#include <memory>

using namespace screentest;
using namespace qdesigner_internal;

// An HMI widget with a colour, known to the widget database by its class.
class ColorWidget : public QHmiWidget
{
    Q_OBJECT
public:
    explicit ColorWidget(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        // Init runs before addProperty. The property added here as "color" is addressed by the
        // commands and the sheet as "hmi_color", and its red start value is what a full undo has
        // to bring back.
        Init();
        addProperty(QStringLiteral("color"), QStringLiteral("Color"), QStringLiteral("Line"),
                    QStringLiteral("ulong"), QVariant(QColor(Qt::red)), true);
    }
};

namespace {

// Database entry that stores only a name and the list of default values; the other getters return
// fixed empty or false answers and their setters drop the argument. A test that needs, say, a
// container flag has to add storage first.
class DatabaseItem : public QDesignerWidgetDataBaseItemInterface
{
public:
    explicit DatabaseItem(const QString &name) : m_name(name) { }
    QString name() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    QString group() const override { return QString(); }
    void setGroup(const QString &) override { }
    QString toolTip() const override { return QString(); }
    void setToolTip(const QString &) override { }
    QString whatsThis() const override { return QString(); }
    void setWhatsThis(const QString &) override { }
    QIcon icon() const override { return QIcon(); }
    void setIcon(const QIcon &) override { }
    bool isCompat() const override { return false; }
    void setCompat(bool) override { }
    bool isContainer() const override { return false; }
    void setContainer(bool) override { }
    bool isCustom() const override { return false; }
    void setCustom(bool) override { }
    QString pluginPath() const override { return QString(); }
    void setPluginPath(const QString &) override { }
    bool isPromoted() const override { return false; }
    void setPromoted(bool) override { }
    QString extends() const override { return QString(); }
    void setExtends(const QString &) override { }
    void setDefaultPropertyValues(const QList<QVariant> &values) override { m_defaults = values; }
    QList<QVariant> defaultPropertyValues() const override { return m_defaults; }

private:
    QString m_name;
    QList<QVariant> m_defaults;
};

// Unwraps the QHmiProperty held in the named property. A missing property or one of another type
// gives the value of a default-constructed QHmiProperty instead of an error, so a misspelt name
// shows up only as a failed comparison.
QVariant hmiValue(const QObject *object, const char *name)
{
    return object->property(name).value<QHmiProperty>().value;
}

// Common starting point: a 400 by 300 form whose main container holds w1, w2 and w3. The widgets
// are children of main and main is a child of the form, so the raw pointers here own nothing and
// end with the editor member.
struct Widgets
{
    Widgets()
    {
        editor.form.resize(400, 300);
        main = new QWidget(&editor.form);
        main->setObjectName(QStringLiteral("main"));
        main->resize(400, 300);
        editor.form.setMainContainer(main);
        for (int i = 0; i < 3; ++i) {
            auto *w = new ColorWidget(main);
            w->setObjectName(QStringLiteral("w%1").arg(i + 1));
            // QRect built from two corners includes both, so x from 10 * i to 10 * i + 19 and y
            // from 5 to 14 give 20 by 10 pixels. For i = 2 that is left 20, right 39. The value
            // goes through the sheet, at index 0, so that the hmi_ values and the geometry start
            // out in agreement.
            editor.sheet(w)->setProperty(0, QVariant(QRect(QPoint(10 * i, 5), QPoint(10 * i + 19, 14))));
            widgets.append(w);
        }
    }

    // The commands take QObject pointers, and a QList of QWidget pointers does not convert to
    // that, so the list is rebuilt on each call and reflects later changes to widgets.
    QList<QObject *> objects() const
    {
        QList<QObject *> list;
        for (QWidget *w : widgets)
            list.append(w);
        return list;
    }

    QUndoStack *stack() { return editor.form.commandHistory(); }

    EditorFixture editor;
    QWidget *main = nullptr;
    QList<QWidget *> widgets;
};

} // namespace

// The test slots that use widgets build a fixture of their own, so no state passes from one to the
// next. A slot ending in _data supplies the rows for the slot of the same name, which then runs
// once per row.
class tst_PropertyCommands : public QObject
{
    Q_OBJECT
private slots:
    void setOnSeveralObjects();
    void descriptions();
    void nameOnOneObjectOnly();
    void mergedChanges_data();
    void mergedChanges();
    void oldValueReplacedForADrag();
    void resetToDefaults();
    void propertyEditorFollows();
    void manyChangesRefreshTheToolsOnce();
    void freeActionRename();
    void partsOfAValue_data();
    void partsOfAValue();
    void partsAppliedPerObject();
    void mainContainerFollowsItsWindow();
    void destroyedObjectsAreSkipped();
    void typedTextSetsOrResets();
};

void tst_PropertyCommands::setOnSeveralObjects()
{
    Widgets s;
    auto *command = new SetPropertyCommand(&s.editor.form);
    // The last argument is the reference object. The starting left edges are 0, 10 and 20, so one
    // new value of 40 has to replace three different old ones.
    QVERIFY(command->init(s.objects(), QStringLiteral("hmi_left"), QVariant(40), s.widgets.at(0)));
    QCOMPARE(command->specialProperty(), SP_HmiGeometry);
    s.stack()->push(command);

    for (int i = 0; i < 3; ++i) {
        QWidget *w = s.widgets.at(i);
        QCOMPARE(hmiValue(w, "hmi_left").toInt(), 40);
        // The hmi width is right minus left, one less than the pixel width: 59 - 40 = 19 against a
        // QRect width of 20. Setting the left edge therefore moves the widget and does not stretch
        // it.
        QCOMPARE(hmiValue(w, "hmi_width").toInt(), 19);
        QCOMPARE(w->geometry(), QRect(40, 5, 20, 10));
    }

    s.stack()->undo();
    for (int i = 0; i < 3; ++i) {
        QWidget *w = s.widgets.at(i);
        // Undo has to give back an old value per object, not the reference object's value to all:
        // 0, 10 and 20 again.
        QCOMPARE(hmiValue(w, "hmi_left").toInt(), 10 * i);
        QCOMPARE(w->geometry(), QRect(10 * i, 5, 20, 10));
    }
    s.stack()->redo();
    QCOMPARE(s.widgets.at(2)->geometry(), QRect(40, 5, 20, 10));
}

void tst_PropertyCommands::descriptions()
{
    Widgets s;
    // These commands are only initialised and never pushed, so they can be locals and the widgets
    // keep their values. The text is ready after init: several objects are counted, a single one
    // is named.
    SetPropertyCommand several(&s.editor.form);
    QVERIFY(several.init(s.objects(), QStringLiteral("hmi_left"), QVariant(1), s.widgets.at(0)));
    QCOMPARE(several.text(), QStringLiteral("Changed 'hmi_left' of 3 objects"));

    SetPropertyCommand one(&s.editor.form);
    QVERIFY(one.init(s.widgets.at(1), QStringLiteral("hmi_color"), QVariant(QColor(Qt::blue))));
    QCOMPARE(one.text(), QStringLiteral("Changed 'hmi_color' of 'w2'"));

    ResetPropertyCommand reset(&s.editor.form);
    QVERIFY(reset.init(s.objects(), QStringLiteral("hmi_color"), s.widgets.at(0)));
    QCOMPARE(reset.text(), QStringLiteral("Reset 'hmi_color' of 3 objects"));

    // An object without the property fits nowhere; a reference object
    // without it fails the command.
    auto *plain = new QWidget(s.main);
    SetPropertyCommand mixed(&s.editor.form);
    QVERIFY(mixed.init({ s.widgets.at(0), plain }, QStringLiteral("hmi_color"), QVariant(1), s.widgets.at(0)));
    QCOMPARE(mixed.count(), 1);
    SetPropertyCommand failing(&s.editor.form);
    QVERIFY(!failing.init({ s.widgets.at(0), plain }, QStringLiteral("hmi_color"), QVariant(1), plain));
    SetPropertyCommand unknown(&s.editor.form);
    // A property that the only object lacks leaves nothing to change, and init reports that by
    // returning false.
    QVERIFY(!unknown.init(s.widgets.at(0), QStringLiteral("hmi_none"), QVariant(1)));
}

void tst_PropertyCommands::nameOnOneObjectOnly()
{
    Widgets s;
    auto *command = new SetPropertyCommand(&s.editor.form);
    // Object names must be unique, so of the three objects passed only the reference object w1 is
    // kept. The requested name is already taken by the third widget, which forces the renaming
    // checked below.
    QVERIFY(command->init(s.objects(), QStringLiteral("hmi_name"), QVariant(QStringLiteral("w3")), s.widgets.at(0)));
    QCOMPARE(command->count(), 1);
    // Read before the push, since the rename itself must make the object inspector refresh.
    const int inspections = s.editor.objectInspector.formWindowSets;
    s.stack()->push(command);

    // The name is made unique on the form; the sheet reports the final one.
    QCOMPARE(s.widgets.at(0)->objectName(), QStringLiteral("w3_2"));
    QDesignerPropertySheet *sheet = s.editor.sheet(s.widgets.at(0));
    QCOMPARE(sheet->property(sheet->indexOf(QStringLiteral("hmi_name"))).value<QHmiProperty>().value,
             QVariant(QStringLiteral("w3_2")));
    QCOMPARE(s.widgets.at(1)->objectName(), QStringLiteral("w2"));
    // Counted before the undo, so it covers the push alone: one command on one object asks the
    // form for a unique name once.
    QCOMPARE(s.editor.form.uniqueNameChecks, 1);
    QVERIFY(s.editor.objectInspector.formWindowSets > inspections);

    s.stack()->undo();
    QCOMPARE(s.widgets.at(0)->objectName(), QStringLiteral("w1"));
    // Undo must restore both places that hold the name, the widget's objectName and the value
    // inside hmi_name.
    QCOMPARE(hmiValue(s.widgets.at(0), "hmi_name"), QVariant(QStringLiteral("w1")));
}

void tst_PropertyCommands::mergedChanges_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("sameObjects");
    QTest::addColumn<int>("commands");

    // Two successive changes of one property become one stack entry only if the form is dirty and
    // both commands cover the same objects. Failing either condition leaves two entries.
    QTest::newRow("merged") << true << true << 1;
    QTest::newRow("clean form") << false << true << 2;
    QTest::newRow("other objects") << true << false << 2;
}

void tst_PropertyCommands::mergedChanges()
{
    QFETCH(bool, dirty);
    QFETCH(bool, sameObjects);
    QFETCH(int, commands);

    Widgets s;
    // Has to be set before the first push, because the dirty state is part of what decides whether
    // the second command merges.
    s.editor.form.setDirty(dirty);
    auto *first = new SetPropertyCommand(&s.editor.form);
    QVERIFY(first->init(s.objects(), QStringLiteral("hmi_color"), QVariant(QColor(Qt::green)), s.widgets.at(0)));
    s.stack()->push(first);
    auto *second = new SetPropertyCommand(&s.editor.form);
    const QList<QObject *> targets = sameObjects ? s.objects() : QList<QObject *>{ s.widgets.at(0) };
    QVERIFY(second->init(targets, QStringLiteral("hmi_color"), QVariant(QColor(Qt::blue)), s.widgets.at(0)));
    // Push executes the second command and then offers it to the first for merging. After a merge
    // the stack has deleted it, so from here on the pointer must not be used; the checks go
    // through the stack and the widget.
    s.stack()->push(second);

    QCOMPARE(s.stack()->count(), commands);
    QCOMPARE(hmiValue(s.widgets.at(0), "hmi_color"), QVariant(QColor(Qt::blue)));
    s.stack()->undo();
    // A merged entry keeps the oldest value, so one undo jumps from blue past green to red. With
    // two entries the same undo takes back only the second command and stops at green.
    if (commands == 1)
        QCOMPARE(hmiValue(s.widgets.at(0), "hmi_color"), QVariant(QColor(Qt::red)));
    else
        QCOMPARE(hmiValue(s.widgets.at(0), "hmi_color"), QVariant(QColor(Qt::green)));

    // A reset never merges, and nothing merges into it.
    s.stack()->clear();
    // Clearing the stack drops the commands without undoing them, so the widgets keep their
    // current colours; only the entry count matters in this part.
    auto *reset = new ResetPropertyCommand(&s.editor.form);
    QVERIFY(reset->init(s.objects(), QStringLiteral("hmi_color"), s.widgets.at(0)));
    s.stack()->push(reset);
    auto *after = new SetPropertyCommand(&s.editor.form);
    QVERIFY(after->init(s.objects(), QStringLiteral("hmi_color"), QVariant(QColor(Qt::blue)), s.widgets.at(0)));
    s.stack()->push(after);
    QCOMPARE(s.stack()->count(), 2);
}

void tst_PropertyCommands::oldValueReplacedForADrag()
{
    Widgets s;
    QWidget *w = s.widgets.at(0);
    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(w, QStringLiteral("geometry"), QVariant(QRect(100, 100, 30, 30))));
    QCOMPARE(command->specialProperty(), SP_Geometry);
    // Replaces the old value that init took from the widget, for the object at index 0. It comes
    // after init and before the push, so undo goes to this rectangle and not to the start geometry
    // (0, 5, 20, 10).
    command->setOldValue(QVariant(QRect(1, 2, 3, 4)), 0);
    s.stack()->push(command);
    QCOMPARE(w->geometry(), QRect(100, 100, 30, 30));
    s.stack()->undo();
    QCOMPARE(w->geometry(), QRect(1, 2, 3, 4));
    // The hmi edges must follow the replaced value too: left 1 and width 3 give the inclusive
    // right edge 1 + 3 - 1 = 3.
    QCOMPARE(hmiValue(w, "hmi_right").toInt(), 3);
}

// Defaults come from the widget database by sheet index; without one the
// value from before the command stays. The sheet cannot reset by itself.
void tst_PropertyCommands::resetToDefaults()
{
    Widgets s;
    QWidget *w = s.widgets.at(0);
    QDesignerPropertySheet *sheet = s.editor.sheet(w);
    const int color = sheet->indexOf(QStringLiteral("hmi_color"));
    const int flash = sheet->indexOf(QStringLiteral("hmi_flash"));
    // Written straight through the sheet, so it is not on the undo stack. Blue differs from the
    // constructor's red, which shows below that a reset without a database does not fall back to
    // the start value.
    sheet->setProperty(color, QVariant(QColor(Qt::blue)));

    auto *unknown = new ResetPropertyCommand(&s.editor.form);
    QVERIFY(unknown->init(w, QStringLiteral("hmi_color")));
    s.stack()->push(unknown);
    QCOMPARE(hmiValue(w, "hmi_color"), QVariant(QColor(Qt::blue)));

    QDesignerWidgetDataBaseInterface database;
    // The entry is named after the widget's class, which is how the defaults for w are found.
    auto *item = new DatabaseItem(QStringLiteral("ColorWidget"));
    // The list ends exactly at the index of hmi_flash. Lower entries stay invalid variants, and a
    // larger index, such as that of hmi_color, has no default at all.
    QList<QVariant> defaults(flash + 1);
    defaults[flash] = QVariant(true);
    item->setDefaultPropertyValues(defaults);
    database.append(item);
    s.editor.core.setWidgetDataBase(&database);

    // The value before the reset must differ from the default true, or neither the reset nor its
    // undo could be seen.
    sheet->setProperty(flash, QVariant(false));
    auto *known = new ResetPropertyCommand(&s.editor.form);
    QVERIFY(known->init(w, QStringLiteral("hmi_flash")));
    s.stack()->push(known);
    QCOMPARE(hmiValue(w, "hmi_flash"), QVariant(true));
    s.stack()->undo();
    QCOMPARE(hmiValue(w, "hmi_flash"), QVariant(false));

    // An index past the defaults gives a colour property an invalid colour.
    QVERIFY(color > flash);
    auto *beyond = new ResetPropertyCommand(&s.editor.form);
    QVERIFY(beyond->init(w, QStringLiteral("hmi_color")));
    s.stack()->push(beyond);
    QVERIFY(!hmiValue(w, "hmi_color").value<QColor>().isValid());
    s.stack()->undo();
    QCOMPARE(hmiValue(w, "hmi_color"), QVariant(QColor(Qt::blue)));
    // The database is declared after the fixture and so is destroyed before it. Without this call
    // the core would hold a dangling pointer while the fixture is taken down.
    s.editor.core.setWidgetDataBase(nullptr);
}

void tst_PropertyCommands::propertyEditorFollows()
{
    Widgets s;
    RecordingPropertyEditor &editor = s.editor.propertyEditor;
    // The editor shows w2, which is not the reference object, so the update has to be found by
    // looking through all objects of the command.
    editor.setObject(s.widgets.at(1));
    const int sets = editor.objectSets;

    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(s.objects(), QStringLiteral("hmi_color"), QVariant(16744512u), s.widgets.at(0)));
    s.stack()->push(command);
    // The new value is handed over once although three objects changed, and the object is not set
    // again, so the editor is updated in place instead of reloaded.
    QCOMPARE(editor.values.size(), 1);
    QCOMPARE(editor.values.at(0).first, QStringLiteral("hmi_color"));
    QCOMPARE(editor.values.at(0).second, QVariant(16744512u));
    QVERIFY(editor.lastChanged);
    QCOMPARE(editor.objectSets, sets);

    // When the editor shows none of the objects it reloads what it shows.
    editor.setObject(s.main);
    const int setsBefore = editor.objectSets;
    s.stack()->undo();
    QCOMPARE(editor.objectSets, setsBefore + 1);
    QCOMPARE(editor.object(), s.main);
}

// A macro of many property changes (a moved selection, say) reloads the
// property editor and walks the object inspector once per stack step, on
// the way there as on undo and redo, not once per changed object.
void tst_PropertyCommands::manyChangesRefreshTheToolsOnce()
{
    Widgets s;
    // Together with w1 to w3 this makes 23 widgets, enough to tell one refresh per step from one
    // per command.
    for (int i = 0; i < 20; ++i) {
        auto *w = new ColorWidget(s.main);
        w->setObjectName(QStringLiteral("more%1").arg(i));
        s.widgets.append(w);
    }
    RecordingPropertyEditor &editor = s.editor.propertyEditor;
    RecordingObjectInspector &inspector = s.editor.objectInspector;
    editor.setObject(s.main);

    struct Step
    {
        const char *name;
        std::function<void()> run;
    };
    // The order matters: undo needs the finished macro and redo needs the undo. The property is
    // hmi_name because a rename also concerns the object inspector, so both tools can be counted.
    const QList<Step> steps = {
        { "macro", [&]() {
              s.stack()->beginMacro(QStringLiteral("Move"));
              for (QWidget *w : std::as_const(s.widgets)) {
                  auto *command = new SetPropertyCommand(&s.editor.form);
                  QVERIFY(command->init(w, QStringLiteral("hmi_name"), QVariant(w->objectName() + QLatin1Char('x'))));
                  s.stack()->push(command);
              }
              s.stack()->endMacro();
          } },
        { "undo", [&]() { s.stack()->undo(); } },
        { "redo", [&]() { s.stack()->redo(); } },
    };
    for (const Step &step : steps) {
        // Both counters are read afresh for each step and compared directly after it, without
        // running the event loop. The refresh must therefore have happened by the time endMacro,
        // undo or redo returns.
        const int sets = editor.objectSets;
        const int walks = inspector.formWindowSets;
        step.run();
        QVERIFY2(editor.objectSets == sets + 1, step.name);
        QVERIFY2(inspector.formWindowSets == walks + 1, step.name);
        QCOMPARE(editor.object(), s.main);
        QCOMPARE(inspector.lastFormWindow, &s.editor.form);
    }
    QCOMPARE(s.widgets.last()->objectName(), QStringLiteral("more19x"));
    // Nothing more is left for the event loop.
    const int sets = editor.objectSets;
    // A refresh that was posted for later would raise the counter here and so be caught as a
    // second one.
    QCoreApplication::processEvents();
    QCOMPARE(editor.objectSets, sets);
}

void tst_PropertyCommands::freeActionRename()
{
    // The action has no parent and is not part of the form. Its hmi_name is an ordinary dynamic
    // property set by hand, with the same QHmiProperty wrapping that the widgets use.
    Widgets s;
    QAction action;
    action.setObjectName(QStringLiteral("act"));
    QHmiProperty name(QStringLiteral("name"), QStringLiteral("Name"), QString(), QString(), QVariant(QStringLiteral("act")), false);
    action.setProperty("hmi_name", QVariant::fromValue(name));
    QSignalSpy changed(&action, &QAction::changed);

    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(&action, QStringLiteral("hmi_name"), QVariant(QStringLiteral("go"))));
    const int inspections = s.editor.objectInspector.formWindowSets;
    s.stack()->push(command);
    QCOMPARE(action.objectName(), QStringLiteral("go"));
    // QObject::setObjectName emits objectNameChanged but not QAction::changed, so this shows that
    // the rename also notifies those who watch the action.
    QVERIFY(changed.count() > 0);
    // An action outside the form is no reason to refresh the object inspector, unlike the widget
    // rename in nameOnOneObjectOnly.
    QCOMPARE(s.editor.objectInspector.formWindowSets, inspections);
}

void tst_PropertyCommands::partsOfAValue_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<unsigned>("mask");

    // The mask has one bit per part: 1 for x, 2 for y, 4 for width and 8 for height. A rectangle
    // moved in both directions gives 1 + 2 = 3, and a size uses the same height bit as a
    // rectangle.
    QTest::newRow("rect width") << QVariant(QRect(1, 2, 3, 4)) << QVariant(QRect(1, 2, 9, 4)) << 4u;
    QTest::newRow("rect moved") << QVariant(QRect(1, 2, 3, 4)) << QVariant(QRect(5, 6, 3, 4)) << 3u;
    QTest::newRow("size height") << QVariant(QSize(1, 2)) << QVariant(QSize(1, 3)) << 8u;
    QTest::newRow("size policy") << QVariant::fromValue(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed))
                                 << QVariant::fromValue(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)) << 1u;
    QFont plain;
    QFont bold;
    bold.setBold(true);
    QTest::newRow("font bold") << QVariant(plain) << QVariant(bold) << 0x10u;
    // Values without known parts, or of two different types, cannot be compared piece by piece.
    // They give a mask with all bits set, which means the whole value is replaced.
    QTest::newRow("other types whole") << QVariant(1) << QVariant(2) << 0xFFFFFFFFu;
    QTest::newRow("different types whole") << QVariant(QRect()) << QVariant(QSize()) << 0xFFFFFFFFu;
}

void tst_PropertyCommands::partsOfAValue()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(unsigned, mask);
    QCOMPARE(compareSubProperties(a, b), mask);
}

// A composite value changed in one part on several objects changes only
// that part of each object's own value.
void tst_PropertyCommands::partsAppliedPerObject()
{
    Widgets s;
    QList<QObject *> targets;
    for (int i = 0; i < 2; ++i) {
        QWidget *w = s.widgets.at(i);
        // The start values are (0, 0, 10, 20) and (1, 1, 11, 21), different in every part, so a
        // part copied by mistake from the reference object would show.
        w->setProperty("area", QVariant(QRect(i, i, 10 + i, 20 + i)));
        s.editor.sheet(w)->addDynamicProperty(QStringLiteral("area"), w->property("area"));
        targets.append(w);
    }
    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(targets, QStringLiteral("area"), QVariant(QRect(0, 0, 50, 20)), targets.at(0)));
    // The mask comes from comparing the new value with the reference object's old one: (0, 0, 10,
    // 20) against (0, 0, 50, 20) differs in width alone, which is bit 4.
    QCOMPARE(command->subPropertyMask(), 4u);
    s.stack()->push(command);
    QCOMPARE(targets.at(0)->property("area").toRect(), QRect(0, 0, 50, 20));
    // Only the width of 50 is taken over; position 1, 1 and height 21 are the second widget's own.
    QCOMPARE(targets.at(1)->property("area").toRect(), QRect(1, 1, 50, 21));

    bool changed = false;
    QFont bold;
    bold.setBold(true);
    // The same rule applied directly to a font: only the bold flag is taken from the second font,
    // so the size of 9 points survives, and changed reports that the result differs from the
    // input.
    const QFont merged = applySubProperties(QVariant(QFont(QStringLiteral("Serif"), 9)), QVariant(bold),
                                            SubPropertyFontBold, &changed).value<QFont>();
    QVERIFY(merged.bold());
    QCOMPARE(merged.pointSize(), 9);
    QVERIFY(changed);
}

// The main container stands in an outer window of the editor, which
// follows a change of its geometry.
void tst_PropertyCommands::mainContainerFollowsItsWindow()
{
    Widgets s;
    QWidget outer;
    // The outer window is 20 wider and 40 higher than the 400 by 300 form. That margin has to
    // survive a change of the main container's geometry.
    outer.resize(420, 340);
    ContainerIntegration integration(&s.editor.core);
    integration.container = &outer;
    auto *main = new ColorWidget(&s.editor.form);
    s.editor.form.setMainContainer(main);
    s.editor.form.selectWidget(main);
    s.editor.propertyEditor.setObject(main);

    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(main, QStringLiteral("geometry"), QVariant(QRect(0, 0, 200, 100))));
    s.stack()->push(command);
    // The new size plus the margin: 200 + 20 by 100 + 40.
    QCOMPARE(outer.size(), QSize(220, 140));
    QCOMPARE(s.editor.propertyEditor.values.last().second, QVariant(QRect(0, 0, 200, 100)));

    // Another selected widget does not move the outer window.
    s.editor.form.selectWidget(s.widgets.at(0));
    auto *other = new SetPropertyCommand(&s.editor.form);
    QVERIFY(other->init(s.widgets.at(0), QStringLiteral("geometry"), QVariant(QRect(0, 0, 50, 50))));
    s.stack()->push(other);
    QCOMPARE(outer.size(), QSize(220, 140));
}

void tst_PropertyCommands::destroyedObjectsAreSkipped()
{
    Widgets s;
    auto *command = new SetPropertyCommand(&s.editor.form);
    QVERIFY(command->init(s.objects(), QStringLiteral("hmi_left"), QVariant(7), s.widgets.at(0)));
    s.stack()->push(command);
    // takeAt removes the pointer from the list before the widget is deleted, so the list never
    // holds a dangling entry. Afterwards index 1 means w3, whose old left edge is 20.
    delete s.widgets.takeAt(1);
    s.stack()->undo();
    QCOMPARE(hmiValue(s.widgets.at(0), "hmi_left").toInt(), 0);
    QCOMPARE(hmiValue(s.widgets.at(1), "hmi_left").toInt(), 20);
    s.stack()->redo();
    // The command keeps the slot of a destroyed object and returns null for it, so the indices of
    // the remaining objects do not shift.
    QCOMPARE(command->object(1), nullptr);
}

// A text typed into a property sets it; an empty text resets the property
// instead of storing an empty string.
void tst_PropertyCommands::typedTextSetsOrResets()
{
    Widgets s;
    QWidget *w = s.widgets.at(0);
    const QString before = w->objectName();

    // The caller gets a plain QUndoCommand; the casts here and below reveal which kind of command
    // the text led to.
    QUndoCommand *set = createTextPropertyCommand(QStringLiteral("hmi_name"), QStringLiteral("renamed"), w,
                                                  &s.editor.form);
    QVERIFY(dynamic_cast<SetPropertyCommand *>(set));
    s.stack()->push(set);
    QCOMPARE(w->objectName(), QStringLiteral("renamed"));
    s.stack()->undo();
    QCOMPARE(w->objectName(), before);

    QUndoCommand *reset = createTextPropertyCommand(QStringLiteral("hmi_flash"), QString(), w, &s.editor.form);
    QVERIFY(dynamic_cast<ResetPropertyCommand *>(reset));
    QVERIFY(!dynamic_cast<SetPropertyCommand *>(reset));
    // This command was never pushed, so no stack owns it and the test has to delete it.
    delete reset;
}

// Widgets need a QApplication, which this macro creates before running the slots. The moc file has
// to be included because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(tst_PropertyCommands)
#include "tst_propertycommands.moc"
