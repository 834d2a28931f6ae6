// Following a switch for the items of controls the program filled from its code.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "ui/code_texts.h"

namespace vr {

// A list view remembers its columns and its cells apart, so that a switch that changes none of
// its cells' texts does not read them.
enum class ItemPart { Items, Cells };
// An item of `control` that shows `shown` for the program's text `source`.
void RememberItemText(HWND control, ControlKind kind, const wchar_t* source, const wchar_t* shown,
                      ItemPart part = ItemPart::Items);
void ForgetItems(HWND control);
// Every control with remembered items, with its thread.
std::vector<std::pair<DWORD, HWND>> ItemControlThreads();
// After a switch, on the calling thread: its controls' items show the new language.
void RetranslateThreadItems();

} // namespace vr
