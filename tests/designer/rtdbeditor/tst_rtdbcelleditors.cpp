// The variable table's cell editors and delegates, and the batch dialog.

#include "managerfixture.h"
#include "newdatasdialogform.h"
#include "rtdbcelleditors.h"
#include "rtdbdatatype.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <memory>

namespace {

// One row whose type cell holds `typeName`, the other cells `cellText`.
std::unique_ptr<QTableWidget> tableRow(const QString &typeName, const QString &cellText)
{
    // The column order matters to the tests below: 0 is the name, 1 the type, 2 the length, 3 the
    // initial value, 4 the description and 5 the IO cell. The editors for length and value depend
    // on the type text in column 1 of the same row.
    auto table = std::make_unique<QTableWidget>(1, 6);
    for (int column = 0; column < 6; ++column)
        table->setItem(0, column, new QTableWidgetItem(column == 1 ? typeName : cellText));
    return table;
}

// The caller owns the editor, which is also a child of the table's viewport. Tests therefore
// declare the editor's pointer after the table, so that it is destroyed first and the viewport has
// nothing left to delete. The result is null where the delegate offers no editor.
QWidget *editorOf(QAbstractItemDelegate *delegate, QTableWidget *table, int column)
{
    return delegate->createEditor(table->viewport(), QStyleOptionViewItem(), table->model()->index(0, column));
}

// Keeps the box's order, so that comparing the lists also checks which index belongs to which
// type.
QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a matching
// "_data" slot once per row of it. Each slot builds its own widgets, so none depends on what an
// earlier one left behind.
class TestRtdbCellEditors : public QObject
{
    Q_OBJECT

private slots:
    void lineEditors_data();
    void lineEditors();
    void noEditorWithoutTheTable();
    void typeEditorSelectsTheRowsType();
    void editorsWriteBackOnlyChanges();
    void editorsFollowANewType();

