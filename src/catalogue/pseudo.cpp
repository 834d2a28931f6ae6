// Invariant: the text is walked once, byte by byte; only the 52 ASCII letters are replaced, and
// every other byte, including each byte of a multibyte UTF-8 character, is copied unchanged, so
// the result is valid UTF-8 whenever the text is. Kept sequences are copied whole.
#include "catalogue/pseudo.h"

#include <cstring>
#include <vector>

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

const char RightToLeftMark[] = "\u200F";
// Double width, and two that trip up code reading Shift-JIS byte by byte (the second byte of
// 表 is a backslash, ポ one of the kana).
const char* const kWide[] = {"表", "ポ", "中", "한"};

void AppendWide(std::string& out, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        out += kWide[k % (sizeof kWide / sizeof kWide[0])];
}

// Whether a word carries an argument: a printf conversion or FormatMessage insert, not "%%".
bool TakesArgument(const std::string& word)
{
    for (size_t i = word.find('%'); i != std::string::npos; i = word.find('%', i)) {
        size_t end = PlaceholderEnd(word, i);
        if (end > i + 1 && word[i + 1] != '%')
            return true;
        i = end > i ? end : i + 1;
    }
    return false;
}

// The words of a line (split at blanks outside placeholders, so "% d" stays one).
std::vector<std::string> WordsOf(const std::string& line)
{
    std::vector<std::string> words(1);
    for (size_t i = 0; i < line.size();) {
        size_t next = line[i] == '%' ? PlaceholderEnd(line, i) : i + 1;
        if (line[i] == ' ')
            words.emplace_back();
        else
            words.back().append(line, i, next - i);
        i = next;
    }
    return words;
}

// One line's words in reverse order, those with arguments put back in their own order so that
// the arguments still meet their conversions.
std::string MirroredLine(const std::string& line)
{
    std::vector<std::string> words = WordsOf(line), reversed(words.rbegin(), words.rend()), arguments;
    for (const std::string& word : words)
        if (TakesArgument(word))
            arguments.push_back(word);
    size_t next = 0;
    for (std::string& word : reversed)
        if (TakesArgument(word))
            word = arguments[next++];
    std::string out = RightToLeftMark;
    for (size_t k = 0; k < reversed.size(); ++k)
        out += (k ? std::string(RightToLeftMark) + " " + RightToLeftMark : "") + reversed[k];
    return out + RightToLeftMark;
}

// Line breaks inside the text (as "\\n" sequences or characters) stay where they are.
std::string MirroredBody(const std::string& body)
{
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= body.size(); ++i) {
        bool escapedBreak = i + 1 < body.size() && body[i] == '\\' && body[i + 1] == 'n';
        if (i < body.size() && body[i] != '\n' && !escapedBreak)
            continue;
        out += MirroredLine(body.substr(start, i - start));
        if (i < body.size())
            out.append(body, i, escapedBreak ? 2 : 1);
        start = i + (escapedBreak ? 2 : 1);
        i = start - 1;
    }
    return out;
}

} // namespace

std::string Translate(const std::string& text)
{
    return Translate(text, Style::Accented);
}

std::string Translate(const std::string& text, Style style)
{
    size_t begin = text.find_first_not_of('\n');
    if (begin == std::string::npos)
        return text;
    size_t end = text.find_last_not_of('\n') + 1;
    size_t tab = text.find('\t', begin);
    size_t bodyEnd = tab < end ? tab : end;
    std::string body;
    size_t characters = AppendBody(body, text, begin, bodyEnd);
    if (style == Style::Mirrored)
        body = MirroredBody(body);
    size_t third = (characters + 2) / 3, padding = third > 2 ? third - 2 : 0;
    std::string out = text.substr(0, begin) + "[" + body;
    if (style == Style::EastAsian)
        AppendWide(out, (padding + 1) / 2 + 1);
    else
        out.append(padding, '~');
    return out + "]" + text.substr(bodyEnd);
}

std::vector<std::string> ReplacementLetters()
{
    std::vector<std::string> letters(std::begin(kUpper), std::end(kUpper));
    letters.insert(letters.end(), std::begin(kLower), std::end(kLower));
    return letters;
}

} // namespace vr::pseudo
