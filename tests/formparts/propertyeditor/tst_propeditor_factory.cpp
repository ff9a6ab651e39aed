// The designer editor factory on the properties of an HMI widget: which
// editor each kind gets, the record of open editors, values both ways
// without echo; and the text and string-list editors it makes.

#include "propertyeditortestkit.h"

#include "designereditorfactory.h"
#include "designerpropertymanager.h"
#include "displayfieldeditor.h"
#include "hmieventeditor.h"
#include "hmivareditor.h"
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
#include <QtWidgets/QSpinBox>

using namespace petest;
using namespace qdesigner_internal;

namespace {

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
    ~Fixture()
    {
        delete parent;
        editor.reset();
    }

    QtVariantProperty *property(const char *name) { return editor->browserProperty(QLatin1String(name)); }
    QWidget *create(const char *name) { return factory()->createEditor(property(name), parent); }
    DesignerEditorFactory *factory() { return editor->treeFactory(); }

    Designer designer;
    std::unique_ptr<PropertyEditor> editor;
    QWidget *parent = new QWidget;
};

QLineEdit *lineEditOf(QWidget *editor)
{
    return editor->findChild<QLineEdit *>();
}

} // namespace

class tst_PropEditorFactory : public QObject
{
    Q_OBJECT
private slots:
    void editorKinds_data();
    void editorKinds();
    void unsignedSpinBox();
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

void tst_PropEditorFactory::editorKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("text") << "hmi_text" << "qdesigner_internal::TextEditor" << true;
    QTest::newRow("unsigned") << "hmi_count" << "QSpinBox" << true;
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
    QtVariantProperty *property = f.editor->browserProperty(name);
    QVERIFY(property);
    QWidget *editor = f.factory()->createEditor(property, f.parent);
    QVERIFY(editor);
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), className);
    QCOMPARE(editor->parentWidget(), f.parent);
    QCOMPARE(f.factory()->editorsOf(property).contains(editor), recorded);
    if (auto *boolEdit = qobject_cast<QtBoolEdit *>(editor))
        QVERIFY(!boolEdit->textVisible());
}

void tst_PropEditorFactory::unsignedSpinBox()
{
    Fixture f;
    auto *spin = qobject_cast<QSpinBox *>(f.create("hmi_count"));
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), 2147483647);
    QCOMPARE(spin->singleStep(), 1);
    QVERIFY(!spin->keyboardTracking());
    QCOMPARE(spin->value(), 7);

    QSignalSpy edits(f.editor.get(), &QDesignerPropertyEditor::propertyValueChanged);
    spin->setValue(9);
    QCOMPARE(f.property("hmi_count")->value(), QVariant(9u));
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits.at(0).at(0).toString(), QStringLiteral("hmi_count"));
}

void tst_PropEditorFactory::editorsRecordedUntilDestroyed()
{
    Fixture f;
    QtVariantProperty *var = f.property("hmi_var");
    QWidget *first = f.create("hmi_var");
    QWidget *second = f.create("hmi_var");
    QCOMPARE(f.factory()->editorsOf(var), QList<QWidget *>({ first, second }));

    delete first;
    QCOMPARE(f.factory()->editorsOf(var), QList<QWidget *>({ second }));
    var->setValue(QStringLiteral("plant.temp"));
    QCOMPARE(static_cast<HmiVarEditor *>(second)->varName(), QStringLiteral("plant.temp"));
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
    QSignalSpy otherChanged(other, &TextEditor::textChanged);

    QTest::keyClicks(lineEditOf(typing), QStringLiteral("de"));
    QCOMPARE(f.property("hmi_text")->value().toString(), QStringLiteral("abcde"));
    QCOMPARE(typing->text(), QStringLiteral("abcde"));
    QCOMPARE(other->text(), QStringLiteral("abc"));

    // A value from the manager reaches both, and neither reports it.
    f.property("hmi_text")->setValue(QStringLiteral("xyz"));
    QCOMPARE(typing->text(), QStringLiteral("xyz"));
    QCOMPARE(other->text(), QStringLiteral("xyz"));
    QCOMPARE(otherChanged.size(), 0);
}

void tst_PropEditorFactory::managerValuesReachEditorsQuietly()
{
    Fixture f;
    auto *event = qobject_cast<HmiEventEditorButton *>(f.create("hmi_click"));
    auto *file = qobject_cast<HmiFileEditor *>(f.create("hmi_file"));
    auto *list = qobject_cast<StringListEditorButton *>(f.create("hmi_items"));
    auto *spin = qobject_cast<QSpinBox *>(f.create("hmi_count"));
    QVERIFY(event && file && list && spin);
    QSignalSpy fileChanged(file, &HmiFileEditor::fileNameChanged);
    QSignalSpy spinChanged(spin, &QSpinBox::valueChanged);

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
    QCOMPARE(fileChanged.size(), 0);
    QCOMPARE(spinChanged.size(), 0);
}

