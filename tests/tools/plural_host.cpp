// A host that asks the library for the plural forms of texts: it starts the library on a
// message file in one language and writes what VrGetPluralStr gives for each pair of texts
// and every n from 0 to LAST, one line each, for the oracle to hold against ngettext.
//   plural_host FILE.vr LANG CASES LAST OUT
// CASES and OUT are UTF-8 lines; a case is "singular<TAB>plural". In both, "\\", "\t" and "\n"
// stand for a backslash, a tab and a line break.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host_texts.h"
#include "vrRTLu.h"

static std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size())
            c = text[++i] == 't' ? '\t' : text[i] == 'n' ? '\n' : text[i];
        out += c;
    }
    return out;
}

static std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
}

int main(int argc, char** argv)
{
    if (argc != 6)
        return std::fprintf(stderr, "usage: plural_host FILE.vr LANG CASES LAST OUT\n"), 2;
    unsigned language = unsigned(std::stoul(argv[2], nullptr, 16));
    unsigned long last = std::stoul(argv[4]);
    std::wstring file = Wide(argv[1]);
    VrInit(file.c_str(), nullptr, language, nullptr, NoHook | NoStringRedirect | IgnoreStoredLanguage, nullptr, nullptr);
    if (VrGetCurrentLang() != language)
        return std::fprintf(stderr, "the language %04X is not current: %04X\n", language, VrGetCurrentLang()), 1;
    std::ifstream in(argv[3], std::ios::binary);
    std::ofstream out(argv[5], std::ios::binary);
    int cases = 0;
    for (std::string line; std::getline(in, line); ++cases) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            return std::fprintf(stderr, "cannot read the case '%s'\n", line.c_str()), 2;
        std::wstring singular = Wide(Unescaped(line.substr(0, tab))), plural = Wide(Unescaped(line.substr(tab + 1)));
        for (unsigned long n = 0; n <= last; ++n)
            out << Escaped(Utf8(VrGetPluralStr(singular.c_str(), plural.c_str(), n))) << '\n';
    }
    std::printf("%d cases, %lu numbers each\n", cases, last + 1);
    return out.good() && cases > 0 ? 0 : 1;
}
