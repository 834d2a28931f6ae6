// The heap bytes the C run-time hands out now: the measure of what the library keeps, for the
// tests that bound it and the benchmark that reports it.
#pragma once

#include <malloc.h>

#include <cstddef>

namespace vrtest {

inline std::size_t HeapInUse()
{
    _HEAPINFO entry = {};
    std::size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    return used;
}

} // namespace vrtest
