/*
 * Checks how forms are loaded, built and previewed, from the DOM slots of an HMI widget up to a
 * rendered preview pixmap. The building and preview tests pass the same small screen text to the
 * builder, directly or as the contents of a form window, and then inspect the widget tree that
 * comes back. Two probe classes open protected steps so that a test can run one step on hand-made
 * widgets. The warnings switch in QSimpleResource is static and so shared by the tests: whatever
 * turns it off has to put it back.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "editorcore.h"
#include "editorwindows.h"
#include "newformwidget.h"
#include "qdesigner_formbuilder.h"
#include "qhmiwindow.h"
#include "qsimpleresource.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyle>

using namespace qdesigner_internal;

namespace {

// Reaches the protected conversions and steps.
class ProbeResource : public QSimpleResource
{
public:
    using QSimpleResource::QSimpleResource;
    using QSimpleResource::iconToFilePath;
    using QSimpleResource::iconToQrcPath;
    using QSimpleResource::nameToIcon;
    using QSimpleResource::nameToPixmap;
    using QSimpleResource::pixmapToFilePath;
    using QSimpleResource::pixmapToQrcPath;
};

class ProbeBuilder : public QDesignerFormBuilder
{
public:
    using QDesignerFormBuilder::QDesignerFormBuilder;
    using QDesignerFormBuilder::addItem;
    using QDesignerFormBuilder::applyProperties;
    using QDesignerFormBuilder::nameToIcon;
    using QDesignerFormBuilder::nameToPixmap;
};

// The lamp stands beside the window element in the text, yet the built tree has it as a child of
// screen1. The right edge is inclusive, so 99 means a width of 100. The colour is one number with
// red in the lowest byte: 255 is read as pure red, not blue.
const char *const windowScreen =
    "<?xml version=\"1.0\"?>\n<hmiwidget>\n"
    " <widget name=\"lamp\" class=\"QFrame\"><properties/></widget>\n"
    " <widget name=\"screen1\" class=\"window\">\n"
    "  <properties>\n"
    "   <property name=\"right\" type=\"short\" value=\"99\"/>\n"
    "   <property name=\"bottom\" type=\"short\" value=\"49\"/>\n"
    "   <property name=\"bkcolor\" type=\"ulong\" value=\"255\"/>\n"
    "  </properties>\n"
    " </widget>\n</hmiwidget>\n";

// A form window whose contents are a fixed text and which tells whether
// the builders' warnings were on while it was asked.
class ScreenFormWindow : public editortest::EditorFormWindow
{
public:
    using EditorFormWindow::EditorFormWindow;
    QString contents() const override
    {
        // Sampled here because createPreview() asks for the contents while it is at work; once it
        // has returned, the switch is back on and the change can no longer be seen.
        warningsDuringContents = QSimpleResource::warningsEnabled();
        return contentsText;
    }
    // Starts as true so that the check in previews() fails if contents() is never called. It is
    // mutable because contents() is const.
    mutable bool warningsDuringContents = true;
};

} // namespace

class TestDesignerFormBuilder : public QObject
{
    Q_OBJECT

private slots:
    void simpleResource();
    void obsoleteConversionsWarn();
    void clipboard();
    void buildsThroughTheWidgetFactory();
    void appliesPropertiesWithoutLosingHmiValues();
    void addItemUsesTheContainerExtension();
    void previews();
    void failingPreviews();
    void newScreenChooserUsesTheDatabase();
};

void TestDesignerFormBuilder::simpleResource()
{
    ProbeResource resource(nullptr);
    QCOMPARE(resource.workingDirectory().path(), QDir::homePath() + QStringLiteral("/.zqdev"));
    QVERIFY(!resource.core());
    QVERIFY(QSimpleResource::warningsEnabled());
    // The setter returns the previous state, not the new one: this call answers true while
    // switching off, the later one false while switching on. A caller can save the result and hand
    // it back.
    QVERIFY(QSimpleResource::setWarningsEnabled(false));
    QVERIFY(!QSimpleResource::warningsEnabled());
    QVERIFY(!QSimpleResource::setWarningsEnabled(true));
    QVERIFY(QSimpleResource::warningsEnabled());
    DomWidget node;
    QWidget widget;
    QSimpleResource::addExtensionDataToDOM(&resource, nullptr, &node, &widget);
    QSimpleResource::applyExtensionDataFromDOM(&resource, nullptr, &node, &widget, true);

    // The slots of an HMI widget: one per HMI property, in its order.
    QHmiWindow window(nullptr);
    window.setProperty("plain", 1);
    const QList<DomProperty *> slotList = QSimpleResource::hmiPropertySlots(&window);
    QCOMPARE(slotList.size(), 22);
    QCOMPARE(slotList.first()->attributeName(), QStringLiteral("hmi_name"));
    QCOMPARE(slotList.last()->elementHmiProperty()->name(), QStringLiteral("statusvar"));
    QCOMPARE(slotList.at(18)->elementHmiProperty()->value(), QStringLiteral("16777215"));
    // The list holds bare pointers that now belong to the test, so they have to be deleted by
    // hand.
    qDeleteAll(slotList);
    QVERIFY(QSimpleResource::hmiPropertySlots(&widget).isEmpty());
}

void TestDesignerFormBuilder::obsoleteConversionsWarn()
{
    ProbeResource resource(nullptr);
    // ignoreMessage() has to come before the call that logs. QtTest also fails the function when
    // an announced message never arrives, so each pair checks the warning as well as the null or
    // empty result.
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::nameToIcon() is obsoleted");
    QVERIFY(resource.nameToIcon(QStringLiteral("a.png"), QString()).isNull());
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::nameToPixmap() is obsoleted");
    QVERIFY(resource.nameToPixmap(QStringLiteral("a.png"), QString()).isNull());
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::iconToFilePath() is obsoleted");
    QVERIFY(resource.iconToFilePath(QIcon()).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::iconToQrcPath() is obsoleted");
    QVERIFY(resource.iconToQrcPath(QIcon()).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::pixmapToFilePath() is obsoleted");
    QVERIFY(resource.pixmapToFilePath(QPixmap()).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "QSimpleResource::pixmapToQrcPath() is obsoleted");
    QVERIFY(resource.pixmapToQrcPath(QPixmap()).isEmpty());

    ProbeBuilder builder(nullptr, QDesignerFormBuilder::EditingMode);
    QTest::ignoreMessage(QtWarningMsg, "QDesignerFormBuilder::nameToIcon() is obsoleted");
    QVERIFY(builder.nameToIcon(QStringLiteral("a.png"), QString()).isNull());
    QTest::ignoreMessage(QtWarningMsg, "QDesignerFormBuilder::nameToPixmap() is obsoleted");
    QVERIFY(builder.nameToPixmap(QStringLiteral("a.png"), QString()).isNull());
}

void TestDesignerFormBuilder::clipboard()
{
    QVERIFY(FormBuilderClipboard().empty());
    QWidget w;
    const FormBuilderClipboard one(&w);
    QVERIFY(!one.empty());
    QCOMPARE(one.m_widgets, QList<QWidget *>{ &w });
    QVERIFY(one.m_actions.isEmpty());
    FormBuilderClipboard actions;
    QAction action(nullptr);
    actions.m_actions.append(&action);
    QVERIFY(!actions.empty());
}

void TestDesignerFormBuilder::buildsThroughTheWidgetFactory()
{
    editortest::EditorCore e;
    QDesignerFormBuilder builder(e.core, QDesignerFormBuilder::EditingMode);
    QCOMPARE(builder.systemStyle(), QString::fromUtf8(QApplication::style()->metaObject()->className()));

    // Without a form window the screen window is a plain widget.
    QScopedPointer<QWidget> plain(builder.createWidgetFromContents(QString::fromLatin1(windowScreen)));
    QVERIFY(plain);
    QVERIFY(!qobject_cast<QHmiWindow *>(plain.data()));
    QCOMPARE(plain->objectName(), QStringLiteral("screen1"));
    QVERIFY(plain->findChild<QFrame *>(QStringLiteral("lamp")));

    // For a form window it is a screen window with the file's values.
    editortest::EditorFormWindow form(e.core);
    // The current form window decides what a window element becomes, so it has to be set before
    // the build. It is cleared right after, because the later checks run without a form window and
    // form is destroyed before e.
    e.widgetFactory->currentFormWindow(&form);
    QScopedPointer<QWidget> screen(builder.createWidgetFromContents(QString::fromLatin1(windowScreen)));
    e.widgetFactory->currentFormWindow(nullptr);
    auto *window = qobject_cast<QHmiWindow *>(screen.data());
    QVERIFY(window);
    QHmiProperty background;
    QVERIFY(window->getHmiProperty(QStringLiteral("bkcolor"), background));
    QCOMPARE(background.value.value<QColor>(), QColor(255, 0, 0));
    // The text gives bkcolor no caption, so this one comes from the window itself: loading a value
    // must leave the rest of the property as it was.
    QCOMPARE(background.caption, QStringLiteral("Backcolor"));
    int right = 0;
    window->getPropertyValue(QStringLiteral("right"), right);
    QCOMPARE(right, 99);

    // A class the factory makes by promotion.
    QScopedPointer<QWidget> made(builder.createWidget(QStringLiteral("MysteryPanel"), nullptr,
                                                      QStringLiteral("panel")));
    QCOMPARE(made->objectName(), QStringLiteral("panel"));
    QCOMPARE(promotedCustomClassName(e.core, made.data()), QStringLiteral("MysteryPanel"));
    QDesignerFormBuilder withoutCore(nullptr, QDesignerFormBuilder::PreviewMode);
    // Widgets come from the core's factory, so without a core even a stock class such as QFrame
    // gives null.
    QVERIFY(!withoutCore.createWidget(QStringLiteral("QFrame"), nullptr, QStringLiteral("f")));
}

void TestDesignerFormBuilder::appliesPropertiesWithoutLosingHmiValues()
{
    ProbeBuilder builder(nullptr, QDesignerFormBuilder::EditingMode);
    QHmiWindow window(nullptr);
    QFrame frame;
    frame.setProperty("hmi_table", QStringLiteral("kept"));

    auto slot = [](const QString &name, const QString &type, const QString &value) {
        auto *p = new DomProperty;
        p->setAttributeName(QStringLiteral("hmi_") + name);
        p->setElementHmiProperty(new DomHmiProperty(name, type, QString(), value));
        return p;
    };
    // One slot for each outcome: security_level is an HMI property of the window, level has a text
    // that converts to the number 7, and table has the type array, for which the text x yields a
    // null value.
    const QList<DomProperty *> properties{ slot(QStringLiteral("security_level"), QStringLiteral("ushort"),
                                                QStringLiteral("3")),
                                           slot(QStringLiteral("level"), QStringLiteral("short"),
                                                QStringLiteral("7")),
                                           slot(QStringLiteral("table"), QStringLiteral("array"),
                                                QStringLiteral("x")) };
    builder.applyProperties(&window, properties);
    QHmiProperty level;
    QVERIFY(window.getHmiProperty(QStringLiteral("security_level"), level));
    QCOMPARE(level.value.toUInt(), 3u);
    QCOMPARE(level.type, QStringLiteral("ushort"));

    // Anything else becomes an object property, unless its value is null.
    builder.applyProperties(&frame, properties);
    QCOMPARE(frame.property("hmi_level").toInt(), 7);
    // The null value has to be skipped, not passed on: setProperty() with an invalid QVariant
    // removes a dynamic property, and the text set above would be lost.
    QCOMPARE(frame.property("hmi_table").toString(), QStringLiteral("kept"));
    qDeleteAll(properties);
}

void TestDesignerFormBuilder::addItemUsesTheContainerExtension()
{
    editortest::EditorCore e;
    ProbeBuilder builder(e.core, QDesignerFormBuilder::EditingMode);
    QWidget parent;
    QWidget child(&parent);
    DomWidget node;
    QVERIFY(builder.addItem(&node, &child, nullptr)); // no parent: taken
    // Being a Qt child of parent is not enough: as long as the parent has no container extension,
    // addItem() reports that it did not place the widget.
    QVERIFY(!builder.addItem(&node, &child, &parent));

    auto *containers = new editortest::TestContainerFactory(e.extensionManager);
    e.extensionManager->registerExtensions(containers, QStringLiteral("com.orvane.Qt.StaVio.Container"));
    containers->forWidget = &parent;
    QVERIFY(builder.addItem(&node, &child, &parent));
    QCOMPARE(containers->made->pages, QList<QWidget *>{ &child });
}

void TestDesignerFormBuilder::previews()
{
    editortest::EditorCore e;
    ScreenFormWindow form(e.core);
    form.contentsText = QString::fromLatin1(windowScreen);

    QScopedPointer<QWidget> same(QDesignerFormBuilder::createPreview(&form));
    QVERIFY(same);
    QVERIFY(!form.warningsDuringContents);
    QVERIFY(QSimpleResource::warningsEnabled());
    QCOMPARE(same->style(), QApplication::style());
    QVERIFY(same->styleSheet().isEmpty());

    QScopedPointer<QWidget> fusion(QDesignerFormBuilder::createPreview(&form, QStringLiteral("Fusion")));
    QStyle *fusionStyle = e.widgetFactory->getStyle(QStringLiteral("Fusion"));
    // Styles are compared as pointers, so getStyle() must return the same object when asked for
    // the same name again.
    QCOMPARE(fusion->style(), fusionStyle);
    // QWidget::setStyle() does not reach child widgets, so the preview has to set the style on the
    // children as well; the lamp is the sample.
    QCOMPARE(fusion->findChild<QFrame *>()->style(), fusionStyle);
    QCOMPARE(fusion->palette(), fusionStyle->standardPalette());

    // The application's style sheet goes in front of the form's own.
    QScopedPointer<QWidget> sheeted(QDesignerFormBuilder::createPreview(&form, QString(),
                                                                        QStringLiteral("QFrame { margin: 1px }")));
    // The form has no sheet of its own, so the result is the given text, a line break and an empty
    // rest.
    QCOMPARE(sheeted->styleSheet(), QStringLiteral("QFrame { margin: 1px }\n"));

    // The style the factory already uses is not applied again.
    e.widgetFactory->setStyleName(QStringLiteral("Fusion"));
    // The factory was given the key Fusion while the preview asks for the class name QFusionStyle;
    // both must be recognised as the same style. The palette shows the outcome, since applying a
    // style also installs its standard palette, as in the Fusion preview above.
    QScopedPointer<QWidget> already(QDesignerFormBuilder::createPreview(&form, QStringLiteral("QFusionStyle")));
    QVERIFY(already->palette() == QApplication::palette(already.data()));

    const QPixmap pixmap = QDesignerFormBuilder::createPreviewPixmap(&form);
    QVERIFY(!pixmap.isNull());
    // Compared with grab() and not with the widget's size, because a pixmap counts device pixels:
    // at a ratio of 2, a widget 100 wide gives 200.
    QCOMPARE(pixmap.size(), same->grab().size());
}

void TestDesignerFormBuilder::failingPreviews()
{
    editortest::EditorCore e;
    ScreenFormWindow form(e.core);
    // The text ends inside a start tag, so it is malformed XML and no form can be built from it.
    form.contentsText = QStringLiteral("<hmiwidget><widget");
    QString message;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Designer: An error has occurred")));
    QVERIFY(!QDesignerFormBuilder::createPreview(&form, QString(), QString(), &message));
    QCOMPARE(message, QStringLiteral("The preview failed to build."));
    // One ignoreMessage() call swallows one message, so the expectation is repeated for the second
    // failing build.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Designer: An error has occurred")));
    QVERIFY(QDesignerFormBuilder::createPreviewPixmap(&form).isNull());
    // The failing path has to restore the switch too, or later tests would run with warnings off.
    QVERIFY(QSimpleResource::warningsEnabled());
    QVERIFY(!QDesignerFormBuilder::createPreview(nullptr, QString(), QString(), &message));
}

void TestDesignerFormBuilder::newScreenChooserUsesTheDatabase()
{
    editortest::EditorCore e;
    const NewFormTemplateSource *source = NewFormTemplateSource::instance();
    QCOMPARE(source->formWidgetClasses(e.core), QStringList({ "QFrame", "QHmiWindow" }));
    QVERIFY(source->formTemplate(e.core, QStringLiteral("QHmiWindow"), QStringLiteral("Form"))
                .contains(QStringLiteral("class=\"window\"")));
    // The edge is inclusive, so a width of 20 turns right from 99 into 19.
    QVERIFY(source->scaleFormTemplate(QString::fromLatin1(windowScreen), QSize(20, 10), false)
                .contains(QStringLiteral("value=\"19\"")));

    // The path points into the Qt resource system, so the template resources have to be linked
    // into the test.
    QFile templateFile(QStringLiteral(":/quillsoft/designer/templates/forms/Widget.ui"));
    QVERIFY(templateFile.open(QIODevice::ReadOnly));
    QScopedPointer<QWidget> loaded(source->loadForm(e.core, templateFile, QString()));
    QVERIFY(loaded);
    QCOMPARE(loaded->objectName(), QStringLiteral("window"));
}

// QTEST_MAIN creates the QApplication that the widgets need and runs the private slots in
// declaration order. The moc include after it is required because a Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TestDesignerFormBuilder)
#include "tst_designerformbuilder.moc"
