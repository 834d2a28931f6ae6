// The Plural-Forms header field, as msgfmt --check checks it: the rule (catalogue/plural_rule.h)
// evaluated for every n from 0 to 999, where it may not divide by zero nor give a form of
// nplurals or above. The runtime has no plural rules yet; msgfmt's checks need them to tell
// which plural forms stand for one number only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vr::po {

struct PluralForms {
    unsigned count = 0;              // nplurals
    std::vector<bool> severalValues;  // per form: whether more than one n (of 0 to 999) gives it
};

// The forms of a Plural-Forms value, or why it is unusable (a syntax error, nesting too deep, a
// division by zero, a form number of nplurals or above).
std::optional<PluralForms> ReadPluralForms(const std::string& field, std::string& why);

} // namespace vr::po
