// How long one load of a large message file takes, against the least any load must do: read
// the file and convert it to UTF-16. 10,000 messages in 30 languages (300,000 records) of
// UI-like texts, plain UTF-8 and enciphered. Prints the best of several runs and the ratios.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/message_writer.h"
#include "catalogue/rc4.h"

using namespace vr;

constexpr int MessageCount = 10000;
constexpr int LanguageCount = 30;
constexpr int Repetitions = 7;

// Words of a few scripts, so that UTF-8 holds one-, two- and three-byte characters.
static const std::vector<std::vector<std::u16string>> Vocabularies = {
    {u"File", u"Open", u"Save", u"as", u"the", u"document", u"Settings", u"Cancel", u"Apply",
     u"recent", u"files", u"%s", u"&Edit", u"Print", u"preview", u"window", u"Help", u"about"},
    {u"Datei", u"\u00D6ffnen", u"Speichern", u"unter", u"Einstellungen", u"Abbrechen",
     u"\u00DCbernehmen", u"zuletzt", u"ge\u00F6ffnet", u"Fenster", u"Hilfe", u"&Bearbeiten"},
    {u"\u0424\u0430\u0439\u043B", u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C",
     u"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C", u"\u041E\u043A\u043D\u043E",
     u"\u0421\u043F\u0440\u0430\u0432\u043A\u0430", u"\u041F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B"},
    {u"\u6587\u4EF6", u"\u6253\u5F00", u"\u4FDD\u5B58", u"\u8BBE\u7F6E", u"\u53D6\u6D88",
     u"\u7A97\u53E3", u"\u5E2E\u52A9", u"\u6700\u8FD1"},
};

// A UI text of 5 to 80 characters; about one in eight holds something the writer escapes.
static std::u16string UiText(std::mt19937& random, const std::vector<std::u16string>& words)
{
    std::size_t length = 5 + random() % 76;
    std::u16string text;
    while (text.size() < length)
        text += words[random() % words.size()] + u" ";
    text.resize(length);
    switch (random() % 24) {
    case 0: text += u"\r\n(line two)"; break;
    case 1: text += u" \"quoted\""; break;
    case 2: text += u" C:\\path\\name"; break;
    default: break;
    }
    return text;
}

static std::vector<MessageRecord> BenchRecords(int messageCount)
{
    std::mt19937 random(42);
    std::vector<std::u16string> sources;
    for (int n = 0; n < messageCount; ++n)
    {
        std::string number = std::to_string(n);
        sources.push_back(UiText(random, Vocabularies[0]) + u" #" + std::u16string(number.begin(), number.end()));
    }
    std::vector<MessageRecord> records;
    for (int l = 0; l < LanguageCount; ++l) {
        LanguageId language = LanguageId(0x0400 + 1 + l);
        const std::vector<std::u16string>& words = Vocabularies[l % Vocabularies.size()];
        for (const std::u16string& source : sources)
            records.push_back({language, source, UiText(random, words)});
    }
    return records;
}

static double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

static double Milliseconds(const std::function<void()>& work)
{
    double start = Now();
    work();
    return (Now() - start) * 1000;
}

// Runs every measurement once per round, so that all of them see the machine in the same
// state, and keeps the best time of each.
static std::vector<double> BestOfRounds(const std::vector<std::function<void()>>& works)
{
    std::vector<double> best(works.size(), 1e30);
    for (int round = 0; round < Repetitions; ++round)
        for (std::size_t n = 0; n < works.size(); ++n)
            best[n] = std::min(best[n], Milliseconds(works[n]));
    return best;
}

// The baseline: the file read whole and converted to UTF-16 as a UTF-8 load converts it.
static void ReadAndConvert(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* bytes = static_cast<char*>(calloc(size + BlockPadding, 1));
    fread(bytes, 1, size, file);
    fclose(file);
    int units = MultiByteToWideChar(CP_UTF8, 0, bytes, -1, nullptr, 0);
    wchar_t* text = static_cast<wchar_t*>(malloc((units + 1) * sizeof(wchar_t)));
    MultiByteToWideChar(CP_UTF8, 0, bytes, -1, text, units + 1);
    free(bytes);
    free(text);
}

static std::wstring WriteTemp(const std::string& bytes, const wchar_t* name)
{
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    std::wstring path = std::wstring(directory) + name;
    FILE* file = _wfopen(path.c_str(), L"wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

struct LoadRun {
    Catalogue catalogue;
    std::wstring path;
    explicit LoadRun(std::wstring file) : path(std::move(file))
    {
        catalogue.messages.SetBucketCount(MessageBucketCount, false);
    }
    void operator()()
    {
        LoadMessageFile(catalogue, 0x0409, reinterpret_cast<const char16_t*>(path.c_str()), u"OpenQuill");
    }
};

int main(int argc, char** argv)
{
    bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    std::vector<MessageRecord> records = BenchRecords(smoke ? 100 : MessageCount);
    std::string utf8 = WriteMessageFile(records, TextEncoding::Utf8).value();
    std::string utf16 = WriteMessageFile(records, TextEncoding::Utf16LE).value();
    std::wstring plainPath = WriteTemp(utf8, L"vr_load_bench_plain.vr");
    std::wstring encipheredPath = WriteTemp(EncipherMessageFile(utf8, u"OpenQuill"), L"vr_load_bench_enc8.vr");
    std::wstring enciphered16Path = WriteTemp(EncipherMessageFile(utf16, u"OpenQuill"), L"vr_load_bench_enc16.vr");

    LoadRun plain(plainPath), enciphered(encipheredPath), enciphered16(enciphered16Path);
    std::string scratch = utf8;
    uint8_t key[16] = {1};
    std::vector<double> best = BestOfRounds({
        [&] { ReadAndConvert(plainPath); },
        [&] { plain(); },
        [&] { enciphered(); },
        [&] { enciphered16(); },
        [&] { Rc4State rc4; DecipherWithKey(rc4, key, reinterpret_cast<uint8_t*>(&scratch[0]), scratch.size()); },
    });
    int plainCount = plain.catalogue.messages.Count();
    int encipheredCount = enciphered.catalogue.messages.Count();
    int enciphered16Count = enciphered16.catalogue.messages.Count();

    std::printf("records: %zu, UTF-8 file %.1f MB, UTF-16LE file %.1f MB; best of %d rounds\n", records.size(),
                utf8.size() / 1e6, utf16.size() / 1e6, Repetitions);
    std::printf("read + MultiByteToWideChar (baseline): %8.2f ms\n", best[0]);
    std::printf("load plain UTF-8:                      %8.2f ms  %5.2f x baseline  (%d messages)\n", best[1],
                best[1] / best[0], plainCount);
    std::printf("load enciphered UTF-8:                 %8.2f ms  %5.2f x plain     (%d messages)\n", best[2],
                best[2] / best[1], encipheredCount);
    std::printf("load enciphered UTF-16LE:              %8.2f ms  %5.2f x plain     (%d messages)\n", best[3],
                best[3] / best[1], enciphered16Count);
    std::printf("RC4 over the UTF-8 file in memory:     %8.2f ms  %5.0f MB/s\n", best[4], utf8.size() / 1e3 / best[4]);
    _wunlink(plainPath.c_str());
    _wunlink(encipheredPath.c_str());
    _wunlink(enciphered16Path.c_str());
    bool loaded = plainCount > 0 && plainCount == encipheredCount && plainCount == enciphered16Count;
    return loaded ? 0 : 1;
}
