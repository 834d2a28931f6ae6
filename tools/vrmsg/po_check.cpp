// Fuzzy and untranslated entries are not checked, as msgfmt does not check them; obsolete
// ones count only for duplicates.
#include "po_check.h"

#include <cctype>
#include <map>

#include "format_check.h"
#include "plural_forms.h"
#include "po_reader.h"

namespace vr::po {

namespace {

void Add(std::vector<Diagnostic>& out, int line, bool error, const std::string& what)
{
    out.push_back({line, error, what});
}

void CheckDuplicates(const std::vector<Entry>& entries, std::vector<Diagnostic>& out)
{
    std::map<std::pair<std::optional<std::string>, std::string>, int> first;
    for (const Entry& e : entries) {
        auto [at, added] = first.emplace(std::make_pair(e.context, e.source), e.line);
        if (!added)
            Add(out, e.line, true, "duplicate message definition; the first is on line " + std::to_string(at->second));
    }
}

const Entry* FindHeader(const std::vector<Entry>& entries)
{
    for (const Entry& e : entries)
        if (IsHeader(e))
            return &e;
    return nullptr;
}

bool IsUtf8Name(std::string charset)
{
    for (char& c : charset)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return charset == "UTF-8" || charset == "UTF8" || charset == "ASCII" || charset == "US-ASCII" || charset == "CHARSET";
}

// msgfmt --check wants a header entry with a text; the library wants UTF-8.
void CheckHeader(const std::vector<Entry>& entries, std::vector<Diagnostic>& out)
{
    const Entry* header = FindHeader(entries);
    std::string charset = HeaderCharset(entries);
    if (!header || header->translations.empty() || header->translations[0].empty())
        Add(out, header ? header->line : 1, true, "the file has no header entry (msgid \"\" with the fields "
                                                   "Content-Type, Language and, for plural entries, Plural-Forms)");
    else if (!charset.empty() && !IsUtf8Name(charset))
        Add(out, header->line, true, "the charset " + charset + " is not UTF-8; convert the file with msgconv --to-code=UTF-8");
}

bool BeginsWithNewline(const std::string& s) { return !s.empty() && s.front() == '\n'; }
bool EndsWithNewline(const std::string& s) { return !s.empty() && s.back() == '\n'; }

std::string TranslationName(const Entry& e, size_t form)
{
    return e.sourcePlural ? "msgstr[" + std::to_string(form) + "]" : "msgstr";
}

void CheckNewlinePair(const Entry& e, const std::string& text, const std::string& name, std::vector<Diagnostic>& out)
{
    if (BeginsWithNewline(e.source) != BeginsWithNewline(text))
        Add(out, e.line, true, "'msgid' and '" + name + "' entries do not both begin with '\\n'");
    if (EndsWithNewline(e.source) != EndsWithNewline(text))
        Add(out, e.line, true, "'msgid' and '" + name + "' entries do not both end with '\\n'");
}

void CheckNewlines(const Entry& e, std::vector<Diagnostic>& out)
{
    if (e.sourcePlural)
        CheckNewlinePair(e, *e.sourcePlural, "msgid_plural", out);
    for (size_t form = 0; form < e.translations.size(); ++form)
        CheckNewlinePair(e, e.translations[form], TranslationName(e, form), out);
}

void Add(std::vector<Diagnostic>& out, int line, const std::optional<FormatFinding>& finding)
{
    if (finding)
        Add(out, line, finding->error, finding->what);
}

// A plural form that stands for one number only may leave that number out.
void CheckCFormat(const Entry& e, FormatTrust trust, const CheckOptions& options,
                  const std::optional<PluralForms>& forms, std::vector<Diagnostic>& out)
{
    const std::string& source = e.sourcePlural ? *e.sourcePlural : e.source;
    for (size_t form = 0; form < e.translations.size(); ++form) {
        bool allowFewer = e.sourcePlural && forms && form < forms->count && !forms->severalValues[form];
        std::string name = TranslationName(e, form);
        FormatComparison how{trust, allowFewer, options.allowPositional, e.sourcePlural ? "msgid_plural" : "msgid",
                             name.c_str()};
        Add(out, e.line, CompareCFormats(source, e.translations[form], how));
    }
}

void CheckFormatMessage(const Entry& e, std::vector<Diagnostic>& out)
{
    for (size_t form = 0; form < e.translations.size(); ++form) {
        const std::string& source = form > 0 && e.sourcePlural ? *e.sourcePlural : e.source;
        Add(out, e.line, CompareFormatMessageInserts(source, e.translations[form]));
    }
}

// Every entry but a no-c-format one is checked for what can crash the program, whatever its
// flags: a translation reaches the program's printf whether or not a flag says it will. A
// text that reads as no printf format is taken for a FormatMessage text when it has inserts.
void CheckFormats(const Entry& e, const CheckOptions& options, const std::optional<PluralForms>& forms,
                  std::vector<Diagnostic>& out)
{
    if (HasFlag(e, "no-c-format"))
        return;
    const std::string& source = e.sourcePlural ? *e.sourcePlural : e.source;
    if (std::optional<FormatTrust> trust = CFormatTrust(source, HasFlag(e, "c-format")))
        CheckCFormat(e, *trust, options, forms, out);
    else if (HasFormatMessageInserts(e.source) || HasFormatMessageInserts(e.sourcePlural.value_or("")))
        CheckFormatMessage(e, out);
}

// Plural-Forms is needed once a translated entry has plural forms; then every such entry has
// exactly nplurals of them.
std::optional<PluralForms> CheckPluralForms(const std::vector<Entry>& entries, std::vector<Diagnostic>& out)
{
    const Entry* header = FindHeader(entries);
    for (const Entry& e : entries) {
        if (!e.sourcePlural || !IsTranslated(e))
            continue;
        std::string why;
        std::optional<PluralForms> forms =
            header ? ReadPluralForms(HeaderField(entries, "Plural-Forms"), why) : std::nullopt;
        if (!forms) {
            Add(out, header ? header->line : e.line, true, header ? why : "plural entries need a header with Plural-Forms");
            return std::nullopt;
        }
        for (const Entry& p : entries)
            if (p.sourcePlural && IsTranslated(p) && p.translations.size() != forms->count)
                Add(out, p.line, true, "nplurals = " + std::to_string(forms->count) + " in the header, but this entry has " +
                                           std::to_string(p.translations.size()) + " plural forms");
        return forms;
    }
    return std::nullopt;
}

} // namespace

bool IsTranslated(const Entry& entry)
{
    return !entry.obsolete && !IsHeader(entry) && !HasFlag(entry, "fuzzy") && !entry.translations.empty() &&
           !entry.translations[0].empty();
}

std::vector<Diagnostic> CheckEntries(const std::vector<Entry>& entries, const CheckOptions& options)
{
    std::vector<Diagnostic> out;
    CheckDuplicates(entries, out);
    CheckHeader(entries, out);
    std::optional<PluralForms> forms = CheckPluralForms(entries, out);
    for (const Entry& e : entries) {
        if (!IsTranslated(e))
            continue;
        CheckNewlines(e, out);
        CheckFormats(e, options, forms, out);
    }
    return out;
}

} // namespace vr::po
