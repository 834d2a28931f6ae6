// vrmsg preview: every dialog and menu of built programs in the source language and in each
// language of a message file (or of the modules' own resources), drawn as pictures, with the
// texts that do not fit, grow into a neighbour, share a mnemonic or have no translation.
// Dialogs and menus are made by the platform from their templates: a Windows command. The
// modules are read as data (our own PE reader), so a 32-bit tool previews 64-bit programs too.
#include <cstdio>

#include "cli.h"

#ifdef _WIN32
#include "preview_run.h"
#endif

namespace vr::msg {

namespace {

const char Help[] =
    "Usage: vrmsg preview -o DIR [OPTION]... MODULE...\n"
    "Draw every dialog and menu of programs (EXE or DLL, 32- or 64-bit) as the library shows\n"
    "them in each language, beside the program's own, and find what a user would trip over:\n"
    "  clipped       a text that does not fit where its control shows it\n"
    "  overlap       a check box, radio button or one-line label that, at its text's natural\n"
    "                width, grows into a neighbour\n"
    "  mnemonic      two controls of a dialog, or two items of a menu level, with one mnemonic;\n"
    "                a mnemonic lost or added in translation\n"
    "  untranslated  a text with no translation in the language\n"
    "DIR/index.html shows the pictures side by side with the findings outlined and listed;\n"
    "DIR/findings.json holds the same for scripts.\n\n"
    "  -o, --output=DIR             the folder to write (made when missing)\n"
    "      --messages=FILE.vr       the message file whose languages to show\n"
    "      --pass-phrase-file=FILE  its pass phrase, when enciphered\n"
    "      --resource-languages     instead of a message file: the modules' own resource\n"
    "                               languages, each against the source language's\n"
    "      --lang=0407,040C         only these languages (default: every one)\n"
    "      --mark-processed         show texts as MarkProcessedTexts does, ending in \"$$\"\n"
    "      --strict                 exit with 1 when there are findings\n"
    "  -h, --help                   show this help\n\n"
    "A dialog's or menu's source language is its resource in 0409 when there is one, else\n"
    "the neutral one, else its first.\n"
    "Exit status: 0 when the report was written (1 with --strict and findings), 1 on errors,\n"
    "2 on bad usage.\n";

} // namespace

int RunPreview(const Arguments& args)
{
    ParsedArguments parsed;
    std::string why;
    if (!ParseArguments(args,
                        {OutputOption, {"--output", true}, {"--messages", true}, {"--pass-phrase-file", true},
                         {"--resource-languages", false}, {"--lang", true}, {"--mark-processed", false},
                         {"--strict", false}},
                        parsed, why))
        return UsageError("preview", why);
    if (parsed.help)
        return std::fputs(Help, stdout), 0;
#ifdef _WIN32
    return preview::Run(parsed);
#else
    std::fprintf(stderr, "vrmsg preview: the command needs Windows (the platform makes the dialogs and menus): "
                         "run the Windows build, vrmsg.exe (under Wine on Linux)\n");
    return 1;
#endif
}

} // namespace vr::msg
