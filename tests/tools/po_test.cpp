// The PO reader, msgfmt's checks, the records made of entries and the language table, each
// with a table of cases that prints what it got.
#include <doctest.h>

#include <cstdlib>
#include <cstring>

#include "catalogue/crc_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/utf8.h"
#include "catalogue/language_table.h"
#include "plural_forms.h"
#include "po_check.h"
#include "po_convert.h"
#include "po_reader.h"
#include "po_writer.h"
#include "system_texts.h"
#include "catalogue/plural_rule.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vr;
using po::Diagnostic;

static const std::string Header =
    "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

static std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

TEST_CASE("PO syntax: free-form strings, continuations, escapes, plurals, comments, obsolete entries")
{
    po::ReadResult r = po::ReadPo(
        Header +
        "# translator\n#. extracted\n#: a.c:1 b.c:2\n#, fuzzy, c-format\nmsgid \"a\"\nmsgstr \"b\"\n\n"
        "msgctxt \"ctx\"\nmsgid \"tab\\there\"\nmsgstr \"\"\n\"first \"\n  \"second\\\\\"  \n\n"
        "msgid \"one\" msgid_plural \"many\"\nmsgstr [0] \"eins\"\nmsgstr[ 1 ] \"viele\"\n"
        "#| msgid \"older\"\nmsgid\"\\a\\b\\f\\v\\r\\\"\\101\\x42\\0\"\nmsgstr \"x\" # a comment\n"
        "#~ msgid \"gone\"\n#~ msgstr \"weg\"\n#~ \"!\"\n");
    REQUIRE_FALSE(r.error.error);
    REQUIRE(r.entries.size() == 6);
    const po::Entry& a = r.entries[1];
    CHECK(a.translatorComments == std::vector<std::string>{"translator"});
    CHECK(a.extractedComments == std::vector<std::string>{"extracted"});
    CHECK(a.references == std::vector<std::string>{"a.c:1", "b.c:2"});
    CHECK(a.flags == std::vector<std::string>{"fuzzy", "c-format"});
    CHECK(a.line == 11);
    CHECK(r.entries[2].context == std::optional<std::string>("ctx"));
    CHECK(r.entries[2].source == "tab\there");
    CHECK(r.entries[2].translations[0] == "first second\\");
    CHECK(r.entries[3].sourcePlural == std::optional<std::string>("many"));
    CHECK(r.entries[3].translations == std::vector<std::string>{"eins", "viele"});
    CHECK(r.entries[4].source == std::string("\a\b\f\v\r\"AB\0", 9));
    CHECK(r.entries[5].obsolete);
    CHECK(r.entries[5].translations[0] == "weg!");
    CHECK(po::HeaderField(r.entries, "language") == "de");
    CHECK(po::HeaderCharset(r.entries) == "UTF-8");
}

