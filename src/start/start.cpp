#include "start/start.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "catalogue/language_table.h"
#include "languages/language_list.h"
#include "languages/names.h"
#include "runtime/build_settings.h"
#include "runtime/diagnostics.h"
#include "runtime/lookup.h"
#include "runtime/message_source.h"
#include "runtime/record.h"
#include "runtime/state.h"
#include "start/run_request.h"
#include "switch/switch.h"
#include "switch/system_menu.h"
#include "ui/code_texts.h"
#include "ui/follow.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

// <executable name>.vr in the current directory if it exists there, else beside the executable,
// written whole into the message file's path however deep the executable lies.
static const wchar_t* DefaultMessageFilePath()
{
    wchar_t* result = state.MessageFilePath;
    result[0] = 0;
    ExecutableStem stem = ReadExecutableStem();
    if (!stem.path)
        return result;
    std::swprintf(result, LongestPath, L"%ls.vr", stem.path + stem.nameStart);
    if (_waccess(result, 0) != 0 && std::swprintf(result, LongestPath, L"%ls.vr", stem.path) < 0)
        result[0] = 0;
    std::free(stem.path);
    return result;
}

static void ResetCatalogue()
{
    state.catalogues.initial.catalogue.messages.SetBucketCount(MessageBucketCount, true);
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

// The language asked for at the start, and where the ask came from, for the diagnostics.
struct StartChoice {
    uint32_t language;
    const wchar_t* source;
};

constexpr wchar_t LanguageVariable[] = L"VRRTLU_LANGUAGE";
constexpr uint32_t NoChoice = 0xFFFFFFFF;

// VRRTLU_LANGUAGE: a language identifier (0407), or a language as PO headers name it (de,
// pt_BR, sr@latin); 0 for none. NoChoice when unset, or set to what names no language.
static uint32_t EnvironmentLanguage()
{
    wchar_t value[64] = {};
    DWORD length = GetEnvironmentVariableW(LanguageVariable, value, 64);
    if (length == 0 || length >= 64)
        return NoChoice;
    std::string text;
    for (const wchar_t* p = value; *p; ++p)
        text += *p < 0x80 ? static_cast<char>(*p) : '?';
    uint16_t id = 0;
    if (ParseLanguageSetting(text, id))
        return id;
    Diagnose(L"%ls=%ls names no language: it is not heeded", LanguageVariable, value);
    return NoChoice;
}

// The host's language first; then VRRTLU_LANGUAGE, the way out of a stored language that does
// not serve; then the stored one (0 and 0xFFFF store none); then the user's default.
static StartChoice ChooseStartLanguage(uint32_t startLanguage)
{
    if (startLanguage & 0xFFFF)
        return {startLanguage, L"by the host"};
    const uint32_t environment = EnvironmentLanguage();
    if (environment != NoChoice)
        return {environment, L"by VRRTLU_LANGUAGE"};
    uint32_t stored = 0xFFFF;
    if (!(state.InitOptions & IgnoreStoredLanguage))
        stored = ReadStoredLanguage(0xFFFF) & 0xFFFF;
    if (stored != 0xFFFF && stored != 0)
        return {stored, L"stored for this message file"};
    return {GetUserDefaultLCID(), L"the user's default"};
}

static void DiagnoseStartLanguage(const StartChoice& choice)
{
    const LanguageId asked = static_cast<LanguageId>(choice.language);
    const LanguageId chosen = CurrentLanguage();
    if (asked == 0) {
        Diagnose(L"start language: none asked for (%ls): nothing is translated", choice.source);
        return;
    }
    if (chosen == 0) {
        Diagnose(L"start language: %04X asked for (%ls); the message file lists no language: none chosen", asked,
                 choice.source);
        return;
    }
    wchar_t name[NameCapacity];
    const int32_t texts = MessageCount();
    Diagnose(L"start language: %04X asked for (%ls)%ls; %04X (%ls) chosen, %d text%ls", asked, choice.source,
             chosen == asked ? L"" : L", which the message file lacks", chosen, LanguageName(chosen, name), texts,
             PluralEnding(texts));
}

static void DiagnoseHook(unsigned options)
{
    if ((options & NoHook) == NoHook)
        Diagnose(L"translation hook: not installed (NoHook)");
    else if (IsSubclassStandingIn())
        Diagnose(L"translation hook: none needed for thread %lu, whose windows are subclassed (TranslateCodeTexts)",
                 GetCurrentThreadId());
    else if (TranslationHook())
        Diagnose(L"translation hook: installed for thread %lu", GetCurrentThreadId());
    else
        Diagnose(L"translation hook: could not be installed (error %lu): dialogs and menus are translated only "
                 L"when the host asks",
                 GetLastError());
}

// A path is kept whole or not at all: a cut one could name another file.
static void KeepMessageFilePath(const wchar_t* path)
{
    if (path == state.MessageFilePath)
        return;
    const size_t length = std::wcslen(path);
    if (length >= LongestPath) {
        Diagnose(L"message file: the path of %lu characters is longer than any the system opens: nothing is "
                 L"translated", static_cast<unsigned long>(length));
        path = L"";
    }
    CopyCut(state.MessageFilePath, LongestPath, path);
}

static bool IsResourceId(const wchar_t* messageFile)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(messageFile);
    return value != 0 && value < 0x10000;
}

