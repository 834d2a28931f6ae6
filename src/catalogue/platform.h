// The few platform services the catalogue needs. The DLL implements them with the Win32 and
// C run-time calls (src/runtime/catalogue_platform.cpp); the native build has its own, for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vr::platform {

// Opens a file for reading as bytes ("rb"); null on failure.
std::FILE* OpenForReading(const char16_t* path);

// UTF-8 text up to its NUL into UTF-16 in the manner of MultiByteToWideChar(CP_UTF8, 0, text,
// -1, out, capacity): with a null out, the number of code units needed including the NUL;
// otherwise the number written including the NUL, or 0 when it does not fit or fails.
int Utf8ToUtf16(const char* text, char16_t* out, int capacity);

// The C run-time's wide-to-multibyte conversion (wcstombs) under the current locale, at most
// max bytes; returns the number of bytes written, or (size_t)-1.
std::size_t PassPhraseToBytes(const char16_t* passPhrase, char* out, std::size_t max);

// 64 bits that another process cannot foresee, asked for once per process: the seed of the
// catalogue's key index.
uint64_t RandomSeed();

// Lets another thread run: a switch waits for lookups to end.
void YieldThread();

} // namespace vr::platform
