// UTF-16 to bytes: UTF-8 for writing message files and for handing paths to the native C
// library, UTF-16LE for writing message files.
#pragma once

#include <string>

namespace vr {

// Appends text as UTF-8. A lone surrogate has no UTF-8 form: false, with out partly extended.
bool AppendUtf8(std::string& out, std::u16string_view text);

// Appends text as UTF-16LE, two bytes a code unit, low byte first; every text has that form.
void AppendUtf16LE(std::string& out, std::u16string_view text);

} // namespace vr
