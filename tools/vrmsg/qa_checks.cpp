// Invariant: each check looks at the two texts only, never at a language's rules; what it
// cannot tell apart from a fair translation (a modifier named in the language, a colon spaced
// as French spaces it) it lets pass. The accelerator after a tab is cut off before the checks
// of a text's end, so that "Open...\tCtrl+O" ends in its ellipsis.
#include "qa_checks.h"

#include <algorithm>

namespace vr::qa {

namespace {

constexpr size_t UntranslatedLetters = 10;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0 || c == 0x3000; }

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

std::u16string Label(const std::u16string& text) { return text.substr(0, text.find(u'\t')); }

std::u16string Accelerator(const std::u16string& text)
{
    size_t tab = text.find(u'\t');
    return tab == std::u16string::npos ? u"" : text.substr(tab + 1);
}

// The label without its trailing blanks and without a mnemonic in brackets at its end, "(&F)",
// as languages without the mnemonic's letter write it.
std::u16string Ending(const std::u16string& text)
{
    std::u16string label = Label(text);
    while (!label.empty() && IsBlank(label.back()))
        label.pop_back();
    size_t n = label.size();
    if (n >= 4 && label[n - 1] == u')' && label[n - 3] == u'&' && label[n - 4] == u'(')
        label.erase(n - 4);
    while (!label.empty() && IsBlank(label.back()))
        label.pop_back();
    return label;
}

bool EndsWith(const std::u16string& text, const std::u16string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool HasEllipsis(const std::u16string& text)
{
    std::u16string end = Ending(text);
    return EndsWith(end, u"...") || EndsWith(end, u"\u2026");
}

// ':' '.' '!' '?' and their full-width forms; 0 when the label ends otherwise or in an ellipsis.
char16_t EndMark(const std::u16string& text)
{
    std::u16string end = Ending(text);
    if (end.empty() || HasEllipsis(text))
        return 0;
    switch (end.back()) {
    case u':': case 0xFF1A: return u':';
    case u'.': case 0x3002: case 0xFF0E: return u'.';
    case u'!': case 0xFF01: return u'!';
    case u'?': case 0xFF1F: case 0x061F: return u'?';
    default: return 0;
    }
}

std::string Name(char16_t mark)
{
    return mark == u':' ? "colon" : mark == u'.' ? "full stop" : mark == u'!' ? "exclamation mark" : "question mark";
}

std::u16string Leading(const std::u16string& t)
{
    size_t n = 0;
    while (n < t.size() && IsBlank(t[n]))
        ++n;
    return t.substr(0, n);
}

std::u16string Trailing(const std::u16string& t)
{
    size_t n = t.size();
    while (n > 0 && IsBlank(t[n - 1]))
        --n;
    return t.substr(n);
}

size_t Count(const std::u16string& text, char16_t c) { return size_t(std::count(text.begin(), text.end(), c)); }

// The modifiers of an accelerator ("Ctrl+Shift+S": 2) and its key ("S"); "Ctrl++" has the key "+".
size_t Modifiers(const std::u16string& accelerator)
{
    size_t n = Count(accelerator, u'+');
    return n > 0 && accelerator.size() > 1 && EndsWith(accelerator, u"++") ? n - 1 : n;
}

std::u16string KeyOf(const std::u16string& accelerator)
{
    if (EndsWith(accelerator, u"++"))
        return u"+";
    size_t plus = accelerator.rfind(u'+');
    return plus == std::u16string::npos ? accelerator : accelerator.substr(plus + 1);
}

using Out = std::vector<Warning>;

void CheckAccelerator(const std::u16string& s, const std::u16string& t, Out& out)
{
    std::u16string a = Accelerator(s), b = Accelerator(t);
    if (a.empty())
        return;
    if (b.empty())
        out.push_back({"accelerator", "the accelerator after the tab is lost"});
    else if (Modifiers(a) != Modifiers(b))
        out.push_back({"accelerator", "the accelerator has " + std::to_string(Modifiers(b)) + " modifiers where the "
                                      "source has " + std::to_string(Modifiers(a))});
    else if (KeyOf(a) != KeyOf(b) && KeyOf(a).size() == 1)
        out.push_back({"accelerator", "the accelerator's key is changed"});
}

void CheckEllipsis(const std::u16string& s, const std::u16string& t, Out& out)
{
    if (HasEllipsis(s) != HasEllipsis(t))
        out.push_back({"ellipsis", HasEllipsis(s) ? "the ellipsis at the end is lost" : "an ellipsis is added at the end"});
}

void CheckPunctuation(const std::u16string& s, const std::u16string& t, Out& out)
{
    char16_t a = EndMark(s), b = EndMark(t);
    if (a == b || HasEllipsis(s) || HasEllipsis(t))
        return;
    out.push_back({"punctuation", !b   ? "the " + Name(a) + " at the end is lost"
                                  : !a ? "a " + Name(b) + " is added at the end"
                                       : "the " + Name(a) + " at the end is now a " + Name(b)});
}

void CheckBlanks(const std::u16string& s, const std::u16string& t, Out& out)
{
    std::u16string ls = Label(s), lt = Label(t);
    if (Leading(ls) != Leading(lt))
        out.push_back({"blanks", "the blanks or line breaks at the start differ from the source's"});
    if (Trailing(ls) != Trailing(lt))
        out.push_back({"blanks", "the blanks or line breaks at the end differ from the source's"});
}

void CheckDoubledBlanks(const std::u16string& s, const std::u16string& t, Out& out)
{
    if (t.find(u"  ") != std::u16string::npos && s.find(u"  ") == std::u16string::npos)
        out.push_back({"doubled-blanks", "two blanks in a row"});
}

bool Balanced(const std::u16string& text, char16_t open, char16_t close)
{
    long depth = 0;
    for (char16_t c : text) {
        depth += c == open ? 1 : c == close ? -1 : 0;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

void CheckBrackets(const std::u16string& s, const std::u16string& t, Out& out)
{
    static const char16_t pairs[][2] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {0xFF08, 0xFF09}};
    for (const auto& p : pairs)
        if (Balanced(s, p[0], p[1]) && !Balanced(t, p[0], p[1]))
            return out.push_back({"brackets", std::string("the brackets are unbalanced")});
}

void CheckQuotes(const std::u16string& s, const std::u16string& t, Out& out)
{
    bool even = Count(s, u'"') % 2 == 0;
    if ((even && Count(t, u'"') % 2) || (Balanced(s, 0xAB, 0xBB) && !Balanced(t, 0xAB, 0xBB) &&
                                         Balanced(s, 0xBB, 0xAB) && !Balanced(t, 0xBB, 0xAB)))
        out.push_back({"quotes", "the quotation marks are unbalanced"});
}

void CheckMnemonic(const std::u16string& s, const std::u16string& t, Out& out)
{
    bool a = MnemonicOf(s) != 0, b = MnemonicOf(t) != 0;
    if (a != b)
        out.push_back({"mnemonic", a ? "the mnemonic ('&') is lost" : "a mnemonic ('&') is added"});
}

void CheckIdentical(const std::u16string& s, const std::u16string& t, Out& out)
{
    if (LooksUntranslated(s, t))
        out.push_back({"identical", "the translation is the source text itself"});
}

struct Entry {
    Check check;
    void (*run)(const std::u16string&, const std::u16string&, Out&);
};

const std::vector<Entry>& Table()
{
    static const std::vector<Entry> table = {
        {{"accelerator", "the accelerator after a tab lost, or its modifiers or key changed"}, CheckAccelerator},
        {{"ellipsis", "an ending ellipsis (... or \u2026) dropped or added"}, CheckEllipsis},
        {{"punctuation", "an ending colon, full stop, exclamation or question mark dropped, added or changed"},
         CheckPunctuation},
        {{"blanks", "leading or trailing blanks and line breaks changed"}, CheckBlanks},
        {{"doubled-blanks", "two blanks in a row that the source has not"}, CheckDoubledBlanks},
        {{"brackets", "brackets unbalanced where the source's are balanced"}, CheckBrackets},
        {{"quotes", "quotation marks unbalanced where the source's are balanced"}, CheckQuotes},
        {{"mnemonic", "a mnemonic ('&') lost or added"}, CheckMnemonic},
        {{"identical", "a translation identical to a long source text (likely untranslated)"}, CheckIdentical},
    };
    return table;
}

std::string CheckNames()
{
    std::string names;
    for (const Entry& e : Table())
        names += (names.empty() ? "" : ", ") + std::string(e.check.name);
    return names;
}

} // namespace

char16_t MnemonicOf(const std::u16string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1];
        ++i;  // "&&" is an ampersand
    }
    return 0;
}

