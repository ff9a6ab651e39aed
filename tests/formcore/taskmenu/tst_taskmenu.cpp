/*
 * Tests the base task menu extension on a small form: its actions, the objects a change applies
 * to, and property edits made directly or through the plain-text dialog. Each test builds its own
 * Screen, which registers the property sheet and task menu factories, fills a form with four
 * labels and fakes the selection. Edits go from the menu to the form's command history, so the
 * tests check both the captions and the number of commands. Tests that open the dialog must
 * arrange the answer beforehand, because the edit call blocks until it closes.
 */
#include "editorcore.h"
#include "editorwindows.h"
#include "plaintexteditor.h"
#include "qdesigner_taskmenu.h"
#include "qhmiwidget.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

using namespace qdesigner_internal;

namespace {

// A widget with one editable property. It is added as caption, but the menu and property sheet
// address it as hmi_caption.
class Label : public QHmiWidget
{
    Q_OBJECT
public:
    Label(const QString &name, QWidget *parent) : QHmiWidget(parent)
    {
        setObjectName(name);
        Init();
        addProperty(QStringLiteral("caption"), QStringLiteral("Caption"), QStringLiteral("Text"),
                    QStringLiteral("string"), QVariant(QStringLiteral("old")), true);
    }
    QString caption() const
    {
        QString text;
        getPropertyValue(QStringLiteral("caption"), text);
        return text;
    }
};

// The using declarations make these base members callable from the tests, whatever access the base
// gives them.
class ProbeTaskMenu : public QDesignerTaskMenu
{
public:
    using QDesignerTaskMenu::QDesignerTaskMenu;
    using QDesignerTaskMenu::applicableObjects;
    using QDesignerTaskMenu::createSeparator;
    using QDesignerTaskMenu::setProperty;
};

class TaskMenuFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *createExtension(QObject *object, const QString &, QObject *parent) const override
    {
        // Null for an object that isn't a widget means no extension. The menu is parented to what
        // the extension system passes in, not to the widget, so it can outlive the widget.
        auto *w = qobject_cast<QWidget *>(object);
        return w ? new ProbeTaskMenu(w, parent) : nullptr;
    }
};

struct Screen
{
    Screen()
    {
        // The factories are registered before the widgets exist, so the first lookup of a sheet or
        // menu for a label already finds them.
        e.extensionManager->registerExtensions(new editortest::SheetFactory(e.extensionManager),
                                               QStringLiteral("com.orvane.Qt.StaVio.PropertySheet"));
        e.extensionManager->registerExtensions(new TaskMenuFactory(e.extensionManager),
                                               QStringLiteral("QDesignerInternalTaskMenuExtension"));
        inspector = new editortest::EditorObjectInspector;
        e.core->setObjectInspector(inspector);
        form = new editortest::EditorFormWindow(e.core);
        window = new QWidget(form);
        form->setMainContainer(window);
        for (const char *name : { "a", "b", "c", "d" })
            labels.append(new Label(QLatin1String(name), window));
        // Labels a, b and c are managed, while d sits on the same window unmanaged. All four are
        // selected, so the tests can tell whether the managed state splits the selection.
        form->managed = { labels[0], labels[1], labels[2] };
        inspector->selection.managedWidgets = { labels[0], labels[1], labels[2] };
        inspector->selection.unmanagedWidgets = { labels[3] };
        form->show();
    }
    ~Screen()
    {
        // Both go before the member e, which is destroyed after this body, so the core is still
        // there while they are torn down. The window and its labels go with the form.
        delete form;
        delete inspector;
    }

    ProbeTaskMenu *menuOf(QWidget *w)
    {
        // The unchecked cast relies on TaskMenuFactory being the one that answers this identifier.
        return static_cast<ProbeTaskMenu *>(
            e.extensionManager->extension(w, QStringLiteral("QDesignerInternalTaskMenuExtension")));
    }

    editortest::EditorCore e;
    editortest::EditorObjectInspector *inspector = nullptr;
    editortest::EditorFormWindow *form = nullptr;
    QWidget *window = nullptr;
    QList<Label *> labels;
};

