// The texts a program shows that neither its resources nor its code hold, for vrmsg extract
// --with-system-texts: the buttons of the message boxes it opens, which the library translates
// with the rest of the box, and the names of its languages as the Language menu shows them.
#pragma once

#include <string>
#include <vector>

#include "catalogue/language_table.h"

namespace vr::msg {

struct SystemText {
    std::string text;     // the source text, as the system or the library gives it
    std::string comment;  // for translators: where the program shows it
};

// The texts of the message-box buttons (MessageBox's OK, Cancel, &Retry, ...).
std::vector<SystemText> MessageBoxTexts();

// The English name of each language, once, as VrGetLangName gives it for the Language menu.
std::vector<SystemText> LanguageNameTexts(const std::vector<const Language*>& languages);

// "German" for German (Germany), "Chinese (Simplified)" for Chinese (Simplified, China): the
// name the platform gives the language (LOCALE_SENGLANGUAGE), which VrGetLangName returns.
std::string EnglishLanguageName(const Language& language);

// The languages of a comma-separated list whose items are PO header tags (de, pt_BR,
// sr@latin), Windows identifiers (0407) or PO files (po/de.po, by the Language of their header);
// false, with why naming the item, when one names no language.
bool ReadLanguageList(const std::string& list, std::vector<const Language*>& languages, std::string& why);

} // namespace vr::msg
