#include "runtime/state.h"
#include "ui/ui.h"

namespace vr {

void TranslateWindowText(HWND) {}

} // namespace vr

extern "C" int __stdcall VrSetupDlg(void*) { return 0; }