// Answers the plain-text dialog once it is open: new text and accept, or
// reject when text is null.
void answerTextDialog(const QString &text, QString *title)
{
    // Ticks are delivered by the dialog's own event loop while the caller is blocked. A tick that
    // finds no such dialog returns and waits for the next. The title pointer is written from a
    // tick, so it must stay valid until then.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text, title] {
        auto *dialog = qobject_cast<PlainTextEditorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        // Null and empty differ here: an empty but non-null text would clear the editor and
        // accept.
        if (text.isNull()) {
            dialog->reject();
        } else {
            dialog->findChild<QPlainTextEdit *>()->setPlainText(text);
            dialog->accept();
        }
        // The timer is still emitting its signal here, so it can't be deleted directly.
        timer->deleteLater();
    });
    timer->start();
}

} // namespace

class TestTaskMenu : public QObject
{
    Q_OBJECT

private slots:
    void actionsAreTwoSeparators();
    void applicableObjects();
    void multiSelectionChangeIsOneCommand();
    void changeTextProperty();
    void changeTextPropertyDoesNothingElse();
};

void TestTaskMenu::actionsAreTwoSeparators()
{
    Screen s;
    ProbeTaskMenu *menu = s.menuOf(s.labels[0]);
    QVERIFY(menu);
    QCOMPARE(menu->widget(), s.labels[0]);
    QCOMPARE(menu->formWindow(), s.form);
    const QList<QAction *> actions = menu->taskActions();
    QCOMPARE(actions.size(), 2);
    QVERIFY(actions[0]->isSeparator() && actions[1]->isSeparator() && actions[0] != actions[1]);
    // A second call returns the same action objects rather than new ones.
    QCOMPARE(menu->taskActions(), actions);
    QVERIFY(!menu->preferredEditAction());
    QVERIFY(menu->createSeparator()->isSeparator());

    // The interface must be reachable both by qobject_cast and by its identifier string, since
    // extension lookups work through the latter.
    QCOMPARE(qobject_cast<QDesignerTaskMenuExtension *>(menu), static_cast<QDesignerTaskMenuExtension *>(menu));
    QVERIFY(menu->qt_metacast("com.orvane.Qt.StaVio.TaskMenu"));
    QVERIFY(menu->inherits("qdesigner_internal::QDesignerTaskMenu"));

    // A context menu from this extension alone shows nothing.
    QScopedPointer<QMenu> context(FormWindowBase::createExtensionTaskMenu(s.form, s.labels[0]));
    QVERIFY(context);
    for (QAction *action : context->actions())
        QVERIFY(action->isSeparator());

    // The menu outlives its widget (it belongs to the factory) and then
    // reports neither widget nor form window.
    QPointer<QObject> guard(menu);
    // takeFirst() also removes the pointer from the list, so no deleted label stays in it.
    delete s.labels.takeFirst();
    QVERIFY(guard);
    QVERIFY(!menu->widget());
    QVERIFY(!menu->formWindow());
}

void TestTaskMenu::applicableObjects()
{
    Screen s;
    ProbeTaskMenu *menu = s.menuOf(s.labels[1]);
    QCOMPARE(menu->applicableObjects(s.form, QDesignerTaskMenu::CurrentWidgetMode),
             QList<QObject *>{ s.labels[1] });
    // The menu's own widget comes first, then the other selected widgets with the same managed
    // state in selection order: b, then a and c. The unmanaged d is left out.
    QCOMPARE(menu->applicableObjects(s.form, QDesignerTaskMenu::MultiSelectionMode),
             QList<QObject *>({ s.labels[1], s.labels[0], s.labels[2] }));
    // An unmanaged widget takes the other unmanaged selected widgets.
    QCOMPARE(s.menuOf(s.labels[3])->applicableObjects(s.form, QDesignerTaskMenu::MultiSelectionMode),
             QList<QObject *>{ s.labels[3] });
}

