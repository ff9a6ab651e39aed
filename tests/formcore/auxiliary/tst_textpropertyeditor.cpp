/*
 * Checks how a property editor turns a stored string into the text of its line edit and back, and
 * how the validation mode governs escapes, accepted characters, URL repair and the context menu.
 * Stored text holds real line feeds, while the multi-line modes display them as a backslash and an
 * n, so many expectations come in pairs. Apart from the cases on the static conversions, each one
 * builds its own editors and reaches the line edit inside through a lookup helper. A data slot
 * fills a table, and the slot it is named after then runs once per row.
 */
#include <QtTest>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QValidator>

#include "textpropertyeditor.h"

using namespace qdesigner_internal;

// The macro specialises a Qt template, so it stands at global scope with the fully qualified name.
// It makes the enum usable as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(qdesigner_internal::TextPropertyValidationMode)

namespace {

// Searches the editor's children recursively and returns a borrowed pointer that lives no longer
// than the editor. The callers dereference it without a null check, so the editor has to contain a
// line edit.
QLineEdit *lineEditOf(TextPropertyEditor &editor)
{
    return editor.findChild<QLineEdit *>();
}

// fixup() edits its argument in place. Taking the input by value leaves the caller's string alone
// and lets the repaired copy be returned. The editor must be in a mode that installs a validator,
// as UrlValidation does.
QString fixedUp(TextPropertyEditor &editor, QString input)
{
    lineEditOf(editor)->validator()->fixup(input);
    return input;
}

QValidator::State validated(TextPropertyEditor &editor, QString input)
{
    // validate() takes the text and the cursor position by non-const reference, hence the local.
    // Calling it directly judges the raw input without first putting it into the line edit.
    int pos = 0;
    return lineEditOf(editor)->validator()->validate(input, pos);
}

} // namespace

class tst_TextPropertyEditor : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void editorToStoredOnly_data();
    void editorToStoredOnly();
    void setTextShowsEscapedForm();
    void typingReportsEveryChange();
    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void objectNames_data();
    void objectNames();
    void urlValidation_data();
    void urlValidation();
    void urlFixup_data();
    void urlFixup();
    void styleSheetModeKeepsUrlHelpers();
    void intermediateMarkedRed();
    void lineBreakAction();
    void contextMenuOffersLineBreak_data();
    void contextMenuOffersLineBreak();
    void ctrlAOverridesShortcuts();
    void embeddingAndFilters();
    void destroyedWhileFocused();
};

// The "editable" column is the form used by the escaping modes: a backslash is doubled and a line
// feed becomes backslash plus n. Stored backslash, line feed (two characters) therefore becomes
// four: two backslashes, then a backslash and an n. The doubling keeps a literal backslash-n
// distinct from a line break.
void tst_TextPropertyEditor::conversions_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("editable");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("line feed") << "a\nb" << "a\\nb";
    QTest::newRow("backslash then line feed") << "\\\n" << "\\\\\\n";
    QTest::newRow("backslash n literally") << "\\n" << "\\\\n";
    QTest::newRow("trailing backslash") << "x\\" << "x\\\\";
}

void tst_TextPropertyEditor::conversions()
{
    QFETCH(QString, stored);
    QFETCH(QString, editable);

    // Walks the mode values as plain integers, so the numeric order of the enum matters. Values 0
    // to 2 escape, while 3 to 7 have to pass the string through unchanged. Both groups must
    // survive the round trip.
    for (int m = 0; m <= 7; ++m) {
        const auto mode = TextPropertyValidationMode(m);
        const bool multi = m <= 2;
        QCOMPARE(TextPropertyEditor::multiLine(mode), multi);
        const QString shown = TextPropertyEditor::stringToEditorString(stored, mode);
        QCOMPARE(shown, multi ? editable : stored);
        QCOMPARE(TextPropertyEditor::editorStringToString(shown, mode), stored);
    }
}

// Includes input that a user can type but the forward conversion would not produce. A lone
// trailing backslash has nothing to escape and stays; in backslash-t the backslash goes and the t
// remains. In the third row the first backslash uses up the second, so the n after them is an
// ordinary letter.
void tst_TextPropertyEditor::editorToStoredOnly_data()
{
    QTest::addColumn<QString>("editable");
    QTest::addColumn<QString>("stored");

    QTest::newRow("single trailing backslash kept") << "abc\\" << "abc\\";
    QTest::newRow("unknown escape drops backslash") << "\\t" << "t";
    QTest::newRow("escaped backslash before n") << "\\\\n" << "\\n";
    QTest::newRow("two escapes") << "a\\nb\\nc" << "a\nb\nc";
}

void tst_TextPropertyEditor::editorToStoredOnly()
{
    QFETCH(QString, editable);
    QFETCH(QString, stored);
    QCOMPARE(TextPropertyEditor::editorStringToString(editable, MultiLineValidation), stored);
}

