// The panel's Chinese input in pm_keyboards: the pinyin method (syllables,
// candidates, choices, learning, the phrase files) and the frame around it
// (start, the target window, full-width forms, punctuation, the input area),
// with its tables written by the test and its output read back from an
// edit box of the panel GUI library's stand-in.
#include "diskfull.h"
#include "imeapi.h"
#include "imefixture.h"

#include "minigui_gui.h"
#include "zqrun.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace imefixture;

namespace {

// The directory comes from the environment variable PF_BIN_DIR. Unset, it reads as empty, and
// pm_keyboards is then looked for at /panel/pm_keyboards.so.
QString panelPath(const QString &module)
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/panel/") + module
        + QStringLiteral(".so");
}

// What a call writes to standard error (or standard output).
template <class F>
QByteArray captured(int fd, F call)
{
    // Text still buffered from before the call would otherwise be flushed into the temporary file
    // and be taken for the call's own.
    fflush(fd == 2 ? stderr : stdout);
    char name[] = "/tmp/pf-ime-XXXXXX";
    const int file = mkstemp(name);
    // The duplicate keeps the real stream open while fd points at the file. It is what the second
    // dup2 restores.
    const int saved = dup(fd);
    dup2(file, fd);
    call();
    // This flush has to come before fd is restored, or buffered output of the call would go to the
    // real stream and be absent from the result.
    fflush(fd == 2 ? stderr : stdout);
    dup2(saved, fd);
    close(saved);
    QByteArray out;
    // A duplicated descriptor shares its file offset, so after the writes through fd the offset of
    // file stands at the end and must be set back before reading.
    lseek(file, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(file, buffer, sizeof buffer)) > 0)
        out.append(buffer, int(n));
    close(file);
    unlink(name);
    return out;
}

// Only the first token_count entries are copied, so whatever the array holds beyond the count
// cannot disturb a comparison.
QStringList tokens(const pinyin_module_t *m)
{
    QStringList out;
    for (int i = 0; i < m->token_count; ++i)
        out << QString::fromLatin1(m->tokens[i]);
    return out;
}

// The bytes are taken as they stand, with no conversion, up to the first zero byte. Expected
// two-byte characters can so be written as escapes.
QByteArray gb(const char *text)
{
    return QByteArray(text);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows. A slot
// whose name ends in _data supplies the rows for the slot of the same name without the ending.
// Tests of the method alone go through start() and type(), those of the frame through m_ime.init()
// and sendChar().
class TestPinyinInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void badTablesAreRefused_data();
    void badTablesAreRefused();
    void syllablesAreSplitGreedily_data();
    void syllablesAreSplitGreedily();
    void candidatesByLengthThenFrequency();
    void choosingTheWholeInputRaisesItsFrequency();
    void choicesMakeANewPhrase();
    void backspaceBringsBackTheWholeInput();
    void aSeventhSyllableIsRefused();
    void pages();
    void keysOutsideTheInput();
    void fuzzyInitials();
    void shutdownAgesAndWritesBothFiles();
    void shutdownOnFullDiskKeepsBothFiles();
    void mergedUserRecordsStayWithinACount();

    void frameStartNeedsItsSettings_data();
    void frameStartNeedsItsSettings();
    void frameConvertsTypedCharacters();
    void frameModeButtons();
    void frameDrawsTheInputArea();
    void frameStopWritesAndAllowsAStart();

private:
    void start();
    void type(const QByteArray &keys);
    QByteArray output() const;

    // Loaded once for the whole run, so the module's own state lasts from one test to the next.
    // cleanup() therefore has to shut down whatever a test started.
    void *m_module = nullptr;
    ImeApi m_ime;
    // One directory serves all tests. It is also where shutdown writes its tables, which is why
    // init() prepares the files anew.
    QTemporaryDir m_dir;
    QString m_userFile;
    // Valid for one test only: init() makes a new edit box after each reset of the GUI library.
    HWND m_edit = 0;
};

void TestPinyinInput::initTestCase()
{
    m_module = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_keyboards"))), nullptr);
    QVERIFY2(m_module, zq_module_error());
    QVERIFY(m_ime.load(m_module));
    QVERIFY(m_dir.isValid());
}

void TestPinyinInput::cleanupTestCase()
{
    if (m_module)
        zq_module_unload(m_module);
}

