// The container behind the MessageMap, the LanguageMap and the MenuSet: its iteration order is
// visible to hosts, so it is checked exactly.
#include <doctest.h>

#include <string_view>
#include <vector>

#include "catalogue/chained_map.h"

using vr::ChainedMap;
using LanguageSet = ChainedMap<uint16_t, uint8_t>;
using KeyMap = ChainedMap<uint64_t, const char16_t*>;

template <class Map>
static std::vector<decltype(Map::Node::key)> KeysInOrder(const Map& map)
{
    std::vector<decltype(Map::Node::key)> keys;
    auto position = map.FirstPosition();
    while (position != Map::PositionEnd)
        keys.push_back(map.NextEntry(position)->key);
    return keys;
}

TEST_CASE("a new map allocates nothing and finds nothing, yet gives the bucket index")
{
    LanguageSet map;
    CHECK(map.bucketArray == nullptr);
    CHECK(map.bucketCount == 17);
    CHECK(map.blockList == nullptr);
    CHECK(map.FirstPosition() == LanguageSet::PositionEnd);
    uint32_t bucket = 99;
    CHECK(map.Find(0x0407, &bucket) == nullptr);
    CHECK(bucket == (0x0407u >> 4) % 17);
}

TEST_CASE("nodes come from blocks of ten in ascending order; the eleventh starts a new block")
{
    ChainedMap<uint32_t, uint8_t> map;
    std::vector<void*> nodes;
    for (uint32_t k = 1; k <= 11; ++k)
        nodes.push_back(map.FindOrAdd(k << 4));
    auto* first = map.blockList->next;
    REQUIRE(first != nullptr);
    for (int i = 0; i < 10; ++i)
        CHECK(nodes[i] == &first->nodes[i]);
    CHECK(nodes[10] == &map.blockList->nodes[0]);
    CHECK(map.Count() == 11);
}

TEST_CASE("a key already present keeps its node and the count")
{
    KeyMap map;
    auto* node = map.FindOrAdd(0x300000040ull);
    node->value = u"first";
    CHECK(map.FindOrAdd(0x300000040ull) == node);
    CHECK(map.Count() == 1);
}

TEST_CASE("iteration: buckets ascending, newest key first within a bucket")
{
    LanguageSet map;
    for (uint16_t language : {0x0407, 0x0409, 0x040C})  // all in bucket 13 of 17
        map.FindOrAdd(language)->value = 1;
    map.FindOrAdd(0x0010)->value = 1;                     // bucket 1
    CHECK(KeysInOrder(map) == std::vector<uint16_t>{0x0010, 0x040C, 0x0409, 0x0407});
}

TEST_CASE("keys with one CRC and different lengths share a bucket and stay apart")
{
    KeyMap map;
    map.FindOrAdd(0x0000000300001230ull)->value = u"three";
    map.FindOrAdd(0x0000000400001230ull)->value = u"four";
    CHECK(map.Count() == 2);
    CHECK(map.Find(0x0000000300001230ull)->value == std::u16string_view(u"three"));
    CHECK(map.Find(0x0000000400001230ull)->value == std::u16string_view(u"four"));
}

TEST_CASE("Clear keeps the bucket count; the next insertion builds a fresh array and block")
{
    KeyMap map;
    map.SetBucketCount(19997, true);
    for (uint64_t k = 0; k < 25; ++k)
        map.FindOrAdd(k * 977)->value = u"x";
    map.Clear();
    CHECK(map.bucketCount == 19997);
    CHECK(map.Count() == 0);
    CHECK(map.bucketArray == nullptr);
    CHECK(map.blockList == nullptr);
    CHECK(map.FirstPosition() == KeyMap::PositionEnd);
    map.FindOrAdd(5);
    CHECK(map.bucketArray != nullptr);
    CHECK(map.blockList->next == nullptr);
}

TEST_CASE("an only entry in the last bucket is found by scanning every bucket before it")
{
    KeyMap map;
    map.FindOrAdd(uint64_t(16) << 4)->value = u"last";  // bucket 16 of 17
    auto position = map.FirstPosition();
    CHECK(position == KeyMap::PositionBefore);
    CHECK(map.NextEntry(position)->key == (uint64_t(16) << 4));
    CHECK(position == KeyMap::PositionEnd);
}
