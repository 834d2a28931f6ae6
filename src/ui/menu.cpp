#include "runtime/state.h"
#include "ui/ui.h"

extern "C" int __stdcall VrSetupMenuForce(void*) { return 0; }
extern "C" int __stdcall VrSetupMenu(void*) { return 0; }
extern "C" int __stdcall VrUpdateWndMenu(void*) { return 0; }
