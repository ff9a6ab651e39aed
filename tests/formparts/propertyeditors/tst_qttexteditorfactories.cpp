// Line edits under the property's pattern, and date, time and date-time
// editors, made by their factories and kept in step with the managers.

#include "qteditorfactory.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtTest/QtTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>

namespace {

// Checks line edits, date editors and time editors against the managers they are filled from. Text
// typed by the user passes two gates: the editor's validator decides which keystrokes get into the
// field, and the manager stores the text once it matches the pattern in full. Stored text then
// goes to the other editors of the property. For dates and times the tests change the manager
// first and the editor afterwards, and use signal spies to see that updates from the manager are
// not mistaken for edits.
struct LineEditFixture
{
    LineEditFixture()
    {
        p = manager.addProperty(QStringLiteral("p"));
        factory.attachManager(&manager);
    }
    QLineEdit *open() { return qobject_cast<QLineEdit *>(factory.createEditor(p, &parent)); }

    QtStringPropertyManager manager;
    QtLineEditFactory factory;
    // Declared after the factory and the manager, so it is destroyed before them and takes the
    // open editors along.
    QWidget parent;
    QtProperty *p = nullptr;
};

// The text is taken by value because validate() wants a string and a cursor position it may
// modify. The editor must have a validator, as the pointer is not checked.
QValidator::State check(const QLineEdit *editor, QString text)
{
    int pos = 0;
    return editor->validator()->validate(text, pos);
}

} // namespace

class tst_QtTextEditorFactories : public QObject
{
    Q_OBJECT
private slots:
    void defaultPatternAcceptsAnyText();
    void patternChangeReplacesValidators();
    void typingGoesToTheManagerKeystrokeByKeystroke();
    void dateEditorFollowsTheRange();
    void timeEditorsFollowTheManager_data();
    void timeEditorsFollowTheManager();
};

void tst_QtTextEditorFactories::defaultPatternAcceptsAnyText()
{
    LineEditFixture f;
    // Set before the editor is opened, so the text has to come from the manager at creation.
    f.manager.setValue(f.p, QStringLiteral("start"));
    QLineEdit *editor = f.open();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("start"));
    QVERIFY(editor->validator());
    // The editor owns its validator, so the two are destroyed together.
    QCOMPARE(editor->validator()->parent(), editor);
    // Slash, space and backslash are all let through, and so is the empty text below.
    QCOMPARE(check(editor, QStringLiteral("a/b c\\d")), QValidator::Acceptable);
    QCOMPARE(check(editor, QString()), QValidator::Acceptable);
}

void tst_QtTextEditorFactories::patternChangeReplacesValidators()
{
    LineEditFixture f;
    f.manager.setValue(f.p, QStringLiteral("abc"));
    QLineEdit *one = f.open();
    QLineEdit *two = f.open();
    // The guarded pointer turns null when the validator is destroyed, which shows that the old one
    // is deleted and not merely replaced.
    QPointer<const QValidator> oldValidator = one->validator();

    f.manager.setRegExp(f.p, QRegularExpression(QStringLiteral("[0-9]+")));
    QVERIFY(!oldValidator);
    for (QLineEdit *editor : {one, two}) {
        QCOMPARE(check(editor, QStringLiteral("12")), QValidator::Acceptable);
        QCOMPARE(check(editor, QStringLiteral("x")), QValidator::Invalid);
        // The new pattern does not touch text that is already there: abc stays although it holds
        // no digit.
        QCOMPARE(editor->text(), QStringLiteral("abc"));
    }

    // A broken pattern leaves the editors without a validator.
    oldValidator = two->validator();
    // An unclosed bracket makes the expression invalid, so no validator can be built from it. An
    // editor opened afterwards goes without one too.
    f.manager.setRegExp(f.p, QRegularExpression(QStringLiteral("(")));
    QVERIFY(!oldValidator);
    QVERIFY(!one->validator() && !two->validator());
    QVERIFY(!f.open()->validator());
}

// Each accepted keystroke is sent; the manager keeps its value while the
// text does not match the pattern in full, and the other editor follows only
// what the manager stored. The typing editor keeps its cursor.
void tst_QtTextEditorFactories::typingGoesToTheManagerKeystrokeByKeystroke()
{
    LineEditFixture f;
    f.manager.setRegExp(f.p, QRegularExpression(QStringLiteral("[a-z]{3}")));
    QLineEdit *typing = f.open();
    QLineEdit *other = f.open();
    QSignalSpy values(&f.manager, &QtStringPropertyManager::valueChanged);

    // Two letters are a possible start for the three the pattern demands, so the field takes them,
    // but the manager still refuses the text and the other editor stays empty.
    QTest::keyClicks(typing, QStringLiteral("ab"));
    QCOMPARE(typing->text(), QStringLiteral("ab"));
    QCOMPARE(f.manager.value(f.p), QString());
    QCOMPARE(other->text(), QString());
    // The digit can never match and the validator keeps it out of the field; c then completes abc.
    // That is the first text the manager stores, hence the single signal.
    QTest::keyClicks(typing, QStringLiteral("1c"));
    QCOMPARE(typing->text(), QStringLiteral("abc"));
    QCOMPARE(f.manager.value(f.p), QStringLiteral("abc"));
    QCOMPARE(other->text(), QStringLiteral("abc"));
    QCOMPARE(values.size(), 1);

    typing->setCursorPosition(1);
    // Deleting b leaves ac, which is incomplete, so the manager keeps abc. If it pushed that back,
    // the edit would be undone before x is typed.
    QTest::keyClick(typing, Qt::Key_Delete);
    QTest::keyClick(typing, Qt::Key_X);
    QCOMPARE(f.manager.value(f.p), QStringLiteral("axc"));
    QCOMPARE(other->text(), QStringLiteral("axc"));
    // The cursor stands right after the x. Setting the text again would have moved it to the end,
    // position 3.
    QCOMPARE(typing->cursorPosition(), 2);
}

