// The chunked reader against the whole-file reader: for every file, every current language and
// a range of chunk sizes down to one byte, both must give the same UTF-8 flag, the same
// languages and the same messages in the same enumeration order, text for text. The files come
// from the writer and are then spoilt byte by byte: malformed UTF-8 in texts and fields, zero
// bytes, a byte-order mark, every kind of line end, lines longer than a chunk. Files named in
// VR_CORPUS (the .vr files of a folder) are compared too. Built for Windows, the test runs the
// decoder of the platform, so U+FFFD must come out where a whole-file conversion puts it there.
#include <doctest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/message_writer.h"
#include "reference/reference_reader.h"

using namespace vr;
using vr::reference::CatalogueView;

namespace doctest {
template <>
struct StringMaker<CatalogueView> {
    static String convert(const CatalogueView& view)
    {
        std::ostringstream out;
        out << "{replaced " << view.replaced << ", utf8 " << view.fileIsUtf8 << ", " << view.languages.size()
            << " languages, " << view.messages.size() << " messages}";
        return out.str().c_str();
    }
};
} // namespace doctest

namespace {

const std::u16string Phrase = u"OpenQuill";
// Chunks of a few bytes only for small files, which is where they find something.
std::vector<std::size_t> ChunkSizesFor(const std::string& bytes)
{
    if (bytes.size() > 20000)
        return {61, 4096, ReadChunkBytes};
    return {1, 2, 3, 5, 16, 61, 4096, ReadChunkBytes};
}

// A file in the current directory, removed when the object goes.
struct ScratchFile {
    std::string path;
    std::u16string widePath;
    ScratchFile(const std::string& name, const std::string& bytes) : path(name), widePath(name.begin(), name.end())
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

// Words of several scripts, a surrogate pair, and text that looks like escapes or records.
const std::u16string Words[] = {u"File", u"\u00D6ffnen", u"\u0424\u0430\u0439\u043B", u"\u6587\u4EF6",
                                u"\U0001F600", u"\\n", u"\"", u"\r\n", u"#define U0409_", u" ", u"\t", u"x"};

std::u16string RandomText(std::mt19937& random, std::size_t most)
{
    std::u16string text;
    for (std::size_t n = random() % most; n > 0; --n)
        text += Words[random() % (sizeof Words / sizeof Words[0])];
    return text;
}

std::vector<MessageRecord> RandomRecords(std::mt19937& random)
{
    const LanguageId languages[] = {0x0409, 0x0407, 0x040C, 0, 0x1009};
    std::vector<MessageRecord> records;
    for (int n = int(random() % 40); n >= 0; --n) {
        std::u16string source = u"s" + RandomText(random, 4);
        records.push_back({languages[random() % 5], source, RandomText(random, random() % 8 ? 8 : 400)});
    }
    return records;
}

// Bytes that a decoder must treat with care, and bytes that end lines or the text.
const std::string Spoilers[] = {"\xFF", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xF0\x9F\x98", "\x80", "\xEF\xBB\xBF", "\r", "\n", "\r\n\r", std::string(1, '\0'),
                                "\xC3\xA9", "\"", " ", "0"};

std::string Spoil(std::string bytes, std::mt19937& random)
{
    for (int n = int(random() % 6); n > 0 && !bytes.empty(); --n) {
        const std::string& spoiler = Spoilers[random() % (sizeof Spoilers / sizeof Spoilers[0])];
        std::size_t at = random() % bytes.size();
        if (random() % 2)
            bytes.insert(at, spoiler);
        else
            bytes.replace(at, 1, spoiler);
    }
    return bytes;
}

// The same records with other line ends: LF or CR alone, or runs of blank lines.
std::string WithLineEnds(const std::string& bytes, const std::string& lineEnd)
{
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            return out + bytes.substr(at);
        out += bytes.substr(at, end - at) + lineEnd;
        at = end + 2;
    }
    return out;
}

std::string Utf8File(std::mt19937& random)
{
    std::string bytes = WriteMessageFile(RandomRecords(random), TextEncoding::Utf8).value_or("");
    const std::string lineEnds[] = {"\r\n", "\n", "\r", "\n\n\r\r\n"};
    bytes = WithLineEnds(bytes, lineEnds[random() % 4]);
    if (random() % 8 == 0)
        bytes.insert(0, "\xEF\xBB\xBF");
    if (random() % 8 == 0)  // the last record without its line end
        bytes.erase(bytes.find_last_not_of("\r\n") + 1);
    return random() % 4 ? Spoil(bytes, random) : bytes;
}

std::string Utf16File(std::mt19937& random)
{
    std::string bytes = WriteMessageFile(RandomRecords(random), TextEncoding::Utf16LE).value_or("");
    if (random() % 4 == 0)
        bytes.insert(0, "\xFF\xFE");
    if (random() % 3 == 0 && !bytes.empty())  // a zero unit, a lone surrogate or an odd byte
        bytes.insert((random() % bytes.size()) & ~std::size_t(random() % 2), std::string("\0\0\x00\xD8", 2 + random() % 3));
    return bytes;
}

std::vector<LanguageId> LanguagesToTry(const CatalogueView& view)
{
    std::vector<LanguageId> languages = {0, 0x0C0A};
    languages.insert(languages.end(), view.languages.begin(), view.languages.end());
    return languages;
}

void CompareFile(const std::string& fileBytes, const std::string& name)
{
    ScratchFile file(name, fileBytes);
    CatalogueView outline = reference::LoadWhole(fileBytes, 0, Phrase.c_str(), MessageBucketCount);
    for (LanguageId language : LanguagesToTry(outline)) {
        CatalogueView expected = reference::LoadWhole(fileBytes, language, Phrase.c_str(), MessageBucketCount);
        for (std::size_t chunk : ChunkSizesFor(fileBytes)) {
            CAPTURE(language);
            CAPTURE(chunk);
            Catalogue catalogue;
            catalogue.messages.SetBucketCount(MessageBucketCount, false);
            bool replaced = LoadMessageFile(catalogue, language, file.widePath.c_str(), Phrase.c_str(), nullptr, chunk);
            CHECK(reference::ViewOf(catalogue, replaced) == expected);
        }
    }
}

void CompareBlock(const std::string& bytes)
{
    for (LanguageId language : {LanguageId(0), LanguageId(0x0409), LanguageId(0x0407)}) {
        CatalogueView expected = reference::ParseWhole(bytes, language, 17);
        for (std::size_t chunk : {std::size_t(1), std::size_t(7), ReadChunkBytes}) {
            Catalogue catalogue;
            auto* block = static_cast<unsigned char*>(std::calloc(bytes.size() + BlockPadding, 1));
            std::copy(bytes.begin(), bytes.end(), block);
            bool replaced = ParseMessageText(catalogue, language, block, nullptr, chunk);
            CHECK(reference::ViewOf(catalogue, replaced) == expected);
        }
    }
}

} // namespace