    void batchDialogStartsWithBit();
    void batchLengthFollowsType_data();
    void batchLengthFollowsType();
    void batchLengthTypedAtOk_data();
    void batchLengthTypedAtOk();
    void batchNumbersAndButtons();
};

void TestRtdbCellEditors::lineEditors_data()
{
    // Names and types here must match the QFETCH lines of lineEditors(), which looks the values up
    // by name at run time.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("textBeforeFill");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typedText");

    // Every typed text stays as typed, also one that breaks the cell's rule
    // (the table's check refuses it with its message); the IO cell is
    // read-only.
    QTest::newRow("name rule") << 0 << "Bit" << "DataNameEdit" << true << "" << QString::fromUtf8("温度_1.a b-") << QString::fromUtf8("温度_1.a b-");
    // A type of fixed width gives a disabled editor that already shows the width, 4 for Long. It
    // has no keys to type, so the last two columns are empty.
    QTest::newRow("fixed length") << 2 << "Long" << "DataLengthEdit" << false << "4" << "" << "";
    QTest::newRow("bit length") << 2 << "Bit" << "DataLengthEdit" << true << "" << "81" << "81";
    QTest::newRow("string length, leading zero") << 2 << "String" << "DataLengthEdit" << true << "" << "010" << "010";
    QTest::newRow("char value") << 3 << "Char" << "DataInitValEdit" << true << "" << "200" << "200";
    QTest::newRow("char lone minus") << 3 << "Char" << "DataInitValEdit" << true << "" << "-" << "-";
    QTest::newRow("ushort hexadecimal") << 3 << "Unsigned Short" << "DataInitValEdit" << true << "" << "0x1G" << "0x1G";
    QTest::newRow("float value") << 3 << "Float" << "DataInitValEdit" << true << "" << "1.5e3x" << "1.5e3x";
    QTest::newRow("short letters") << 3 << "Short" << "DataInitValEdit" << true << "" << "abc" << "abc";
    QTest::newRow("string value") << 3 << "String" << "DataInitValEdit" << true << "" << "any text" << "any text";
    // "Int" is not among the display names. Such a row still gets editors, enabled and empty,
    // rather than none.
    QTest::newRow("unknown type, length") << 2 << "Int" << "DataLengthEdit" << true << "" << "abc" << "abc";
    QTest::newRow("unknown type, value") << 3 << "Int" << "DataInitValEdit" << true << "" << "abc" << "abc";
    // The cell's "9" is filled in like any other, but the keys "L1" must leave nothing in the
    // line.
    QTest::newRow("io") << 5 << "Bit" << "IOLineEdit" << true << "" << "L1" << "";
}

void TestRtdbCellEditors::lineEditors()
{
    QFETCH(int, column);
    QFETCH(QString, typeName);
    QFETCH(QString, editorClass);
    QFETCH(bool, enabled);
    QFETCH(QString, textBeforeFill);
    QFETCH(QString, keys);
    QFETCH(QString, typedText);

    // The cell text "9" differs from each text expected before filling ("" or "4"), so the later
    // check can tell a fill from what the editor started with.
    auto table = tableRow(typeName, QStringLiteral("9"));
    DataTableLineEditDelegate delegate(column, table.get());
    std::unique_ptr<QWidget> editor(editorOf(&delegate, table.get(), column));
    auto *line = qobject_cast<QLineEdit *>(editor.get());
    // A failed QVERIFY returns from the slot, so the pointer is not used below when the editor is
    // missing or of another kind.
    QVERIFY(line);
    QCOMPARE(QString::fromLatin1(line->metaObject()->className()), editorClass);
    QCOMPARE(line->isEnabled(), enabled);
    QCOMPARE(line->minimumSize(), QSize(10, 10));
    // Creating the editor does not read the edited cell: the text is still empty, or the fixed
    // width, until setEditorData() runs.
    QCOMPARE(line->text(), textBeforeFill);
    QCOMPARE(line->isReadOnly(), column == 5);
    // No keystroke is refused.
    QVERIFY(!line->validator());

    // Filling from the cell replaces whatever the editor started with.
    delegate.setEditorData(line, table->model()->index(0, column));
    // This holds for the disabled Long editor too, whose "4" gives way to the cell's "9".
    // Disabling stops the user's keys, not the delegate.
    QCOMPARE(line->text(), QStringLiteral("9"));
    // The expected texts rely on typed() replacing the old text: after "9", the keys "010" must
    // give "010", not "9010".
    QCOMPARE(typed(line, keys), typedText);
}

void TestRtdbCellEditors::noEditorWithoutTheTable()
{
    // Length and value editors need the row's type, which they take from the table handed to the
    // delegate. The index passed in belongs to a real table with a "Short" row, so a null editor
    // shows that the index's own model does not stand in for it.
    QObject notATable;
    auto table = tableRow(QStringLiteral("Short"), QString());
    for (int column : { 2, 3 }) {
        DataTableLineEditDelegate delegate(column, &notATable);
        QVERIFY(!editorOf(&delegate, table.get(), column));
    }
    // The delegate's own column decides, not the column being edited.
    DataTableLineEditDelegate nameDelegate(0, &notATable);
    // The delegate is set up for column 0 and asked about column 4, and must still give the name
    // editor. The name needs no type, so an object that is no table does not matter here.
    std::unique_ptr<QWidget> editor(editorOf(&nameDelegate, table.get(), 4));
    QVERIFY(qobject_cast<DataNameEdit *>(editor.get()));
    DataTableLineEditDelegate descriptionDelegate(4, table.get());
    // Even with the real table, a delegate for the description column has no editor of its own to
    // give.
    QVERIFY(!editorOf(&descriptionDelegate, table.get(), 4));
}

void TestRtdbCellEditors::typeEditorSelectsTheRowsType()
{
    for (const char *typeName : { "Short", "Bit" }) {
        auto table = tableRow(QString::fromLatin1(typeName), QString());
        DataTableComboBoxDelegate delegate(table.get());
        // Connected before the editor is created, so that a signal sent while the box is being
        // filled with its items would be counted too.
        QSignalSpy changes(&delegate, &DataTableComboBoxDelegate::DataTypeChanged);
        std::unique_ptr<QWidget> editor(editorOf(&delegate, table.get(), 1));
        auto *box = qobject_cast<DataTypeComboBox *>(editor.get());
        QVERIFY(box);
        // The box lists the types in the factory's order, so an index in the box, and the one the
        // signal carries, is also the type's index there.
        QCOMPARE(comboTexts(box), RtdbDataTypeFactory::instance()->displayNames());
        QCOMPARE(box->minimumSize(), QSize(10, 10));
        QCOMPARE(changes.size(), 0);

        delegate.setEditorData(box, table->model()->index(0, 1));
        // Selecting "Short" moves the box off its first item and says so;
        // "Bit" is that item already.
        if (QByteArray(typeName) == "Short") {
            // Counting from 0: Bit, Char, Unsigned Char, Short.
            QCOMPARE(box->currentIndex(), 3);
            QCOMPARE(changes.size(), 1);
            QCOMPARE(changes.at(0).at(0).toInt(), 3);
        } else {
            QCOMPARE(box->currentIndex(), 0);
            // A combo box sends no index change when the item selected is the current one, so code
            // that relies on the signal hears nothing for a "Bit" row.
            QCOMPARE(changes.size(), 0);
        }
    }
}

void TestRtdbCellEditors::editorsWriteBackOnlyChanges()
{
    auto table = tableRow(QStringLiteral("Short"), QStringLiteral("same"));
    // Created after the cells are filled, so it counts only what the delegates write. The count
    // runs on through the whole test: 1 after the name, 2 after the type, and still 2 at the end.
    QSignalSpy changed(table.get(), &QTableWidget::itemChanged);
    const QModelIndex nameIndex = table->model()->index(0, 0);
    const QModelIndex typeIndex = table->model()->index(0, 1);
    const QModelIndex ioIndex = table->model()->index(0, 5);

    DataTableLineEditDelegate nameDelegate(0, table.get());
    std::unique_ptr<QWidget> name(editorOf(&nameDelegate, table.get(), 0));
    nameDelegate.setEditorData(name.get(), nameIndex);
    nameDelegate.setModelData(name.get(), table->model(), nameIndex);
    // An unchanged editor must not touch the cell, since whoever listens to itemChanged would take
    // it for an edit.
    QCOMPARE(changed.size(), 0);
    qobject_cast<QLineEdit *>(name.get())->setText(QStringLiteral("other"));
    nameDelegate.setModelData(name.get(), table->model(), nameIndex);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("other"));

