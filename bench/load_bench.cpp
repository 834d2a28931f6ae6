// How long one load of a large message file takes, against reading the whole file and
// converting it to UTF-16 (and deciphering it, for an enciphered file). 10,000 messages in 30
// languages (300,000 records) of UI-like texts, plain UTF-8 and enciphered. Then how the load
// grows with the file (1,000, 10,000 and 100,000 messages), and a file whose 300,000 keys
// share one bucket against an ordinary file of as many records. Prints the best of several
// runs and the ratios.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/file_cipher.h"
#include "catalogue/message_writer.h"
#include "catalogue/rc4.h"
#include "bench_files.h"

using namespace vr;

constexpr int MessageCount = 10000;
constexpr int LanguageCount = 30;
constexpr int Repetitions = 7;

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

// The baselines: the file read whole, deciphered when it is enciphered, and converted to UTF-16
// as a UTF-8 load converts it, each step over the whole file.
static void ReadAndConvert(const std::wstring& path, bool enciphered)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* bytes = static_cast<char*>(calloc(size + BlockPadding, 1));
    fread(bytes, 1, size, file);
    fclose(file);
    if (enciphered)
        ApplyFileCipher(u"OpenQuill", reinterpret_cast<uint8_t*>(bytes), size_t(size));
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

// The records of a bench file, in memory, for the forms that are written whole.
static std::vector<MessageRecord> BenchRecords(int messageCount)
{
    std::vector<std::u16string> sources = bench::SourceTexts(messageCount);
    std::mt19937 random(7);
    std::vector<MessageRecord> records;
    for (int l = 0; l < LanguageCount; ++l) {
        const std::vector<std::u16string>& words = bench::Vocabularies()[l % bench::Vocabularies().size()];
        for (const std::u16string& source : sources)
            records.push_back({bench::BenchLanguage(l), source, bench::UiText(random, words, 5 + random() % 76)});
    }
    return records;
}

// 300,000 keys in one MessageMap bucket, or as many ordinary keys; records of one language.
static std::string ChosenKeysFile(bool oneBucket)
{
    std::string file;
    char line[64];
    for (int i = 0; i < 300000; ++i) {
        uint32_t crc = oneBucket ? ((123u + 19997u * uint32_t(i % 13000)) << 4) | uint32_t(i / 13000 % 16)
                                 : uint32_t(i) * 2654435761u;
        std::snprintf(line, sizeof line, "#define U0409_%03X%08X \"t%d\"\r\n", 1 + i / (13000 * 16), crc, i);
        file += line;
    }
    return file;
}

static void PrintGrowth(bool smoke)
{
    std::printf("load time against the file's size (plain UTF-8, %d languages):\n", LanguageCount);
    double firstPerMb = 0;
    for (int messages : {1000, 10000, 100000}) {
        if (smoke && messages > 1000)
            break;
        std::wstring path = WriteTemp("", L"vr_load_bench_growth.vr");
        bench::BenchFile file = bench::WriteBenchFile(path, messages, LanguageCount, bench::SourceTexts(messages));
        LoadRun run(path);
        double best = BestOfRounds({[&] { run(); }})[0];
        double perMb = best / (file.bytes / 1e6);
        if (firstPerMb == 0)
            firstPerMb = perMb;
        std::printf("  %6d messages, %6.1f MB: %8.2f ms, %5.2f ms/MB, %4.2f x the ms/MB of 1,000 messages\n", messages,
                    file.bytes / 1e6, best, perMb, perMb / firstPerMb);
        _wunlink(path.c_str());
    }
}

int main(int argc, char** argv)
{
    bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    std::vector<MessageRecord> records = BenchRecords(smoke ? 100 : MessageCount);
    std::string utf8 = WriteMessageFile(records, TextEncoding::Utf8).value();
    std::string utf16 = WriteMessageFile(records, TextEncoding::Utf16LE).value();
    std::wstring plainPath = WriteTemp(utf8, L"vr_load_bench_plain.vr");
    std::wstring encipheredPath = WriteTemp(EncipherMessageFile(utf8, u"OpenQuill"), L"vr_load_bench_enc8.vr");
    std::wstring enciphered16Path = WriteTemp(EncipherMessageFile(utf16, u"OpenQuill"), L"vr_load_bench_enc16.vr");
    std::wstring oneBucketPath = WriteTemp(ChosenKeysFile(true), L"vr_load_bench_bucket.vr");
    std::wstring ordinaryPath = WriteTemp(ChosenKeysFile(false), L"vr_load_bench_ordinary.vr");

    LoadRun plain(plainPath), enciphered(encipheredPath), enciphered16(enciphered16Path);
    LoadRun oneBucket(oneBucketPath), ordinary(ordinaryPath);
    std::vector<double> best = BestOfRounds({
        [&] { ReadAndConvert(plainPath, false); },
        [&] { ReadAndConvert(encipheredPath, true); },
        [&] { plain(); },
        [&] { enciphered(); },
        [&] { enciphered16(); },
        [&] { oneBucket(); },
        [&] { ordinary(); },
    });
    int plainCount = plain.catalogue.messages.Count();
    int encipheredCount = enciphered.catalogue.messages.Count();
    int enciphered16Count = enciphered16.catalogue.messages.Count();

    std::printf("records: %zu, UTF-8 file %.1f MB, UTF-16LE file %.1f MB; best of %d rounds\n", records.size(),
                utf8.size() / 1e6, utf16.size() / 1e6, Repetitions);
    std::printf("read + MultiByteToWideChar (baseline):        %8.2f ms\n", best[0]);
    std::printf("read + RC4 + MultiByteToWideChar (baseline):  %8.2f ms\n", best[1]);
    std::printf("load plain UTF-8:                             %8.2f ms  %5.2f x its baseline [target <= 0.6]  (%d messages)\n",
                best[2], best[2] / best[0], plainCount);
    std::printf("load enciphered UTF-8:                        %8.2f ms  %5.2f x its baseline [target <= 0.9]  (%d messages)\n",
                best[3], best[3] / best[1], encipheredCount);
    std::printf("load enciphered UTF-16LE:                     %8.2f ms  %5.2f x plain UTF-8  (%d messages)\n", best[4],
                best[4] / best[2], enciphered16Count);
    std::printf("300,000 keys in one bucket:                   %8.2f ms  %5.2f x as many ordinary keys (%.2f ms)\n",
                best[5], best[5] / best[6], best[6]);
    for (const std::wstring& path : {plainPath, encipheredPath, enciphered16Path, oneBucketPath, ordinaryPath})
        _wunlink(path.c_str());
    PrintGrowth(smoke);
    bool loaded = plainCount > 0 && plainCount == encipheredCount && plainCount == enciphered16Count &&
                  oneBucket.catalogue.messages.Count() == 300000;
    return loaded ? 0 : 1;
}
