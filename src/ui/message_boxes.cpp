// Message boxes of the program: the import slots of MessageBoxW, MessageBoxExW,
// MessageBoxIndirectW and their ANSI forms in the program's own modules (IsProgramModule: the
// executable and the DLLs outside the Windows folder, loaded at VrInit) lead to functions that
// translate text and caption (TranslateCodeTexts) and, while the program is laid out from the
// right (MirrorRightToLeft), add MB_RTLREADING | MB_RIGHT, then show the box. A delay-loaded
// USER32's slots are redirected before they are bound. System DLLs' code and slots are never
// changed. A box shown so is laid out for the texts it shows; its texts are not translated
// again as it opens (code_text_hooks.cpp leaves its window alone).
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "ui/code_texts.h"
#include "ui/import_slots.h"
#include "ui/mirror.h"
#include "ui/ui.h"

namespace vr {

namespace {

thread_local int boxDepth = 0;

struct BoxDepth {
    BoxDepth() { ++boxDepth; }
    ~BoxDepth() { --boxDepth; }
    BoxDepth(const BoxDepth&) = delete;
    BoxDepth& operator=(const BoxDepth&) = delete;
};

// One text of a box as it is shown: the program's own, or what it shows in wide form.
struct BoxText {
    std::wstring shownText;
    wchar_t buffer[CodeTextCapacity];
    const wchar_t* wide = nullptr;  // null: an ANSI text that has no wide form here
    bool differs = false;
};

void ReadBoxText(BoxText& box, const void* text, bool narrow)
{
    box.wide = IsTextPointer(text) ? WideSource(text, narrow, box.buffer)
                                   : static_cast<const wchar_t*>(text);  // null, or a resource identifier
    box.differs = IsTranslatingCodeTexts() && CodeTextShown(box.wide, box.shownText);
    if (box.differs)
        box.wide = box.shownText.c_str();
}

// An ANSI box goes wide only when a text differs and both texts have a wide form.
bool ShowsWide(const BoxText& text, const BoxText& caption, const void* givenText, const void* givenCaption)
{
    return (text.differs || caption.differs) && (text.wide || !givenText) && (caption.wide || !givenCaption);
}

// The box reads from the right while the program is laid out so.
UINT ReadingType(UINT type) { return IsLaidOutRightToLeft() ? type | MB_RTLREADING | MB_RIGHT : type; }

int WINAPI CodeMessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language)
{
    BoxText shownText, shownCaption;
    ReadBoxText(shownText, text, false);
    ReadBoxText(shownCaption, caption, false);
    BoxDepth depth;
    return MessageBoxExW(owner, shownText.wide, shownCaption.wide, ReadingType(type), language);
}

int WINAPI CodeMessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return CodeMessageBoxExW(owner, text, caption, type, 0);
}

int WINAPI CodeMessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD language)
{
    BoxText shownText, shownCaption;
    ReadBoxText(shownText, text, true);
    ReadBoxText(shownCaption, caption, true);
    BoxDepth depth;
    if (ShowsWide(shownText, shownCaption, text, caption))
        return MessageBoxExW(owner, shownText.wide, shownCaption.wide, ReadingType(type), language);
    return MessageBoxExA(owner, text, caption, ReadingType(type), language);
}

int WINAPI CodeMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return CodeMessageBoxExA(owner, text, caption, type, 0);
}

int WINAPI CodeMessageBoxIndirectW(const MSGBOXPARAMSW* given)
{
    if (!given || given->cbSize < sizeof *given)
        return MessageBoxIndirectW(given);
    MSGBOXPARAMSW params = *given;
    BoxText shownText, shownCaption;
    ReadBoxText(shownText, params.lpszText, false);
    ReadBoxText(shownCaption, params.lpszCaption, false);
    params.lpszText = shownText.wide;
    params.lpszCaption = shownCaption.wide;
    params.dwStyle = ReadingType(params.dwStyle);
    BoxDepth depth;
    return MessageBoxIndirectW(&params);
}

