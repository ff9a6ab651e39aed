// Cursor combo boxes, and the colour and font editors with their dialogs.

#include "editortesthelpers.h"
#include "qteditorfactory.h"
#include "qteditorwidgets.h"
#include "qtpropertybrowserutils.h"

#include <QtTest/QtTest>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Drives editors through the widgets a user touches and reads the outcome back from the property
// manager, then changes the manager and looks at the widgets. For cursors the chain is longer: a
// combo box works on an enum property in a manager held inside the factory, and that property
// mirrors the cursor property. Dialogs are answered by a function registered before the button is
// clicked, because the dialog opens and closes within that click. The two cursor tests share
// CursorFixture; the others build their own manager and editor.
struct CursorFixture
{
    CursorFixture()
    {
        p = manager.addProperty(QStringLiteral("cursor"));
        factory.attachManager(&manager);
        // The enum manager is not reachable through the factory's interface here, so it is looked
        // up as a child object by type.
        hidden = factory.findChild<QtEnumPropertyManager *>();
    }
    // The cast gives null both when the factory makes no editor and when it makes another kind of
    // widget.
    QComboBox *open() { return qobject_cast<QComboBox *>(factory.createEditor(p, &parent)); }

    // Declaration order matters: members are destroyed in reverse, so the parent goes first with
    // the editors it owns, then the factory, then the manager.
    QtCursorPropertyManager manager;
    QtCursorEditorFactory factory;
    QWidget parent;
    QtProperty *p = nullptr;
    QtEnumPropertyManager *hidden = nullptr;
};

QToolButton *dialogButton(QWidget *editor)
{
    // Finds the button by type, at any depth; null if the editor has none.
    return editor->findChild<QToolButton *>();
}

QString labelText(QWidget *editor)
{
    const QList<QLabel *> labels = editor->findChildren<QLabel *>();
    // The second label carries the text; the first is the swatch, which colorDialog reads.
    // value(1) yields null for a shorter list, so an editor with fewer labels gives an empty
    // string instead of an out-of-range access.
    return labels.value(1) ? labels.at(1)->text() : QString();
}

// A parent that records the keys that reach it.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    // A key event gets here only if the focused child and the editor around it have ignored it.
    // The base class is not called, so the event stops here.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot with a matching
// _data slot once for each row that one adds.
class tst_QtDialogEditorFactories : public QObject
{
    Q_OBJECT
private slots:
    void cursorComboBoxesShareOneSubProperty();
    void cursorOutsideTheTable();
    void colorDialog_data();
    void colorDialog();
    void colorEditorFactory();
    void fontDialogTakesOverOnlyWhatItOffers();
    void dialogButtonLeavesKeysToTheBrowser_data();
    void dialogButtonLeavesKeysToTheBrowser();
};

void tst_QtDialogEditorFactories::cursorComboBoxesShareOneSubProperty()
{
    CursorFixture f;
    f.manager.setValue(f.p, QCursor(Qt::WaitCursor));
    QComboBox *one = f.open();
    QComboBox *two = f.open();
    QVERIFY(one && two);
    // Translates between cursors and combo box rows, so the expected indexes need not be written
    // out as numbers.
    const QtCursorDatabase database;
    QCOMPARE(one->count(), database.cursorShapeNames().size());
    QCOMPARE(one->itemText(0), QStringLiteral("Arrow"));
    QCOMPARE(one->currentIndex(), database.cursorToValue(QCursor(Qt::WaitCursor)));
    // Two open editors, yet a single enum property behind them.
    QCOMPARE(f.hidden->properties().size(), 1);

    QSignalSpy values(&f.manager, &QtCursorPropertyManager::valueChanged);
    // The choice travels from the combo box over the enum property to the cursor property, and
    // from the enum property to the second combo box. One valueChanged shows that the change does
    // not come back round as a second write.
    one->setCurrentIndex(database.cursorToValue(QCursor(Qt::PointingHandCursor)));
    QCOMPARE(f.manager.value(f.p).shape(), Qt::PointingHandCursor);
    QCOMPARE(values.size(), 1);
    QCOMPARE(two->currentIndex(), one->currentIndex());

    // The opposite direction: the cursor set in the manager must reach the combo boxes, again with
    // a single signal, which makes two in total.
    f.manager.setValue(f.p, QCursor(Qt::IBeamCursor));
    QCOMPARE(two->currentIndex(), database.cursorToValue(QCursor(Qt::IBeamCursor)));
    QCOMPARE(f.manager.value(f.p).shape(), Qt::IBeamCursor);
    QCOMPARE(values.size(), 2);

    delete one;
    // The enum property lives as long as some editor uses it: it survives the first deletion and
    // goes with the second.
    QCOMPARE(f.hidden->properties().size(), 1);
    delete two;
    QVERIFY(f.hidden->properties().isEmpty());

    // A new editor starts from the cursor as it is now.
    QComboBox *three = f.open();
    QCOMPARE(three->currentIndex(), database.cursorToValue(QCursor(Qt::IBeamCursor)));

    // The cursor property going away takes the hidden one along.
    delete f.p;
    QVERIFY(f.hidden->properties().isEmpty());
    // The combo box outlives its property. The row really changes, from the I-beam to Arrow at 0,
    // so the change signal fires with nothing left to write to, and the call has to be harmless.
    three->setCurrentIndex(0);
}

