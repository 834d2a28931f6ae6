// The language switch in real host processes: a switch never waits for a lookup that does not
// come back, a switch that fails changes nothing, a file cut short or rewritten while switches
// read it gives each switch the right texts or none, and answers stay valid until the unload.
// VrInit acts once per process, so every scenario runs in a child process of its own.
#include <doctest.h>
#include <windows.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

namespace {

// Languages with locale data of several ANSI code pages, so that the locale shows a switch.
const unsigned short Languages[] = {0x0407, 0x040C, 0x0419, 0x0410, 0x0405, 0x0C0A,
                                    0x0413, 0x0415, 0x0416, 0x040E, 0x041D, 0x0406};
constexpr int LanguageTotal = sizeof Languages / sizeof Languages[0];
constexpr int MessageTotal = 40;
constexpr unsigned SwitchTestOptions = IgnoreStoredLanguage | NoHook | NoStringRedirect;

std::wstring Source(int n) { return L"Text " + std::to_wstring(n); }
std::wstring Translation(unsigned short language, int n)
{
    wchar_t tag[8];
    wsprintfW(tag, L"%04X", language);
    return std::wstring(L"Text ") + tag + L" " + std::to_wstring(n);
}

std::string FileBytes()
{
    std::vector<vr::MessageRecord> records;
    for (unsigned short language : Languages)
        for (int n = 0; n < MessageTotal; ++n)
            records.push_back({language, AsText(Source(n)), AsText(Translation(language, n))});
    return MessageFileBytes(records);
}

// What a host can see of the switch's outcome.
struct Seen {
    unsigned current = 0;
    std::vector<std::wstring> texts;
    DWORD stored = 0;
    std::wstring locale;
    bool operator==(const Seen& other) const
    {
        return current == other.current && texts == other.texts && stored == other.stored && locale == other.locale;
    }
};

Seen Look(const std::wstring& path)
{
    Seen seen;
    seen.current = VrGetCurrentLang();
    for (int n = 0; n < MessageTotal; ++n)
        seen.texts.push_back(VrGetStr(Source(n).c_str()));
    StoredLanguage(path, seen.stored);
    const wchar_t* locale = _wsetlocale(LC_ALL, nullptr);
    seen.locale = locale ? locale : L"";
    return seen;
}

// Right texts for the current language: each its translation, or the source where the file as
// read held none; at least one translated.
bool RightTexts(const Seen& seen)
{
    int translated = 0;
    for (int n = 0; n < MessageTotal; ++n) {
        translated += seen.texts[n] == Translation(static_cast<unsigned short>(seen.current), n);
        if (seen.texts[n] != Source(n) && seen.texts[n] != Translation(static_cast<unsigned short>(seen.current), n))
            return false;
    }
    return translated > 0;
}

// One switch checked: switched with the right texts and the choice stored, or nothing changed.
void CheckSwitch(const std::wstring& path, unsigned short language, int& switched, int& failed)
{
    Seen before = Look(path);
    int result = VrSetCurrentLang(language, 1);
    Seen after = Look(path);
    CAPTURE(language);
    CAPTURE(result);
    if (result == 1) {
        ++switched;
        CHECK(after.current == language);
        CHECK(after.stored == language);
        CHECK(RightTexts(after));
    } else {
        ++failed;
        CHECK(result == 0);
        CHECK(after == before);
    }
}

// Writes the bytes over the file in place, a piece at a time, as an editor or a copy would.
void Rewrite(const std::wstring& path, const std::string& bytes, std::size_t pieces)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    SetEndOfFile(file);
    std::size_t step = bytes.size() / pieces + 1;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        DWORD written = 0;
        WriteFile(file, bytes.data() + at, DWORD(std::min(step, bytes.size() - at)), &written, nullptr);
        SwitchToThread();
    }
    CloseHandle(file);
}

// The calling thread's place in its code lies in vrRTLu.dll.
bool InsideLibrary(HANDLE thread)
{
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(thread, &context))
        return false;
#ifdef _WIN64
    const uintptr_t at = context.Rip;
#else
    const uintptr_t at = context.Eip;
#endif
    auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(L"vrRTLu.dll"));
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    return at >= uintptr_t(base) && at < uintptr_t(base) + nt->OptionalHeader.SizeOfImage;
}

