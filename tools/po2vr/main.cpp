// po2vr: turns translators' PO files into one message file.
//
//   po2vr -o app.vr 0407=de.po 040C=fr.po
//   po2vr -o app.vr --pass-phrase-file secret.txt [--utf16] 0407=de.po
//
// Each argument LANGUAGE=FILE names a PO file and the Windows language identifier (hexadecimal)
// of its translations. With a pass phrase the file is enciphered; the pass phrase is read from
// a file so that it never shows in a command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "po_convert.h"

namespace {

struct Options {
    std::string output;
    std::string passPhraseFile;
    bool utf16 = false;
    std::vector<std::pair<vr::LanguageId, std::string>> inputs;
};

int Fail(const std::string& message)
{
    std::cerr << "po2vr: " << message << "\n";
    return 1;
}

int Usage(const std::string& why)
{
    std::cerr << "po2vr: " << why << "\n"
              << "usage: po2vr -o OUTPUT [--pass-phrase-file FILE [--utf16]] LANGUAGE=FILE.po ...\n"
              << "  LANGUAGE is a Windows language identifier in hexadecimal, such as 0407\n";
    return 2;
}

bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool ParseInput(const std::string& arg, Options& options)
{
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    std::string digits = arg.substr(0, eq);
    char* end = nullptr;
    unsigned long language = std::strtoul(digits.c_str(), &end, 16);
    if (*end || language == 0 || language > 0xFFFF)
        return false;
    options.inputs.emplace_back(static_cast<vr::LanguageId>(language), arg.substr(eq + 1));
    return true;
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "--pass-phrase-file") && i + 1 < argc)
            (arg == "-o" ? options.output : options.passPhraseFile) = argv[++i];
        else if (arg == "--utf16")
            options.utf16 = true;
        else if (!ParseInput(arg, options))
            return why = "cannot read the argument '" + arg + "'", false;
    }
    if (options.output.empty() || options.inputs.empty())
        return why = "an output and at least one LANGUAGE=FILE are needed", false;
    if (options.utf16 && options.passPhraseFile.empty())
        return why = "--utf16 needs --pass-phrase-file: a plain message file is UTF-8", false;
    return true;
}

// The library turns a pass phrase into bytes under the C run-time locale of the moment, which
// follows the language a user picks; only ASCII gives the same key under every locale.
bool ReadPassPhrase(const std::string& path, std::u16string& passPhrase)
{
    std::string text;
    if (!ReadWhole(path, text))
        return false;
    text = text.substr(0, text.find_first_of("\r\n"));
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return vr::po::Utf8ToUtf16String(text, passPhrase) && passPhrase.size() <= 259;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string why;
    if (!ParseArguments(argc, argv, options, why))
        return Usage(why);

    std::vector<vr::MessageRecord> records;
    for (const auto& [language, path] : options.inputs) {
        std::string text;
        if (!ReadWhole(path, text))
            return Fail("cannot read " + path);
        vr::po::ReadResult read = vr::po::ReadPo(text);
        if (!read.error.empty())
            return Fail(path + ": " + read.error);
        std::string charset = vr::po::HeaderCharset(read.entries);
        if (!charset.empty() && charset != "UTF-8" && charset != "utf-8" && charset != "ASCII")
            return Fail(path + ": charset " + charset + " is not UTF-8; convert the file with msgconv");
        std::vector<std::string> warnings;
        vr::po::AddRecords(read.entries, language, records, warnings);
        for (const std::string& w : warnings)
            std::cerr << "po2vr: " << path << ": " << w << "\n";
    }

    auto bytes = vr::WriteMessageFile(records, options.utf16 ? vr::TextEncoding::Utf16LE : vr::TextEncoding::Utf8);
    if (!bytes)
        return Fail("the records cannot be written as a message file");
    if (!options.passPhraseFile.empty()) {
        std::u16string passPhrase;
        if (!ReadPassPhrase(options.passPhraseFile, passPhrase))
            return Fail("cannot read a pass phrase of at most 259 printable ASCII characters from " +
                        options.passPhraseFile);
        *bytes = vr::EncipherMessageFile(std::move(*bytes), passPhrase);
    }
    std::ofstream out(options.output, std::ios::binary);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out.flush())
        return Fail("cannot write " + options.output);
    std::cout << "po2vr: " << records.size() << " records written to " << options.output << "\n";
    return 0;
}
