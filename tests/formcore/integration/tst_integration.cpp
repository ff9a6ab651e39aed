/*
 * Tests QDesignerIntegration as the link between property editor, object inspector, form window
 * and undo stack, with test versions of these around a real integration. An edit signalled by the
 * property editor reaches the integration, which finds the selected objects, pushes one command on
 * the form's stack and reports the change. The usual order is to build an Editor, create the
 * integration, then activate the form. Other tests cover help ids, saved gradients, plug-ins and
 * the widget box. The gradient file and the list of compiled-in components outlive a single test,
 * so init() and cleanup() reset them.
 */
#include "editorcore.h"
#include "editorwindows.h"
#include "plugindialog.h"
#include "qdesigner_integration.h"
#include "qdesigner_widgetbox.h"
#include "qhmiwidget.h"
#include "qtgradientmanager.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace qdesigner_internal;
using editortest::FakeComponent;
using StringPropertyParameters = QDesignerPropertyEditor::StringPropertyParameters;

// Lets QVariant hold the type, which the test data column and QFETCH need.
Q_DECLARE_METATYPE(StringPropertyParameters)

namespace {

// A widget with one property of its own. It is added as "value" but edited from outside as
// "hmi_value", so the tests use the prefixed name in signals and the short one in valueOf().
class Gauge : public QHmiWidget
{
    Q_OBJECT
public:
    explicit Gauge(const QString &name, QWidget *parent) : QHmiWidget(parent)
    {
        setObjectName(name);
        Init();
        addProperty(QStringLiteral("value"), QStringLiteral("Value"), QStringLiteral("Gauge"),
                    QStringLiteral("ushort"), QVariant(0), true);
    }
};

// A property editor of another kind: it reports edits through the
// interface's signal only.
class PlainPropertyEditor : public QDesignerPropertyEditorInterface
{
    Q_OBJECT
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return m_object; }
    QString currentPropertyName() const override { return QString(); }
    // Just remembers the object. The integration finds it again through object().
    void setObject(QObject *object) override { m_object = object; }
    // Values sent back to the editor are ignored, so a test has to read the result of an edit from
    // the widget itself.
    void setPropertyValue(const QString &, const QVariant &, bool) override { }
    void setReadOnly(bool) override { }

private:
    // Becomes null when the shown widget is deleted. ~Editor deletes the form and its gauges
    // before the property editor, so a raw pointer would dangle in between.
    QPointer<QObject> m_object;
};


// The core with a form window manager, a property editor, an object
// inspector and one active form window with a screen window and two
// gauges.
struct Editor
{
    // Builds everything except the integration, which the test creates itself. The form is not yet
    // known to the manager, so a test can also check the state with no active form. A property
    // editor passed in is owned from here on and deleted by ~Editor.
    explicit Editor(bool withInspector = true, QDesignerPropertyEditorInterface *editor = nullptr)
    {
        e.extensionManager->registerExtensions(new editortest::SheetFactory(e.extensionManager),
                                               QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"));
        manager = new editortest::EditorFormWindowManager(e.core);
        e.core->setFormManager(manager);
        propertyEditor = editor ? editor : new editortest::EditorPropertyEditor;
        e.core->setPropertyEditor(propertyEditor);
        if (withInspector) {
            inspector = new editortest::EditorObjectInspector;
            e.core->setObjectInspector(inspector);
        }
        form = new editortest::EditorFormWindow(e.core);
        // The window is a child of the form and the gauges are children of the window, so deleting
        // the form deletes all of them.
        window = new QWidget(form);
        form->setMainContainer(window);
        a = new Gauge(QStringLiteral("a"), window);
        b = new Gauge(QStringLiteral("b"), window);
        form->managed = { a, b };
    }
    ~Editor()
    {
        // The integration goes first, while the form, inspector and property editor it works with
        // still exist. A test that deletes it earlier must set the pointer to null, which makes
        // this delete do nothing.
        delete integration;
        delete form;
        delete inspector;
        delete propertyEditor;
    }

    // Call this after creating the integration, so that it is there to react when the form becomes
    // active.
    void activate()
    {
        manager->addFormWindow(form);
        manager->setActiveFormWindow(form);
    }

    int valueOf(QHmiWidget *w) const
    {
        // Starts at -1 so that a failed read cannot pass for the 0 a gauge starts with.
        int value = -1;
        w->getPropertyValue(QStringLiteral("value"), value);
        return value;
    }

    // A value member, so it is destroyed after the body of ~Editor has run. The core therefore
    // outlives the objects deleted there.
    editortest::EditorCore e;
    editortest::EditorFormWindowManager *manager = nullptr;
    QDesignerPropertyEditorInterface *propertyEditor = nullptr;
    editortest::EditorObjectInspector *inspector = nullptr;
    editortest::EditorFormWindow *form = nullptr;
    QWidget *window = nullptr;
    Gauge *a = nullptr;
    Gauge *b = nullptr;
    QDesignerIntegration *integration = nullptr;
};

// Must be the path the integration itself uses, since the tests look for its output here and also
// put a file of their own in its place.
QString gradientsFile()
{
    return QDir::homePath() + QStringLiteral("/.zqdev/gradients.xml");
}

} // namespace

