/*
 * Packs project archives into download packages, hides passwords in text and runs the triple DES
 * routines beneath both, then compares the outcome with bytes rebuilt by hand or with the input
 * after a round trip. Before a test runs, init() stores known keys in QSettings, so a test can
 * redo the key steps itself; cleanup() clears them and takes away a fixed random source. The
 * package tests mostly go through pack() and unpack(), which write, call and read back files of
 * fixed names in one shared temporary directory. Tests that look at exact key bytes must install
 * fixedRandom before they pack.
 */
#include "downloadprotection.h"
#include "tripledes.h"

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cstring>

namespace {

// A reproducible stand-in for the system's generator: 1, 2, 3, ...
unsigned char fixedCounter = 0;
// The counter runs on from call to call, so the bytes a caller gets depend on the order of all
// requests since init() set it to 0. After 255 it wraps to 0.
void fixedRandom(unsigned char *buffer, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = ++fixedCounter;
}

// Adjacent literals are joined before the call, so a header can be written field by field, as in
// "5a5150" "0000" "0100".
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// The pointer leads into the array's own storage: it holds only while that array lives and is not
// changed.
const unsigned char *uc(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// The length of the key is not passed on, so callers must supply all 24 bytes. A refused call
// gives an empty array, which then fails the comparison in the test.
QByteArray encipher(const QByteArray &key, const QByteArray &plain)
{
    QByteArray out(plain.size(), '\0');
    if (!TripleDes::encipher(uc(key), uc(plain), reinterpret_cast<unsigned char *>(out.data()), std::size_t(plain.size())))
        return QByteArray();
    return out;
}

// Zero padding is part of what was enciphered and stays in the result, so callers compare with
// padded text.
QByteArray decipher(const QByteArray &key, const QByteArray &data)
{
    QByteArray out(data.size(), '\0');
    if (!TripleDes::decipher(uc(key), uc(data), reinterpret_cast<unsigned char *>(out.data()), std::size_t(data.size())))
        return QByteArray();
    return out;
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // The marker keeps a file that could not be opened apart from one that is empty, which matters
    // because empty archives are tested too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An existing file is truncated first. The file object closes on return, so the bytes are flushed
// before the code under test opens the file.
bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Archive-like bytes: the gzip signature, then a pattern.
QByteArray archiveBytes(int size)
{
    QByteArray bytes(size, '\0');
    // 131 is odd, so the pattern takes all 256 byte values before it repeats: 7, 138, 13 (269 &
    // 0xff) and so on. Misplaced or swapped blocks therefore show up.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) & 0xff);
    // Sizes 0 and 1 have no room for the signature, and writing it would go past the end.
    if (size >= 2) {
        bytes[0] = char(0x1f);
        bytes[1] = char(0x8b);
    }
    return bytes;
}

// The keys the tests install in the settings.
const char testPackageKey[] = "0123456789abcdef23456789abcdef01456789abcdef0123";
const char testKeyParts[] = "1111111111111111aaaaaaaaaaaaaaaa";

} // namespace

// Qt Test runs the private slots as tests, apart from init(), cleanup() and those ending in _data,
// which supply the rows for the slot of the same name.
class TestDownloadProtection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tripleDesKnownAnswers_data();
    void tripleDesKnownAnswers();
    void tripleDesIgnoresParityBits();

    void protectedTextLayout_data();
    void protectedTextLayout();
    void protectedTextsDifferAndStillDecode();
    void protectRefusesLongPassword();
    void malformedProtectedText_data();
    void malformedProtectedText();
    void checkDownloadPassword_data();
    void checkDownloadPassword();

    void packageHeaderAndSize_data();
    void packageHeaderAndSize();
    void packageKeyBlockCarriesDataKey();
    void packageRoundTrip_data();
    void packageRoundTrip();
    void passwordBytesInDataKey_data();
    void passwordBytesInDataKey();
    void wrongPasswordLosesSignature();
    void invalidPackageRefused_data();
    void invalidPackageRefused();
    void packRefusesBadInput();
    void keysComeFromSettings();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // The package functions take file names as bytes, so the path is put into the encoding the
    // system uses for file names.
    QByteArray local(const char *name) const { return QFile::encodeName(path(name)); }
    QByteArray pack(const QByteArray &archive, int mode, const char *password);
    QByteArray unpack(const QByteArray &package, const char *password, int *result = nullptr);

    // Lives as long as the test object, so files left by one test are still there in the next.
    // Tests that check for a missing or kept file have to set that state up themselves.
    QTemporaryDir m_dir;
};

// A failure here keeps the test from running. Settings written through this object are seen at
// once by other QSettings objects for the same application in this process, so the package code
// finds the keys without a sync.
void TestDownloadProtection::init()
{
    QVERIFY(m_dir.isValid());
    fixedCounter = 0;
    QSettings settings;
    settings.setValue(QLatin1String(PackageKeySetting), QLatin1String(testPackageKey));
    settings.setValue(QLatin1String(PackageKeyPartsSetting), QLatin1String(testKeyParts));
}

// Runs after a failed test as well, so neither a fixed generator nor changed keys reach the next
// one.
void TestDownloadProtection::cleanup()
{
    setDownloadRandomSource(nullptr);
    QSettings().clear();
}

// Gives the bytes of the finished package, or an empty array on failure. Even an empty archive
// yields a 16-byte header, so empty can only mean that something went wrong.
QByteArray TestDownloadProtection::pack(const QByteArray &archive, int mode, const char *password)
{
    if (!writeAll(path("in.tar.gz"), archive))
        return QByteArray();
    QString error;
    if (packProjectPackage(local("in.tar.gz"), local("out.zqp"), mode, password, &error) != 1) {
        // The caller sees just an empty array, so the reason has to go to the test log.
        qWarning() << error;
        return QByteArray();
    }
    return readAll(path("out.zqp"));
}

// Result receives the return value of the unpacking, but is left alone if the package file could
// not be written; callers start it at 0 for that reason.
QByteArray TestDownloadProtection::unpack(const QByteArray &package, const char *password, int *result)
{
    if (!writeAll(path("up.zqp"), package))
        return QByteArray();
    // Without this, output from an earlier call could be read back and pass for the result of this
    // one. Now a call that writes nothing gives "<missing>".
    QFile::remove(path("up.tar.gz"));
    const int r = unpackProjectPackage(local("up.zqp"), local("up.tar.gz"), password);
    if (result)
        *result = r;
    return readAll(path("up.tar.gz"));
}

void TestDownloadProtection::tripleDesKnownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // Three equal keys make single DES.
    QTest::newRow("single DES") << hex("0123456789abcdef0123456789abcdef0123456789abcdef")
                                << QByteArray("Now is t") << hex("3fa40e8a984d4815");
    // The plain text has 24 bytes, so this row also covers three blocks in one call.
    QTest::newRow("three keys") << hex("0123456789abcdef23456789abcdef01456789abcdef0123")
                                << QByteArray("The qufck brown fox jump")
                                << hex("a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900");
    QTest::newRow("key of parity bits only") << hex("010101010101010101010101010101010101010101010101")
                                             << hex("8000000000000000") << hex("95f8a5e5dd31d900");
}

