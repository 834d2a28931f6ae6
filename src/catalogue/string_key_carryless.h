// String keys by the processor's carry-less multiply (PCLMULQDQ with SSE4.1 and SSSE3): the low
// bytes of sixteen code units gathered into one vector and folded into the CRC at a time. Only
// string_key.cpp calls it, after asking ProcessorHasCarryLess.
#pragma once

#include <cstdint>

namespace vr {

// Asks the processor (CPUID); false on processors of other families.
bool ProcessorHasCarryLess();

// The text's key (length and CRC-32 of its low bytes), as the table gives it; 0, which is the key
// of the empty text only, for a text this way does not take: one that ends within the first 16 units
// from the 16-byte boundary at or before it (at most 15 units), or one at an odd address. Reads nothing outside the 16-byte-aligned blocks that hold the text and its NUL.
uint64_t CarryLessKey(const char16_t* text);

} // namespace vr
