// vrmsg stats.
#include "cli.h"

namespace vr::msg {

int RunStats(const Arguments&)
{
    return UsageError("stats", "not yet available");
}

} // namespace vr::msg
