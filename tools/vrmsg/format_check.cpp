// A printf directive is % [n$] [flags] [width | * | *m$] [. precision | * | *m$] [size]
// conversion. Each directive that takes an argument gives it a type, the conversion's kind with
// the size folded in (%ld and %d differ, %d and %i do not), as msgfmt compares them, and a kind:
// what the C run-time takes off the argument list for it (a 32-bit integer for %d, %u, %c and
// %ld alike on Windows, a string for %s). Types that differ in kind make printf misread every
// later argument or take a number for a pointer; those and arguments the source does not give
// are what can crash a program. Directives are numbered either all explicitly (n$) or all in
// order; a mix is not a format.
#include "format_check.h"

#include <cctype>
#include <map>

namespace vr::po {

const char CrashProneEnding[] = ", which can crash the program";

namespace {

struct Argument {
    std::string type;  // as msgfmt names it: "int", "unsignedl", "string"
    std::string kind;  // what printf reads for it: "32-bit integer", "string"
};

struct Format {
    std::map<unsigned, Argument> arguments;  // argument number -> what it takes
    unsigned unnumbered = 0;
    bool numbered = false;
    bool count = false;       // a %n
    bool literalLike = false;  // a directive such as "% d" or "%-e", which "100% done" or
                               // "%-encoding" hold too: a space flag, or '-' or '0' without a width
};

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

// What printf takes off the argument list for a conversion, on 32- and 64-bit Windows alike.
std::string KindOf(char conversion, const std::string& size)
{
    if (std::string("eEfFgGaA").find(conversion) != std::string::npos)
        return size == "L" ? "long double" : "double";
    if (conversion == 's' || conversion == 'S')
        return conversion == 'S' || size == "l" ? "wide string" : "string";
    if (conversion == 'n')
        return "count";
    if (conversion == 'p' || size == "z" || size == "t")
        return "pointer-sized integer";
    return size == "ll" || size == "j" || size == "I64" ? "64-bit integer" : "32-bit integer";
}

bool Add(Format& f, unsigned position, const Argument& argument)
{
    if ((position != 0) != f.numbered && (f.unnumbered > 0 || f.numbered))
        return false;
    f.numbered = position != 0;
    unsigned n = position ? position : ++f.unnumbered;
    f.count = f.count || argument.kind == "count";
    auto [at, added] = f.arguments.emplace(n, argument);
    return added || at->second.type == argument.type;
}

// A width or precision of '*' takes an int argument of its own.
bool Star(Scan& c, Format& f)
{
    if (c.i >= c.s.size() || c.s[c.i] != '*')
        return Number(c), true;
    ++c.i;
    return Add(f, Position(c), {"int", "32-bit integer"});
}

// The flags; whether they pad (with '-' or '0'), which only a width makes sense of.
bool Flags(Scan& c, Format& f)
{
    bool pads = false;
    for (; c.i < c.s.size() && std::string("-+ #0'I").find(c.s[c.i]) != std::string::npos &&
           !(c.s[c.i] == 'I' && (c.s.compare(c.i, 3, "I64") == 0 || c.s.compare(c.i, 3, "I32") == 0));
         ++c.i) {
        f.literalLike = f.literalLike || c.s[c.i] == ' ';
        pads = pads || c.s[c.i] == '-' || c.s[c.i] == '0';
    }
    return pads;
}

bool Directive(Scan& c, Format& f)
{
    ++c.i;
    if (c.i < c.s.size() && c.s[c.i] == '%')
        return ++c.i, true;
    unsigned position = Position(c);
    bool pads = Flags(c, f);
    f.literalLike = f.literalLike || (pads && !Digit(c) && (c.i >= c.s.size() || c.s[c.i] != '*'));
    if (!Star(c, f))
        return false;
    if (c.i < c.s.size() && c.s[c.i] == '.' && (++c.i, !Star(c, f)))
        return false;
    std::string size = Size(c);
    if (c.i >= c.s.size())
        return false;
    char conversion = c.s[c.i++];
    std::string type = TypeOf(conversion, size);
    return !type.empty() && Add(f, position, {type, KindOf(conversion, size)});
}

std::optional<Format> ParseCFormat(const std::string& text)
{
    Format f;
    Scan c{text, 0};
    while ((c.i = text.find('%', c.i)) != std::string::npos)
        if (!Directive(c, f))
            return std::nullopt;
    // Numbered arguments must leave none out, or printf cannot know the types of the rest.
    if (f.numbered && !f.arguments.empty() && f.arguments.rbegin()->first != f.arguments.size())
        return std::nullopt;
    return f;
}

FormatFinding Crash(const std::string& what) { return {true, true, what + CrashProneEnding}; }

FormatFinding Warning(const std::string& what)
{
    return {false, false, what + " (the text looks like a C format; flag it c-format or no-c-format)"};
}

// A finding msgfmt makes too: an error for a declared format, a warning otherwise.
FormatFinding Msgfmt(const FormatComparison& how, const std::string& what)
{
    return how.trust == FormatTrust::Declared ? FormatFinding{true, false, what} : Warning(what);
}

std::string Names(const FormatComparison& how)
{
    return "'" + std::string(how.sourceName) + "' and '" + how.translationName + "'";
}

std::string Positional(const FormatComparison& how)
{
    return std::string("'") + how.translationName + "' numbers its conversions (%1$d), which the C run-time of "
           "MinGW and MSVC programs (printf, swprintf) prints as they stand; reorder with FormatMessage inserts "
           "(%1!d!) instead, or build with --allow-positional for a program that calls the _p functions";
}

// The first argument of the translation that printf would misread, or the first difference
// msgfmt reports, in the order of the arguments.
std::optional<FormatFinding> CompareArguments(const Format& expected, const Format& got, const FormatComparison& how)
{
    for (const auto& [n, argument] : got.arguments) {
        auto at = expected.arguments.find(n);
        std::string number = std::to_string(n);
        if (at == expected.arguments.end())
            return Crash("a conversion for argument " + number + " does not exist in '" + how.sourceName +
                         "': printf would read an argument the program does not give");
        if (at->second.kind != argument.kind)
            return Crash("conversions in " + Names(how) + " for argument " + number + " are not the same (" +
                         at->second.type + ", " + argument.type + "): printf would read a " + at->second.kind +
                         " as a " + argument.kind);
        if (at->second.type != argument.type)
            return Msgfmt(how, "conversions in " + Names(how) + " for argument " + number + " are not the same (" +
                                   at->second.type + ", " + argument.type + ")");
    }
    if (!how.allowFewer && got.arguments.size() != expected.arguments.size())
        return Msgfmt(how, "number of conversions in " + Names(how) + " does not match");
    return std::nullopt;
}

std::optional<FormatFinding> CompareParsed(const Format& expected, const std::optional<Format>& got,
                                           const FormatComparison& how)
{
    if (!got)
        return how.trust == FormatTrust::Declared
                   ? FormatFinding{true, false, "'" + std::string(how.translationName) + "' is not a valid C format string"}
                   : Crash("'" + std::string(how.translationName) + "' is not a valid C format string: the C "
                           "run-time of MSVC programs ends the program on one");
    if (got->count)
        return Crash("'" + std::string(how.translationName) + "' holds %n, which writes through an argument");
    if (got->numbered && !expected.numbered && !how.allowPositional)
        return FormatFinding{true, false, Positional(how)};
    return CompareArguments(expected, *got, how);
}

// Doubtful sources give warnings only: the program may never hand them to printf.
std::optional<FormatFinding> AsWarning(std::optional<FormatFinding> finding)
{
    if (finding && finding->error)
        finding = Warning(finding->what);
    return finding;
}

} // namespace

std::optional<FormatTrust> CFormatTrust(const std::string& source, bool flaggedCFormat)
{
    if (flaggedCFormat)
        return FormatTrust::Declared;
    std::optional<Format> format = ParseCFormat(source);
    if (!format || format->arguments.empty())
        return std::nullopt;
    return format->literalLike ? FormatTrust::Doubtful : FormatTrust::Apparent;
}

std::optional<FormatFinding> CompareCFormats(const std::string& source, const std::string& translation,
                                             const FormatComparison& how)
{
    std::optional<Format> expected = ParseCFormat(source);
    if (!expected)
        return std::nullopt;  // msgfmt checks nothing against a source that is no format
    std::optional<FormatFinding> finding = CompareParsed(*expected, ParseCFormat(translation), how);
    return how.trust == FormatTrust::Doubtful ? AsWarning(finding) : finding;
}

namespace {

using Inserts = std::multimap<unsigned, Argument>;  // insert number -> what it takes

// What an insert's "!format!" takes, a string without one; an empty kind for no format.
Argument InsertType(const std::string& format)
{
    std::optional<Format> f = ParseCFormat("%" + format);
    if (!f || f->arguments.size() != 1 || f->numbered)
        return {"no printf format", ""};
    return f->arguments.begin()->second;
}

// The inserts of a FormatMessage text, each "%n" with its "!format!" if it has one. %0, %%,
// %n, %r, %t, %b and the like are escapes, not inserts.
Inserts InsertsOf(const std::string& text)
{
    Inserts inserts;
    for (size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size(); i = text.find('%', i)) {
        Scan c{text, i + 1};
        unsigned n = Digit(c) && text[c.i] != '0' ? Number(c) : 0;
        if (n == 0 || n > 99) {
            i += 2;
            continue;
        }
        Argument type{"string", "string"};
        size_t close = c.i < text.size() && text[c.i] == '!' ? text.find('!', c.i + 1) : std::string::npos;
        if (close != std::string::npos) {
            type = InsertType(text.substr(c.i + 1, close - c.i - 1));
            c.i = close + 1;
        }
        inserts.emplace(n, type);
        i = c.i;
    }
    return inserts;
}

std::string Insert(unsigned n, const Argument& argument)
{
    return "%" + std::to_string(n) + " (" + argument.type + ")";
}

} // namespace

bool HasFormatMessageInserts(const std::string& text)
{
    return !InsertsOf(text).empty();
}

std::optional<FormatFinding> CompareFormatMessageInserts(const std::string& source, const std::string& translation)
{
    Inserts expected = InsertsOf(source), got = InsertsOf(translation);
    for (const auto& [n, type] : got) {
        auto at = expected.find(n);
        if (at == expected.end())
            return Crash("the FormatMessage insert %" + std::to_string(n) + " of 'msgstr' does not exist in 'msgid': "
                         "FormatMessage would read an argument the program does not give");
        if (at->second.kind != type.kind)
            return Crash("the FormatMessage inserts " + Insert(n, at->second) + " in 'msgid' and " + Insert(n, type) +
                         " in 'msgstr' are not the same: FormatMessage would read an argument of another kind");
    }
    for (const auto& [n, type] : expected)
        if (!got.count(n))
            return FormatFinding{false, false, "the FormatMessage insert %" + std::to_string(n) +
                                                   " of 'msgid' is not in 'msgstr'"};
    return std::nullopt;
}

} // namespace vr::po
