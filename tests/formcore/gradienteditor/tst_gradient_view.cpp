/*
 * Tests the gradient list view and its picker dialog by driving their child widgets, found by
 * object name, and comparing the result with a gradient store. A test fills a store, hands it to
 * the view, then acts on the store, a button or a list item, and checks that the other side
 * followed. Modal dialogs are answered by a ModalAnswer created before the click or call that
 * opens them, because control comes back only once the dialog is closed. Message boxes go through
 * AnsweringDialogGui, which has to be set on the view before the click that asks.
 */
#include "qdesignerdialogguiinterface.h"
#include "qtgradientmanager.h"
#include "qtgradientpreview.h"
#include "qtgradientview.h"
#include "modalanswer.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// Answers message boxes with a fixed button and records what was asked.
class AnsweringDialogGui : public QDesignerDialogGuiInterface
{
public:
    // Cancel is the starting answer, so nothing is removed until a test sets Yes.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList asked;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons b,
                                        QMessageBox::StandardButton d) override
    {
        // Appends title and then text, so a second question makes the list four entries long. The
        // buttons and default button below are overwritten and describe the latest question alone.
        asked << title << text;
        buttons = b;
        defaultButton = d;
        return answer;
    }
    // Forwards to the first overload without the unnamed string, so the question is recorded in
    // the same fields.
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &,
                                        QMessageBox::StandardButtons b, QMessageBox::StandardButton d) override
    {
        return message(parent, context, icon, title, text, b, d);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &,
                                        const QString &, QMessageBox::StandardButtons b,
                                        QMessageBox::StandardButton d) override
    {
        return message(parent, context, icon, title, text, b, d);
    }
    // The file dialog overrides return empty results, which is what QFileDialog gives for a
    // cancelled dialog, and nothing opens that could block the run.
    QString getExistingDirectory(QWidget *, const QString &, const QString &, QFileDialog::Options) override
    {
        return {};
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return {};
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override
    {
        return {};
    }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        return {};
    }
};

// Builds a horizontal two-stop gradient over the 0 to 1 range. The two end colours are what the
// tests use to tell gradients apart.
static QLinearGradient gradientOf(const QColor &a, const QColor &b)
{
    QLinearGradient g(0, 0, 1, 0);
    g.setStops({ { 0.0, a }, { 1.0, b } });
    return g;
}