    DataTableComboBoxDelegate typeDelegate(table.get());
    std::unique_ptr<QWidget> type(editorOf(&typeDelegate, table.get(), 1));
    typeDelegate.setEditorData(type.get(), typeIndex);
    typeDelegate.setModelData(type.get(), table->model(), typeIndex);
    QCOMPARE(changed.size(), 1);
    // Index 7 is Float, and the cell receives the display text rather than the index.
    qobject_cast<QComboBox *>(type.get())->setCurrentIndex(7);
    typeDelegate.setModelData(type.get(), table->model(), typeIndex);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Float"));

    // Confirming the read-only IO editor changes nothing.
    DataTableLineEditDelegate ioDelegate(5, table.get());
    std::unique_ptr<QWidget> io(editorOf(&ioDelegate, table.get(), 5));
    ioDelegate.setEditorData(io.get(), ioIndex);
    ioDelegate.setModelData(io.get(), table->model(), ioIndex);
    QCOMPARE(changed.size(), 2);
}

void TestRtdbCellEditors::editorsFollowANewType()
{
    // Built without a table or delegate. The constructor takes the type's keyword, "string", while
    // adjustLength() takes its index.
    DataLengthEdit length(nullptr, QStringLiteral("string"));
    length.setText(QStringLiteral("12"));
    length.adjustLength(3); // short
    QCOMPARE(length.text(), QStringLiteral("2"));
    QVERIFY(!length.isEnabled());
    length.adjustLength(10); // array
    // Array has no width of its own, so the short's "2" is cleared rather than kept. The batch
    // dialog differs: there the old length stays when the type changes to String, Array or Bit.
    QCOMPARE(length.text(), QString());
    QVERIFY(length.isEnabled());
    QCOMPARE(typed(&length, QStringLiteral("05")), QStringLiteral("05"));
    length.adjustLength(0); // bit
    // Bit suggests 1 but stays editable, unlike the types of fixed width.
    QCOMPARE(length.text(), QStringLiteral("1"));
    QVERIFY(length.isEnabled());
    QCOMPARE(typed(&length, QStringLiteral("93")), QStringLiteral("93"));
    // The eleven types have the indexes 0 to 10, so 11 is the first one past the end. Both the
    // text and the enabled state must survive it.
    length.adjustLength(11); // no such type: nothing changes
    QCOMPARE(length.text(), QStringLiteral("93"));
    QVERIFY(!length.validator());
}