void TestDownloadProtection::tripleDesKnownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // Compared as hexadecimal so that a failure prints readable values.
    QCOMPARE(encipher(key, plain).toHex(), cipher.toHex());
    QCOMPARE(decipher(key, cipher), plain);
}

void TestDownloadProtection::tripleDesIgnoresParityBits()
{
    QByteArray key = hex("0123456789abcdef23456789abcdef01456789abcdef0123");
    const QByteArray plain("8 bytes!");
    const QByteArray expected = encipher(key, plain);
    // DES takes seven bits from a key byte and leaves out the lowest. Flipping it in all 24 bytes,
    // 01 to 00 and 23 to 22 for example, must not change the cipher text.
    for (char &c : key)
        c ^= 1;
    QCOMPARE(encipher(key, plain), expected);
    // Seven bytes are not a whole block. The output pointer is null, so the length has to be
    // refused before anything is written.
    QVERIFY(!TripleDes::encipher(uc(key), uc(plain), nullptr, 7));
}

// The raw form takes 63 bytes plus 8 for each full 8 bytes of password, and base64 turns each 3
// bytes, or a remainder, into 4 characters. For 8 bytes that is 71 raw bytes, 24 groups, 96
// characters; for 319 it is 375 bytes and 500 characters.
void TestDownloadProtection::protectedTextLayout_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("textLength");
    QTest::newRow("empty") << QByteArray() << 84;
    QTest::newRow("7 bytes") << QByteArray("secret7") << 84;
    QTest::newRow("8 bytes") << QByteArray("secret88") << 96;
    QTest::newRow("15 bytes") << QByteArray(15, 'p') << 96;
    QTest::newRow("16 bytes") << QByteArray(16, 'p') << 108;
    QTest::newRow("319 bytes") << QByteArray(319, 'x') << 500;
}