int Start(const wchar_t* messageFile, const wchar_t* passPhrase, uint32_t startLanguage,
          const unsigned short* languageFilter, uint32_t options, const void* codeAddress, void* slotAddress)
{
    if (state.Initialised)
        return state.Initialised;
    state.Initialised = 1;
    const wchar_t* path = messageFile;
    if (IsResourceId(messageFile))
        path = FindEmbeddedMessageFile(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(messageFile)))
                   ? state.MessageFilePath
                   : nullptr;
    state.InitOptions = options;
    CopyFilter(languageFilter);
    const wchar_t* phrase = passPhrase ? passPhrase : DefaultPassPhrase;
    if (!path) {
        path = DefaultMessageFilePath();
        Diagnose(L"message file: none named, so the executable's name with .vr is looked for in the current "
                 L"directory, then beside the executable");
    }
    ResetCatalogue();
    KeepMessageFilePath(path);
    CopyCut(state.PassPhrase, PathCapacity, phrase);

    const StartChoice choice = ChooseStartLanguage(startLanguage);
    LoadFirstCatalogue(static_cast<LanguageId>(choice.language));
    DiagnoseLoad(state.MessageFilePath, state.LastLoad, !passPhrase);
    if (choice.language & 0xFFFF)
        SwitchTo(choice.language, 0);  // language 0 starts untranslated
    DiagnoseStartLanguage(choice);

    if (!(options & NoStringRedirect) && (options & WholeProgram)) {
        RedirectWholeProgram();
        WatchDllLoads();
    }
    if (!(options & NoStringRedirect) && (codeAddress || slotAddress || !(options & WholeProgram)))
        RedirectStringLoader(codeAddress, slotAddress);
    else if (options & NoStringRedirect)
        Diagnose(L"string resources: not redirected (NoStringRedirect)");
    if (options & LanguageInSystemMenu)
        OfferLanguagesInSystemMenus();
    if (options & TranslateCodeTexts)
        HookCodeTextThreads();  // first: the subclass then stands in for the translation hook
    if ((options & NoHook) != NoHook)
        InstallTranslationHook();
    DiagnoseHook(options);
    if (options & TranslateCodeTexts)
        StartTranslatingCodeTexts();
    else if (options & MirrorRightToLeft)
        RedirectMessageBoxes();  // for their reading order alone
    if ((options & NoHook) == NoHook)
        return 1;
    HHOOK hook = TranslationHook();
    return hook ? static_cast<int>(reinterpret_cast<intptr_t>(hook)) : 0;
}

uint32_t StartInProgram(const RunRequest* request)
{
    if (!request || request->size != sizeof(RunRequest))
        return RunRequestRefused;
    state.DiagnosticsToStandardError = (request->flags & RunVerbose) != 0;
    state.PseudoTranslate = (request->flags & RunPseudo) != 0;
    if (state.PseudoTranslate)
        Diagnose(L"pseudo-translation: every text the library handles is pseudo-translated");
    if (request->recordFile)
        StartRecording(request->recordFile);
    Start(request->messageFile, request->passPhrase, request->startLanguage, nullptr, request->options, nullptr,
          nullptr);
    return RunStarted;
}

// The hooks go and the redirected slots get their former loaders back, while the state they
// call into still exists.
// The hook of code texts first: where it subclasses the thread's windows, it stands in for the
// translation hook.
void ThreadStarted()
{
    if (state.Initialised && IsTranslatingCodeTexts())
        HookCodeTextThread();
    if (state.Initialised && (state.InitOptions & WholeProgram) && (state.InitOptions & NoHook) != NoHook)
        HookCurrentThread();
}

void ThreadEnded()
{
    if (state.InitOptions & WholeProgram)
        UnhookCurrentThread();
    if (state.Initialised && IsTranslatingCodeTexts())
        UnhookCodeTextThread();
}

void ProcessEnding() { WriteRecord(true); }

void Unload()
{
    WriteRecord(false);
    StopWatchingDllLoads();
    RemoveTranslationHook();
    RemoveWaitingHooks();
    RestoreStringLoader();
}

} // namespace vr
