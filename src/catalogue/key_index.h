// KeyIndex: finds a key's MessageMap node while a load builds the catalogue (duplicate records),
// and its text for every lookup once the catalogue is complete, in a time that does not depend
// on which keys a file holds. The MessageMap's own buckets are fixed by the key's CRC, which a
// file can choose; the index's hash is seeded once per process, so a file cannot aim its keys
// at one slot. A lookup reads one slot, which holds both the key and the answer, and then the
// answer itself: no node lies on its way.
//
// Invariants:
// - slots has mask + 1 entries, a power of two, or is null with mask and count 0;
// - until IndexSeal a full slot holds its key's node, afterwards that node's text; nothing is
//   inserted once sealed, and nothing changes the texts of the nodes;
// - a slot is empty when its entry is null; count is the number of full slots, and after every
//   insertion at most three quarters of the slots are full, so every probe ends;
// - a key is in at most one slot, found by probing forward from SlotOf(key) without passing an
//   empty slot (linear probing; nothing is ever removed one by one).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "catalogue/chained_map.h"
#include "catalogue/string_key.h"

namespace vr {

using MessageNode = ChainedMap<StringKey, const char16_t*>::Node;

struct KeySlot {
    StringKey key;
    union {
        MessageNode* node;       // while the index is built
        const char16_t* answer;  // once sealed
    };
};

struct KeyIndex {
    KeySlot* slots = nullptr;
    uint32_t mask = 0;
    uint32_t count = 0;
    uint64_t seed = 0;
    bool sealed = false;
};

// While the index is built: the node of the key, or null.
MessageNode* IndexFind(const KeyIndex& index, StringKey key);

// While the index is built: enters a node whose key the index does not hold yet; false, and the
// index as it was, when memory ran out.
bool IndexInsert(KeyIndex& index, MessageNode* node);

// Ends the building: every slot takes its node's text.
void IndexSeal(KeyIndex& index);

std::size_t IndexBytes(const KeyIndex& index);

void IndexClear(KeyIndex& index);

// The key's two halves, each mixed with its half of the seed, folded and mixed again; 32-bit
// steps only, which a 32-bit process does in a few instructions. Without the seed a file
// cannot tell which of its keys share a slot.
inline uint32_t SlotOf(StringKey key, uint64_t seed, uint32_t mask)
{
    uint32_t low = uint32_t(key) ^ uint32_t(seed);
    uint32_t high = (uint32_t(key >> 32) ^ uint32_t(seed >> 32)) * 0x9E3779B1u;
    uint32_t x = (low ^ (high >> 15) ^ (high << 17)) * 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x & mask;
}

// Once sealed: the text of the key, or null. Here, for the lookup to take it in line.
inline const char16_t* IndexAnswer(const KeyIndex& index, StringKey key)
{
    assert(index.sealed || !index.slots);
    if (!index.slots)
        return nullptr;
    for (uint32_t i = SlotOf(key, index.seed, index.mask);; i = (i + 1) & index.mask) {
        const KeySlot& slot = index.slots[i];
        if (!slot.answer || slot.key == key)
            return slot.answer;
    }
}

} // namespace vr
