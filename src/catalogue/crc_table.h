// The one CRC table of the library and the tools, made once, when the program is compiled.
#pragma once

#include "catalogue/string_key.h"

namespace vr {

extern const CrcTable KeyCrcTable;

} // namespace vr
