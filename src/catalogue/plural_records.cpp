// The plural lines of a message file (record_format.h): each language's plural rule and the
// further forms of its plural entries. Only the current language's are kept; a line that is
// neither is passed over as a comment is, and so is a rule that does not parse, which leaves
// the language with the choice of form 0 for n == 1 and form 1 otherwise.
#include <string>

#include "catalogue/message_parse.h"
#include "catalogue/record_format.h"

namespace vr {

namespace {

// The rule's text is ASCII; a unit beyond it makes the rule unreadable.
void EnterRule(LoadBuilder& builder, char16_t* text, std::size_t n)
{
    std::size_t length = DecodeEscapesOf(text, n);
    std::string rule;
    for (std::size_t k = 0; k < length; ++k) {
        if (text[k] >= 0x80)
            return;
        rule += char(text[k]);
    }
    std::string why;
    PluralRule parsed;
    if (!ParsePluralRule(rule, parsed, why))
        return;
    std::swap(builder.catalogue.pluralRule, parsed);
    std::swap(builder.catalogue.pluralRuleText, rule);
}

void EnterForm(LoadBuilder& builder, char16_t* line, std::size_t n)
{
    unsigned form = PluralLineForm(line);
    if (form == 0 || form > LastPluralForm)
        return;
    std::size_t length = DecodeEscapesOf(line + FormTextAt, n - 1 - FormTextAt);
    KeepPluralForm(builder, PluralFormKey(RecordKey(line), form), line + FormTextAt, length);
}

} // namespace

void ParsePluralLine(LoadBuilder& builder, char16_t* line, std::size_t n)
{
    PluralLineKind kind = PluralLineKindOf(line, n);
    if (kind == PluralLineKind::None || RecordLanguage(line) != builder.currentLanguage || builder.currentLanguage == 0)
        return;
    if (kind == PluralLineKind::Rule)
        return EnterRule(builder, line + RuleTextAt, n - 1 - RuleTextAt);
    EnterForm(builder, line, n);
}

} // namespace vr