class TestIntegration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectionOrder();
    void textPropertyValidationMode_data();
    void textPropertyValidationMode();
    void propertyEditsBecomeCommands();
    void editsOfAnotherPropertyEditor();
    void nothingWithoutASelection();
    void refusedEditIsReported();
    void selectionWithoutObjectInspector();
    void toolWindowsFollowTheSelection();
    void contextHelpId();
    void defaultGradients();
    void userGradientsKeepTheirNames();
    void unreadableGradientFileIsKept();
    void pluginsAreInitialized();
    void pluginDialogReadsThePluginManager();
    void helpersAndFlags();
};

// QFile does not create missing directories, so the directory is made here for the test that
// writes the file itself. Removing an old file makes a test start from the default gradients.
void TestIntegration::init()
{
    QDir(QDir::homePath()).mkpath(QStringLiteral(".zqdev"));
    QFile::remove(gradientsFile());
}

void TestIntegration::cleanup()
{
    // The list holds plain pointers and outlives the test. Deleting without clearing would leave
    // the next test with dangling ones.
    qDeleteAll(editortest::compiledInComponents());
    editortest::compiledInComponents().clear();
    QFile::remove(gradientsFile());
}

void TestIntegration::selectionOrder()
{
    Selection s;
    QVERIFY(s.empty());
    QObject o;
    QWidget a, b;
    s.managedWidgets.append(&a);
    s.unmanagedWidgets.append(&b);
    s.objects.append(&o);
    QVERIFY(!s.empty());
    // The order is objects, managed widgets, unmanaged widgets, whatever order they were added in.
    QCOMPARE(s.selection(), QList<QObject *>({ &o, &a, &b }));
    // Clearing must drop just the pointers, because the objects live on the stack here.
    s.clear();
    QVERIFY(s.empty());
}

