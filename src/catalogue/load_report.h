// What one load of a message file met, so that the library can tell a developer why nothing is
// translated. The loading entry fills it on every way out; nothing in the catalogue reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

struct LoadReport {
    bool opened = false;         // the file was found and could be opened
    std::size_t bytesRead = 0;
    bool enciphered = false;     // no "#define" in its first 64 KB: deciphered before parsing
    bool examined = false;       // its text was parsed: the catalogue holds what it yields
    bool utf16 = false;          // the text was UTF-16LE rather than UTF-8
    bool byteOrderMark = false;  // the text began with one, which was passed over
    int32_t records = 0;         // record lines, of every language
    int32_t recordsKept = 0;     // texts of the current language now in the MessageMap
    int32_t languages = 0;       // languages with a record in the file
    int32_t linesPassedOver = 0; // lines that begin like a record ("#define ") but are none
    std::size_t firstPassedOverLine = 0;  // its line number, counting from 1; 0 when none
};

// Told of every line that starts like a record, with the number the load gives it (from 1; CR
// LF, LF and a lone CR each end a line), so that a tool shows the lines as the library met them.
struct LineObserver {
    void* context = nullptr;
    void (*record)(void* context, std::size_t line, uint16_t language, uint64_t key) = nullptr;
    void (*passedOver)(void* context, std::size_t line, const char* why) = nullptr;
};

} // namespace vr