void tst_PropEditorFactory::textAttributesReachTextEditors()
{
    Fixture f;
    auto *text = qobject_cast<TextEditor *>(f.create("hmi_text"));
    QVERIFY(text);
    QCOMPARE(int(text->textPropertyValidationMode()), 3);
    QFont font(QStringLiteral("Serif"), 21);
    f.property("hmi_text")->setAttribute(QStringLiteral("font"), QVariant::fromValue(font));
    QCOMPARE(text->richTextDefaultFont(), font);
    f.property("hmi_text")->setAttribute(QStringLiteral("validationMode"), 0);
    QCOMPARE(int(text->textPropertyValidationMode()), 0);
    QVERIFY(!text->button()->isHidden());
}

void tst_PropEditorFactory::callsWithoutEditorAreIgnored()
{
    Fixture f;
    f.create("hmi_count");
    QVERIFY(QMetaObject::invokeMethod(f.factory(), "slotUintChanged", Q_ARG(int, 99)));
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
    QCOMPARE(button->selectedField(), QStringList({ "C", "A" }));

    ModalScript script;
    QString title;
    bool icons = false;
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
    emit button->pressed();
    QCOMPARE(title, QStringLiteral("History Data Variable"));
    QVERIFY(icons);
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

    QTest::newRow("plain") << 0 << true << 20 << false;
    QTest::newRow("rich") << 1 << true << 20 << false;
    QTest::newRow("style sheet") << 2 << true << 20 << false;
    QTest::newRow("single line") << 3 << false << 20 << false;
    QTest::newRow("name") << 4 << false << 20 << false;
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
    QCOMPARE(!editor.button()->isHidden(), visible);
    QCOMPARE(editor.button()->width(), width);
    QCOMPARE(editor.button()->menu() != nullptr, menu);
    if (menu) {
        QCOMPARE(editor.button()->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(editor.button()->menu()->actions().constFirst()->text(), QStringLiteral("Choose File..."));
    }
}

void tst_PropEditorFactory::textEditorDialogs()
{
    TextEditor editor(nullptr);
    editor.setText(QStringLiteral("old"));
    QSignalSpy changed(&editor, &TextEditor::textChanged);
    ModalScript script;

    editor.setTextPropertyValidationMode(MultiLineValidation);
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
    QCOMPARE(changed.size(), 1);

    editor.setTextPropertyValidationMode(RichTextValidation);
    script.reject<RichTextEditorDialog>();
    editor.button()->click();
    editor.setTextPropertyValidationMode(StyleSheetValidation);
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
    editor.setText(QStringLiteral("file:/data/a.png"));
    QSignalSpy changed(&editor, &TextEditor::textChanged);
    ModalScript script;
    QAction *choose = editor.button()->menu()->actions().constFirst();

    script.chooseFile(QStringLiteral("/data/b.png"));
    choose->trigger();
    QCOMPARE(script.fileRequests, QStringList{ QStringLiteral("Choose a File|/data/a.png") });
    QCOMPARE(changed.size(), 1);
    QCOMPARE(editor.text(), QStringLiteral("file:///data/b.png"));

    // The same file again, or none: nothing.
    script.chooseFile(QStringLiteral("/data/b.png"));
    script.chooseFile(QString());
    choose->trigger();
    choose->trigger();
    QCOMPARE(changed.size(), 1);
}

void tst_PropEditorFactory::stringListButton()
{
    QWidget parent;
    StringListEditorButton button(QStringList{ QStringLiteral("a") }, &parent);
    QCOMPARE(button.text(), QStringLiteral("Change String List"));
    QSignalSpy changed(&button, &StringListEditorButton::stringListChanged);
    ModalScript script;
    script.accept<StringListEditor>();
    emit button.pressed();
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
    QVERIFY(view && newButton && deleteButton && upButton && downButton && valueEdit);
    QVERIFY(!deleteButton->isEnabled());

    newButton->click();
    QCOMPARE(dialog.stringList(), QStringList{ QString() });
    QCOMPARE(view->currentIndex().row(), 0);
    QVERIFY(view->indexWidget(view->currentIndex()) != nullptr); // opened for editing
    QVERIFY(deleteButton->isEnabled());

    dialog.setStringList({ "a", "b", "c", "d" });
    view->setCurrentIndex(view->model()->index(2, 0));
    QCOMPARE(valueEdit->text(), QStringLiteral("c"));
    newButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "a", "b", "c", "", "d" }));
    QCOMPARE(view->currentIndex().row(), 3);

    // Editing the value field changes the current row.
    QTest::keyClicks(valueEdit, QStringLiteral("n"));
    QCOMPARE(dialog.stringList().at(3), QStringLiteral("n"));

    view->setCurrentIndex(view->model()->index(0, 0));
    QVERIFY(!upButton->isEnabled());
    QVERIFY(downButton->isEnabled());
    downButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "b", "a", "c", "n", "d" }));
    QCOMPARE(view->currentIndex().row(), 1);
    upButton->click();
    QCOMPARE(dialog.stringList(), QStringList({ "a", "b", "c", "n", "d" }));

    dialog.setStringList({ "only" });
    view->setCurrentIndex(view->model()->index(0, 0));
    deleteButton->click();
    QVERIFY(dialog.stringList().isEmpty());
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(!upButton->isEnabled());
    QVERIFY(!downButton->isEnabled());
    QVERIFY(!valueEdit->isEnabled());
}

QTEST_MAIN(tst_PropEditorFactory)
#include "tst_propeditor_factory.moc"
