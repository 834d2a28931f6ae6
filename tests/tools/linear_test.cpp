// The readers' work and memory grow at most linearly with their input: each is given an input
// and one twice as large, and the heap they use (every allocation counted, in bytes) may at most
// a little more than double. A program whose resources all point at one data entry, or share
// one block of data, is refused rather than read once per reference.
#include <doctest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "po_check.h"
#include "po_convert.h"
#include "po_reader.h"
#include "resource_texts.h"

using namespace vr;

namespace {

size_t allocated = 0;  // bytes handed out by operator new since the program started

} // namespace

// Every form of new counts and takes from malloc, and every form of delete gives back to it.
static void* Counted(std::size_t size) noexcept
{
    allocated += size;
    return std::malloc(size ? size : 1);
}

void* operator new(std::size_t size)
{
    if (void* p = Counted(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// The bytes allocated while work runs.
template <typename Work>
size_t Allocated(Work work)
{
    size_t before = allocated;
    work();
    return allocated - before;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t value)
{
    b.at(at) = uint8_t(value);
    b.at(at + 1) = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t value)
{
    Put16(b, at, value & 0xFFFF);
    Put16(b, at + 2, value >> 16);
}

enum class Sharing { None, OneDataEntry, OneBlock };

constexpr uint32_t kSectionRva = 0x1000, kSectionFile = 0x200;

// The headers of a 32-bit PE file with one section, the resources, of size bytes.
std::vector<uint8_t> Headers(uint32_t size)
{
    std::vector<uint8_t> b(kSectionFile + size, 0);
    b[0] = 'M', b[1] = 'Z';
    Put32(b, 0x3C, 0x40);
    Put32(b, 0x40, 0x00004550);
    Put16(b, 0x44, 0x014C);
    Put16(b, 0x46, 1);
    Put16(b, 0x54, 0xE0);
    const size_t optional = 0x58, section = optional + 0xE0;
    Put16(b, optional, 0x10B);
    Put32(b, optional + 92, 16);
    Put32(b, optional + 96 + 16, kSectionRva);
    Put32(b, optional + 96 + 20, size);
    Put32(b, section + 8, size);
    Put32(b, section + 12, kSectionRva);
    Put32(b, section + 16, size);
    Put32(b, section + 20, kSectionFile);
    return b;
}

// A program of count string tables, each of one text; their language directories point at
// data entries of their own, or all at one, or their data entries at one block of data.
std::vector<uint8_t> StringTables(uint32_t count, Sharing sharing)
{
    const uint32_t names = 24, languages = names + 16 + 8 * count, entries = languages + 24 * count;
    const uint32_t data = entries + 16 * count, block = 2 + 2 * 4 + 15 * 2;  // "Text" and 15 empty strings
    std::vector<uint8_t> b = Headers(data + block * count);
    const size_t at = kSectionFile;
    Put16(b, at + 14, 1);
    Put32(b, at + 16, 6);
    Put32(b, at + 20, 0x80000000u | names);
    Put16(b, at + names + 14, uint16_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t language = languages + 24 * i, entry = entries + 16 * (sharing == Sharing::OneDataEntry ? 0 : i);
        uint32_t text = data + block * (sharing == Sharing::OneBlock ? 0 : i);
        Put32(b, at + names + 16 + 8 * i, i + 1);
        Put32(b, at + names + 20 + 8 * i, 0x80000000u | language);
        Put16(b, at + language + 14, 1);
        Put32(b, at + language + 16, 0x0409);
        Put32(b, at + language + 20, entry);
        Put32(b, at + entries + 16 * i, kSectionRva + text);
        Put32(b, at + entries + 16 * i + 4, block);
        Put16(b, at + data + block * i, 4);
        for (int k = 0; k < 4; ++k)
            Put16(b, at + data + block * i + 2 + 2 * k, "Text"[k]);
    }
    return b;
}

struct Read {
    size_t texts = 0;
    std::string error;
};

Read ReadTexts(const std::vector<uint8_t>& bytes)
{
    pe::Module module = pe::ReadModule(bytes.data(), bytes.size());
    pe::TextsResult texts = pe::ReadResourceTexts(module, bytes.data());
    return {texts.texts.size(), module.error.empty() ? texts.error : module.error};
}

std::string PoFile(size_t entries)
{
    std::string text = "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                       "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (size_t i = 0; i < entries; ++i) {
        std::string n = std::to_string(i);
        text += "\n#: app.exe:STRINGTABLE:1:0409:" + n + "\n#, c-format\nmsgid \"%d files in " + n +
                "\"\nmsgstr \"%d Dateien in " + n + "\"\n\nmsgid \"one " + n + "\"\nmsgid_plural \"%d of " + n +
                "\"\nmsgstr[0] \"eins " + n + "\"\nmsgstr[1] \"%d von " + n + "\"\n";
    }
    return text;
}

size_t PoWork(const std::string& text)
{
    return Allocated([&] {
        po::ReadResult read = po::ReadPo(text);
        REQUIRE_FALSE(read.error.error);
        CHECK(po::CheckEntries(read.entries).empty());
        std::vector<po::SourcedRecord> records;
        std::vector<po::Diagnostic> findings;
        po::TakeRecords(read.entries, 0x0407, "de.po", records, findings);
        // Of each pair of entries: three texts and a further plural form; and the plural rule.
        CHECK(records.size() == 4 * (read.entries.size() - 1) / 2 + 1);
    });
}

} // namespace

TEST_CASE("the PE reader: twice the resources, at most a little more than twice the heap")
{
    std::vector<uint8_t> small = StringTables(2000, Sharing::None), large = StringTables(4000, Sharing::None);
    Read read;
    size_t once = Allocated([&] { read = ReadTexts(small); });
    CHECK_MESSAGE(read.error.empty(), read.error);
    CHECK(read.texts == 2000);
    size_t twice = Allocated([&] { read = ReadTexts(large); });
    CHECK(read.texts == 4000);
    MESSAGE("heap for 2000 string tables: " << once << " bytes, for 4000: " << twice);
    CHECK(twice <= once * 2 + once / 4);
}

TEST_CASE("resources that point at one data entry or share one block of data are refused")
{
    struct Case { Sharing sharing; const char* error; };
    const Case cases[] = {
        {Sharing::OneDataEntry, "the resource data entry at 0x"},
        {Sharing::OneBlock, "overlap"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = StringTables(4000, c.sharing);
        Read read;
        size_t heap = Allocated([&] { read = ReadTexts(bytes); });
        CHECK_MESSAGE(read.error.find(c.error) != std::string::npos, read.error);
        CHECK(read.texts == 0);
        MESSAGE(read.error << "; heap " << heap << " bytes for a file of " << bytes.size());
        CHECK(heap < 100 * bytes.size());
    }
}

TEST_CASE("the PO reader, its checks and the records: twice the entries, at most a little more than twice the heap")
{
    size_t once = PoWork(PoFile(2000)), twice = PoWork(PoFile(4000));
    MESSAGE("heap for 2000 entries: " << once << " bytes, for 4000: " << twice);
    CHECK(twice <= once * 2 + once / 4);
}
