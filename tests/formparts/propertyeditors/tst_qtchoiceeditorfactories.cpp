// Enumeration combo boxes, key-sequence editors and the one-character
// editor with its factory.

#include "qteditorfactory.h"
#include "qteditorwidgets.h"
#include "qtpropertybrowserutils.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

// The pixmap holds undefined pixels until it is filled. A non-empty pixmap is what makes the
// returned icon count as non-null.
QIcon icon(Qt::GlobalColor color)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Reports only whether each item has an icon. The colour is not compared, so swapping one icon for
// another at the same index would go unnoticed.
QList<bool> itemHasIcon(const QComboBox *box)
{
    QList<bool> out;
    for (int i = 0; i < box->count(); ++i)
        out << !box->itemIcon(i).isNull();
    return out;
}

// Member order matters. Destruction runs in reverse, so the parent widget goes first, together
// with the editors parented to it, while the factory and manager they came from still exist.
struct EnumFixture
{
    EnumFixture()
    {
        p = manager.addProperty(QStringLiteral("e"));
        factory.attachManager(&manager);
    }
    // Each call asks the factory for a further editor on the same property, which is how the tests
    // get two at once. The cast gives null if the editor is not a combo box.
    QComboBox *open() { return qobject_cast<QComboBox *>(factory.createEditor(p, &parent)); }

    QtEnumPropertyManager manager;
    QtEnumEditorFactory factory;
    QWidget parent;
    QtProperty *p = nullptr;
};

// Opens the editor's context menu and hands it to inspect, which closes it.
void withContextMenu(QtCharEdit *edit, std::function<void(QMenu *)> inspect)
{
    // The timer has to be queued before the event is sent. A menu run with its own event loop
    // blocks inside sendEvent, and the timer fires within that loop. Using edit as the context
    // object cancels the callback if the editor is destroyed first.
    QTimer::singleShot(0, edit, [inspect] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failing QVERIFY in a lambda returns from the lambda only. If a check inside inspect
        // fails, control still comes back here and the menu is closed, so the nested loop can end.
        QVERIFY(menu);
        inspect(menu);
        if (menu->isVisible())
            menu->close();
    });
    QLineEdit *line = edit->findChild<QLineEdit *>();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(line, &event);
    QVERIFY(event.isAccepted());
}

} // namespace

// Qt Test runs the private slots in order and calls charEditKeys once for each row from
// charEditKeys_data. The class has no fields and the tests build their objects locally, so no
// state passes from one to the next.
class tst_QtChoiceEditorFactories : public QObject
{
    Q_OBJECT
private slots:
    void enumComboBoxIsFilledFromTheManager();
    void enumNamesAndIconsChangeWhileOpen();
    void enumSelectionReachesTheManager();
    void keySequenceEditorFollowsTheManager();
    void charEditKeys_data();
    void charEditKeys();
    void charEditContextMenu();
    void charEditTakesShortcutKeys();
    void charEditorFactory();
};

