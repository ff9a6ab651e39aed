// Download packages as a panel hands them back on an upload: the package
// unwrapped into its archive, with no password or with one (first byte).
#include "fuzz_qt.h"
#include "fuzz_support.h"

#include "downloadprotection.h"


extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startQuietApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t which = fuzz::takeByte(data, size);
    const std::string package = fuzz::writeScratch("zqupdate.zqp", data, size);
    const std::string archive = fuzz::scratchDir() + "/zqupdate.tar.gz";
    static const char *const kPasswords[] = { nullptr, "", "secret", "0123456789abcdefXYZ" };
    QString error;
    unpackProjectPackage(package.c_str(), archive.c_str(), kPasswords[which % 4], &error);
    QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray password;
    unprotectPassword(text, &password, &error);
    return 0;
}