// A thread that looks up a text of four million characters over and over, stopped (suspended)
// while its place lies inside the library.
struct LongLookup {
    std::wstring text = std::wstring(4 << 20, L'x');
    std::atomic<bool> done{false};
    std::atomic<long> answers{0};
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(void* parameter)
    {
        auto* lookup = static_cast<LongLookup*>(parameter);
        while (!lookup->done) {
            const wchar_t* answer = VrGetStr(lookup->text.c_str());
            lookup->answers += answer == lookup->text.c_str();
        }
        return 0;
    }
    void StartAndStopInside()
    {
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        for (int tries = 0; tries < 10000; ++tries) {
            Sleep(1);
            SuspendThread(thread);
            if (answers > 0 && InsideLibrary(thread))
                return;
            ResumeThread(thread);
        }
        FAIL("the lookup thread was never found inside the library");
    }
};

// 100 switches between two languages on a thread of their own; false when they did not all
// complete within a minute.
bool HundredSwitches(int& switched)
{
    struct Work {
        int switched = 0;
        static DWORD WINAPI Run(void* parameter)
        {
            auto* work = static_cast<Work*>(parameter);
            for (int round = 0; round < 100; ++round)
                work->switched += VrSetCurrentLang(Languages[round % 2], 1) &&
                                  VrGetStr(Source(3).c_str()) == Translation(Languages[round % 2], 3);
            return 0;
        }
    } work;
    HANDLE thread = CreateThread(nullptr, 0, Work::Run, &work, 0, nullptr);
    bool ended = WaitForSingleObject(thread, 60000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateThread(thread, 1);
    CloseHandle(thread);
    switched = work.switched;
    return ended;
}

std::wstring ScenarioFile()
{
    return TempDirectory() + Unique(L"switch.vr");
}

} // namespace

// Parameter: "terminate" (TerminateThread) or "suspend" (the thread left suspended until after
// the switches, then resumed).
TEST_CASE("child: a lookup that never comes back holds up no switch" * doctest::skip())
{
    const std::wstring how = ScenarioParameter();
    ScratchFile file(ScenarioFile(), FileBytes());
    REQUIRE(VrInit(file.path.c_str(), nullptr, Languages[0], nullptr, SwitchTestOptions, nullptr, nullptr) != 0);
    LongLookup lookup;
    lookup.StartAndStopInside();
    if (how == L"terminate")
        TerminateThread(lookup.thread, 1);
    int switched = 0;
    CHECK(HundredSwitches(switched));
    CHECK(switched == 100);
    if (how == L"suspend") {
        long before = lookup.answers;
        ResumeThread(lookup.thread);
        while (lookup.answers == before)
            Sleep(1);
        lookup.done = true;
        CHECK(WaitForSingleObject(lookup.thread, 60000) == WAIT_OBJECT_0);
    }
    CloseHandle(lookup.thread);
}

TEST_CASE("a lookup that is terminated or suspended inside the library holds up no switch")
{
    for (const wchar_t* how : {L"terminate", L"suspend"})
        CheckScenario("child: a lookup that never comes back holds up no switch", {how});
}

// Parameter: how the file fails between the switches: "moved" away, "truncated" to its first
// line, "garbage" in its place.
TEST_CASE("child: a switch that fails changes nothing" * doctest::skip())
{
    const std::wstring how = ScenarioParameter();
    const std::string bytes = FileBytes();
    ScratchFile file(ScenarioFile(), bytes);
    REQUIRE(VrInit(file.path.c_str(), nullptr, Languages[0], nullptr, SwitchTestOptions, nullptr, nullptr) != 0);
    REQUIRE(VrSetCurrentLang(Languages[2], 1) == 1);
    const Seen before = Look(file.path);
    CHECK(before.current == Languages[2]);
    const std::wstring aside = file.path + L".aside";
    if (how == L"moved")
        CHECK(MoveFileW(file.path.c_str(), aside.c_str()));
    else if (how == L"truncated")
        CHECK(WriteBytes(file.path, bytes.substr(0, bytes.find('\n') + 1)));
    else
        CHECK(WriteBytes(file.path, std::string(bytes.size(), '\x9C')));
    CHECK(VrSetCurrentLang(Languages[1], 1) == 0);
    CHECK(Look(file.path) == before);
    // Switching back to a language read before needs no file at all.
    CHECK(VrSetCurrentLang(Languages[0], 1) == 1);
    CHECK(VrGetStr(Source(1).c_str()) == Translation(Languages[0], 1));
    if (how == L"moved")
        CHECK(MoveFileW(aside.c_str(), file.path.c_str()));
    else
        CHECK(WriteBytes(file.path, bytes));
    CHECK(VrSetCurrentLang(Languages[1], 1) == 1);
    CHECK(VrGetStr(Source(1).c_str()) == Translation(Languages[1], 1));
}

