#ifndef DOWNLOADPROTECTION_H
#define DOWNLOADPROTECTION_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>

class WholeFile;

// The download password in the project file and the download package ".zqp".
//
// The protected password text carries its own random keys, so any copy of the
// designer turns it back into the password: it keeps the password out of
// plain sight in the project file, it is not a secret store.
//
// A package is a 16-byte header ("ZQP", a zero word, the protection mode word,
// the archive length as a 32-bit little-endian number, five zero bytes), in
// modes 1 and 2 a 16-byte key block, then the archive in 8-byte blocks, in
// modes 1 and 2 enciphered with triple DES. The panel reads this format, so it
// must stay exactly as it is.

// Protection modes of a package.
enum DownloadPackageMode {
    PackagePlain = 0,
    PackageEnciphered = 1,
    PackageWithPassword = 2
};

// Longest download password (in bytes of its 8-bit form) that the project
// file can hold: its protected text must fit an area of 512 bytes.
constexpr int MaxDownloadPasswordLength = 319;

// Empty when the password can be stored and sent; otherwise a message for the
// user. Only ASCII characters are allowed, so that the password has the same
// bytes in the project file, in the package and in the upload dialog.
QString checkDownloadPassword(const QString &password);

// Turns an 8-bit password (its bytes up to the first zero byte) into the
// protected text of the attribute "downloadpwd". False, with a message, for a
// password longer than MaxDownloadPasswordLength or when no random bytes or
// no cipher are available.
bool protectPassword(const QByteArray &password, QByteArray *text, QString *error = nullptr);

// Turns a protected text back into the password. Characters outside the
// base64 alphabet are passed over; the text ends at its first "=" or zero
// byte. False, with a message, for a text that protectPassword cannot have
// written (too short, too long, or no terminating zero in the deciphered
// bytes); *password is then left unchanged.
bool unprotectPassword(const QByteArray &text, QByteArray *password, QString *error = nullptr);

// Wraps the archive into a package with the given mode (0, 1 or 2). In mode 2
// the password's first 16 bytes (of which bytes 6, 7, 14 and 15 are replaced
// by random bytes) take part in the data key; password may be null. Returns 1
// when the package was written, 0 otherwise (error says why); the package is
// written whole or not at all.
int packProjectPackage(const char *archivePath, const char *packagePath, int mode,
                       const char *password, QString *error = nullptr);
// The same into the package file `package` (not yet open: it is opened
// here, and committed on success).
int packProjectPackage(const char *archivePath, WholeFile &package, int mode, const char *password,
                       QString *error = nullptr);

// Turns a package back into the archive. Returns 0 (error says why, the
// archive file is not written) for a file that is not a package, for an unknown
// mode, or for a package shorter than its header says. The password is not
// checked: with a wrong one the result is 1 and the bytes written are not the
// archive; callers test the archive's own signature.
int unpackProjectPackage(const char *packagePath, const char *archivePath,
                         const char *password, QString *error = nullptr);
// The same into the archive file `archive` (not yet open).
int unpackProjectPackage(const char *packagePath, WholeFile &archive, const char *password,
                         QString *error = nullptr);

// The settings that hold the package key (48 hexadecimal digits, the three
// DES keys of the key that enciphers the key block) and the default key parts
// (32 hexadecimal digits, the second and third DES keys of a package's data
// key before the password and the random bytes go in). Unset keys take the
// suite's own values; every designer and panel of an installation must agree
// on them.
extern const char *const PackageKeySetting;
extern const char *const PackageKeyPartsSetting;

// Source of random bytes; by default the system's secure generator. Tests may
// install a fixed source to get reproducible output; null restores the default.
using DownloadRandomSource = void (*)(unsigned char *buffer, std::size_t length);
void setDownloadRandomSource(DownloadRandomSource source);

#endif // DOWNLOADPROTECTION_H
