// vrmsg pseudo: a PO file of pseudo-translations of a template's texts, for trying a program's
// layouts before any real translation exists. vrmsg build takes it like any PO file.
#include <cstdio>

#include "cli.h"
#include "catalogue/language_table.h"
#include "po_reader.h"
#include "po_writer.h"
#include "catalogue/pseudo.h"

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg pseudo -o PSEUDO.po [OPTION]... TEMPLATE.pot\n"
    "Write a pseudo-translation of every text of TEMPLATE: letters become accented\n"
    "look-alikes, each text grows by about a third and is bracketed, so that untranslated\n"
    "and cut texts stand out. The character after '&', printf conversions, FormatMessage\n"
    "inserts, backslash sequences, the accelerator text after a tab and leading and trailing\n"
    "line breaks stay as they are.\n\n"
    "  -o, --output=FILE   the PO file to write\n"
    "      --mirrored      for the mirrored pseudo-locale (0x09FF), read from the right: the\n"
    "                      words in reverse order, each between right-to-left marks\n"
    "      --east-asian    for the East Asian pseudo-locale (0x05FE): padded with\n"
    "                      double-width ideographs and kana\n"
    "      --lang=LANG     its language, a Windows language identifier (default 0x0501,\n"
    "                      the accented pseudo-locale, or that of the style chosen)\n"
    "  -h, --help          show this help\n\n"
    "Exit status: 0 when the file was written, 1 on errors, 2 on bad usage.\n";

po::Entry Pseudo(const po::Entry& source, pseudo::Style style)
{
    po::Entry e = source;
    e.flags.clear();
    for (const std::string& f : source.flags)
        if (f != "fuzzy")
            e.flags.push_back(f);
    e.translations = {pseudo::Translate(source.source, style)};
    if (source.sourcePlural)
        e.translations.push_back(pseudo::Translate(*source.sourcePlural, style));
    return e;
}

} // namespace

int RunPseudo(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args, {OutputOption, {"--output", true}, {"--lang", true}, {"--mirrored", false},
                               {"--east-asian", false}}, parsed, why))
        return UsageError("pseudo", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
    auto& o = parsed.options;
    std::string output = o["--output"];
    if (output.empty() || parsed.operands.size() != 1)
        return UsageError("pseudo", "an output file (-o) and one template are needed");
    if (o.count("--mirrored") && o.count("--east-asian"))
        return UsageError("pseudo", "--mirrored and --east-asian are two pseudo-locales: give one");
    pseudo::Style style = o.count("--mirrored")     ? pseudo::Style::Mirrored
                          : o.count("--east-asian") ? pseudo::Style::EastAsian
                                                    : pseudo::Style::Accented;
    const char* standard = style == pseudo::Style::Mirrored ? "09FF" : style == pseudo::Style::EastAsian ? "05FE" : "0501";
    std::string digits = o.count("--lang") ? o["--lang"] : standard;
    if (digits.compare(0, 2, "0x") == 0 || digits.compare(0, 2, "0X") == 0)
        digits.erase(0, 2);
    const Language* language = LanguageOfDigits(digits, why);
    if (!language)
        return UsageError("pseudo", why);
    const std::string& path = parsed.operands[0];
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return Diagnose(path, 0, "error", CannotRead()), 1;
    po::ReadResult read = po::ReadPo(bytes);
    if (read.error.error)
        return Diagnose(path, read.error.line, "error", read.error.what), 1;
    po::HeaderFields fields;
    fields.project = po::HeaderField(read.entries, "Project-Id-Version");
    fields.creationDate = po::HeaderField(read.entries, "POT-Creation-Date");
    fields.language = GettextTag(*language);
    fields.pluralForms = "nplurals=2; plural=(n != 1);";
    std::vector<po::Entry> entries = {po::MakeHeader(fields)};
    for (const po::Entry& e : read.entries)
        if (!e.obsolete && !po::IsHeader(e))
            entries.push_back(Pseudo(e, style));
    if (!WriteFileReplacing(output, po::WritePo(entries)))
        return Diagnose(output, 0, "error", CannotWrite()), 1;
    std::printf("%s: %s pseudo-translated for %s\n", output.c_str(), Counted(entries.size() - 1, "text").c_str(),
                language->name);
    return 0;
}

} // namespace vr::msg
