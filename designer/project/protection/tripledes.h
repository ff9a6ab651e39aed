#ifndef TRIPLEDES_H
#define TRIPLEDES_H

#include <cstddef>

// Triple DES with three independent 8-byte keys (encipher with the first,
// decipher with the second, encipher with the third), every 8-byte block on
// its own (electronic codebook mode, no chaining, no padding). Parity bits of
// the keys are ignored.
namespace TripleDes {

constexpr std::size_t BlockSize = 8;
constexpr std::size_t KeySize = 24;

// Both work on `length` bytes, which must be a multiple of BlockSize; `in`
// and `out` may be the same buffer. False only when the cipher library fails
// or the length is not a whole number of blocks.
bool encipher(const unsigned char *key, const unsigned char *in, unsigned char *out, std::size_t length);
bool decipher(const unsigned char *key, const unsigned char *in, unsigned char *out, std::size_t length);

} // namespace TripleDes

#endif // TRIPLEDES_H