// Reads the labels in row order, so a comparison checks the order of the items as well as their
// names.
static QStringList texts(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Qt Test runs the private slots in declaration order and takes the rows for renameInPlace from
// renameInPlace_data. Each test builds its own store, so none depends on an earlier one.
class tst_GradientView : public QObject
{
    Q_OBJECT
private slots:
    void listFollowsStore();
    void replacingStore();
    void newTwiceAddsGradAndGrad1();
    void editChangesGradient();
    void removeAsksThroughSeam();
    void renameInPlace_data();
    void renameInPlace();
    void actionsFollowCurrentItem();
    void pickerDoubleClickAccepts();
    void pickerCancelReturnsDefault();
    void previewPixels();
};

void tst_GradientView::listFollowsStore()
{
    QtGradientManager store;
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    store.addGradient("Fire", gradientOf(Qt::red, Qt::yellow));
    QtGradientView view;
    view.setGradientManager(&store);
    QListWidget *list = view.findChild<QListWidget *>("listWidget");
    // Gradients present when the store is set are listed by name, not in the order of insertion:
    // Sky was added first but Fire comes first.
    QCOMPARE(texts(list), QStringList({ "Fire", "Sky" }));
    QCOMPARE(list->item(0)->toolTip(), QStringLiteral("Fire"));
    QVERIFY(list->item(0)->flags() & Qt::ItemIsEditable);
    store.addGradient("Abyss", gradientOf(Qt::black, Qt::blue));
    // A gradient added later goes to the end, so Abyss follows Sky although it sorts first.
    // Existing rows keep their places.
    QCOMPARE(texts(list), QStringList({ "Fire", "Sky", "Abyss" }));
    // The icon is copied to an image before the change, since the same item is expected to get a
    // new icon in place.
    const QImage before = list->item(0)->icon().pixmap(64, 64).toImage();
    store.changeGradient("Fire", gradientOf(Qt::green, Qt::green));
    const QImage after = list->item(0)->icon().pixmap(64, 64).toImage();
    QVERIFY(before != after);
    QVERIFY(after.pixelColor(32, 32).green() > 200);
    store.renameGradient("Sky", "Sea");
    // The renamed item stays in its row, and its tooltip has to change along with its text.
    QCOMPARE(texts(list), QStringList({ "Fire", "Sea", "Abyss" }));
    QCOMPARE(list->item(1)->toolTip(), QStringLiteral("Sea"));
    store.removeGradient("Fire");
    QCOMPARE(texts(list), QStringList({ "Sea", "Abyss" }));
    view.setCurrentGradient("Abyss");
    QCOMPARE(view.currentGradient(), QStringLiteral("Abyss"));
    view.setCurrentGradient("Nothing");
    // An unknown name leaves the current item as it was instead of clearing it.
    QCOMPARE(view.currentGradient(), QStringLiteral("Abyss"));
}

void tst_GradientView::replacingStore()
{
    QtGradientManager first, second;
    first.addGradient("One", gradientOf(Qt::red, Qt::blue));
    second.addGradient("Two", gradientOf(Qt::red, Qt::blue));
    second.addGradient("Three", gradientOf(Qt::red, Qt::blue));
    QtGradientView view;
    QListWidget *list = view.findChild<QListWidget *>("listWidget");
    view.setGradientManager(&first);
    view.setGradientManager(&second);
    QCOMPARE(texts(list), QStringList({ "Three", "Two" }));
    first.addGradient("Late", gradientOf(Qt::red, Qt::blue));
    // The view must have let go of the first store, otherwise Late would appear as a third item.
    QCOMPARE(list->count(), 2);
    view.setGradientManager(nullptr);
    QCOMPARE(list->count(), 0);
    QCOMPARE(view.gradientManager(), nullptr);
}

void tst_GradientView::newTwiceAddsGradAndGrad1()
{
    QtGradientManager store;
    QtGradientView view;
    view.setGradientManager(&store);
    for (int i = 0; i < 2; ++i) {
        // One answer serves one dialog, so a fresh one is made on each pass and goes out of scope
        // before the next click.
        ModalAnswer answer(QDialogButtonBox::Ok);
        view.findChild<QToolButton *>("newButton")->click();
        QVERIFY(answer.answered);
    }
    // The first pass takes the free name Grad. On the second that name is in use, so a number is
    // appended and Grad1 results, which also becomes the current gradient.
    QCOMPARE(store.gradients().keys(), QStringList({ "Grad", "Grad1" }));
    QCOMPARE(view.currentGradient(), QStringLiteral("Grad1"));
    // A rejected dialog adds nothing.
    ModalAnswer cancel(QDialogButtonBox::Cancel);
    view.findChild<QToolButton *>("newButton")->click();
    QCOMPARE(store.gradients().size(), 2);
}

void tst_GradientView::editChangesGradient()
{
    QtGradientManager store;
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    QtGradientView view;
    view.setGradientManager(&store);
    view.setCurrentGradient("Sky");
    QSignalSpy spy(&store, &QtGradientManager::gradientChanged);
    // The callback works on the open dialog, switching the type to conical before Ok accepts it.
    ModalAnswer answer(QDialogButtonBox::Ok, [](QDialog *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("conicalButton"))->click();
    });
    view.findChild<QToolButton *>("editButton")->click();
    QVERIFY(answer.answered);
    // Accepting the edit must reach the store as a single change, however many edits were made
    // inside the dialog.
    QCOMPARE(spy.count(), 1);
    // A missing key would yield a default QGradient of type NoGradient, so this also fails if the
    // edit lost the name.
    QCOMPARE(store.gradients().value("Sky").type(), QGradient::ConicalGradient);
}

