#include "system_texts.h"

#include "cli.h"
#include "po_reader.h"

namespace vr::msg {

namespace {

// The buttons of the platform's message box (its MSGBOX dialog), as the library sees them when
// it translates the box's controls on WM_INITDIALOG; "&Close" is Windows' own besides.
const char* const MessageBoxButtons[] = {"OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes",
                                         "&No", "&Close", "Help", "&Try Again", "&Continue"};

const char MessageBoxComment[] =
    "A button of the message boxes the program shows (MessageBox); the library translates it as the box opens.";

// The names the platform gives (LOCALE_SENGLANGUAGE) where they are not the language table's
// name without its region: a script in parentheses, or another name altogether.
struct Name {
    uint16_t id;
    const char* name;
};

const Name OtherNames[] = {
    {0x0484, "Swiss German"},
    {0x042C, "Azerbaijani (Latin)"},
    {0x082C, "Azerbaijani (Cyrillic)"},
    {0x141A, "Bosnian (Latin)"},
    {0x201A, "Bosnian (Cyrillic)"},
    {0x0803, "Catalan"},
    {0x0492, "Central Kurdish (Arabic)"},
    {0x045C, "Cherokee (Cherokee)"},
    {0x0804, "Chinese (Simplified)"},
    {0x0404, "Chinese (Traditional)"},
    {0x0C04, "Chinese (Traditional)"},
    {0x1004, "Chinese (Simplified)"},
    {0x1404, "Chinese (Traditional)"},
    {0x048C, "Persian"},
    {0x0462, "Western Frisian"},
    {0x0467, "Fula (Latin)"},
    {0x0867, "Fula (Latin)"},
    {0x046F, "Kalaallisut"},
    {0x0468, "Hausa (Latin)"},
    {0x045D, "Inuktitut (Unified Canadian Aboriginal Syllabics)"},
    {0x085D, "Inuktitut (Latin)"},
    {0x0434, "Xhosa"},
    {0x0435, "Zulu"},
    {0x0460, "Kashmiri (Arabic)"},
    {0x0486, "Kʼicheʼ (Latin)"},
    {0x0441, "Swahili"},
    {0x0458, "Manipuri (Bangla)"},
    {0x0481, "Māori"},
    {0x047A, "Mapuche"},
    {0x0850, "Mongolian (Mongolian)"},
    {0x0C50, "Mongolian (Mongolian)"},
    {0x0414, "Norwegian Bokmål"},
    {0x0814, "Norwegian Nynorsk"},
    {0x0446, "Punjabi (Gurmukhi)"},
    {0x0846, "Punjabi (Arabic)"},
    {0x0485, "Yakut"},
    {0x243B, "Inari Sami"},
    {0x103B, "Lule Sami"},
    {0x143B, "Lule Sami"},
    {0x043B, "Northern Sami"},
    {0x083B, "Northern Sami"},
    {0x0C3B, "Northern Sami"},
    {0x203B, "Skolt Sami"},
    {0x183B, "Southern Sami"},
    {0x1C3B, "Southern Sami"},
    {0x281A, "Serbian (Cyrillic)"},
    {0x241A, "Serbian (Latin)"},
    {0x1C1A, "Serbian (Cyrillic)"},
    {0x181A, "Serbian (Latin)"},
    {0x301A, "Serbian (Cyrillic)"},
    {0x2C1A, "Serbian (Latin)"},
    {0x046C, "Northern Sotho"},
    {0x0430, "Southern Sotho"},
    {0x0432, "Tswana"},
    {0x0832, "Tswana"},
    {0x0459, "Sindhi (Devanagari)"},
    {0x0859, "Sindhi (Arabic)"},
    {0x0428, "Tajik (Cyrillic)"},
    {0x085F, "Central Atlas Tamazight (Latin)"},
    {0x0443, "Uzbek (Latin)"},
    {0x0843, "Uzbek (Cyrillic)"},
    {0x0478, "Sichuan Yi"},
};

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The language of a PO file's header; null, with why, when it cannot be read or names none.
const Language* LanguageOfPoFile(const std::string& path, std::string& why)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return why = path + ": " + CannotRead(), nullptr;
    po::ReadResult read = po::ReadPo(text);
    if (read.error.error)
        return why = path + ":" + std::to_string(read.error.line) + ": " + read.error.what, nullptr;
    std::string tag = po::HeaderField(read.entries, "Language");
    const Language* language = tag.empty() ? nullptr : LanguageOfTag(tag);
    if (!language)
        why = path + ": the header's Language '" + tag + "' names no Windows language";
    return language;
}

const Language* LanguageOfItem(const std::string& item, std::string& why)
{
    if (EndsWith(item, ".po"))
        return LanguageOfPoFile(item, why);
    if (item.size() == 4 && item.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
        return LanguageOfDigits(item, why);
    const Language* language = LanguageOfTag(item);
    if (!language)
        why = "'" + item + "' names no language (give de, pt_BR, 0407 or a PO file)";
    return language;
}

} // namespace

std::vector<SystemText> MessageBoxTexts()
{
    std::vector<SystemText> texts;
    for (const char* button : MessageBoxButtons)
        texts.push_back({button, MessageBoxComment});
    return texts;
}

std::string EnglishLanguageName(const Language& language)
{
    for (const Name& other : OtherNames)
        if (other.id == language.id)
            return other.name;
    std::string name = language.name;
    return name.substr(0, name.find(" ("));
}

std::vector<SystemText> LanguageNameTexts(const std::vector<const Language*>& languages)
{
    std::vector<SystemText> texts;
    for (const Language* language : languages) {
        std::string name = EnglishLanguageName(*language);
        bool listed = false;
        for (const SystemText& t : texts)
            listed = listed || t.text == name;
        if (!listed)
            texts.push_back({name, "The name of " + name + " in the program's Language menu (VrGetLangName); the "
                                   "library translates it with the menu."});
    }
    return texts;
}

bool ReadLanguageList(const std::string& list, std::vector<const Language*>& languages, std::string& why)
{
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        const Language* language = LanguageOfItem(item, why);
        if (!language)
            return false;
        languages.push_back(language);
    }
    return !languages.empty() || (why = "--languages names no language", false);
}

} // namespace vr::msg
