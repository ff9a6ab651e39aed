// Display-field properties: the field dialog, the "Change Display Field"
// button and the factory that keeps the buttons in step with the manager.

#include "displayfieldeditor.h"
#include "editortesthelpers.h"
#include "qteditorfactory.h"

#include <QtTest/QtTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

using qdesigner_internal::DisplayFieldEditor;
using qdesigner_internal::DisplayFieldEditorButton;

namespace {

// The rows of the dialog as "name" for ticked and "-name" for unticked.
QStringList rows(const QDialog *dialog)
{
    QStringList out;
    // The list is found by its object name, which the dialog has to keep for these helpers to
    // work.
    const auto *list = dialog->findChild<QListWidget *>(QStringLiteral("fieldView"));
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->checkState() == Qt::Checked ? QString() : QStringLiteral("-")) + list->item(i)->text();
    return out;
}

void setTicks(QDialog *dialog, const QList<bool> &ticks)
{
    // The ticks apply to rows from the top, and rows past the end of the list keep their state.
    // There must not be more ticks than rows, since item() returns null beyond the last one.
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("fieldView"));
    for (int i = 0; i < ticks.size(); ++i)
        list->item(i)->setCheckState(ticks.at(i) ? Qt::Checked : Qt::Unchecked);
}

bool buttonEnabled(const QDialog *dialog, const char *name)
{
    // The name is the button's object name and must exist in the dialog: the result is used
    // without a null check.
    return dialog->findChild<QToolButton *>(QLatin1String(name))->isEnabled();
}

struct Fixture
{
    Fixture()
    {
        p = manager.addProperty(QStringLiteral("fields"));
        // The fields on offer go in before the chosen ones, because a new offer drops chosen
        // fields that it lacks. The starting state for the tests is A, B and C on offer with A and
        // B chosen.
        manager.setAllDisplayField(p, {"A", "B", "C"});
        manager.setValue(p, {"A", "B"});
        factory.attachManager(&manager);
    }
    DisplayFieldEditorButton *open()
    {
        // The button belongs to the parent widget, so tests need not delete it.
        return qobject_cast<DisplayFieldEditorButton *>(factory.createEditor(p, &parent));
    }

    QtDisplayFieldPropertyManager manager;
    QtDisplayFieldEditorFactory factory;
    QWidget parent;
    QtProperty *p = nullptr;
};

} // namespace

class tst_QtDisplayFieldEditor : public QObject
{
    Q_OBJECT
private slots:
    void dialogListsChosenFieldsFirst();
    void dialogTitles_data();
    void dialogTitles();
    void moveButtons();
    void buttonIsFilledFromTheManager();
    void cancelledDialogChangesNothing();
    void acceptedChoiceReachesEveryButton();
    void availableFieldsFollowTheKindDoesNot();
    void detachedManagerNoLongerReachesButtons();
};

void tst_QtDisplayFieldEditor::dialogListsChosenFieldsFirst()
{
    DisplayFieldEditor dialog;
    // The second argument is the choice, the third the offer. Chosen fields come first in their
    // own order, so C stays ahead of A; X is listed although it is not on offer; B, offered but
    // not chosen, follows unticked.
    dialog.setDisplayFields(0, {"C", "A", "X"}, {"A", "B", "C"});
    QCOMPARE(rows(&dialog), (QStringList{"C", "A", "X", "-B"}));
    QCOMPARE(dialog.findChild<QListWidget *>()->currentRow(), 0);
    // The first row is current, so there is nowhere to move up to.
    QVERIFY(!buttonEnabled(&dialog, "upButton"));
    QVERIFY(buttonEnabled(&dialog, "downButton"));
    QCOMPARE(dialog.displayFields(), (QStringList{"C", "A", "X"}));

    // The result is read from the ticks and not from the list passed in, so clearing them leaves
    // nothing chosen.
    setTicks(&dialog, {false, false, false, false});
    QVERIFY(dialog.displayFields().isEmpty());

    // No fields on offer: only the chosen ones are listed.
    dialog.setDisplayFields(0, {"A"}, {});
    // The second call replaces the four earlier rows. A single row can move neither way, so both
    // buttons are off.
    QCOMPARE(rows(&dialog), QStringList{"A"});
    QVERIFY(!buttonEnabled(&dialog, "upButton"));
    QVERIFY(!buttonEnabled(&dialog, "downButton"));
}

void tst_QtDisplayFieldEditor::dialogTitles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("groupTitle");
    QTest::newRow("alarm") << 0 << "Setting Alarm Field" << "Alarm Field";
    QTest::newRow("history") << 1 << "History Data Variable" << "History Data Field";
    // A kind other than 0 and 1 gets a general window title and an empty group title.
    QTest::newRow("other") << 2 << "Field Editor" << "";
}

void tst_QtDisplayFieldEditor::dialogTitles()
{
    QFETCH(int, kind);
    QFETCH(QString, windowTitle);
    QFETCH(QString, groupTitle);

    // The button is used without a manager or factory here, so its lists and kind are set by hand.
    DisplayFieldEditorButton button;
    button.setDisplayField({"A", "B"});
    button.setSelectedField({"B"});
    button.displayFieldKind = kind;
    QStringList shown;
    QString title;
    QString group;
    // The dialog is gone once the click returns, so its rows and titles are copied out while it is
    // open.
    answerNextDialog<QDialog>([&](QDialog *d) {
        shown = rows(d);
        title = d->windowTitle();
        group = d->findChild<QGroupBox *>()->title();
        d->accept();
    });
    QSignalSpy chosen(&button, &DisplayFieldEditorButton::displayFieldChanged);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(title, windowTitle);
    QCOMPARE(group, groupTitle);
    // B is chosen and therefore comes before A, although A is first on offer.
    QCOMPARE(shown, (QStringList{"B", "-A"}));
    // Accepted unchanged, the list is reported all the same; the button's own
    // list waits for the manager.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toStringList(), QStringList{"B"});
}

