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
    "translation.\n\n"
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
    for (const auto& [language, texts] : view.texts)
        PrintLanguage(language, texts, source, o.count("--missing") > 0);
    return 0;
}

} // namespace vr::msg