void TestTaskMenu::multiSelectionChangeIsOneCommand()
{
    Screen s;
    ProbeTaskMenu *menu = s.menuOf(s.labels[0]);
    // Called on the menu of a, but it reaches a, b and c as one command, so a single undo restores
    // all three.
    menu->setProperty(s.form, QDesignerTaskMenu::MultiSelectionMode, QStringLiteral("hmi_caption"),
                      QStringLiteral("new"));
    QCOMPARE(s.form->commandHistory()->count(), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(s.labels[i]->caption(), QStringLiteral("new"));
    QCOMPARE(s.labels[3]->caption(), QStringLiteral("old"));
    // Undo steps back in the history without removing the command, so count() stays 1.
    s.form->commandHistory()->undo();
    QCOMPARE(s.labels[2]->caption(), QStringLiteral("old"));

    // An unknown property is reported through the debug channel and leaves the history count as it
    // was.
    QTest::ignoreMessage(QtDebugMsg, "Unable to set property \"hmi_nosuch\".");
    menu->setProperty(s.form, QDesignerTaskMenu::CurrentWidgetMode, QStringLiteral("hmi_nosuch"), 1);
    QCOMPARE(s.form->commandHistory()->count(), 1);
}

void TestTaskMenu::changeTextProperty()
{
    Screen s;
    ProbeTaskMenu *menu = s.menuOf(s.labels[0]);
    QString title;
    // Has to be set up before changeTextProperty(), which doesn't return until the dialog is
    // closed.
    answerTextDialog(QStringLiteral("edited"), &title);
    menu->changeTextProperty(QStringLiteral("hmi_caption"), QStringLiteral("Edit Caption"),
                             QDesignerTaskMenu::MultiSelectionMode, Qt::PlainText);
    QCOMPARE(title, QStringLiteral("Edit Caption"));
    QCOMPARE(s.form->commandHistory()->count(), 1);
    QCOMPARE(s.labels[0]->caption(), QStringLiteral("edited"));
    QCOMPARE(s.labels[2]->caption(), QStringLiteral("edited"));

    // Without a title the dialog keeps its own; an unchanged text or a
    // cancelled dialog changes nothing.
    answerTextDialog(QStringLiteral("edited"), &title);
    menu->changeTextProperty(QStringLiteral("hmi_caption"), QString(), QDesignerTaskMenu::CurrentWidgetMode,
                             Qt::PlainText);
    QCOMPARE(title, QStringLiteral("Edit text"));
    // A null text makes the helper reject the dialog. The count below is still 1, from the first
    // edit alone.
    answerTextDialog(QString(), &title);
    menu->changeTextProperty(QStringLiteral("hmi_caption"), QString(), QDesignerTaskMenu::CurrentWidgetMode,
                             Qt::PlainText);
    QCOMPARE(s.form->commandHistory()->count(), 1);
}

void TestTaskMenu::changeTextPropertyDoesNothingElse()
{
    Screen s;
    ProbeTaskMenu *menu = s.menuOf(s.labels[0]);
    // Only plain text opens the dialog: nothing here may block.
    menu->changeTextProperty(QStringLiteral("hmi_caption"), QString(), QDesignerTaskMenu::CurrentWidgetMode,
                             Qt::RichText);
    QTest::ignoreMessage(QtDebugMsg, "** WARNING Invalid property \"hmi_nosuch\" passed to changeTextProperty!");
    menu->changeTextProperty(QStringLiteral("hmi_nosuch"), QString(), QDesignerTaskMenu::CurrentWidgetMode,
                             Qt::PlainText);
    QCOMPARE(s.form->commandHistory()->count(), 0);

    // A label outside a form has no form window, so the call returns without a dialog and the
    // caption stays old. The menu is declared after the label and is therefore destroyed before
    // it.
    Label loose(QStringLiteral("loose"), nullptr);
    ProbeTaskMenu outside(&loose, nullptr);
    QVERIFY(!outside.formWindow());
    outside.changeTextProperty(QStringLiteral("hmi_caption"), QString(), QDesignerTaskMenu::CurrentWidgetMode,
                               Qt::PlainText);
    QCOMPARE(loose.caption(), QStringLiteral("old"));
}

QTEST_MAIN(TestTaskMenu)
#include "tst_taskmenu.moc"
