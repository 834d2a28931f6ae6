// The texts come from the library's own loading entry, one load per language, so that what is
// shown is what the DLL would show. Only the reasons for lines passed over come from a walk of
// the file's lines here: the library counts those lines but does not say why it passed them.
#include "message_file_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/file_cipher.h"
#include "catalogue/platform.h"
#include "cli.h"
#include "language_table.h"
#include "po_convert.h"

namespace vr::msg {

namespace {

// Record layout, in characters from the line's start: #define ULLLL_KKKKKKKKKKK "text"
constexpr std::size_t ShortestRecord = 28, LetterAt = 8, LanguageAt = 9, UnderscoreAt = 13, KeyAt = 14,
                      BlankAt = 25, OpeningQuoteAt = 26;

bool Load(Catalogue& catalogue, LanguageId language, const std::u16string& path, const std::u16string& passPhrase,
          LoadReport& report)
{
    return LoadMessageFile(catalogue, language, path.c_str(), passPhrase.c_str(), &report);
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

// The file's text as the library parses it: deciphered, then UTF-16.
std::u16string TextOf(std::string bytes, const LoadReport& report, const std::u16string& passPhrase)
{
    if (report.enciphered)
        ApplyFileCipher(passPhrase.c_str(), reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size());
    std::u16string text;
    if (report.utf16) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        return text.substr(0, text.find(u'\0'));
    }
    bytes = bytes.substr(0, bytes.find('\0'));
    int units = platform::Utf8ToUtf16(bytes.c_str(), nullptr, 0);
    text.assign(std::size_t(units > 0 ? units : 1), u'\0');
    platform::Utf8ToUtf16(bytes.c_str(), &text[0], units);
    text.pop_back();
    return text;
}

bool StartsWith(const char16_t* line, const char* prefix)
{
    for (; *prefix; ++line, ++prefix)
        if (*line != char16_t(*prefix))
            return false;
    return true;
}

const char* WhyNotARecord(const char16_t* line, std::size_t n)
{
    if (n < ShortestRecord)
        return "too short for a record";
    if (line[n - 1] != u'"')
        return "the line does not end with the closing quote (is something behind it?)";
    if (line[LetterAt] != u'U' && line[LetterAt] != u'L')
        return "the letter after \"#define \" is neither U nor L";
    if (line[UnderscoreAt] != u'_')
        return "no '_' between the language and the key";
    if (line[BlankAt] != u' ')
        return "no blank after the key";
    if (line[OpeningQuoteAt] != u'"')
        return "no opening quote after the blank";
    return nullptr;
}

uint64_t Hex(const char16_t* field, std::size_t digits)
{
    uint64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        char16_t c = field[i];
        int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (d < 0)
            return value;
        value = value * 16 + uint64_t(d);
    }
    return value;
}

void WalkLines(std::u16string text, FileView& view)
{
    std::map<std::pair<LanguageId, StringKey>, std::size_t> seen;
    std::size_t number = 1;
    char16_t* cursor = text.empty() ? nullptr : &text[0];
    char16_t* line = nullptr;
    for (std::size_t length = 0, breaks = 0; NextLine(cursor, line, length, breaks); number += breaks) {
        if (!StartsWith(line, "#define "))
            continue;
        if (const char* why = WhyNotARecord(line, length)) {
            view.passedOver.push_back({number, why});
            continue;
        }
        LanguageId language = LanguageId(Hex(line + LanguageAt, 4));
        StringKey key = Hex(line + KeyAt, 11);
        auto [at, added] = seen.emplace(std::make_pair(language, key), number);
        if (!added)
            view.meetings.push_back({language, key, at->second, number});
    }
}

} // namespace

bool ViewMessageFile(const std::string& path, const std::u16string& passPhrase, FileView& view, std::string& why)
{
    std::u16string path16;
    std::string bytes;
    if (!po::Utf8ToUtf16String(path, path16))
        return why = "the file's name is not UTF-8", false;
    if (!ReadWholeFile(path, bytes))
        return why = CannotRead(), false;
    Catalogue catalogue;
    Load(catalogue, 0, path16, passPhrase, view.report);
    if (!view.report.opened)
        return why = "cannot open the file", false;
    for (LanguageId language : LanguagesOf(catalogue)) {
        Catalogue one;
        LoadReport report;
        Load(one, language, path16, passPhrase, report);
        TakeTexts(one, view.texts[language]);
    }
    WalkLines(TextOf(std::move(bytes), view.report, passPhrase), view);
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
