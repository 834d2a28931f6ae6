// Wiping secrets: key bytes, cipher states, pass-phrase bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

// Overwrites memory through volatile stores, which the compiler may not drop as dead.
inline void WipeBytes(void* bytes, std::size_t count)
{
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        p[i] = 0;
}

} // namespace vr
