// A message file as the library sees it, for check, dump and stats: what its loading entry
// reports, the languages with the texts each keeps, and the lines it passes over and why.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace vr::msg {

struct PassedLine {
    std::size_t line;
    std::string why;
};

// Two record lines of one language and one key: the library keeps the later text.
struct KeyMeeting {
    LanguageId language;
    StringKey key;
    std::size_t firstLine, laterLine;
};

// A language's plural rule and forms as the library keeps them.
struct PluralView {
    std::string rule;          // the Plural-Forms value of the line the library took; empty: none
    unsigned ruleForms = 0;    // its nplurals
    std::map<StringKey, std::map<unsigned, std::u16string>> forms;  // singular's key -> form -> text
};

struct FileView {
    LoadReport report;                                         // of a load with no current language
    std::map<LanguageId, std::map<StringKey, std::u16string>> texts;  // per language: key -> text kept
    std::vector<PassedLine> passedOver;
    std::vector<KeyMeeting> meetings;
    std::map<LanguageId, PluralView> plurals;  // the languages with a plural rule or forms
};

// Loads the file through the library's loading entry once per language it holds. False, with
// why, when it cannot be opened.
bool ViewMessageFile(const std::string& path, const std::u16string& passPhrase, FileView& view, std::string& why);

// "%04X" of a language, with the language's name when the table knows it.
std::string LanguageLabel(LanguageId language);

} // namespace vr::msg
