// vrrun --record FILE.pot: every text the library sees pass (window texts, menu items, strings
// loaded, texts handed to VrGetStr) is kept with where it was seen, and written as a template
// when the program ends, merged with the file as it was: its entries stay, new references join
// them, new texts follow. The file is written through a temporary file, so it is either the old
// one or the whole new one. References: <exe>:window:<class>:<control id> (:caption for a
// top-level window), <exe>:menu:<item id> (:popup for an item that opens a submenu),
// <module>:string:<id>, <exe>:code.
#pragma once

#include <windows.h>

namespace vr {

void StartRecording(const wchar_t* templatePath);
bool IsRecording();

// The callers pass only texts the library may translate: none marked not to be (ui/ui.h MarkOf).
void RecordWindowText(HWND window, const wchar_t* text);
void RecordMenuItem(HMENU menu, int position, const wchar_t* text);
void RecordString(HINSTANCE instance, UINT id, const wchar_t* text);
void RecordCodeText(const wchar_t* text);

// Writes the template; when the process ends too, where a thread that died holding the
// record's lock means nothing is written rather than a wait for good.
void WriteRecord(bool processEnding);

} // namespace vr