TEST_CASE("a switch whose file is moved away, truncated or replaced by garbage changes nothing")
{
    for (const wchar_t* how : {L"moved", L"truncated", L"garbage"})
        CheckScenario("child: a switch that fails changes nothing", {how});
}

// The file cut to nine tenths, then eight, ... one tenth of its length: at each cut a switch to
// the language that was listed before the cut and one after it. Then the whole file again.
TEST_CASE("child: the file cut to every tenth of its length" * doctest::skip())
{
    const std::string bytes = FileBytes();
    ScratchFile file(ScenarioFile(), bytes);
    REQUIRE(VrInit(file.path.c_str(), nullptr, Languages[0], nullptr, SwitchTestOptions, nullptr, nullptr) != 0);
    int switched = 0, failed = 0;
    for (int tenth = 9; tenth >= 1; --tenth) {
        CAPTURE(tenth);
        REQUIRE(WriteBytes(file.path, bytes.substr(0, bytes.size() * tenth / 10)));
        const int across = LanguageTotal * tenth / 10;  // the language the cut runs through
        CheckSwitch(file.path, Languages[across], switched, failed);
        CheckSwitch(file.path, Languages[across + 1], switched, failed);
    }
    REQUIRE(WriteBytes(file.path, bytes));
    const int before = switched;
    CheckSwitch(file.path, Languages[LanguageTotal - 1], switched, failed);
    CHECK(switched == before + 1);
    Seen last = Look(file.path);
    for (int n = 0; n < MessageTotal; ++n)
        CHECK(last.texts[n] == Translation(Languages[LanguageTotal - 1], n));
    std::printf("switched %d, failed %d\n", switched, failed);
    CHECK(failed > 0);
}

TEST_CASE("a file cut to every tenth of its length: each switch has the right texts or changes nothing")
{
    CheckScenario("child: the file cut to every tenth of its length");
}

// Another thread writes the file over again and again while 2,000 switches read it.
TEST_CASE("child: the file rewritten during 2000 switches" * doctest::skip())
{
    const std::string bytes = FileBytes();
    ScratchFile file(ScenarioFile(), bytes);
    REQUIRE(VrInit(file.path.c_str(), nullptr, Languages[0], nullptr, SwitchTestOptions, nullptr, nullptr) != 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::size_t pieces = 1; !done; pieces = pieces % 7 + 1)
            Rewrite(file.path, bytes, pieces);
    });
    int switched = 0, failed = 0;
    for (int round = 0; round < 2000; ++round)
        CheckSwitch(file.path, Languages[round % (LanguageTotal - 1)], switched, failed);
    done = true;
    writer.join();
    REQUIRE(WriteBytes(file.path, bytes));
    CHECK(VrSetCurrentLang(Languages[LanguageTotal - 1], 1) == 1);
    CHECK(RightTexts(Look(file.path)));
    std::printf("switched %d, failed %d\n", switched, failed);
}

TEST_CASE("a file rewritten during 2,000 switches: each switch has the right texts or changes nothing")
{
    CheckScenario("child: the file rewritten during 2000 switches");
}

// Eight threads keep every answer they get and read them all again after the switches, with no
// lock of their own.
TEST_CASE("child: answers kept over 5000 switches" * doctest::skip())
{
    ScratchFile file(ScenarioFile(), FileBytes());
    REQUIRE(VrInit(file.path.c_str(), nullptr, Languages[0], nullptr, SwitchTestOptions, nullptr, nullptr) != 0);
    std::atomic<bool> done{false};
    std::atomic<long> wrong{0}, changed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&, t] {
            std::vector<std::pair<const wchar_t*, std::wstring>> kept;
            for (int n = t; !done; n = (n + 1) % MessageTotal) {
                const std::wstring source = Source(n);
                const wchar_t* answer = VrGetStr(source.c_str());
                bool known = false;
                for (int l = 0; l < 3; ++l)
                    known |= answer == Translation(Languages[l], n);
                wrong += known ? 0 : 1;
                if (known && kept.size() < 2000)
                    kept.emplace_back(answer, answer);
            }
            for (const auto& answer : kept)
                changed += answer.second == answer.first ? 0 : 1;
        });
    int switched = 0;
    for (int round = 0; round < 5000; ++round)
        switched += VrSetCurrentLang(Languages[round % 3], 1);
    done = true;
    for (std::thread& worker : workers)
        worker.join();
    CHECK(switched == 5000);
    CHECK(wrong == 0);
    CHECK(changed == 0);
}

TEST_CASE("answers that eight threads keep stay valid over 5,000 switches")
{
    CheckScenario("child: answers kept over 5000 switches");
}
