// vrmsg dump: a message file's records as a listing, or back as PO files.
#include <cassert>
#include <cstdio>
#include <set>

#include "catalogue/crc_table.h"
#include "catalogue/plural_rule.h"
#include "catalogue/utf8.h"
#include "cli.h"
#include "catalogue/language_table.h"
#include "message_file_view.h"
#include "plural_table.h"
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
    "A language's plural rule and the further forms of its plural entries follow its texts\n"
    "(KEY[FORM]). Building the PO files that --po writes gives the same records again. Each\n"
    "has the file's Plural-Forms of its language, or where the file has none the one msginit\n"
    "writes, and a plural entry as many forms: the text of msgid in msgstr[0], the file's\n"
    "forms in the others, or the text of msgid_plural where the file has no form.\n"
    "Exit status: 0 on success, 1 on errors, 2 on bad usage.\n";

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void PrintText(StringKey key, const char* form, const std::u16string& text, const Template* source)
{
    std::printf("  %011llX%s ", (unsigned long long)key, form);
    auto at = source ? source->byKey.find(key) : std::map<StringKey, size_t>::const_iterator();
    if (source)
        std::printf("%s -> ", at != source->byKey.end() ? po::QuotedText(source->texts[at->second].text).c_str() : "?");
    std::printf("%s\n", po::QuotedText(Utf8(text)).c_str());
}

void PrintPlurals(const PluralView& plurals, const Template* source)
{
    std::printf("  plural rule: %s\n", plurals.rule.empty() ? "none (form 0 for 1, form 1 otherwise)" : plurals.rule.c_str());
    for (const auto& [key, forms] : plurals.forms)
        for (const auto& [form, text] : forms)
            PrintText(key, ("[" + std::to_string(form) + "]").c_str(), text, source);
}

void PrintListing(const FileView& view, const Template* source)
{
    for (const auto& [language, texts] : view.texts) {
        std::printf("%s\n", LanguageLabel(language).c_str());
        for (const auto& [key, text] : texts)
            PrintText(key, "", text, source);
        auto plurals = view.plurals.find(language);
        if (plurals != view.plurals.end())
            PrintPlurals(plurals->second, source);
    }
}

const std::u16string* TextOf(const std::map<StringKey, std::u16string>& texts, const std::string& source)
{
    static const CrcTable& table = KeyCrcTable;
    std::u16string wide;
    if (!po::Utf8ToUtf16String(source, wide))
        return nullptr;
    auto at = texts.find(StringKeyOf(table, wide.c_str()));
    return at == texts.end() ? nullptr : &at->second;
}

// The file's further forms of the entry whose singular is source; null when it has none.
const std::map<unsigned, std::u16string>* FormsOf(const PluralView* plurals, const std::string& source)
{
    static const CrcTable& table = KeyCrcTable;
    std::u16string wide;
    if (!plurals || !po::Utf8ToUtf16String(source, wide))
        return nullptr;
    auto at = plurals->forms.find(StringKeyOf(table, wide.c_str()));
    return at == plurals->forms.end() ? nullptr : &at->second;
}

// An entry of the template with the language's texts; false when the file has none for it. A
// plural entry gets the language's count of forms: msgstr[0] the text of msgid, the others the
// file's forms, or without them that of msgid_plural, which is what a library without plural
// forms shows for every number but one; a form the file does not hold is left empty.
bool Translated(const po::Entry& t, const std::map<StringKey, std::u16string>& texts, const PluralView* plurals,
                size_t forms, po::Entry& e)
{
    const std::u16string* one = TextOf(texts, t.source);
    const std::map<unsigned, std::u16string>* fileForms = t.sourcePlural ? FormsOf(plurals, t.source) : nullptr;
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
        e.translations.resize(forms);
    for (size_t form = 1; t.sourcePlural && other && !fileForms && form < forms; ++form)
        e.translations[form] = Utf8(*other);
    for (size_t form = 1; fileForms && form < forms; ++form) {
        auto at = fileForms->find(unsigned(form));
        e.translations[form] = at != fileForms->end() ? Utf8(at->second) : "";
    }
    return true;
}

// The language's Plural-Forms, the file's or as msginit would write it, and its count of forms.
std::string PluralFormsFor(const Language* known, const PluralView* plurals, size_t& forms)
{
    if (plurals && !plurals->rule.empty())
        return forms = plurals->ruleForms, plurals->rule;
    const char* field = known ? PluralFormsOf(*known) : "nplurals=2; plural=(n != 1);";
    PluralRule rule;
    std::string why;
    bool parsed = ParsePluralRule(field, rule, why);
    assert(parsed);
    forms = parsed ? size_t(rule.forms) : 2;
    return field;
}

// written: the texts of the language that went into the file.
std::string PoFileOf(LanguageId language, const std::map<StringKey, std::u16string>& texts, const PluralView* plurals,
                     const Template& source, size_t& written)
{
    const Language* known = LanguageOfId(language);
    po::HeaderFields fields;
    size_t forms = 0;
    fields.project = "vrmsg dump";
    fields.language = known ? GettextTag(*known) : "";
    fields.pluralForms = PluralFormsFor(known, plurals, forms);
    std::vector<po::Entry> entries = {po::MakeHeader(fields)};
    for (const po::Entry& t : source.entries) {
        po::Entry e;
        if (t.obsolete || po::IsHeader(t) || !Translated(t, texts, plurals, forms, e))
            continue;
        written += 1 + (t.sourcePlural && forms > 1 && TextOf(texts, *t.sourcePlural) && *t.sourcePlural != t.source);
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
        auto plurals = view.plurals.find(language);
        const PluralView* own = plurals != view.plurals.end() ? &plurals->second : nullptr;
        if (!WriteFileReplacing(path, PoFileOf(language, texts, own, source, written))) {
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
