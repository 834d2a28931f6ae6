#include "catalogue/key_index.h"

#include <cstdlib>

#include "catalogue/platform.h"

namespace vr {

namespace {

constexpr uint32_t SmallestSlotCount = 1024;

uint64_t ProcessSeed()
{
    static const uint64_t seed = platform::RandomSeed();
    return seed;
}

void PlaceNode(KeySlot* slots, uint32_t mask, uint64_t seed, MessageNode* node)
{
    uint32_t i = SlotOf(node->key, seed, mask);
    while (slots[i].node)
        i = (i + 1) & mask;
    slots[i].key = node->key;
    slots[i].node = node;
}

// Doubles the slots (or makes the first ones) and places every node anew.
bool Grow(KeyIndex& index)
{
    uint32_t count = index.slots ? (index.mask + 1) * 2 : SmallestSlotCount;
    if (count == 0 || std::size_t(count) > SIZE_MAX / sizeof(KeySlot) / 2)
        return false;
    auto* slots = static_cast<KeySlot*>(std::calloc(count, sizeof(KeySlot)));
    if (!slots)
        return false;
    if (!index.slots)
        index.seed = ProcessSeed();
    for (uint32_t i = 0; index.slots && i <= index.mask; ++i)
        if (index.slots[i].node)
            PlaceNode(slots, count - 1, index.seed, index.slots[i].node);
    std::free(index.slots);
    index.slots = slots;
    index.mask = count - 1;
    return true;
}

} // namespace

MessageNode* IndexFind(const KeyIndex& index, StringKey key)
{
    assert(!index.sealed);
    if (!index.slots)
        return nullptr;
    for (uint32_t i = SlotOf(key, index.seed, index.mask);; i = (i + 1) & index.mask) {
        const KeySlot& slot = index.slots[i];
        if (!slot.node || slot.key == key)
            return slot.node;
    }
}

bool IndexInsert(KeyIndex& index, MessageNode* node)
{
    assert(!index.sealed);
    bool full = !index.slots || uint64_t(index.count + 1) * 4 > uint64_t(index.mask + 1) * 3;
    if (full && !Grow(index))
        return false;
    PlaceNode(index.slots, index.mask, index.seed, node);
    ++index.count;
    return true;
}

void IndexSeal(KeyIndex& index)
{
    for (uint32_t i = 0; index.slots && i <= index.mask; ++i)
        if (MessageNode* node = index.slots[i].node) {
            assert(node->value);  // an empty-looking slot would cut the probes through it
            index.slots[i].answer = node->value;
        }
    index.sealed = true;
}

std::size_t IndexBytes(const KeyIndex& index)
{
    return index.slots ? std::size_t(index.mask + 1) * sizeof(KeySlot) : 0;
}

void IndexClear(KeyIndex& index)
{
    std::free(index.slots);
    index = KeyIndex();
}

} // namespace vr
