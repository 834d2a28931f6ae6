// The program's arguments as UTF-8. On its own, apart from the rest of cli.cpp, because on
// Windows it needs SHELL32 (CommandLineToArgvW), which brings USER32 and GDI32 with it: a
// program that links only the rest (vrrun) starts without them, which under Wine is tens of
// milliseconds quicker.
#include "cli.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace vr::msg {

#ifdef _WIN32
static std::string Utf8(const wchar_t* text)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(length > 0 ? length : 1), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

Arguments CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return Arguments(argv, argv + argc);
    Arguments args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}
#else
Arguments CommandLineArguments(int argc, char** argv) { return Arguments(argv, argv + argc); }
#endif

} // namespace vr::msg
