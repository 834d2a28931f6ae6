// Pseudo-translation: a stand-in translation that shows, before any real one exists, which texts
// a program translates and whether its layouts leave room for longer ones. One transformation
// for vrmsg pseudo, which writes it into PO files, and the library (vrrun --pseudo), which
// computes it as each text passes.
#pragma once

#include <string>
#include <vector>

namespace vr::pseudo {

// The pseudo-translation of a source text (UTF-8): letters become accented look-alikes, the text
// grows by about a third and is bracketed. What a program or the platform reads in a text stays
// as it is: the character after '&' (the mnemonic key, or the second '&' of "&&"), printf
// conversions and FormatMessage inserts, a backslash and the letter after it, everything from
// the first tab on (the accelerator text of a menu item), and leading and trailing newlines.
std::string Translate(const std::string& text);

// The two other pseudo-locales' forms of the same: mirrored (0x09FF), whose words stand in
// reverse order, each between right-to-left marks, so that a right-to-left layout shows them in
// reading order while every neutral between them runs from the right (printf conversions keep
// their order, as the arguments do); and East Asian (0x05FE), padded with ideographs and kana
// instead of '~', so that double-width characters and the fonts that draw them are tried.
enum class Style { Accented, Mirrored, EastAsian };
std::string Translate(const std::string& text, Style style);

// Every replacement letter Translate may write (UTF-8), for a check that the dialog font has them.
std::vector<std::string> ReplacementLetters();

} // namespace vr::pseudo
