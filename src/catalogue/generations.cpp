#include "catalogue/generations.h"

#include <utility>

#include "catalogue/platform.h"

namespace vr {

static const Catalogue& EnterLookup(CatalogueGenerations& generations, uint32_t& parity)
{
    parity = generations.epoch.load() & 1;
    generations.lookups[parity].fetch_add(1);
    return *generations.published.load();
}

CatalogueLookup::CatalogueLookup(CatalogueGenerations& of)
    : generations(of), parity(0), catalogue(EnterLookup(of, parity))
{
}

CatalogueLookup::~CatalogueLookup()
{
    generations.lookups[parity].fetch_sub(1);
}

// A lookup counted under the parity left behind either began before the epoch moved, and is
// waited for, or counted itself after this wait saw the count at 0, and then reads the
// catalogue published before the epoch moved.
static void WaitForLookups(CatalogueGenerations& generations)
{
    uint32_t leftBehind = generations.epoch.fetch_add(1) & 1;
    while (generations.lookups[leftBehind].load() != 0)
        platform::YieldThread();
}

void FreeRetired(CatalogueGenerations& generations)
{
    ArenaClear(generations.retiredTexts);
}

void Publish(CatalogueGenerations& generations, Catalogue* fresh)
{
    Catalogue* replaced = generations.published.exchange(fresh);
    WaitForLookups(generations);
    WaitForLookups(generations);
    FreeRetired(generations);
    std::swap(generations.retiredTexts, replaced->texts);
    if (replaced != &generations.initial)
        delete replaced;
}

CatalogueGenerations::~CatalogueGenerations()
{
    FreeRetired(*this);
    if (published.load() != &initial)
        delete published.load();
}

} // namespace vr