// The reset comes first, because the edit box and the target must belong to the state that follows
// it. The user file is removed so that phrases learnt in an earlier test cannot appear among the
// candidates.
void TestPinyinInput::init()
{
    minigui_gui_reset();
    m_edit = CreateWindowEx("sledit", "", WS_CHILD | WS_VISIBLE, 0, 1, 0, 0, 100, 20, 0, 0);
    m_ime.setTarget(m_edit);
    m_userFile = m_dir.filePath(QStringLiteral("user.tab"));
    QFile::remove(m_userFile);
    m_ime.setUserFile(QFile::encodeName(m_userFile));
    minigui_set_etc_file(QFile::encodeName(writeInput(m_dir.path())));
}

// done() ends a frame the test may have started. A test that used only start() still has its
// tables loaded, which a non-null system_buffer shows, and these need their own shutdown. The
// target is cleared last so that the module keeps no handle of this test's window.
void TestPinyinInput::cleanup()
{
    m_ime.done();
    if (m_ime.module->system_buffer)
        m_ime.cleanupPinyin(QFile::encodeName(m_dir.path() + "/"), m_ime.module);
    m_ime.setTarget(0);
}

// Starts the pinyin method alone, without the frame, so keys must then go through type(). The
// directory is passed with its trailing slash. A failed QCOMPARE returns from this helper only,
// not from the test that called it.
void TestPinyinInput::start()
{
    QCOMPARE(m_ime.initPinyin(QFile::encodeName(m_dir.path() + "/"), m_ime.module), 1);
}

void TestPinyinInput::type(const QByteArray &keys)
{
    // The cast keeps bytes above 127 positive where char is signed. The result of filter is not
    // looked at; tests judge by the module's fields and the edit box.
    for (char c : keys)
        m_ime.filter(m_ime.module, (unsigned char)c, nullptr);
}

QByteArray TestPinyinInput::output() const
{
    // Room for 255 bytes and the terminator. Tests that would mix old and new text clear the edit
    // box with SetWindowText first.
    char text[256];
    GetWindowText(m_edit, text, sizeof text);
    return QByteArray(text);
}

// Each row damages one file and leaves the others good. Empty content means that the file is
// removed, not that it is written empty.
void TestPinyinInput::badTablesAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("message");
    const QByteArray good = phraseFile(systemPhrases());
    QTest::newRow("no syllable table") << "pinyin.map" << QByteArray() << QByteArray("Can not open Pinyin Table");
    QTest::newRow("a syllable of another character") << "pinyin.map" << QByteArray("a\nB\n")
                                                      << QByteArray("not a valid pinyin table");
    // The letter a comes back after the b group has begun. Syllables of one initial letter have to
    // stand together.
    QTest::newRow("a letter in two groups") << "pinyin.map" << QByteArray("a\nba\nai\n")
                                            << QByteArray("not a valid pinyin table");
    QTest::newRow("39 syllables of a letter")
        << "pinyin.map" << QByteArray("a\n").repeated(39) << QByteArray("not a valid pinyin table");
    // The added groups have at most 38 syllables, one below the number refused in the row before,
    // so it is the total that is refused here.
    QTest::newRow("410 syllables")
        << "pinyin.map" << pinyinMap() + QByteArray("qq\n").repeated(38) + QByteArray("ss\n").repeated(38)
               + QByteArray("tt\n").repeated(21)
        << QByteArray("not a valid pinyin table");
    QTest::newRow("no system phrases") << "sysphrase.tab" << QByteArray() << QByteArray("file can't open");
    // The last four bytes hold the length of all that comes before them, which is size - 4. Here
    // they say size - 3.
    QTest::newRow("size word off by one")
        << "sysphrase.tab" << good.left(good.size() - 4) + le32(quint32(good.size() - 3))
        << QByteArray("is not a valid pinyin phrase file");
    // The size word 0 agrees with the zero bytes before it, so the refusal must come from the
    // absent list counts.
    QTest::newRow("empty phrase file") << "sysphrase.tab" << le32(0) << QByteArray("is not a valid pinyin phrase file");
    // The record's first byte is its length in syllables and the second its number of phrases. The
    // size word is right, 2 + 2 + 816 = 820, so only the length 0 is at fault. The explicit size 2
    // is needed because the literal begins with a zero byte.
    QTest::newRow("a record of length 0")
        << "sysphrase.tab" << le16(1) + QByteArray("\x00\x01", 2) + le16(0).repeated(408) + le32(2 + 2 + 408 * 2)
        << QByteArray("is not a valid pinyin phrase file");
    // One character more than the six syllables an input can have. The text is 14 bytes, two for
    // each character, so it agrees with the key.
    QTest::newRow("a record of 7 characters")
        << "sysphrase.tab"
        << phraseFile({{{A, A, A, A, A, A, A}, {{QByteArray(14, '\xB0'), 1}}}})
        << QByteArray("is not a valid pinyin phrase file");
    // The list count promises two records but one of 7 bytes follows. The size word 9 matches the
    // bytes present, so the reader has to notice the end itself.
    QTest::newRow("a record past the end")
        << "sysphrase.tab" << le16(2) + record({{A}, {{"\xB0\xA1", 1}}}) + le32(2 + 7)
        << QByteArray("is not a valid pinyin phrase file");
    // A file without phrases is 409 counts of two bytes, 818 in all, and then the size word, which
    // should say 818.
    QTest::newRow("user file with a wrong size word")
        << "user" << phraseFile({}).left(818) + le32(1) << QByteArray("is not a valid pinyin phrase file");
    QTest::newRow("user record of no key")
        << "user" << le16(1) + record({{0}, {{"\xB0\xA1", 1}}}) + le16(0).repeated(408) + le32(2 + 7 + 408 * 2)
        << QByteArray("is not a valid pinyin phrase file");
}