void tst_QtDialogEditorFactories::cursorOutsideTheTable()
{
    CursorFixture f;
    // A pixmap cursor has the shape BitmapCursor, which has no row in the combo box.
    f.manager.setValue(f.p, QCursor(QPixmap(4, 4)));
    QComboBox *box = f.open();
    // The box falls back to row 0, Arrow, but opening it must not write Arrow over the pixmap
    // cursor, as the next check shows.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(f.manager.value(f.p).shape(), Qt::BitmapCursor);
    f.manager.setValue(f.p, QCursor(Qt::CrossCursor));
    // With an editor already open, a cursor without a row leaves the box where it was, at Cross,
    // rather than sending it back to row 0.
    f.manager.setValue(f.p, QCursor(QPixmap(4, 4)));
    QCOMPARE(box->itemText(box->currentIndex()), QStringLiteral("Cross"));
}

void tst_QtDialogEditorFactories::colorDialog_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<bool>("emitted");
    // An invalid colour is the sign for the test to reject the dialog.
    QTest::newRow("cancelled") << QColor() << false;
    // Equal to the colour the editor starts with, so accepting it must not emit a change.
    QTest::newRow("same colour") << QColor(10, 20, 30) << false;
    QTest::newRow("translucent colour") << QColor(200, 100, 50, 60) << true;
}

void tst_QtDialogEditorFactories::colorDialog()
{
    QFETCH(QColor, answer);
    QFETCH(bool, emitted);

    QtColorEditWidget editor;
    editor.setValue(QColor(10, 20, 30));
    // The text leaves out alpha and ends in a space; a translucent answer is therefore shown as
    // three numbers too.
    QCOMPARE(labelText(&editor), QStringLiteral("[10, 20, 30] "));
    QSignalSpy changes(&editor, &QtColorEditWidget::valueChanged);
    bool seen = false;
    answerNextDialog<QColorDialog>(
        [answer](QColorDialog *d) {
            QVERIFY(d->testOption(QColorDialog::ShowAlphaChannel));
            QCOMPARE(d->currentColor(), QColor(10, 20, 30));
            if (answer.isValid()) {
                d->setCurrentColor(answer);
                d->accept();
            } else {
                d->reject();
            }
        },
        &seen);
    // The click returns after the dialog has been answered, so the flag and the signal count can
    // be checked right away.
    dialogButton(&editor)->click();
    QVERIFY(seen);
    QCOMPARE(changes.size(), emitted ? 1 : 0);
    if (!emitted)
        return;
    QCOMPARE(editor.value(), answer);
    QCOMPARE(changes.at(0).at(0).value<QColor>(), answer);
    QCOMPARE(labelText(&editor), QStringLiteral("[200, 100, 50] "));
    const QImage swatch = editor.findChild<QLabel *>()->pixmap().toImage();
    // Further in, the swatch shows the colour opaque; near the corner it keeps the alpha. For the
    // answer (200, 100, 50, 60) that is alpha 255 at (8, 8) and 60 at (1, 1).
    QCOMPARE(swatch.pixelColor(8, 8), QColor(200, 100, 50));
    QCOMPARE(swatch.pixelColor(1, 1).alpha(), 60);
}

