// The Plural-Forms header field: "nplurals=N; plural=EXPRESSION;", where the expression is C
// over the number n. The runtime has no plural rules; msgfmt's checks need them to tell which
// plural forms stand for one number only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vr::po {

struct PluralForms {
    unsigned count = 0;              // nplurals
    std::vector<bool> severalValues;  // per form: whether more than one n (of 0 to 999) gives it
};

// The forms of a Plural-Forms value, or why it is unusable (a syntax error, a division by
// zero, a form number of nplurals or above).
std::optional<PluralForms> ReadPluralForms(const std::string& field, std::string& why);

} // namespace vr::po