void TestPinyinInput::badTablesAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);
    // The user file's path is set on its own through setUserFile, so the row names it "user"
    // instead of giving a file name.
    const QString path = file == QLatin1String("user") ? m_userFile : m_dir.filePath(file);
    if (content.isEmpty())
        QFile::remove(path);
    else
        QVERIFY(write(path, content));
    // Neither 0 nor 1, so the comparison below cannot pass on the starting value.
    int result = -1;
    const QByteArray err = captured(2, [&] { result = m_ime.initPinyin(QFile::encodeName(m_dir.path() + "/"), m_ime.module); });
    QCOMPARE(result, 0);
    QVERIFY2(err.startsWith("IME (Pinyin): ") && err.contains(message), err.constData());
    // A refused start must leave no buffer. cleanup() relies on this to know that there is nothing
    // to shut down.
    QCOMPARE(m_ime.module->system_buffer, nullptr);
    // Nothing of it is used: keys go out unchanged.
    type("a");
    QCOMPARE(m_ime.module->candidate_total, 0);
}

// The column input holds the keys that were accepted and tokens their split. A refused key appears
// in neither.
void TestPinyinInput::syllablesAreSplitGreedily_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("zh stays one token") << QByteArray("zh") << QByteArray("zh") << QStringList{"zh"};
    QTest::newRow("z and q") << QByteArray("zq") << QByteArray("zq") << QStringList{"z", "q"};
    QTest::newRow("xian") << QByteArray("xian") << QByteArray("xian") << QStringList{"xian"};
    // The g extends xian to xiang and does not open a new syllable. The u then fits nothing:
    // xiangu is no syllable and u cannot begin one. In the next row o can begin one, so it is
    // kept.
    QTest::newRow("xiangu refuses the u") << QByteArray("xiangu") << QByteArray("xiang") << QStringList{"xiang"};
    QTest::newRow("xiango") << QByteArray("xiango") << QByteArray("xiango") << QStringList{"xiang", "o"};
    QTest::newRow("an apostrophe splits") << QByteArray("xian'guo") << QByteArray("xian'guo")
                                          << QStringList{"xian", "'", "guo"};
    QTest::newRow("i, u and v cannot begin") << QByteArray("iuv") << QByteArray() << QStringList{};
    QTest::newRow("an apostrophe cannot begin") << QByteArray("'a") << QByteArray("a") << QStringList{"a"};
}

void TestPinyinInput::syllablesAreSplitGreedily()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, tokens);
    start();
    type(typed);
    QCOMPARE(QByteArray(m_ime.module->input), input);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::tokens(m_ime.module), tokens);
}

