// vrmsg extract: the texts of built programs (EXE and DLL, 32- or 64-bit) as a PO template,
// one entry per distinct text, since the library keys a translation by its source text alone.
// Entries come in the order their texts are first met (modules as given, resources in their
// directory's order, items in their template's), so that the same programs give the same file.
#include <cstdio>
#include <ctime>
#include <map>

#include "catalogue/crc_table.h"
#include "catalogue/record_format.h"
#include "catalogue/string_key.h"
#include "catalogue/utf8.h"
#include "cli.h"
#include "format_check.h"
#include "po_convert.h"
#include "po_writer.h"
#include "resource_texts.h"
#include "system_texts.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg extract -o TEMPLATE.pot [OPTION]... MODULE...\n"
    "Write the texts of programs (EXE or DLL, 32- or 64-bit) as a PO template: dialog captions\n"
    "and control texts, menu item texts at every depth and string-table strings, in every\n"
    "resource language the modules hold. Each entry's references name where the text stands:\n"
    "MODULE:DIALOG:NAME:LANGUAGE:{caption|CONTROL}, MODULE:MENU:NAME:LANGUAGE:ITEM (Pn.m for a\n"
    "popup by position), MODULE:STRINGTABLE:BLOCK:LANGUAGE:ID.\n"
    "Texts the library never translates are left out and counted: empty texts, texts that\n"
    "begin with the grave accent (`), texts holding \"(c) \" or \"(C) \".\n\n"
    "  -o, --output=FILE        the template to write\n"
    "      --project=NAME       the header's Project-Id-Version (default: the first module's name)\n"
    "      --with-system-texts  add the texts the program shows that no module holds: the\n"
    "                           buttons of its message boxes (OK, Cancel, &Retry, ...) and,\n"
    "                           with --languages, the names of its languages as its Language\n"
    "                           menu shows them, each with a comment that says where\n"
    "      --languages=LIST     the languages, comma-separated: PO header tags (de, pt_BR),\n"
    "                           Windows identifiers (0407) or PO files (po/de.po, by their\n"
    "                           header's Language); list the program's own language too\n"
    "  -h, --help               show this help\n\n"
    "Texts in source code, such as VrGetStr(L\"...\") calls, are found by\n"
    "'xgettext --keyword=VrGetStr'; 'msgcat' merges the two templates.\n"
    "Exit status: 0 when the template was written, 1 on errors, 2 on bad usage.\n";

const char LanguageMenuComment[] =
    "The library shows this menu item as its translation followed by \"/&Language\".";

struct Extraction {
    std::vector<po::Entry> entries;     // after the header
    std::map<std::string, size_t> byText;  // UTF-8 text -> index in entries
    std::map<StringKey, size_t> byKey;     // the key of each text -> index of the first in entries
    size_t leftOut = 0;
    int errors = 0;
};

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every reference ends in a part gettext does not read as a line number: msgcat and msgmerge
// would write "0409" back as "409". Control, string and menu identifiers carry no leading zeros.
std::string Reference(const std::string& module, const pe::ResourceText& t)
{
    return module + ":" + t.resource + ":" + (t.item.empty() ? "caption" : t.item);
}

// Texts that differ but meet in one key get one translation from the library: worth a word.
void CheckKey(Extraction& x, const std::string& path, const std::u16string& wide, const std::string& text)
{
    static const CrcTable& table = KeyCrcTable;
    auto [at, added] = x.byKey.emplace(StringKeyOf(table, wide.c_str()), x.entries.size() - 1);
    if (!added)
        Diagnose(path, 0, "warning", po::QuotedText(text) + " and " + po::QuotedText(x.entries[at->second].source) +
                                         " have one key (length and CRC-32): the library cannot tell them apart");
}

po::Entry& EntryFor(Extraction& x, const std::string& path, const std::u16string& wide, const std::string& text)
{
    auto [at, added] = x.byText.emplace(text, x.entries.size());
    if (added) {
        x.entries.emplace_back();
        x.entries.back().source = text;
        x.entries.back().translations = {""};
        // "100% done" reads as a format too ("% d"), but flagged it would bind its translators.
        if (po::CFormatTrust(text, false) == po::FormatTrust::Apparent)
            x.entries.back().flags.push_back("c-format");
        CheckKey(x, path, wide, text);
    }
    return x.entries[at->second];
}

