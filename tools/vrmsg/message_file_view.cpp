// Everything comes from the library's own loading entry, so that what is shown is what the DLL
// would show: the texts from one load per language, the lines passed over (with the record
// test's reason) and the records that meet in one key from what the first load tells of its
// lines, numbered as the library numbers them.
#include "message_file_view.h"

#include <cstdio>

#include "cli.h"
#include "catalogue/language_table.h"
#include "po_convert.h"

namespace vr::msg {

namespace {

bool Load(Catalogue& catalogue, LanguageId language, const std::u16string& path, const std::u16string& passPhrase,
          LoadReport& report, const LineObserver* observer = nullptr)
{
    return LoadMessageFile(catalogue, language, path.c_str(), passPhrase.c_str(), &report, ReadChunkBytes, observer);
}

void TakeTexts(const Catalogue& catalogue, std::map<StringKey, std::u16string>& texts)
{
    MessageMap::Position at = catalogue.messages.FirstPosition();
    while (const MessageMap::Node* node = catalogue.messages.NextEntry(at))
        texts[node->key] = node->value;
}

std::vector<LanguageId> LanguagesOf(const Catalogue& catalogue)
{
    std::vector<LanguageId> languages;
    LanguageMap::Position at = catalogue.languages.FirstPosition();
    while (const LanguageMap::Node* node = catalogue.languages.NextEntry(at))
        languages.push_back(node->key);
    return languages;
}

// What the load tells of each line that starts like a record, gathered into the view.
struct Lines {
    FileView& view;
    std::map<std::pair<LanguageId, StringKey>, std::size_t> seen;  // a key's first record line
};

void SeeRecord(void* context, std::size_t line, uint16_t language, uint64_t key)
{
    auto& lines = *static_cast<Lines*>(context);
    auto [at, added] = lines.seen.emplace(std::make_pair(language, key), line);
    if (!added)
        lines.view.meetings.push_back({language, key, at->second, line});
}

void SeePassedOver(void* context, std::size_t line, const char* why)
{
    static_cast<Lines*>(context)->view.passedOver.push_back({line, why});
}

// The rule and the forms the library keeps of the language.
void TakePlurals(const Catalogue& catalogue, LanguageId language, FileView& view)
{
    if (catalogue.pluralRule.forms == 0 && catalogue.pluralForms.Count() == 0)
        return;
    PluralView& plurals = view.plurals[language];
    plurals.rule = catalogue.pluralRuleText;
    plurals.ruleForms = unsigned(catalogue.pluralRule.forms);
    MessageMap::Position at = catalogue.pluralForms.FirstPosition();
    while (const MessageMap::Node* node = catalogue.pluralForms.NextEntry(at))
        plurals.forms[SingularKeyOf(node->key)][FormOf(node->key)] = node->value;
}

// The load with no current language, which fills the view's report, lines and meetings.
void LoadWithLines(Catalogue& catalogue, const std::u16string& path, const std::u16string& passPhrase, FileView& view)
{
    Lines lines{view, {}};
    LineObserver observer;
    observer.context = &lines;
    observer.record = SeeRecord;
    observer.passedOver = SeePassedOver;
    Load(catalogue, 0, path, passPhrase, view.report, &observer);
}

} // namespace

bool ViewMessageFile(const std::string& path, const std::u16string& passPhrase, FileView& view, std::string& why)
{
    std::u16string path16;
    std::string bytes;  // read once to tell a file that cannot be read, with the reason, apart
    if (!po::Utf8ToUtf16String(path, path16))
        return why = "the file's name is not UTF-8", false;
    if (!ReadWholeFile(path, bytes))
        return why = CannotRead(), false;
    Catalogue catalogue;
    LoadWithLines(catalogue, path16, passPhrase, view);
    if (!view.report.opened)
        return why = "cannot open the file", false;
    for (LanguageId language : LanguagesOf(catalogue)) {
        Catalogue one;
        LoadReport report;
        Load(one, language, path16, passPhrase, report);
        TakeTexts(one, view.texts[language]);
        TakePlurals(one, language, view);
    }
    return true;
}

std::string LanguageLabel(LanguageId language)
{
    char id[8];
    std::snprintf(id, sizeof id, "%04X", language);
    const Language* known = LanguageOfId(language);
    return known ? std::string(id) + " " + known->name : std::string(id) + " (no language Windows knows)";
}

} // namespace vr::msg
