// VrInit: the one call through which a host starts the library, acting once per process; and
// what the unload undoes of it, so that no host call reaches the library's code once it is gone.
#include <cstdlib>
#include <cwchar>

#include "languages/language_list.h"
#include "runtime/build_settings.h"
#include "runtime/message_source.h"
#include "runtime/state.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

// <executable name>.vr in the current directory if it exists there, else beside the executable.
static const wchar_t* DefaultMessageFilePath(wchar_t (&result)[PathCapacity])
{
    wchar_t directory[PathCapacity], name[PathCapacity];
    ExecutableParts(directory, name);
    CopyCut(result, PathCapacity, name);
    AppendCut(result, PathCapacity, L".vr");
    if (_waccess(result, 0) != 0) {
        CopyCut(result, PathCapacity, directory);
        AppendCut(result, PathCapacity, name);
        AppendCut(result, PathCapacity, L".vr");
    }
    return result;
}

static void ResetCatalogue()
{
    BuildCrcTable(state.crcTable);
    state.catalogue.textBuffer = nullptr;  // nothing to free before the first load
    state.CurrentLanguage = 0;
    state.catalogue.messages.SetBucketCount(MessageBucketCount, true);
}

static void CopyFilter(const unsigned short* filter)
{
    if (!filter) {
        state.LanguageFilter[0] = 0xFFFF;
        return;
    }
    for (int i = 0; i < LanguageCapacity; ++i) {
        state.LanguageFilter[i] = filter[i];
        if (filter[i] == 0)
            break;
    }
}

static uint32_t ChooseStartLanguage(uint32_t startLanguage)
{
    uint32_t stored = 0xFFFF;
    if (!(state.InitOptions & IgnoreStoredLanguage))
        stored = ReadStoredLanguage(0xFFFF);
    if (startLanguage & 0xFFFF)
        return startLanguage;
    if ((stored & 0xFFFF) != 0xFFFF)
        return stored;
    return GetUserDefaultLCID();
}

static bool IsResourceId(const wchar_t* messageFile)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(messageFile);
    return value != 0 && value < 0x10000;
}

} // namespace vr

using namespace vr;

extern "C" int __stdcall _VrInit(const wchar_t* messageFile, const wchar_t* passPhrase,
                                 unsigned int startLanguage, const unsigned short* languageFilter,
                                 unsigned int options, const void* codeAddress, void* slotAddress)
{
    if (state.Initialised)
        return state.Initialised;
    state.Initialised = 1;
    state.ExtractedFromResource = 0;

    const wchar_t* path = messageFile;
    if (IsResourceId(messageFile)) {
        path = ExtractEmbeddedMessageFile(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(messageFile)));
        state.ExtractedFromResource = path ? 1 : 0;
    }
    state.InitOptions = options;
    CopyFilter(languageFilter);
    const wchar_t* phrase = passPhrase ? passPhrase : DefaultPassPhrase;
    wchar_t defaultPath[PathCapacity];
    if (!path)
        path = DefaultMessageFilePath(defaultPath);
    ResetCatalogue();
    CopyCut(state.MessageFilePath, PathCapacity, path);
    CopyCut(state.PassPhrase, PathCapacity, phrase);

    ReloadMessageFile();
    VrSetCurrentLang(ChooseStartLanguage(startLanguage), 0);

    if (!(options & NoStringRedirect))
        RedirectStringLoader(codeAddress, slotAddress);
    if ((options & NoHook) == NoHook)
        return 1;
    state.HookHandle = SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId());
    return state.HookHandle ? static_cast<int>(reinterpret_cast<intptr_t>(state.HookHandle)) : 0;
}

// Thread notifications do nothing; nothing is read before VrInit. At detach the hook goes and the
// redirected slots get their former loaders back, while the state they call into still exists;
// the static destructors run after this.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_DETACH)
        return TRUE;
    if (state.HookHandle)
        UnhookWindowsHookEx(state.HookHandle);
    RestoreStringLoader();
    return TRUE;
}
