// Invariant: every composition ends in NUL within its buffer's capacity, the answer cut first
// so that the suffix is always whole.
#include "ui/text_rules.h"

#include <cassert>

namespace vr {

namespace {

constexpr char16_t NotTranslatedMarker = u'`';
constexpr char16_t LanguageSuffix[] = u"/&Language";
constexpr char16_t ProcessedSuffix[] = u"$$";

std::size_t Length(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

bool Contains(const char16_t* text, const char16_t* part)
{
    std::size_t n = Length(part);
    for (; *text; ++text) {
        std::size_t i = 0;
        while (i < n && text[i] == part[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// answer cut to leave room for suffix, then suffix, in capacity units with the NUL.
void Compose(char16_t* buffer, std::size_t capacity, const char16_t* answer, const char16_t* suffix)
{
    std::size_t suffixLength = Length(suffix);
    assert(capacity > suffixLength + 1);
    std::size_t n = 0;
    for (; n + suffixLength + 1 < capacity && answer[n]; ++n)
        buffer[n] = answer[n];
    for (std::size_t i = 0; i <= suffixLength; ++i)
        buffer[n + i] = suffix[i];
}

} // namespace

TextMark MarkOf(const char16_t* text)
{
    if (text[0] == NotTranslatedMarker)
        return TextMark::NotTranslated;
    if (Contains(text, u"(c) ") || Contains(text, u"(C) "))
        return TextMark::Copyright;
    return TextMark::None;
}

bool SameText(const char16_t* a, const char16_t* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

bool IsLanguageItem(const char16_t* source) { return SameText(source, LanguageItem); }

void ComposeLanguageItem(char16_t* buffer, std::size_t capacity, const char16_t* answer)
{
    Compose(buffer, capacity, answer, LanguageSuffix);
}

void ComposeProcessed(char16_t* buffer, std::size_t capacity, const char16_t* answer)
{
    Compose(buffer, capacity, answer, ProcessedSuffix);
}

} // namespace vr
