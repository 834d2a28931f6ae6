#include "qa_report.h"

#include "catalogue/utf8.h"
#include "po_check.h"
#include "po_convert.h"
#include "po_writer.h"

namespace vr::msg {

namespace {

std::u16string Wide(const std::string& utf8)
{
    std::u16string out;
    po::Utf8ToUtf16String(utf8, out);
    return out;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

size_t Warn(const std::string& path, int line, const std::string& prefix, const std::string& source,
            const std::string& translation, const qa::Selection& selection)
{
    std::vector<qa::Warning> warnings = qa::CheckTranslation(Wide(source), Wide(translation), selection);
    for (const qa::Warning& w : warnings)
        Diagnose(path, line, "warning", prefix + w.check + ": " + po::QuotedText(source) + " -> " +
                                            po::QuotedText(translation) + ": " + w.what);
    return warnings.size();
}

const std::string* SourceOf(const Template& source, StringKey key)
{
    auto at = source.byKey.find(key);
    return at == source.byKey.end() ? nullptr : &source.texts[at->second].text;
}

// A language whose every text is its source text lists the program's own language
// (vrmsg build --source-language): it translates nothing to check.
bool ListsSourceLanguage(const std::map<StringKey, std::u16string>& texts, const Template& source)
{
    for (const auto& [key, text] : texts)
        if (const std::string* s = SourceOf(source, key); s && Wide(*s) != text)
            return false;
    return true;
}

std::string CheckLines()
{
    std::string help;
    for (const qa::Check& c : qa::Checks()) {
        std::string name = c.name;
        help += "        " + name + std::string(name.size() < 16 ? 16 - name.size() : 1, ' ') + c.summary + "\n";
    }
    return help;
}

} // namespace

bool ReadQaSelection(ParsedArguments& parsed, qa::Selection& selection, std::string& why)
{
    return !parsed.options.count("--no-qa") || qa::ParseOff(parsed.options["--no-qa"], selection, why);
}

size_t WarnEntries(const std::string& path, const std::vector<po::Entry>& entries, const qa::Selection& selection)
{
    size_t count = 0;
    for (const po::Entry& e : entries) {
        if (!po::IsTranslated(e))
            continue;
        for (size_t i = 0; i < e.translations.size(); ++i) {
            const std::string& source = i > 0 && e.sourcePlural ? *e.sourcePlural : e.source;
            count += Warn(path, e.line, "", source, e.translations[i], selection);
        }
    }
    return count;
}

size_t WarnMessageFile(const std::string& path, const FileView& view, const Template& source,
                       const qa::Selection& selection)
{
    size_t count = 0;
    for (const auto& [language, texts] : view.texts)
        if (!ListsSourceLanguage(texts, source))
            for (const auto& [key, text] : texts)
                if (const std::string* s = SourceOf(source, key))
                    count += Warn(path, 0, LanguageLabel(language) + ": ", *s, Narrow(text), selection);
    return count;
}

std::string WithChecks(const std::string& help)
{
    const std::string marker = "{checks}\n";
    size_t at = help.find(marker);
    return at == std::string::npos ? help : help.substr(0, at) + CheckLines() + help.substr(at + marker.size());
}

} // namespace vr::msg
