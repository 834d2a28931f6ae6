// vrmsg dump.
#include "cli.h"

namespace vr::msg {

int RunDump(const Arguments&)
{
    return UsageError("dump", "not yet available");
}

} // namespace vr::msg