void TestPinyinInput::candidatesByLengthThenFrequency()
{
    start();
    type("zhong");
    // Both are single characters for the same syllable, so frequency decides: 9 for the first
    // against 8 for the second.
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "  1" + kZhong2 + " 2" + kZhong + " ");
    QCOMPARE(QByteArray(m_ime.module->display), QByteArray("zhong "));
    // The two-character phrase that begins with zhong comes before them.
    type("guo");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "  1" + kZhong + kGuo + " 2" + kZhong2 + " 3" + kZhong + " ");
}

void TestPinyinInput::choosingTheWholeInputRaisesItsFrequency()
{
    start();
    // The digit picks from the list just shown, where 2 is the character with the lower frequency.
    // As it covers the whole input, it goes out at once.
    type("zhong2");
    QCOMPARE(output(), kZhong);
    QCOMPARE(QByteArray(m_ime.module->input), QByteArray());
    // 8 became 9: now equal, the record's order holds.
    type("zhong");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "  1" + kZhong + " 2" + kZhong2 + " ");
}

void TestPinyinInput::choicesMakeANewPhrase()
{
    start();
    // The 1 takes the phrase for zhong guo, which covers only part of the input. Its text waits in
    // composed, and nothing goes out until ren is chosen too.
    type("zhongguoren1");
    QCOMPARE(QByteArray(m_ime.module->composed), kZhong + kGuo);
    QCOMPARE(QByteArray(m_ime.module->pending), QByteArray("ren"));
    QCOMPARE(QByteArray(m_ime.module->display), kZhong + kGuo + "ren ");
    QCOMPARE(output(), QByteArray());
    // Space takes the first candidate. This uses up the last syllable, so the composed text goes
    // out and is stored as a new phrase.
    type(" ");
    QCOMPARE(output(), kZhong + kGuo + kRen);
    // Learnt: the three characters now come first.
    type("zhongguoren");
    QCOMPARE(QByteArray(m_ime.module->candidate_line).left(10), "  1" + kZhong + kGuo + kRen + " ");
    // Composed the same way again, the phrase is not learnt twice.
    type("\x1b");
    type("zhongguoren2 ");
    // The learnt phrase is now candidate 1, so the 2 above took zhong guo and the space ren.
    // Clearing the box leaves only the next choice to be read.
    SetWindowText(m_edit, "");
    type("zhongguoren1");
    QCOMPARE(output(), kZhong + kGuo + kRen);
    // User phrases are listed by their first syllable. One record holding one phrase shows that
    // the second composition added nothing.
    QCOMPARE(m_ime.module->user_lists[ZHONG]->next, nullptr);
    QCOMPARE(int(m_ime.module->user_lists[ZHONG]->record[1]), 1);
}

void TestPinyinInput::backspaceBringsBackTheWholeInput()
{
    start();
    type("zhongguoren1");
    // These three delete r, e and n. The choice already made stays until the next backspace, which
    // finds nothing pending and takes it back.
    type("\b\b\b");
    QCOMPARE(QByteArray(m_ime.module->pending), QByteArray());
    QCOMPARE(QByteArray(m_ime.module->input), QByteArray("zhongguo"));
    type("\b");
    QCOMPARE(QByteArray(m_ime.module->composed), QByteArray());
    QCOMPARE(QByteArray(m_ime.module->pending), QByteArray("zhongguo"));
    QCOMPARE(QByteArray(m_ime.module->display), QByteArray("zhong guo "));
    // With the choice taken back no chosen syllables may remain counted, or the next choice would
    // be treated as the end of a composition.
    QCOMPARE(m_ime.module->key_count, 0);
    // The whole input back: choosing it raises the system phrase.
    type("1");
    QCOMPARE(output(), kZhong + kGuo);
    // One candidate covered the whole input, so nothing was composed and no user phrase was made.
    QCOMPARE(m_ime.module->user_lists[ZHONG], nullptr);
    // Emptied by backspace the input resets; the backspace after is the
    // edit box's.
    type("a\b");
    QCOMPARE(output(), kZhong + kGuo);
    type("\b");
    QCOMPARE(output(), kZhong);
}

