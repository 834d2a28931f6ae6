// Lookups on several threads while one thread publishes a new catalogue a thousand times: under
// AddressSanitizer any read of a freed catalogue stops the test. Every answer must be the source
// text or its translation in one of the two languages.
#include <doctest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/generations.h"
#include "catalogue/message_writer.h"
#include "catalogue_test_support.h"

using namespace vr;
using namespace vr::testing;

namespace {

const CrcTable& table = KeyCrcTable;
constexpr int MessageTotal = 300;

std::u16string Numbered(const char16_t* prefix, int n)
{
    std::string digits = std::to_string(n);
    return prefix + std::u16string(digits.begin(), digits.end());
}

std::string TwoLanguageFile()
{
    std::vector<MessageRecord> records;
    for (int n = 0; n < MessageTotal; ++n) {
        records.push_back({0x0407, Numbered(u"Source ", n), Numbered(u"Quelle ", n)});
        records.push_back({0x040C, Numbered(u"Source ", n), Numbered(u"Origine ", n)});
    }
    return WriteMessageFile(records, TextEncoding::Utf8).value();
}

bool IsAllowed(const std::u16string& answer, int n)
{
    return answer == Numbered(u"Source ", n) || answer == Numbered(u"Quelle ", n) ||
           answer == Numbered(u"Origine ", n);
}

Catalogue* Build(const std::string& file, LanguageId language)
{
    auto* catalogue = new Catalogue;
    catalogue->messages.SetBucketCount(MessageBucketCount, false);
    REQUIRE(Parse(*catalogue, language, file));
    return catalogue;
}

} // namespace

TEST_CASE("lookups on other threads survive a thousand switches")
{
    const std::string file = TwoLanguageFile();
    CatalogueGenerations generations;
    Publish(generations, Build(file, 0x0407));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            std::vector<std::u16string> sources;
            for (int n = 0; n < MessageTotal; ++n)
                sources.push_back(Numbered(u"Source ", n));
            for (int n = t; !done.load(); n = (n + 1) % MessageTotal) {
                CatalogueLookup lookup(generations);
                std::u16string answer = Translate(lookup.catalogue, table, 0x0407, sources[n].c_str());
                wrong += IsAllowed(answer, n) ? 0 : 1;
            }
        });
    const std::u16string kept = u"Source 7";
    for (int round = 0; round < 1000; ++round) {
        const char16_t* before = Translate(*generations.published.load(), table, 0x0407, kept.c_str());
        FreeRetired(generations);
        Publish(generations, Build(file, round % 2 ? 0x0407 : 0x040C));
        // Handed out before this switch, the text stays valid until the next one.
        CHECK(IsAllowed(before, 7));
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    CHECK(wrong.load() == 0);
}
