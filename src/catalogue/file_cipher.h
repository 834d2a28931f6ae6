// The cipher of enciphered message files: RC4 under the MD5 digest of the pass phrase's bytes,
// the keystream from its first byte on over the whole file. RC4 is its own inverse, so the
// one function serves the reader and the writer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

// The 16-byte file key: the digest of the pass phrase's multibyte conversion (wcstombs under
// the current locale), L bytes for a phrase of L characters. A null phrase counts as empty.
// False when memory ran out.
bool FileKeyOf(const char16_t* passPhrase, uint8_t key[16]);

// Applies the file keystream to bytes in place. The key and the cipher state are wiped on
// every way out. False, and the bytes untouched, when memory ran out.
bool ApplyFileCipher(const char16_t* passPhrase, uint8_t* bytes, std::size_t count);

} // namespace vr