void tst_QtDisplayFieldEditor::moveButtons()
{
    DisplayFieldEditor dialog;
    dialog.setDisplayFields(0, {"A"}, {"A", "B", "C"});
    auto *list = dialog.findChild<QListWidget *>();
    auto *down = dialog.findChild<QToolButton *>(QStringLiteral("downButton"));
    auto *up = dialog.findChild<QToolButton *>(QStringLiteral("upButton"));

    // A starts in row 0. The first move takes it past B to row 1 and the selection goes with it,
    // so a second click moves A again, to row 2.
    down->click();
    QCOMPARE(rows(&dialog), (QStringList{"-B", "A", "-C"}));
    QCOMPARE(list->currentRow(), 1);
    down->click();
    QCOMPARE(rows(&dialog), (QStringList{"-B", "-C", "A"}));
    // A is now the last row, so moving down is off and moving up is possible.
    QVERIFY(!down->isEnabled());
    QVERIFY(up->isEnabled());
    // Ticking B does not make it the current row: the next click still moves A. The tick belongs
    // to the item and stays with B.
    list->item(0)->setCheckState(Qt::Checked);
    up->click();
    QCOMPARE(rows(&dialog), (QStringList{"B", "A", "-C"}));
    // The rows' order decides the order of the result, so B comes before A.
    QCOMPARE(dialog.displayFields(), (QStringList{"B", "A"}));
}

void tst_QtDisplayFieldEditor::buttonIsFilledFromTheManager()
{
    Fixture f;
    // The kind is set before the button is made, because a button takes it over only at creation.
    f.manager.setDisplayFieldKind(f.p, 1);
    // Watching starts before the button is made, so a write back to the manager while it is being
    // filled would be counted.
    QSignalSpy values(&f.manager, &QtDisplayFieldPropertyManager::valueChanged);
    DisplayFieldEditorButton *button = f.open();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Change Display Field"));
    // A click on the button does not take the keyboard focus away from another widget.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->displayField(), (QStringList{"A", "B", "C"}));
    QCOMPARE(button->selectedField(), (QStringList{"A", "B"}));
    QCOMPARE(button->displayFieldKind, 1);
    QCOMPARE(values.size(), 0);
}

void tst_QtDisplayFieldEditor::cancelledDialogChangesNothing()
{
    Fixture f;
    DisplayFieldEditorButton *button = f.open();
    QSignalSpy values(&f.manager, &QtDisplayFieldPropertyManager::valueChanged);
    QStringList shown;
    answerNextDialog<QDialog>([&shown](QDialog *d) {
        shown = rows(d);
        // Ticks are changed before rejecting, so the test would notice if the dialog's state were
        // taken over regardless of how it closed.
        setTicks(d, {false, false, true});
        d->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"A", "B", "-C"}));
    QCOMPARE(values.size(), 0);
    QCOMPARE(f.manager.value(f.p), (QStringList{"A", "B"}));
}

void tst_QtDisplayFieldEditor::acceptedChoiceReachesEveryButton()
{
    Fixture f;
    DisplayFieldEditorButton *one = f.open();
    DisplayFieldEditorButton *two = f.open();
    answerNextDialog<QDialog>([](QDialog *d) {
        // A and B are unticked and C is ticked, which makes the accepted choice just C.
        setTicks(d, {false, false, true});
        d->accept();
    });
    QTest::mouseClick(one, Qt::LeftButton);
    QCOMPARE(f.manager.value(f.p), QStringList{"C"});
    // The button does not store the choice by itself, so finding C here shows that it went to the
    // manager and came back, as it did for the second button.
    QCOMPARE(one->selectedField(), QStringList{"C"});
    QCOMPARE(two->selectedField(), QStringList{"C"});
}

void tst_QtDisplayFieldEditor::availableFieldsFollowTheKindDoesNot()
{
    Fixture f;
    DisplayFieldEditorButton *button = f.open();
    f.manager.setAllDisplayField(f.p, {"D", "E"});
    QCOMPARE(button->displayField(), (QStringList{"D", "E"}));
    // Neither A nor B is among the new fields, so the manager drops both and the button follows
    // with an empty choice.
    QVERIFY(button->selectedField().isEmpty());
    f.manager.setDisplayFieldKind(f.p, 1);
    // An open button keeps the kind it was made with; the one opened next starts with the new
    // kind.
    QCOMPARE(button->displayFieldKind, 0);
    QCOMPARE(f.open()->displayFieldKind, 1);
}

void tst_QtDisplayFieldEditor::detachedManagerNoLongerReachesButtons()
{
    Fixture f;
    DisplayFieldEditorButton *button = f.open();
    // The button stays open after detaching and keeps the lists it had, whatever the manager does
    // next.
    f.factory.detachManager(&f.manager);
    f.manager.setValue(f.p, {"C"});
    f.manager.setAllDisplayField(f.p, {"Z"});
    QCOMPARE(button->selectedField(), (QStringList{"A", "B"}));
    QCOMPARE(button->displayField(), (QStringList{"A", "B", "C"}));

    // What the dialog chooses then is dropped.
    answerNextDialog<QDialog>([](QDialog *d) { d->accept(); });
    QTest::mouseClick(button, Qt::LeftButton);
    // Offering just Z had already dropped C, so the value was empty before the dialog opened. The
    // button still holds A and B, and accepting them must not bring them into the manager.
    QVERIFY(f.manager.value(f.p).isEmpty());
}

QTEST_MAIN(tst_QtDisplayFieldEditor)
#include "tst_qtdisplayfieldeditor.moc"