void TestPinyinInput::aSeventhSyllableIsRefused()
{
    start();
    type("aaaaa");
    const int five = m_ime.module->candidate_total;
    const QByteArray line = m_ime.module->candidate_line;
    // Without candidates at five syllables the comparisons below would hold even if the sixth had
    // cleared the list.
    QVERIFY(five > 0);
    type("a");
    QCOMPARE(QByteArray(m_ime.module->input), QByteArray("aaaaaa"));
    // More than five syllables leave the candidates as they were.
    QCOMPARE(m_ime.module->candidate_total, five);
    QCOMPARE(QByteArray(m_ime.module->candidate_line), line);
    type("a");
    QCOMPARE(QByteArray(m_ime.module->input), QByteArray("aaaaaa"));
    // Neither the sixth nor the seventh syllable sounds the ping.
    QCOMPARE(minigui_ping_count(), 0);
}

void TestPinyinInput::pages()
{
    start();
    type("a");
    QByteArray first = "  ";
    const QList<Phrase> a = manyA();
    // The tenth candidate is numbered 0, since (9 + 1) % 10 is 0, to match the digit key that
    // picks it.
    for (int i = 0; i < 10; ++i)
        first += QByteArray::number((i + 1) % 10) + a[i].text + " ";
    // A full page is padded to 63 columns so that the mark for a following page stands in column
    // 64. A page with one before it begins with the opposite mark instead of a space.
    first = first.leftJustified(63, ' ') + ">";
    QCOMPARE(QByteArray(m_ime.module->candidate_line), first);
    type("=");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "< 1" + a[10].text + " 2" + a[11].text + " ");
    // On the last page a further = changes nothing, as - does on the first page below.
    type("=");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "< 1" + a[10].text + " 2" + a[11].text + " ");
    // Digits count within the page shown: 2 on the second page is the twelfth candidate, index 11.
    type("2");
    QCOMPARE(output(), a[11].text);
    type("a=-");
    // The choice above raised the frequency of a[11], yet the first page must still show the same
    // ten.
    QCOMPARE(QByteArray(m_ime.module->candidate_line), first);
    type("-");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), first);
    // A digit beyond the page is ignored.
    type("=3");
    QCOMPARE(output(), a[11].text);
}

void TestPinyinInput::keysOutsideTheInput()
{
    start();
    // With no input every other key goes out unchanged.
    type("A'5");
    QCOMPARE(output(), QByteArray("A'5"));
    // While typing, other keys are swallowed; escape drops the input.
    type("zhongQ\x1b");
    QCOMPARE(output(), QByteArray("A'5"));
    QCOMPARE(QByteArray(m_ime.module->input), QByteArray());
    // No candidate: space goes out.
    type("q ");
    QCOMPARE(output(), QByteArray("A'5 "));
    // Backspace empties the input; with no input it is the edit box's.
    type("\b");
    // The q was still in the input after the space, so this backspace took it and left the text
    // alone.
    QCOMPARE(output(), QByteArray("A'5 "));
    type("\b");
    QCOMPARE(output(), QByteArray("A'5"));
}

void TestPinyinInput::fuzzyInitials()
{
    start();
    type("za");
    // The test's tables have no phrase for za itself, so what appears once fuzzy is set can only
    // come from zha.
    QCOMPARE(m_ime.module->candidate_total, 0);
    type("\x1b");
    m_ime.module->fuzzy = 1;
    type("za");
    QCOMPARE(QByteArray(m_ime.module->candidate_line), "  1" + kZha + " ");
    // The module stays loaded for the tests that follow, so the switch is put back.
    m_ime.module->fuzzy = 0;
}

void TestPinyinInput::shutdownAgesAndWritesBothFiles()
{
    const QString dir = m_dir.path() + "/";
    QList<Record> phrases = systemPhrases();
    phrases[0].phrases[1].frequency = 125;
    // The table must be replaced before start(), which reads it. From then on the module works on
    // its own buffer.
    QVERIFY(write(dir + "sysphrase.tab", phraseFile(phrases)));
    start();
    type("zhongguoren1 ");
    QCOMPARE(m_ime.cleanupPinyin(QFile::encodeName(dir), m_ime.module), 1);
    QCOMPARE(m_ime.module->system_buffer, nullptr);

    // 125 ages to 35; 25 and below stay.
    phrases[0].phrases[1].frequency = 35;
    // The whole file is compared, so choosing parts of a longer input has not raised any system
    // phrase.
    QCOMPARE(read(dir + "sysphrase.tab"), phraseFile(phrases));
    QCOMPARE(read(m_userFile), phraseFile({{{ZHONG, GUO, REN}, {{kZhong + kGuo + kRen, 1}}}}));
    // The names match anything left beside the two tables while they were being replaced.
    QCOMPARE(QDir(m_dir.path()).entryList({"sysphrase.tab.*", "user.tab.*"}), QStringList());

    // Read back, the learnt phrase is offered again.
    start();
    type("zhongguoren");
    QCOMPARE(QByteArray(m_ime.module->candidate_line).left(10), "  1" + kZhong + kGuo + kRen + " ");
}

