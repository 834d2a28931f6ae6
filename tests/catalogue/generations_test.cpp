// Lookups on several threads while one thread switches between two kept catalogues thousands of
// times: under AddressSanitizer any read of a freed index or text stops the test. Every answer
// must be the source text or its translation in one of the two languages, and every answer
// kept by a thread reads the same after the switches. A lookup that never ends holds only its
// own catalogue's index, and switches go on without waiting for it.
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
constexpr LanguageId German = 0x0407, French = 0x040C;

std::u16string Numbered(const char16_t* prefix, int n)
{
    std::string digits = std::to_string(n);
    return prefix + std::u16string(digits.begin(), digits.end());
}

std::string TwoLanguageFile()
{
    std::vector<MessageRecord> records;
    for (int n = 0; n < MessageTotal; ++n) {
        records.push_back({German, Numbered(u"Source ", n), Numbered(u"Quelle ", n)});
        records.push_back({French, Numbered(u"Source ", n), Numbered(u"Origine ", n)});
    }
    return WriteMessageFile(records, TextEncoding::Utf8).value();
}

bool IsAllowed(const std::u16string& answer, int n)
{
    return answer == Numbered(u"Source ", n) || answer == Numbered(u"Quelle ", n) ||
           answer == Numbered(u"Origine ", n);
}

// The kept catalogue of the language, read on its first visit: what a switch does.
KeptCatalogue* CatalogueOf(CatalogueGenerations& generations, const std::string& file, LanguageId language)
{
    if (KeptCatalogue* kept = FindKept(generations, language))
        return kept;
    auto* fresh = new KeptCatalogue;
    fresh->catalogue.messages.SetBucketCount(MessageBucketCount, false);
    REQUIRE(Parse(fresh->catalogue, language, file));
    REQUIRE(fresh->catalogue.language == language);
    Keep(generations, fresh);
    return fresh;
}

void SwitchTo(CatalogueGenerations& generations, const std::string& file, LanguageId language)
{
    REQUIRE(Publish(generations, CatalogueOf(generations, file, language)));
}

const char16_t* Lookup(CatalogueGenerations& generations, const std::u16string& text)
{
    CatalogueLookup lookup(generations);
    return Translate(lookup.catalogue, table, lookup.catalogue.language, text.c_str());
}

struct KeptAnswer {
    int n;
    const char16_t* answer;
    std::u16string copy;
};

} // namespace

TEST_CASE("lookups on eight threads keep their answers over 5,000 switches")
{
    const std::string file = TwoLanguageFile();
    CatalogueGenerations generations;
    SwitchTo(generations, file, German);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0}, changed{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&, t] {
            std::vector<KeptAnswer> kept;
            for (int n = t; !done.load(); n = (n + 1) % MessageTotal) {
                std::u16string source = Numbered(u"Source ", n);
                const char16_t* answer = Lookup(generations, source);
                wrong += IsAllowed(answer, n) ? 0 : 1;
                if (kept.size() < 1000 && n % 7 == 0)
                    kept.push_back({n, answer, answer});
            }
            for (const KeptAnswer& answer : kept)  // read again after every switch
                changed += answer.copy == answer.answer ? 0 : 1;
        });
    for (int round = 0; round < 5000; ++round)
        SwitchTo(generations, file, round % 2 ? German : French);
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    CHECK(wrong.load() == 0);
    CHECK(changed.load() == 0);
    CHECK(FindKept(generations, German) != nullptr);
    CHECK(FindKept(generations, French) != nullptr);
}

TEST_CASE("a lookup that never ends keeps its catalogue's index and nothing more")
{
    const std::string file = TwoLanguageFile();
    CatalogueGenerations generations;
    SwitchTo(generations, file, German);
    SwitchTo(generations, file, French);
    KeptCatalogue* german = FindKept(generations, German);
    KeptCatalogue* french = FindKept(generations, French);
    CHECK(german->catalogue.index.slots == nullptr);  // neither published nor read: freed

    SwitchTo(generations, file, German);
    auto* dead = new CatalogueLookup(generations);  // a reader that never comes back
    CHECK(&dead->catalogue == &german->catalogue);
    const std::size_t bytes = KeptBytes(generations);
    for (int round = 0; round < 10000; ++round)
        SwitchTo(generations, file, round % 2 ? German : French);
    CHECK(german->catalogue.index.slots != nullptr);  // still read
    CHECK(french->catalogue.index.slots == nullptr);  // German published last
    CHECK(KeptBytes(generations) == bytes);  // French's index built and freed again each time
    CHECK(std::u16string(Translate(dead->catalogue, table, German, u"Source 5")) == u"Quelle 5");

    delete dead;
    SwitchTo(generations, file, French);
    CHECK(german->catalogue.index.slots == nullptr);  // freed by the first switch that finds it unread
}

TEST_CASE("a lookup that loaded a catalogue as it was replaced reads the newer one")
{
    const std::string file = TwoLanguageFile();
    CatalogueGenerations generations;
    SwitchTo(generations, file, German);
    KeptCatalogue* german = FindKept(generations, German);
    SwitchTo(generations, file, French);
    // A reader that counts itself on a catalogue no longer published takes itself off again.
    CHECK(german->readers.load() == 0);
    CatalogueLookup lookup(generations);
    CHECK(lookup.catalogue.language == French);
    CHECK(german->readers.load() == 0);
    CHECK(FindKept(generations, French)->readers.load() == 1);
}
