// Telling a developer what the library met: a missing message file, a wrong pass phrase, a start
// language the file lacks, where string loading was redirected, whether the hook is in place.
// Each report is one line through OutputDebugStringW, which debuggers and log viewers show,
// beginning "vrRTLu: ". No export or result changes, and the pass phrase is never written.
#pragma once

#include "catalogue/load_report.h"

namespace vr {

// One line: "vrRTLu: " and the formatted text, cut to what the line buffer holds.
void Diagnose(const wchar_t* format, ...);

// The line for a load of the message file at `path`, from what the load reported.
void DiagnoseLoad(const wchar_t* path, const LoadReport& report, bool defaultPassPhrase);

// "s" behind a count other than 1, for the lines' nouns.
const wchar_t* PluralEnding(long long count);

// An address as the lines show it: 0x and hexadecimal digits.
unsigned long long AddressValue(const void* address);

// The report VrDebug writes: the library's version, the file's form, counts and the current
// language, cut to the DebugReportCapacity characters a host's buffer holds. Gives the version.
constexpr int DebugReportCapacity = 141;
int WriteDebugReport(wchar_t* report, int* isUtf8);

} // namespace vr