void TestRtdbCellEditors::batchDialogStartsWithBit()
{
    NewDatasDialogForm dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch Data"));
    QCOMPARE(dialog.size(), QSize(364, 308));
    auto *types = field<QComboBox>(&dialog, "dataTypecomboBox");
    // Written out instead of being read from the factory, so that a change of order shows up here.
    // The dialog hands the type over as an index, which such a change would shift.
    QCOMPARE(comboTexts(types), (QStringList{ "Bit", "Char", "Unsigned Char", "Short", "Unsigned Short", "Long",
                                              "Unsigned Long", "Float", "Double Float", "String", "Array" }));
    QCOMPARE(types->currentIndex(), 0);
    auto *length = field<QLineEdit>(&dialog, "dataLenlineEdit");
    QCOMPARE(length->text(), QStringLiteral("1"));
    QVERIFY(length->isEnabled());
    // 86 is no valid bit length, yet the line keeps it, because the rule is applied only when OK
    // is clicked.
    QCOMPARE(typed(length, QStringLiteral("86")), QStringLiteral("86"));
    QCOMPARE(fieldText(&dialog, "initialvalEdit"), QStringLiteral("0"));
    QCOMPARE(fieldText(&dialog, "datanameEdit"), QString());
    QCOMPARE(fieldText(&dialog, "descriptionlineEdit"), QString());
}

void TestRtdbCellEditors::batchLengthFollowsType_data()
{
    // The types in "typeTexts" are selected one after the other, starting from the dialog's
    // initial Bit, so a row can test what one type leaves for the next.
    QTest::addColumn<QString>("startLength");
    QTest::addColumn<QStringList>("typeTexts");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typedLength");

    QTest::newRow("double float") << "1" << QStringList{ "Double Float" } << "8" << false << "" << "";
    // Double Float writes 8 and disables the line; String only enables it again, so the 8 remains.
    QTest::newRow("string after double keeps 8")
            << "1" << QStringList{ "Double Float", "String" } << "8" << true << "012" << "012";
    // 20 is beyond the bit's limit of 7, but changing the type does not correct it.
    QTest::newRow("bit after string keeps 20") << "20" << QStringList{ "String", "Bit" } << "20" << true << "93" << "93";
    QTest::newRow("unsigned short") << "1" << QStringList{ "Unsigned Short" } << "2" << false << "" << "";
    QTest::newRow("float") << "1" << QStringList{ "Float" } << "4" << false << "" << "";
    QTest::newRow("array after char") << "1" << QStringList{ "Char", "Array" } << "1" << true << "40" << "40";
}

void TestRtdbCellEditors::batchLengthFollowsType()
{
    QFETCH(QString, startLength);
    QFETCH(QStringList, typeTexts);
    QFETCH(QString, length);
    QFETCH(bool, enabled);
    QFETCH(QString, keys);
    QFETCH(QString, typedLength);

    NewDatasDialogForm dialog;
    auto *types = field<QComboBox>(&dialog, "dataTypecomboBox");
    auto *lengthEdit = field<QLineEdit>(&dialog, "dataLenlineEdit");
    // Set before the types are selected, so that each change of type acts on this text.
    lengthEdit->setText(startLength);
    for (const QString &text : typeTexts)
        types->setCurrentText(text);
    QCOMPARE(lengthEdit->text(), length);
    QCOMPARE(lengthEdit->isEnabled(), enabled);
    // A disabled line takes no keys, so typing is tried only where the type allows it.
    if (enabled)
        QCOMPARE(typed(lengthEdit, keys), typedLength);
    // The getters read the fields as they stand; OK has not been clicked here.
    QCOMPARE(dialog.length(), lengthEdit->text());
    QCOMPARE(dialog.typeIndex(), types->currentIndex());
}

void TestRtdbCellEditors::batchLengthTypedAtOk_data()
{
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message"); // empty: OK takes it

    // These are the ends of the messages; each row puts "Length " and the typed text in front. The
    // sum is formed before the row takes it, because + binds more tightly than <<.
    const QString bitRule = QStringLiteral(" is invalid (a number from 1 to 7), Please setting!");
    const QString countRule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("bit") << "Bit" << "7" << QString();
    // 8 is the first value above the limit of 7, next to the accepted 7 of the row before.
    QTest::newRow("bit too long") << "Bit" << "8" << "Length 8" + bitRule;
    QTest::newRow("bit of two digits") << "Bit" << "86" << "Length 86" + bitRule;
    QTest::newRow("negative bit") << "Bit" << "-1" << "Length -1" + bitRule;
    QTest::newRow("string") << "String" << "40" << QString();
    QTest::newRow("string with a leading zero") << "String" << "012" << "Length 012" + countRule;
    QTest::newRow("negative array") << "Array" << "-4" << "Length -4" + countRule;
    QTest::newRow("array with a point") << "Array" << "4.5" << "Length 4.5" + countRule;
    // An empty length passes even for String, which otherwise needs a whole number from 1 up.
    QTest::newRow("no length") << "String" << "" << QString();
}

