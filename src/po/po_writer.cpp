// Texts are escaped as the PO reader of GNU gettext decodes them: the C escapes for the
// characters that have one, three octal digits for other control characters, everything else
// (UTF-8 included) as it is. A text with a line break inside is written one "\n"-ended piece
// per line, as msgmerge does, so translators see its lines as the program shows them.
#include "po_writer.h"

#include <algorithm>

namespace vr::po {

bool HasFlag(const Entry& entry, std::string_view flag)
{
    for (const std::string& f : entry.flags)
        if (f == flag)
            return true;
    return false;
}

bool IsHeader(const Entry& entry)
{
    return entry.source.empty() && !entry.context && !entry.obsolete;
}

static const char* NamedEscape(unsigned char c)
{
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

static void AppendEscaped(std::string& out, std::string_view text)
{
    for (unsigned char c : text) {
        if (const char* named = NamedEscape(c))
            out += named;
        else if (c < 0x20 || c == 0x7F) {
            const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7)), 0};
            out += octal;
        } else
            out += char(c);
    }
}

// The text cut after each line break; a text without an inner break is one piece.
static std::vector<std::string_view> Pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string_view::npos && at + 1 < text.size(); start = at + 1)
        pieces.push_back(text.substr(start, at + 1 - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string QuotedLines(const std::string& keyword, const std::string& text, const char* prefix)
{
    std::vector<std::string_view> pieces = Pieces(text);
    std::string out = prefix + keyword + " ";
    if (pieces.size() > 1)
        out += "\"\"\n" + std::string(prefix);
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += '"';
        AppendEscaped(out, pieces[i]);
        out += i + 1 < pieces.size() ? "\"\n" + std::string(prefix) : "\"\n";
    }
    return out;
}

std::string QuotedText(const std::string& text)
{
    std::string out = "\"";
    AppendEscaped(out, text);
    return out + "\"";
}

static std::string CommentLines(const Entry& e)
{
    std::string out;
    for (const std::string& c : e.translatorComments)
        out += c.empty() ? "#\n" : "# " + c + "\n";
    for (const std::string& c : e.extractedComments)
        out += "#. " + c + "\n";
    for (const std::string& r : e.references)
        out += "#: " + r + "\n";
    for (size_t i = 0; i < e.flags.size(); ++i)
        out += (i == 0 ? "#, " : ", ") + e.flags[i] + (i + 1 == e.flags.size() ? "\n" : "");
    return out;
}

static std::string EntryText(const Entry& e)
{
    const char* prefix = e.obsolete ? "#~ " : "";
    std::string out = CommentLines(e);
    if (e.context)
        out += QuotedLines("msgctxt", *e.context, prefix);
    out += QuotedLines("msgid", e.source, prefix);
    if (e.sourcePlural) {
        out += QuotedLines("msgid_plural", *e.sourcePlural, prefix);
        for (size_t i = 0; i < std::max<size_t>(e.translations.size(), 1); ++i)
            out += QuotedLines("msgstr[" + std::to_string(i) + "]", i < e.translations.size() ? e.translations[i] : "", prefix);
    } else {
        out += QuotedLines("msgstr", e.translations.empty() ? "" : e.translations[0], prefix);
    }
    return out;
}

std::string WritePo(const std::vector<Entry>& entries)
{
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? "\n" : "") + EntryText(entries[i]);
    return out;
}

// msgfmt --check-header wants every field present and, in a translation, none left at the
// placeholder that xgettext puts into a template.
Entry MakeHeader(const HeaderFields& fields)
{
    bool isTemplate = fields.language.empty();
    std::string date = fields.creationDate.empty() ? "1970-01-01 00:00+0000" : fields.creationDate;
    std::string text = "Project-Id-Version: " + fields.project + "\n" +
                       "Report-Msgid-Bugs-To: \n" +
                       "POT-Creation-Date: " + date + "\n" +
                       "PO-Revision-Date: " + (isTemplate ? "YEAR-MO-DA HO:MI+ZONE" : date) + "\n" +
                       "Last-Translator: " + (isTemplate ? "FULL NAME <EMAIL@ADDRESS>" : "vrmsg") + "\n" +
                       "Language-Team: " + (isTemplate ? "LANGUAGE <LL@li.org>" : "none") + "\n" +
                       "Language: " + fields.language + "\n" +
                       "MIME-Version: 1.0\n"
                       "Content-Type: text/plain; charset=UTF-8\n"
                       "Content-Transfer-Encoding: 8bit\n";
    if (!fields.pluralForms.empty())
        text += "Plural-Forms: " + fields.pluralForms + "\n";
    Entry header;
    header.translations.push_back(text);
    if (isTemplate)
        header.flags.push_back("fuzzy");
    return header;
}

} // namespace vr::po
