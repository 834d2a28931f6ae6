// Invariant: the text is walked once, byte by byte; only the 52 ASCII letters are replaced, and
// every other byte, including each byte of a multibyte UTF-8 character, is copied unchanged, so
// the result is valid UTF-8 whenever the text is. Kept sequences are copied whole.
#include "catalogue/pseudo.h"

#include <cstring>

namespace vr::pseudo {

namespace {

// Look-alikes that the default dialog font has (Tahoma, and MS Shell Dlg, which maps to it): Latin
// letters with marks where it has one, Cyrillic look-alikes where it has none (B, F, J, K, M, W,
// X), and Q and V as they are, for which it has neither. tests/tools/pseudo_glyph_test.cpp
// checks every one under Wine.
const char* const kUpper[26] = {"Å", "Б", "Ç", "Ð", "É", "Ғ", "Ĝ", "Ĥ", "Î", "Ј", "Ќ", "Ĺ", "М",
                                "Ñ", "Ö", "Þ", "Q", "Ŕ", "Š", "Ť", "Û", "V", "Ш", "Ж", "Ý", "Ž"};
const char* const kLower[26] = {"å", "б", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "î", "ј", "ќ", "ĺ", "м",
                                "ñ", "ö", "þ", "q", "ŕ", "š", "ť", "û", "v", "ш", "ж", "ý", "ž"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The end of the UTF-8 character that starts at i.
size_t CharacterEnd(const std::string& s, size_t i)
{
    for (++i; i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++i) {}
    return i;
}

size_t SkipWhile(const std::string& s, size_t i, const char* set)
{
    while (i < s.size() && s[i] != '\0' && std::strchr(set, s[i]))
        ++i;
    return i;
}

// The end of a printf conversion whose text starts at j (after the '%'): [n$] flags width
// [.precision] size conversion, or npos when no conversion letter ends it.
size_t PrintfEnd(const std::string& s, size_t j)
{
    size_t digits = SkipWhile(s, j, "0123456789");
    if (digits > j && digits < s.size() && s[digits] == '$')
        j = digits + 1;
    j = SkipWhile(s, j, "-+ #0'");
    j = SkipWhile(s, j, "0123456789*$");
    if (j < s.size() && s[j] == '.')
        j = SkipWhile(s, j + 1, "0123456789*$");
    j = SkipWhile(s, j, "hlLqjztwI0123456789");
    return j < s.size() && s[j] != '\0' && std::strchr("diouxXeEfFgGaAcCsSpn", s[j]) ? j + 1 : std::string::npos;
}

// The end of the placeholder that starts with '%' at i: "%%", a FormatMessage insert with a
// format ("%12!d!"), a printf conversion whole ("%-8.3ls", "%3d", "%2$s"), a FormatMessage insert
// ("%1"). "%3d" may be an insert followed by a letter; kept whole, it is usable either way.
size_t PlaceholderEnd(const std::string& s, size_t i)
{
    size_t j = i + 1;
    if (j < s.size() && s[j] == '%')
        return j + 1;
    size_t digits = SkipWhile(s, j, "0123456789");
    bool insert = digits > j && s[j] != '0';
    size_t close = insert && digits + 1 < s.size() && s[digits] == '!' ? s.find('!', digits + 1) : std::string::npos;
    if (close != std::string::npos)
        return close + 1;
    size_t conversion = PrintfEnd(s, j);
    return conversion != std::string::npos ? conversion : insert ? digits : j;
}

// Appends the pseudo form of s[begin, end) and returns how many characters the source has.
size_t AppendBody(std::string& out, const std::string& s, size_t begin, size_t end)
{
    size_t characters = 0;
    for (size_t i = begin; i < end; ++characters) {
        char c = s[i];
        bool escape = c == '\\' && i + 1 < end && IsLetter(s[i + 1]);
        size_t next = c == '%'             ? std::min(PlaceholderEnd(s, i), end)
                      : c == '&' || escape ? std::min(CharacterEnd(s, i + 1 < end ? i + 1 : i), end)
                                           : CharacterEnd(s, i);
        if (IsLetter(c))
            out += c >= 'a' ? kLower[c - 'a'] : kUpper[c - 'A'];
        else
            out.append(s, i, next - i);
        i = next;
    }
    return characters;
}

} // namespace

std::string Translate(const std::string& text)
{
    size_t begin = text.find_first_not_of('\n');
    if (begin == std::string::npos)
        return text;
    size_t end = text.find_last_not_of('\n') + 1;
    size_t tab = text.find('\t', begin);
    size_t bodyEnd = tab < end ? tab : end;
    std::string out = text.substr(0, begin) + "[";
    size_t characters = AppendBody(out, text, begin, bodyEnd);
    size_t third = (characters + 2) / 3;
    out.append(third > 2 ? third - 2 : 0, '~');
    out += "]";
    return out + text.substr(bodyEnd);
}

std::vector<std::string> ReplacementLetters()
{
    std::vector<std::string> letters(std::begin(kUpper), std::end(kUpper));
    letters.insert(letters.end(), std::begin(kLower), std::end(kLower));
    return letters;
}

} // namespace vr::pseudo