TEST_CASE("the whole-file reader's lines: any run of CR and LF ends one, and counts the line ends in it")
{
    struct Line { std::u16string text; std::size_t breaks; };
    struct Case { std::u16string text; std::vector<Line> lines; };
    const Case cases[] = {
        {u"a\r\nb", {{u"a", 1}, {u"b", 0}}},
        {u"a\n\n\r\r\nb\r", {{u"a", 4}, {u"b", 1}}},
        {u"\nfirst", {{u"", 1}, {u"first", 0}}},
        {u"", {{u"", 0}}},
        {u"one", {{u"one", 0}}},
        {u"a\r\n\r\n\r\nb\n\rc", {{u"a", 3}, {u"b", 2}, {u"c", 0}}},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        CAPTURE(c.text);
        std::vector<std::u16string> lines, expected;
        std::vector<std::size_t> breaks, expectedBreaks;
        char16_t* cursor = &text[0];
        char16_t* line = nullptr;
        std::size_t length = 0, lineBreaks = 0;
        while (reference::NextLine(cursor, line, length, lineBreaks)) {
            lines.push_back(std::u16string(line, length));
            breaks.push_back(lineBreaks);
            CHECK(line[length] == 0);
        }
        for (const Line& l : c.lines)
            expected.push_back(l.text), expectedBreaks.push_back(l.breaks);
        CHECK(lines == expected);
        CHECK(breaks == expectedBreaks);
    }
    char16_t* none = nullptr;
    char16_t* line = nullptr;
    std::size_t length = 0, breaks = 0;
    CHECK_FALSE(reference::NextLine(none, line, length, breaks));
}

TEST_CASE("the chunked reader gives what the whole-file reader gives, in every form of file")
{
    std::mt19937 random(20261224);
    for (int round = 0; round < 30; ++round) {
        std::string utf8 = Utf8File(random);
        std::string utf16 = Utf16File(random);
        CAPTURE(round);
        CAPTURE(utf8);
        CompareFile(utf8, "vr_differential_plain.vr");
        CompareFile(EncipherMessageFile(utf8, Phrase), "vr_differential_enc8.vr");
        CompareFile(EncipherMessageFile(utf16, Phrase), "vr_differential_enc16.vr");
        CompareBlock(utf8);
        CompareBlock(utf16);
    }
}

TEST_CASE("records cut by every chunk boundary, and lines far longer than a chunk")
{
    std::string file = "#define U0409_003352441C2 \"xyz\"\r\n#define U0409_00000000000 \"" + std::string(9000, 'a') +
                       "\"\n#define U04\xC3\xA9" "9_003352441C2 \"field\"\r#define U0407_003352441C2 \"\xE2\x82\"";
    CompareFile(file, "vr_differential_long.vr");
    CompareFile(EncipherMessageFile(file, Phrase), "vr_differential_long_enc.vr");
}

TEST_CASE("the real message files in VR_CORPUS")
{
    const char* folder = std::getenv("VR_CORPUS");
    if (!folder)
        return;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".vr")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CAPTURE(entry.path().string());
        CompareFile(bytes, "vr_differential_corpus.vr");
        CompareFile(EncipherMessageFile(bytes, Phrase), "vr_differential_corpus_enc.vr");
        ++compared;
    }
    CHECK(compared > 0);
}
