// The rules by which the library shows a text in a window or a menu item, once looked up:
// shared by the library and by the translators' tool, whose preview shows what the library
// would. Standard C++ over UTF-16 texts, no <windows.h>, so that the tool's native build and
// its tests under the sanitizers use the very same rules.
#pragma once

#include <cstddef>

namespace vr {

// A text that begins with the grave accent is shown without it and untranslated; a copyright
// text (holding "(c) " or "(C) ") is left as it is.
enum class TextMark { None, NotTranslated, Copyright };
TextMark MarkOf(const char16_t* text);

constexpr char16_t LanguageItem[] = u"&Language";

// The buffers the library composes texts in, in UTF-16 units with the NUL: what they cut, the
// library's windows and menu items show cut.
constexpr int MarkedTextCapacity = 1000;
constexpr int LanguageItemCapacity = 128;

// What a window whose source text is `source` shows: the text without its mark, the answer
// translate(source) gives (the translation, or source itself when there is none), or null when
// the window keeps its text (a copyright text, an empty translation). A marked text is never
// looked up.
template <class Translate>
const char16_t* WindowRuleAnswer(const char16_t* source, Translate translate)
{
    TextMark mark = MarkOf(source);
    if (mark == TextMark::NotTranslated)
        return source + 1;
    if (mark == TextMark::Copyright)
        return nullptr;
    const char16_t* answer = translate(source);
    return answer[0] != 0 ? answer : nullptr;
}

bool SameText(const char16_t* a, const char16_t* b);

// What a menu item whose source text is `source` shows before the "&Language" rule: null when
// it keeps its text (no translation, an empty or the same one). Menu items have no marks.
template <class Translate>
const char16_t* ItemRuleAnswer(const char16_t* source, Translate translate)
{
    const char16_t* answer = translate(source);
    return answer[0] == 0 || SameText(answer, source) ? nullptr : answer;
}

// The item "&Language" keeps the word, with its mnemonic, behind its translation.
bool IsLanguageItem(const char16_t* source);
// answer + "/&Language" in a buffer of `capacity` units (at least 12), answer cut to fit.
void ComposeLanguageItem(char16_t* buffer, std::size_t capacity, const char16_t* answer);
// answer + "$$", what MarkProcessedTexts shows, in a buffer of `capacity` units (at least 3).
void ComposeProcessed(char16_t* buffer, std::size_t capacity, const char16_t* answer);

} // namespace vr
