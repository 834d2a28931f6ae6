// TextArena: the texts of one loaded language, handed out from large blocks and released all at
// once with the catalogue that owns them.
//
// Invariants:
// - every text lies whole in one block, and a text once handed out never moves;
// - only the newest block hands out room; older blocks keep what they hold until the clear;
// - a block's used count never exceeds its capacity.
#pragma once

#include <cstddef>

namespace vr {

struct TextBlock {
    TextBlock* older;
    std::size_t capacity;  // code units after the header
    std::size_t used;
};

struct TextArena {
    TextBlock* newest = nullptr;
};

// Room for `units` code units; null, and the arena as it was, when memory ran out.
char16_t* ArenaAllocate(TextArena& arena, std::size_t units);

// Gives the last `units` code units of the newest allocation back, for a text that came out
// shorter than the room asked for.
void ArenaGiveBack(TextArena& arena, std::size_t units);

// The bytes the arena's blocks take, headers included.
std::size_t ArenaBytes(const TextArena& arena);

void ArenaClear(TextArena& arena);

} // namespace vr
