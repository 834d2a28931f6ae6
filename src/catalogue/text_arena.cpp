#include "catalogue/text_arena.h"

#include <cstdint>
#include <cstdlib>

namespace vr {

namespace {

// 1 MB blocks: large against any one text. The system's heap gives blocks this large pages of
// their own, which it hands back when they are freed, and pages never written are never
// resident, so the unused end of a block costs address space only.
constexpr std::size_t BlockUnits = 512 * 1024;

char16_t* UnitsOf(TextBlock* block) { return reinterpret_cast<char16_t*>(block + 1); }

TextBlock* NewBlock(std::size_t units)
{
    if (units > (SIZE_MAX - sizeof(TextBlock)) / sizeof(char16_t))
        return nullptr;
    auto* block = static_cast<TextBlock*>(std::malloc(sizeof(TextBlock) + units * sizeof(char16_t)));
    if (block) {
        block->capacity = units;
        block->used = 0;
    }
    return block;
}

} // namespace

char16_t* ArenaAllocate(TextArena& arena, std::size_t units)
{
    TextBlock* block = arena.newest;
    if (!block || block->capacity - block->used < units) {
        block = NewBlock(units > BlockUnits ? units : BlockUnits);
        if (!block)
            return nullptr;
        block->older = arena.newest;
        arena.newest = block;
    }
    char16_t* room = UnitsOf(block) + block->used;
    block->used += units;
    return room;
}

void ArenaGiveBack(TextArena& arena, std::size_t units)
{
    if (arena.newest && units <= arena.newest->used)
        arena.newest->used -= units;
}

std::size_t ArenaBytes(const TextArena& arena)
{
    std::size_t bytes = 0;
    for (const TextBlock* block = arena.newest; block; block = block->older)
        bytes += sizeof(TextBlock) + block->capacity * sizeof(char16_t);
    return bytes;
}

void ArenaClear(TextArena& arena)
{
    while (TextBlock* block = arena.newest) {
        arena.newest = block->older;
        std::free(block);
    }
}

} // namespace vr
