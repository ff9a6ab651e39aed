/*
 * Converts between byte strings and QString by trying encodings in a fixed order, each on the
 * whole text. ASCII passes straight through both ways; after it, decode tries UTF-8 before
 * GB18030, while encode tries GB2312 before UTF-8.
 */
#include "paneltext.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace paneltext {

namespace {

// Converts all of in with iconv; false when the conversion stops early.
bool convert(const char *to, const char *from, const std::string &in, std::string &out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    // Two GB2312 bytes get a buffer of 12; when they become three UTF-8 bytes, dstLeft is 9 and
    // the resize below keeps 3.
    out.assign(in.size() * 4 + 4, '\0');
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = &out[0];
    size_t dstLeft = out.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == size_t(-1) || srcLeft != 0)
        return false;
    out.resize(out.size() - dstLeft);
    return true;
}

bool isAscii(const std::string &bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

QString decode(const std::string &bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    // Stateless makes a sequence cut off at the end count as an error rather than wait for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return text;
    // GB18030 holds GB2312 and decodes every well-formed byte pair of it.
    std::string converted;
    if (convert("UTF-8", "GB18030", bytes, converted))
        return QString::fromUtf8(converted.data(), qsizetype(converted.size()));
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), size_t(utf8.size()));
    if (isAscii(bytes))
        return bytes;
    std::string gb;
    // A failed conversion drops the partial output in gb, so the result is wholly GB2312 or wholly
    // UTF-8.
    if (convert("GB2312", "UTF-8", bytes, gb))
        return gb;
    return bytes;
}

} // namespace paneltext
