// String keys of real texts that nobody here wrote, natively: every dialog, menu and string-table
// text of programs and libraries that ship with Wine (32- and 64-bit), read by the tools' own PE
// reader, taken through the table and by carry-less multiply, against the bytewise reference.
// (key_host_test does the same through the DLL under Wine.)
#include <doctest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/string_key.h"
#include "resource_texts.h"

using namespace vr;

namespace {

const char* const Folders[] = {"/usr/lib/i386-linux-gnu/wine/i386-windows/",
                               "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/"};
const char* const Modules[] = {"notepad.exe", "regedit.exe", "winecfg.exe", "wordpad.exe",
                               "comdlg32.dll", "comctl32.dll", "shell32.dll", "user32.dll"};

std::vector<std::u16string> WineTexts()
{
    std::vector<std::u16string> texts;
    for (const char* folder : Folders)
        for (const char* name : Modules) {
            std::ifstream in(std::string(folder) + name, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            pe::Module module = pe::ReadModule(bytes.data(), bytes.size());
            for (pe::ResourceText& t : pe::ReadResourceTexts(module, bytes.data()).texts)
                texts.push_back(std::move(t.text));
        }
    return texts;
}

} // namespace

TEST_CASE("keys of every resource text of Wine's programs, either way, equal the bytewise reference")
{
    static const CrcTable& table = KeyCrcTable;
    const std::vector<std::u16string> texts = WineTexts();
    MESSAGE(texts.size(), " texts");
    REQUIRE(texts.size() > 10000);
    const KeyMethod chosen = CurrentKeyMethod();
    std::vector<KeyMethod> methods = {KeyMethod::Table};
    if (CarryLessAvailable())
        methods.push_back(KeyMethod::CarryLess);
    for (KeyMethod method : methods) {
        REQUIRE(UseKeyMethod(method));
        const std::string name = method == KeyMethod::CarryLess ? "carry-less multiply" : "table";
        CAPTURE(name);
        int differing = 0;
        for (const std::u16string& text : texts)
            if (StringKeyOf(table, text.c_str()) != BytewiseKeyOf(table, text.c_str()) && ++differing <= 10)
                CHECK(StringKeyOf(table, text.c_str()) == BytewiseKeyOf(table, text.c_str()));
        CHECK(differing == 0);
    }
    UseKeyMethod(chosen);
}
