// A file can choose its keys, and so the MessageMap bucket they fall into; it cannot choose the
// index's slots. 300,000 distinct keys in one bucket load in one pass over the file (with the
// chain walked at every insertion this took minutes), and the enumeration still gives them
// newest first, as the one chain holds them.
#include <doctest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue_test_support.h"

using namespace vr;
using namespace vr::testing;

// Keys whose CRC half, shifted right by four bits, leaves the same remainder modulo 19997.
static std::vector<StringKey> KeysOfOneBucket(int count)
{
    std::vector<StringKey> keys;
    for (int i = 0; i < count; ++i) {
        uint32_t crc = ((123u + 19997u * uint32_t(i % 13000)) << 4) | uint32_t(i / 13000 % 16);
        keys.push_back(ComposeKey(uint32_t(1 + i / (13000 * 16)), crc));
    }
    return keys;
}

static std::string FileOf(const std::vector<StringKey>& keys)
{
    std::string file;
    char line[64];
    for (std::size_t n = 0; n < keys.size(); ++n) {
        std::snprintf(line, sizeof line, "#define U0409_%03X%08X \"t%zu\"\r\n", unsigned(keys[n] >> 32),
                      unsigned(uint32_t(keys[n])), n);
        file += line;
    }
    return file;
}

TEST_CASE("300,000 keys in one bucket load, and enumerate newest first")
{
    const std::vector<StringKey> keys = KeysOfOneBucket(300000);
    Catalogue catalogue;
    catalogue.messages.SetBucketCount(MessageBucketCount, false);
    REQUIRE(Parse(catalogue, 0x0409, FileOf(keys)));
    REQUIRE(catalogue.messages.Count() == 300000);
    auto position = catalogue.messages.FirstPosition();
    bool inOrder = true;
    for (std::size_t n = keys.size(); n-- > 0;) {
        const MessageMap::Node* node = catalogue.messages.NextEntry(position);
        const std::string text = "t" + std::to_string(n);
        inOrder = inOrder && node && node->key == keys[n] && node->bucketIndex == catalogue.messages.BucketOf(keys[0]) &&
                  std::u16string(node->value) == std::u16string(text.begin(), text.end());
    }
    CHECK(inOrder);
    CHECK(position == MessageMap::PositionEnd);
    const CrcTable& table = KeyCrcTable;
    CHECK(std::u16string(Translate(catalogue, table, 0x0409, u"abc")) == u"abc");
}

TEST_CASE("a key given twice keeps its first place and its last text, whatever the index's seed")
{
    Catalogue catalogue;
    REQUIRE(Parse(catalogue, 0x0409,
                  "#define U0409_003352441C2 \"first\"\n#define U0409_00000000010 \"other\"\n"
                  "#define U0409_003352441C2 \"last\"\n"));
    const CrcTable& table = KeyCrcTable;
    CHECK(std::u16string(Translate(catalogue, table, 0x0409, u"abc")) == u"last");
    CHECK(catalogue.messages.Count() == 2);
}