void TestDownloadProtection::protectedTextLayout()
{
    QFETCH(QByteArray, password);
    QFETCH(int, textLength);
    QByteArray text;
    QVERIFY(protectPassword(password, &text));
    QCOMPARE(text.size(), textLength);

    // The layout: R (24), filler (7), B (24), then the password and at least
    // one zero byte, enciphered under D = the blocks of B enciphered with R.
    const QByteArray p = QByteArray::fromBase64(text);
    // The fixed part is 24 + 7 + 24 = 55 bytes, and the password fills size / 8 + 1 blocks. The
    // division drops the remainder, so 0 and 7 bytes both give 63.
    QCOMPARE(p.size(), 63 + 8 * (password.size() / 8));
    // B starts at 31, after the 24 bytes of R and the 7 of filler.
    const QByteArray dataKey = encipher(p.mid(0, 24), p.mid(31, 24));
    QByteArray expected = password;
    // At least one zero always follows: 7 bytes get 1 zero, while 8 bytes get a whole block of 8.
    expected.append(QByteArray(8 * (password.size() / 8 + 1) - password.size(), '\0'));
    QCOMPARE(decipher(dataKey, p.mid(55)), expected);

    // Filled beforehand so that the row with the empty password shows that the output really is
    // replaced.
    QByteArray back("unchanged");
    QVERIFY(unprotectPassword(text, &back));
    QCOMPARE(back, password);
}

void TestDownloadProtection::protectedTextsDifferAndStillDecode()
{
    QByteArray first;
    QByteArray second;
    QVERIFY(protectPassword("same", &first));
    QVERIFY(protectPassword("same", &second));
    // The same password must give different texts, because R and B are drawn afresh for each call.
    QVERIFY(first != second);

    // A line break (or any character outside the alphabet) is passed over,
    // and the text ends at its first "=" or zero byte.
    QByteArray broken = second;
    broken.insert(40, "\r\n");
    // The length is given because the literal begins with a zero byte, where a plain C string
    // would end. The text for "same" codes 63 bytes and so has no "=", which leaves this zero byte
    // as the thing that stops the decoder before "QUJD".
    broken.append(QByteArray("\0QUJD", 5));
    QByteArray password;
    QVERIFY(unprotectPassword(broken, &password));
    QCOMPARE(password, QByteArray("same"));
    QVERIFY(unprotectPassword(first, &password));
    QCOMPARE(password, QByteArray("same"));
}

void TestDownloadProtection::protectRefusesLongPassword()
{
    QByteArray text("untouched");
    QString error;
    // One byte above the limit of 319. A refusal must leave the output as it was and name the
    // limit in the message.
    QVERIFY(!protectPassword(QByteArray(320, 'x'), &text, &error));
    QCOMPARE(text, QByteArray("untouched"));
    QVERIFY(error.contains(QLatin1String("319")));
    // Only the bytes before a zero byte count.
    QVERIFY(protectPassword(QByteArray(10, 'x') + QByteArray(400, '\0'), &text));
    // Of the 410 bytes the first 10 count, which gives 63 + 8 = 71 raw bytes and 96 characters.
    QCOMPARE(text.size(), 96);
}

void TestDownloadProtection::malformedProtectedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    // 80 characters decode to 60 bytes, 3 fewer than even an empty password needs.
    QTest::newRow("shorter than the fixed part") << QByteArray(80, 'A');
    // 4 characters more than the 500 that the longest accepted password takes.
    QTest::newRow("longer than the writer makes") << QByteArray(504, 'A');
    // The decoder passes over characters outside the alphabet, so nothing is left to read.
    QTest::newRow("not base64 at all") << QByteArray(200, '*');

    // A well-formed layout whose deciphered block holds no zero byte.
    QByteArray p(55, '\0');
    for (int i = 0; i < 55; ++i)
        p[i] = char(i * 7 + 3);
    // Derived as in protectedTextLayout(), so the last block deciphers to exactly "ABCDEFGH". The
    // length of 63 bytes is right, and the missing zero is the only reason to refuse.
    const QByteArray dataKey = encipher(p.mid(0, 24), p.mid(31, 24));
    p.append(encipher(dataKey, "ABCDEFGH"));
    QTest::newRow("no terminating zero") << p.toBase64();
}

