/*
 * Enciphers or deciphers a buffer with OpenSSL's triple DES in ECB mode. The two public functions
 * only choose the direction; run checks the length, feeds the data through one cipher context in
 * pieces and frees that context on success and failure alike.
 */
#include "tripledes.h"

#include <openssl/evp.h>

#include <climits>

namespace {

bool run(bool encrypt, const unsigned char *key, const unsigned char *in, unsigned char *out, std::size_t length)
{
    if (length % TripleDes::BlockSize != 0)
        return false;
    if (length == 0)
        return true;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    bool ok = EVP_CipherInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1
            && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    // The library takes int lengths: hand the data over in whole-block pieces.
    constexpr std::size_t maxPiece = (INT_MAX / TripleDes::BlockSize) * TripleDes::BlockSize;
    std::size_t done = 0;
    while (ok && done < length) {
        // With a 32-bit int a piece is at most 2147483640 bytes, the largest multiple of 8 that
        // fits.
        const std::size_t piece = (length - done) < maxPiece ? (length - done) : maxPiece;
        int written = 0;
        ok = EVP_CipherUpdate(ctx, out + done, &written, in + done, static_cast<int>(piece)) == 1
                && static_cast<std::size_t>(written) == piece;
        done += piece;
    }
    if (ok) {
        int tail = 0;
        unsigned char rest[TripleDes::BlockSize * 2];
        // Without padding each update gives back as many bytes as it takes, so a tail that is not
        // empty counts as failure.
        ok = EVP_CipherFinal_ex(ctx, rest, &tail) == 1 && tail == 0;
    }
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

} // namespace

namespace TripleDes {

bool encipher(const unsigned char *key, const unsigned char *in, unsigned char *out, std::size_t length)
{
    return run(true, key, in, out, length);
}

bool decipher(const unsigned char *key, const unsigned char *in, unsigned char *out, std::size_t length)
{
    return run(false, key, in, out, length);
}

} // namespace TripleDes
