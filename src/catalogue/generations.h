// Catalogue generations: a language switch builds the new catalogue aside and publishes it in
// one step, while lookups on any thread go on reading the one they started with.
//
// Invariants:
// - published always points to a complete catalogue (the initial, empty one before the first
//   load), and changes only by one atomic exchange;
// - a lookup counts itself in lookups[parity of epoch] before it reads published and stays
//   counted until it has finished with that catalogue;
// - a publish is followed by a grace period: the epoch moves on twice, and each time the
//   publish waits until no lookup is counted under the parity left behind. Every lookup that
//   could have read the replaced catalogue has then ended;
// - retiredTexts are the texts of the catalogue replaced by the last publish. No lookup reads
//   that catalogue any more, so its maps and index went with the grace period; translations
//   handed out from it stay valid until the next switch frees them.
#pragma once

#include <atomic>
#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

struct CatalogueGenerations {
    Catalogue initial;
    std::atomic<Catalogue*> published{&initial};
    TextArena retiredTexts;
    std::atomic<uint32_t> epoch{0};
    std::atomic<int32_t> lookups[2] = {};

    CatalogueGenerations() = default;
    CatalogueGenerations(const CatalogueGenerations&) = delete;
    CatalogueGenerations& operator=(const CatalogueGenerations&) = delete;
    ~CatalogueGenerations();
};

// The published catalogue, for the life of one lookup; any thread may hold one.
struct CatalogueLookup {
    explicit CatalogueLookup(CatalogueGenerations& generations);
    ~CatalogueLookup();
    CatalogueLookup(const CatalogueLookup&) = delete;
    CatalogueLookup& operator=(const CatalogueLookup&) = delete;

    CatalogueGenerations& generations;
    uint32_t parity;
    const Catalogue& catalogue;
};

// Frees the retired texts: the switch that is beginning ends their life.
void FreeRetired(CatalogueGenerations& generations);

// Makes fresh (new'd, complete) the published catalogue and waits out the grace period; the
// texts of the catalogue it replaces become the retired ones. Called by one thread at a time.
void Publish(CatalogueGenerations& generations, Catalogue* fresh);

} // namespace vr
