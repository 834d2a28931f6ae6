// Invariant: `answers` holds, for each kept catalogue it was asked about, the key and text of
// every translation of its messages that differs from its source (a translation whose key is its
// source's key is its source), sorted by key. The texts live in the catalogue's arena, which is
// kept until the library is unloaded, so the pointers stay valid for as long as the table.
// A table is made the first time a text is asked about in its catalogue's language: a program
// that never hands a translated text back pays nothing.
#include "runtime/answers.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/string_key.h"
#include "runtime/state.h"

namespace vr {

namespace {

using Answer = std::pair<StringKey, const char16_t*>;
using AnswerTable = std::vector<Answer>;

SRWLOCK answersLock = SRWLOCK_INIT;
std::unordered_map<const KeptCatalogue*, std::unique_ptr<AnswerTable>>* answers = nullptr;

std::unique_ptr<AnswerTable> MakeTable(const Catalogue& catalogue)
{
    auto table = std::make_unique<AnswerTable>();
    table->reserve(catalogue.messages.Count());
    MessageMap::Position at = catalogue.messages.FirstPosition();
    while (const MessageMap::Node* node = catalogue.messages.NextEntry(at)) {
        const StringKey key = StringKeyOf(KeyCrcTable, node->value);
        if (node->value[0] && key != node->key)
            table->emplace_back(key, node->value);
    }
    std::sort(table->begin(), table->end(), [](const Answer& a, const Answer& b) { return a.first < b.first; });
    return table;
}

const AnswerTable* FindTable(const KeptCatalogue* entry)
{
    AcquireSRWLockShared(&answersLock);
    const AnswerTable* found = nullptr;
    if (answers) {
        auto at = answers->find(entry);
        found = at != answers->end() ? at->second.get() : nullptr;
    }
    ReleaseSRWLockShared(&answersLock);
    return found;
}

// Made outside the lock; a table another thread made meanwhile is kept and this one dropped.
const AnswerTable* TableOf(const KeptCatalogue& entry)
{
    if (const AnswerTable* found = FindTable(&entry))
        return found;
    std::unique_ptr<AnswerTable> made = MakeTable(entry.catalogue);
    AcquireSRWLockExclusive(&answersLock);
    if (!answers)
        answers = new std::unordered_map<const KeptCatalogue*, std::unique_ptr<AnswerTable>>;
    const AnswerTable* table = answers->emplace(&entry, std::move(made)).first->second.get();
    ReleaseSRWLockExclusive(&answersLock);
    return table;
}

bool IsInTable(const AnswerTable& table, const char16_t* text)
{
    const StringKey key = StringKeyOf(KeyCrcTable, text);
    auto at = std::lower_bound(table.begin(), table.end(), key,
                               [](const Answer& answer, StringKey wanted) { return answer.first < wanted; });
    for (; at != table.end() && at->first == key; ++at)
        if (std::u16string_view(at->second) == std::u16string_view(text))
            return true;
    return false;
}

} // namespace

// Without memory for the table a text counts as no answer: it is translated as before.
bool IsLibraryAnswer(const wchar_t* text)
{
    if (!text || !text[0])
        return false;
    if (state.PseudoTranslate)
        return IsPseudoResult(text);
    try {
        CatalogueLookup lookup(state.catalogues);
        return lookup.catalogue.language != 0 && IsInTable(*TableOf(lookup.entry), AsText(text));
    } catch (...) {
        return false;
    }
}

} // namespace vr
