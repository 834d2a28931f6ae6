// The oracle of vrmsg preview's measures: the fixture's dialog made by the platform, each
// German text measured with GetTextExtentPoint32W in its control's own font, one line each:
//   ID TEXT_WIDTH CLIENT_WIDTH CLIENT_HEIGHT LINE_HEIGHT ZERO_WIDTH
// The fixture's resources are this program's own.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Text {
    int id;
    const wchar_t* german;  // without the mnemonic's '&', as drawn
};

const Text Texts[] = {{101, L"Speichern unter"}, {102, L"Umbrechen"}, {103, L"Vollst\u00E4ndiger Name:"}};

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void Measure(HWND dialog, const Text& t)
{
    HWND control = GetDlgItem(dialog, t.id);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, t.german, int(std::wcslen(t.german)), &size);
    SIZE zero = {};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    RECT client;
    GetClientRect(control, &client);
    std::printf("%d %ld %ld %ld %ld %ld\n", t.id, size.cx, client.right, client.bottom, size.cy, zero.cx);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
}

} // namespace

int main()
{
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), nullptr, Quiet, 0);
    if (!dialog)
        return std::printf("the fixture's dialog cannot be made\n"), 1;
    for (const Text& t : Texts)
        Measure(dialog, t);
    DestroyWindow(dialog);
    return 0;
}
