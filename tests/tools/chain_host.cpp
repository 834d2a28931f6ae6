// A host at the end of the chain PO files -> vrmsg build -> message file -> the library: it
// starts the library on a message file and checks what VrGetStr gives in each language.
//   chain_host FILE.vr PASS-PHRASE|- EXPECTATIONS
// EXPECTATIONS holds UTF-8 lines "LANG<TAB>source<TAB>translation" (hexadecimal language; \t
// and \n stand for a tab and a line break) and "listed LANG". Prints each check with what it
// got and what it expected; exits 0 when all hold.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_texts.h"
#include "vrRTLu.h"

static std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == 'n'))
            out += text[++i] == 't' ? '\t' : '\n';
        else
            out += text[i];
    }
    return out;
}

static std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, '\t');)
        fields.push_back(Unescaped(field));
    return fields;
}

static int failures = 0;

static void Expect(bool ok, const std::string& what, const std::string& got, const std::string& expected)
{
    std::printf("%s %s: got \"%s\", expected \"%s\"\n", ok ? "ok  " : "FAIL", what.c_str(), got.c_str(), expected.c_str());
    failures += ok ? 0 : 1;
}

static void CheckListed(unsigned language)
{
    bool listed = false;
    for (int i = 0; i < VrGetLangCount(); ++i)
        listed = listed || VrGetLang(i) == language;
    char id[8];
    std::snprintf(id, sizeof id, "%04X", language);
    Expect(listed, std::string("language ") + id + " listed", listed ? "listed" : "not listed", "listed");
}

static void CheckText(unsigned language, const std::string& source, const std::string& translation)
{
    VrSetCurrentLang(language, 1);
    char current[8];
    std::snprintf(current, sizeof current, "%04X", VrGetCurrentLang());
    std::wstring wide = Wide(source);
    std::string got = Utf8(VrGetStr(wide.c_str()));
    Expect(got == translation && VrGetCurrentLang() == language,
           std::string("in ") + current + " VrGetStr(\"" + source + "\")", got, translation);
}

int main(int argc, char** argv)
{
    if (argc != 4)
        return std::fprintf(stderr, "usage: chain_host FILE.vr PASS-PHRASE|- EXPECTATIONS\n"), 2;
    std::wstring file = Wide(argv[1]), phrase = Wide(argv[2]);
    VrInit(file.c_str(), std::string(argv[2]) == "-" ? nullptr : phrase.c_str(), 0, nullptr,
           NoHook | NoStringRedirect | IgnoreStoredLanguage, nullptr, nullptr);
    std::ifstream in(argv[3], std::ios::binary);
    int checks = 0;
    for (std::string line; std::getline(in, line); ++checks) {
        std::vector<std::string> f = Fields(line);
        if (f.size() == 2 && f[0] == "listed")
            CheckListed(unsigned(std::stoul(f[1], nullptr, 16)));
        else if (f.size() == 3)
            CheckText(unsigned(std::stoul(f[0], nullptr, 16)), f[1], f[2]);
        else
            return std::fprintf(stderr, "cannot read the line '%s'\n", line.c_str()), 2;
    }
    std::printf("%d checks, %d failures\n", checks, failures);
    return failures || checks == 0 ? 1 : 0;
}