void tst_QtChoiceEditorFactories::enumComboBoxIsFilledFromTheManager()
{
    EnumFixture f;
    QComboBox *empty = f.open();
    QVERIFY(empty);
    QCOMPARE(empty->count(), 0);
    QCOMPARE(empty->currentIndex(), -1);
    QCOMPARE(empty->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(empty->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(empty->view()->textElideMode(), Qt::ElideRight);

    f.manager.setEnumNames(f.p, {"a", "b", "c"});
    // Key 5 lies beyond the three names and must not add an item. Key 0 marks "a", which gives
    // true, false, false.
    f.manager.setEnumIcons(f.p, {{0, icon(Qt::red)}, {5, icon(Qt::blue)}});
    f.manager.setValue(f.p, 2);
    // The spy starts after the setup calls, so a count of zero shows that filling the box and
    // selecting index 2 does not write back to the manager.
    QSignalSpy values(&f.manager, &QtEnumPropertyManager::valueChanged);
    QComboBox *box = f.open();
    QCOMPARE(itemTexts(box), (QStringList{"a", "b", "c"}));
    QCOMPARE(itemHasIcon(box), (QList<bool>{true, false, false}));
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(values.size(), 0);
}

void tst_QtChoiceEditorFactories::enumNamesAndIconsChangeWhileOpen()
{
    EnumFixture f;
    f.manager.setEnumNames(f.p, {"a", "b", "c"});
    f.manager.setEnumIcons(f.p, {{1, icon(Qt::red)}});
    f.manager.setValue(f.p, 2);
    QComboBox *one = f.open();
    QComboBox *two = f.open();
    QSignalSpy edits(one, &QComboBox::currentIndexChanged);

    // The value was 2, which two names no longer allow. The test does not fix the replacement
    // value, only that both boxes agree with the manager. The icon at index 1 outlives the
    // renaming, hence false, true.
    f.manager.setEnumNames(f.p, {"x", "y"});
    for (QComboBox *box : {one, two}) {
        QCOMPARE(itemTexts(box), (QStringList{"x", "y"}));
        QCOMPARE(itemHasIcon(box), (QList<bool>{false, true}));
        QCOMPARE(box->currentIndex(), f.manager.value(f.p));
    }

    f.manager.setValue(f.p, 1);
    // The new map replaces the old one: index 0 gains an icon and index 1 loses its own. The
    // selection must stay at 1 even though the items change.
    f.manager.setEnumIcons(f.p, {{0, icon(Qt::green)}});
    QCOMPARE(itemTexts(two), (QStringList{"x", "y"}));
    QCOMPARE(itemHasIcon(two), (QList<bool>{true, false}));
    QCOMPARE(two->currentIndex(), 1);
    // Covers all the manager calls since the spy was made. Repopulating a combo box normally moves
    // its index and emits this signal, which could be mistaken for a user's choice.
    QCOMPARE(edits.size(), 0);
}

void tst_QtChoiceEditorFactories::enumSelectionReachesTheManager()
{
    EnumFixture f;
    f.manager.setEnumNames(f.p, {"a", "b", "c"});
    QComboBox *one = f.open();
    QComboBox *two = f.open();
    // The change travels from the first box to the manager and from there to the second box.
    one->setCurrentIndex(1);
    QCOMPARE(f.manager.value(f.p), 1);
    QCOMPARE(two->currentIndex(), 1);

    // Detaching cuts both directions. Choosing 2 in a box leaves the manager at 1, and setting the
    // manager to 0 leaves the other box at 1.
    f.factory.detachManager(&f.manager);
    two->setCurrentIndex(2);
    QCOMPARE(f.manager.value(f.p), 1);
    f.manager.setValue(f.p, 0);
    QCOMPARE(one->currentIndex(), 1);
}

void tst_QtChoiceEditorFactories::keySequenceEditorFollowsTheManager()
{
    QtKeySequencePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("k"));
    manager.setValue(p, QKeySequence(Qt::CTRL | Qt::Key_S));
    QtKeySequenceEditorFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    QSignalSpy values(&manager, &QtKeySequencePropertyManager::valueChanged);
    auto *editor = qobject_cast<QtKeySequenceEdit *>(factory.createEditor(p, &parent));
    QVERIFY(editor);
    QCOMPARE(editor->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(values.size(), 0);

    // Counts signals from the editor itself, so the manager's update to F2 must reach it silently.
    // The key press further down tests the opposite direction.
    QSignalSpy edits(editor, &QtKeySequenceEdit::keySequenceChanged);
    manager.setValue(p, QKeySequence(Qt::Key_F2));
    QCOMPARE(editor->keySequence(), QKeySequence(Qt::Key_F2));
    QCOMPARE(edits.size(), 0);

    QTest::keyClick(editor, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(manager.value(p), QKeySequence(Qt::ALT | Qt::Key_G));
}

// The editor starts at 'a', so a row expecting 'a' means the key leaves the value alone. Control
// characters and texts longer than one character are ignored, while a space is a valid value.
void tst_QtChoiceEditorFactories::charEditKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("shift alone") << int(Qt::Key_Shift) << QString() << QChar('a');
    QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("\r") << QChar('a');
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << QChar('a');
    QTest::newRow("same letter") << int(Qt::Key_A) << QStringLiteral("a") << QChar('a');
    QTest::newRow("other letter") << int(Qt::Key_B) << QStringLiteral("b") << QChar('b');
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ") << QChar(' ');
    QTest::newRow("two characters") << int(Qt::Key_unknown) << QStringLiteral("xy") << QChar('a');
}

void tst_QtChoiceEditorFactories::charEditKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QChar, expected);

    QtCharEdit edit;
    edit.setValue(QChar('a'));
    QLineEdit *line = edit.findChild<QLineEdit *>();
    QVERIFY(line->isReadOnly());
    QCOMPARE(line->text(), QStringLiteral("a"));
    QSignalSpy changes(&edit, &QtCharEdit::valueChanged);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Sent straight to the widget, so it needs neither to be shown nor to have focus. The press
    // must be accepted even when it changes nothing, which keeps it from passing on to a parent.
    QCoreApplication::sendEvent(&edit, &press);
    QVERIFY(press.isAccepted());
    QCOMPARE(edit.value(), expected);
    QCOMPARE(line->text(), QString(expected));
    // Typing 'a' over 'a' emits nothing, while 'b' or a space emits once.
    QCOMPARE(changes.size(), expected == QChar('a') ? 0 : 1);
    if (!changes.isEmpty())
        QCOMPARE(changes.at(0).at(0).value<QChar>(), expected);
}

