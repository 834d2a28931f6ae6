#include "plural_forms.h"

#include "catalogue/plural_rule.h"

namespace vr::po {

namespace {

constexpr uint64_t SampledNumbers = 1000;  // as msgfmt samples them

// The form the rule gives for each n sampled, counted per form; false, with why, when it
// divides by zero or gives a form beyond the count.
bool CountUses(const PluralRule& rule, std::vector<unsigned>& uses, std::string& why)
{
    std::vector<PluralValue> scratch;
    for (uint64_t n = 0; n < SampledNumbers; ++n) {
        PluralValue form = EvaluatePluralRule(rule, n, scratch);
        if (form.dividedByZero)
            return why = "the plural expression divides by zero for n = " + std::to_string(n), false;
        if (form.value >= uses.size())
            return why = "the plural expression gives form " + std::to_string(form.value) + " for n = " +
                         std::to_string(n) + ", but nplurals = " + std::to_string(uses.size()), false;
        ++uses[size_t(form.value)];
    }
    return true;
}

} // namespace

std::optional<PluralForms> ReadPluralForms(const std::string& field, std::string& why)
{
    PluralRule rule;
    if (!ParsePluralRule(field, rule, why))
        return std::nullopt;
    std::vector<unsigned> uses(size_t(rule.forms), 0);
    if (!CountUses(rule, uses, why))
        return std::nullopt;
    PluralForms forms;
    forms.count = unsigned(rule.forms);
    for (unsigned use : uses)
        forms.severalValues.push_back(use > 1);
    return forms;
}

} // namespace vr::po