void Add(Extraction& x, const std::string& path, const pe::ResourceText& t)
{
    std::string text, where = Reference(BaseName(path), t);
    if (!pe::Translated(t.text)) {
        ++x.leftOut;
        return;
    }
    if (!AppendUtf8(text, t.text)) {
        Diagnose(path, 0, "warning", where + ": the text holds a lone surrogate, which UTF-8 cannot carry; left out");
        return;
    }
    if (t.text.size() > LongestSourceText)
        Diagnose(path, 0, "warning", where + ": a text of " + std::to_string(t.text.size()) +
                                         " characters; the library translates none of " +
                                         std::to_string(LongestSourceText + 1) + " or more");
    po::Entry& e = EntryFor(x, path, t.text, text);
    e.references.push_back(where);
    bool menu = t.resource.compare(0, 5, "MENU:") == 0;
    if (menu && t.text == u"&Language" && e.extractedComments.empty())
        e.extractedComments.push_back(LanguageMenuComment);
}

// A text no module holds: a new entry without references, or a comment on the entry that a
// module gave it already.
void AddSystemText(Extraction& x, const SystemText& t)
{
    std::u16string wide;
    if (!po::Utf8ToUtf16String(t.text, wide))
        return;
    po::Entry& e = EntryFor(x, "vrmsg extract", wide, t.text);
    e.extractedComments.push_back(t.comment);
}

void AddSystemTexts(Extraction& x, const std::vector<const Language*>& languages)
{
    for (const SystemText& t : MessageBoxTexts())
        AddSystemText(x, t);
    for (const SystemText& t : LanguageNameTexts(languages))
        AddSystemText(x, t);
}

void ExtractModule(Extraction& x, const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        Diagnose(path, 0, "error", CannotRead());
        ++x.errors;
        return;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    pe::Module module = pe::ReadModule(data, bytes.size());
    pe::TextsResult texts = pe::ReadResourceTexts(module, data);
    if (!module.error.empty() || !texts.error.empty()) {
        Diagnose(path, 0, "error", module.error.empty() ? texts.error : module.error);
        ++x.errors;
        return;
    }
    for (const pe::ResourceText& t : texts.texts)
        Add(x, path, t);
}

std::string CreationDate()
{
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    if (const std::tm* utc = std::gmtime(&now))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M+0000", utc);
    return date;
}

} // namespace

int RunExtract(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args, {OutputOption, {"--output", true}, {"--project", true}, {"--with-system-texts", false},
                               {"--languages", true}},
                        parsed, why))
        return UsageError("extract", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
    auto& o = parsed.options;
    std::string output = o["--output"];
    if (output.empty() || parsed.operands.empty())
        return UsageError("extract", "an output file (-o) and at least one module are needed");
    bool systemTexts = o.count("--with-system-texts") > 0;
    if (o.count("--languages") && !systemTexts)
        return UsageError("extract", "--languages needs --with-system-texts");
    std::vector<const Language*> languages;
    if (o.count("--languages") && !ReadLanguageList(o["--languages"], languages, why))
        return Diagnose("vrmsg extract", 0, "error", why), 1;
    Extraction x;
    for (const std::string& path : parsed.operands)
        ExtractModule(x, path);
    if (x.errors)
        return 1;
    if (systemTexts)
        AddSystemTexts(x, languages);
    po::HeaderFields fields;
    fields.project = o.count("--project") ? o["--project"] : BaseName(parsed.operands[0]);
    fields.creationDate = CreationDate();
    x.entries.insert(x.entries.begin(), po::MakeHeader(fields));
    if (!WriteFileReplacing(output, po::WritePo(x.entries)))
        return Diagnose(output, 0, "error", CannotWrite()), 1;
    std::printf("%s: %s; %zu left out that the library never translates\n", output.c_str(),
                Counted(x.entries.size() - 1, "text").c_str(), x.leftOut);
    return 0;
}

} // namespace vr::msg
