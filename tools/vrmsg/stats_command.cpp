// vrmsg stats: per language, how many of the program's texts a message file translates.
#include <cstdio>

#include "catalogue/crc_table.h"
#include "cli.h"
#include "message_file_view.h"
#include "po_convert.h"
#include "po_writer.h"
#include "template_texts.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg stats --source=TEMPLATE.pot [OPTION]... FILE.vr\n"
    "Count, per language of a message file, the source texts of TEMPLATE that have a\n"
    "translation, and of its plural entries those that have every form the language's\n"
    "plural rule chooses among.\n\n"
    "      --source=TEMPLATE.pot    the program's texts\n"
    "      --missing                list the texts without a translation\n"
    "      --pass-phrase-file=FILE  the pass phrase of an enciphered file, on FILE's first line\n"
    "  -h, --help                   show this help\n\n"
    "Exit status: 0 on success, 1 on errors, 2 on bad usage.\n";

void PrintMissing(const SourceText& s)
{
    std::string where = s.entry->references.empty() ? "" : s.entry->references[0] + ": ";
    std::printf("    %s%s\n", where.c_str(), po::QuotedText(s.text).c_str());
}

// A language whose every text is its own source text is the program's own, as `vrmsg build
// --source-language` lists it with one such record: no translation of the template.
bool SourceLanguage(const std::map<StringKey, std::u16string>& texts, const Template& source)
{
    for (const auto& [key, text] : texts) {
        auto found = source.byKey.find(key);
        std::u16string wide;
        if (found == source.byKey.end() || !po::Utf8ToUtf16String(source.texts[found->second].text, wide) ||
            wide != text)
            return false;
    }
    return !texts.empty();
}

void PrintLanguage(LanguageId language, const std::map<StringKey, std::u16string>& texts, const Template& source,
                   bool missing)
{
    if (SourceLanguage(texts, source))
        return (void)std::printf("%s: the source language (%s, each its own source text)\n",
                                 LanguageLabel(language).c_str(), Counted(texts.size(), "text").c_str());
    size_t translated = 0;
    for (const auto& [key, index] : source.byKey)
        translated += texts.count(key);
    size_t total = source.texts.size();
    std::printf("%s: %zu of %s translated (%zu%%)\n", LanguageLabel(language).c_str(), translated,
                Counted(total, "text").c_str(), total ? translated * 100 / total : 100);
    if (!missing)
        return;
    static const CrcTable& table = KeyCrcTable;
    for (const SourceText& s : source.texts) {
        std::u16string wide;
        po::Utf8ToUtf16String(s.text, wide);
        if (!texts.count(StringKeyOf(table, wide.c_str())))
            PrintMissing(s);
    }
}

// Whether the singular's record and every further form of the language's rule are there.
bool AllForms(const po::Entry& entry, const std::map<StringKey, std::u16string>& texts, const PluralView* plurals)
{
    std::u16string wide;
    if (!po::Utf8ToUtf16String(entry.source, wide))
        return false;
    StringKey key = StringKeyOf(KeyCrcTable, wide.c_str());
    if (!texts.count(key))
        return false;
    auto forms = plurals ? plurals->forms.find(key) : std::map<StringKey, std::map<unsigned, std::u16string>>::const_iterator();
    unsigned count = plurals && plurals->ruleForms ? plurals->ruleForms : 2;
    for (unsigned form = 1; form < count; ++form)
        if (!plurals || forms == plurals->forms.end() || !forms->second.count(form))
            return false;
    return true;
}

void PrintPlurals(LanguageId language, const FileView& view, const Template& source)
{
    auto found = view.plurals.find(language);
    const PluralView* plurals = found != view.plurals.end() ? &found->second : nullptr;
    size_t entries = 0, complete = 0;
    for (const po::Entry& e : source.entries) {
        if (e.obsolete || !e.sourcePlural)
            continue;
        ++entries;
        complete += AllForms(e, view.texts.at(language), plurals) ? 1 : 0;
    }
    if (entries)
        std::printf("  plural entries with every form: %zu of %zu (%s)\n", complete, entries,
                    plurals && !plurals->rule.empty() ? plurals->rule.c_str() : "no plural rule");
}

} // namespace

int RunStats(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args, {{"--source", true}, {"--missing", false}, {"--pass-phrase-file", true}}, parsed, why))
        return UsageError("stats", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
    auto& o = parsed.options;
    if (parsed.operands.size() != 1 || !o.count("--source"))
        return UsageError("stats", "a message file and --source=TEMPLATE are needed");
    std::u16string passPhrase;
    if (o.count("--pass-phrase-file") && !ReadPassPhrase(o["--pass-phrase-file"], passPhrase, why))
        return Diagnose(o["--pass-phrase-file"], 0, "error", why), 1;
    Template source;
    if (!ReadTemplate(o["--source"], source))
        return 1;
    FileView view;
    if (!ViewMessageFile(parsed.operands[0], passPhrase, view, why))
        return Diagnose(parsed.operands[0], 0, "error", why), 1;
    for (const auto& [language, texts] : view.texts) {
        PrintLanguage(language, texts, source, o.count("--missing") > 0);
        if (!SourceLanguage(texts, source))
            PrintPlurals(language, view, source);
    }
    return 0;
}

} // namespace vr::msg
