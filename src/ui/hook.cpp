#include "runtime/state.h"
#include "ui/ui.h"

namespace vr {

LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(state.HookHandle, code, wParam, lParam);
}

} // namespace vr
