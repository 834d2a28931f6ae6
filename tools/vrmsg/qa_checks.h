// The translator's text checks that need no program: a translation held against its source
// text for what a reviewer would point at (accelerators, ending punctuation, blanks, brackets
// and quotes, texts left as they were), and the mnemonic letter of a text. Standard C++, no
// <windows.h>: the checks run natively and under the sanitizers as well as on Windows.
#pragma once

#include <string>
#include <vector>

namespace vr::qa {

// The character after the first single '&' of a text, 0 when it has none ("&&" is an
// ampersand, not a mnemonic), as the platform's controls and menus read it.
char16_t MnemonicOf(const std::u16string& text);

struct Check {
    const char* name;     // what --no-qa=NAME turns off
    const char* summary;  // for the help
};

// Every check, in the order they are made.
const std::vector<Check>& Checks();

// Which checks run: every one unless turned off by name.
struct Selection {
    std::vector<std::string> off;
    bool Runs(const char* name) const;
};

// "ellipsis,brackets": the names given to --no-qa; false, with why, for a name no check has.
bool ParseOff(const std::string& names, Selection& selection, std::string& why);

struct Warning {
    const char* check;
    std::string what;
};

// The warnings of one translation of one source text.
std::vector<Warning> CheckTranslation(const std::u16string& source, const std::u16string& translation,
                                      const Selection& selection);

// A translation that is the source text itself, where the source is long enough (two words or
// more, ten letters or more) that a translation would differ.
bool LooksUntranslated(const std::u16string& source, const std::u16string& translation);

} // namespace vr::qa
