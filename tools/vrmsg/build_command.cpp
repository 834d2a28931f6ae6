// vrmsg build: PO files in, one message file out. Every file is read and checked before
// anything is written, so that one run reports every error; the message file is written only
// when there is none.
#include <cctype>
#include <cstdio>
#include <set>

#include "catalogue/utf8.h"
#include "cli.h"
#include "catalogue/language_table.h"
#include "po_check.h"
#include "po_convert.h"
#include "po_reader.h"
#include "qa_report.h"

namespace vr::msg {

namespace {

using po::Diagnostic;

const char Help[] =
    "Usage: vrmsg build -o OUTPUT [OPTION]... [LANGUAGE=]FILE.po...\n"
    "Make a message file of the translations in PO files, after checking them as strictly\n"
    "as 'msgfmt --check' does and for what the library needs. With --source-language, no PO\n"
    "file is needed: the file then lists the program's own language alone.\n\n"
    "  -o, --output=FILE            the message file to write\n"
    "      --pass-phrase-file=FILE  encipher under the pass phrase on FILE's first line\n"
    "                               (printable ASCII, at most 259 characters)\n"
    "      --utf16                  write UTF-16LE text (enciphered files only)\n"
    "      --source-language=LANG   list the program's own language too, so that a user can\n"
    "                               always switch back to it\n"
    "      --statistics             count translated, fuzzy and untranslated entries per file\n"
    "      --allow-positional       take positional conversions (%1$d) in c-format texts, for a\n"
    "                               program that calls the _p printf functions (_printf_p)\n"
    "      --qa                     check each translation against its source text, as warnings:\n"
    "{checks}\n"
    "      --no-qa=NAME,...         leave out these checks\n"
    "  -h, --help                   show this help\n\n"
    "A PO file's language is its header's Language field (de, de_AT, pt_BR, sr@latin, ...)\n"
    "unless LANGUAGE gives it: a Windows language identifier of four hexadecimal digits, such\n"
    "as 0407. Fuzzy, obsolete and untranslated entries are left out.\n\n"
    "Stricter than msgfmt where a translation could crash the program: in every entry but a\n"
    "no-c-format one, a printf conversion of another kind than the source's (%d for %s, %s for\n"
    "%ls), one for an argument the source does not take, any %n, and a FormatMessage insert\n"
    "(%1!s!) the source does not have or of another kind are errors; positional conversions\n"
    "(%1$d) too, since the C run-time prints them as they stand. Fewer conversions than the\n"
    "source, in an entry not flagged c-format, are a warning.\n"
    "Exit status: 0 when the message file was written, 1 on errors, 2 on bad usage.\n";

const std::vector<Option> Options = {OutputOption, {"--output", true}, {"--pass-phrase-file", true}, {"--utf16", false},
                                     {"--source-language", true}, {"--statistics", false},
                                     {"--allow-positional", false}, {"--qa", false}, NoQaOption};

struct Input {
    const Language* given = nullptr;  // from LANGUAGE=, or null
    std::string path;
};

struct Build {
    std::vector<po::SourcedRecord> records;
    std::set<LanguageId> languages;
    bool statistics = false;
    po::CheckOptions checks;
    const qa::Selection* qa = nullptr;  // the text checks to make, none when null
    int errors = 0;
};

bool ParseInput(const std::string& operand, Input& input, std::string& why)
{
    size_t eq = operand.find('=');
    input.path = eq == std::string::npos ? operand : operand.substr(eq + 1);
    return eq == std::string::npos || (input.given = LanguageOfDigits(operand.substr(0, eq), why)) != nullptr;
}

int Report(Build& build, const std::string& file, const Diagnostic& d)
{
    Diagnose(file, d.line, d.error ? "error" : "warning", d.what);
    return build.errors += d.error ? 1 : 0;
}

// The header's Language decides unless an identifier is given; a disagreement is only a
// warning, since the identifier is what the user asked for. A bare language code agrees with
// every identifier of that language.
const Language* LanguageOf(Build& build, const Input& input, const std::vector<po::Entry>& entries)
{
    std::string field = po::HeaderField(entries, "Language");
    const Language* header = field.empty() ? nullptr : LanguageOfTag(field);
    if (!field.empty() && !header && !input.given)
        return Report(build, input.path, {0, true, "the header's Language '" + field + "' names no Windows language; "
                                                   "give one as 0407=" + input.path}), nullptr;
    if (!header && !input.given)
        return Report(build, input.path, {0, true, "the header names no Language; give one as 0407=" + input.path}), nullptr;
    if (!input.given)
        return header;
    if (!field.empty() && !header)
        Report(build, input.path, {0, false, "the header's Language '" + field + "' names no Windows language; "
                                             "the command line gives " + input.given->name});
    bool bare = field.find_first_of("_-@") == std::string::npos;
    if (header && header->id != input.given->id &&
        !(bare && PrimaryLanguage(header->id) == PrimaryLanguage(input.given->id)))
        Report(build, input.path, {0, false, "the header's Language '" + field + "' is " + header->name +
                                             ", but the command line gives " + input.given->name});
    return input.given;
}

void ReportAll(Build& build, const std::string& file, const std::vector<Diagnostic>& findings)
{
    for (const Diagnostic& d : findings)
        Report(build, file, d);
}

// The file's text is released once it is parsed: a very long translation is then held once
// as an entry and once in the message file.
bool ReadEntries(Build& build, const std::string& path, std::vector<po::Entry>& entries)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return Report(build, path, {0, true, CannotRead()}), false;
    po::ReadResult read = po::ReadPo(text);
    std::string().swap(text);
    if (read.error.error)
        return Report(build, path, read.error), false;
    entries = std::move(read.entries);
    return true;
}

void AddFile(Build& build, const Input& input)
{
    std::vector<po::Entry> entries;
    if (!ReadEntries(build, input.path, entries))
        return;
    const Language* language = LanguageOf(build, input, entries);
    if (language && !build.languages.insert(language->id).second)
        Report(build, input.path, {0, true, std::string("a second file of ") + language->name});
    ReportAll(build, input.path, po::CheckEntries(entries, build.checks));
    if (build.qa)
        WarnEntries(input.path, entries, *build.qa);
    if (build.statistics)
        std::fprintf(stderr, "%s: %s\n", input.path.c_str(), po::StatisticsText(po::CountEntries(entries)).c_str());
    if (!language)
        return;
    std::vector<Diagnostic> findings;
    po::TakeRecords(entries, language->id, input.path, build.records, findings);
    ReportAll(build, input.path, findings);
}

// The source language needs one record to be listed: the first text, translated to itself.
// Before any file has a translation (a project's first build) the text is the language's own
// English name, which a translation may give later like any other text.
bool AddSourceLanguage(Build& build, const Language& language)
{
    if (build.languages.count(language.id))
        return true;
    po::SourcedRecord first = {{language.id, {}, language.name}, "", 0};
    if (!build.records.empty())
        first = build.records.front();
    else
        po::Utf8ToUtf16String(language.name, first.record.source);
    first.record.language = language.id;
    std::string utf8;
    AppendUtf8(utf8, first.record.source);
    first.record.translation = utf8;
    build.records.push_back(std::move(first));
    return true;
}

// The records are moved, not copied: a very long translation is then held once as a record
// and once in the file's bytes.
std::optional<std::string> FileBytes(Build& build, bool utf16)
{
    std::vector<Utf8MessageRecord> records;
    std::vector<MessageRecord> wide;
    for (po::SourcedRecord& r : build.records) {
        if (!utf16) {
            records.push_back(std::move(r.record));
            continue;
        }
        wide.push_back({r.record.language, r.record.source, {}, r.record.kind, r.record.form});
        po::Utf8ToUtf16String(r.record.translation, wide.back().translation);
    }
    return utf16 ? WriteMessageFile(wide, TextEncoding::Utf16LE) : WriteUtf8MessageFile(records);
}


// What the command line asks for; Usage is 2 and why is set when it cannot be had.
struct Request {
    std::string output;
    bool utf16 = false, enciphered = false, statistics = false, allowPositional = false;
    const Language* source = nullptr;
    std::u16string passPhrase;
    std::vector<Input> inputs;
};

int ReadRequest(ParsedArguments& parsed, Request& r, std::string& why)
{
    auto& o = parsed.options;
    r.output = o["--output"];
    r.utf16 = o.count("--utf16") > 0;
    r.enciphered = o.count("--pass-phrase-file") > 0;
    r.statistics = o.count("--statistics") > 0;
    r.allowPositional = o.count("--allow-positional") > 0;
    if (r.output.empty() || (parsed.operands.empty() && !o.count("--source-language")))
        return why = "an output (-o FILE) and at least one PO file or --source-language are needed", 2;
    if (r.utf16 && !r.enciphered)
        return why = "--utf16 needs --pass-phrase-file: a plain message file is UTF-8", 2;
    if (o.count("--source-language") && !(r.source = LanguageOfDigits(o["--source-language"], why)))
        return 2;
    r.inputs.resize(parsed.operands.size());
    for (size_t i = 0; i < r.inputs.size(); ++i)
        if (!ParseInput(parsed.operands[i], r.inputs[i], why))
            return 2;
    if (r.enciphered && !ReadPassPhrase(o["--pass-phrase-file"], r.passPhrase, why))
        return why = o["--pass-phrase-file"] + ": error: " + why, 1;
    return 0;
}

// Every file read and checked, then the keys of all of them; the errors counted in build.
void ReadAll(Build& build, const Request& r)
{
    build.statistics = r.statistics;
    build.checks.allowPositional = r.allowPositional;
    for (const Input& input : r.inputs)
        AddFile(build, input);
    std::vector<std::string> keyErrors;
    po::CheckKeys(build.records, keyErrors);
    for (const std::string& e : keyErrors)
        std::fprintf(stderr, "%s\n", e.c_str());
    build.errors += int(keyErrors.size());
}

int Write(Build& build, const Request& r)
{
    std::optional<std::string> bytes = FileBytes(build, r.utf16);
    if (!bytes)
        return Diagnose(r.output, 0, "error", "the records cannot be written as a message file"), 1;
    if (r.enciphered)
        *bytes = EncipherMessageFile(std::move(*bytes), r.passPhrase);
    if (!WriteFileReplacing(r.output, *bytes))
        return Diagnose(r.output, 0, "error", CannotWrite()), 1;
    size_t languages = build.languages.size() + (r.source && !build.languages.count(r.source->id));
    size_t texts = 0, plurals = 0;
    for (const po::SourcedRecord& record : build.records)
        ++(record.record.kind == RecordKind::Text ? texts : plurals);
    std::printf("vrmsg build: %s%s of %s written to %s\n", Counted(texts, "record").c_str(),
                plurals ? (" and " + Counted(plurals, "plural line")).c_str() : "",
                Counted(languages, "language").c_str(), r.output.c_str());
    return 0;
}

} // namespace

int RunBuild(const Arguments& args)
{
    ParsedArguments parsed;
    Request request;
    std::string why;
    if (!ParseArguments(args, Options, parsed, why))
        return UsageError("build", why);
    qa::Selection checks;
    if (!ReadQaSelection(parsed, checks, why))
        return UsageError("build", why);
    if (parsed.help)
        return std::fputs(WithChecks(Help).c_str(), stdout), 0;
    if (int status = ReadRequest(parsed, request, why))
        return status == 2 ? UsageError("build", why) : (std::fprintf(stderr, "%s\n", why.c_str()), status);
    Build build;
    build.qa = parsed.options.count("--qa") ? &checks : nullptr;
    ReadAll(build, request);
    if (request.source && !AddSourceLanguage(build, *request.source))
        return 1;
    if (build.errors)
        return std::fprintf(stderr, "vrmsg build: %s; %s was not written\n", Counted(build.errors, "error").c_str(),
                            request.output.c_str()), 1;
    return Write(build, request);
}

} // namespace vr::msg