void TestDownloadProtection::malformedProtectedText()
{
    QFETCH(QByteArray, text);
    QByteArray password("kept");
    QString error;
    QVERIFY(!unprotectPassword(text, &password, &error));
    QCOMPARE(password, QByteArray("kept"));
    QVERIFY(!error.isEmpty());
}

void TestDownloadProtection::checkDownloadPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ascii") << QStringLiteral("pass word!") << true;
    QTest::newRow("319") << QString(319, QLatin1Char('p')) << true;
    QTest::newRow("320") << QString(320, QLatin1Char('p')) << false;
    QTest::newRow("latin-1") << QStringLiteral("M\u00fcller") << false;
    QTest::newRow("cjk") << QStringLiteral("\u5bc6\u7801") << false;
    // A zero character would end the password early once it is handled as a C string.
    QTest::newRow("zero character") << QString(QChar(0)) + QLatin1String("a") << false;
}

void TestDownloadProtection::checkDownloadPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // The leading :: is needed because the slot of the same name hides the free function. An empty
    // return value means the password is accepted; otherwise it holds a message.
    QCOMPARE(::checkDownloadPassword(password).isEmpty(), accepted);
}

// The header has 16 bytes, with the mode at byte 5 and the archive size at byte 7, both low byte
// first. A key block of 16 bytes follows in modes 1 and 2, then the archive filled up to a
// multiple of 8: 9 bytes in mode 1 give 16 + 16 + 16 = 48.
void TestDownloadProtection::packageHeaderAndSize_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("archiveSize");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("packageSize");
    QTest::newRow("plain, 9 bytes") << 0 << 9 << hex("5a5150" "0000" "0000" "09000000" "0000000000") << 32;
    QTest::newRow("enciphered, 9 bytes") << 1 << 9 << hex("5a5150" "0000" "0100" "09000000" "0000000000") << 48;
    QTest::newRow("password, 9 bytes") << 2 << 9 << hex("5a5150" "0000" "0200" "09000000" "0000000000") << 48;
    QTest::newRow("plain, empty") << 0 << 0 << hex("5a5150" "0000" "0000" "00000000" "0000000000") << 16;
    QTest::newRow("enciphered, empty") << 1 << 0 << hex("5a5150" "0000" "0100" "00000000" "0000000000") << 32;
    // 70000 is 0x11170, stored as 70 11 01 00. It is a multiple of 8, so no padding is added.
    QTest::newRow("enciphered, 70000 bytes") << 1 << 70000 << hex("5a5150" "0000" "0100" "70110100" "0000000000")
                                             << 32 + 70000;
}

void TestDownloadProtection::packageHeaderAndSize()
{
    QFETCH(int, mode);
    QFETCH(int, archiveSize);
    QFETCH(QByteArray, header);
    QFETCH(int, packageSize);
    const QByteArray archive = archiveBytes(archiveSize);
    const QByteArray package = pack(archive, mode, "pw");
    QCOMPARE(package.left(16).toHex(), header.toHex());
    QCOMPARE(package.size(), packageSize);
    if (mode == 0) {
        QByteArray padded = archive;
        // The outer remainder turns a padding of 8 into 0: size 9 gets 7 zeros, size 8 or 0 gets
        // none.
        padded.append(QByteArray((8 - archiveSize % 8) % 8, '\0'));
        QCOMPARE(package.mid(16), padded);
    }
}

void TestDownloadProtection::packageKeyBlockCarriesDataKey()
{
    // Four bytes of the data key are random, so they can be compared only with a known source.
    setDownloadRandomSource(fixedRandom);
    const QByteArray archive = archiveBytes(21);
    const QByteArray package = pack(archive, 2, "0123456789ABCDEFGHIJ");

    // Key block: (B enciphered with the package key) xor A, then C enciphered.
    const QByteArray packageKey = hex(testPackageKey);
    QByteArray keyBlock = package.mid(16, 16);
    // Takes the xor with A, the first 8 bytes of the package key, back off the first block. The
    // second block was not changed that way.
    for (int i = 0; i < 8; ++i)
        keyBlock[i] = char(keyBlock[i] ^ packageKey[i]);
    const QByteArray bc = decipher(packageKey, keyBlock);
    // Password bytes 0-5 and 8-13, random bytes 1-4 in B[6], C[6], B[7], C[7].
    QCOMPARE(bc.toHex(), QByteArray("012345" "\x01\x03" "89ABCD" "\x02\x04", 16).toHex());

    // The data key is A, B and C in a row, 24 bytes. A is not stored in the package; the reader
    // has it from the settings.
    const QByteArray dataKey = packageKey.left(8) + bc;
    // The archive starts after the 16-byte header and the 16-byte key block. Its 21 bytes were
    // filled up to 24 with 3 zeros.
    QCOMPARE(decipher(dataKey, package.mid(32)), archive + QByteArray(3, '\0'));
}

