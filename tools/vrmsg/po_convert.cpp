#include "po_convert.h"

#include <map>

#include "catalogue/platform.h"

namespace vr::po {

// The platform decoder gives U+FFFD for malformed input; a translation that wants U+FFFD itself
// is refused along with it, which costs nothing in practice.
bool Utf8ToUtf16String(const std::string& utf8, std::u16string& out)
{
    int units = platform::Utf8ToUtf16(utf8.c_str(), nullptr, 0);
    if (units <= 0)
        return false;
    out.assign(static_cast<size_t>(units), u'\0');
    if (platform::Utf8ToUtf16(utf8.c_str(), &out[0], units) != units)
        return false;
    out.pop_back();
    return out.find(u'\uFFFD') == std::u16string::npos;
}

static bool Usable(const std::string& source, const std::string& translation)
{
    return !source.empty() && !translation.empty() && source.find('\0') == std::string::npos &&
           translation.find('\0') == std::string::npos;
}

static void AddOne(const std::string& source, const std::string& translation, LanguageId language,
                   std::vector<MessageRecord>& records, std::vector<std::string>& warnings)
{
    MessageRecord record{language, {}, {}};
    if (!Utf8ToUtf16String(source, record.source) || !Utf8ToUtf16String(translation, record.translation)) {
        warnings.push_back("not UTF-8, passed over: " + source.substr(0, 60));
        return;
    }
    if (record.source.size() > 4095) {
        warnings.push_back("source text longer than 4095 characters, passed over: " + source.substr(0, 60));
        return;
    }
    records.push_back(std::move(record));
}

void AddRecords(const std::vector<Entry>& entries, LanguageId language,
                std::vector<MessageRecord>& records, std::vector<std::string>& warnings)
{
    std::map<std::string, std::string> seen;
    for (const Entry& e : entries) {
        if (HasFlag(e, "fuzzy") || e.obsolete || e.translations.empty())
            continue;
        for (size_t form = 0; form < 2; ++form) {
            const std::string& source = form == 0 ? e.source : e.sourcePlural.value_or("");
            if (form >= e.translations.size() || !Usable(source, e.translations[form]))
                continue;
            auto [at, added] = seen.emplace(source, e.translations[form]);
            if (!added && at->second != e.translations[form])
                warnings.push_back("two translations of one source text, the later counts: " +
                                   source.substr(0, 60));
            AddOne(source, e.translations[form], language, records, warnings);
        }
    }
}

} // namespace vr::po
