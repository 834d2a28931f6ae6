// Arbitrary bytes as a Plural-Forms value through the rule's parser and evaluator: none may
// crash, overflow the stack or read outside the text, and a parsed rule always evaluates to
// exactly one value (the postfix tree is well formed).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/plural_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string_view field(reinterpret_cast<const char*>(data), size);
    vr::PluralRule rule;
    std::string why;
    if (!vr::ParsePluralRule(field, rule, why))
        return why.empty() ? (std::abort(), 0) : 0;
    std::vector<vr::PluralValue> scratch;
    for (uint64_t n : {uint64_t(0), uint64_t(1), uint64_t(7), uint64_t(999), ~uint64_t(0)})
        if (vr::EvaluatePluralRule(rule, n, scratch), scratch.size() != 1)
            std::abort();
    return 0;
}
