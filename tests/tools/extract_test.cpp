// The PE reader and the resource texts over programs that ship with Wine, whole and broken; the
// pseudo-translation. (resource_oracle_test checks the same texts against the platform itself.)
#include <doctest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "catalogue/utf8.h"
#include "catalogue/pseudo.h"
#include "resource_texts.h"

using namespace vr;

namespace {

const char* const kWine32 = "/usr/lib/i386-linux-gnu/wine/i386-windows/";
const char* const kWine64 = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/";

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    REQUIRE_MESSAGE(in, path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// The module's texts as "resource item text" lines, or its error.
std::vector<std::string> TextLines(const std::vector<uint8_t>& bytes, std::string& error)
{
    pe::Module module = pe::ReadModule(bytes.data(), bytes.size());
    pe::TextsResult texts = pe::ReadResourceTexts(module, bytes.data());
    error = module.error.empty() ? texts.error : module.error;
    std::vector<std::string> lines;
    for (const pe::ResourceText& t : texts.texts)
        lines.push_back(t.resource + " " + t.item + " " + Utf8(t.text));
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t value)
{
    b.at(at) = uint8_t(value);
    b.at(at + 1) = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t value)
{
    Put16(b, at, uint16_t(value));
    Put16(b, at + 2, uint16_t(value >> 16));
}

} // namespace

TEST_CASE("Wine's programs: one set of texts in the 32-bit and the 64-bit build, every language")
{
    for (const char* name : {"notepad.exe", "clock.exe", "serialui.dll", "comdlg32.dll"}) {
        CAPTURE(name);
        std::vector<uint8_t> bytes32 = ReadFile(std::string(kWine32) + name);
        std::vector<uint8_t> bytes64 = ReadFile(std::string(kWine64) + name);
        pe::Module m32 = pe::ReadModule(bytes32.data(), bytes32.size());
        pe::Module m64 = pe::ReadModule(bytes64.data(), bytes64.size());
        CHECK(m32.machine == 0x014C);
        CHECK_FALSE(m32.is64);
        CHECK(m64.machine == 0x8664);
        CHECK(m64.is64);
        std::string error32, error64;
        std::vector<std::string> texts32 = TextLines(bytes32, error32);
        CHECK(error32.empty());
        CHECK(error64.empty());
        CHECK(texts32.size() > 20);
        CHECK(texts32 == TextLines(bytes64, error64));
    }
}

TEST_CASE("menu items at every depth with their accelerators, dialog captions and controls, strings")
{
    struct Case { const char* module; const char* line; };
    const Case cases[] = {
        {"notepad.exe", "MENU:513:0409 P0 &File"},
        {"notepad.exe", "MENU:513:0409 257 &Open...\tCtrl+O"},
        {"notepad.exe", "MENU:513:0409 P4 &Help"},
        {"notepad.exe", "MENU:513:0007 257 Ö&ffnen...\tStrg+O"},
        {"regedit.exe", "MENU:130:0409 P1.0 &New"},
        {"regedit.exe", "MENU:130:0409 33110 &QWORD Value"},
        {"regedit.exe", "MENU:130:0409 32778 &Delete\tDel"},
        {"notepad.exe", "DIALOG:514:0409  Page Setup"},
        {"notepad.exe", "DIALOG:514:0409 320 &Header:"},
        {"notepad.exe", "DIALOG:514:0409 2 Cancel"},
        {"notepad.exe", "DIALOG:400:0409 -1 Encoding:"},
        {"notepad.exe", "STRINGTABLE:24:0409 373 All files (*.*)"},
        {"notepad.exe", "STRINGTABLE:24:0409 374 Text files (*.txt)"},
    };
    std::map<std::string, std::vector<std::string>> lines;
    for (const Case& c : cases) {
        std::string line = c.line;
        CAPTURE(line);
        if (!lines.count(c.module)) {
            std::string error;
            lines[c.module] = TextLines(ReadFile(std::string(kWine32) + c.module), error);
            CHECK(error.empty());
        }
        CHECK(Has(lines[c.module], line));
    }
}

TEST_CASE("a broken file gives an error that says what is wrong, never a crash")
{
    const std::vector<uint8_t> whole = ReadFile(std::string(kWine32) + "notepad.exe");
    const pe::Module module = pe::ReadModule(whole.data(), whole.size());
    REQUIRE(module.error.empty());
    const size_t root = module.directoryOffset, pe = whole[0x3C] | whole[0x3D] << 8;
    const pe::Resource* dialog = nullptr;
    for (const pe::Resource& r : module.resources)
        if (r.type.id == 5 && !dialog)
            dialog = &r;
    REQUIRE(dialog);
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>&, size_t root, size_t pe, const pe::Resource& dialog);
        const char* error;
    };
    const Case cases[] = {
        {"no MZ", [](auto& b, size_t, size_t, auto&) { b[0] = 'X'; }, "not a PE file (no MZ header)"},
        {"no PE signature", [](auto& b, size_t, size_t pe, auto&) { b[pe] = 'X'; }, "no PE signature at"},
        {"PE header beyond the end", [](auto& b, size_t, size_t, auto&) { Put32(b, 0x3C, 0x7FFFFFF0); },
         "no PE signature at 0x7FFFFFF0"},
        {"unknown optional header", [](auto& b, size_t, size_t pe, auto&) { Put16(b, pe + 24, 0x107); },
         "neither PE32 nor PE32+"},
        {"absurd section count", [](auto& b, size_t, size_t pe, auto&) { Put16(b, pe + 6, 0xFFFF); },
         "the section table (65535 sections) runs past the end of the file"},
        {"loop to the root", [](auto& b, size_t root, size_t, auto&) { Put32(b, root + 20, 0x80000000); },
         "is reached twice (a loop)"},
        {"absurd entry count", [](auto& b, size_t root, size_t, auto&) { Put16(b, root + 14, 0xFFFF); },
         "claims 65535 entries, more than the resource section holds"},
        {"subdirectory beyond the section", [](auto& b, size_t root, size_t, auto&) { Put32(b, root + 20, 0xFFFFFFF0); },
         "lies outside the resource section"},
        {"data where a directory belongs", [](auto& b, size_t root, size_t, auto&) { Put32(b, root + 20, 16); },
         "holds data where a directory belongs"},
        {"name beyond the section", [](auto& b, size_t root, size_t, auto&) { Put32(b, root + 16, 0xFFFFFFF0); },
         "a resource name at"},
        {"a dialog's caption runs past its end",
         [](auto& b, size_t, size_t, const pe::Resource& d) {
             for (size_t i = 18; i < d.size; i += 2)
                 Put16(b, d.offset + i, 0x0041);
         },
         "DIALOG:"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        std::vector<uint8_t> bytes = whole;
        c.change(bytes, root, pe, *dialog);
        std::string error;
        std::vector<std::string> lines = TextLines(bytes, error);
        CHECK(lines.empty());
        CHECK_MESSAGE(error.find(c.error) != std::string::npos, error);
    }
}