// A full disk at shutdown costs neither table: both stay as they were and
// no part of a new one is left beside them.
void TestPinyinInput::shutdownOnFullDiskKeepsBothFiles()
{
    const QString dir = m_dir.path() + "/";
    const QByteArray system = phraseFile(systemPhrases());
    const QByteArray user = phraseFile({{{REN}, {{kRen, 3}}}});
    QVERIFY(write(dir + "sysphrase.tab", system));
    QVERIFY(write(m_userFile, user));
    start();
    // Learning a phrase gives the shutdown something new to write to the user file, so keeping its
    // old content is a real result.
    type("zhongguoren1 ");
    {
        // The inner block ends the full-disk condition before the files are read back.
        diskfull::Scope full(m_dir.path(), 10);
        QCOMPARE(m_ime.cleanupPinyin(QFile::encodeName(dir), m_ime.module), 0);
    }
    QCOMPARE(read(dir + "sysphrase.tab"), system);
    QCOMPARE(read(m_userFile), user);
    QCOMPARE(QDir(m_dir.path()).entryList({"sysphrase.tab.*", "user.tab.*"}), QStringList());
}

void TestPinyinInput::mergedUserRecordsStayWithinACount()
{
    QList<Phrase> many;
    for (int i = 0; i < 200; ++i)
        many << Phrase{kRen + QByteArray("\xB0") + char(0xA1 + i % 90), 1};
    // The two records of the same key are separated by one of another key, so the merge has to
    // find them apart: 200 + 200 = 400 phrases, more than the one-byte count can hold.
    QVERIFY(write(m_userFile, phraseFile({{{REN, REN}, many}, {{REN}, {{kRen, 3}}}, {{REN, REN}, many}})));
    start();
    QCOMPARE(m_ime.cleanupPinyin(QFile::encodeName(m_dir.path() + "/"), m_ime.module), 1);
    // One key sequence of 400 phrases: two records of 255 and 145, and the
    // other sequence's.
    const QList<Phrase> all = many + many;
    // The merged records stand where the first of them stood, before the other key, and the
    // phrases keep their order.
    QCOMPARE(read(m_userFile), phraseFile({{{REN, REN}, all.mid(0, 255)},
                                           {{REN, REN}, all.mid(255)},
                                           {{REN}, {{kRen, 3}}}}));
}

// ---- the frame ------------------------------------------------------------

void TestPinyinInput::frameStartNeedsItsSettings_data()
{
    // An empty config keeps the settings init() wrote, "none" takes the settings file away, and a
    // number has the settings written again with that argument.
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("result");
    QTest::newRow("complete") << QByteArray() << QString() << QByteArray() << 1;
    QTest::newRow("no configuration") << QByteArray("none") << QString() << QByteArray("IME: Get imetab file path error!")
                                      << 0;
    QTest::newRow("no pinyin tables") << QByteArray() << "pinyin.map"
                                      << QByteArray("IME: Init Pinyin module failure!") << 0;
    QTest::newRow("no button bitmap") << QByteArray() << "ctrl.bmp"
                                      << QByteArray("IME: Load the control button failure!") << 0;
    QTest::newRow("no table method") << QByteArray() << "wubi.tab" << QByteArray() << 0;
    // Methods beyond the slots do not fail the start, unlike having none at all.
    QTest::newRow("more table methods than slots") << QByteArray("12") << QString() << QByteArray() << 1;
}

void TestPinyinInput::frameStartNeedsItsSettings()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, remove);
    QFETCH(QByteArray, message);
    QFETCH(int, result);
    if (config == "none")
        minigui_set_etc_file(nullptr);
    else if (!config.isEmpty())
        minigui_set_etc_file(QFile::encodeName(writeInput(m_dir.path(), config.toInt())));
    if (!remove.isEmpty())
        QFile::remove(m_dir.filePath(remove));
    int started = -1;
    const QByteArray err = captured(2, [&] { started = m_ime.init(); });
    QCOMPARE(started, result);
    if (!message.isEmpty())
        QVERIFY2(err.contains(message), err.constData());
    // A failed start types nothing.
    QCOMPARE(m_ime.sendChar('a') != 0, result == 1);
    // A second start gives the same answer, whether the first one succeeded or failed.
    QCOMPARE(m_ime.init(), result);
}

