// Invariant: the lexer's pos is always at the first byte not yet read, and line is the number
// of the line holding it; every function that moves pos over a '\n' counts it. The current
// token is looked at (Peek) before it is taken (Take), and a string token's text is decoded
// only when taken, straight into the entry's field, so no text is ever copied whole.
#include "po_reader.h"

#include <cctype>

namespace vr::po {

namespace {

enum class Kind { End, String, Comment, Msgctxt, Msgid, MsgidPlural, Msgstr, MsgstrIndexed, Bad };

struct Token {
    Kind kind = Kind::End;
    int line = 0;
    bool obsolete = false;
    size_t index = 0;   // of msgstr[index]
    std::string text;   // a comment's text after '#', or a word that is no keyword
};

struct Lexer {
    const std::string& text;
    size_t pos = 0;
    int line = 1;
    bool obsoleteLine = false;  // "#~" began the current line
    bool peeked = false;
    Token token;
};

struct Parser {
    Lexer lex;
    ReadResult result;

    bool Fail(int line, const std::string& what)
    {
        if (!result.error.error)
            result.error = {line, true, what};
        return false;
    }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

void SkipBlanks(Lexer& lex)
{
    for (; lex.pos < lex.text.size(); ++lex.pos) {
        char c = lex.text[lex.pos];
        if (c == '\n') {
            ++lex.line;
            lex.obsoleteLine = false;
        } else if (!IsBlank(c)) {
            return;
        }
    }
}

std::string RestOfLine(Lexer& lex)
{
    size_t end = lex.text.find('\n', lex.pos);
    if (end == std::string::npos)
        end = lex.text.size();
    std::string rest = lex.text.substr(lex.pos, end - lex.pos);
    lex.pos = end;
    while (!rest.empty() && rest.back() == '\r')
        rest.pop_back();
    return rest;
}

// "#~" makes the rest of its line obsolete text; "#~|" and "#|" hold a previous msgid, which
// only merging tools read.
bool LexComment(Lexer& lex, Token& t)
{
    ++lex.pos;
    if (lex.pos < lex.text.size() && lex.text[lex.pos] == '~') {
        ++lex.pos;
        lex.obsoleteLine = true;
        if (lex.pos < lex.text.size() && lex.text[lex.pos] == '|')
            RestOfLine(lex);
        return false;
    }
    t.kind = Kind::Comment;
    t.text = RestOfLine(lex);
    return true;
}

// msgstr[n] may have blanks around its index, as msgfmt allows.
void LexIndex(Lexer& lex, Token& t)
{
    size_t p = lex.pos;
    auto skip = [&] { while (p < lex.text.size() && IsBlank(lex.text[p])) ++p; };
    skip();
    if (p >= lex.text.size() || lex.text[p] != '[')
        return;
    ++p;
    skip();
    size_t digits = p, value = 0;
    for (; p < lex.text.size() && std::isdigit(static_cast<unsigned char>(lex.text[p])) && value < 1000000; ++p)
        value = value * 10 + size_t(lex.text[p] - '0');
    skip();
    if (p == digits || p >= lex.text.size() || lex.text[p] != ']') {
        t.kind = Kind::Bad;
        t.text = "msgstr[";
        return;
    }
    t.kind = Kind::MsgstrIndexed;
    t.index = value;
    lex.pos = p + 1;
}

void LexWord(Lexer& lex, Token& t)
{
    size_t start = lex.pos;
    while (lex.pos < lex.text.size() &&
           (std::isalnum(static_cast<unsigned char>(lex.text[lex.pos])) || lex.text[lex.pos] == '_'))
        ++lex.pos;
    if (lex.pos == start)
        ++lex.pos;
    t.text = lex.text.substr(start, lex.pos - start);
    t.kind = t.text == "msgctxt" ? Kind::Msgctxt : t.text == "msgid" ? Kind::Msgid
           : t.text == "msgid_plural" ? Kind::MsgidPlural : t.text == "msgstr" ? Kind::Msgstr : Kind::Bad;
    if (t.kind == Kind::Msgstr)
        LexIndex(lex, t);
}

const Token& Peek(Lexer& lex)
{
    if (lex.peeked)
        return lex.token;
    Token t;
    do {
        SkipBlanks(lex);
        t.line = lex.line;
        t.obsolete = lex.obsoleteLine;
        if (lex.pos >= lex.text.size())
            t.kind = Kind::End;
        else if (lex.text[lex.pos] == '"')
            t.kind = Kind::String;
        else if (lex.text[lex.pos] != '#')
            LexWord(lex, t);
        else if (!LexComment(lex, t))
            continue;
        break;
    } while (true);
    lex.token = t;
    lex.peeked = true;
    return lex.token;
}

Token Take(Lexer& lex)
{
    Peek(lex);
    lex.peeked = false;
    return lex.token;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char SimpleEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '\\': return '\\';
    case '"': return '"';
    default: return 0;
    }
}

// The escape after a backslash at text[i]; appends its byte; the index after it, or npos for
// an escape msgfmt does not know.
size_t DecodeEscape(const std::string& s, size_t i, std::string& out)
{
    if (i >= s.size())
        return std::string::npos;
    if (char simple = SimpleEscape(s[i])) {
        out += simple;
        return i + 1;
    }
    unsigned value = 0;
    size_t j = i;
    if (s[i] >= '0' && s[i] <= '7') {
        for (; j < s.size() && j < i + 3 && s[j] >= '0' && s[j] <= '7'; ++j)
            value = value * 8 + unsigned(s[j] - '0');
    } else if (s[i] == 'x' && i + 1 < s.size() && HexValue(s[i + 1]) >= 0) {
        for (j = i + 1; j < s.size() && HexValue(s[j]) >= 0; ++j)
            value = (value * 16 + unsigned(HexValue(s[j]))) & 0xFF;
    } else {
        return std::string::npos;
    }
    out += char(value & 0xFF);
    return j;
}

// The string at lex.pos (its opening quote), decoded and appended to out.
bool ReadString(Parser& p, std::string& out)
{
    Lexer& lex = p.lex;
    const std::string& s = lex.text;
    size_t i = lex.pos + 1;
    while (i < s.size() && s[i] != '"' && s[i] != '\n') {
        size_t run = s.find_first_of("\"\\\n", i);
        if (run == std::string::npos)
            run = s.size();
        out.append(s, i, run - i);
        i = run;
        if (i < s.size() && s[i] == '\\' && (i = DecodeEscape(s, i + 1, out)) == std::string::npos)
            return p.Fail(lex.line, "invalid escape sequence (a backslash before '" +
                                        std::string(1, s[run + 1 < s.size() ? run + 1 : run]) + "')");
    }
    if (i >= s.size() || s[i] == '\n')
        return p.Fail(lex.line, "end of line within a string: the closing quote is missing");
    lex.pos = i + 1;
    return true;
}

bool SameState(Parser& p, const Token& t, bool obsolete)
{
    return t.obsolete == obsolete || p.Fail(t.line, "inconsistent use of #~ within one entry");
}

// The bytes between the quotes of the run of strings at pos: at least what they decode to.
size_t QuotedLength(const std::string& s, size_t pos)
{
    size_t total = 0;
    for (;;) {
        while (pos < s.size() && (IsBlank(s[pos]) || s[pos] == '\n'))
            ++pos;
        if (pos >= s.size() || s[pos] != '"')
            return total;
        size_t i = pos + 1;
        while (i < s.size() && s[i] != '"' && s[i] != '\n')
            i += s[i] == '\\' ? 2 : 1;
        if (i >= s.size() || s[i] == '\n')
            return total;
        total += i - pos - 1;
        pos = i + 1;
    }
}

// One or more strings after a keyword, each appended to out. The room for all of them is
// taken at once, so that a very long text is never copied as it grows.
bool ReadStrings(Parser& p, const char* keyword, bool obsolete, std::string& out)
{
    if (Peek(p.lex).kind != Kind::String)
        return p.Fail(p.lex.token.line, std::string("a quoted string must follow ") + keyword);
    out.reserve(out.size() + QuotedLength(p.lex.text, p.lex.pos));
    while (Peek(p.lex).kind == Kind::String) {
        Token t = Take(p.lex);
        if (!SameState(p, t, obsolete) || !ReadString(p, out))
            return false;
    }
    return true;
}

std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> items;
    for (size_t at = 0; at < text.size();) {
        size_t start = text.find_first_not_of(separators, at);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(separators, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    return items;
}

std::string WithoutOneBlank(const std::string& text)
{
    return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

void AddComment(Entry& e, const std::string& text)
{
    char kind = text.empty() ? ' ' : text[0];
    if (kind == ',') {
        for (const std::string& f : Split(text.substr(1), ", \t\r\f\v"))
            e.flags.push_back(f);
    } else if (kind == ':') {
        for (const std::string& r : Split(text.substr(1), " \t\r\f\v"))
            e.references.push_back(r);
    } else if (kind == '.') {
        e.extractedComments.push_back(WithoutOneBlank(text.substr(1)));
    } else if (kind != '|') {
        e.translatorComments.push_back(WithoutOneBlank(text));
    }
}

// A missing section is the entry's fault, and named at its line (that of msgid), as msgfmt
// names it; what stands there instead may be the next entry.
bool Expect(Parser& p, Kind kind, int entryLine, const char* what)
{
    const Token& t = Peek(p.lex);
    if (t.kind == Kind::Bad)
        return p.Fail(t.line, "keyword '" + t.text + "' unknown");
    return t.kind == kind || p.Fail(entryLine, what);
}

const char* MissingMsgidReason(Kind kind)
{
    switch (kind) {
    case Kind::String: return "a string that continues nothing";
    case Kind::Msgstr: case Kind::MsgstrIndexed: return "msgstr without msgid";
    case Kind::MsgidPlural: return "msgid_plural without msgid";
    default: return "msgid was expected";
    }
}

bool ReadPluralTranslations(Parser& p, Entry& e)
{
    if (Peek(p.lex).kind == Kind::Msgstr)
        return p.Fail(p.lex.token.line, "an entry with msgid_plural needs msgstr[0], msgstr[1], ... not msgstr");
    if (!Expect(p, Kind::MsgstrIndexed, e.line, "missing 'msgstr[0]' section"))
        return false;
    while (Peek(p.lex).kind == Kind::MsgstrIndexed) {
        Token t = Take(p.lex);
        if (t.index != e.translations.size())
            return p.Fail(t.line, e.translations.empty() ? "first plural form has nonzero index"
                                                         : "plural form has wrong index");
        e.translations.emplace_back();
        std::string keyword = "msgstr[" + std::to_string(t.index) + "]";
        if (!SameState(p, t, e.obsolete) || !ReadStrings(p, keyword.c_str(), e.obsolete, e.translations.back()))
            return false;
    }
    return true;
}

bool ReadTranslations(Parser& p, Entry& e)
{
    if (Peek(p.lex).kind == Kind::MsgidPlural) {
        Token t = Take(p.lex);
        return SameState(p, t, e.obsolete) && ReadStrings(p, "msgid_plural", e.obsolete, e.sourcePlural.emplace()) &&
               ReadPluralTranslations(p, e);
    }
    if (Peek(p.lex).kind == Kind::MsgstrIndexed)
        return p.Fail(p.lex.token.line, "msgstr[N] without msgid_plural");
    if (!Expect(p, Kind::Msgstr, e.line, "missing 'msgstr' section"))
        return false;
    Token t = Take(p.lex);
    e.translations.emplace_back();
    return SameState(p, t, e.obsolete) && ReadStrings(p, "msgstr", e.obsolete, e.translations.back());
}

// False at the end of the text or on an error; the comments after the last entry belong to none.
bool ReadEntry(Parser& p, Entry& e)
{
    while (Peek(p.lex).kind == Kind::Comment)
        AddComment(e, Take(p.lex).text);
    const Token& first = Peek(p.lex);
    if (first.kind == Kind::End)
        return false;
    if (first.kind == Kind::Bad)
        return p.Fail(first.line, "keyword '" + first.text + "' unknown");
    e.obsolete = first.obsolete;
    if (first.kind == Kind::Msgctxt) {
        Take(p.lex);
        if (!ReadStrings(p, "msgctxt", e.obsolete, e.context.emplace()) ||
            !Expect(p, Kind::Msgid, Peek(p.lex).line, "msgctxt without msgid"))
            return false;
    }
    if (Peek(p.lex).kind != Kind::Msgid)
        return p.Fail(p.lex.token.line, MissingMsgidReason(p.lex.token.kind));
    Token t = Take(p.lex);
    e.line = t.line;
    return SameState(p, t, e.obsolete) && ReadStrings(p, "msgid", e.obsolete, e.source) && ReadTranslations(p, e);
}

// A text with CR but no LF has old Macintosh line ends, which msgfmt reads as one long line.
bool HasOnlyCrLineEnds(const std::string& text)
{
    return text.find('\r') != std::string::npos && text.find('\n') == std::string::npos;
}

} // namespace

ReadResult ReadPo(const std::string& text)
{
    Parser p{Lexer{text}, {}};
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        p.Fail(1, "the file begins with a byte-order mark, which msgfmt does not take; save it as UTF-8 without one");
        return std::move(p.result);
    }
    if (HasOnlyCrLineEnds(text)) {
        p.Fail(1, "the lines end with CR alone; save the file with LF or CR LF line ends");
        return std::move(p.result);
    }
    for (;;) {
        Entry e;
        if (!ReadEntry(p, e))
            break;
        p.result.entries.push_back(std::move(e));
    }
    return std::move(p.result);
}

// Header field names are compared without regard to case, as gettext does.
static bool SameNameAt(const std::string& header, size_t at, const std::string& name)
{
    if (header.size() - at <= name.size() || header[at + name.size()] != ':')
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(header[at + i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string HeaderField(const std::vector<Entry>& entries, const std::string& name)
{
    for (const Entry& e : entries) {
        if (!IsHeader(e) || e.translations.empty())
            continue;
        const std::string& header = e.translations[0];
        for (size_t at = 0; at < header.size();) {
            size_t end = header.find('\n', at);
            if (end == std::string::npos)
                end = header.size();
            if (SameNameAt(header, at, name)) {
                size_t value = header.find_first_not_of(" \t", at + name.size() + 1);
                return value < end ? header.substr(value, header.find_last_not_of(" \t\r", end - 1) + 1 - value) : "";
            }
            at = end + 1;
        }
        return "";
    }
    return "";
}

std::string HeaderCharset(const std::vector<Entry>& entries)
{
    std::string type = HeaderField(entries, "Content-Type");
    size_t at = type.find("charset=");
    if (at == std::string::npos)
        return "";
    size_t end = type.find_first_of(" \t;", at + 8);
    return type.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

} // namespace vr::po