// The expected pair is the validation mode and whether the text is translatable: a specification
// with notr="true" gives false. Most rows use a label, so there it is the property name that
// decides. For "text" it is the object's type: a button takes several lines, a line edit or action
// one, and a label rich text.
void TestIntegration::textPropertyValidationMode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("mainContainer");
    QTest::addColumn<StringPropertyParameters>("expected");
    const auto p = [](TextPropertyValidationMode m, bool t) { return StringPropertyParameters(m, t); };
    // The same property on the same object gives a scoped or a plain name check, depending on
    // whether the object is the main container.
    QTest::newRow("name of the main container") << "label" << "objectName" << true << p(ScopedObjectNameValidation, false);
    QTest::newRow("name of another object") << "label" << "objectName" << false << p(ObjectNameValidation, false);
    QTest::newRow("text of a button") << "button" << "text" << false << p(MultiLineValidation, true);
    QTest::newRow("text of a line edit") << "lineedit" << "text" << false << p(SingleLineValidation, true);
    QTest::newRow("text of an action") << "action" << "text" << false << p(SingleLineValidation, true);
    QTest::newRow("text of a label") << "label" << "text" << false << p(RichTextValidation, true);
    QTest::newRow("a name") << "label" << "statusName" << false << p(SingleLineValidation, true);
    QTest::newRow("a tool tip") << "label" << "customToolTip" << false << p(RichTextValidation, true);
    QTest::newRow("anything else") << "label" << "caption" << false << p(SingleLineValidation, true);
    QTest::newRow("multi-line HMI text") << "label" << "hmi_multilinetext" << false << p(RichTextValidation, true);
    QTest::newRow("style sheet") << "label" << "styleSheet" << false << p(StyleSheetValidation, false);
    QTest::newRow("buddy") << "label" << "buddy" << false << p(ObjectNameValidation, false);
    QTest::newRow("page id") << "label" << "pageId" << false << p(SingleLineValidation, false);
    // A declaration by the plug-in wins. "hmi_caption" is declared with notr="true" and gives
    // false, while the undeclared "hmi_unit" gets the same result as "caption" on a label.
    QTest::newRow("declared by the plug-in") << "gauge" << "hmi_caption" << false << p(SingleLineValidation, false);
    QTest::newRow("not declared by the plug-in") << "gauge" << "hmi_unit" << false << p(SingleLineValidation, true);
}

void TestIntegration::textPropertyValidationMode()
{
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(bool, mainContainer);
    QFETCH(StringPropertyParameters, expected);

    editortest::EditorCore e;
    // The list has to be filled before loadPlugins() is called. The component stays in it and is
    // deleted by cleanup(), also when a check fails.
    editortest::compiledInComponents() = { new FakeComponent(
        QStringLiteral("TestGauge"),
        QStringLiteral("<ui><widget class=\"TestGauge\"/><customwidget><propertyspecifications>"
                       "<stringpropertyspecification name=\"hmi_caption\" type=\"singleline\" notr=\"true\"/>"
                       "</propertyspecifications></customwidget></ui>")) };
    e.loadPlugins();

    // Declared after the core, so the object is destroyed before it.
    QScopedPointer<QObject> object;
    if (kind == QLatin1String("button"))
        object.reset(new QPushButton);
    else if (kind == QLatin1String("lineedit"))
        object.reset(new QLineEdit);
    else if (kind == QLatin1String("action"))
        object.reset(new QAction(nullptr));
    else if (kind == QLatin1String("label"))
        object.reset(new QLabel);
    else {
        auto *gauge = new QWidget;
        // The gauge is a plain QWidget under a promoted class name, which is enough to find the
        // declarations of TestGauge without creating a real one.
        promoteWidget(e.core, gauge, QStringLiteral("TestGauge"));
        object.reset(gauge);
    }
    QCOMPARE(QDesignerPropertyEditor::textPropertyValidationMode(e.core, object.data(), property, mainContainer),
             expected);
}

// Follows an edit from the signal to the widgets and back through undo. Two gauges are selected,
// so the test can tell one command for the selection from one command per widget.
void TestIntegration::propertyEditsBecomeCommands()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    QCOMPARE(ed.e.core->integration(), ed.integration);
    ed.activate();
    ed.inspector->selection.managedWidgets = { ed.a, ed.b };
    ed.propertyEditor->setObject(ed.a);
    QSignalSpy changed(ed.integration, &QDesignerIntegration::propertyChanged);

    // The cast holds because this Editor was built without a property editor of the test's own.
    auto *editor = static_cast<editortest::EditorPropertyEditor *>(ed.propertyEditor);
    emit editor->propertyValueChanged(QStringLiteral("hmi_value"), QVariant(42), true);
    QUndoStack *stack = ed.form->commandHistory();
    // One edit gives one command, although it changes two widgets. The change signal is likewise
    // sent once, not once per widget.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(ed.valueOf(ed.a), 42);
    QCOMPARE(ed.valueOf(ed.b), 42);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QDesignerFormWindowInterface *>(), ed.form);
    QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("hmi_value"));
    QCOMPARE(changed.at(0).at(2).toInt(), 42);
    // Undoing the single command takes both gauges back from 42 to 0.
    stack->undo();
    QCOMPARE(ed.valueOf(ed.a), 0);
    QCOMPARE(ed.valueOf(ed.b), 0);
    stack->redo();
    QCOMPARE(ed.valueOf(ed.b), 42);

    // The interface's own signal goes the same way.
    emit editor->propertyChanged(QStringLiteral("hmi_value"), QVariant(7));
    QCOMPARE(ed.valueOf(ed.a), 7);

    // A reset is a command of its own, and sends no change signal.
    const int before = stack->count();
    emit editor->resetProperty(QStringLiteral("hmi_value"));
    QCOMPARE(stack->count(), before + 1);
    // The two are the edits to 42 and to 7. Neither undo, redo nor the reset added one.
    QCOMPARE(changed.count(), 2);
}

