// A trivial DLL built and linked as the library is, with the same static C++ run-time: what one
// load and unload of such a DLL costs a process is the baseline of the library's own.
#include <windows.h>

#include <stdexcept>
#include <string>

extern "C" __declspec(dllexport) int BaselineWork(const wchar_t* text)
{
    std::wstring copy(text);
    try {
        throw std::runtime_error("the run-time's exception machinery, as the library's may use it");
    } catch (const std::exception&) {
        return static_cast<int>(copy.size());
    }
}
