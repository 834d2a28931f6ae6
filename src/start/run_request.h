// What vrrun hands the library it loads into a program that was not built for it: the request
// that _VrRun (ordinal 21) reads, laid out by vrrun in the program's memory. Both sides are of
// the same width (a vrrun of the other width hands over to its twin), so the pointers match.
// Plain data, no <windows.h>: vrrun and the library share this one definition.
#pragma once

#include <cstdint>

namespace vr {

constexpr uint32_t RunEntryOrdinal = 21;  // 20 is kept for the public header

// Flags of a request beyond VrInit's options word.
enum RunFlags : uint32_t {
    RunVerbose = 0x1,  // the library's diagnostic lines go to standard error too
    RunPseudo = 0x2,   // every text pseudo-translated as it passes, no message file needed
};

// _VrRun's result, which the stub stores where vrrun reads it; the stub's own failures come first.
enum RunStatus : uint32_t {
    RunStubNotRun = 0,
    RunLibraryNotLoaded = 1,
    RunEntryMissing = 2,
    RunRequestRefused = 3,  // a request of another size: the library is of another version
    RunStarted = 4,
};

struct RunRequest {
    uint32_t size;           // sizeof(RunRequest), checked by the library
    uint32_t options;        // VrInit's options word
    uint32_t startLanguage;  // 0: the library chooses, as VrInit does
    uint32_t flags;          // RunFlags
    const wchar_t* messageFile;  // null: as VrInit with no file
    const wchar_t* passPhrase;   // null: the library's default
    const wchar_t* recordFile;   // null: nothing recorded; else the template written at the end
};

} // namespace vr
