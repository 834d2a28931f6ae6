// A host whose other threads go on looking up texts while its main thread switches between two
// languages of a large message file, over and over: threads in VrGetStr, threads loading string
// resources through the redirected LoadStringW, and a thread that creates dialogs and menus and
// has them translated. Nothing may crash, and every answer must be the source text or its
// translation in one of the two languages. VR_STRESS_SWITCHES and VR_STRESS_MESSAGES make the
// run longer (bench/switch_stress.sh).
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

constexpr unsigned French = 0x040C;
constexpr int StringCount = 8;  // switch_stress.rc: ids 5000 to 5007 hold "Source 0" to "Source 7"

using Loader = int(WINAPI*)(HINSTANCE, UINT, LPWSTR, int);
void* volatile loaderSlot = reinterpret_cast<void*>(&LoadStringW);

int Setting(const wchar_t* name, int fallback)
{
    wchar_t value[32] = {};
    return GetEnvironmentVariableW(name, value, 32) ? _wtoi(value) : fallback;
}

std::wstring Numbered(const wchar_t* prefix, int n) { return prefix + std::to_wstring(n); }

// Two languages under test and three more that only make the file larger.
std::vector<vr::MessageRecord> Records(int messages)
{
    const std::pair<unsigned, const wchar_t*> languages[] = {
        {German, L"Quelle "}, {French, L"Origine "}, {0x0410, L"Fonte "}, {0x0C0A, L"Fuente "}, {0x0413, L"Bron "}};
    std::vector<vr::MessageRecord> records;
    for (const auto& language : languages)
        for (int n = 0; n < messages; ++n)
            records.push_back({vr::LanguageId(language.first), vrtest::AsText(Numbered(L"Source ", n)),
                               vrtest::AsText(Numbered(language.second, n) + L" \u00E9t\u00E9")});
    return records;
}

struct Tally {
    std::atomic<long> wrong{0}, german{0}, french{0}, source{0};
    std::atomic<bool> done{false};
    std::mutex firstWrongLock;
    std::wstring firstWrong;
};

// An answer is counted by what it is; anything else is wrong.
void Count(Tally& tally, const std::wstring& answer, int n)
{
    if (answer == Numbered(L"Quelle ", n) + L" \u00E9t\u00E9")
        ++tally.german;
    else if (answer == Numbered(L"Origine ", n) + L" \u00E9t\u00E9")
        ++tally.french;
    else if (answer == Numbered(L"Source ", n))
        ++tally.source;
    else if (++tally.wrong == 1) {
        std::lock_guard<std::mutex> hold(tally.firstWrongLock);
        tally.firstWrong = answer;
    }
}

// A text that VrGetStr hands out stays valid until the library is unloaded: it is read after
// the call, while switches go on, with no lock of the host's own.
void LookUp(Tally& tally, int messages, int seed)
{
    for (int n = seed; !tally.done; n = (n + 7) % messages) {
        std::wstring source = Numbered(L"Source ", n);
        const wchar_t* answer = VrGetStr(source.c_str());
        SwitchToThread();
        Count(tally, answer, n);
    }
}

void LoadStrings(Tally& tally)
{
    const Loader loader = reinterpret_cast<Loader>(loaderSlot);
    for (int n = 0; !tally.done; n = (n + 1) % StringCount) {
        wchar_t buffer[256] = {};
        loader(GetModuleHandleW(nullptr), 5000 + n, buffer, 256);
        Count(tally, buffer, n);
    }
}

// Dialogs and menus made on this thread and translated here, as a host's second GUI thread would.
void MakeWindows(Tally& tally)
{
    for (int round = 0; !tally.done; ++round) {
        int n = round % StringCount;
        HWND dialog = CreateDialogFrom(DialogTemplate(Numbered(L"Source ", n), {{L"", 0x0082, Numbered(L"Source ", n + 1), 101, WS_CHILD | WS_VISIBLE}}));
        VrSetupDlg(dialog);
        Count(tally, TextOf(dialog), n);
        Count(tally, ItemText(dialog, 101), n + 1);
        DestroyWindow(dialog);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, Numbered(L"Source ", n).c_str());
        VrSetupMenu(menu);
        Count(tally, MenuText(menu, 0), n);
        DestroyMenu(menu);
        PumpMessages();
    }
}

} // namespace

TEST_CASE("lookups, string loads, dialogs and menus on other threads survive the switches")
{
    const int messages = Setting(L"VR_STRESS_MESSAGES", 1000);
    const int switches = Setting(L"VR_STRESS_SWITCHES", 1000);
    vrtest::ScratchDirectory directory;
    const std::wstring path = directory.Write(vrtest::Unique(L"stress.vr"), Records(messages));
    REQUIRE(VrInit(path.c_str(), nullptr, German, nullptr, NoHook | IgnoreStoredLanguage, nullptr,
                   const_cast<void**>(&loaderSlot)) == 1);
    REQUIRE(loaderSlot != reinterpret_cast<void*>(&LoadStringW));

    Tally tally;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(LookUp, std::ref(tally), messages, t);
    threads.emplace_back(LoadStrings, std::ref(tally));
    threads.emplace_back(LoadStrings, std::ref(tally));
    threads.emplace_back(MakeWindows, std::ref(tally));
    int switched = 0;
    for (int round = 0; round < switches; ++round) {
        switched += VrSetCurrentLang(round % 2 ? German : French, 1);
    }
    tally.done = true;
    for (std::thread& thread : threads)
        thread.join();
    vrtest::ForgetStoredLanguage(path);

    CHECK(switched == switches);
    CHECK(tally.wrong == 0);
    CHECK(vrtest::Utf8(tally.firstWrong) == "");
    CHECK(tally.german > 0);
    CHECK(tally.french > 0);
    MESSAGE("answers: " << tally.german.load() << " German, " << tally.french.load() << " French, " << tally.source.load()
                        << " source texts, " << tally.wrong.load() << " wrong, over " << switches << " switches");
}
