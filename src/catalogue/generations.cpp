#include "catalogue/generations.h"

#include <cassert>

namespace vr {

static KeptCatalogue& EnterLookup(CatalogueGenerations& generations)
{
    for (;;) {
        KeptCatalogue* entry = generations.published.load();
        entry->readers.fetch_add(1);
        if (generations.published.load() == entry)
            return *entry;
        entry->readers.fetch_sub(1);
    }
}

CatalogueLookup::CatalogueLookup(CatalogueGenerations& generations)
    : entry(EnterLookup(generations)), catalogue(entry.catalogue)
{
}

CatalogueLookup::~CatalogueLookup() { entry.readers.fetch_sub(1); }

KeptCatalogue* FindKept(CatalogueGenerations& generations, LanguageId language)
{
    for (KeptCatalogue* entry = generations.kept; entry; entry = entry->next)
        if (entry->catalogue.language == language)
            return entry;
    return nullptr;
}

void Keep(CatalogueGenerations& generations, KeptCatalogue* fresh)
{
    assert(!FindKept(generations, fresh->catalogue.language));
    fresh->next = generations.kept;
    generations.kept = fresh;
}

// A catalogue without messages needs no index: Translate answers every text with itself.
static bool HasIndex(const Catalogue& catalogue)
{
    return catalogue.index.slots || catalogue.messages.Count() == 0;
}

bool Publish(CatalogueGenerations& generations, KeptCatalogue* entry)
{
    if (!HasIndex(entry->catalogue) && !RebuildIndex(entry->catalogue))
        return false;
    generations.published.exchange(entry);
    FreeUnreadIndexes(generations);
    return true;
}

void FreeUnreadIndexes(CatalogueGenerations& generations)
{
    KeptCatalogue* published = generations.published.load();
    for (KeptCatalogue* entry = generations.kept; entry; entry = entry->next)
        if (entry != published && entry->readers.load() == 0)
            IndexClear(entry->catalogue.index);
}

std::size_t KeptBytes(const CatalogueGenerations& generations)
{
    std::size_t bytes = CatalogueBytes(generations.initial.catalogue);
    for (const KeptCatalogue* entry = generations.kept; entry; entry = entry->next)
        bytes += CatalogueBytes(entry->catalogue);
    return bytes;
}

// The library is going: no lookup may run any more, and every catalogue goes.
CatalogueGenerations::~CatalogueGenerations()
{
    while (KeptCatalogue* entry = kept) {
        kept = entry->next;
        delete entry;
    }
}

} // namespace vr
