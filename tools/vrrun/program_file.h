// What vrrun must know of a program before it starts it: that it is a PE executable, and its
// width. Only the headers are read, each field checked against what was read.
#pragma once

#include <string>

namespace vr::run {

enum class Width { X86, X64 };

struct ProgramFile {
    Width width = Width::X86;
    std::wstring error;  // empty when the file is a program vrrun can start
};

ProgramFile ReadProgramFile(const std::wstring& path);

} // namespace vr::run
