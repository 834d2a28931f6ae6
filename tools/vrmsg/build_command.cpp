// vrmsg build: PO files in, one message file out.
#include <cstdio>
#include <cstdlib>

#include "cli.h"
#include "po_convert.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg build -o OUTPUT [OPTION]... [LANGUAGE=]FILE.po...\n"
    "Make a message file of the translations in PO files.\n\n"
    "  -o, --output FILE          the message file to write\n"
    "      --pass-phrase-file F   encipher under the pass phrase on the first line of F\n"
    "      --utf16                write UTF-16LE text (enciphered files only)\n"
    "  -h, --help                 show this help\n\n"
    "LANGUAGE is a Windows language identifier of four hexadecimal digits, such as 0407.\n";

struct Input {
    LanguageId language;
    std::string path;
};

bool ParseInput(const std::string& arg, Input& input)
{
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    std::string digits = arg.substr(0, eq);
    char* end = nullptr;
    unsigned long language = std::strtoul(digits.c_str(), &end, 16);
    if (*end || language == 0 || language > 0xFFFF)
        return false;
    input = {static_cast<LanguageId>(language), arg.substr(eq + 1)};
    return true;
}

bool AddFile(const Input& input, std::vector<MessageRecord>& records)
{
    std::string text;
    if (!ReadWholeFile(input.path, text))
        return Diagnose(input.path, 0, "error", "cannot read the file"), false;
    po::ReadResult read = po::ReadPo(text);
    if (!read.error.empty())
        return Diagnose(input.path, 0, "error", read.error), false;
    std::vector<std::string> warnings;
    po::AddRecords(read.entries, input.language, records, warnings);
    for (const std::string& w : warnings)
        Diagnose(input.path, 0, "warning", w);
    return true;
}

} // namespace

int RunBuild(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args, {{"-o", true}, {"--output", true}, {"--pass-phrase-file", true}, {"--utf16", false}},
                        parsed, why))
        return UsageError("build", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
    std::string output = parsed.options.count("-o") ? parsed.options["-o"] : parsed.options["--output"];
    bool utf16 = parsed.options.count("--utf16") > 0;
    bool enciphered = parsed.options.count("--pass-phrase-file") > 0;
    if (output.empty() || parsed.operands.empty())
        return UsageError("build", "an output and at least one PO file are needed");
    if (utf16 && !enciphered)
        return UsageError("build", "--utf16 needs --pass-phrase-file: a plain message file is UTF-8");

    std::vector<MessageRecord> records;
    for (const std::string& operand : parsed.operands) {
        Input input;
        if (!ParseInput(operand, input))
            return UsageError("build", "cannot read the argument '" + operand + "'");
        if (!AddFile(input, records))
            return 1;
    }
    auto bytes = WriteMessageFile(records, utf16 ? TextEncoding::Utf16LE : TextEncoding::Utf8);
    if (!bytes)
        return Diagnose(output, 0, "error", "the records cannot be written as a message file"), 1;
    if (enciphered) {
        std::u16string passPhrase;
        if (!ReadPassPhrase(parsed.options["--pass-phrase-file"], passPhrase))
            return Diagnose(parsed.options["--pass-phrase-file"], 0, "error",
                            "cannot read a pass phrase of at most 259 printable ASCII characters"), 1;
        *bytes = EncipherMessageFile(std::move(*bytes), passPhrase);
    }
    if (!WriteFileReplacing(output, *bytes))
        return Diagnose(output, 0, "error", "cannot write the file"), 1;
    std::printf("vrmsg build: %zu records written to %s\n", records.size(), output.c_str());
    return 0;
}

} // namespace vr::msg
