// The subcommands of vrmsg. Each takes the arguments after its name and returns the exit
// status: 0 when it did its work, 1 on errors in the input, 2 on bad usage.
#pragma once

#include <string>
#include <vector>

namespace vr::msg {

using Arguments = std::vector<std::string>;

int RunBuild(const Arguments& args);
int RunCheck(const Arguments& args);
int RunDump(const Arguments& args);
int RunStats(const Arguments& args);
int RunExtract(const Arguments& args);
int RunPseudo(const Arguments& args);
int RunPreview(const Arguments& args);

} // namespace vr::msg
