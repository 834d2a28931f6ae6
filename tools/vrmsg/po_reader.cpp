#include "po_reader.h"

#include <cctype>
#include <cstdlib>

namespace vr::po {

namespace {

struct Parser {
    const std::string& text;
    size_t pos = 0;
    int line = 0;
    ReadResult result;
    Entry entry;
    std::string* current = nullptr;  // the string that continuation lines extend
    bool entryHasMsgstr = false;
    bool entryStarted = false;
    bool fuzzyPending = false;

    bool Fail(const std::string& what)
    {
        result.error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One escape after a backslash at s[i]; appends its byte and returns the index after it.
size_t DecodeEscape(const std::string& s, size_t i, std::string& out)
{
    char c = s[i];
    switch (c) {
    case 'n': out += '\n'; return i + 1;
    case 't': out += '\t'; return i + 1;
    case 'r': out += '\r'; return i + 1;
    case 'a': out += '\a'; return i + 1;
    case 'b': out += '\b'; return i + 1;
    case 'f': out += '\f'; return i + 1;
    case 'v': out += '\v'; return i + 1;
    case 'x': {
        int value = 0;
        size_t j = i + 1;
        for (; j < s.size() && HexValue(s[j]) >= 0; ++j)
            value = (value * 16 + HexValue(s[j])) & 0xFF;
        out += char(value);
        return j;
    }
    default:
        if (c >= '0' && c <= '7') {
            int value = 0;
            size_t j = i;
            for (; j < s.size() && j < i + 3 && s[j] >= '0' && s[j] <= '7'; ++j)
                value = value * 8 + (s[j] - '0');
            out += char(value & 0xFF);
            return j;
        }
        out += c;  // \" \\ \' \? and anything else stand for themselves
        return i + 1;
    }
}

// A quoted string starting at s[i] (the opening quote); appends its decoded bytes.
bool ReadQuoted(Parser& p, const std::string& s, size_t i, std::string& out)
{
    if (i >= s.size() || s[i] != '"')
        return p.Fail("a quoted string was expected");
    for (++i; i < s.size() && s[i] != '"';) {
        if (s[i] == '\\' && i + 1 < s.size())
            i = DecodeEscape(s, i + 1, out);
        else
            out += s[i++];
    }
    if (i >= s.size())
        return p.Fail("the string has no closing quote");
    for (++i; i < s.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(s[i])))
            return p.Fail("text after the closing quote");
    return true;
}

void FinishEntry(Parser& p)
{
    if (p.entryStarted)
        p.result.entries.push_back(std::move(p.entry));
    p.entry = Entry();
    if (p.fuzzyPending)
        p.entry.flags.push_back("fuzzy");
    p.fuzzyPending = false;
    p.entryStarted = false;
    p.entryHasMsgstr = false;
    p.current = nullptr;
}

size_t SkipSpace(const std::string& s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

// Flag comments stand before the entry they belong to, so an entry takes the fuzzy flag
// that was seen since the previous one began.
void StartEntry(Parser& p, bool obsolete)
{
    FinishEntry(p);
    p.entryStarted = true;
    p.entry.obsolete = obsolete;
}

bool ReadKeywordLine(Parser& p, const std::string& s, bool obsolete)
{
    size_t nameEnd = 0;
    while (nameEnd < s.size() && !std::isspace(static_cast<unsigned char>(s[nameEnd])))
        ++nameEnd;
    std::string name = s.substr(0, nameEnd);
    size_t quote = SkipSpace(s, nameEnd);
    if (name == "msgctxt") {
        StartEntry(p, obsolete);
        p.entry.context.emplace();
        p.current = &*p.entry.context;
    } else if (name == "msgid") {
        bool afterContext = p.entryStarted && !p.entryHasMsgstr && p.entry.context && p.current == &*p.entry.context;
        if (!afterContext)
            StartEntry(p, obsolete);
        p.current = &p.entry.source;
    } else if (name == "msgid_plural" && p.entryStarted && !p.entryHasMsgstr) {
        p.entry.sourcePlural.emplace();
        p.current = &*p.entry.sourcePlural;
    } else if (name == "msgstr" || (name.rfind("msgstr[", 0) == 0 && name.back() == ']')) {
        if (!p.entryStarted)
            return p.Fail("msgstr without msgid");
        size_t index = name == "msgstr" ? 0 : std::strtoul(name.c_str() + 7, nullptr, 10);
        if (index != p.entry.translations.size())
            return p.Fail("plural forms out of order");
        p.entry.translations.emplace_back();
        p.current = &p.entry.translations.back();
        p.entryHasMsgstr = true;
    } else {
        return p.Fail("unknown keyword '" + name + "'");
    }
    return ReadQuoted(p, s, quote, *p.current);
}

bool ReadLine(Parser& p, std::string s)
{
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    size_t start = SkipSpace(s, 0);
    s = s.substr(start);
    bool obsolete = s.rfind("#~", 0) == 0;
    if (obsolete)
        s = s.substr(SkipSpace(s, 2));
    if (s.empty())
        return true;
    if (s[0] == '#') {
        if (s.rfind("#,", 0) == 0 && s.find("fuzzy") != std::string::npos)
            p.fuzzyPending = true;
        return true;
    }
    if (s[0] == '"') {
        if (!p.current)
            return p.Fail("a string continues nothing");
        return ReadQuoted(p, s, 0, *p.current);
    }
    return ReadKeywordLine(p, s, obsolete);
}

} // namespace

ReadResult ReadPo(const std::string& text)
{
    Parser p{text};
    size_t begin = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        begin = 3;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        ++p.line;
        if (!ReadLine(p, text.substr(begin, end - begin)))
            return std::move(p.result);
        begin = end + 1;
    }
    FinishEntry(p);
    return std::move(p.result);
}

std::string HeaderCharset(const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        if (!IsHeader(e) || e.translations.empty())
            continue;
        const std::string& header = e.translations[0];
        size_t at = header.find("charset=");
        if (at == std::string::npos)
            return "";
        size_t end = header.find_first_of(" \t\r\n;", at + 8);
        return header.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
    }
    return "";
}

} // namespace vr::po