void tst_GradientView::removeAsksThroughSeam()
{
    QtGradientManager store;
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    QtGradientView view;
    AnsweringDialogGui gui;
    view.setDialogGui(&gui);
    view.setGradientManager(&store);
    // Remove acts on the current item, so one has to be chosen before the click.
    view.setCurrentGradient("Sky");
    QToolButton *remove = view.findChild<QToolButton *>("removeButton");
    remove->click();
    QCOMPARE(gui.asked, QStringList({ "Remove Gradient", "Are you sure you want to remove the selected gradient?" }));
    QCOMPARE(gui.buttons, QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(gui.defaultButton, QMessageBox::Cancel);
    // The first click was answered with Cancel, so the gradient must still be there. The second
    // click, answered with Yes, empties both store and list.
    QCOMPARE(store.gradients().size(), 1);
    gui.answer = QMessageBox::Yes;
    remove->click();
    QVERIFY(store.gradients().isEmpty());
    QCOMPARE(view.findChild<QListWidget *>("listWidget")->count(), 0);
}

void tst_GradientView::renameInPlace_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    // The item Sea is renamed to a name already in use, so it ends up as Sky1 and the existing Sky
    // is left alone. The expected keys are in sorted order.
    QTest::newRow("taken name") << "Sky" << QStringList({ "Sky", "Sky1" });
    QTest::newRow("empty name") << "" << QStringList({ "", "Sky" });
}

void tst_GradientView::renameInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QtGradientManager store;
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    store.addGradient("Sea", gradientOf(Qt::blue, Qt::black));
    QtGradientView view;
    view.setGradientManager(&store);
    QListWidget *list = view.findChild<QListWidget *>("listWidget");
    // Sea sorts before Sky, so it is row 0. The pointer is used again after the rename, which
    // therefore must keep the same item.
    QListWidgetItem *sea = list->item(0);
    QCOMPARE(sea->text(), QStringLiteral("Sea"));
    sea->setText(typed); // what the in-place editor commits
    QCOMPARE(store.gradients().keys(), stored);
    // Picks the name the renamed item should end up with, which is the key that is not Sky. For
    // the keys Sky and Sky1 the first is Sky, so the second, Sky1, is expected.
    const QString shown = stored.first() == QLatin1String("Sky") ? stored.at(1) : stored.first();
    QCOMPARE(sea->text(), shown);
    QCOMPARE(sea->toolTip(), shown);
    view.setCurrentGradient(shown);
    QCOMPARE(view.currentGradient(), shown);
    // Sea ends in black and Sky in white, so the last stop proves that the gradient moved with its
    // new name.
    QCOMPARE(store.gradients().value(shown).stops().last().second, QColor(Qt::black));
}

void tst_GradientView::actionsFollowCurrentItem()
{
    QtGradientManager store;
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    QtGradientView view;
    view.setGradientManager(&store);
    QToolButton *edit = view.findChild<QToolButton *>("editButton");
    // Edit is available as soon as the store is set, before the test picks an item.
    QVERIFY(edit->isEnabled());
    QSignalSpy spy(&view, &QtGradientView::currentGradientChanged);
    view.setCurrentGradient("Sky");
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("Sky"));
    // Clearing the current item must send an empty name and disable edit and remove, which need an
    // item. New stays enabled because it needs none.
    view.findChild<QListWidget *>("listWidget")->setCurrentItem(nullptr);
    QCOMPARE(spy.last().at(0).toString(), QString());
    QVERIFY(!edit->isEnabled());
    QVERIFY(!view.findChild<QToolButton *>("removeButton")->isEnabled());
    QVERIFY(view.findChild<QToolButton *>("newButton")->isEnabled());
}

