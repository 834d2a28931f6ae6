// A DLL of run_target's that it loads after it has started: it loads one of the program's own
// strings through its own import of LoadStringW, which the library must have found on its load.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall LoadProgramString(wchar_t* buffer, int capacity)
{
    return LoadStringW(GetModuleHandleW(nullptr), 200, buffer, capacity);
}