void TestDownloadProtection::packageRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("archiveSize");
    for (int mode = 0; mode <= 2; ++mode) {
        // Sizes on and beside a block boundary, both small and large. The unpacked file must have
        // the exact size again, so the padding has to be cut off by the size in the header.
        for (int size : { 0, 1, 8, 9, 65536, 65536 + 13 })
            QTest::addRow("mode %d, %d bytes", mode, size) << mode << size;
    }
}

void TestDownloadProtection::packageRoundTrip()
{
    QFETCH(int, mode);
    QFETCH(int, archiveSize);
    const QByteArray archive = archiveBytes(archiveSize);
    const QByteArray package = pack(archive, mode, "download");
    QVERIFY(!package.isEmpty());
    int result = 0;
    QCOMPARE(unpack(package, "download", &result), archive);
    QCOMPARE(result, 1);
    if (mode < 2) {
        // Without a password in the key, any password (or none) unpacks.
        QCOMPARE(unpack(package, nullptr), archive);
        QCOMPARE(unpack(package, "other"), archive);
    }
}

// Password bytes 0 to 5 and 8 to 13 enter the data key. Passwords that differ only in bytes 6, 7,
// 14, 15 or from 16 on are therefore interchangeable, and the rows step through these borders.
void TestDownloadProtection::passwordBytesInDataKey_data()
{
    QTest::addColumn<QByteArray>("packedWith");
    QTest::addColumn<QByteArray>("unpackedWith");
    QTest::addColumn<bool>("same");
    QTest::newRow("bytes 6 and 7 differ") << QByteArray("abcdefXY") << QByteArray("abcdefZW") << true;
    QTest::newRow("bytes 14 and 15 differ") << QByteArray("abcdefghijklmnOP") << QByteArray("abcdefghijklmnQR") << true;
    QTest::newRow("beyond byte 16") << QByteArray("abcdefghijklmnopq") << QByteArray("abcdefghijklmnopXYZ") << true;
    QTest::newRow("byte 5 differs") << QByteArray("abcdefgh") << QByteArray("abcdeXgh") << false;
    QTest::newRow("byte 8 differs") << QByteArray("abcdefghij") << QByteArray("abcdefghXj") << false;
    QTest::newRow("no password") << QByteArray("abcdefgh") << QByteArray() << false;
}

void TestDownloadProtection::passwordBytesInDataKey()
{
    QFETCH(QByteArray, packedWith);
    QFETCH(QByteArray, unpackedWith);
    QFETCH(bool, same);
    const QByteArray archive = archiveBytes(100);
    const QByteArray package = pack(archive, 2, packedWith.constData());
    // A null array stands for no password at all. It must become a null pointer by hand, since
    // constData() of a null array points to an empty string.
    const QByteArray back = unpack(package, unpackedWith.isNull() ? nullptr : unpackedWith.constData());
    // The size is kept even with the wrong password, because the header holds it unenciphered.
    QCOMPARE(back.size(), archive.size());
    QCOMPARE(back == archive, same);
}

void TestDownloadProtection::wrongPasswordLosesSignature()
{
    // With random key bytes a wrong key could, about once in 65536 runs, happen to give the two
    // signature bytes. A fixed source makes the outcome the same in every run.
    setDownloadRandomSource(fixedRandom);
    const QByteArray archive = archiveBytes(1000);
    const QByteArray package = pack(archive, 2, "right one");
    int result = 0;
    const QByteArray back = unpack(package, "wrong one", &result);
    // Unpacking reports success even for a wrong password. What tells the two cases apart is
    // whether the output starts with the gzip signature.
    QCOMPARE(result, 1);
    QCOMPARE(back.size(), archive.size());
    QVERIFY(back.left(2) != QByteArray("\x1f\x8b"));
}