const std::vector<Check>& Checks()
{
    static const std::vector<Check> checks = [] {
        std::vector<Check> out;
        for (const Entry& e : Table())
            out.push_back(e.check);
        return out;
    }();
    return checks;
}

bool Selection::Runs(const char* name) const { return std::find(off.begin(), off.end(), name) == off.end(); }

bool ParseOff(const std::string& names, Selection& selection, std::string& why)
{
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = std::min(names.find(',', start), names.size());
        std::string name = names.substr(start, comma - start);
        bool known = std::any_of(Checks().begin(), Checks().end(), [&](const Check& c) { return name == c.name; });
        if (!known)
            return why = "--no-qa: '" + name + "' is no check; the checks are " + CheckNames(), false;
        selection.off.push_back(name);
        start = comma + 1;
    }
    return true;
}

std::vector<Warning> CheckTranslation(const std::u16string& source, const std::u16string& translation,
                                      const Selection& selection)
{
    Out out;
    if (translation.empty())
        return out;
    for (const Entry& e : Table())
        if (selection.Runs(e.check.name))
            e.run(source, translation, out);
    return out;
}

bool LooksUntranslated(const std::u16string& source, const std::u16string& translation)
{
    if (source != translation)
        return false;
    size_t letters = size_t(std::count_if(source.begin(), source.end(), IsLetter));
    std::u16string label = Label(source);
    bool words = label.find(u' ') != std::u16string::npos && label.find_first_not_of(u' ') < label.rfind(u' ');
    return letters >= UntranslatedLetters && words;
}

} // namespace vr::qa
