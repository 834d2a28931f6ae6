// Catalogue generations: a language switch publishes a complete catalogue in one step, while
// lookups on any thread go on reading the one they started with. A switch never waits for a
// lookup: a lookup that never ends (its thread terminated, unwound by an exception or
// suspended) keeps the catalogue it reads, and nothing more.
//
// Invariants:
// - every catalogue ever published is kept, one per language, until the generations end, and
//   so are its texts: a text handed out stays valid until then, and a switch back to a
//   language kept needs no read of the file;
// - published always points to a kept catalogue (the initial, empty one before the first
//   load), whose index is complete, and changes only by one atomic exchange, under the caller's
//   lock;
// - a lookup adds itself to the readers of the catalogue it loaded from published, then loads
//   published again: it reads the catalogue only when the second load gives the same one, and
//   stays counted until it has finished with it;
// - the index of a kept catalogue that is not published is freed (by FreeUnreadIndexes) only
//   when it has no readers, and built again before that catalogue is published again.
//
// The argument (every operation on published and on readers is sequentially consistent, and
// switches come one at a time): a switch frees the index of C only while C is not published,
// after reading C's readers as 0. A lookup that reads C counted itself before its second load
// saw C. The exchange that next replaced C in published comes after that load (else the load
// would not have seen C) and before the switch's read of the readers, which therefore sees the
// lookup until it has ended. The index the lookup reads is the one built before the publication
// its load saw.
#pragma once

#include <atomic>
#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

struct KeptCatalogue {
    Catalogue catalogue;
    std::atomic<int32_t> readers{0};
    KeptCatalogue* next = nullptr;  // the catalogue kept before this one
};

struct CatalogueGenerations {
    KeptCatalogue initial;
    std::atomic<KeptCatalogue*> published{&initial};
    KeptCatalogue* kept = nullptr;  // newest first; the initial one is not in the list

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

    KeptCatalogue& entry;
    const Catalogue& catalogue;
};

// The kept catalogue holding the texts of `language`, or null.
KeptCatalogue* FindKept(CatalogueGenerations& generations, LanguageId language);

// Takes fresh (new'd, complete, of a language not kept yet) into the kept catalogues.
void Keep(CatalogueGenerations& generations, KeptCatalogue* fresh);

// Publishes a kept catalogue, its index built again first if it was freed; false, and nothing
// changed, when memory ran out. Then frees what no lookup can reach. Called by one thread at a
// time.
bool Publish(CatalogueGenerations& generations, KeptCatalogue* entry);

// Frees the index of every kept catalogue that is neither published nor read.
void FreeUnreadIndexes(CatalogueGenerations& generations);

// The heap bytes of every kept catalogue.
std::size_t KeptBytes(const CatalogueGenerations& generations);

} // namespace vr