// The integration must also work with an editor that has nothing but the interface's
// propertyChanged signal. Only b is selected, so a keeps its 0.
void TestIntegration::editsOfAnotherPropertyEditor()
{
    auto *plain = new PlainPropertyEditor;
    Editor ed(true, plain);
    ed.integration = new QDesignerIntegration(ed.e.core);
    ed.activate();
    ed.inspector->selection.managedWidgets = { ed.b };
    plain->setObject(ed.b);
    emit plain->propertyChanged(QStringLiteral("hmi_value"), QVariant(9));
    QCOMPARE(ed.valueOf(ed.b), 9);
    QCOMPARE(ed.valueOf(ed.a), 0);
}

// Without an active form, and again with a form but nothing selected, an edit ends early: no
// command and no signal.
void TestIntegration::nothingWithoutASelection()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    QSignalSpy changed(ed.integration, &QDesignerIntegration::propertyChanged);
    ed.integration->updateProperty(QStringLiteral("hmi_value"), 1, true); // no active form window
    ed.activate();
    ed.integration->updateProperty(QStringLiteral("hmi_value"), 1, true); // nothing selected
    ed.integration->resetProperty(QStringLiteral("hmi_value"));
    QCOMPARE(ed.form->commandHistory()->count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(ed.valueOf(ed.a), 0);
}

void TestIntegration::refusedEditIsReported()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    ed.activate();
    ed.inspector->selection.managedWidgets = { ed.a };
    QSignalSpy changed(ed.integration, &QDesignerIntegration::propertyChanged);
    // The expected message has to be registered before the call that logs it. The text must match
    // exactly, including the two spaces, and the test fails if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "Unable to set  property \"hmi_nosuch\".");
    ed.integration->updateProperty(QStringLiteral("hmi_nosuch"), 1, true);
    QCOMPARE(ed.form->commandHistory()->count(), 0);
    // The signal is sent even though no command was pushed, so a receiver cannot take it as proof
    // that a value changed.
    QCOMPARE(changed.count(), 1);
    QTest::ignoreMessage(QtDebugMsg, "** WARNING Unable to reset property \"hmi_nosuch\".");
    ed.integration->resetProperty(QStringLiteral("hmi_nosuch"));
    QCOMPARE(ed.form->commandHistory()->count(), 0);
}

