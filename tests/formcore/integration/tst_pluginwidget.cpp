// A widget plug-in's widget from end to end: loaded from a "modules"
// folder, created by class name, placed on a screen on the grid, edited
// through the property editor as undoable commands, copied and pasted as
// clipboard records, and saved.

#include "domhmiproperty.h"
#include "domui.h"
#include "editorcore.h"
#include "editorwindows.h"
#include "plugindialog.h"
#include "qdesigner_command.h"
#include "qdesigner_integration.h"
#include "qhmiwindow.h"
#include "qsimpleresource.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

using namespace qdesigner_internal;

namespace {

// The editor's resource as the components library builds it, reduced to
// what a screen of HMI widgets needs: widgets come from the widget
// factory, every HMI property is written, and the clipboard travels as a
// document under a stand-in top-level widget.
class ScreenResource : public QEditorFormBuilder
{
public:
    using QEditorFormBuilder::QEditorFormBuilder;

    // Serialises through the overload below, so text and in-memory clipboard share one tree
    // layout. The return value covers writer errors alone; an empty selection still gives a valid
    // document.
    bool copy(QIODevice *dev, const FormBuilderClipboard &selection) override
    {
        // The other overload hands over a newly allocated tree, so the unique_ptr frees it once it
        // is written.
        const std::unique_ptr<DomUI> ui(copy(selection));
        QXmlStreamWriter writer(dev);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        ui->write(writer);
        writer.writeEndDocument();
        return !writer.hasError();
    }

    DomUI *copy(const FormBuilderClipboard &selection) override
    {
        auto *top = new DomWidget;
        top->setAttributeName(QStringLiteral("__qt_fake_top_level"));
        top->setAttributeClass(QStringLiteral("QWidget"));
        QList<DomWidget *> children;
        // The recursive flag takes the children of a selected widget along with it.
        for (QWidget *w : selection.m_widgets)
            children.append(createDom(w, top, true));
        top->setElementWidget(children);
        auto *ui = new DomUI;
        ui->setElementWidget(top);
        return ui;
    }

    // Creates the children of the top-level node under widgetParent and never the node itself,
    // which merely holds them together. A null tree or one without a widget gives an empty
    // clipboard, and a node that create() turns down is skipped. The tree stays with the caller.
    FormBuilderClipboard paste(DomUI *ui, QWidget *widgetParent, QObject *) override
    {
        FormBuilderClipboard clipboard;
        const DomWidget *top = ui ? ui->elementWidget() : nullptr;
        if (!top)
            return clipboard;
        for (DomWidget *node : top->elementWidget()) {
            if (QWidget *w = create(node, widgetParent))
                clipboard.m_widgets.append(w);
        }
        return clipboard;
    }

    // Moves to the root element first, because DomUI::read starts from the element the reader
    // stands on. Input with no element at all ends the loop with a reader error and so yields an
    // empty clipboard.
    FormBuilderClipboard paste(QIODevice *dev, QWidget *widgetParent, QObject *actionParent) override
    {
        QXmlStreamReader reader(dev);
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
        // This tree lives on the stack, so the widgets have to be finished before the return.
        DomUI ui;
        ui.read(reader);
        return reader.hasError() ? FormBuilderClipboard() : paste(&ui, widgetParent, actionParent);
    }

protected:
    // Asking the factory by class name is what lets a plug-in's class be created on paste and
    // load. A null result is passed on without being named.
    QWidget *createWidget(const QString &className, QWidget *parentWidget, const QString &name) override
    {
        QWidget *w = core()->widgetFactory()->createWidget(className, parentWidget);
        if (w)
            w->setObjectName(name);
        return w;
    }

    // Name and class are set after the base call so that they win. The class is the name the
    // factory knows, not the C++ one: the QHmiWindow below is saved as class "window", which
    // createWidget can take again.
    DomWidget *createDom(QWidget *widget, DomWidget *parentNode, bool recursive = true) override
    {
        DomWidget *node = QEditorFormBuilder::createDom(widget, parentNode, recursive);
        node->setAttributeName(widget->objectName());
        node->setAttributeClass(WidgetFactory::classNameOf(core(), widget));
        return node;
    }

    QList<DomProperty *> computeProperties(QObject *object) override { return hmiPropertySlots(object); }
};

// The caller must pass a QHmiWidget, since the cast is unchecked. Names go without the "hmi_"
// prefix here, and -1 comes back if the call leaves the value untouched.
int hmiInt(const QWidget *w, const char *name)
{
    int value = -1;
    static_cast<const QHmiWidget *>(w)->getPropertyValue(QLatin1String(name), value);
    return value;
}

} // namespace