void tst_TextPropertyEditor::setTextShowsEscapedForm()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, MultiLineValidation);
    QSignalSpy changed(&editor, &TextPropertyEditor::textChanged);
    editor.setText("one\ntwo");
    QCOMPARE(lineEditOf(editor)->text(), QString("one\\ntwo"));
    QCOMPARE(editor.text(), QString("one\ntwo"));
    // One call gives one signal, and it carries the stored form with the real line feed, not the
    // escaped text on display.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("one\ntwo"));
    QCOMPARE(editor.property("text").toString(), QString("one\ntwo"));
    // Qt's item delegates move data between model and editor through the user property, so "text"
    // has to be marked as such.
    QVERIFY(editor.metaObject()->userProperty().name() == QByteArray("text"));

    // Switching the mode shows the cached value in the new mode's form,
    // which has no escapes (the line edit itself shows a line feed as a blank).
    editor.setTextPropertyValidationMode(SingleLineValidation);
    QVERIFY(!lineEditOf(editor)->text().contains(QLatin1Char('\\')));
    // "one", a blank and "two" make 3 + 1 + 3 = 7 characters; the escaped form would have 8.
    QCOMPARE(lineEditOf(editor)->text().size(), 7);
}

void tst_TextPropertyEditor::typingReportsEveryChange()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, MultiLineValidation);
    QSignalSpy changed(&editor, &TextPropertyEditor::textChanged);
    // Four key presses: a, backslash, n, b. The n completes the escape that the backslash began,
    // so four signals end in a stored value of three characters. clear() then adds the fifth
    // signal.
    QTest::keyClicks(lineEditOf(editor), "a\\nb");
    QCOMPARE(changed.size(), 4);
    QCOMPARE(editor.text(), QString("a\nb"));
    editor.clear();
    QCOMPARE(changed.size(), 5);
    // A null and an empty QString compare equal, so either one satisfies this.
    QCOMPARE(editor.text(), QString());
}

// In the escaping modes the break is four characters of text on screen and three in storage.
// Single-line mode turns it into a blank in both forms, so the break cannot be recovered from the
// value.
void tst_TextPropertyEditor::pastedLineBreaks_data()
{
    QTest::addColumn<TextPropertyValidationMode>("mode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("multi-line") << MultiLineValidation << "a\\nb" << "a\nb";
    QTest::newRow("rich text") << RichTextValidation << "a\\nb" << "a\nb";
    QTest::newRow("single line") << SingleLineValidation << "a b" << "a b";
}

void tst_TextPropertyEditor::pastedLineBreaks()
{
    QFETCH(TextPropertyValidationMode, mode);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, mode);
    lineEditOf(editor)->insert("a\nb"); // what a paste does
    QCOMPARE(lineEditOf(editor)->text(), shown);
    QCOMPARE(editor.text(), stored);
    QVERIFY(editor.hasAcceptableInput());
}

void tst_TextPropertyEditor::objectNames_data()
{
    QTest::addColumn<TextPropertyValidationMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");

    QTest::newRow("leading digit refused") << ObjectNameValidation << "1ab2" << "ab2";
    QTest::newRow("colon refused") << ObjectNameValidation << "a::b" << "ab";
    QTest::newRow("colons in scoped names") << ScopedObjectNameValidation << "::a::b1" << "::a::b1";
    QTest::newRow("blank refused") << ScopedObjectNameValidation << "a b" << "ab";
}

void tst_TextPropertyEditor::objectNames()
{
    QFETCH(TextPropertyValidationMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, result);

    TextPropertyEditor editor(nullptr, TextPropertyEditor::TreeViewEmbedding, mode);
    // Keys arrive one at a time, so a refused character is dropped and the following ones are
    // still tried. For "1ab2" the digit fails at the start, then a, b and the 2 are taken.
    QTest::keyClicks(lineEditOf(editor), typed);
    QCOMPARE(editor.text(), result);

    // Names of up to 1024 characters.
    editor.setText(QString());
    // One underscore plus 1023 letters is exactly 1024 characters. The Y typed afterwards would be
    // the 1025th and has to leave the text as it is.
    const QString longName = QLatin1Char('_') + QString(1023, QLatin1Char('x'));
    lineEditOf(editor)->insert(longName);
    QCOMPARE(editor.text(), longName);
    QVERIFY(editor.hasAcceptableInput());
    QTest::keyClick(lineEditOf(editor), Qt::Key_Y);
    QCOMPARE(editor.text(), longName);
}

