// The parameter dialogs driven headless through the dialog seam: the
// variable picker over the project's and the system's databases, the
// variable, expression and timing dialogs with their monitoring lock, the
// block configuration and block list, the section dialog, and the image
// buttons they carry.
#include "imagebutton.h"
#include "ladderdialogs.h"
#include "laddertestkit.h"
#include "projectfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>


using namespace laddertest;

namespace {

// Finds a control by the object name made from its number. A missing control, or one of another
// class, gives null; the warning names the number, because callers use the pointer without testing
// it. Numbers are per dialog: 1018 is the tree in the picker and a browse button elsewhere.
template<class T>
T *child(QDialog &d, int id)
{
    T *w = d.findChild<T *>(ControlName(id));
    if (!w)
        qWarning("no control %d", id);
    return w;
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    // Searches every level of the tree for the exact text. If a name occurs more than once the
    // first hit is taken, and no hit gives null.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The picker answers with the row of the given data name in the tree item.
DialogScript::Handler pick(const QString &item, const QString &name)
{
    // The names are captured by value because the handler runs later, when the dialog opens, and
    // the arguments of pick() are gone by then. Setting the current tree item fills the list, so
    // the tree has to come before the search through the rows.
    return [item, name](QDialog &d) {
        auto *tree = child<QTreeWidget>(d, 1018);
        tree->setCurrentItem(findItem(tree, item));
        auto *list = child<QTableWidget>(d, 1019);
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 1)->text() == name)
                list->selectRow(r);
        d.accept();
    };
}

// The pixels of a widget's rectangle in an image of its window.
QImage region(const QImage &window, const QWidget *w)
{
    // Converts the widget's corner to window coordinates before cutting. Widget coordinates are
    // used directly as image pixels, which holds as long as the picture has a device pixel ratio
    // of 1.
    return window.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
}

// Shows the dialog as the user sees it, lets the toolkit paint it, and
// checks every image button of it in a picture of the window: an enabled
// one shows its icon as it is; a disabled one shows it in the disabled
// look, which is neither the icon nor the bare button face. Counts the
// disabled buttons.
void checkPaintedButtons(QDialog &d, int &disabled)
{
    // The count goes out through a parameter because the QVERIFY2 macros need a function that
    // returns void. A failed check leaves only this function, so callers go on and compare the
    // count themselves.
    d.show();
    if (!QTest::qWaitForWindowExposed(&d))
        qWarning("dialog never shown");
    // The grab renders the widgets themselves, so another window lying over the dialog does not
    // spoil the picture. The fixed format makes the pixel values comparable with those of the
    // icons.
    const QImage window = d.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    disabled = 0;
    for (CImageButton *b : d.findChildren<CImageButton *>()) {
        const QImage painted = region(window, b);
        const QImage icon = b->IconIn().toImage().convertToFormat(QImage::Format_ARGB32);
        // Asks the button itself where its image goes, with the presence of a text as an input, so
        // the comparison follows the button's own layout instead of repeating it here.
        const QRect place = b->PlaceImage(b->rect(), icon.size(), !b->text().isEmpty(), false);
        const QColor face = b->palette().color(QPalette::Button);
        int asIcon = 0, opaque = 0, bare = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                // Half-transparent pixels mix with the face and match neither colour, so only
                // fully opaque ones are counted.
                if (qAlpha(icon.pixel(x, y)) != 255)
                    continue;
                ++opaque;
                const QRgb at = painted.pixel(place.topLeft() + QPoint(x, y));
                // The mask drops the alpha byte and leaves the colour to be compared.
                asIcon += (at & 0xffffff) == (icon.pixel(x, y) & 0xffffff);
                bare += (at & 0xffffff) == (face.rgb() & 0xffffff);
            }
        const QByteArray what = (d.windowTitle() + " / " + b->objectName()).toUtf8();
        // An icon without opaque pixels would pass the enabled test as 0 == 0, so that case is
        // ruled out first.
        QVERIFY2(opaque > 0, what.constData());
        if (b->isEnabled()) {
            QVERIFY2(asIcon == opaque, what.constData());
        } else {
            ++disabled;
            // For an icon with 200 opaque pixels, fewer than 100 may still have the icon's colour,
            // and at least one must differ from the face, or the button would look empty.
            QVERIFY2(asIcon < opaque / 2, what.constData());
            QVERIFY2(bare < opaque, what.constData());
        }
    }
}