void TestPinyinInput::frameConvertsTypedCharacters()
{
    // A table method whose companions are missing fails the start.
    minigui_set_etc_file(QFile::encodeName(writeInput(m_dir.path())));
    QVERIFY(write(m_dir.filePath("wubi.tab"), tableFile(2, 5)));
    int started = -1;
    // This message goes to standard output, so descriptor 1 is captured here and not 2.
    const QByteArray out = captured(1, [&] { started = m_ime.init(); });
    QCOMPARE(started, 0);
    QVERIFY(out.contains("Load Phrase/Assoc File error!"));
    QVERIFY(write(m_dir.filePath("wubi.tab.phr"), "p") && write(m_dir.filePath("wubi.tab.lx"), "l"));
    QCOMPARE(m_ime.init(), 1);

    // Tab, line feed and carriage return are never passed on.
    minigui_gui_reset();
    // The reset emptied the message list for the counts below, but a new edit box and target are
    // needed after it.
    m_edit = CreateWindowEx("sledit", "", WS_CHILD | WS_VISIBLE, 0, 1, 0, 0, 100, 20, 0, 0);
    m_ime.setTarget(m_edit);
    for (int c : {9, 10, 13})
        QCOMPARE(m_ime.sendChar(c), 0);
    QCOMPARE(minigui_message_count(), 0);
    // Pinyin by default.
    for (char c : QByteArray("ren "))
        QCOMPARE(m_ime.sendChar(c), 1);
    QCOMPARE(output(), kRen);
    // Output is posted as characters of two bytes.
    minigui_message_t m{};
    QVERIFY(minigui_message_get(0, &m));
    QCOMPARE(m.message, MSG_CHAR);
    // The character's first byte is in the low half: C8 CB becomes 0xCBC8.
    QCOMPARE(m.wparam, WPARAM(0xCBC8));
    QVERIFY(m.posted);
}

void TestPinyinInput::frameModeButtons()
{
    QCOMPARE(m_ime.init(), 1);
    // Clicks are given relative to this area. The buttons are drawn at 274 and 290, each 16 wide,
    // which is 264 to 279 and 280 to 295 within it, so 300 - 28 and 300 - 12 fall inside them.
    m_ime.setArea(10, 100, 310, 120);   // 300 wide

    // Punctuation: pairs alternate, each on its own.
    QCOMPARE(m_ime.mouseDown(300 - 12, 10), 1);
    // The second parenthesis comes out as the closing form A3A9, while each quote after it still
    // starts with its opening form.
    for (char c : QByteArray("((\"'."))
        QCOMPARE(m_ime.sendChar(c), 1);
    QCOMPARE(output(), gb("\xA3\xA8\xA3\xA9\xA1\xB0\xA1\xAE\xA1\xA3"));
    QCOMPARE(m_ime.mouseDown(300 - 12, 10), 1);
    SetWindowText(m_edit, "");

    // Full width: one two-byte character for a key from 32 to 126.
    QCOMPARE(m_ime.mouseDown(300 - 28, 17), 1);
    for (char c : QByteArray("a $~"))
        QCOMPARE(m_ime.sendChar(c), 0);
    // Most keys give A3 and the key plus 0x80, so a, 0x61, becomes A3E1. Space, $ and ~ have codes
    // of their own under A1.
    QCOMPARE(output(), gb("\xA3\xE1\xA1\xA1\xA1\xE7\xA1\xAB"));
    QCOMPARE(m_ime.mouseDown(300 - 28, 10), 1);
    SetWindowText(m_edit, "");

    // The mode label: up to 4 Chinese characters wide.
    QCOMPARE(m_ime.mouseDown(4 * GetSysCCharWidth(), 10), 0);
    QCOMPARE(m_ime.mouseDown(4 * GetSysCCharWidth() - 1, 10), 1);
    // English: keys go out as they are, the editing keys as key presses.
    QCOMPARE(m_ime.sendChar('a'), 0);
    QCOMPARE(m_ime.sendChar(8), 0);
    QCOMPARE(output(), QByteArray());
    minigui_message_t down{}, up{};
    // The backspace was sent last, so its press and release are the last two messages.
    QVERIFY(minigui_message_get(minigui_message_count() - 2, &down));
    QVERIFY(minigui_message_get(minigui_message_count() - 1, &up));
    QCOMPARE(down.message, MSG_KEYDOWN);
    QCOMPARE(down.wparam, WPARAM(SCANCODE_BACKSPACE));
    QCOMPARE(down.lparam, LPARAM(KS_IMEPOST));
    QCOMPARE(up.message, MSG_KEYUP);
    // Outside the buttons nothing toggles.
    QCOMPARE(m_ime.mouseDown(150, 10), 0);
    // The column is the punctuation button's, but rows 1 and 18 lie outside its height. Row 17 was
    // still accepted above.
    QCOMPARE(m_ime.mouseDown(300 - 12, 1), 0);
    QCOMPARE(m_ime.mouseDown(300 - 12, 18), 0);
}

