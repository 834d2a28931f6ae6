// vrmsg check: what the library makes of a message file.
#include <cstdio>
#include <string>

#include "catalogue/message_writer.h"
#include "cli.h"
#include "message_file_view.h"
#include "qa_report.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg check [OPTION]... FILE.vr\n"
    "Read a message file as the library reads it and say what the library makes of it: its\n"
    "encoding, whether it is enciphered and deciphering gave records, its languages with\n"
    "their texts, the lines it passes over and why, and records that meet in one key.\n\n"
    "      --pass-phrase-file=FILE  the pass phrase of an enciphered file, on FILE's first line\n"
    "      --source=TEMPLATE.pot    check each translation against its source text, as warnings:\n"
    "{checks}\n"
    "      --no-qa=NAME,...         leave out these checks\n"
    "  -h, --help                   show this help\n\n"
    "Exit status: 0 when the library would load at least one language, 1 when it would load\n"
    "none, 2 on bad usage.\n";

std::string PluralSummary(const PluralView& plurals);

void PrintSummary(const std::string& path, const FileView& view, bool havePassPhrase)
{
    const LoadReport& r = view.report;
    if (r.bytesRead == 0)
        return (void)std::printf("%s: 0 bytes: the file is empty\n", path.c_str());
    // Without the right pass phrase the deciphered bytes tell nothing of the text's encoding.
    const char* encoding = r.enciphered && r.records == 0 ? "text of unknown encoding"
                           : r.utf16                      ? "UTF-16LE text"
                                                          : "UTF-8 text";
    std::printf("%s: %s, %s, %s, %s, %s\n", path.c_str(), Counted(r.bytesRead, "byte").c_str(),
                r.enciphered ? "enciphered" : "plain", encoding, Counted(size_t(r.records), "record").c_str(),
                Counted(size_t(r.languages), "language").c_str());
    if (r.byteOrderMark)
        std::printf("%s: the text begins with a byte-order mark, which the library passes over\n", path.c_str());
    if (r.enciphered && r.records == 0)
        std::printf("%s: deciphering gave no records: %s\n", path.c_str(),
                    havePassPhrase ? "the pass phrase is not the file's" : "give its pass phrase with --pass-phrase-file");
    for (const auto& [language, texts] : view.texts) {
        auto plurals = view.plurals.find(language);
        std::printf("  %s: %s%s\n", LanguageLabel(language).c_str(), Counted(texts.size(), "text").c_str(),
                    plurals == view.plurals.end() ? "" : PluralSummary(plurals->second).c_str());
    }
    if (r.languages > ListedLanguageCapacity)
        Diagnose(path, 0, "warning",
                 std::to_string(r.languages) + " languages, more than the " + std::to_string(ListedLanguageCapacity) +
                     " that the library's language list holds: it lists the current, the stored and the user's "
                     "language and the first others; the rest can be chosen by identifier only");
}

// ", 3 plural forms (nplurals=3; plural=...)", or that the language has forms but no rule.
std::string PluralSummary(const PluralView& plurals)
{
    size_t count = 0;
    for (const auto& entry : plurals.forms)
        count += entry.second.size();
    std::string rule = plurals.rule.empty() ? "no plural rule: form 0 for 1, form 1 otherwise" : plurals.rule;
    return ", " + Counted(count, "further plural form") + " (" + rule + ")";
}

// Forms that no n can choose, and forms of an entry whose singular has no text of its own, which
// the library answers for n but VrGetStr does not know.
void PrintPluralFindings(const std::string& path, const FileView& view)
{
    for (const auto& [language, plurals] : view.plurals)
        for (const auto& [key, forms] : plurals.forms) {
            unsigned highest = forms.rbegin()->first, count = plurals.rule.empty() ? 2 : plurals.ruleForms;
            if (highest >= count)
                std::printf("%s: %04X: the plural entry %011llX has form %u, but the rule has %u forms: it is never "
                            "shown\n", path.c_str(), language, (unsigned long long)key, highest, count);
            if (!view.texts.count(language) || !view.texts.at(language).count(key))
                std::printf("%s: %04X: the plural entry %011llX has no record of its singular text: form 0 is shown "
                            "untranslated\n", path.c_str(), language, (unsigned long long)key);
        }
}

void PrintLines(const std::string& path, const FileView& view)
{
    for (const PassedLine& p : view.passedOver)
        std::printf("%s:%zu: passed over: %s\n", path.c_str(), p.line, p.why.c_str());
    for (const KeyMeeting& m : view.meetings)
        std::printf("%s:%zu: the record of %04X with key %011llX meets the one on line %zu; the library keeps "
                    "this one's text\n", path.c_str(), m.laterLine, m.language, (unsigned long long)m.key, m.firstLine);
}

} // namespace

int RunCheck(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    qa::Selection checks;
    if (!ParseArguments(args, {{"--pass-phrase-file", true}, {"--source", true}, NoQaOption}, parsed, why) ||
        !ReadQaSelection(parsed, checks, why))
        return UsageError("check", why);
    if (parsed.help)
        return std::fputs(WithChecks(Help).c_str(), stdout), 0;
    if (parsed.operands.size() != 1)
        return UsageError("check", "one message file is needed");
    std::u16string passPhrase;
    bool havePassPhrase = parsed.options.count("--pass-phrase-file") > 0;
    if (havePassPhrase && !ReadPassPhrase(parsed.options["--pass-phrase-file"], passPhrase, why))
        return Diagnose(parsed.options["--pass-phrase-file"], 0, "error", why), 1;
    const std::string& path = parsed.operands[0];
    FileView view;
    if (!ViewMessageFile(path, passPhrase, view, why))
        return Diagnose(path, 0, "error", why), 1;
    PrintSummary(path, view, havePassPhrase);
    PrintLines(path, view);
    PrintPluralFindings(path, view);
    Template source;
    if (parsed.options.count("--source") && ReadTemplate(parsed.options["--source"], source))
        WarnMessageFile(path, view, source, checks);
    if (view.texts.empty())
        return std::printf("%s: the library would load no language from this file\n", path.c_str()), 1;
    return 0;
}

} // namespace vr::msg
