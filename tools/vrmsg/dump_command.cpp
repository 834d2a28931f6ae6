// vrmsg dump: a message file's records as a listing, or back as PO files.
#include <cstdio>
#include <set>

#include "catalogue/utf8.h"
#include "cli.h"
#include "language_table.h"
#include "message_file_view.h"
#include "po_convert.h"
#include "po_writer.h"
#include "template_texts.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg dump [OPTION]... FILE.vr\n"
    "List the records of a message file (language, key, text) as the library reads them.\n\n"
    "      --pass-phrase-file=FILE  the pass phrase of an enciphered file, on FILE's first line\n"
    "      --source=TEMPLATE.pot    map each key back to its source text in TEMPLATE\n"
    "      --po=DIR                 write one PO file per language into DIR (needs --source)\n"
    "  -h, --help                   show this help\n\n"
    "Building the PO files that --po writes gives the same records again.\n"
    "Exit status: 0 on success, 1 on errors, 2 on bad usage.\n";

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void PrintListing(const FileView& view, const Template* source)
{
    for (const auto& [language, texts] : view.texts) {
        std::printf("%s\n", LanguageLabel(language).c_str());
        for (const auto& [key, text] : texts) {
            std::printf("  %011llX ", (unsigned long long)key);
            auto at = source ? source->byKey.find(key) : std::map<StringKey, size_t>::const_iterator();
            if (source)
                std::printf("%s -> ", at != source->byKey.end() ? po::QuotedText(source->texts[at->second].text).c_str() : "?");
            std::printf("%s\n", po::QuotedText(Utf8(text)).c_str());
        }
    }
}

const std::u16string* TextOf(const std::map<StringKey, std::u16string>& texts, const std::string& source)
{
    static const CrcTable table = MakeCrcTable();
    std::u16string wide;
    if (!po::Utf8ToUtf16String(source, wide))
        return nullptr;
    auto at = texts.find(StringKeyOf(table, wide.c_str()));
    return at == texts.end() ? nullptr : &at->second;
}

// An entry of the template with the language's texts; false when the file has none for it. A
// plural entry keeps its two forms, which is all the library knows of plurals.
bool Translated(const po::Entry& t, const std::map<StringKey, std::u16string>& texts, po::Entry& e)
{
    const std::u16string* one = TextOf(texts, t.source);
    const std::u16string* other = t.sourcePlural ? TextOf(texts, *t.sourcePlural) : nullptr;
    if (!one)
        return false;
    e = t;
    e.flags.clear();
    for (const std::string& f : t.flags)
        if (f != "fuzzy")
            e.flags.push_back(f);
    e.translations = {Utf8(*one)};
    if (t.sourcePlural)
        e.translations.push_back(other ? Utf8(*other) : *t.sourcePlural);
    return true;
}

// written: the texts of the language that went into the file.
std::string PoFileOf(LanguageId language, const std::map<StringKey, std::u16string>& texts, const Template& source,
                     size_t& written)
{
    const Language* known = LanguageOfId(language);
    po::HeaderFields fields;
    fields.project = "vrmsg dump";
    fields.language = known ? GettextTag(*known) : "";
    fields.pluralForms = "nplurals=2; plural=(n != 1);";
    std::vector<po::Entry> entries = {po::MakeHeader(fields)};
    for (const po::Entry& t : source.entries) {
        po::Entry e;
        if (t.obsolete || po::IsHeader(t) || !Translated(t, texts, e))
            continue;
        written += 1 + (t.sourcePlural && TextOf(texts, *t.sourcePlural) && *t.sourcePlural != t.source);
        entries.push_back(std::move(e));
    }
    return po::WritePo(entries);
}

int WritePoFiles(const FileView& view, const Template& source, const std::string& dir)
{
    int errors = 0;
    for (const auto& [language, texts] : view.texts) {
        const Language* known = LanguageOfId(language);
        char id[8];
        std::snprintf(id, sizeof id, "%04X", language);
        std::string path = dir + "/" + (known ? GettextTag(*known) : std::string(id)) + ".po";
        size_t written = 0;
        if (!WriteFileReplacing(path, PoFileOf(language, texts, source, written))) {
            Diagnose(path, 0, "error", CannotWrite());
            ++errors;
            continue;
        }
        std::printf("%s: %s of %s\n", path.c_str(), Counted(written, "text").c_str(), LanguageLabel(language).c_str());
        if (written < texts.size())
            std::printf("%s: %zu texts have no source text in the template and are left out\n", path.c_str(),
                        texts.size() - written);
    }
    return errors ? 1 : 0;
}

} // namespace

int RunDump(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args, {{"--pass-phrase-file", true}, {"--source", true}, {"--po", true}}, parsed, why))
        return UsageError("dump", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
    auto& o = parsed.options;
    if (parsed.operands.size() != 1)
        return UsageError("dump", "one message file is needed");
    if (o.count("--po") && !o.count("--source"))
        return UsageError("dump", "--po needs --source: a PO entry needs its source text");
    std::u16string passPhrase;
    if (o.count("--pass-phrase-file") && !ReadPassPhrase(o["--pass-phrase-file"], passPhrase, why))
        return Diagnose(o["--pass-phrase-file"], 0, "error", why), 1;
    Template source;
    if (o.count("--source") && !ReadTemplate(o["--source"], source))
        return 1;
    FileView view;
    if (!ViewMessageFile(parsed.operands[0], passPhrase, view, why))
        return Diagnose(parsed.operands[0], 0, "error", why), 1;
    if (o.count("--po"))
        return WritePoFiles(view, source, o["--po"]);
    PrintListing(view, o.count("--source") ? &source : nullptr);
    return 0;
}

} // namespace vr::msg
