// What the library reads a message file from: a file on disk, never a device (COM1, CON, NUL:
// the system turns such names into \\.\ paths) or a pipe, whose reads may wait for ever.
// Implemented beside the catalogue's platform services (catalogue_platform.cpp), which open
// every message file through it, so that whatever links those has these too.
#pragma once

#include <windows.h>

namespace vr {

// The system's full form of path names a device or a pipe.
bool IsDevicePath(const wchar_t* path);

// A handle of path opened for reading (shared with writers), or INVALID_HANDLE_VALUE when it
// cannot be opened or is not a file on disk.
HANDLE OpenDiskFile(const wchar_t* path);

} // namespace vr