// States travel as int, and urlValidation() casts its result to match. Incomplete or malformed
// text is Intermediate rather than Invalid: a line edit refuses edits that its validator calls
// Invalid, so a URL could otherwise not be typed letter by letter.
void tst_TextPropertyEditor::urlValidation_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");

    QTest::newRow("empty") << "" << int(QValidator::Acceptable);
    QTest::newRow("full") << "http://www.example.com/a" << int(QValidator::Acceptable);
    QTest::newRow("resource") << "qrc:/images/a.png" << int(QValidator::Acceptable);
    QTest::newRow("no scheme") << "www.example.com" << int(QValidator::Intermediate);
    QTest::newRow("scheme only") << "http://" << int(QValidator::Intermediate);
    QTest::newRow("broken") << "http://exa mple.com" << int(QValidator::Intermediate);
}

void tst_TextPropertyEditor::urlValidation()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, UrlValidation);
    QCOMPARE(int(validated(editor, input)), state);
}

// Surrounding blanks are trimmed. A host beginning with ftp, in any case, selects the ftp scheme
// and comes out in lower case, and a leading colon marks a resource path. Text that has a scheme
// already, or gives no hint of one, returns as it came.
void tst_TextPropertyEditor::urlFixup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    QTest::newRow("dotted gets http") << " www.example.com " << "http://www.example.com";
    QTest::newRow("ftp host any case") << "FTP.example.com/pub" << "ftp://ftp.example.com/pub";
    QTest::newRow("resource path") << ":/images/a.png" << "qrc:/images/a.png";
    QTest::newRow("has scheme") << "mailto:someone@example.com" << "mailto:someone@example.com";
    QTest::newRow("nothing to guess") << "plainword" << "plainword";
}

void tst_TextPropertyEditor::urlFixup()
{
    QFETCH(QString, input);
    QFETCH(QString, result);
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, UrlValidation);
    QCOMPARE(fixedUp(editor, input), result);

    // A path to an existing file becomes a local-file URL.
    QTemporaryDir dir;
    const QString file = dir.filePath("page.html");
    // An empty file is created first so that the path names something on disk. It is removed
    // together with the temporary directory when the case ends. This part does not depend on the
    // row and repeats for each.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(fixedUp(editor, file), QUrl::fromLocalFile(file).toString());
}

void tst_TextPropertyEditor::styleSheetModeKeepsUrlHelpers()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, UrlValidation);
    QLineEdit *edit = lineEditOf(editor);
    // The raw pointers are kept to compare identity: going from URL to style sheet mode must leave
    // the same completer and validator objects in place, not equal replacements.
    QCompleter *completer = edit->completer();
    const QValidator *validator = edit->validator();
    QVERIFY(completer);
    QVERIFY(completer->model()->rowCount() >= 9);
    QCOMPARE(completer->model()->index(0, 0).data().toString(), QString("about:blank"));

    editor.setTextPropertyValidationMode(StyleSheetValidation);
    QCOMPARE(edit->completer(), completer);
    QCOMPARE(edit->validator(), validator);

    editor.setTextPropertyValidationMode(SingleLineValidation);
    QCOMPARE(edit->completer(), nullptr);
}

void tst_TextPropertyEditor::intermediateMarkedRed()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, UrlValidation);
    QLineEdit *edit = lineEditOf(editor);
    // Without a scheme the text is Intermediate, so hasAcceptableInput() is false and the text
    // turns red. The second setText() checks that the red is taken back, by comparing with the
    // default palette.
    editor.setText("www.example");
    QVERIFY(!editor.hasAcceptableInput());
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    editor.setText("http://www.example.com");
    QVERIFY(editor.hasAcceptableInput());
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), QPalette().color(QPalette::Active, QPalette::Text));
}

void tst_TextPropertyEditor::lineBreakAction()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, MultiLineValidation);
    auto *edit = editor.findChild<PropertyLineEdit *>();
    QVERIFY(edit->wantNewLine());
    editor.setText("ab");
    // Position 1 lies between a and b. The inserted break is two characters on screen, so the
    // cursor ends at 1 + 2 = 3, just before b, while the stored value gains a single line feed.
    edit->setCursorPosition(1);
    edit->insertNewLine();
    QCOMPARE(edit->text(), QString("a\\nb"));
    QCOMPARE(edit->cursorPosition(), 3);
    QCOMPARE(editor.text(), QString("a\nb"));

    editor.setTextPropertyValidationMode(ObjectNameValidation);
    QVERIFY(!edit->wantNewLine());
}

void tst_TextPropertyEditor::contextMenuOffersLineBreak_data()
{
    QTest::addColumn<TextPropertyValidationMode>("mode");
    QTest::addColumn<bool>("offered");

    QTest::newRow("multi-line") << MultiLineValidation << true;
    QTest::newRow("style sheet") << StyleSheetValidation << true;
    QTest::newRow("single line") << SingleLineValidation << false;
}

