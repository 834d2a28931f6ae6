// How fast string keys are taken: StringKeyOf through the table (several code units a step) and
// by carry-less multiply (where the processor has it), against the bytewise loop
// (BytewiseKeyOf), on UI-like texts of a few lengths. Standard C++ only, so the same program runs
// natively and under Wine. Prints the best of several rounds and the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/string_key.h"

using namespace vr;

constexpr int Rounds = 9;

// Texts of `shortest` to `longest` units, lengths drawn at random: words of Latin, Cyrillic and
// CJK letters and blanks.
static std::vector<std::u16string> Texts(std::size_t shortest, std::size_t longest, std::size_t count)
{
    static const std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCDE\u00E9\u00FC\u0436\u043B\u6587\u4EF6";
    std::mt19937 random{unsigned(shortest * 1000 + longest)};
    std::vector<std::u16string> texts(count);
    for (std::u16string& text : texts) {
        std::size_t length = shortest + random() % (longest - shortest + 1);
        while (text.size() < length)
            text += random() % 6 ? letters[random() % letters.size()] : u' ';
    }
    return texts;
}

using KeyFunction = StringKey (*)(const CrcTable&, const char16_t*);

// Nanoseconds per text, best of the rounds; `sum` keeps the keys from being optimised away.
static double NanosecondsPerText(KeyFunction key, const CrcTable& table, const std::vector<std::u16string>& texts,
                                 int repeats, StringKey& sum)
{
    double best = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeats; ++r)
            for (const std::u16string& text : texts)
                sum += key(table, text.c_str());
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / (double(repeats) * double(texts.size())));
    }
    return best;
}

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    static const CrcTable& table = KeyCrcTable;
    const bool carryLess = CarryLessAvailable();
    const KeyMethod chosen = CurrentKeyMethod();
    std::printf("key of a text: StringKeyOf through the table (%d units a step) and by carry-less multiply%s, "
                "against BytewiseKeyOf; best of %d rounds, %zu-bit build\n",
                CrcSlices, carryLess ? "" : " (not on this processor)", Rounds, sizeof(void*) * 8);
    std::printf("%10s %12s %12s %8s %14s %8s\n", "length", "bytewise ns", "table ns", "ratio", "carry-less ns", "ratio");
    bool same = true;
    const std::size_t lengths[][2] = {{5, 5}, {8, 8}, {16, 16}, {25, 25}, {50, 50}, {200, 200}, {1000, 1000}, {1, 40}, {150, 250}};
    for (const auto& range : lengths) {
        const std::vector<std::u16string> texts = Texts(range[0], range[1], 1000);
        const int repeats = smoke ? 1 : int(std::max<std::size_t>(1, 40000 / (range[1] + 10)));
        StringKey bytewiseSum = 0, tableSum = 0, carryLessSum = 0;
        double bytewise = NanosecondsPerText(BytewiseKeyOf, table, texts, repeats, bytewiseSum);
        UseKeyMethod(KeyMethod::Table);
        double byTable = NanosecondsPerText(StringKeyOf, table, texts, repeats, tableSum);
        double byCarryLess = 0;
        if (UseKeyMethod(KeyMethod::CarryLess))
            byCarryLess = NanosecondsPerText(StringKeyOf, table, texts, repeats, carryLessSum);
        same = same && bytewiseSum == tableSum && (!carryLess || bytewiseSum == carryLessSum);
        std::string length = std::to_string(range[0]);
        if (range[1] != range[0])
            length += "-" + std::to_string(range[1]);
        std::printf("%10s %12.1f %12.1f %7.2fx %14.1f %7.2fx\n", length.c_str(), bytewise, byTable, bytewise / byTable,
                    byCarryLess, carryLess ? bytewise / byCarryLess : 0.0);
    }
    UseKeyMethod(chosen);
    std::printf("keys %s\n", same ? "identical" : "DIFFER");
    return same ? 0 : 1;
}