TEST_CASE("PO syntax errors name the line, as msgfmt rejects them")
{
    struct Case { std::string text; int line; const char* error; };
    const Case cases[] = {
        {"msgid \"a\nmsgstr \"b\"\n", 1, "end of line within a string"},
        {"msgid \"a\" x\nmsgstr \"b\"\n", 1, "keyword 'x' unknown"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", 1, "invalid escape sequence (a backslash before 'q')"},
        {"msgid \"a\\u00e9\"\nmsgstr \"b\"\n", 1, "invalid escape sequence (a backslash before 'u')"},
        {"msgid \"a\\'\"\nmsgstr \"b\"\n", 1, "invalid escape sequence"},
        {"msgstr \"b\"\n", 1, "msgstr without msgid"},
        {"\"b\"\n", 1, "a string that continues nothing"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", 1, "missing 'msgstr' section"},
        {"msgid \"a\"\n# comment\nmsgstr \"b\"\n", 1, "missing 'msgstr' section"},
        {"msgid \"a\"\nmsgid_plural \"b\"\n\nmsgid \"c\"\nmsgstr \"d\"\n", 1, "missing 'msgstr[0]' section"},
        {"msgid \"x\"\nmsgstr \"y\"\n\nmsgid \"a\"\n\"b\"\n\nmsgid \"c\"\nmsgstr \"d\"\n", 4, "missing 'msgstr' section"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"x\"\n", 3, "first plural form has nonzero index"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[2] \"y\"\n", 4, "plural form has wrong index"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"x\"\n", 3, "needs msgstr[0]"},
        {"msgid \"a\"\nmsgstr[0] \"x\"\n", 2, "msgstr[N] without msgid_plural"},
        {"msgid \"a\"\n#~ msgstr \"b\"\n", 2, "inconsistent use of #~"},
        {"msgctxt \"a\"\n", 2, "msgctxt without msgid"},
        {"msgid\nmsgstr \"b\"\n", 2, "a quoted string must follow msgid"},
        {"\xEF\xBB\xBFmsgid \"a\"\nmsgstr \"b\"\n", 1, "byte-order mark"},
        {"msgid \"a\"\rmsgstr \"b\"\r", 1, "CR alone"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        po::ReadResult r = po::ReadPo(c.text);
        CHECK(r.error.error);
        CHECK(r.error.line == c.line);
        CHECK_MESSAGE(r.error.what.find(c.error) != std::string::npos, r.error.what);
    }
}

// One entry (after the header) per case, and the first finding msgfmt --check's checks make
// of it; "" for none.
TEST_CASE("msgfmt's checks: line breaks, formats, plural forms, duplicates, header")
{
    struct Case { std::string entries; const char* finding; bool error; };
    const Case cases[] = {
        {"msgid \"a\\n\"\nmsgstr \"b\"\n", "do not both end with '\\n'", true},
        {"msgid \"\\na\"\nmsgstr \"b\"\n", "do not both begin with '\\n'", true},
        {"msgid \"a\\n\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\\n\"\nmsgstr[1] \"y\"\n", "'msgid' and 'msgid_plural'", true},
        {"#, fuzzy\nmsgid \"a\\n\"\nmsgstr \"b\"\n", "", false},
        {"msgid \"a\\n\"\nmsgstr \"\"\n", "", false},
        {"#, c-format\nmsgid \"%d a\"\nmsgstr \"%s b\"\n", "for argument 1 are not the same", true},
        {"#, c-format\nmsgid \"%d a %s\"\nmsgstr \"%d b\"\n", "number of conversions", true},
        {"#, c-format\nmsgid \"%s %d\"\nmsgstr \"%d %s\"\n", "for argument 1 are not the same", true},
        {"#, c-format\nmsgid \"%s %d\"\nmsgstr \"%2$d %1$s\"\n", "numbers its conversions", true},
        {"#, c-format\nmsgid \"%ld\"\nmsgstr \"%d\"\n", "are not the same", true},
        {"#, c-format\nmsgid \"%*d\"\nmsgstr \"%d\"\n", "number of conversions", true},
        {"#, c-format\nmsgid \"%d%%\"\nmsgstr \"%i %%\"\n", "", false},
        {"#, c-format\nmsgid \"%d\"\nmsgstr \"%\"\n", "not a valid C format string", true},
        {"msgid \"%d files\"\nmsgstr \"%u Dateien\"\n", "looks like a C format", false},
        {"#, no-c-format\nmsgid \"%d files\"\nmsgstr \"%s Dateien\"\n", "", false},
        {"msgid \"Copy %1 to %2\"\nmsgstr \"%2 nach %1 kopieren\"\n", "", false},
        {"msgid \"Copy %1 to %2!s!\"\nmsgstr \"%1 nach %2 kopieren\"\n", "", false},
        {"msgid \"Copy %1\"\nmsgstr \"Kopieren\"\n", "insert %1 of 'msgid' is not in 'msgstr'", false},
        {"#, c-format\nmsgid \"one\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"eine\"\nmsgstr[1] \"viele\"\n",
         "'msgid_plural' and 'msgstr[1]'", true},
        {"#, c-format\nmsgid \"one\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"eine\"\nmsgstr[1] \"%d Dateien\"\n", "", false},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\n", "this entry has 1 plural forms", true},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "duplicate message definition; the first is on line 7", true},
        {"msgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"a\"\n#~ msgstr \"c\"\n", "duplicate message definition", true},
        {"msgctxt \"x\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.entries);
        po::ReadResult r = po::ReadPo(Header + c.entries);
        REQUIRE_FALSE(r.error.error);
        std::vector<Diagnostic> found = po::CheckEntries(r.entries);
        std::string got = found.empty() ? "" : found[0].what;
        CHECK_MESSAGE((*c.finding ? got.find(c.finding) != std::string::npos : got.empty()), got);
        if (!found.empty())
            CHECK(found[0].error == c.error);
    }
}

// A translation that could crash the program is an error whatever the entry's flags, unless it
// is flagged no-c-format or its source may hold a literal '%' ("100% done"); what cannot crash
// is a warning in an entry not flagged c-format.
TEST_CASE("what could crash the program: conversions of another kind or for arguments not given, %n, positions")
{
    struct Case { const char* flag; const char* source; const char* translation; bool allowPositional;
                  const char* finding; bool error; };
    const Case cases[] = {
        {"", "%d items packed", "%s Gegenst\u00e4nde", false, "32-bit integer as a string, which can crash", true},
        {"c-format", "%d items packed", "%s Gegenst\u00e4nde", false, "32-bit integer as a string, which can crash", true},
        {"", "Open %s", "%d \u00f6ffnen", false, "string as a 32-bit integer", true},
        {"", "Open %ls", "%s \u00f6ffnen", false, "wide string as a string", true},
        {"", "%d", "%lld", false, "32-bit integer as a 64-bit integer", true},
        {"", "%f", "%d", false, "double as a 32-bit integer", true},
        {"", "%d of %d", "%d von %d: %s", false, "argument 3 does not exist in 'msgid'", true},
        {"", "%d files", "%d Dateien%n", false, "holds %n", true},
        {"c-format", "%d files%n", "%d Dateien%n", false, "holds %n", true},
        {"", "%d%% done", "%d % fertig", false, "argument 2 does not exist in 'msgid'", true},
        {"", "%d%% done", "%d fertig, 100%", false, "not a valid C format string", true},
        {"", "%d files", "Dateien", false, "number of conversions", false},
        {"", "%ld files", "%d Dateien", false, "are not the same (intl, int)", false},
        {"", "%c", "%d", false, "are not the same (char, int)", false},
        {"", "%-5d|%+d", "%+5d|%-d", false, "", false},
        {"", "100% done", "100 % fertig", false, "looks like a C format", false},
        {"", "50% of %s", "%d Dateien", false, "looks like a C format", false},
        {"", "Invalid %-encoding in URI", "Unzul\u00e4ssige %-Kodierung", false, "looks like a C format", false},
        {"", "%-8s|%05d", "%-8d|%05s", false, "string as a 32-bit integer", true},
        {"", "Done: 100%", "Fertig: 100 %s", false, "", false},
        {"no-c-format", "%d files", "%s Dateien", false, "", false},
        {"", "%s has %d files", "%2$d Dateien hat %1$s", false, "numbers its conversions (%1$d), which the C run-time", true},
        {"", "%s has %d files", "%2$d Dateien hat %1$s", true, "", false},
        {"c-format", "%s has %d files", "%2$d Dateien hat %1$s", true, "", false},
        {"c-format", "%s has %d files", "%2$s Dateien hat %1$s", true, "are not the same", true},
        {"", "Copy %1!s! to %2!d!", "%2!s! nach %1!s!", false, "%2 (int) in 'msgid' and %2 (string) in 'msgstr'", true},
        {"", "Copy %1 to %2", "%1 nach %2 (%3)", false, "insert %3 of 'msgstr' does not exist", true},
        {"", "Copy %1!d!", "Kopieren %1!u! %1!ld!", false, "", false},
        {"", "Copy %1 to %2", "%2 nach %1", false, "", false},
        {"", "Copy %1!d!", "%1!q! kopieren", false, "no printf format", true},
        {"no-c-format", "Copy %1", "%2 kopieren", false, "", false},
    };
    for (const Case& c : cases) {
        std::string text = Header + (*c.flag ? std::string("#, ") + c.flag + "\n" : "") + "msgid \"" + c.source +
                           "\"\nmsgstr \"" + c.translation + "\"\n";
        CAPTURE(text);
        po::ReadResult r = po::ReadPo(text);
        REQUIRE_FALSE(r.error.error);
        po::CheckOptions options;
        options.allowPositional = c.allowPositional;
        std::vector<Diagnostic> found = po::CheckEntries(r.entries, options);
        std::string got = found.empty() ? "" : found[0].what;
        CHECK_MESSAGE((*c.finding ? got.find(c.finding) != std::string::npos : got.empty()), got);
        if (!found.empty())
            CHECK_MESSAGE(found[0].error == c.error, got);
    }
}

TEST_CASE("msgfmt's header checks: a header, UTF-8, a usable Plural-Forms")
{
    struct Case { std::string text; const char* finding; };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\"\n", "no header entry"},
        {"msgid \"\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", "no header entry"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", "ISO-8859-1 is not UTF-8"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
         "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n", "lacks \"nplurals=INTEGER\""},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n>1?;\\n\"\n\n"
         "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n", "invalid plural expression"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n%0;\\n\"\n\n"
         "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n", "divides by zero for n = 0"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n;\\n\"\n\n"
         "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n", "gives form 2 for n = 2"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        po::ReadResult r = po::ReadPo(c.text);
        REQUIRE_FALSE(r.error.error);
        std::vector<Diagnostic> found = po::CheckEntries(r.entries);
        REQUIRE(!found.empty());
        CHECK_MESSAGE(found[0].what.find(c.finding) != std::string::npos, found[0].what);
    }
}

TEST_CASE("plural expressions: which forms stand for more than one number")
{
    struct Case { const char* field; std::vector<bool> several; };
    const Case cases[] = {
        {"nplurals=1; plural=0;", {true}},
        {"nplurals=2; plural=(n != 1);", {false, true}},
        {"nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", {false, false, true}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {true, true, true}},
        {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
         {false, false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.field);
        std::string why;
        std::optional<po::PluralForms> forms = po::ReadPluralForms(c.field, why);
        REQUIRE_MESSAGE(forms, why);
        CHECK(forms->severalValues == c.several);
    }
}

// As msgfmt takes them: unsigned 64-bit arithmetic on every build, C's lazy ?: && ||, a
// division by zero for any n below 1000 an error; nesting beyond the limit refused.
TEST_CASE("plural rules: one width everywhere, division by zero as msgfmt finds it, nesting bounded")
{
    auto nested = [](size_t depth) { return std::string(depth, '(') + "n!=1" + std::string(depth, ')'); };
    auto summed = [](size_t terms) {
        std::string s = "0*n";
        for (size_t i = 1; i < terms; ++i)
            s += "*n";
        return s;
    };
    struct Case { std::string field; const char* why; };
    const Case cases[] = {
        {"nplurals=2; plural=n==0 ? 0 : 1/n;", ""},
        {"nplurals=2; plural=n>1 ? 1 : 1/(n-1);", "divides by zero for n = 1"},
        {"nplurals=1; plural=0 && 1/0;", ""},
        {"nplurals=2; plural=1 || n%0;", ""},
        {"nplurals=2; plural=(n/4294967296)%2;", ""},
        {"nplurals=2; plural=(n*4294967296*4294967296)!=0;", ""},
        {"nplurals=1; plural=(n-1000)>n;", "gives form 1 for n = 0"},
        {"nplurals=4294967297; plural=0;", "nplurals must be a number from 1 to 100"},
        {"nplurals=18446744073709551617; plural=0;", "nplurals must be a number from 1 to 100"},
        {"nplurals=0; plural=0;", "nplurals must be"},
        {"nplurals=2; plural=-n;", "invalid plural expression"},
        {"nplurals=2; plural=n>1 n;", "invalid plural expression"},
        {"nplurals=2; plural=" + nested(64) + ";", ""},
        {"nplurals=2; plural=" + nested(65) + ";", "nests deeper than 64 levels"},
        {"nplurals=2; plural=" + nested(200000) + ";", "nests deeper than 64 levels"},
        {"nplurals=2; plural=" + std::string(200000, '!') + "n;", "nests deeper than 64 levels"},
        {"nplurals=2; plural=" + summed(20000) + ";", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.field.substr(0, 80));
        std::string why;
        std::optional<po::PluralForms> forms = po::ReadPluralForms(c.field, why);
        CHECK_MESSAGE((*c.why ? !forms && why.find(c.why) != std::string::npos : bool(forms)), why);
    }
}

// The parser's work is one node per operand and operator: twice the input, twice the tree.
TEST_CASE("plural rules: the tree grows linearly with the expression")
{
    auto chain = [](size_t terms) {
        std::string s = "nplurals=2; plural=n";
        for (size_t i = 1; i < terms; ++i)
            s += i % 2 ? "+n" : "*(n)";
        return s + "!=1;";
    };
    PluralRule small, large;
    std::string why;
    REQUIRE(ParsePluralRule(chain(5000), small, why));
    REQUIRE(ParsePluralRule(chain(10000), large, why));
    CHECK(large.postfix.size() <= 2 * small.postfix.size() + 2);
    std::vector<PluralValue> scratch;
    CHECK(EvaluatePluralRule(small, 1, scratch).value == 1);
}

static std::vector<po::SourcedRecord> RecordsOf(const std::string& text, std::vector<Diagnostic>& findings)
{
    po::ReadResult r = po::ReadPo(text);
    REQUIRE_FALSE(r.error.error);
    std::vector<po::SourcedRecord> records;
    po::TakeRecords(r.entries, 0x0407, "de.po", records, findings);
    return records;
}

TEST_CASE("records: translated, not fuzzy, not obsolete; every plural form and the rule; the catalogue's reader gives them back")
{
    std::vector<Diagnostic> findings;
    std::vector<po::SourcedRecord> records = RecordsOf(
        Header + "msgid \"&File\"\nmsgstr \"&Datei\"\n"
        "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Schlie\xC3\x9F" "en\"\n"
        "msgid \"Untranslated\"\nmsgstr \"\"\n"
        "msgid \"one file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"eine Datei\"\nmsgstr[1] \"%d Dateien\"\n"
        "msgid \"Quote \\\"x\\\"\"\nmsgstr \"\xE2\x80\x9Ex\xE2\x80\x9C\\r\\t\\\\\"\n"
        "#~ msgid \"Gone\"\n#~ msgstr \"Weg\"\n", findings);
    CHECK(findings.empty());
    std::vector<Utf8MessageRecord> plain;
    for (const po::SourcedRecord& r : records)
        plain.push_back(r.record);
    auto bytes = WriteUtf8MessageFile(plain);
    REQUIRE(bytes);
    Catalogue catalogue;
    auto* block = static_cast<unsigned char*>(std::calloc(bytes->size() + BlockPadding, 1));
    std::memcpy(block, bytes->data(), bytes->size());
    REQUIRE(ParseMessageText(catalogue, 0x0407, block));
    const CrcTable& table = KeyCrcTable;
    struct Case { std::u16string source; std::u16string translation; };
    const Case cases[] = {
        {u"&File", u"&Datei"},           {u"Close", u"Close"},
        {u"Untranslated", u"Untranslated"}, {u"one file", u"eine Datei"},
        {u"%d files", u"%d Dateien"},    {u"Quote \"x\"", u"\u201Ex\u201C\r\t\\"},
        {u"Gone", u"Gone"},
    };
    for (const Case& c : cases) {
        CAPTURE(Utf8(c.source));
        CHECK(Utf8(Translate(catalogue, table, 0x0407, c.source.c_str())) == Utf8(c.translation));
    }
    CHECK(catalogue.pluralRule.forms == 2);
    std::vector<PluralValue> scratch;
    for (uint64_t n : {0, 1, 2}) {
        CAPTURE(n);
        CHECK(Utf8(TranslatePlural(catalogue, table, 0x0407, u"one file", u"%d files", n, scratch)) ==
              (n == 1 ? "eine Datei" : "%d Dateien"));
    }
}

TEST_CASE("what only the library needs: one key per text, no U+0000, short source texts, UTF-8")
{
    struct Case { std::string entries; const char* finding; bool error; };
    const Case cases[] = {
        {"msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgctxt \"door\"\nmsgid \"Open\"\nmsgstr \"Offen\"\n",
         "has another translation on line 8", true},
        {"msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgctxt \"button\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n", "", false},
        {"msgid \"a\\0b\"\nmsgstr \"x\"\n", "holds \\0", false},
        {"msgid \"a\"\nmsgstr \"x\\0y\"\n", "holds \\0", false},
        {"msgid \"" + std::string(4096, 'a') + "\"\nmsgstr \"x\"\n", "has 4096 characters", false},
        {"msgid \"bad\"\nmsgstr \"\xFF\"\n", "is not UTF-8", true},
        {"msgid \"bad\"\nmsgstr \"\xED\xA0\x80\"\n", "is not UTF-8", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.entries.substr(0, 80));
        std::vector<Diagnostic> findings;
        RecordsOf(Header + c.entries, findings);
        std::string got = findings.empty() ? "" : findings[0].what;
        CHECK_MESSAGE((*c.finding ? got.find(c.finding) != std::string::npos : got.empty()), got);
        if (!findings.empty())
            CHECK(findings[0].error == c.error);
    }
}

TEST_CASE("two source texts with one key are an error naming both")
{
    // "plumless" and "buckeroo" have the same length and the same CRC-32.
    std::vector<Diagnostic> findings;
    std::vector<po::SourcedRecord> records =
        RecordsOf(Header + "msgid \"plumless\"\nmsgstr \"a\"\n\nmsgid \"buckeroo\"\nmsgstr \"b\"\n", findings);
    REQUIRE(records.size() == 2);
    const CrcTable& table = KeyCrcTable;
    REQUIRE(StringKeyOf(table, records[0].record.source.c_str()) == StringKeyOf(table, records[1].record.source.c_str()));
    std::vector<std::string> errors;
    po::CheckKeys(records, errors);
    REQUIRE(errors.size() == 1);
    CHECK(errors[0] == "de.po:10: error: this source text and the one at de.po:7 have one key (length and CRC-32); "
                       "the library cannot tell them apart");
}

TEST_CASE("the writer's PO reads back as written, escapes and all")
{
    po::Entry e;
    e.translatorComments = {"note", ""};
    e.extractedComments = {"for the menu"};
    e.references = {"main.rc:12"};
    e.flags = {"c-format"};
    e.context = "menu";
    e.source = "Line one\nline two\t\"quoted\" \\ \a\b\f\v\r\x01\x7F";
    e.sourcePlural = "%d lines\n";
    e.translations = {"eine\n", "%d Zeilen\n"};
    po::Entry obsolete;
    obsolete.obsolete = true;
    obsolete.source = "old\nlines";
    obsolete.translations = {"alt"};
    po::HeaderFields fields;
    fields.language = "de";
    fields.pluralForms = "nplurals=2; plural=(n != 1);";
    std::vector<po::Entry> entries = {po::MakeHeader(fields), e, obsolete};
    po::ReadResult r = po::ReadPo(po::WritePo(entries));
    REQUIRE_FALSE(r.error.error);
    REQUIRE(r.entries.size() == 3);
    for (size_t i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(r.entries[i].translatorComments == entries[i].translatorComments);
        CHECK(r.entries[i].extractedComments == entries[i].extractedComments);
        CHECK(r.entries[i].references == entries[i].references);
        CHECK(r.entries[i].flags == entries[i].flags);
        CHECK(r.entries[i].context == entries[i].context);
        CHECK(r.entries[i].source == entries[i].source);
        CHECK(r.entries[i].sourcePlural == entries[i].sourcePlural);
        CHECK(r.entries[i].translations == entries[i].translations);
        CHECK(r.entries[i].obsolete == entries[i].obsolete);
    }
}

TEST_CASE("the Language field and Windows language identifiers")
{
    struct Case { const char* tag; uint16_t id; };
    const Case cases[] = {
        {"de", 0x0407}, {"de_DE", 0x0407}, {"de-AT", 0x0C07}, {"de_CH", 0x0807}, {"pt_BR", 0x0416},
        {"pt_PT", 0x0816}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh", 0x0804}, {"sr", 0x281A},
        {"sr@latin", 0x241A}, {"sr_RS@latin", 0x241A}, {"sr_ME", 0x301A}, {"uz@cyrillic", 0x0843},
        {"uz", 0x0443}, {"en", 0x0409}, {"en_GB", 0x0809}, {"fr_CA", 0x0C0C},
        {"es", 0x0C0A}, {"es_MX", 0x080A}, {"nb", 0x0414}, {"ja_JP.UTF-8", 0x0411}, {"ca", 0x0403},
    };
    for (const Case& c : cases) {
        CAPTURE(c.tag);
        const Language* l = LanguageOfTag(c.tag);
        REQUIRE(l);
        CHECK(l->id == c.id);
        CHECK(LanguageOfTag(GettextTag(*l)) == l);
    }
    CHECK(LanguageOfTag("xx") == nullptr);
    CHECK(LanguageOfTag("de_XX") == nullptr);
    CHECK(LanguageOfId(0x00DE) == nullptr);
    CHECK(std::string(LanguageOfId(0x040C)->name) == "French (France)");
}

#ifdef _WIN32
// The language names extract --with-system-texts writes are those the platform gives the
// library's VrGetLangName, for every language of the table the platform knows.
TEST_CASE("language names for the Language menu are the platform's")
{
    int compared = 0;
    for (unsigned id = 1; id <= 0xFFFF; ++id) {
        const Language* l = LanguageOfId(uint16_t(id));
        wchar_t wide[100];
        if (!l || !GetLocaleInfoW(MAKELCID(id, SORT_DEFAULT), LOCALE_SENGLANGUAGE, wide, 100))
            continue;
        std::string platform;
        AppendUtf8(platform, std::u16string(reinterpret_cast<const char16_t*>(wide)));
        CAPTURE(l->tag);
        CHECK(msg::EnglishLanguageName(*l) == platform);
        ++compared;
    }
    CHECK(compared > 200);
}
#endif