void tst_TextPropertyEditor::contextMenuOffersLineBreak()
{
    QFETCH(TextPropertyValidationMode, mode);
    QFETCH(bool, offered);

    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, mode);
    editor.setText("ab");
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QLineEdit *edit = lineEditOf(editor);
    edit->setCursorPosition(2);
    bool found = false;
    // Queued before the event is sent, because sendEvent() below does not return until the menu
    // has closed; the timer fires inside the menu's own event loop. The captured reference is
    // still valid then. A failing QVERIFY leaves just the lambda, not the test function.
    QTimer::singleShot(0, qApp, [&found] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions()) {
            if (a->text() == "Insert line break") {
                found = true;
                a->trigger();
            }
        }
        // Needed when no entry was triggered, as an open menu would keep its event loop running.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit, &event);
    QCOMPARE(found, offered);
    QCOMPARE(editor.text(), offered ? QString("ab\n") : QString("ab"));
}

void tst_TextPropertyEditor::ctrlAOverridesShortcuts()
{
    TextPropertyEditor editor(nullptr, TextPropertyEditor::NoEmbedding, SingleLineValidation);
    QLineEdit *edit = lineEditOf(editor);
    QKeyEvent ctrlA(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    // Events start out accepted, so the flag is cleared first; otherwise the check below would
    // hold even if the line edit did nothing. Accepting a ShortcutOverride makes Qt deliver the
    // combination as a normal key press instead of firing a shortcut.
    ctrlA.ignore();
    QVERIFY(edit->event(&ctrlA));
    QVERIFY(ctrlA.isAccepted());

    // The counter-check: Ctrl+B has to stay unaccepted, which leaves it available to shortcuts.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_B, Qt::ControlModifier);
    other.ignore();
    edit->event(&other);
    QVERIFY(!other.isAccepted());
}

class KeyCounter : public QObject
{
public:
    int keys = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        // Returning false lets the event go on to its target; true would swallow the key.
        return false;
    }
};

void tst_TextPropertyEditor::embeddingAndFilters()
{
    QWidget parent;
    // A role other than the default makes it visible that the in-place line edit takes over the
    // parent's background role.
    parent.setBackgroundRole(QPalette::AlternateBase);
    TextPropertyEditor plain(&parent, TextPropertyEditor::NoEmbedding, SingleLineValidation);
    TextPropertyEditor tree(&parent, TextPropertyEditor::TreeViewEmbedding, SingleLineValidation);
    TextPropertyEditor inPlace(&parent, TextPropertyEditor::InPlaceEmbedding, SingleLineValidation);
    QVERIFY(lineEditOf(plain)->hasFrame());
    QVERIFY(!lineEditOf(tree)->hasFrame());
    QVERIFY(!lineEditOf(inPlace)->hasFrame());
    QCOMPARE(lineEditOf(inPlace)->backgroundRole(), QPalette::AlternateBase);
    QCOMPARE(plain.focusProxy(), lineEditOf(plain));

    KeyCounter counter;
    // The filter is installed on the editor while the key goes to the line edit. A count of 1
    // shows that the key passes the filter, and does so once.
    plain.installEventFilter(&counter);
    QTest::keyClick(lineEditOf(plain), Qt::Key_X);
    QCOMPARE(counter.keys, 1);

    // Qt holds back the resize events of hidden widgets, so the parent is shown before the resize
    // that the line edit has to follow.
    parent.show();
    plain.resize(180, 40);
    QCOMPARE(lineEditOf(plain)->size(), QSize(180, 40));
    QCOMPARE(plain.sizeHint(), lineEditOf(plain)->sizeHint());

    QSignalSpy finished(&plain, &TextPropertyEditor::editingFinished);
    QTest::keyClick(lineEditOf(plain), Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
}

// Creates the application object and runs the slots in the order of their declaration. It needs
// just the class declaration, so a slot may be defined below it.
QTEST_MAIN(tst_TextPropertyEditor)
// An editor destroyed while its line edit has the focus reports nothing on
// its way out: the line edit outlives the editor part of the object.
void tst_TextPropertyEditor::destroyedWhileFocused()
{
    QWidget window;
    auto *editor = new TextPropertyEditor(&window);
    // Gives the focus somewhere to go when the editor is deleted. That loss of focus is what could
    // set off editingFinished.
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    int finished = 0;
    // The connection ends with the editor, which is deleted before the captured counter goes out
    // of scope.
    connect(editor, &TextPropertyEditor::editingFinished, this, [&finished] { ++finished; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    lineEditOf(*editor)->setFocus();
    QTRY_VERIFY(lineEditOf(*editor)->hasFocus());
    lineEditOf(*editor)->setText(QStringLiteral("typed"));
    delete editor;
    QCOMPARE(finished, 0);
}

#include "tst_textpropertyeditor.moc"
