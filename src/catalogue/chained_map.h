// ChainedMap: a hash map with separate chaining whose nodes come from blocks of ten.
//
// Invariants:
// - every node in the chain of bucketArray[i] has bucketIndex i, and i is BucketOf(its key);
// - a key occurs at most once (FindOrAdd looks it up first; AddAbsent's caller has);
// - entryCount is the number of nodes in the chains (entries are never removed one by one);
// - a null bucketArray means the map is empty;
// - the free list holds only spare nodes of the newest block.
//
// The iteration order is visible to hosts (the message enumeration, the language list before
// it is sorted): buckets by ascending index, and in a bucket from the newest key to the oldest,
// because a new node goes to the head of its chain.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace vr {

template <class Key, class Value>
struct ChainedMap {
    static constexpr int32_t NodesPerBlock = 10;
    struct Node {
        Node* chainNext;
        uint32_t bucketIndex;
        Key key;
        Value value;
    };
    struct NodeBlock {
        NodeBlock* next;
        Node nodes[NodesPerBlock];
    };
    // An iteration position: PositionBefore before the first entry, PositionEnd when no entry
    // follows, otherwise the node that the next NextEntry returns.
    using Position = uintptr_t;
    static constexpr Position PositionBefore = ~Position(0);
    static constexpr Position PositionEnd = 0;

    Node** bucketArray = nullptr;
    uint32_t bucketCount = 17;
    int32_t entryCount = 0;
    Node* freeList = nullptr;
    NodeBlock* blockList = nullptr;
    int32_t nodesPerBlock = NodesPerBlock;  // the block's capacity, never changed

    ChainedMap() = default;
    ChainedMap(const ChainedMap&) = delete;
    ChainedMap& operator=(const ChainedMap&) = delete;
    ~ChainedMap() { Clear(); }

    // The four lowest bits of a key never take part; for a StringKey only the CRC half does.
    uint32_t BucketOf(Key key) const
    {
        return (static_cast<uint32_t>(static_cast<uint64_t>(key)) >> 4) % bucketCount;
    }

    // Applied to empty maps only: nodes and the free list are not touched.
    void SetBucketCount(uint32_t count, bool allocateNow)
    {
        std::free(bucketArray);
        bucketArray = nullptr;
        bucketCount = count;
        if (allocateNow)
            bucketArray = static_cast<Node**>(std::calloc(count, sizeof(Node*)));
    }

    Node* Find(Key key, uint32_t* bucketIndex = nullptr) const
    {
        uint32_t i = BucketOf(key);
        if (bucketIndex)
            *bucketIndex = i;
        if (!bucketArray)
            return nullptr;
        for (Node* node = bucketArray[i]; node; node = node->chainNext)
            if (node->key == key)
                return node;
        return nullptr;
    }

    // The existing node of the key, or a new one at the head of its chain; null only when
    // memory ran out, in which case the map is as it was.
    Node* FindOrAdd(Key key)
    {
        if (Node* node = Find(key))
            return node;
        return AddAbsent(key);
    }

    // A new node at the head of the key's chain, for a key the caller knows to be absent: the
    // chain is not walked, so a file whose keys share one bucket costs no more to load.
    Node* AddAbsent(Key key)
    {
        if (!bucketArray)
            SetBucketCount(bucketCount, true);
        if (!bucketArray)
            return nullptr;
        Node* node = AllocateNode();
        if (!node)
            return nullptr;
        uint32_t i = BucketOf(key);
        node->bucketIndex = i;
        node->key = key;
        node->chainNext = bucketArray[i];
        bucketArray[i] = node;
        return node;
    }

    void SwapWith(ChainedMap& other)
    {
        std::swap(bucketArray, other.bucketArray);
        std::swap(bucketCount, other.bucketCount);
        std::swap(entryCount, other.entryCount);
        std::swap(freeList, other.freeList);
        std::swap(blockList, other.blockList);
        std::swap(nodesPerBlock, other.nodesPerBlock);
    }

    void Clear()
    {
        std::free(bucketArray);
        bucketArray = nullptr;
        entryCount = 0;
        freeList = nullptr;
        while (blockList) {
            NodeBlock* older = blockList->next;
            std::free(blockList);
            blockList = older;
        }
    }

    int32_t Count() const { return entryCount; }

    Position FirstPosition() const { return entryCount != 0 ? PositionBefore : PositionEnd; }

    // Defined for PositionBefore on a non-empty map, or for a position that the previous
    // NextEntry wrote, with no Clear and no insertion in between.
    const Node* NextEntry(Position& position) const
    {
        Node* node = position == PositionBefore ? FirstHeadFrom(0) : reinterpret_cast<Node*>(position);
        if (!node) {
            position = PositionEnd;
            return nullptr;
        }
        Node* following = node->chainNext ? node->chainNext : FirstHeadFrom(node->bucketIndex + 1);
        position = reinterpret_cast<Position>(following);
        return node;
    }

private:
    Node* FirstHeadFrom(uint32_t index) const
    {
        if (!bucketArray)
            return nullptr;
        for (; index < bucketCount; ++index)
            if (bucketArray[index])
                return bucketArray[index];
        return nullptr;
    }

    // A new block's nodes are threaded onto the free list from the last to the first, so the
    // list hands them out in ascending order.
    Node* AllocateNode()
    {
        if (!freeList) {
            auto* block = static_cast<NodeBlock*>(std::malloc(sizeof(NodeBlock)));
            if (!block)
                return nullptr;
            block->next = blockList;
            blockList = block;
            for (int32_t n = nodesPerBlock - 1; n >= 0; --n) {
                block->nodes[n].chainNext = freeList;
                freeList = &block->nodes[n];
            }
        }
        Node* node = freeList;
        freeList = node->chainNext;
        ++entryCount;
        node->key = Key();
        node->value = Value();
        return node;
    }
};

} // namespace vr