TEST_CASE("a truncated file gives an error at every length, and reads no byte beyond its end")
{
    const std::vector<uint8_t> whole = ReadFile(std::string(kWine32) + "clock.exe");
    const pe::Module module = pe::ReadModule(whole.data(), whole.size());
    REQUIRE(module.error.empty());
    std::vector<size_t> lengths;
    for (size_t n = 0; n < 1024; ++n)
        lengths.push_back(n);
    for (size_t n = module.directoryOffset; n < module.directoryOffset + 2048; ++n)
        lengths.push_back(n);
    for (const pe::Resource& r : module.resources)
        lengths.push_back(r.offset + r.size - 1);
    size_t errors = 0;
    for (size_t n : lengths) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::min(n, whole.size()));
        std::string error;
        TextLines(cut, error);
        errors += !error.empty();
    }
    CHECK(errors == lengths.size());
}

TEST_CASE("pseudo-translation: look-alike letters, a third longer, brackets; what programs read stays")
{
    struct Case { const char* source; const char* pseudo; };
    const Case cases[] = {
        {"Cancel", "[Çåñçéĺ]"},
        {"&Open...\tCtrl+O", "[&Oþéñ...~]\tCtrl+O"},
        {"Save &As", "[Šåvé &Aš~]"},
        {"Fish && Chips", "[Ғîšĥ && Çĥîþš~~]"},
        {"File '%s' has %d lines, %-8.3ls, %I64u, 100%%", "[Ғîĺé '%s' ĥåš %d ĺîñéš, %-8.3ls, %I64u, 100%%~~~~~~~~~]"},
        {"Copy %1 to %2!s! now", "[Çöþý %1 ťö %2!s! ñöш~~~]"},
        {"\nLine one\\nstill\n\n", "\n[Ĺîñé öñé\\nšťîĺĺ~~~]\n\n"},
        {"Grüße", "[Ĝŕüßé]"},
        {"Unknown escape [\\%1!c!]", "[Ûñќñöшñ éšçåþé [\\%1!c!]~~~~~]"},
        {"\n", "\n"},
        {"CPU Usage: %3d%%", "[ÇÞÛ Ûšåĝé: %3d%%~~~]"},
        {"%2$s of %1$s, %-5.2f, %lu, %1!*d!", "[%2$s öƒ %1$s, %-5.2f, %lu, %1!*d!~~~]"},
        {"%5 items", "[%5 îťéмš~]"},
    };
    for (const Case& c : cases) {
        std::string source = c.source;
        CAPTURE(source);
        CHECK(pseudo::Translate(source) == c.pseudo);
    }
}

TEST_CASE("the mirrored and East Asian pseudo-translations")
{
    // R stands for the right-to-left mark U+200F.
    struct Case { pseudo::Style style; const char* source; const char* pseudo; };
    const Case cases[] = {
        {pseudo::Style::Mirrored, "Cancel", "[RÇåñçéĺR]"},
        {pseudo::Style::Mirrored, "&Open file...\tCtrl+O", "[Rƒîĺé...R R&OþéñR~~]\tCtrl+O"},
        // The arguments keep their order: "%s" still meets the first argument, "%d" the second.
        {pseudo::Style::Mirrored, "File %s has %d lines", "[RĺîñéšR R%sR RĥåšR R%dR RҒîĺéR~~~~]"},
        {pseudo::Style::Mirrored, "CPU % d%% busy", "[RбûšýR R% d%%R RÇÞÛR~~]"},
        {pseudo::Style::Mirrored, "\nOne two\nthree\n", "\n[RťшöR RÖñéR\nRťĥŕééR~~~]\n"},
        {pseudo::Style::EastAsian, "Cancel", "[Çåñçéĺ表]"},
        {pseudo::Style::EastAsian, "File %s has %d lines", "[Ғîĺé %s ĥåš %d ĺîñéš表ポ中]"},
        {pseudo::Style::EastAsian, "&Open...\tCtrl+O", "[&Oþéñ...表ポ]\tCtrl+O"},
    };
    for (const Case& c : cases) {
        std::string source = c.source, expected = c.pseudo;
        for (size_t at; (at = expected.find('R')) != std::string::npos;)
            expected.replace(at, 1, "\u200F");
        CAPTURE(source);
        CHECK(pseudo::Translate(source, c.style) == expected);
    }
}