// The icon's name, when it is one, goes wide with the texts.
int WINAPI CodeMessageBoxIndirectA(const MSGBOXPARAMSA* given)
{
    if (!given || given->cbSize < sizeof *given)
        return MessageBoxIndirectA(given);
    BoxText shownText, shownCaption, icon;
    ReadBoxText(shownText, given->lpszText, true);
    ReadBoxText(shownCaption, given->lpszCaption, true);
    ReadBoxText(icon, given->lpszIcon, true);
    BoxDepth depth;
    if (!ShowsWide(shownText, shownCaption, given->lpszText, given->lpszCaption) || (given->lpszIcon && !icon.wide)) {
        MSGBOXPARAMSA params = *given;
        params.dwStyle = ReadingType(params.dwStyle);
        return MessageBoxIndirectA(&params);
    }
    MSGBOXPARAMSW params;
    std::memcpy(&params, given, sizeof params);  // the same layout, with wide texts
    params.cbSize = sizeof params;
    params.lpszText = shownText.wide;
    params.lpszCaption = shownCaption.wide;
    params.lpszIcon = icon.wide;
    params.dwStyle = ReadingType(params.dwStyle);
    return MessageBoxIndirectW(&params);
}

// Slots.

struct Redirection {
    const char* name;
    void* replacement;
    void* original = nullptr;  // where the system's USER32 has it
};
Redirection redirections[] = {
    {"MessageBoxW", reinterpret_cast<void*>(&CodeMessageBoxW)},
    {"MessageBoxA", reinterpret_cast<void*>(&CodeMessageBoxA)},
    {"MessageBoxExW", reinterpret_cast<void*>(&CodeMessageBoxExW)},
    {"MessageBoxExA", reinterpret_cast<void*>(&CodeMessageBoxExA)},
    {"MessageBoxIndirectW", reinterpret_cast<void*>(&CodeMessageBoxIndirectW)},
    {"MessageBoxIndirectA", reinterpret_cast<void*>(&CodeMessageBoxIndirectA)},
};

int redirectedBoxSlots = 0;

bool StoreSlot(void** slot, void* address)
{
    DWORD old;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        return false;
    *slot = address;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

// A bound slot by what it holds; a delay-load slot of USER32 not bound yet by the name it gives.
void RedirectBoxSlot(const ImportSlot& slot)
{
    for (const Redirection& redirection : redirections) {
        const bool holds = redirection.original && *slot.slot == redirection.original;
        const bool names = slot.unbound && NamesFunction(slot, "user32.dll", redirection.name);
        if ((holds || names) && StoreSlot(slot.slot, redirection.replacement))
            ++redirectedBoxSlots;
    }
}

// The library's own slots lead to the system's functions: they are how the boxes are shown.
bool IsOwnModule(HMODULE module)
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CodeMessageBoxW), &self);
    return module == self;
}

// The slots lead here for the rest of the process: the library stays loaded whatever the host frees.
void PinSelf()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&CodeMessageBoxW), &self);
}

void FindOriginals()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    for (Redirection& redirection : redirections)
        redirection.original = user32 ? reinterpret_cast<void*>(GetProcAddress(user32, redirection.name)) : nullptr;
}

} // namespace

bool IsInMessageBox() { return boxDepth > 0; }

int RedirectMessageBoxes()
{
    HMODULE modules[ModuleCapacity];
    const DWORD count = ListProcessModules(modules);
    if (!count)
        return 0;
    FindOriginals();
    PinSelf();
    for (DWORD i = 0; i < count; ++i)
        if (IsProgramModule(modules[i]) && !IsOwnModule(modules[i]))
            ForEachImportSlot(modules[i], "user32.dll", RedirectBoxSlot);
    return redirectedBoxSlots;
}

} // namespace vr