class TestPluginWidget : public QObject
{
    Q_OBJECT

private slots:
    void widgetOfAPluginFromEndToEnd();
};

// One long test, because each stage works on the state the previous one left: the 42 set in the
// property editor is the value later looked for in the pasted copies, the saved text and the
// reloaded screen.
void TestPluginWidget::widgetOfAPluginFromEndToEnd()
{
    // Declared before the editor, so it is destroyed after it and the folder outlasts the plug-in
    // manager that loaded from it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("modules")));
    const QString plugin = dir.filePath(QStringLiteral("modules/testgauge.so"));
    QVERIFY(QFile::copy(QStringLiteral(TESTGAUGE_PLUGIN), plugin));

    // The editor, with the plug-ins of the folder loaded into it.
    editortest::EditorCore e;
    // The gauge's property sheet is fetched from this same extension manager further down, so the
    // factory has to be registered before that.
    e.extensionManager->registerExtensions(new editortest::SheetFactory(e.extensionManager),
                                           QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"));
    e.pluginManager->setPluginPaths({ dir.filePath(QStringLiteral("modules")) });
    QCOMPARE(e.pluginManager->registeredPlugins(), QStringList(plugin));
    // Form manager, property editor and object inspector are handed to the core before the
    // integration is constructed on it; an integration made earlier would find none of them in
    // place.
    auto *manager = new editortest::EditorFormWindowManager(e.core);
    e.core->setFormManager(manager);
    auto *propertyEditor = new editortest::EditorPropertyEditor;
    e.core->setPropertyEditor(propertyEditor);
    auto *inspector = new editortest::EditorObjectInspector;
    e.core->setObjectInspector(inspector);
    QDesignerIntegration::initializePlugins(e.core);
    auto *integration = new QDesignerIntegration(e.core, e.core);

    // An unknown class gives a negative index, which must not reach item().
    const int gaugeEntry = e.widgetDataBase->indexOfClassName(QStringLiteral("TestGauge"));
    QVERIFY(gaugeEntry >= 0);
    QCOMPARE(e.widgetDataBase->item(gaugeEntry)->pluginPath(), plugin);
    QCOMPARE(e.widgetDataBase->item(gaugeEntry)->group(), QStringLiteral("Test Widgets"));
    QVERIFY(!e.widgetDataBase->item(gaugeEntry)->defaultPropertyValues().isEmpty());

    // The plug-in dialog lists the plug-in with its widget.
    const QList<PluginInformationSource::Component> components =
        PluginInformationSource::instance()->components(e.core, plugin);
    QCOMPARE(components.size(), 1);
    QCOMPARE(components.first().name, QStringLiteral("TestGauge"));
    QCOMPARE(components.first().toolTip, QStringLiteral("A test gauge"));

    // A screen, and the gauge made for it by class name.
    auto *form = new editortest::EditorFormWindow(e.core);
    form->resize(400, 300);
    // "window" is the factory's name for the screen class; the cast checks that a QHmiWindow
    // really came out.
    auto *window = qobject_cast<QHmiWindow *>(e.widgetFactory->createWidget(QStringLiteral("window"), form));
    QVERIFY(window);
    window->setObjectName(QStringLiteral("screen1"));
    form->setMainContainer(window);
    manager->addFormWindow(form);
    manager->setActiveFormWindow(form);

    QWidget *gauge = e.widgetFactory->createWidget(QStringLiteral("TestGauge"), window);
    QVERIFY(gauge);
    // Compares the run-time class, since a plain QHmiWidget in its place would pass the cast that
    // follows.
    QCOMPARE(QByteArray(gauge->metaObject()->className()), QByteArray("TestGauge"));
    QVERIFY(qobject_cast<QHmiWidget *>(gauge));
    QVERIFY(WidgetFactory::isFormEditorObject(gauge));
    gauge->setObjectName(QStringLiteral("gauge1"));

    // Placed where it is dropped, on the grid.
    const QPoint dropped = form->designerGrid().snapPoint(QPoint(13, 22));
    // 13 goes up to 15 and 22 goes down to 20, in each case the nearest multiple of 5.
    QCOMPARE(dropped, QPoint(15, 20));
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(e.extensionManager, gauge);
    // Writing through the sheet, not with setGeometry, brings the HMI position values along with
    // the widget's geometry.
    sheet->setProperty(sheet->indexOf(QStringLiteral("geometry")), QRect(dropped, QSize(80, 20)));
    auto *insert = new InsertWidgetCommand(form);
    insert->init(gauge);
    // Pushing a command also runs it, so the gauge is managed straight away.
    form->commandHistory()->push(insert);
    QVERIFY(form->isManaged(gauge));
    QCOMPARE(gauge->geometry(), QRect(15, 20, 80, 20));
    QCOMPARE(hmiInt(gauge, "left"), 15);
    QCOMPARE(hmiInt(gauge, "top"), 20);
    // The right edge is inclusive: 15 + 80 - 1 = 94.
    QCOMPARE(hmiInt(gauge, "right"), 94);

    // Edited in the property editor: undoable commands on the screen.
    inspector->selection.managedWidgets = { gauge };
    propertyEditor->setObject(gauge);
    // The insertion is already on the stack, so the check is relative to the count at this point.
    const int commands = form->commandHistory()->count();
    // Emitting the signal stands for the user's edit. It carries the sheet's name "hmi_value",
    // while the widget itself calls the property "value".
    emit propertyEditor->propertyValueChanged(QStringLiteral("hmi_value"), QVariant(42), true);
    QCOMPARE(form->commandHistory()->count(), commands + 1);
    QCOMPARE(hmiInt(gauge, "value"), 42);
    form->commandHistory()->undo();
    QCOMPARE(hmiInt(gauge, "value"), 0);
    form->commandHistory()->redo();
    QCOMPARE(hmiInt(gauge, "value"), 42);

    // Copied and pasted as clipboard records, in memory and as text.
    ScreenResource resource(e.core);
    // Pasting and loading create widgets through the factory, so it is told the form first; it is
    // set back to null after the reload.
    e.widgetFactory->currentFormWindow(form);
    std::unique_ptr<DomUI> copied(resource.copy(FormBuilderClipboard(gauge)));
    FormBuilderClipboard pasted = resource.paste(copied.get(), window, nullptr);
    QCOMPARE(pasted.m_widgets.size(), 1);
    QWidget *twin = pasted.m_widgets.first();
    QCOMPARE(QByteArray(twin->metaObject()->className()), QByteArray("TestGauge"));
    QCOMPARE(twin->parentWidget(), window);
    QCOMPARE(hmiInt(twin, "value"), 42);
    QCOMPARE(hmiInt(twin, "left"), 15);

    QBuffer clipboardText;
    QVERIFY(clipboardText.open(QIODevice::ReadWrite));
    QVERIFY(resource.copy(&clipboardText, FormBuilderClipboard(gauge)));
    // Writing leaves the buffer at its end, and pasting reads from the current position.
    clipboardText.seek(0);
    pasted = resource.paste(&clipboardText, window, nullptr);
    QCOMPARE(pasted.m_widgets.size(), 1);
    QCOMPARE(hmiInt(pasted.m_widgets.first(), "value"), 42);
    // Both pasted gauges are children of the window; removing them leaves the original as the one
    // gauge to save.
    delete pasted.m_widgets.first();
    delete twin;

    // Saved, and read back the same.
    const QString screenFile = dir.filePath(QStringLiteral("screen1.xml"));
    QVERIFY2(resource.saveFile(screenFile, window), qPrintable(resource.errorString()));
    QFile saved(screenFile);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // These checks compare bytes, so attribute order and quoting count as well as the values.
    QVERIFY(text.contains("<widget name=\"gauge1\" class=\"TestGauge\">"));
    QVERIFY(text.contains("<property name=\"value\" type=\"ushort\" value=\"42\"/>"));
    QVERIFY(text.contains("class=\"window\""));
    saved.seek(0);
    // Loaded without a parent, so the scoped pointer has to own the whole reloaded screen.
    QScopedPointer<QWidget> reloaded(resource.load(&saved, nullptr));
    e.widgetFactory->currentFormWindow(nullptr);
    QVERIFY(qobject_cast<QHmiWindow *>(reloaded.data()));
    QWidget *reloadedGauge = reloaded->findChild<QWidget *>(QStringLiteral("gauge1"));
    QVERIFY(reloadedGauge);
    QCOMPARE(QByteArray(reloadedGauge->metaObject()->className()), QByteArray("TestGauge"));
    QCOMPARE(hmiInt(reloadedGauge, "value"), 42);
    QCOMPARE(hmiInt(reloadedGauge, "top"), 20);

    // The integration goes before the form and the editors it worked with. Deleting the form takes
    // the window and the gauge with it, while the core is still alive.
    delete integration;
    delete form;
    delete inspector;
    delete propertyEditor;
}

QTEST_MAIN(TestPluginWidget)
#include "tst_pluginwidget.moc"