void tst_QtChoiceEditorFactories::charEditContextMenu()
{
    QtCharEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy changes(&edit, &QtCharEdit::valueChanged);

    withContextMenu(&edit, [](QMenu *menu) {
        const QList<QAction *> actions = menu->actions();
        // At least one action must follow the clear action and the separator. Shortcuts may appear
        // neither as an action property nor as text after a tab in the label.
        QVERIFY(actions.size() > 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Clear Char"));
        QVERIFY(!actions.at(0)->isEnabled());
        QVERIFY(actions.at(1)->isSeparator());
        for (QAction *action : actions) {
            QVERIFY(!action->text().contains(QLatin1Char('\t')));
            QVERIFY(action->shortcut().isEmpty());
        }
    });
    QCOMPARE(changes.size(), 0);

    edit.setValue(QChar('z'));
    withContextMenu(&edit, [](QMenu *menu) {
        QAction *clear = menu->actions().at(0);
        QVERIFY(clear->isEnabled());
        // Triggering an action from code does not close its menu, so withContextMenu closes it
        // afterwards.
        clear->trigger();
    });
    QVERIFY(edit.value().isNull());
    QVERIFY(edit.findChild<QLineEdit *>()->text().isEmpty());
    // The spy has been running since before setValue, so a total of one means that setting 'z' was
    // silent and only clearing emitted, with a null character.
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes.at(0).at(0).value<QChar>().isNull());
}

// While the editor has focus an application shortcut on a letter does not
// fire: the letter becomes the value.
void tst_QtChoiceEditorFactories::charEditTakesShortcutKeys()
{
    QWidget window;
    auto *edit = new QtCharEdit(&window);
    auto *action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::Key_Q));
    window.addAction(action);
    QSignalSpy fired(action, &QAction::triggered);
    window.show();
    // Shortcuts are matched against the active window and the focus widget, so both must be
    // settled before the key is sent. Otherwise the action could stay silent for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_Q, Qt::NoModifier);
    QCOMPARE(edit->value(), QChar('q'));
    QCOMPARE(fired.size(), 0);
}

void tst_QtChoiceEditorFactories::charEditorFactory()
{
    QtCharPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("c"));
    manager.setValue(p, QChar('m'));
    QtCharEditorFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *one = qobject_cast<QtCharEdit *>(factory.createEditor(p, &parent));
    auto *two = qobject_cast<QtCharEdit *>(factory.createEditor(p, &parent));
    QVERIFY(one && two);
    QCOMPARE(one->value(), QChar('m'));

    // Typing in the first editor updates the manager, which passes 'n' to the second.
    QTest::keyClicks(one, QStringLiteral("n"));
    QCOMPARE(manager.value(p), QChar('n'));
    QCOMPARE(two->value(), QChar('n'));

    // Created after the typing, so it sees only the manager's change to 'o', which must update the
    // editor without a signal.
    QSignalSpy edits(two, &QtCharEdit::valueChanged);
    manager.setValue(p, QChar('o'));
    QCOMPARE(two->value(), QChar('o'));
    QCOMPARE(edits.size(), 0);
}

// Supplies a main function that creates the QApplication the widgets need before running the
// tests.
QTEST_MAIN(tst_QtChoiceEditorFactories)
#include "tst_qtchoiceeditorfactories.moc"