void tst_GradientView::pickerDoubleClickAccepts()
{
    QtGradientManager store;
    const QLinearGradient fire = gradientOf(Qt::red, Qt::yellow);
    store.addGradient("Fire", fire);
    store.addGradient("Sky", gradientOf(Qt::blue, Qt::white));
    // Starts as true so that the check after the dialog fails if the callback never stored the
    // real state.
    bool okSeenEnabled = true;
    // NoButton leaves it to the double click to close and accept the dialog.
    ModalAnswer answer(QDialogButtonBox::NoButton, [&](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
        QDialogButtonBox *box = dialog->findChild<QDialogButtonBox *>();
        okSeenEnabled = box->button(QDialogButtonBox::Ok)->isEnabled();
        list->setCurrentRow(0);
        // A failing QVERIFY here leaves just the lambda. The failure is recorded, but the dialog
        // and the outer test carry on.
        QVERIFY(box->button(QDialogButtonBox::Ok)->isEnabled());
        emit list->itemDoubleClicked(list->item(0));
    });
    bool ok = false;
    const QGradient result = QtGradientViewDialog::pickGradient(&ok, &store, nullptr, QStringLiteral("Pick"));
    QVERIFY(answer.answered);
    QVERIFY(!okSeenEnabled);
    QVERIFY(ok);
    QCOMPARE(result, QGradient(fire));
}

void tst_GradientView::pickerCancelReturnsDefault()
{
    QtGradientManager store;
    store.addGradient("Fire", gradientOf(Qt::red, Qt::yellow));
    ModalAnswer answer(QDialogButtonBox::Cancel, [](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose"));
        // A row is selected before Cancel, so the test shows that a real choice is discarded and
        // not merely that nothing was chosen.
        dialog->findChild<QListWidget *>(QStringLiteral("listWidget"))->setCurrentRow(0);
    });
    // Starts as true, so cancelling has to clear it actively.
    bool ok = true;
    const QGradient result = QtGradientViewDialog::pickGradient(&ok, &store, nullptr, QStringLiteral("Choose"));
    QVERIFY(answer.answered);
    QVERIFY(!ok);
    QCOMPARE(result, QGradient(QLinearGradient()));
}

void tst_GradientView::previewPixels()
{
    QLinearGradient g(0, 0, 1, 0);
    // The preview has to stretch the 0 to 1 range over 64 pixels. Pixel 2 then has an alpha near
    // 10 and pixel 56 one near 225. Unstretched, pixel 2 would already be solid red.
    g.setStops({ { 0.0, Qt::transparent }, { 1.0, Qt::red } });
    g.setCoordinateMode(QGradient::LogicalMode);
    const QImage plain = qdesigner_internal::gradientPreviewPixmap(g, QSize(64, 64), false).toImage();
    QCOMPARE(plain.size(), QSize(64, 64));
    QVERIFY(plain.pixelColor(2, 32).alpha() < 20);
    QCOMPARE(plain.pixelColor(56, 32).red(), 255);
    QVERIFY(plain.pixelColor(56, 32).alpha() > 200);
    QVERIFY(plain.pixelColor(0, 32).alpha() > 250); // the outline
    QCOMPARE(plain.pixelColor(0, 32).red(), 0);
    const QImage checkered = qdesigner_internal::gradientPreviewPixmap(g, QSize(64, 64), true).toImage();
    // The same pixel that was almost transparent above is opaque here, because the checkered
    // pattern lies behind the gradient.
    QCOMPARE(checkered.pixelColor(2, 32).alpha(), 255);
    // A gradient without a type must still give a pixmap, empty at its centre.
    const QImage none = qdesigner_internal::gradientPreviewPixmap(QGradient(), QSize(8, 8), false).toImage();
    QCOMPARE(none.pixelColor(4, 4).alpha(), 0);
}

// Supplies main with a QApplication. The moc file is included after it because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(tst_GradientView)
#include "tst_gradient_view.moc"
