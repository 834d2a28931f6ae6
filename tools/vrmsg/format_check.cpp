// A printf directive is % [n$] [flags] [width | * | *m$] [. precision | * | *m$] [size]
// conversion. Each directive that takes an argument gives it a type: the conversion's kind
// with the size folded in, so %ld and %d differ while %d and %i, %x and %u do not. Directives
// are numbered either all explicitly (n$) or all in order; a mix is not a format.
#include "format_check.h"

#include <cctype>
#include <map>
#include <set>

namespace vr::po {

namespace {

using Arguments = std::map<unsigned, std::string>;  // argument number -> its type

struct Scan {
    const std::string& s;
    size_t i;
};

bool Digit(Scan& c) { return c.i < c.s.size() && std::isdigit(static_cast<unsigned char>(c.s[c.i])); }

unsigned Number(Scan& c)
{
    unsigned value = 0;
    for (; Digit(c); ++c.i)
        value = value < 100000 ? value * 10 + unsigned(c.s[c.i] - '0') : value;
    return value;
}

// "n$" at the scan position: n, or 0 (and the position unmoved) when there is none.
unsigned Position(Scan& c)
{
    size_t start = c.i;
    unsigned n = Number(c);
    if (n > 0 && c.i < c.s.size() && c.s[c.i] == '$')
        return ++c.i, n;
    c.i = start;
    return 0;
}

std::string Size(Scan& c)
{
    static const char* sizes[] = {"hh", "ll", "h", "l", "L", "q", "j", "z", "Z", "t", "I64", "I32"};
    for (const char* size : sizes) {
        std::string sz = size;
        if (c.s.compare(c.i, sz.size(), sz) == 0) {
            c.i += sz.size();
            return sz == "q" ? "ll" : sz == "Z" ? "z" : sz;
        }
    }
    return "";
}

// The argument type of a conversion with its size, "" for one that is not C's.
std::string TypeOf(char conversion, const std::string& size)
{
    switch (conversion) {
    case 'd': case 'i': return "int" + size;
    case 'o': case 'u': case 'x': case 'X': return "unsigned" + size;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return size == "L" ? "long double" : size.empty() ? "double" : "";
    case 'c': return size == "l" ? "wint_t" : size.empty() ? "char" : "";
    case 'C': return size.empty() ? "wint_t" : "";
    case 's': return size == "l" ? "wide string" : size.empty() ? "string" : "";
    case 'S': return size.empty() ? "wide string" : "";
    case 'p': return size.empty() ? "pointer" : "";
    case 'n': return "count" + size;
    default: return "";
    }
}

struct Directives {
    Arguments arguments;
    unsigned unnumbered = 0;
    bool numbered = false;
};

bool Add(Directives& d, unsigned position, const std::string& type)
{
    if ((position != 0) != d.numbered && (d.unnumbered > 0 || d.numbered))
        return false;
    d.numbered = position != 0;
    unsigned n = position ? position : ++d.unnumbered;
    auto [at, added] = d.arguments.emplace(n, type);
    return added || at->second == type;
}

// A width or precision of '*' takes an int argument of its own.
bool Star(Scan& c, Directives& d)
{
    if (c.i >= c.s.size() || c.s[c.i] != '*')
        return Number(c), true;
    ++c.i;
    return Add(d, Position(c), "int");
}

bool Directive(Scan& c, Directives& d)
{
    ++c.i;
    if (c.i < c.s.size() && c.s[c.i] == '%')
        return ++c.i, true;
    unsigned position = Position(c);
    while (c.i < c.s.size() && std::string("-+ #0'I").find(c.s[c.i]) != std::string::npos &&
           !(c.s[c.i] == 'I' && (c.s.compare(c.i, 3, "I64") == 0 || c.s.compare(c.i, 3, "I32") == 0)))
        ++c.i;
    if (!Star(c, d))
        return false;
    if (c.i < c.s.size() && c.s[c.i] == '.' && (++c.i, !Star(c, d)))
        return false;
    std::string size = Size(c);
    if (c.i >= c.s.size())
        return false;
    std::string type = TypeOf(c.s[c.i++], size);
    return !type.empty() && Add(d, position, type);
}

std::optional<Arguments> ParseCFormat(const std::string& text)
{
    Directives d;
    Scan c{text, 0};
    while ((c.i = text.find('%', c.i)) != std::string::npos)
        if (!Directive(c, d))
            return std::nullopt;
    // Numbered arguments must leave none out, or printf cannot know the types of the rest.
    if (d.numbered && !d.arguments.empty() && d.arguments.rbegin()->first != d.arguments.size())
        return std::nullopt;
    return d.arguments;
}

} // namespace

bool LooksLikeCFormat(const std::string& text)
{
    std::optional<Arguments> arguments = ParseCFormat(text);
    return arguments && !arguments->empty();
}

std::optional<std::string> CompareCFormats(const std::string& source, const std::string& translation,
                                           bool allowFewer, const char* sourceName, const char* translationName)
{
    std::optional<Arguments> expected = ParseCFormat(source);
    if (!expected)
        return std::nullopt;  // msgfmt checks nothing against a source that is no format
    std::optional<Arguments> got = ParseCFormat(translation);
    if (!got)
        return "'" + std::string(translationName) + "' is not a valid C format string";
    for (const auto& [n, type] : *got) {
        auto at = expected->find(n);
        if (at == expected->end())
            return "a conversion for argument " + std::to_string(n) + " does not exist in '" + sourceName + "'";
        if (at->second != type)
            return "conversions in '" + std::string(sourceName) + "' and '" + translationName +
                   "' for argument " + std::to_string(n) + " are not the same (" + at->second + ", " + type + ")";
    }
    if (!allowFewer && got->size() != expected->size())
        return "number of conversions in '" + std::string(sourceName) + "' and '" + translationName +
               "' does not match";
    return std::nullopt;
}

namespace {

// The inserts of a FormatMessage text in order, each "%n" with its "!format!" if it has one.
// %0, %%, %n, %r, %t, %b and the like are escapes, not inserts.
std::multiset<std::string> Inserts(const std::string& text)
{
    std::multiset<std::string> inserts;
    for (size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size(); i = text.find('%', i)) {
        Scan c{text, i + 1};
        unsigned n = Digit(c) && text[c.i] != '0' ? Number(c) : 0;
        if (n == 0 || n > 99) {
            i += 2;
            continue;
        }
        std::string insert = "%" + std::to_string(n);
        size_t close = c.i < text.size() && text[c.i] == '!' ? text.find('!', c.i + 1) : std::string::npos;
        if (close != std::string::npos) {
            insert += text.substr(c.i, close + 1 - c.i);
            c.i = close + 1;
        }
        inserts.insert(insert);
        i = c.i;
    }
    return inserts;
}

} // namespace

bool HasFormatMessageInserts(const std::string& text)
{
    return !Inserts(text).empty();
}

std::optional<std::string> CompareFormatMessageInserts(const std::string& source, const std::string& translation)
{
    std::multiset<std::string> expected = Inserts(source), got = Inserts(translation);
    if (expected == got)
        return std::nullopt;
    auto list = [](const std::multiset<std::string>& inserts) {
        std::string out;
        for (const std::string& s : inserts)
            out += (out.empty() ? "" : " ") + s;
        return out.empty() ? std::string("none") : out;
    };
    return "the FormatMessage inserts differ: '" + list(expected) + "' in 'msgid', '" + list(got) + "' in 'msgstr'";
}

} // namespace vr::po
