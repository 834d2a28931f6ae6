// The RuntimeState: what the library remembers of its message file, its catalogue and its
// languages, one record per process. It comes into being when the DLL is loaded and ends when it
// is unloaded. The user interface keeps its own records beside the code that owns them: the
// hook (ui/hook.cpp), the translated menus (ui/menu_set.cpp), the redirected slots
// (ui/string_redirect.cpp) and the remembered texts (ui/follow.cpp). Calls are expected on the
// host's GUI thread, with these exceptions, which any thread may make at any time: lookups
// (VrGetStr, the redirected LoadStringW, window and menu translation) read the catalogue through
// its generations; the language switch, the menu record and the remembered texts each take a lock.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "catalogue/crc_table.h"
#include "catalogue/generations.h"
#include "runtime/pseudo_texts.h"

namespace vr {

constexpr int PathCapacity = 260;      // the pass phrase and other paths: at most 259 characters
constexpr int LongestPath = 32768;     // the longest path the system allows, with its NUL
constexpr int LanguageCapacity = ListedLanguageCapacity;  // entries of the filter and of the list
constexpr int NameCapacity = 200;      // the library's two language-name buffers
constexpr int InternalVersion = 0x410;

struct RuntimeState {
    int Initialised = 0;
    uint32_t InitOptions = 0;
    bool DiagnosticsToStandardError = false;  // vrrun --verbose: each diagnostic line on stderr too
    bool PseudoTranslate = false;             // vrrun --pseudo: every text pseudo-translated
    // An embedded message file: the resource's bytes in the executable's image, read where they lie.
    const unsigned char* EmbeddedBytes = nullptr;
    uint32_t EmbeddedSize = 0;
    wchar_t MessageFilePath[LongestPath] = {};  // whole, whatever its length, or empty
    wchar_t PassPhrase[PathCapacity] = {};
    wchar_t ValueNameBuffer[PathCapacity] = {};
    uint16_t LanguageFilter[LanguageCapacity] = {};
    uint32_t LanguageList[LanguageCapacity] = {};
    int32_t LanguageCount = 0;
    LoadReport LastLoad;  // what the latest load of the message file met, for the diagnostics
    wchar_t LanguageNameBuffer[NameCapacity] = {};
    wchar_t LanguageAbbrNameBuffer[NameCapacity] = {};

    SRWLOCK switchLock = SRWLOCK_INIT;  // one switch at a time
    CatalogueGenerations catalogues;
};

extern RuntimeState state;

// Texts cross the interface as wchar_t, which is 16 bits on Windows; the catalogue works in
// char16_t. Reading one through the other is sound only because every Windows build turns off
// type-based aliasing (-fno-strict-aliasing, CMakeLists.txt).
inline const char16_t* AsText(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// Hands use the translation of text (or text itself, as VrGetStr gives it) while the index of
// its catalogue cannot be freed, whatever switches other threads make meanwhile; the text itself
// stays valid until the library is unloaded. With PseudoTranslate the answer is the text's
// pseudo-translation, which lives as long as the library too.
template <class Use>
auto WithTranslation(const wchar_t* text, Use use)
{
    if (state.PseudoTranslate)
        return use(PseudoText(text));
    CatalogueLookup lookup(state.catalogues);
    return use(AsWide(Translate(lookup.catalogue, KeyCrcTable, lookup.catalogue.language, AsText(text))));
}

// Copies text into a buffer of `capacity` characters, cut to capacity - 1 and always ended by NUL.
void CopyCut(wchar_t* buffer, int capacity, const wchar_t* text);
// Appends text to the NUL-terminated content of such a buffer, cut in the same way.
void AppendCut(wchar_t* buffer, int capacity, const wchar_t* text);

} // namespace vr
