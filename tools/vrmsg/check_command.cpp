// vrmsg check.
#include "cli.h"

namespace vr::msg {

int RunCheck(const Arguments&)
{
    return UsageError("check", "not yet available");
}

} // namespace vr::msg
