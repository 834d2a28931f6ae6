// Windows language identifiers and the language tags of PO headers.
//
// A PO header's Language field is ll, ll_CC, ll-CC, with an optional @variant (sr@latin,
// sr_RS@latin, uz_UZ@cyrillic); a bare ll stands for the primary language's default.
#pragma once

#include <cstdint>
#include <string>

namespace vr {

struct Language {
    uint16_t id;
    const char* tag;   // the Windows locale name, "de-DE", "sr-Latn-RS"
    const char* name;  // in English, "German (Germany)"
};

// The language of a Language header value, or null when the table has none for it.
const Language* LanguageOfTag(const std::string& gettextTag);

// The language of an identifier, or null when the table does not name it.
const Language* LanguageOfId(uint16_t id);

// The language of an identifier written as four hexadecimal digits ("0407"); null, with why
// set, when they are not that or name no language of the table.
const Language* LanguageOfDigits(const std::string& digits, std::string& why);

// A language as a user names it (VRRTLU_LANGUAGE, vrrun --lang): four hexadecimal digits with or
// without 0x ("0407"), "0" for none, or a PO header's Language value ("de_AT", "sr@latin");
// false when the text is none of these.
bool ParseLanguageSetting(const std::string& text, uint16_t& id);

// The Language header value for a language: "de_DE", "sr_RS@latin".
std::string GettextTag(const Language& language);

// The primary language: the low ten bits of an identifier.
constexpr uint16_t PrimaryLanguage(uint16_t id) { return id & 0x3FF; }

} // namespace vr
