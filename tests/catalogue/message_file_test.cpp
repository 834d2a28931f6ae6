#include <doctest.h>

#include <string>

#include "catalogue/message_writer.h"
#include "catalogue/record_format.h"
#include "catalogue_test_support.h"

using namespace vr;
using namespace vr::testing;

// A directory opens as a file natively and reports a huge size; the load must survive the failed
// allocation rather than have the sanitizer stop at it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

static const StringKey AbcKey = 0x00000003352441C2ull;
static const std::string Abc0409 = "#define U0409_003352441C2 \"xyz\"\r\n";
static const std::u16string Phrase = u"OpenQuill";

// Loads bytes from a file into a catalogue that holds one earlier message, to tell "left as it
// was" from "replaced".
struct LoadResult { bool replaced; std::u16string abc; int32_t messages; int32_t languages; bool utf8; };

static LoadResult Load(const std::string& bytes, const char16_t* phrase, LanguageId language = 0x0409)
{
    Catalogue catalogue;
    Parse(catalogue, 0x0409, "#define U0409_00000000000 \"earlier\"");
    TempFile file(bytes);
    bool replaced = LoadMessageFile(catalogue, language, file.widePath.c_str(), phrase);
    return {replaced, TextOf(catalogue, AbcKey), catalogue.messages.Count(), catalogue.languages.Count(),
            catalogue.fileIsUtf8};
}

TEST_CASE("plain and enciphered files load alike")
{
    const std::string utf16 = Utf16Bytes(u"#define U0409_003352441C2 \"xyz\"\r\n");
    struct Case { std::string name, bytes; const char16_t* phrase; bool utf8; };
    const Case cases[] = {
        {"plain UTF-8", Abc0409, Phrase.c_str(), true},
        {"enciphered UTF-8", EncipherMessageFile(Abc0409, Phrase), Phrase.c_str(), true},
        {"enciphered UTF-16LE", EncipherMessageFile(utf16, Phrase), Phrase.c_str(), false},
        {"empty pass phrase", EncipherMessageFile(Abc0409, u""), u"", true},
        {"no pass phrase counts as empty", EncipherMessageFile(Abc0409, u""), nullptr, true},
        {"plain with a wrong pass phrase", Abc0409, u"other", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LoadResult result = Load(c.bytes, c.phrase);
        CHECK(result.replaced);
        CHECK(result.abc == u"xyz");
        CHECK(result.messages == 1);
        CHECK(result.utf8 == c.utf8);
    }
}

// A message file in memory (an embedded resource) loads as the same bytes on disk do, in any
// chunk size, and its bytes are read where they lie, never written.
TEST_CASE("a message file in memory loads as the file does")
{
    const std::string utf16 = Utf16Bytes(u"#define U0409_003352441C2 \"xyz\"\r\n");
    const std::string cases[] = {Abc0409, EncipherMessageFile(Abc0409, Phrase), EncipherMessageFile(utf16, Phrase),
                                 "#define U0407_003352441C2 \"uvw\"\n" + Abc0409};
    for (const std::string& bytes : cases) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(7), ReadChunkBytes}) {
            CAPTURE(chunk);
            const std::string kept = bytes;
            Catalogue fromFile, fromMemory;
            TempFile file(bytes);
            LoadReport fileReport, memoryReport;
            CHECK(LoadMessageFile(fromFile, 0x0409, file.widePath.c_str(), Phrase.c_str(), &fileReport, chunk));
            CHECK(LoadMessageBytes(fromMemory, 0x0409, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), Phrase.c_str(), &memoryReport, chunk));
            CHECK(Messages(fromMemory) == Messages(fromFile));
            CHECK(fromMemory.language == 0x0409);
            CHECK(fromMemory.fileIsUtf8 == fromFile.fileIsUtf8);
            CHECK(memoryReport.enciphered == fileReport.enciphered);
            CHECK(memoryReport.bytesRead == bytes.size());
            CHECK(memoryReport.records == fileReport.records);
            CHECK(bytes == kept);
        }
    }
    Catalogue none;
    CHECK_FALSE(LoadMessageBytes(none, 0x0409, nullptr, 0, Phrase.c_str()));
}

TEST_CASE("files that give an empty catalogue")
{
    std::string beyond = "//" + std::string(PlainMarkerReach, ' ') + "\r\n" + Abc0409;
    std::string spoiled = EncipherMessageFile(Abc0409, Phrase);
    spoiled.insert(0, "#define");  // read as plain: the rest stays noise
    struct Case { std::string name, bytes; };
    const Case cases[] = {
        {"wrong pass phrase", EncipherMessageFile(Abc0409, u"other")},
        {"plain UTF-16LE", Utf16Bytes(u"#define U0409_003352441C2 \"xyz\"\r\n")},
        {"empty file", ""},
        {"#define only beyond the first 64 KB", beyond},
        {"#define behind a zero byte", std::string("\0", 1) + Abc0409},
        {"enciphered with #define in front", spoiled},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LoadResult result = Load(c.bytes, Phrase.c_str());
        CHECK(result.replaced);
        CHECK(result.messages == 0);
        CHECK(result.languages == 0);
    }
}