// Without an inspector, the selection is worked out from the object the property editor shows. A
// widget selected in the form counts as managed, another widget as unmanaged, and a QObject that
// is no widget goes to the plain objects.
void TestIntegration::selectionWithoutObjectInspector()
{
    Editor ed(false);
    ed.integration = new QDesignerIntegration(ed.e.core);
    Selection s;
    ed.propertyEditor->setObject(ed.a);
    ed.integration->getSelection(s);
    QVERIFY(s.empty()); // no active form window
    ed.activate(); // shows the cursor's current widget: none

    ed.form->m_selection = { ed.a };
    // Set again because activating the form has just replaced the object shown in the property
    // editor.
    ed.propertyEditor->setObject(ed.a);
    ed.integration->getSelection(s);
    QCOMPARE(s.managedWidgets, QList<QWidget *>{ ed.a });
    QVERIFY(s.unmanagedWidgets.isEmpty() && s.objects.isEmpty());

    ed.propertyEditor->setObject(ed.b);
    ed.integration->getSelection(s);
    // b is in the form's managed list as well, but it is not selected there, so it lands among the
    // unmanaged widgets. The entry for a from the previous call is gone, so getSelection() starts
    // from an empty selection.
    QCOMPARE(s.unmanagedWidgets, QList<QWidget *>{ ed.b });
    QVERIFY(s.managedWidgets.isEmpty());

    QObject plain;
    ed.propertyEditor->setObject(&plain);
    ed.integration->getSelection(s);
    QCOMPARE(s.objects, QList<QObject *>{ &plain });

    // With an inspector that has nothing selected, the shown object counts.
    Editor withInspector;
    withInspector.integration = new QDesignerIntegration(withInspector.e.core);
    withInspector.propertyEditor->setObject(withInspector.b);
    Selection t;
    withInspector.integration->getSelection(t);
    // Here b is filed as a plain object although it is a widget, unlike in the case without an
    // inspector.
    QCOMPARE(t.objects, QList<QObject *>{ withInspector.b });
}

void TestIntegration::toolWindowsFollowTheSelection()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    auto *editor = static_cast<editortest::EditorPropertyEditor *>(ed.propertyEditor);
    ed.activate();
    // Activation hands the form to the inspector. The property editor stays empty because the form
    // has no current widget yet.
    QCOMPARE(ed.inspector->formWindow, ed.form);
    QVERIFY(!editor->object());

    ed.form->m_selection = { ed.b, ed.a };
    // The list was assigned directly, which tells nobody, so the signal is sent by hand. The
    // property editor then shows the first entry, b.
    emit ed.form->selectionChanged();
    QCOMPARE(editor->object(), ed.b);

    ed.manager->setActiveFormWindow(nullptr);
    QVERIFY(!ed.inspector->formWindow);
    QVERIFY(!editor->object());
}

// The id is the class name alone or, with a known property selected, the property's group, "::"
// and its name. With no object shown it is empty.
void TestIntegration::contextHelpId()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    auto *editor = static_cast<editortest::EditorPropertyEditor *>(ed.propertyEditor);
    QVERIFY(ed.integration->contextHelpId().isEmpty());

    editor->setObject(ed.a);
    QCOMPARE(ed.integration->contextHelpId(), QStringLiteral("Gauge"));
    editor->currentProperty = QStringLiteral("hmi_left");
    // "hmi_left" comes from the base widget and is filed under its group, while "hmi_value" was
    // added under "Gauge".
    QCOMPARE(ed.integration->contextHelpId(), QHmiWidget::basicGroup() + QStringLiteral("::hmi_left"));
    editor->currentProperty = QStringLiteral("hmi_value");
    QCOMPARE(ed.integration->contextHelpId(), QStringLiteral("Gauge::hmi_value"));
    editor->currentProperty = QStringLiteral("nosuch");
    // A property the object does not have is left out and the class name remains.
    QCOMPARE(ed.integration->contextHelpId(), QStringLiteral("Gauge"));

    QWidget line;
    promoteWidget(ed.e.core, &line, QStringLiteral("Line"));
    editor->setObject(&line);
    editor->currentProperty.clear();
    // "Line" and "Spacer" are names used in the designer, not Qt classes, so help is looked up
    // under the Qt class behind them.
    QCOMPARE(ed.integration->contextHelpId(), QStringLiteral("QFrame"));
    promoteWidget(ed.e.core, &line, QStringLiteral("Spacer"));
    QCOMPARE(ed.integration->contextHelpId(), QStringLiteral("QSpacerItem"));
}

