// How fast a text is looked up, reading the first character of every answer as any caller does,
// in a catalogue of 10,000 messages whose source texts are of four lengths (about 8, 25, 200
// and 1,000 characters), looked up in a shuffled order: hits, and misses (the same texts with
// the last character changed).
//   Windows (under Wine): VrGetStr of the DLL beside the program, or of the one given as the
//     argument (another build, measured the same way), against wcslen of the same texts.
//   Natively: what VrGetStr does (the published catalogue held, the key, the index), against
//     glibc's dgettext of the same texts from a .mo that msgfmt made of them.
// Prints each way's best round and the median of the rounds' ratios (each lookup measured in the
// same round as its baseline).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue/utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <libintl.h>

#include <clocale>

#include "catalogue/generations.h"
#endif

namespace {

constexpr vr::LanguageId BenchLanguage = 0x0407;

struct LengthClass {
    const char* name;
    std::size_t shortest, longest;
    double hitTarget, missTarget;  // against wcslen, 0 where none is set
};

const LengthClass Classes[] = {
    {"about 8", 6, 10, 0, 0},
    {"about 25", 20, 30, 2.0, 2.0},
    {"about 200", 190, 210, 1.6, 1.6},
    {"about 1000", 950, 1050, 0, 0},
};
constexpr int ClassCount = sizeof Classes / sizeof Classes[0];

// UI-like words of Latin, accented and Cyrillic letters.
std::u16string Words(std::mt19937& random, std::size_t length)
{
    static const std::u16string words[] = {u"File", u"Open", u"Save", u"as", u"the", u"document", u"Settings",
                                           u"Cancel", u"\u00DCbernehmen", u"ge\u00F6ffnet", u"\u0424\u0430\u0439\u043B",
                                           u"window", u"Help", u"recent", u"files", u"Print", u"preview"};
    std::u16string text;
    while (text.size() < length)
        text += words[random() % (sizeof words / sizeof words[0])] + u" ";
    text.resize(length);
    return text;
}

struct Message {
    int lengthClass;
    std::u16string source, translation;
};

// messageCount messages, a quarter of each length class; every source ends in its number, so
// that all are distinct.
std::vector<Message> MakeMessages(int messageCount)
{
    std::mt19937 random(25);
    std::vector<Message> messages;
    for (int n = 0; n < messageCount; ++n) {
        const LengthClass& c = Classes[n % ClassCount];
        std::string digits = " #" + std::to_string(n);
        std::u16string number(digits.begin(), digits.end());
        std::size_t length = c.shortest + random() % (c.longest - c.shortest + 1);
        messages.push_back({n % ClassCount, Words(random, length - number.size()) + number,
                            Words(random, c.shortest + random() % (c.longest - c.shortest + 1))});
    }
    return messages;
}

std::string MessageFile(const std::vector<Message>& messages)
{
    std::vector<vr::MessageRecord> records;
    for (const Message& m : messages)
        records.push_back({BenchLanguage, m.source, m.translation});
    return vr::WriteMessageFile(records, vr::TextEncoding::Utf8).value();
}

// The texts to look up, of one class, shuffled: its sources, or its sources with the last
// character changed.
std::vector<std::u16string> LookupTexts(const std::vector<Message>& messages, int lengthClass, bool misses)
{
    std::vector<std::u16string> texts;
    for (const Message& m : messages)
        if (m.lengthClass == lengthClass) {
            texts.push_back(m.source);
            if (misses)
                texts.back().back() = u'~';
        }
    std::shuffle(texts.begin(), texts.end(), std::mt19937(unsigned(lengthClass * 2 + misses)));
    return texts;
}

int rounds = 15, passes = 10;
volatile std::size_t sink;

// Nanoseconds per text of two ways, each its best round, and the median of the rounds' ratios
// of the first to the second: every round runs both, one after the other, so that a ratio
// compares them in one state of the machine, which others share.
struct Timing {
    double first, second, ratio;
};

Timing TimeRounds(std::size_t texts, const std::function<void()>& first, const std::function<void()>& second)
{
    std::vector<double> ratios;
    Timing timing{1e30, 1e30, 0};
    auto nanoseconds = [&](const std::function<void()>& way) {
        auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < passes; ++pass)
            way();
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        return took.count() / double(passes) / double(texts);
    };
    for (int round = 0; round < rounds; ++round) {
        const double a = nanoseconds(first), b = nanoseconds(second);
        timing.first = std::min(timing.first, a);
        timing.second = std::min(timing.second, b);
        ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    timing.ratio = ratios[ratios.size() / 2];
    return timing;
}

std::string Verdict(double ratio, double target)
{
    if (target <= 0)
        return "";
    char text[48];
    std::snprintf(text, sizeof text, " [target <= %.1f: %s]", target, ratio <= target ? "met" : "MISSED");
    return text;
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

#ifdef _WIN32

using InitFunction = int(__stdcall*)(const wchar_t*, const wchar_t*, unsigned, const unsigned short*, unsigned,
                                     const void*, void*);
using GetStrFunction = const wchar_t*(__stdcall*)(const wchar_t*);
using CountFunction = int(__stdcall*)();

FARPROC Export(HMODULE module, const char* decorated, const char* plain)
{
    FARPROC found = GetProcAddress(module, decorated);
    return found ? found : GetProcAddress(module, plain);
}

std::wstring Beside(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program = path;
    return program.substr(0, program.find_last_of(L'\\') + 1) + name;
}

std::wstring WriteTemp(const std::string& bytes)
{
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    std::wstring path = std::wstring(directory) + L"vr_lookup_bench.vr";
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return L"";
    fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0 ? path : L"";
}

// Hits must give the translation and misses the text itself; false when one did not.
bool MeasureClass(GetStrFunction getStr, const std::vector<Message>& messages, int lengthClass, bool misses)
{
    std::vector<std::wstring> texts;
    for (const std::u16string& text : LookupTexts(messages, lengthClass, misses))
        texts.push_back(Wide(text));
    bool right = true;
    for (const std::wstring& text : texts)
        right = right && (getStr(text.c_str()) == text.c_str()) == misses;
    const Timing timing = TimeRounds(
        texts.size(), [&] { for (const std::wstring& t : texts) sink = sink + std::size_t(getStr(t.c_str())[0]); },
        [&] { for (const std::wstring& t : texts) sink = sink + std::wcslen(t.c_str()); });
    const LengthClass& c = Classes[lengthClass];
    std::printf("  %-6s %-11s VrGetStr %7.1f ns, wcslen %7.1f ns: %5.2f x wcslen%s%s\n", misses ? "misses" : "hits",
                c.name, timing.first, timing.second, timing.ratio,
                Verdict(timing.ratio, misses ? c.missTarget : c.hitTarget).c_str(), right ? "" : "  WRONG ANSWERS");
    return right;
}

int Run(const std::vector<Message>& messages, const std::wstring& dll)
{
    HMODULE module = LoadLibraryW(dll.c_str());
    auto init = reinterpret_cast<InitFunction>(Export(module, "__VrInit@28", "_VrInit"));
    auto getStr = reinterpret_cast<GetStrFunction>(Export(module, "_VrGetStr@4", "VrGetStr"));
    auto count = reinterpret_cast<CountFunction>(Export(module, "_VrGetMessageCount@0", "VrGetMessageCount"));
    std::wstring path = WriteTemp(MessageFile(messages));
    if (!module || !init || !getStr || !count || path.empty()) {
        std::printf("cannot load %ls or write the message file\n", dll.c_str());
        return 1;
    }
    init(path.c_str(), nullptr, BenchLanguage, nullptr, 0x0100 | 0x0005 | 0x0002, nullptr, nullptr);
    std::printf("%ls, %zu-bit: %d messages; %d rounds of %d passes\n", dll.c_str(), sizeof(void*) * 8,
                count(), rounds, passes);
    bool right = count() == int(messages.size());
    for (int c = 0; c < ClassCount; ++c)
        for (bool misses : {false, true})
            right = MeasureClass(getStr, messages, c, misses) && right;
    DeleteFileW(path.c_str());
    return right ? 0 : 1;
}

#else

constexpr const char* Domain = "vr_lookup_bench";

std::string Utf8(const std::u16string& text)
{
    std::string out;
    vr::AppendUtf8(out, text);
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    return std::fclose(file) == 0;
}

// The same texts as a gettext catalogue, made by msgfmt under directory/de/LC_MESSAGES, and
// gettext told to read it (LANGUAGE=de; the C locale would make it look nothing up).
bool MakeGettextCatalogue(const std::vector<Message>& messages, const std::string& directory)
{
    std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (const Message& m : messages)
        po += "msgid \"" + Utf8(m.source) + "\"\nmsgstr \"" + Utf8(m.translation) + "\"\n\n";
    const std::string messagesDir = directory + "/de/LC_MESSAGES";
    const std::string command = "mkdir -p " + messagesDir + " && msgfmt -o " + messagesDir + "/" + Domain + ".mo " +
                                directory + "/bench.po";
    if (!WriteFile(directory + "/bench.po", po) || std::system(command.c_str()) != 0)
        return false;
    setenv("LANGUAGE", "de", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    return bindtextdomain(Domain, directory.c_str()) != nullptr;
}

// What VrGetStr does, without the export: the published catalogue held for the lookup.
const char16_t* Lookup(vr::CatalogueGenerations& generations, const char16_t* text)
{
    static const vr::CrcTable& table = vr::KeyCrcTable;
    vr::CatalogueLookup lookup(generations);
    return vr::Translate(lookup.catalogue, table, BenchLanguage, text);
}

bool MeasureClass(vr::CatalogueGenerations& generations, const std::vector<Message>& messages, int lengthClass,
                  bool misses)
{
    const std::vector<std::u16string> texts = LookupTexts(messages, lengthClass, misses);
    std::vector<std::string> texts8;
    for (const std::u16string& text : texts)
        texts8.push_back(Utf8(text));
    bool right = true;
    for (std::size_t n = 0; n < texts.size(); ++n)
        right = right && (Lookup(generations, texts[n].c_str()) == texts[n].c_str()) == misses &&
                (dgettext(Domain, texts8[n].c_str()) == texts8[n].c_str()) == misses;
    const Timing timing = TimeRounds(
        texts.size(), [&] { for (const std::string& t : texts8) sink = sink + std::size_t(dgettext(Domain, t.c_str())[0]); },
        [&] { for (const std::u16string& t : texts) sink = sink + std::size_t(Lookup(generations, t.c_str())[0]); });
    std::printf("  %-6s %-11s lookup %7.1f ns, dgettext %7.1f ns: dgettext %5.2f x the lookup [must be > 1: %s]%s\n",
                misses ? "misses" : "hits", Classes[lengthClass].name, timing.second, timing.first, timing.ratio,
                timing.ratio > 1 ? "met" : "MISSED", right ? "" : "  WRONG ANSWERS");
    return right;
}

int Run(const std::vector<Message>& messages)
{
    char directory[] = "/tmp/vr_lookup_bench.XXXXXX";
    if (!mkdtemp(directory) || !MakeGettextCatalogue(messages, directory) ||
        !WriteFile(std::string(directory) + "/bench.vr", MessageFile(messages))) {
        std::printf("cannot write the catalogues under /tmp (is msgfmt installed?)\n");
        return 1;
    }
    std::string path8 = std::string(directory) + "/bench.vr";
    std::u16string path(path8.begin(), path8.end());
    vr::CatalogueGenerations generations;
    auto* kept = new vr::KeptCatalogue;
    vr::Catalogue* catalogue = &kept->catalogue;
    catalogue->messages.SetBucketCount(vr::MessageBucketCount, false);
    vr::LoadMessageFile(*catalogue, BenchLanguage, path.c_str(), nullptr);
    const int count = catalogue->messages.Count();
    vr::Keep(generations, kept);
    vr::Publish(generations, kept);
    std::printf("native, %zu-bit: %d messages; %d rounds of %d passes\n", sizeof(void*) * 8, count, rounds,
                passes);
    bool right = count == int(messages.size());
    for (int c = 0; c < ClassCount; ++c)
        for (bool misses : {false, true})
            right = MeasureClass(generations, messages, c, misses) && right;
    std::system(("rm -rf " + std::string(directory)).c_str());
    return right ? 0 : 1;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    if (smoke)
        rounds = passes = 1;
    const std::vector<Message> messages = MakeMessages(smoke ? 400 : 10000);
#ifdef _WIN32
    std::wstring dll = Beside(L"vrRTLu.dll");
    if (argc > 1 && !smoke) {
        std::string given = argv[1];
        dll.assign(given.begin(), given.end());
    }
    return Run(messages, dll);
#else
    return Run(messages);
#endif
}
