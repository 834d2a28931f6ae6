// The controls whose items are names of files and folders: the user's data, never translated,
// whatever the message file holds. They are the common file dialog's (comdlg32's template): its
// file and folder lists of the old style (lst1, lst2), its drive or "Look in" list (cmb2, the
// folders of the path shown) and its "File name" box (cmb13). Their identifiers are those
// <dlgs.h> gives programs that customise the dialog.
#include <windows.h>
#include <dlgs.h>

#include "ui/code_texts.h"

namespace vr {

namespace {

constexpr UINT_PTR FileNameControls[] = {lst1, lst2, cmb2, cmb13};

bool IsFileNameControl(UINT_PTR id)
{
    for (UINT_PTR control : FileNameControls)
        if (id == control)
            return true;
    return false;
}

} // namespace

bool HoldsFileNames(HINSTANCE instance, UINT_PTR id, DWORD style)
{
    if ((style & (WS_CHILD | WS_POPUP)) != WS_CHILD || !IsFileNameControl(id))
        return false;
    const HMODULE dialogs = GetModuleHandleW(L"comdlg32.dll");
    return dialogs && instance == dialogs;
}

} // namespace vr