void TestIntegration::defaultGradients()
{
    {
        // The inner block ends the Editor, and with it the integration, before the file is looked
        // for.
        Editor ed;
        ed.integration = new QDesignerIntegration(ed.e.core);
        QtGradientManager *gradients = ed.e.core->gradientManager();
        QVERIFY(gradients);
        // The integration owns the manager, so the pointer must not be used after the block.
        QCOMPARE(gradients->parent(), ed.integration);
        QCOMPARE(gradients->gradients().size(), 19);
    }
    // Written at exit.
    QVERIFY(QFile::exists(gradientsFile()));
}

void TestIntegration::userGradientsKeepTheirNames()
{
    // The name goes beyond ASCII, so it survives just if the file is written and read in the same
    // encoding.
    const QString name = QString::fromUtf8("Übergang \xe6\xb8\x90\xe5\x8f\x98");
    {
        Editor ed;
        ed.integration = new QDesignerIntegration(ed.e.core);
        QtGradientManager *gradients = ed.e.core->gradientManager();
        // Drops the default gradients, so that the second session has to find exactly one name.
        gradients->clear();
        QLinearGradient gradient(0, 0, 1, 1);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        gradients->addGradient(name, gradient);
    }
    {
        // A second Editor stands for the next start of the program: it reads what the first one
        // wrote when it was destroyed.
        Editor ed;
        ed.integration = new QDesignerIntegration(ed.e.core);
        QCOMPARE(ed.e.core->gradientManager()->gradients().keys(), QStringList(name));
    }
}