void tst_QtTextEditorFactories::dateEditorFollowsTheRange()
{
    QtDatePropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("d"));
    manager.setValue(p, QDate(2020, 6, 15));
    QtDateEditFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *editor = qobject_cast<QDateEdit *>(factory.createEditor(p, &parent));
    QVERIFY(editor);
    // The date can also be picked from a calendar that drops down from the field.
    QVERIFY(editor->calendarPopup());
    QCOMPARE(editor->minimumDate(), manager.minimum(p));
    QCOMPARE(editor->maximumDate(), manager.maximum(p));
    QCOMPARE(editor->date(), QDate(2020, 6, 15));

    QSignalSpy values(&manager, &QtDatePropertyManager::valueChanged);
    // June 2020 lies before the new range, so the manager moves the value up to the new minimum, 1
    // January 2021. The editor follows, and the single signal shows that it did not write the date
    // back.
    manager.setRange(p, QDate(2021, 1, 1), QDate(2021, 12, 31));
    QCOMPARE(editor->minimumDate(), QDate(2021, 1, 1));
    QCOMPARE(editor->maximumDate(), QDate(2021, 12, 31));
    QCOMPARE(editor->date(), QDate(2021, 1, 1));
    QCOMPARE(values.size(), 1);

    // An edit inside the range goes to the manager unchanged.
    editor->setDate(QDate(2021, 3, 4));
    QCOMPARE(manager.value(p), QDate(2021, 3, 4));
}

void tst_QtTextEditorFactories::timeEditorsFollowTheManager_data()
{
    QTest::addColumn<bool>("withDate");
    QTest::newRow("time") << false;
    QTest::newRow("date-time") << true;
}

void tst_QtTextEditorFactories::timeEditorsFollowTheManager()
{
    QFETCH(bool, withDate);

    QWidget parent;
    QtTimePropertyManager times;
    QtDateTimePropertyManager dateTimes;
    // Both managers and both factories are set up in either row, but only the pair picked by
    // withDate gets a property and an editor.
    QtTimeEditFactory timeFactory;
    QtDateTimeEditFactory dateTimeFactory;
    timeFactory.attachManager(&times);
    dateTimeFactory.attachManager(&dateTimes);
    QtProperty *p = withDate ? dateTimes.addProperty(QStringLiteral("p")) : times.addProperty(QStringLiteral("p"));
    const QDateTime start(QDate(2022, 2, 2), QTime(10, 11, 12));
    const QDateTime later(QDate(2023, 3, 3), QTime(13, 14, 15));
    if (withDate)
        dateTimes.setValue(p, start);
    else
        times.setValue(p, start.time());

    // The cast gives both branches a common type, so the editor is created by one call for either
    // row.
    QtAbstractEditorFactoryBase *factory = withDate ? static_cast<QtAbstractEditorFactoryBase *>(&dateTimeFactory)
                                                    : &timeFactory;
    // QTimeEdit derives from QDateTimeEdit, so this cast fits both editors.
    auto *editor = qobject_cast<QDateTimeEdit *>(factory->createEditor(p, &parent));
    QVERIFY(editor);
    QCOMPARE(editor->time(), start.time());
    if (withDate)
        QCOMPARE(editor->dateTime(), start);

    // Watching starts after the editor is filled, so just the update that follows is counted.
    QSignalSpy edits(editor, &QDateTimeEdit::dateTimeChanged);
    if (withDate)
        dateTimes.setValue(p, later);
    else
        times.setValue(p, later.time());
    QCOMPARE(editor->time(), later.time());
    // The editor shows the later time but stays silent, as a signal here would be taken for an
    // edit.
    QCOMPARE(edits.size(), 0);

    editor->setTime(QTime(1, 2, 3));
    // In the date-time row the time part alone is compared, since setTime() is the edit under
    // test.
    QCOMPARE(withDate ? dateTimes.value(p).time() : times.value(p), QTime(1, 2, 3));
}

QTEST_MAIN(tst_QtTextEditorFactories)
#include "tst_qttexteditorfactories.moc"