// A plain file is known by "#define" anywhere in its first 64 KB before a zero byte, so that a
// long comment at its top does not hide it; an empty file is plain, and nothing is deciphered.
TEST_CASE("plain files: the record marker within the first 64 KB, and the empty file")
{
    const std::string comment = "// " + std::string(600, '-') + "\r\n";
    const std::string lastReach = "//" + std::string(PlainMarkerReach - 2 - 2 - PlainMarkerLength, ' ') + "\r\n";
    struct Case { std::string name, bytes; int32_t records; };
    const Case cases[] = {
        {"a comment of 600 bytes first", comment + Abc0409, 1},
        {"#define as the reach's last 7 bytes", lastReach + Abc0409, 1},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TempFile file(c.bytes);
        Catalogue catalogue;
        LoadReport report;
        CHECK(LoadMessageFile(catalogue, 0x0409, file.widePath.c_str(), u"other", &report));
        CHECK_FALSE(report.enciphered);
        CHECK(report.examined);
        CHECK(report.bytesRead == c.bytes.size());
        CHECK(report.records == c.records);
        CHECK(catalogue.messages.Count() == c.records);
    }
}

// A line whose fields are not ASCII is converted on its own; the CR LF behind it still ends
// one line, whatever the chunk size.
TEST_CASE("line numbers: CR LF, LF and CR each end one line, after every kind of line")
{
    const std::string lines[] = {"#define U04\xC3\xA9" "7_0030CC4E161 \"x\"", "// comment", "",
                                 "#define U0407_003352441C2 \"a\" "};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + end;
        TempFile file(bytes);
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(29), ReadChunkBytes}) {
            CAPTURE(end.size());
            CAPTURE(chunk);
            Catalogue catalogue;
            LoadReport report;
            LoadMessageFile(catalogue, 0x0409, file.widePath.c_str(), nullptr, &report, chunk);
            CHECK(report.records == 1);
            CHECK(report.firstPassedOverLine == 4);
        }
    }
}

TEST_CASE("a file cut short keeps the records before the cut")
{
    std::string file = Abc0409 + "#define U0409_00000000000 \"e\"\r\n";
    std::string cut = EncipherMessageFile(file, Phrase).substr(0, file.size() - 4);
    LoadResult result = Load(cut, Phrase.c_str());
    CHECK(result.abc == u"xyz");
    CHECK(result.messages == 1);
}

TEST_CASE("a load that cannot read its file leaves the catalogue as it was")
{
    Catalogue catalogue;
    Parse(catalogue, 0x0409, Abc0409);
    const char16_t* text = catalogue.messages.Find(AbcKey)->value;
    const char16_t* paths[] = {nullptr, u"", u"/nonexistent/vr/file.vr", u"/tmp"};
    for (const char16_t* path : paths) {
        CHECK_FALSE(LoadMessageFile(catalogue, 0x0409, path, Phrase.c_str()));
        CHECK_FALSE(ReadPlainMessageFile(catalogue, 0x0409, path));
        CHECK_FALSE(ReadEncipheredMessageFile(catalogue, 0x0409, path, Phrase.c_str()));
        CHECK(catalogue.messages.Find(AbcKey)->value == text);
        CHECK(std::u16string(text) == u"xyz");
    }
}

// What the load tells the library's diagnostics, for files a developer gets wrong.
TEST_CASE("the load report says what the load met")
{
    const std::string twoLanguages = "// made by hand\r\n" + Abc0409 +
                                     "#define U0407_003352441C2 \"xyz de\"\r\n";
    const std::string spoiled = "#define U0409_003352441C2 \"a\" \r\n\r\n\r\n#define U0409_0000000000 \"short key\"\n"
                                "#define X\n" + Abc0409;
    struct Case {
        std::string name, bytes;
        const char16_t* phrase;
        bool enciphered, utf16;
        int32_t records, kept, languages, passedOver;
        std::size_t firstPassedOver;
    };
    const Case cases[] = {
        {"plain UTF-8, two languages", twoLanguages, Phrase.c_str(), false, false, 2, 1, 2, 0, 0},
        {"enciphered UTF-16LE", EncipherMessageFile(Utf16Bytes(u"#define U0407_003352441C2 \"x\"\n"), Phrase),
         Phrase.c_str(), true, true, 1, 0, 1, 0, 0},
        {"wrong pass phrase", EncipherMessageFile(Abc0409, Phrase), u"other", true, true, 0, 0, 0, 0, 0},
        {"record lines passed over, numbered across CR LF and blank lines", spoiled, Phrase.c_str(), false, false,
         1, 1, 1, 3, 1},
        {"the first passed over further down", twoLanguages + "\n\n#define U0409_003352441C2 \"x\"  \n",
         Phrase.c_str(), false, false, 2, 1, 2, 1, 6},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Catalogue catalogue;
        TempFile file(c.bytes);
        LoadReport report;
        report.records = 99;  // what an earlier load left
        CHECK(LoadMessageFile(catalogue, 0x0409, file.widePath.c_str(), c.phrase, &report));
        CHECK(report.opened);
        CHECK(report.bytesRead == c.bytes.size());
        CHECK(report.examined);
        CHECK(report.enciphered == c.enciphered);
        CHECK(report.utf16 == c.utf16);
        CHECK(report.records == c.records);
        CHECK(report.recordsKept == c.kept);
        CHECK(report.languages == c.languages);
        CHECK(report.linesPassedOver == c.passedOver);
        CHECK(report.firstPassedOverLine == c.firstPassedOver);
    }
}

TEST_CASE("the load report of a file that cannot be read")
{
    Catalogue catalogue;
    const char16_t* paths[] = {nullptr, u"", u"/nonexistent/vr/file.vr"};
    for (const char16_t* path : paths) {
        LoadReport report;
        report.opened = report.examined = true;
        CHECK_FALSE(LoadMessageFile(catalogue, 0x0409, path, Phrase.c_str(), &report));
        CHECK_FALSE(report.opened);
        CHECK_FALSE(report.examined);
        CHECK(report.bytesRead == 0);
    }
}
