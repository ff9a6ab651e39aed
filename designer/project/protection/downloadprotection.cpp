/*
 * Turns a project archive into a download package and back, and stores the download password as
 * Base64 text inside the project's settings data. Both directions load the package key and the
 * default key parts from the settings, then build the same triple DES data key from them, from the
 * password in the password mode, and from four random bytes that travel in the package's key
 * block. The reader therefore has to mirror the writer's order: header, key block unless the mode
 * is plain, then zero-padded data blocks. Output goes through a WholeFile, which is cancelled on a
 * failure after it was opened and committed at the end. The random source is shared, replaceable
 * state of the whole program.
 */
#include "downloadprotection.h"

#include "filefaults.h"
#include "lebytes.h"
#include "tripledes.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSettings>

#include <algorithm>
#include <cstring>

const char *const PackageKeySetting = "download/packageKey";
const char *const PackageKeyPartsSetting = "download/packageKeyParts";

namespace {

// The suite's own key values, used while the settings hold none.
const char defaultPackageKey[] = "4df9fc11c37a1f01e56ec40b839c6281d3c7b5837ce4990a";
const char defaultPackageKeyParts[] = "215b5e03959febdab804ccbb9d6cd9ea";

constexpr std::size_t BS = TripleDes::BlockSize;
// A data key is one block of the package key followed by the 16 bytes of parts, so KS has to equal
// BS + PasswordKeyBytes (8 + 16 = 24).
constexpr std::size_t KS = TripleDes::KeySize;
constexpr int HeaderSize = 16;
constexpr int KeyBlockSize = 16;
constexpr int PasswordKeyBytes = 16;
// Offsets of the protected password's byte string.
constexpr int ProtectedRandomKey = 0;
// The random key fills bytes 0 to 23, filler bytes 24 to 30, and the key source bytes 31 to 54.
// The enciphered text starts right behind it at 55, so the shortest valid string is 55 + 8 = 63
// bytes.
constexpr int ProtectedKeySource = 31;
constexpr int ProtectedData = 55;
constexpr int ProtectedMinimum = ProtectedData + int(BS);
// A text of 500 characters (the longest that fits the project file's area)
// decodes to 375 bytes.
constexpr int ProtectedMaximum = 63 + 8 * (MaxDownloadPasswordLength / 8);
// Must stay a multiple of the block size: only the last chunk of a file may need padding, or the
// blocks in the package would no longer line up with the archive's bytes.
constexpr qint64 ChunkSize = 64 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("DownloadProtection", text);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Fills the buffer four bytes at a time and takes just the needed part of the last value: 55 bytes
// use 13 whole values and 3 bytes of a fourteenth.
void systemRandomBytes(unsigned char *buffer, std::size_t length)
{
    QRandomGenerator *generator = QRandomGenerator::system();
    while (length > 0) {
        const quint32 value = generator->generate();
        const std::size_t n = std::min<std::size_t>(length, sizeof value);
        std::memcpy(buffer, &value, n);
        buffer += n;
        length -= n;
    }
}

DownloadRandomSource randomSource = systemRandomBytes;

// Checks the count as well as the digits, because QByteArray::fromHex() skips characters that are
// not hexadecimal and would then give fewer bytes than loadKeys() copies.
bool isHexKey(const QString &text, int digits)
{
    if (text.size() != digits)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

struct PackageKeys {
    unsigned char packageKey[KS];
    unsigned char parts[PasswordKeyBytes];
};

bool loadKeys(PackageKeys *keys, QString *error)
{
    QSettings settings;
    const QString key = settings.value(QLatin1String(PackageKeySetting), QLatin1String(defaultPackageKey)).toString();
    const QString parts = settings.value(QLatin1String(PackageKeyPartsSetting), QLatin1String(defaultPackageKeyParts)).toString();
    // Two digits make one byte: 48 digits for the package key and 32 for the parts. A setting that
    // is present but malformed is an error; the defaults stand in only for an absent one.
    if (!isHexKey(key, int(KS) * 2) || !isHexKey(parts, PasswordKeyBytes * 2)) {
        setError(error, tr("The download package keys in the settings (%1, %2) are not valid.")
                 .arg(QLatin1String(PackageKeySetting), QLatin1String(PackageKeyPartsSetting)));
        return false;
    }
    const QByteArray keyBytes = QByteArray::fromHex(key.toLatin1());
    const QByteArray partBytes = QByteArray::fromHex(parts.toLatin1());
    std::memcpy(keys->packageKey, keyBytes.constData(), KS);
    std::memcpy(keys->parts, partBytes.constData(), PasswordKeyBytes);
    return true;
}

// B || C with the password's first 16 bytes laid over the default parts.
void applyPassword(unsigned char *parts, const char *password)
{
    if (!password)
        return;
    // A shorter password leaves the tail of the default parts in place: "abc" replaces bytes 0 to
    // 2 and keeps 3 to 15. Characters after the sixteenth do not enter the key.
    const std::size_t length = std::min<std::size_t>(std::strlen(password), PasswordKeyBytes);
    std::memcpy(parts, password, length);
}

// A file that could not be made or not be written whole, with the system's
// reason.
QString notWritten(const WholeFile &file)
{
    return tr("The file %1 could not be written: %2").arg(file.fileName(), file.errorString());
}

// Reads up to `length` bytes, fewer only at the end of the file; -1 on error.
qint64 readFully(QFile &file, char *buffer, qint64 length)
{
    // One read() may return less than was asked for, so the loop goes on until the buffer is full
    // or a read gives nothing. Callers can then take a short count as the end of the file.
    qint64 done = 0;
    while (done < length) {
        const qint64 n = file.read(buffer + done, length - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

QByteArray bytesBeforeZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

unsigned char *uc(char *p)
{
    return reinterpret_cast<unsigned char *>(p);
}

const unsigned char *uc(const char *p)
{
    return reinterpret_cast<const unsigned char *>(p);
}

} // namespace

// Passing null restores the system's generator. The source is a plain global without a lock, and
// it must fill the whole length it is given.
void setDownloadRandomSource(DownloadRandomSource source)
{
    randomSource = source ? source : systemRandomBytes;
}

QString checkDownloadPassword(const QString &password)
{
    // With ASCII alone, one character is one byte, so the length test below counts the bytes that
    // will be stored. A zero character is refused because protectPassword() would cut the password
    // there.
    for (const QChar c : password) {
        if (c.unicode() == 0 || c.unicode() > 0x7f)
            return tr("The download password may hold only ASCII characters.");
    }
    if (password.size() > MaxDownloadPasswordLength)
        return tr("The download password is too long: at most %1 characters can be stored.")
                .arg(MaxDownloadPasswordLength);
    return QString();
}

bool protectPassword(const QByteArray &password, QByteArray *text, QString *error)
{
    const QByteArray plain = bytesBeforeZero(password);
    if (plain.size() > MaxDownloadPasswordLength) {
        setError(error, tr("The download password is too long: at most %1 characters can be stored.")
                 .arg(MaxDownloadPasswordLength));
        return false;
    }
    // The extra block leaves at least one zero byte behind the text, which unprotectPassword()
    // needs to find its end: 7 characters take one block, 8 take two, and an empty password still
    // takes one.
    const int blocks = plain.size() / int(BS) + 1;
    QByteArray p(ProtectedData + blocks * int(BS), '\0');
    unsigned char *bytes = uc(p.data());
    // R, then the filler, then B, drawn in this order.
    randomSource(bytes, ProtectedData);
    unsigned char dataKey[KS];
    // The data key is the key source enciphered under the random key. Both stand in the stored
    // string, so unprotectPassword() repeats this same call to get the key back.
    bool ok = TripleDes::encipher(bytes + ProtectedRandomKey, bytes + ProtectedKeySource, dataKey, KS);
    std::memcpy(bytes + ProtectedData, plain.constData(), std::size_t(plain.size()));
    ok = ok && TripleDes::encipher(dataKey, bytes + ProtectedData, bytes + ProtectedData, std::size_t(blocks) * BS);
    if (!ok) {
        setError(error, tr("The download password could not be enciphered."));
        return false;
    }
    *text = p.toBase64();
    return true;
}

bool unprotectPassword(const QByteArray &text, QByteArray *password, QString *error)
{
    QByteArray encoded = bytesBeforeZero(text);
    const int fill = encoded.indexOf('=');
    if (fill >= 0)
        encoded.truncate(fill);
    // Characters outside the alphabet (line breaks, say) are passed over.
    const QByteArray p = QByteArray::fromBase64(encoded);
    // The lower bound guarantees one whole data block, so the subtraction below cannot go
    // negative. The upper bound is what the longest password produces.
    if (p.size() < ProtectedMinimum || p.size() > ProtectedMaximum) {
        setError(error, tr("The protected download password is malformed."));
        return false;
    }
    // Rounds down to whole blocks and drops leftover bytes: 70 decoded bytes leave 15 behind the
    // offset, of which 8 are deciphered.
    const std::size_t length = std::size_t(p.size() - ProtectedData) / BS * BS;
    const unsigned char *bytes = uc(p.constData());
    unsigned char dataKey[KS];
    QByteArray plain(int(length), '\0');
    bool ok = TripleDes::encipher(bytes + ProtectedRandomKey, bytes + ProtectedKeySource, dataKey, KS)
            && TripleDes::decipher(dataKey, bytes + ProtectedData, uc(plain.data()), length);
    // Text made by protectPassword() has a zero behind the password, so deciphered data without
    // one is refused and *password stays untouched.
    const int zero = plain.indexOf('\0');
    if (!ok || zero < 0) {
        setError(error, tr("The protected download password is malformed."));
        return false;
    }
    *password = plain.left(zero);
    return true;
}

// Opens nothing itself: it names the output file and hands over to the overload below, which also
// serves callers that bring their own WholeFile.
int packProjectPackage(const char *archivePath, const char *packagePath, int mode,
                       const char *password, QString *error)
{
    if (!archivePath || !packagePath) {
        setError(error, tr("No archive or package file was named."));
        return 0;
    }
    WholeFile package(QFile::decodeName(packagePath));
    return packProjectPackage(archivePath, package, mode, password, error);
}

int packProjectPackage(const char *archivePath, WholeFile &package, int mode, const char *password,
                       QString *error)
{
    if (!archivePath) {
        setError(error, tr("No archive or package file was named."));
        return 0;
    }
    // The mode is written into one header byte and unpackProjectPackage() refuses values above
    // PackageWithPassword, so the range is checked before any output is opened.
    if (mode < PackagePlain || mode > PackageWithPassword) {
        setError(error, tr("Unknown package protection mode %1.").arg(mode));
        return 0;
    }
    PackageKeys keys;
    if (!loadKeys(&keys, error))
        return 0;

    QFile archive(QFile::decodeName(archivePath));
    if (!archive.open(QIODevice::ReadOnly)) {
        setError(error, filefaults::openFailureText(archive.fileName(), archive.errorString()));
        return 0;
    }
    const qint64 length = archive.size();
    // The header holds the length in four bytes, so a longer archive could not be described.
    if (length > qint64(0xffffffffu)) {
        setError(error, tr("The archive %1 is too large for a download package.").arg(archive.fileName()));
        return 0;
    }
    if (!package.open()) {
        setError(error, notWritten(package));
        return 0;
    }

    unsigned char parts[PasswordKeyBytes];
    std::memcpy(parts, keys.parts, PasswordKeyBytes);
    if (mode == PackageWithPassword)
        applyPassword(parts, password);

    // Bytes that are not set below stay zero; the reader requires this of bytes 3, 4 and 6.
    unsigned char header[HeaderSize] = {};
    header[0] = 'Z';
    header[1] = 'Q';
    header[2] = 'P';
    header[5] = static_cast<unsigned char>(mode);
    // Stored lowest byte first in bytes 7 to 10: a length of 1000 (0x3e8) becomes e8, 03, 00, 00.
    // It is the unpadded length, from which the reader knows where to cut the padding.
    const quint32 l = quint32(length);
    for (int i = 0; i < 4; ++i)
        header[7 + i] = static_cast<unsigned char>(l >> (8 * i));
    package.write(reinterpret_cast<const char *>(header), HeaderSize);

    // Four bytes differ from package to package, the last two of either half of the parts. They go
    // in after applyPassword(), so they replace whatever the defaults or the password put at 6, 7,
    // 14 and 15. They are drawn in the plain mode too, though nothing uses them there.
    unsigned char fresh[4];
    randomSource(fresh, sizeof fresh);
    parts[6] = fresh[0];
    parts[8 + 6] = fresh[1];
    parts[7] = fresh[2];
    parts[8 + 7] = fresh[3];

    // Built only after the fresh bytes are in place, since the reader will combine those same
    // bytes with its own copy of the rest.
    unsigned char dataKey[KS];
    std::memcpy(dataKey, keys.packageKey, BS);
    std::memcpy(dataKey + BS, parts, PasswordKeyBytes);

    bool ok = true;
    if (mode != PackagePlain) {
        unsigned char keyBlock[KeyBlockSize];
        // Carries the parts to the reader: enciphered under the package key first, then the first
        // block is XORed with the key's first bytes. The reader has to undo the two steps in the
        // opposite order.
        ok = TripleDes::encipher(keys.packageKey, parts, keyBlock, KeyBlockSize);
        for (std::size_t i = 0; i < BS; ++i)
            keyBlock[i] ^= keys.packageKey[i];
        package.write(reinterpret_cast<const char *>(keyBlock), KeyBlockSize);
    }

    QByteArray chunk(int(ChunkSize), '\0');
    qint64 total = 0;
    while (ok) {
        const qint64 n = readFully(archive, chunk.data(), ChunkSize);
        if (n < 0) {
            setError(error, tr("The file %1 could not be read: %2").arg(archive.fileName(), archive.errorString()));
            package.cancel();
            return 0;
        }
        if (n == 0)
            break;
        total += n;
        // Rounds up to whole blocks, so 13 bytes become 16. The gap is zeroed because the buffer
        // still holds bytes of the previous chunk.
        const qint64 padded = (n + qint64(BS) - 1) / qint64(BS) * qint64(BS);
        std::memset(chunk.data() + n, 0, std::size_t(padded - n));
        if (mode != PackagePlain)
            ok = TripleDes::encipher(dataKey, uc(chunk.constData()), uc(chunk.data()), std::size_t(padded));
        package.write(chunk.constData(), padded);
        // A short chunk is the end of the archive. One whose length is an exact multiple of the
        // chunk size ends at the zero count above instead, and an empty archive gives a package
        // without data blocks.
        if (n < ChunkSize)
            break;
    }
    if (!ok) {
        setError(error, tr("The download package could not be enciphered."));
        package.cancel();
        return 0;
    }
    // The length was written to the header before the data was read, so an archive that grew or
    // shrank meanwhile would contradict it.
    if (total != length) {
        setError(error, tr("The archive %1 changed while it was packed.").arg(archive.fileName()));
        package.cancel();
        return 0;
    }
    // The results of the single writes are not looked at in the loop; this is where a failure to
    // write the package is reported.
    if (!package.commit()) {
        setError(error, notWritten(package));
        return 0;
    }
    return 1;
}

int unpackProjectPackage(const char *packagePath, const char *archivePath,
                         const char *password, QString *error)
{
    if (!archivePath || !packagePath) {
        setError(error, tr("No archive or package file was named."));
        return 0;
    }
    WholeFile archive(QFile::decodeName(archivePath));
    return unpackProjectPackage(packagePath, archive, password, error);
}

int unpackProjectPackage(const char *packagePath, WholeFile &archive, const char *password, QString *error)
{
    if (!packagePath) {
        setError(error, tr("No archive or package file was named."));
        return 0;
    }
    PackageKeys keys;
    if (!loadKeys(&keys, error))
        return 0;

    QFile package(QFile::decodeName(packagePath));
    if (!package.open(QIODevice::ReadOnly)) {
        setError(error, filefaults::openFailureText(package.fileName(), package.errorString()));
        return 0;
    }
    if (!archive.open()) {
        setError(error, notWritten(archive));
        return 0;
    }

    char header[HeaderSize];
    const unsigned char *h = uc(header);
    // The length test must come first: the header array is not initialised, and a short file would
    // leave part of it unset for the comparisons after it.
    if (readFully(package, header, HeaderSize) != HeaderSize
            || std::memcmp(header, "ZQP", 3) != 0 || h[3] != 0 || h[4] != 0
            || h[6] != 0 || h[5] > PackageWithPassword) {
        setError(error, tr("The file %1 is not a valid download package.").arg(package.fileName()));
        archive.cancel();
        return 0;
    }
    const int mode = h[5];
    const qint64 length = qint64(le32(h + 7));

    unsigned char dataKey[KS];
    std::memcpy(dataKey, keys.packageKey, BS);
    // Points into the data key itself, so the password and the bytes recovered from the key block
    // land directly in the key used for the data.
    unsigned char *parts = dataKey + BS;
    std::memcpy(parts, keys.parts, PasswordKeyBytes);
    if (mode == PackageWithPassword)
        applyPassword(parts, password);

    const QString truncated = tr("The download package %1 is truncated.").arg(package.fileName());
    bool ok = true;
    if (mode != PackagePlain) {
        char keyBlock[KeyBlockSize];
        if (readFully(package, keyBlock, KeyBlockSize) != KeyBlockSize) {
            setError(error, truncated);
            archive.cancel();
            return 0;
        }
        unsigned char *kb = uc(keyBlock);
        for (std::size_t i = 0; i < BS; ++i)
            kb[i] ^= keys.packageKey[i];
        // Only the four fresh bytes are taken from the deciphered block. The other twelve come
        // from this side's settings and password, which therefore have to match those used for
        // packing.
        ok = TripleDes::decipher(keys.packageKey, kb, kb, KeyBlockSize);
        parts[6] = kb[6];
        parts[7] = kb[7];
        parts[8 + 6] = kb[8 + 6];
        parts[8 + 7] = kb[8 + 7];
    }

    QByteArray chunk(int(ChunkSize), '\0');
    qint64 remaining = length;
    while (ok && remaining > 0) {
        // Reads the padded size but keeps the real one: with 13 bytes remaining it asks for 16,
        // deciphers both blocks and writes 13. A length of zero skips the loop and gives an empty
        // archive.
        const qint64 want = std::min<qint64>(ChunkSize, (remaining + qint64(BS) - 1) / qint64(BS) * qint64(BS));
        const qint64 n = readFully(package, chunk.data(), want);
        if (n != want) {
            // A negative count is a read error with the system's reason; any other shortfall means
            // the package ended before the length its header promises.
            setError(error, n < 0 ? tr("The file %1 could not be read: %2").arg(package.fileName(), package.errorString())
                                  : truncated);
            archive.cancel();
            return 0;
        }
        if (mode != PackagePlain)
            ok = TripleDes::decipher(dataKey, uc(chunk.constData()), uc(chunk.data()), std::size_t(n));
        const qint64 keep = std::min(remaining, n);
        archive.write(chunk.constData(), keep);
        remaining -= keep;
    }
    if (!ok) {
        setError(error, tr("The download package could not be deciphered."));
        archive.cancel();
        return 0;
    }
    if (!archive.commit()) {
        setError(error, notWritten(archive));
        return 0;
    }
    return 1;
}
