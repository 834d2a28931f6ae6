#include "runtime/state.h"
#include "ui/ui.h"

namespace vr {

void RedirectStringLoader(const void*, void*) {}
void RedirectByCodeScan(const void*) {}
void RedirectSlot(void*) {}
int WINAPI TranslatingLoadString(HINSTANCE, UINT, LPWSTR, int) { return 0; }

} // namespace vr
