// vrmsg: the translators' tool. It builds message files from PO files, checks them as the
// library reads them, dumps them back into PO files and counts their translations.
#include <cstdio>

#include "cli.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const vr::msg::Arguments&);
    const char* summary;
};

const Command Commands[] = {
    {"extract", vr::msg::RunExtract, "write the texts of built programs as a PO template"},
    {"pseudo", vr::msg::RunPseudo, "pseudo-translate a template, for trying layouts"},
    {"build", vr::msg::RunBuild, "make a message file from PO files"},
    {"check", vr::msg::RunCheck, "say what the library makes of a message file"},
    {"dump", vr::msg::RunDump, "list a message file's records, or write them as PO files"},
    {"stats", vr::msg::RunStats, "count the translations of a template's texts per language"},
    {"preview", vr::msg::RunPreview, "draw every dialog and menu in every language, with what does not fit"},
};

int Help(std::FILE* to, int status)
{
    std::fprintf(to, "Usage: vrmsg COMMAND [OPTION]... [FILE]...\n"
                     "Translators' tool for the message files of vrRTLu.\n\nCommands:\n");
    for (const Command& c : Commands)
        std::fprintf(to, "  %-9s %s\n", c.name, c.summary);
    std::fprintf(to, "\n'vrmsg COMMAND --help' describes a command and its options.\n"
                     "Exit status: 0 on success, 1 when the input has errors, 2 on bad usage.\n");
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    vr::msg::Arguments args = vr::msg::CommandLineArguments(argc, argv);
    if (args.size() < 2)
        return Help(stderr, 2);
    if (args[1] == "--help" || args[1] == "-h")
        return Help(stdout, 0);
    for (const Command& c : Commands)
        if (args[1] == c.name)
            return c.run(vr::msg::Arguments(args.begin() + 2, args.end()));
    std::fprintf(stderr, "vrmsg: '%s' is not a command\n", args[1].c_str());
    return Help(stderr, 2);
}