void TestIntegration::unreadableGradientFileIsKept()
{
    QFile file(gradientsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not gradients");
    file.close();
    {
        Editor ed;
        // Registered first because the file is read while the integration is being constructed.
        // After the warning the 19 defaults are used instead.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a gradient document")));
        ed.integration = new QDesignerIntegration(ed.e.core);
        QCOMPARE(ed.e.core->gradientManager()->gradients().size(), 19);
    }
    // By now the Editor is destroyed, which is when gradients are normally saved. The bytes must
    // be unchanged, so a file that could not be read is not overwritten.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not gradients"));
}

void TestIntegration::pluginsAreInitialized()
{
    Editor ed;
    editortest::TestWidgetBox box;
    ed.e.core->setWidgetBox(&box);
    // Sets a mode that differs from the one a rescan uses, so the check further down can show that
    // it was put back.
    box.setLoadMode(QDesignerWidgetBox::LoadReplace);
    ed.integration = new QDesignerIntegration(ed.e.core);

    auto *dial = new FakeComponent(QStringLiteral("TestDial"));
    // Creates a Gauge for a component named TestDial. The names differ, so a warning is logged
    // whenever the widget is made, and each such step below has to announce it beforehand.
    dial->make = [](QWidget *parent) {
        auto *w = new Gauge(QStringLiteral("dial"), parent);
        return w;
    };
    editortest::compiledInComponents() = { dial };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class name mismatch")));
    QDesignerIntegration::initializePlugins(ed.e.core);
    const int index = ed.e.widgetDataBase->indexOfClassName(QStringLiteral("TestDial"));
    QVERIFY(index >= 0);
    QVERIFY(!ed.e.widgetDataBase->item(index)->defaultPropertyValues().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class name mismatch")));
    QScopedPointer<QWidget> made(ed.e.widgetFactory->createWidget(QStringLiteral("TestDial"), nullptr));
    QVERIFY(qobject_cast<Gauge *>(made.data()));

    // A rescan reloads only the plug-in widgets of the widget box.
    editortest::compiledInComponents().append(new FakeComponent(QStringLiteral("TestLamp")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class name mismatch")));
    // TestLamp has no function to make a widget, so creation returns 0. Its class must still end
    // up in the widget database.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TestLamp returned 0")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Factory failed to create")));
    ed.integration->updateCustomWidgetPlugins();
    QVERIFY(ed.e.widgetDataBase->indexOfClassName(QStringLiteral("TestLamp")) >= 0);
    QCOMPARE(box.loadModes, QList<QDesignerWidgetBox::LoadMode>{ QDesignerWidgetBox::LoadCustomWidgetsOnly });
    QCOMPARE(box.loadMode(), QDesignerWidgetBox::LoadReplace);
    // The box was declared after ed and is destroyed before it. Deleting the integration here
    // keeps it from outliving the box, and the null pointer stops ~Editor from deleting it twice.
    delete ed.integration;
    ed.integration = nullptr;
}

void TestIntegration::pluginDialogReadsThePluginManager()
{
    PluginInformationSource *source = PluginInformationSource::instance();
    Editor ed;
    // Updating needs an integration, and there is none yet. The same question is answered with
    // true once one exists.
    QVERIFY(!source->canUpdateCustomWidgetPlugins(ed.e.core));
    QVERIFY(source->registeredPlugins(ed.e.core).isEmpty());
    // A file that does not exist is remembered as failed, with a reason, and offers no components.
    ed.e.pluginManager->registerPlugin(QStringLiteral("/nonexistent/libgone.so"));
    QCOMPARE(source->failedPlugins(ed.e.core), QStringList("/nonexistent/libgone.so"));
    QVERIFY(!source->failureReason(ed.e.core, QStringLiteral("/nonexistent/libgone.so")).isEmpty());
    QVERIFY(source->components(ed.e.core, QStringLiteral("/nonexistent/libgone.so")).isEmpty());

    editortest::TestWidgetBox box;
    ed.e.core->setWidgetBox(&box);
    ed.integration = new QDesignerIntegration(ed.e.core);
    QVERIFY(source->canUpdateCustomWidgetPlugins(ed.e.core));
    source->updateCustomWidgetPlugins(ed.e.core);
    // The update went through the integration to the widget box, which loaded once.
    QCOMPARE(box.loadModes.size(), 1);
    QVERIFY(!source->canUpdateCustomWidgetPlugins(nullptr));
    delete ed.integration;
    ed.integration = nullptr;
}

void TestIntegration::helpersAndFlags()
{
    Editor ed;
    ed.integration = new QDesignerIntegration(ed.e.core);
    QDesignerIntegration *i = ed.integration;
    QSignalSpy help(i, &QDesignerIntegration::helpRequested);
    // A static function: it finds the integration through the core and has it send the signal. The
    // null core further down must simply be tolerated.
    QDesignerIntegration::requestHelp(ed.e.core, QStringLiteral("manual"), QStringLiteral("page"));
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.at(0).at(1).toString(), QStringLiteral("page"));
    QDesignerIntegration::requestHelp(nullptr, QString(), QString());

    QSignalSpy renamed(i, &QDesignerIntegration::objectNameChanged);
    i->emitObjectNameChanged(ed.form, ed.a, QStringLiteral("new"), QStringLiteral("old"));
    QCOMPARE(renamed.count(), 1);
    // The signal has several overloads, so the one with a single string has to be picked
    // explicitly.
    QSignalSpy slotSignal(i, qOverload<const QString &>(&QDesignerIntegration::navigateToSlot));
    i->emitNavigateToSlot(QStringLiteral("clicked()"));
    QCOMPARE(slotSignal.count(), 1);

    QWidget top;
    auto *inner = new QWidget(&top);
    auto *deeper = new QWidget(inner);
    // The search climbs to the outermost parent, from deeper over inner to top, and does not stop
    // at the first one.
    QCOMPARE(i->containerWindow(deeper), &top);
    QVERIFY(!i->containerWindow(nullptr));
    QVERIFY(!i->createResourceBrowser(nullptr));

    // These are the defaults of a new integration: ask before reloading resources, editing of
    // resources on, navigation to slots off.
    QCOMPARE(i->resourceFileWatcherBehaviour(), QDesignerIntegration::PromptToReloadResourceFile);
    QVERIFY(i->isResourceEditingEnabled());
    QVERIFY(!i->isSlotNavigationEnabled());
    i->setSlotNavigationEnabled(true);
    QVERIFY(i->isSlotNavigationEnabled());
}

// Registers the statically linked plug-in. Without it, Qt would not list it among its static
// plug-ins.
Q_IMPORT_PLUGIN(CompiledInPlugin)

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
