// What one load of a message file met, so that the library can tell a developer why nothing is
// translated. The loading entry fills it on every way out; nothing in the catalogue reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

struct LoadReport {
    bool opened = false;         // the file was found and could be opened
    std::size_t bytesRead = 0;
    bool enciphered = false;     // no "#define" near its start: deciphered before parsing
    bool examined = false;       // its text was parsed: the catalogue holds what it yields
    bool utf16 = false;          // the text was UTF-16LE rather than UTF-8
    int32_t records = 0;         // record lines, of every language
    int32_t recordsKept = 0;     // texts of the current language now in the MessageMap
    int32_t languages = 0;       // languages with a record in the file
    int32_t linesPassedOver = 0; // lines that begin like a record ("#define ") but are none
    std::size_t firstPassedOverLine = 0;  // its line number, counting from 1; 0 when none
};

} // namespace vr
