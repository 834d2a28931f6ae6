// The work of vrmsg preview once its command line is read (Windows only).
#pragma once

#include "cli.h"

namespace vr::preview {

int Run(msg::ParsedArguments& parsed);

} // namespace vr::preview