void TestPinyinInput::frameDrawsTheInputArea()
{
    QCOMPARE(m_ime.init(), 1);
    m_ime.setArea(10, 100, 310, 120);
    for (char c : QByteArray("zhong"))
        m_ime.sendChar(c);
    void *dc = reinterpret_cast<void *>(0x1234);
    // The drawing call takes the address of an array and finds the drawing context in its second
    // entry.
    void *gc[2] = {nullptr, dc};
    // Drawing done since the start must not be counted, as the whole log is compared.
    minigui_log_clear();
    m_ime.drawArea(gc);
    QStringList log;
    for (int i = 0; i < minigui_log_count(); ++i) {
        char line[512];
        minigui_log_get(i, line, sizeof line);
        log << QString::fromLatin1(line);
    }
    // Buttons come first, then the mode label joined with the typed syllables, then the
    // candidates. The last two numbers of a button are its place in the bitmap: one column of 16
    // for each button, and row 0 while it is off.
    QCOMPARE(log, (QStringList{"FillBoxWithBitmapPart(274,100,16,16,0,0,0,0)",
                               "FillBoxWithBitmapPart(290,100,16,16,0,0,16,0)",
                               "TextOutLen(10,100,\"\\xA1\\xBE\\xC6\\xB4\\xD2\\xF4\\xA1\\xBFzhong \")",
                               "TextOutLen(158,100,\"  1\\xD6\\xD3 2\\xD6\\xD0 \")"}));
    // English shows its label greyed; the buttons show their state.
    m_ime.mouseDown(1, 10);
    m_ime.mouseDown(300 - 12, 10);
    minigui_log_clear();
    m_ime.drawArea(gc);
    char line[256];
    minigui_log_get(1, line, sizeof line);
    // Switched on, the punctuation button is taken from row 16 of the same column.
    QCOMPARE(QByteArray(line), QByteArray("FillBoxWithBitmapPart(290,100,16,16,0,0,16,16)"));
    minigui_log_get(2, line, sizeof line);
    QCOMPARE(QByteArray(line), QByteArray("DisabledTextOut(10,100,\"\\xA1\\xBE\\xD3\\xA2\\xCE\\xC4\\xA1\\xBF\")"));
}

void TestPinyinInput::frameStopWritesAndAllowsAStart()
{
    QCOMPARE(m_ime.init(), 1);
    for (char c : QByteArray("zhongguoren1 "))
        m_ime.sendChar(c);
    // The stop has to write the learnt phrase, since the next start reads it back from the file.
    QCOMPARE(m_ime.done(), 1);
    QCOMPARE(m_ime.sendChar('a'), 0);
    QCOMPARE(read(m_userFile), phraseFile({{{ZHONG, GUO, REN}, {{kZhong + kGuo + kRen, 1}}}}));
    QCOMPARE(m_ime.init(), 1);
    for (char c : QByteArray("zhongguoren"))
        m_ime.sendChar(c);
    QCOMPARE(QByteArray(m_ime.module->candidate_line).left(10), "  1" + kZhong + kGuo + kRen + " ");
}

// The class with Q_OBJECT is declared in this source file, so the moc output must be included
// here, after it.
QTEST_MAIN(TestPinyinInput)
#include "tst_pinyin_input.moc"