// Turns the table into one string per row, with empty cells kept as empty fields. A row with a
// name and a type only reads "db1|F|float|||", so six columns always give five bars.
QStringList rows(QTableWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->item(r, c)->text();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// The dialogs run from handlers that a DialogScript holds by caption; a handler plays the user and
// then accepts or rejects. The databases and the block catalogue are files in the temporary
// directory, which lives as long as the test object.
class TestLadderDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before the first test. It writes the files and then points the project directory
    // and the current directory at them, since the system's database is looked up relative to the
    // latter.
    void initTestCase()
    {
        registerTypes();
        // The project's databases and, in the working folder, the system's.
        writeFile(m_dir.filePath("project/rtdb.xml"),
                  "<rtdbs>"
                  "<rtdb name=\"db1\">"
                  "<data name=\"T1\" type=\"short\" length=\"2\" init=\"5\"/>"
                  "<data name=\"F\" type=\"float\"/>"
                  "<data name=\"Q\" type=\"quad\" length=\"8\"/>"
                  "<datalias aliasname=\"A1\" name=\"T1\"/>"
                  "<datalias aliasname=\"\" name=\"T1\"/>"
                  "<datagroup name=\"g\"><datagroup name=\"inner\"><data name=\"B\" type=\"bit\"/></datagroup></datagroup>"
                  "<datagroup name=\"\"><data name=\"lost\"/></datagroup>"
                  "</rtdb>"
                  "<rtdb name=\"\"><data name=\"gone\"/></rtdb>"
                  "</rtdbs>");
        // This file is in GB2312, where the two bytes of the data name form one character. The
        // dialogs show it as Unicode, and the picked name goes back to the same two bytes.
        writeFile(m_dir.filePath("work/conffile/rtdb.xml"),
                  "<?xml version=\"1.0\" encoding=\"GB2312\"?><rtdbs><rtdb name=\"sys\">"
                  "<data name=\"\xD6\xD0\" type=\"ulong\"/></rtdb></rtdbs>");
        SetProjectDirectory(m_dir.filePath("project") + QLatin1Char('/'));
        QDir::setCurrent(m_dir.filePath("work"));
        // One block has no type and one group has no name. Both are dropped on reading, so
        // blockList expects two groups and two blocks in the first.
        writeFile(m_dir.filePath("fbdtree.xml"),
                  "<fbdtree>"
                  "<fbdgroup name=\"Math\">"
                  "<fbd type=\"arithm\" subtype=\"system.Arithm_Mul\" description=\"multiply\"/>"
                  "<fbd subtype=\"x\" description=\"no type\"/>"
                  "<fbd type=\"pid\" description=\"pid control\"/>"
                  "</fbdgroup>"
                  "<fbdgroup name=\"\"><fbd type=\"logic\" description=\"hidden\"/></fbdgroup>"
                  "<fbdgroup name=\"Logic\"><fbd type=\"logic\" subtype=\"system.Logic_Or\" description=\"or\"/></fbdgroup>"
                  "</fbdtree>");
    }

    void pickerTreeAndRows()
    {
        VariablePickerDialog d;
        auto *tree = child<QTreeWidget>(d, 1018);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Real-time database"));
        // The project's database comes first and the system's second; the database with the empty
        // name is missing.
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("db1"));
        QCOMPARE(root->child(1)->text(0), QString::fromUtf8("sys"));
        // Only the group "g" hangs below db1. The nameless group is gone together with its
        // content, and plain data items are listed as rows, not in the tree.
        QCOMPARE(root->child(0)->childCount(), 1);
        QCOMPARE(root->child(0)->child(0)->child(0)->text(0), QStringLiteral("inner"));
        auto *list = child<QTableWidget>(d, 1019);
        // Choosing a tree item fills the list, so no click has to be simulated.
        tree->setCurrentItem(root->child(0));
        QCOMPARE(list->horizontalHeaderItem(5)->text(), QStringLiteral("Data alias"));
        // The columns run from database and name to the alias target in the last one. The alias
        // row has its target T1 there and no type, and the type "quad" is not known, so its cell
        // stays empty while the length is kept.
        QCOMPARE(rows(list), QStringList({ "db1|T1|short|2|5|", "db1|F|float|||", "db1|Q||8||", "db1|A1||||T1" }));
        // A nested group names the outer database.
        tree->setCurrentItem(findItem(tree, "inner"));
        QCOMPARE(rows(list), QStringList { "db1|B|bit|||" });
        tree->setCurrentItem(root->child(1));
        QCOMPARE(rows(list), QStringList { QString::fromUtf8("sys|\xE4\xB8\xAD|unsigned long|||") });
        // OK needs a row.
        list->clearSelection();
        // With no row selected, accept() does not close the dialog as accepted and the result
        // stays Rejected. The same call succeeds once a row is selected.
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        list->selectRow(0);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The picked name is database and item joined by a dot, in GB2312 bytes and not in the
        // UTF-8 used for display.
        QCOMPARE(d.pickedName(), std::string("sys.\xD6\xD0"));
    }

    void pickedNames()
    {
        DialogScript script;
        script.on("Realtime Database", pick("db1", "A1"));
        // Picking an alias gives the alias name itself, not the item T1 that it stands for.
        QCOMPARE(PickVariable(), std::string("db1.A1"));
        script.on("Realtime Database", pick("sys", QString::fromUtf8("\xE4\xB8\xAD")));
        QCOMPARE(PickVariable(), std::string("sys.\xD6\xD0"));
        script.on("Realtime Database", [](QDialog &d) {
            d.reject();
        });
        // Cancelling the picker gives an empty string, which is how a caller tells that nothing
        // was picked.
        QCOMPARE(PickVariable(), std::string());
    }

    void variableSetting()
    {
        DialogScript script;
        // Both handlers have to be registered before the dialog runs: the browse click inside the
        // second one opens the picker, which the first one answers.
        script.on("Realtime Database", pick("db1", "T1"));
        script.on("Variable Setting", [](QDialog &d) {
            QCOMPARE(child<QLineEdit>(d, 1004)->text(), QStringLiteral("old"));
            // The click returns only after the nested picker has closed, so the picked name is
            // already in the field when the dialog is accepted. It replaces the old text.
            child<QPushButton>(d, 1018)->click();
            d.accept();
        });
        std::string v = "old";
        QVERIFY(RunVariableSetting(v, false));
        QCOMPARE(v, std::string("db1.T1"));
        // While monitoring only Cancel works.
        bool locked = false;
        // The handler calls accept() directly, past the disabled OK button. The call still reports
        // false and leaves the variable as it was, so the lock holds in the dialog itself and not
        // just in the look of the button.
        script.on("Variable Setting", [&locked](QDialog &d) {
            locked = !child<QPushButton>(d, 1)->isEnabled() && !child<QPushButton>(d, 1018)->isEnabled();
            QCOMPARE(child<QLineEdit>(d, 1004)->text(), QStringLiteral("db1.T1"));
            child<QLineEdit>(d, 1004)->setText("changed");
            d.accept();
        });
        QVERIFY(!RunVariableSetting(v, true));
        // The flag starts as false and is set inside the handler, so this also fails if the dialog
        // never opened.
        QVERIFY(locked);
        QCOMPARE(v, std::string("db1.T1"));
    }

    // Each dialog with text fields opens with the focus on its first one:
    // what is typed first goes there, while monitoring (OK locked) as well.
    // Opened again on a value, the field holds it selected, so that what
    // is typed at once takes its place.
    void dialogsTakeTheFirstTypedText_data()
    {
        // The title selects both the handler and the call that opens the dialog, and the field
        // number is that of the dialog's first input. Rows with emptied set to false leave the old
        // value in place to test that it is selected.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<bool>("emptied"); // the field emptied first
        QTest::newRow("variable, editing") << "Variable Setting" << 1004 << false << true;
        QTest::newRow("variable, monitoring") << "Variable Setting" << 1004 << true << true;
        QTest::newRow("expression, editing") << "Setting Expression" << 1012 << false << true;
        QTest::newRow("expression, monitoring") << "Setting Expression" << 1012 << true << true;
        QTest::newRow("timing, editing") << "Timing Module Parameter Setting" << 1005 << false << true;
        QTest::newRow("timing, monitoring") << "Timing Module Parameter Setting" << 1005 << true << true;
        QTest::newRow("grid size") << "Setting Grid Size" << 1015 << false << true;
        QTest::newRow("variable, reopened") << "Variable Setting" << 1004 << false << false;
        QTest::newRow("expression, reopened") << "Setting Expression" << 1012 << false << false;
        QTest::newRow("expression, reopened while monitoring") << "Setting Expression" << 1012 << true << false;
        QTest::newRow("timing, reopened") << "Timing Module Parameter Setting" << 1005 << false << false;
        QTest::newRow("grid size, reopened") << "Setting Grid Size" << 1015 << false << false;
    }

    void dialogsTakeTheFirstTypedText()
    {
        QFETCH(QString, title);
        QFETCH(int, field);
        QFETCH(bool, monitoring);
        QFETCH(bool, emptied);
        DialogScript script;
        QString typed;
        script.on(title, [&typed, field, emptied](QDialog &d) {
            // Looked up as a plain QWidget because the field is a line edit in some dialogs and a
            // multi-line edit in the expression dialog.
            QWidget *edit = d.findChild<QWidget *>(ControlName(field));
            QVERIFY(edit);
            if (emptied) {
                if (auto *line = qobject_cast<QLineEdit *>(edit))
                    line->clear();
                else
                    qobject_cast<QPlainTextEdit *>(edit)->clear();
            }
            d.show();
            // Key events reach the focused widget only in an active window, so the typing has to
            // wait for activation.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The keys go to the window and not to the field, so the focus alone decides where the
            // text lands. Looping over a QByteArray yields the six characters; looping over the
            // bare literal would also send its closing zero.
            for (char c : QByteArray("db1.X2"))
                QTest::keyClick(d.windowHandle(), c);
            if (auto *line = qobject_cast<QLineEdit *>(edit))
                typed = line->text();
            else
                typed = qobject_cast<QPlainTextEdit *>(edit)->toPlainText();
            d.reject();
        });
        // Each dialog is opened through its own function and ends with Cancel, so each one has to
        // report false, while the text was read before the dialog closed.
        if (title == QLatin1String("Variable Setting")) {
            std::string v = "old";
            QVERIFY(!RunVariableSetting(v, monitoring));
        } else if (title == QLatin1String("Setting Expression")) {
            std::string e = "old";
            int type = 0;
            QVERIFY(!RunSettingExpression(e, type, monitoring));
        } else if (title == QLatin1String("Timing Module Parameter Setting")) {
            std::string preset = "old", elapsed = "old";
            int selected = 0;
            QVERIFY(!RunTimingSetting(preset, elapsed, 1, selected, monitoring));
        } else {
            GridDialog d(40, 40);
            QCOMPARE(RunDialog(d), int(QDialog::Rejected));
        }
        // In the reopened rows this holds only if the old value was selected. Otherwise the typed
        // text would be joined to "old" instead of taking its place.
        QCOMPARE(typed, QStringLiteral("db1.X2"));
    }

    // Return takes the typed variable with OK, which monitoring locks.
    void variableSettingTakesTypedTextWithReturn_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::newRow("editing") << false;
        QTest::newRow("monitoring") << true;
    }

    void variableSettingTakesTypedTextWithReturn()
    {
        QFETCH(bool, monitoring);
        DialogScript script;
        script.on("Variable Setting", [](QDialog &d) {
            child<QLineEdit>(d, 1004)->clear();
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            for (char c : QByteArray("db1.X2"))
                QTest::keyClick(d.windowHandle(), c);
            // Return is sent to the window too and has to reach the default button, which is OK.
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            // While monitoring, OK is disabled and the dialog stays open after Return, so the
            // handler has to close it itself.
            if (d.isVisible())
                d.reject();
        });
        std::string v = "old";
        // The result is the reverse of the lock: true with the new text while editing, false with
        // the old text while monitoring.
        QCOMPARE(RunVariableSetting(v, monitoring), !monitoring);
        QCOMPARE(v, std::string(monitoring ? "old" : "db1.X2"));
    }

    void textsWithoutGb2312FormAreRefused()
    {
        // Collects the messages in a list, so that the refusal can be checked and no message box
        // waits for a user.
        RecordingMessages messages;
        DialogScript script;
        script.on("Variable Setting", [](QDialog &d) {
            // The three bytes are the UTF-8 form of the euro sign, which GB2312 does not contain.
            // One such character is enough to refuse the whole text, with exactly one error.
            child<QLineEdit>(d, 1004)->setText(QString::fromUtf8("x\xE2\x82\xAC"));
            d.accept();
        });
        std::string v;
        QVERIFY(!RunVariableSetting(v, false));
        QCOMPARE(messages.errors.size(), 1);
        QVERIFY(messages.errors[0].contains("cannot be written in GB2312"));
    }

    void expressions()
    {
        DialogScript script;
        script.on("Realtime Database", pick("db1", "F"));
        script.on("Setting Expression", [](QDialog &d) {
            // The combo box has two entries, 0 for the plain type and 1 for the float type, and
            // starts on the one that matches the element's current type.
            auto *type = child<QComboBox>(d, 1020);
            QCOMPARE(type->count(), 2);
            QCOMPARE(type->currentIndex(), 0);
            // Unlike in the variable dialog, the picked name does not replace the text: "A+"
            // becomes "A+db1.F".
            child<QPlainTextEdit>(d, 1012)->setPlainText("A+");
            child<QPushButton>(d, 1018)->click();
            type->setCurrentIndex(1);
            d.accept();
        });
        CZQPLCDevDoc doc;
        addRung(doc);
        // The cast is unchecked, so the type name given to place() has to be one that creates this
        // class. The same holds for the other casts of placed elements below.
        auto *cmp = static_cast<CPLCElementCmp *>(place(doc, 0, 0, "compare"));
        QVERIFY(cmp->EditProperties());
        QCOMPARE(cmp->expression, std::string("A+db1.F"));
        QCOMPARE(cmp->type, std::string("compare_float"));
        script.on("Setting Expression", [](QDialog &d) {
            QCOMPARE(child<QComboBox>(d, 1020)->currentIndex(), 1);
            child<QComboBox>(d, 1020)->setCurrentIndex(0);
            d.accept();
        });
        // Output elements go in column 9, while the contact and timer elements of these tests go
        // in column 0. Here the change runs the other way: entry 0 removes the _float ending from
        // the type.
        auto *opr = static_cast<CPLCElementOpr *>(place(doc, 9, 0, "output_operate_float"));
        QVERIFY(opr->EditProperties());
        QCOMPARE(opr->type, std::string("output_operate"));
        // Monitoring locks it like the variable dialog.
        doc.isMonitoring = true;
        // The lock comes from the document's flag, which the element passes on when it opens its
        // dialog. As with variables, a direct accept() has no effect.
        script.on("Setting Expression", [](QDialog &d) {
            QVERIFY(!child<QPushButton>(d, 1)->isEnabled());
            QVERIFY(!child<QPushButton>(d, 1018)->isEnabled());
            d.accept();
        });
        QVERIFY(!opr->EditProperties());
    }

    // For plain timers the choice changes the type; for cycle timers it changes the subtype, and
    // "square wave" is stored as "square". An index of -1 means that nothing is selected, and as
    // chosen that the handler leaves the box alone.
    void timers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typeAfter");
        QTest::addColumn<QString>("subtypeAfter");
        QTest::newRow("timer to increase") << "timer" << "" << QStringList { "decrease", "increase" } << 0 << 1
                                           << "inc_timer" << "";
        QTest::newRow("increase to decrease") << "inc_timer" << "" << QStringList { "decrease", "increase" } << 1 << 0
                                              << "timer" << "";
        // A cycle timer without a subtype lists both wave forms but selects neither, and the box
        // is disabled, so the missing subtype stays missing.
        QTest::newRow("cycle without wave form") << "cycletimer" << "" << QStringList { "pulse", "square wave" } << -1
                                                 << -1 << "cycletimer" << "";
        QTest::newRow("cycle to square") << "cycletimer" << "pulse" << QStringList { "pulse", "square wave" } << 0 << 1
                                         << "cycletimer" << "square";
        QTest::newRow("monostable") << "monostable" << "" << QStringList() << -1 << -1 << "monostable" << "";
    }

    void timers()
    {
        QFETCH(QString, type);
        QFETCH(QString, subtype);
        QFETCH(QStringList, choices);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(QString, typeAfter);
        QFETCH(QString, subtypeAfter);
        DialogScript script;
        script.on("Realtime Database", pick("db1", "T1"));
        // Captures by reference, which is sound because the handler runs inside EditProperties()
        // below, while these locals still exist.
        script.on("Timing Module Parameter Setting", [&](QDialog &d) {
            auto *combo = child<QComboBox>(d, 1017);
            QStringList listed;
            for (int i = 0; i < combo->count(); ++i)
                listed << combo->itemText(i);
            QCOMPARE(listed, choices);
            QCOMPARE(combo->currentIndex(), shown);
            // The box can be used only when one of its entries is the current one, which also
            // covers the monostable timer with its empty list.
            QCOMPARE(combo->isEnabled(), shown != -1);
            if (chosen >= 0)
                combo->setCurrentIndex(chosen);
            QCOMPARE(child<QLineEdit>(d, 1005)->text(), QStringLiteral("P0"));
            // This is the browse button of the elapsed field. The picked name has to land there
            // and leave the preset at "P0".
            child<QPushButton>(d, 1019)->click();
            d.accept();
        });
        CZQPLCDevDoc doc;
        addRung(doc);
        auto *timer = static_cast<CPLCElementTimer *>(place(doc, 0, 0, type.toStdString(), subtype.toStdString()));
        timer->preset = "P0";
        QVERIFY(timer->EditProperties());
        QCOMPARE(QString::fromStdString(timer->type), typeAfter);
        QCOMPARE(QString::fromStdString(timer->subtype), subtypeAfter);
        QCOMPARE(timer->elapsed, std::string("db1.T1"));
        QCOMPARE(timer->preset, std::string("P0"));
        std::string attributes;
        timer->WriteAttributes(attributes);
        // The attribute named TYPE carries the subtype, not the type: after the change to a square
        // wave the string ends with TYPE="square" and a space.
        QVERIFY(QString::fromStdString(attributes).endsWith(QStringLiteral("TYPE=\"%1\" ").arg(subtypeAfter)));
    }

    void blockConfiguration()
    {
        DialogScript script;
        script.on("Realtime Database", pick("db1", "F"));
        CZQPLCDevDoc doc;
        addRung(doc);
        auto *logic = static_cast<CPLCElementLogic *>(place(doc, 9, 0, "logic", "system.Logic_Not"));
        logic->input1 = "X";
        script.on("Function Block Configuration", [](QDialog &d) {
            auto *list = child<QTreeWidget>(d, 1026);
            // The three rows are the pins of the block, with name, description and value as
            // columns. The value set on the element beforehand shows up in the first row.
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("input 1"));
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("X"));
            // A click copies the row into the two edits.
            list->setCurrentItem(list->topLevelItem(2));
            // Making a row current in code is not a click, so the signal that fills the two edits
            // is sent by hand.
            emit list->itemClicked(list->topLevelItem(2), 0);
            QCOMPARE(child<QLineEdit>(d, 1027)->text(), QStringLiteral("OUT"));
            child<QLineEdit>(d, 1028)->setText("Y");
            // Button 1030 writes the value edit into the row whose name stands in the name edit.
            // Without this press an edited value does not reach the row.
            child<QPushButton>(d, 1030)->click();
            QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("Y"));
            // Browse applies at once; a value left in the edit is not kept.
            child<QLineEdit>(d, 1027)->setText("IN2");
            // Button 1029 opens the picker and applies its answer straight to the row named in the
            // edit, here IN2.
            child<QPushButton>(d, 1029)->click();
            child<QLineEdit>(d, 1027)->setText("IN1");
            child<QLineEdit>(d, 1028)->setText("never applied");
            // An unknown name changes nothing.
            child<QLineEdit>(d, 1027)->setText("NONE");
            child<QPushButton>(d, 1030)->click();
            d.accept();
        });
        QVERIFY(logic->EditProperties());
        // The input is still "X" although "never applied" stood beside IN1: the name was changed
        // to NONE before the button was pressed, and OK alone does not take over the edits.
        QCOMPARE(logic->input1, std::string("X"));
        QCOMPARE(logic->input2, std::string("db1.F"));
        QCOMPARE(logic->output, std::string("Y"));
        QCOMPARE(logic->subtype, std::string("system.Logic_Not"));
        // The PID rows and their descriptions.
        auto *pid = static_cast<CPLCElementPID *>(place(doc, 9, 2, "pid"));
        // Filled by the next handler and compared outside it. That handler neither accepts nor
        // rejects, so EditProperties() reports false and the element keeps its values.
        QStringList names, descriptions;
        script.on("Function Block Configuration", [&](QDialog &d) {
            auto *list = child<QTreeWidget>(d, 1026);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                names << list->topLevelItem(i)->text(0);
                descriptions << list->topLevelItem(i)->text(1);
            }
        });
        QVERIFY(!pid->EditProperties());
        QCOMPARE(names, QStringList({ "SP", "PV", "AV", "MAXOUT", "MINOUT", "MV", "KP", "TI", "TD", "IS", "AM", "PN" }));
        // Index 10 is the AM row and index 5 the MV row. value() returns an empty string for an
        // index that does not exist, so a short list fails the comparison instead of stopping the
        // program.
        QCOMPARE(descriptions.value(10), QString::fromUtf8("=1 manual\xEF\xBC\x8C=0 auto"));
        QCOMPARE(descriptions.value(5), QStringLiteral("output by manual"));
    }

    // Checks the order of the rows for a model block and that the row T ends up in the element's
    // timeConstant. The value has to be applied with button 1030 before OK, as in the block
    // configuration above.
    void modelDialogOrder()
    {
        DialogScript script;
        QStringList names;
        script.on("Function Block Configuration", [&](QDialog &d) {
            auto *list = child<QTreeWidget>(d, 1026);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                names << list->topLevelItem(i)->text(0);
            child<QLineEdit>(d, 1027)->setText("T");
            child<QLineEdit>(d, 1028)->setText("9");
            child<QPushButton>(d, 1030)->click();
            d.accept();
        });
        CZQPLCDevDoc doc;
        addRung(doc);
        auto *model = static_cast<CPLCElementModel *>(place(doc, 9, 0, "model"));
        QVERIFY(model->EditProperties());
        QCOMPARE(names, QStringList({ "IN", "OUT", "KP", "MAXOUT", "MINOUT", "T" }));
        QCOMPARE(model->timeConstant, std::string("9"));
    }

    void blockList()
    {
        // The catalogue is shared by the dialogs of this class and kept once read. It has to be
        // reset before the new path can take effect.
        BlockListDialog::ResetCatalogue();
        BlockListDialog::SetCataloguePath(m_dir.filePath("fbdtree.xml"));
        // Sets a known tool first, so that the refused choice below can be seen to leave it
        // unchanged.
        SetCurrentTool("input", std::string());
        {
            BlockListDialog d;
            auto *tree = child<QTreeWidget>(d, 1025);
            QCOMPARE(tree->topLevelItemCount(), 2);
            QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Math"));
            QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
            QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("pid control"));
            // A group is no choice.
            tree->setCurrentItem(tree->topLevelItem(1));
            // A group is selected, so accept() is refused and the tool is still "input". The same
            // dialog then accepts once a block inside a group is selected.
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(currentToolType, std::string("input"));
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(currentToolType, std::string("arithm"));
            QCOMPARE(currentToolSubtype, std::string("system.Arithm_Mul"));
        }
        // The catalogue is read once per run, a failed read included.
        BlockListDialog second;
        // Two dialogs have been built and only one read was made. The reset that follows also
        // clears this count, which is why the later check expects 1 again.
        QCOMPARE(BlockListDialog::CatalogueReads(), 1);
        BlockListDialog::ResetCatalogue();
        BlockListDialog::SetCataloguePath(m_dir.filePath("missing.xml"));
        {
            BlockListDialog empty;
            QCOMPARE(child<QTreeWidget>(empty, 1025)->topLevelItemCount(), 0);
            empty.accept();
            QCOMPARE(empty.result(), int(QDialog::Rejected));
        }
        // The file now exists under the same path, but the failed read is remembered: the next
        // dialog is empty too and the count stays at 1. Only a reset would make it read the file.
        writeFile(m_dir.filePath("missing.xml"), "<fbdtree><fbdgroup name=\"G\"/></fbdtree>");
        BlockListDialog again;
        QCOMPARE(child<QTreeWidget>(again, 1025)->topLevelItemCount(), 0);
        QCOMPARE(BlockListDialog::CatalogueReads(), 1);
        // Leaves no remembered failure behind for the tests that follow.
        BlockListDialog::ResetCatalogue();
    }

    void installedCatalogue()
    {
        // The build installs the catalogue once, beside the programs in
        // config/fbdtree.xml; the editor's default lookup finds it there.
        const QString bin = qEnvironmentVariable("PF_BIN_DIR");
        // The environment variable PF_BIN_DIR has to name the directory with the built programs.
        // If it is not set, the path has no directory part and the test is expected to stop here.
        QVERIFY(QFileInfo(bin + QStringLiteral("/ZQPLCDEV")).isExecutable());
        const QString path = FunctionBlockCataloguePath(bin);
        // Canonical paths are compared so that links and relative parts do not matter. Both would
        // be empty if the file were missing, so the successful read below is what proves that it
        // exists.
        QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(bin + QStringLiteral("/config/fbdtree.xml")).canonicalFilePath());
        std::vector<FunctionBlockGroup> groups;
        QVERIFY(ReadFunctionBlockCatalogue(path, groups));
        QVERIFY(!groups.empty());
        // Every listed block is one the editor places, and the operation it
        // names is one the block draws: a block of an operation it does not
        // know shows its pins only.
        for (const FunctionBlockGroup &group : groups) {
            for (const FunctionBlockInfo &block : group.blocks) {
                const char *what = block.description.c_str();
                // Column 0 is tried first and the output column 9 second, because a block can be
                // placed in only one of these kinds of column and the catalogue does not say
                // which.
                ElementPtr placed = create(0, 0, block.type, block.subtype);
                if (!placed)
                    placed = create(9, 0, block.type, block.subtype);
                QVERIFY2(placed, what);
                if (block.type == "arithm" || block.type == "logic" || block.type == "compare_fbd") {
                    // Drawing is compared with a block of the same type in the same column whose
                    // operation does not exist. The two can differ only through the operation, so
                    // equal drawings mean that the block does not know its subtype.
                    ElementPtr unknown = create(placed->column, 0, block.type, "system.None");
                    QVERIFY2(drawElement(placed, nullptr) != drawElement(unknown, nullptr), what);
                }
            }
        }
        BlockListDialog::ResetCatalogue();
        BlockListDialog::SetCataloguePath(path);
        BlockListDialog d;
        auto *tree = child<QTreeWidget>(d, 1025);
        // The dialog has to show what the reader returned, group by group and in the same order,
        // with no group left empty.
        QCOMPARE(tree->topLevelItemCount(), int(groups.size()));
        for (size_t i = 0; i < groups.size(); ++i) {
            QTreeWidgetItem *group = tree->topLevelItem(int(i));
            QCOMPARE(group->text(0), ProgramText(groups[i].name));
            QCOMPARE(group->childCount(), int(groups[i].blocks.size()));
            QVERIFY(group->childCount() > 0);
        }
        // Choosing a block makes its type and subtype the tool.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        d.accept();
        QCOMPARE(currentToolType, groups[0].blocks[0].type);
        QCOMPARE(currentToolSubtype, groups[0].blocks[0].subtype);
        // Both the kept catalogue and its path outlive this test, so they are put back for dialogs
        // opened later, such as the block list in otherDialogsPaint.
        BlockListDialog::ResetCatalogue();
        BlockListDialog::SetCataloguePath(QString());
    }

    // The dialog is used without being shown or run. Browsing changes the enabling variable only
    // and leaves the section's name, which has the initial focus, as it was.
    void sectionDialog()
    {
        DialogScript script;
        script.on("Realtime Database", pick("db1", "T1"));
        SectionDialog d("S1", "old.var");
        QCOMPARE(d.focusWidget(), child<QLineEdit>(d, 1013));
        child<QPushButton>(d, 1018)->click();
        QCOMPARE(d.enableVar(), std::string("db1.T1"));
        QCOMPARE(d.name(), std::string("S1"));
    }

    // Every dialog an element opens, as a double click opens it, while the
    // document is monitored and while it is not: the dialog is painted and
    // its locked buttons show their disabled look.
    void elementDialogsPaint_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("locked"); // buttons disabled by the lock
        // The lock disables OK and the browse buttons: one browse button makes 2 and the two of
        // the timing dialog make 3. The block configuration has no lock, so its count stays 0
        // while monitoring.
        const struct {
            const char *type, *subtype, *caption;
            int locked;
        } elements[] = {
            { "input", "", "Variable Setting", 2 },
            { "input_not", "", "Variable Setting", 2 },
            { "output", "", "Variable Setting", 2 },
            { "output_set", "", "Variable Setting", 2 },
            { "timer", "", "Timing Module Parameter Setting", 3 },
            { "cycletimer", "pulse", "Timing Module Parameter Setting", 3 },
            { "monostable", "", "Timing Module Parameter Setting", 3 },
            { "compare", "", "Setting Expression", 2 },
            { "output_operate", "", "Setting Expression", 2 },
            { "logic", "system.Logic_Not", "Function Block Configuration", 0 },
            { "pid", "", "Function Block Configuration", 0 },
        };
        // Crosses the 11 elements with both states, which gives 22 rows with names such as
        // "cycletimer pulse, monitored". While not monitored no button may be disabled, so the
        // expected count is 0.
        for (const auto &e : elements)
            for (bool monitoring : { false, true })
                QTest::addRow("%s%s%s%s", e.type, *e.subtype ? " " : "", e.subtype, monitoring ? ", monitored" : "")
                    << e.type << e.subtype << e.caption << monitoring << (monitoring ? e.locked : 0);
    }

    void elementDialogsPaint()
    {
        QFETCH(QString, type);
        QFETCH(QString, subtype);
        QFETCH(QString, caption);
        QFETCH(bool, monitoring);
        QFETCH(int, locked);
        DialogScript script;
        // Starts at -1, a value the check cannot produce, so a dialog that never opened does not
        // pass for one with no disabled buttons.
        int disabled = -1;
        script.on(caption, [&disabled](QDialog &d) {
            checkPaintedButtons(d, disabled);
            d.reject();
        });
        CZQPLCDevDoc doc;
        addRung(doc);
        // Outputs, logic and PID blocks go in column 9 and the other elements in column 0, where
        // place() can create them.
        CPLCElement *e = place(doc, type.startsWith("output") || type == "logic" || type == "pid" ? 9 : 0, 0,
                               type.toStdString(), subtype.toStdString());
        QVERIFY(e);
        doc.isMonitoring = monitoring;
        QVERIFY(!e->EditProperties());
        // Exactly one dialog has to have appeared, with the expected caption. This also catches an
        // element that opens a second one.
        QCOMPARE(script.shown, QStringList { caption });
        QCOMPARE(disabled, locked);
    }

    // The other dialogs of the editor are painted as well.
    void otherDialogsPaint()
    {
        // The list owns the dialogs and keeps them alive and open until the test ends. Since each
        // picture is rendered from its own dialog, the ones opened earlier do not get in the way.
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.emplace_back(new SectionDialog("S1", "v"));
        dialogs.emplace_back(new RungDialog("R1"));
        dialogs.emplace_back(new GridDialog(60, 30));
        dialogs.emplace_back(new MonitorSettingDialog("10.0.0.1", 1000));
        dialogs.emplace_back(new VariablePickerDialog);
        dialogs.emplace_back(new BlockListDialog);
        for (auto &d : dialogs) {
            int disabled = -1;
            checkPaintedButtons(*d, disabled);
            // None of these dialogs was opened under monitoring, so a disabled button in one of
            // them would be an error.
            QCOMPARE(disabled, 0);
        }
    }

    void imageButtons()
    {
        VariableSettingDialog d("v", false);
        // Looking the controls up as CImageButton also checks their class: a plain button under
        // the same number would give null and fail the test below.
        auto *ok = child<CImageButton>(d, 1);
        auto *cancel = child<CImageButton>(d, 2);
        auto *browse = child<CImageButton>(d, 1018);
        QVERIFY(ok && cancel && browse);
        // Being the default button is what lets Return confirm the dialog, as
        // variableSettingTakesTypedTextWithReturn relies on.
        QVERIFY(ok->isDefault());
        QVERIFY(!cancel->isDefault());
        for (CImageButton *b : { ok, cancel, browse })
            QVERIFY(!b->IsFlat());
        // OK and Cancel carry a 32 pixel icon beside their text, while browse has a 16 pixel icon
        // and no text. The missing text also changes where PlaceImage() puts the icon.
        QCOMPARE(ok->IconIn().size(), QSize(32, 32));
        QCOMPARE(cancel->IconIn().size(), QSize(32, 32));
        QCOMPARE(browse->IconIn().size(), QSize(16, 16));
        QVERIFY(browse->text().isEmpty());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
    }
};

// Supplies main with a QApplication for the widgets. The moc output follows because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestLadderDialogs)
#include "tst_ladderdialogs.moc"
