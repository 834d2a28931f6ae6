// What the user-interface tests share: a message file of German records, the library started
// with it, in-memory dialog templates, a container control with controls of its own, and
// readers of what windows and menus really hold.
#pragma once

#include <doctest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "support/host_support.h"

namespace uitest {

constexpr unsigned German = 0x0407;

struct Translation {
    std::wstring source;
    std::wstring text;
};

// Writes a UTF-8 message file with one German record per translation, starts the library with
// it (German, stored language ignored, loader left alone, plus `options`) and removes the file
// and the stored language again. Returns what VrInit returned.
int StartLibrary(const std::vector<Translation>& translations, unsigned options);

// One control of a dialog template: a predefined class by its atom (0x0080 button, 0x0081
// edit, 0x0082 static) or a class by name.
struct ControlTemplate {
    std::wstring className;  // empty: the atom is used
    WORD classAtom;
    std::wstring text;
    WORD id;
    DWORD style;
};

// An extended dialog template (DLGTEMPLATEEX) with the controls in order, laid out in a column.
std::vector<WORD> DialogTemplate(const std::wstring& caption, const std::vector<ControlTemplate>& controls,
                                 DWORD style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);

HWND CreateDialogFrom(const std::vector<WORD>& dialogTemplate, DLGPROC procedure = nullptr, LPARAM param = 0);

// The window class "VrTestPanel": a child window that creates three controls of its own, with
// the texts "Panel label" (id 301), "Panel button" (id 302) and "`Panel raw" (id 303).
void RegisterPanelClass();
constexpr wchar_t PanelClass[] = L"VrTestPanel";

std::wstring TextOf(HWND window);
std::wstring ItemText(HWND dialog, int id);
std::wstring MenuText(HMENU menu, int position);

// A drop-down menu of command items, a null text making a separator; an item opening a submenu.
HMENU Popup(std::initializer_list<std::pair<UINT, const wchar_t*>> items);
void AppendPopup(HMENU menu, HMENU popup, const wchar_t* text);

// Every descendant of a window, in the order EnumChildWindows gives them.
std::vector<HWND> Descendants(HWND window);

// A plain top-level window (not a dialog), hidden, with the given text.
HWND CreatePlainWindow(const wchar_t* text);

// Delivers the messages waiting for this thread.
void PumpMessages();

} // namespace uitest

// Failed checks on texts print the texts themselves.
namespace doctest {
template <> struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) { return ("\"" + vrtest::Utf8(text) + "\"").c_str(); }
};
} // namespace doctest