// The length keeps every key typed; OK refuses one the type does not take
// with a message that shows it, and the dialog hands over only what OK
// took.
void TestRtdbCellEditors::batchLengthTypedAtOk()
{
    QFETCH(QString, typeText);
    QFETCH(QString, keys);
    QFETCH(QString, message);

    // Must exist before OK is clicked: it records the message, which would otherwise open a modal
    // box and wait for a user.
    ManagerFixture fixture;
    NewDatasDialogForm dialog;
    field<QComboBox>(&dialog, "dataTypecomboBox")->setCurrentText(typeText);
    auto *length = field<QLineEdit>(&dialog, "dataLenlineEdit");
    // The type is chosen first because it decides whether the line is enabled. The three types
    // used here all leave it so.
    QCOMPARE(typed(length, keys), keys);
    field<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // A new dialog's result is already Rejected, so after a refusal this shows that OK did not
    // accept the dialog.
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The refused text is still what length() returns, so a caller has to check the result before
    // using it.
    QCOMPARE(dialog.length(), keys);
}

void TestRtdbCellEditors::batchNumbersAndButtons()
{
    NewDatasDialogForm dialog;
    auto *start = field<QLineEdit>(&dialog, "startdataEdit");
    auto *end = field<QLineEdit>(&dialog, "enddataEdit");
    for (QLineEdit *number : { start, end }) {
        QCOMPARE(typed(number, QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(typed(number, QStringLiteral("15")), QStringLiteral("15"));
        // A leading zero stays as typed; OK refuses it below.
        QCOMPARE(typed(number, QStringLiteral("015")), QStringLiteral("015"));
        QCOMPARE(typed(number, QStringLiteral("1x5")), QStringLiteral("1x5"));
    }

    // OK refuses a number with a leading zero as it stands, naming the field.
    {
        ManagerFixture fixture;
        // A lone "0" is a valid number, not a leading zero, and an empty field is not checked, so
        // the last two cases pass without a message.
        const struct {
            const char *start;
            const char *end;
            const char *message; // empty: accepted
        } cases[] = {
            { "05", "9", "From 05 is invalid (a whole number from 0 up, without a leading 0), Please setting!" },
            { "1", "007", "To 007 is invalid (a whole number from 0 up, without a leading 0), Please setting!" },
            { "0", "10", "" },
            { "", "3", "" },
        };
        for (const auto &test : cases) {
            // One fixture serves all the cases. Without clearing, the message for "05" would still
            // be in the list when "007" is checked.
            fixture.gui->shown.clear();
            NewDatasDialogForm checked;
            field<QLineEdit>(&checked, "startdataEdit")->setText(QLatin1String(test.start));
            field<QLineEdit>(&checked, "enddataEdit")->setText(QLatin1String(test.end));
            field<QPushButton>(&checked, "okButton")->click();
            const QString message = QLatin1String(test.message);
            QCOMPARE(checked.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
            // A refusal leaves both fields as they were, so the user can correct the number in
            // place.
            QCOMPARE(field<QLineEdit>(&checked, "startdataEdit")->text(), QLatin1String(test.start));
            QCOMPARE(field<QLineEdit>(&checked, "enddataEdit")->text(), QLatin1String(test.end));
        }
    }

    // OK takes the fields as they are, even all empty.
    for (const char *name : { "datanameEdit", "startdataEdit", "enddataEdit", "dataLenlineEdit", "initialvalEdit" })
        field<QLineEdit>(&dialog, name)->clear();
    field<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.namePrefix(), QString());
    // An empty number reads as 0, the same as a typed "0", so the caller cannot tell the two apart
    // by these getters.
    QCOMPARE(dialog.startNumber(), 0);
    QCOMPARE(dialog.endNumber(), 0);

    NewDatasDialogForm cancelled;
    // A new dialog's result is Rejected from the start. Setting it to Accepted first means the
    // check passes only if the Cancel button really changes it.
    cancelled.setResult(QDialog::Accepted);
    field<QPushButton>(&cancelled, "cancelpushButton")->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
}

// Creates the QApplication that widgets need before running the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRtdbCellEditors)
#include "tst_rtdbcelleditors.moc"