void TestDownloadProtection::invalidPackageRefused_data()
{
    // Mode 1 with an archive size of 0x10: 16 bytes of key block and 16 of archive make the 32
    // bytes after the header. Most rows below spoil one thing in this package.
    const QByteArray good = hex("5a5150" "0000" "0100" "10000000" "0000000000") + QByteArray(32, 'k');
    QTest::addColumn<QByteArray>("package");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("short header") << good.left(15);
    QTest::newRow("wrong magic") << QByteArray("ZQX") + good.mid(3);
    QTest::newRow("byte 3 set") << good.left(3) + QByteArray("\x01") + good.mid(4);
    QTest::newRow("mode 3") << good.left(5) + QByteArray("\x03") + good.mid(6);
    // Byte 6 is the high half of the mode, so the word becomes 0x0101. Reading just its low byte
    // would take this for mode 1.
    QTest::newRow("mode word high byte") << good.left(6) + QByteArray("\x01") + good.mid(7);
    QTest::newRow("cut in key block") << good.left(16 + 10);
    QTest::newRow("cut in archive") << good.left(16 + 16 + 8);
    QTest::newRow("plain, cut") << hex("5a5150" "0000" "0000" "10000000" "0000000000") + QByteArray(12, 'a');
}

void TestDownloadProtection::invalidPackageRefused()
{
    QFETCH(QByteArray, package);
    QVERIFY(writeAll(path("up.zqp"), package));
    // An older output file is put in place so the test can show that a refused package does not
    // touch it.
    QVERIFY(writeAll(path("up.tar.gz"), "previous archive"));
    QString error;
    QCOMPARE(unpackProjectPackage(local("up.zqp"), local("up.tar.gz"), "pw", &error), 0);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path("up.tar.gz")), QByteArray("previous archive"));
}

void TestDownloadProtection::packRefusesBadInput()
{
    QVERIFY(writeAll(path("in.tar.gz"), archiveBytes(10)));
    QVERIFY(writeAll(path("out.zqp"), "previous package"));
    QString error;
    QCOMPARE(packProjectPackage(local("missing.tar.gz"), local("out.zqp"), 1, nullptr, &error), 0);
    QVERIFY(error.contains(QLatin1String("missing.tar.gz")));
    QCOMPARE(packProjectPackage(local("in.tar.gz"), local("out.zqp"), 3, nullptr, &error), 0);
    QCOMPARE(packProjectPackage(local("in.tar.gz"), local("no/such/dir/out.zqp"), 1, nullptr), 0);
    QCOMPARE(unpackProjectPackage(local("missing.zqp"), local("up.tar.gz"), nullptr), 0);
    // Both refused calls that named this file, one for its input and one for its mode, must leave
    // the older package whole.
    QCOMPARE(readAll(path("out.zqp")), QByteArray("previous package"));
}

void TestDownloadProtection::keysComeFromSettings()
{
    const QByteArray archive = archiveBytes(64);
    const QByteArray package = pack(archive, 1, nullptr);

    // Another package key: the key block no longer gives the data key.
    QSettings settings;
    // The first byte goes from 01 to ff. A change of the lowest bit alone would not do, since DES
    // ignores it.
    settings.setValue(QLatin1String(PackageKeySetting), QLatin1String("ff23456789abcdef23456789abcdef01456789abcdef0123"));
    QVERIFY(unpack(package, nullptr) != archive);

    // Without settings the suite's own keys are used, in both directions.
    settings.clear();
    QCOMPARE(unpack(pack(archive, 2, "pw"), "pw"), archive);

    // Keys that are not 48 and 32 hexadecimal digits are refused.
    settings.setValue(QLatin1String(PackageKeyPartsSetting), QLatin1String("not hex"));
    QString error;
    QVERIFY(writeAll(path("in.tar.gz"), archive));
    QCOMPARE(packProjectPackage(local("in.tar.gz"), local("out2.zqp"), 1, nullptr, &error), 0);
    QVERIFY(error.contains(QLatin1String(PackageKeyPartsSetting)));
    // This name is used nowhere else, so the file can exist only if the refused call created it.
    QVERIFY(!QFile::exists(path("out2.zqp")));
}

QTEST_GUILESS_MAIN(TestDownloadProtection)
#include "tst_downloadprotection.moc"
