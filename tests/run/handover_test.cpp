// The handover between widths, in a 64-bit prefix, which runs programs of both: an SDK folder
// of both widths (bin\x86\ and bin\x64\, each vrrun.exe beside its vrRTLu.dll), and vrrun of
// each width starting the test program of the other width. The program gets its arguments as
// written, vrrun ends with its exit code, and the first window comes up translated, as when the
// vrrun of the program's own width starts it. The 32-bit files come from the 32-bit build beside
// this one (VR_X86_BUILD_BIN), which the test run builds first.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "catalogue/pseudo.h"
#include "support/host_support.h"

using namespace vrtest;

namespace {

// The 32-bit build's bin folder, a path of the build machine, as Wine's drive Z: shows it.
std::wstring X86BuildBin()
{
    std::wstring path = L"Z:" + Wide(VR_X86_BUILD_BIN) + L"\\";
    for (wchar_t& c : path)
        c = c == L'/' ? L'\\' : c;
    return path;
}

struct Layout {
    ScratchDirectory directory;
    std::wstring vrrun[2];   // by width: 0 the 32-bit vrrun, 1 the 64-bit one
    std::wstring target[2];  // the test program of each width
    std::string trouble;     // what could not be laid out
};

void Place(Layout& layout, const std::wstring& from, const std::wstring& to)
{
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        layout.trouble += "cannot copy " + Utf8(from) + " (error " + std::to_string(GetLastError()) + ")\n";
}

void LayOut(Layout& layout)
{
    const std::wstring bins[2] = {X86BuildBin(), ExeDirectory()};
    const wchar_t* names[2] = {L"x86", L"x64"};
    const std::wstring sdk = layout.directory.PathOf(L"sdk\\");
    CreateDirectoryW(sdk.c_str(), nullptr);
    CreateDirectoryW((sdk + L"bin").c_str(), nullptr);
    for (int width = 0; width < 2; ++width) {
        const std::wstring bin = sdk + L"bin\\" + names[width] + L"\\";
        const std::wstring programs = layout.directory.PathOf(std::wstring(L"programs-") + names[width] + L"\\");
        CreateDirectoryW(bin.c_str(), nullptr);
        CreateDirectoryW(programs.c_str(), nullptr);
        layout.vrrun[width] = bin + L"vrrun.exe";
        layout.target[width] = programs + L"target.exe";
        Place(layout, bins[width] + L"vrrun.exe", layout.vrrun[width]);
        Place(layout, bins[width] + L"vrRTLu.dll", bin + L"vrRTLu.dll");
        Place(layout, bins[width] + L"run_target.exe", layout.target[width]);
    }
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST_CASE("either vrrun starts a program of the other width: arguments, exit code, first window translated")
{
    static_assert(sizeof(void*) == 8, "the handover test runs in the 64-bit build, in a 64-bit prefix");
    Layout layout;
    LayOut(layout);
    REQUIRE_MESSAGE(layout.trouble.empty(), layout.trouble);
    for (int width = 0; width < 2; ++width) {
        const int other = 1 - width;
        CAPTURE(Utf8(layout.vrrun[width]));
        CAPTURE(Utf8(layout.target[other]));
        const std::wstring vrrun = Quoted(layout.vrrun[width]);
        const std::wstring target = Quoted(layout.target[other]);

        const std::wstring tail = L"args \"with blanks\"  a\\\"b \"\"";
        const ChildRun args = RunChild(vrrun + L" --no-follow -- " + target + L" " + tail);
        INFO("args:\n" << args.output);
        CHECK(args.exitCode == 0);
        CHECK(Contains(args.output, "command line: " + Utf8(target + L" " + tail) + "\n"));
        CHECK(Contains(args.output, "argument: [args]\nargument: [with blanks]\nargument: [a\"b]\nargument: []\n"));

        for (DWORD code : {0ul, 3ul, 0xC0000005ul}) {
            const ChildRun exit = RunChild(vrrun + L" " + target + L" exit " + std::to_wstring(code));
            INFO("exit " << code << ":\n" << exit.output);
            CHECK(exit.exitCode == code);
        }

        const ChildRun dialog = RunChild(vrrun + L" --pseudo " + target + L" dialog");
        const ChildRun ownWidth = RunChild(Quoted(layout.vrrun[other]) + L" --pseudo " + target + L" dialog");
        INFO("handed over:\n" << dialog.output << "by the vrrun of the program's width:\n" << ownWidth.output);
        CHECK(dialog.exitCode == 0);
        CHECK(Contains(dialog.output, "library at start: yes\n"));
        CHECK(Contains(dialog.output, "caption: " + vr::pseudo::Translate("Start caption") + "\n"));
        CHECK(dialog.output == ownWidth.output);
    }
}

TEST_CASE("a vrrun whose other width is missing from the SDK folder says so, with status 2")
{
    Layout layout;
    LayOut(layout);
    REQUIRE_MESSAGE(layout.trouble.empty(), layout.trouble);
    const std::wstring x86 = layout.directory.PathOf(L"sdk\\bin\\x86\\vrrun.exe");
    REQUIRE(DeleteFileW(x86.c_str()));
    const ChildRun run = RunChild(Quoted(layout.vrrun[1]) + L" " + Quoted(layout.target[0]) + L" exit 0");
    INFO("output:\n" << run.output);
    CHECK(run.exitCode == 2);
    CHECK(Contains(run.output, "the program is 32-bit, and there is no 32-bit vrrun at"));
}
