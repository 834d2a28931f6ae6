// The text checks (qa_checks.h) as vrmsg check and vrmsg build report them: warnings in the
// compiler's form, which never change a command's exit status.
#pragma once

#include <string>
#include <vector>

#include "cli.h"
#include "message_file_view.h"
#include "po_entry.h"
#include "qa_checks.h"
#include "template_texts.h"

namespace vr::msg {

// --no-qa=NAME,...: the checks to leave out.
const Option NoQaOption = {"--no-qa", true};

// The checks the command line asks for; false, with why, for an unknown name.
bool ReadQaSelection(ParsedArguments& parsed, qa::Selection& selection, std::string& why);

// "FILE:LINE: warning: CHECK: "source" -> "translation": what" for every translated entry.
size_t WarnEntries(const std::string& path, const std::vector<po::Entry>& entries, const qa::Selection& selection);

// The same for each language of a message file, its texts matched to the template's by key.
size_t WarnMessageFile(const std::string& path, const FileView& view, const Template& source,
                       const qa::Selection& selection);

// help with its line "{checks}" replaced by lines that name and describe each check.
std::string WithChecks(const std::string& help);

} // namespace vr::msg
