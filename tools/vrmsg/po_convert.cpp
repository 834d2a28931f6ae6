#include "catalogue/crc_table.h"
#include "po_convert.h"

#include "catalogue/platform.h"
#include "catalogue/plural_rule.h"
#include "catalogue/record_format.h"
#include "catalogue/utf8.h"
#include "po_check.h"
#include "po_reader.h"

namespace vr::po {

namespace {

std::string Shown(const std::string& text)
{
    std::string shown = text.substr(0, 60);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return "\"" + shown + (text.size() > 60 ? "...\"" : "\"");
}

struct Taking {
    LanguageId language;
    const std::string& file;
    std::vector<SourcedRecord>& records;
    std::vector<Diagnostic>& findings;
    std::map<std::string, size_t> seen;  // source text -> its record
};

// Entries with contexts, and a plural text that is another entry's msgid, meet in one key.
bool IsNew(Taking& t, const std::string& source, const std::string& translation, int line)
{
    auto [at, added] = t.seen.emplace(source, t.records.size());
    if (added)
        return true;
    const SourcedRecord& earlier = t.records[at->second];
    if (earlier.record.translation != translation)
        t.findings.push_back({line, true, "the source text " + Shown(source) + " has another translation on line " +
                                              std::to_string(earlier.line) +
                                              "; the library looks texts up by the text alone, whatever their msgctxt"});
    return false;
}

// Whether the text became a record.
bool TakeOne(Taking& t, const std::string& source, std::string& translation, int line)
{
    if (source.find('\0') != std::string::npos || translation.find('\0') != std::string::npos)
        return t.findings.push_back({line, false, "the text " + Shown(source) + " holds \\0, which no record can carry; passed over"}), false;
    std::u16string source16;
    if (!Utf8ToUtf16String(source, source16) || !IsUtf8(translation))
        return t.findings.push_back({line, true, "the text " + Shown(source) + " is not UTF-8"}), false;
    if (source16.size() > LongestSourceText)
        return t.findings.push_back({line, false, "the source text " + Shown(source) + " has " + std::to_string(source16.size()) +
                                                      " characters; a record takes at most " + std::to_string(LongestSourceText) + "; passed over"}), false;
    if (!IsNew(t, source, translation, line))
        return false;
    t.records.push_back({{t.language, std::move(source16), std::move(translation)}, t.file, line});
    return true;
}

// Every form but the first as a plural form of the singular's record, which the last record
// is; a form left empty stays empty, as ngettext gives it from a .mo file.
void TakeForms(Taking& t, Entry& e)
{
    const std::u16string singular = t.records.back().record.source;
    for (size_t form = 1; form < e.translations.size() && form <= LastPluralForm; ++form) {
        const std::string& text = e.translations[form];
        if (text.find('\0') != std::string::npos || !IsUtf8(text))
            continue;
        Utf8MessageRecord record{t.language, singular, text, RecordKind::PluralForm, unsigned(form)};
        t.records.push_back({std::move(record), t.file, e.line});
    }
}

// The language's plural rule, when the header's Plural-Forms is one (CheckEntries has said
// why when it is not).
void TakeRule(Taking& t, const std::vector<Entry>& entries)
{
    std::string field = HeaderField(entries, "Plural-Forms"), why;
    PluralRule rule;
    if (!ParsePluralRule(field, rule, why))
        return;
    Utf8MessageRecord record{t.language, u"", field, RecordKind::PluralRule, 0};
    t.records.push_back({std::move(record), t.file, 0});
}

} // namespace

bool Utf8ToUtf16String(const std::string& utf8, std::u16string& out)
{
    if (!IsUtf8(utf8))
        return false;
    int units = platform::Utf8ToUtf16(utf8.c_str(), nullptr, 0);
    if (units <= 0)
        return false;
    out.assign(static_cast<size_t>(units), u'\0');
    if (platform::Utf8ToUtf16(utf8.c_str(), &out[0], units) != units)
        return false;
    out.pop_back();
    return true;
}

Counts CountEntries(const std::vector<Entry>& entries)
{
    Counts c;
    for (const Entry& e : entries) {
        if (e.obsolete || IsHeader(e))
            continue;
        bool empty = e.translations.empty() || e.translations[0].empty();
        ++(HasFlag(e, "fuzzy") && !empty ? c.fuzzy : empty ? c.untranslated : c.translated);
    }
    return c;
}

std::string StatisticsText(const Counts& c)
{
    std::string text = std::to_string(c.translated) + (c.translated == 1 ? " translated message" : " translated messages");
    if (c.fuzzy)
        text += ", " + std::to_string(c.fuzzy) + (c.fuzzy == 1 ? " fuzzy translation" : " fuzzy translations");
    if (c.untranslated)
        text += ", " + std::to_string(c.untranslated) + (c.untranslated == 1 ? " untranslated message" : " untranslated messages");
    return text + ".";
}

void TakeRecords(std::vector<Entry>& entries, LanguageId language, const std::string& file,
                 std::vector<SourcedRecord>& records, std::vector<Diagnostic>& findings)
{
    Taking t{language, file, records, findings, {}};
    bool plural = false;
    for (Entry& e : entries) {
        if (!IsTranslated(e))
            continue;
        bool taken = TakeOne(t, e.source, e.translations[0], e.line);
        if (taken && e.sourcePlural)
            TakeForms(t, e);
        // The plural text's own record: what VrGetStr gives for it, and the plural for a
        // library that reads no plural forms.
        if (e.sourcePlural && e.translations.size() > 1 && !e.translations[1].empty())
            TakeOne(t, *e.sourcePlural, e.translations[1], e.line);
        plural = plural || e.sourcePlural;
    }
    if (plural)
        TakeRule(t, entries);
}

void CheckKeys(const std::vector<SourcedRecord>& records, std::vector<std::string>& errors)
{
    static const CrcTable& table = KeyCrcTable;
    std::map<StringKey, const SourcedRecord*> first;
    for (const SourcedRecord& r : records) {
        if (r.record.kind != RecordKind::Text)
            continue;
        auto [at, added] = first.emplace(StringKeyOf(table, r.record.source.c_str()), &r);
        if (!added && at->second->record.source != r.record.source)
            errors.push_back(r.file + ":" + std::to_string(r.line) + ": error: this source text and the one at " +
                             at->second->file + ":" + std::to_string(at->second->line) +
                             " have one key (length and CRC-32); the library cannot tell them apart");
    }
}

} // namespace vr::po
