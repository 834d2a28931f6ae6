// The exports that translate the host's user interface. Handles arrive as void*: HWND and HMENU.
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

using namespace vr;

extern "C" int __stdcall VrSetupDlg(void* window) { return SetupDialog(static_cast<HWND>(window)); }

extern "C" int __stdcall VrSetupMenu(void* menu) { return SetupMenu(static_cast<HMENU>(menu)); }

extern "C" int __stdcall VrSetupMenuForce(void* menu) { return SetupMenuForce(static_cast<HMENU>(menu)); }

extern "C" int __stdcall VrUpdateWndMenu(void* window) { return UpdateWindowMenu(static_cast<HWND>(window)); }
