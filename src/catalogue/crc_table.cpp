#include "catalogue/crc_table.h"

namespace vr {

// constexpr: the table is in the program's read-only data, with nothing left to run at start.
constexpr CrcTable KeyCrcTable = MakeCrcTable();

} // namespace vr
