// KeyIndex: finds the MessageMap node of a key, for the load (duplicate records) and for every
// lookup, in a time that does not depend on which keys a file holds. The MessageMap's own
// buckets are fixed by the key's CRC, which a file can choose; the index's hash is seeded once
// per process, so a file cannot aim its keys at one slot.
//
// Invariants:
// - slots has mask + 1 entries, a power of two, or is null with mask and count 0;
// - a slot is empty when its node is null; count is the number of full slots, and after every
//   insertion at most three quarters of the slots are full, so every probe ends;
// - a key is in at most one slot, found by probing forward from SlotOf(key) without passing an
//   empty slot (linear probing; nothing is ever removed one by one).
#pragma once

#include <cstdint>

#include "catalogue/chained_map.h"
#include "catalogue/string_key.h"

namespace vr {

using MessageNode = ChainedMap<StringKey, const char16_t*>::Node;

struct KeySlot {
    StringKey key;
    MessageNode* node;
};

struct KeyIndex {
    KeySlot* slots = nullptr;
    uint32_t mask = 0;
    uint32_t count = 0;
    uint64_t seed = 0;
};

// The node of the key, or null.
MessageNode* IndexFind(const KeyIndex& index, StringKey key);

// Enters a node whose key the index does not hold yet; false, and the index as it was, when
// memory ran out.
bool IndexInsert(KeyIndex& index, MessageNode* node);

std::size_t IndexBytes(const KeyIndex& index);

void IndexClear(KeyIndex& index);

} // namespace vr