void tst_QtDialogEditorFactories::colorEditorFactory()
{
    QtColorPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("c"));
    manager.setValue(p, QColor(Qt::red));
    QtColorEditorFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *one = qobject_cast<QtColorEditWidget *>(factory.createEditor(p, &parent));
    auto *two = qobject_cast<QtColorEditWidget *>(factory.createEditor(p, &parent));
    QVERIFY(one && two);
    QCOMPARE(one->value(), QColor(Qt::red));

    answerNextDialog<QColorDialog>([](QColorDialog *d) {
        d->setCurrentColor(QColor(Qt::green));
        d->accept();
    });
    dialogButton(one)->click();
    QCOMPARE(manager.value(p), QColor(Qt::green));
    // The second editor had no dialog of its own: green reached it through the manager.
    QCOMPARE(two->value(), QColor(Qt::green));

    factory.detachManager(&manager);
    manager.setValue(p, QColor(Qt::blue));
    // Detaching cuts the link but leaves the editor open with the last colour it was given, green
    // rather than blue.
    QCOMPARE(two->value(), QColor(Qt::green));
}

// The dialog offers family, size, bold, italic, underline and strike-out;
// everything else of the held font stays as it was.
void tst_QtDialogEditorFactories::fontDialogTakesOverOnlyWhatItOffers()
{
    QtFontPropertyManager manager;
    QtProperty *p = manager.addProperty(QStringLiteral("f"));
    QFont held(QStringLiteral("DejaVu Serif"), 10);
    // Kerning off and small capitals are settings the dialog cannot show. The chosen font below
    // has the defaults for both, so copying it whole would lose them.
    held.setKerning(false);
    held.setCapitalization(QFont::SmallCaps);
    manager.setValue(p, held);
    QtFontEditorFactory factory;
    factory.attachManager(&manager);
    QWidget parent;
    auto *editor = qobject_cast<QtFontEditWidget *>(factory.createEditor(p, &parent));
    QVERIFY(editor);
    QCOMPARE(labelText(editor), QStringLiteral("[DejaVu Serif, 10]"));

    // The dialog offers the styles of the installed faces: "Bold Oblique".
    QFont chosen(QStringLiteral("DejaVu Sans"), 14);
    chosen.setWeight(QFont::Bold);
    chosen.setStyle(QFont::StyleOblique);
    chosen.setUnderline(true);
    QString title;
    answerNextDialog<QFontDialog>([&chosen, &title](QFontDialog *d) {
        title = d->windowTitle();
        d->setCurrentFont(chosen);
        d->accept();
    });
    dialogButton(editor)->click();
    QCOMPARE(title, QStringLiteral("Select Font"));

    const QFont result = manager.value(p);
    QCOMPARE(result.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(result.pointSize(), 14);
    QCOMPARE(result.weight(), QFont::Bold);
    // The slant is carried over as a plain italic flag, so the oblique style chosen above comes
    // back as StyleItalic.
    QCOMPARE(result.style(), QFont::StyleItalic);
    QVERIFY(result.underline());
    QVERIFY(!result.strikeOut());
    QVERIFY(!result.kerning());
    QCOMPARE(result.capitalization(), QFont::SmallCaps);
    QCOMPARE(editor->value(), result);

    // Cancelling changes nothing.
    QSignalSpy changes(editor, &QtFontEditWidget::valueChanged);
    answerNextDialog<QFontDialog>([](QFontDialog *d) { d->reject(); });
    dialogButton(editor)->click();
    QCOMPARE(changes.size(), 0);
    QCOMPARE(manager.value(p), result);
}

void tst_QtDialogEditorFactories::dialogButtonLeavesKeysToTheBrowser_data()
{
    QTest::addColumn<bool>("font");
    QTest::newRow("colour") << false;
    QTest::newRow("font") << true;
}

void tst_QtDialogEditorFactories::dialogButtonLeavesKeysToTheBrowser()
{
    QFETCH(bool, font);

    KeyRecorder parent;
    // The cast gives both branches of the conditional a common type. The parent owns the editor.
    QWidget *editor = font ? static_cast<QWidget *>(new QtFontEditWidget(&parent)) : new QtColorEditWidget(&parent);
    QToolButton *button = dialogButton(editor);
    // Focus given to the editor lands on the button, so the keys below arrive where they would in
    // use.
    QCOMPARE(editor->focusProxy(), button);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(button->width(), 20);
    // These keys close or commit an editor in the browser, so neither the button nor the editor
    // may swallow them; the parent must see the three in this order.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(parent.keys, (QList<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}));

    // The space bar still presses the button: a dialog opens.
    bool seen = false;
    // QDialog is the common base of the colour and the font dialog, so one answer serves both
    // rows.
    answerNextDialog<QDialog>([](QDialog *d) { d->reject(); }, &seen);
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(seen);
}

QTEST_MAIN(tst_QtDialogEditorFactories)
#include "tst_qtdialogeditorfactories.moc"
