// The expression is evaluated by recursive descent, once per n, with C's precedence:
// ?: < || < && < == != < < > <= >= < + - < * / % < ! and unary minus < n, numbers, ( ).
#include "plural_forms.h"

#include <cctype>
#include <cstdlib>

namespace vr::po {

namespace {

struct Evaluation {
    const std::string& s;
    size_t i = 0;
    unsigned long n = 0;
    bool failed = false;
    bool dividedByZero = false;
};

void Blanks(Evaluation& e)
{
    while (e.i < e.s.size() && std::isspace(static_cast<unsigned char>(e.s[e.i])))
        ++e.i;
}

bool Accept(Evaluation& e, const char* op)
{
    Blanks(e);
    std::string o = op;
    if (e.s.compare(e.i, o.size(), o) != 0)
        return false;
    // "<" must not take the start of "<=", nor "!" that of "!=", nor "=" anything.
    if (o.size() == 1 && e.i + 1 < e.s.size() && e.s[e.i + 1] == '=' && (o == "<" || o == ">" || o == "!"))
        return false;
    e.i += o.size();
    return true;
}

unsigned long Conditional(Evaluation& e);

unsigned long Primary(Evaluation& e)
{
    Blanks(e);
    if (Accept(e, "(")) {
        unsigned long v = Conditional(e);
        if (!Accept(e, ")"))
            e.failed = true;
        return v;
    }
    if (Accept(e, "n"))
        return e.n;
    if (e.i >= e.s.size() || !std::isdigit(static_cast<unsigned char>(e.s[e.i])))
        return e.failed = true, 0;
    unsigned long v = 0;
    for (; e.i < e.s.size() && std::isdigit(static_cast<unsigned char>(e.s[e.i])); ++e.i)
        v = v * 10 + unsigned(e.s[e.i] - '0');
    return v;
}

unsigned long Unary(Evaluation& e)
{
    if (Accept(e, "!"))
        return !Unary(e);
    if (Accept(e, "-"))
        return 0 - Unary(e);
    return Primary(e);
}

unsigned long Multiplicative(Evaluation& e)
{
    unsigned long v = Unary(e);
    for (;;) {
        bool times = Accept(e, "*"), divide = !times && Accept(e, "/"), modulo = !times && !divide && Accept(e, "%");
        if (!times && !divide && !modulo)
            return v;
        unsigned long r = Unary(e);
        if (!times && r == 0)
            e.dividedByZero = true, r = 1;
        v = times ? v * r : divide ? v / r : v % r;
    }
}

unsigned long Additive(Evaluation& e)
{
    unsigned long v = Multiplicative(e);
    for (;;) {
        if (Accept(e, "+"))
            v += Multiplicative(e);
        else if (Accept(e, "-"))
            v -= Multiplicative(e);
        else
            return v;
    }
}

unsigned long Relational(Evaluation& e)
{
    unsigned long v = Additive(e);
    for (;;) {
        if (Accept(e, "<="))
            v = v <= Additive(e);
        else if (Accept(e, ">="))
            v = v >= Additive(e);
        else if (Accept(e, "<"))
            v = v < Additive(e);
        else if (Accept(e, ">"))
            v = v > Additive(e);
        else
            return v;
    }
}

unsigned long Equality(Evaluation& e)
{
    unsigned long v = Relational(e);
    for (;;) {
        if (Accept(e, "=="))
            v = v == Relational(e);
        else if (Accept(e, "!="))
            v = v != Relational(e);
        else
            return v;
    }
}

// Both sides are always evaluated: the expression is side-effect free and must parse whole.
unsigned long And(Evaluation& e)
{
    unsigned long v = Equality(e);
    while (Accept(e, "&&")) {
        unsigned long r = Equality(e);
        v = v && r;
    }
    return v;
}

unsigned long Or(Evaluation& e)
{
    unsigned long v = And(e);
    while (Accept(e, "||")) {
        unsigned long r = And(e);
        v = v || r;
    }
    return v;
}

unsigned long Conditional(Evaluation& e)
{
    unsigned long condition = Or(e);
    if (!Accept(e, "?"))
        return condition;
    unsigned long yes = Conditional(e);
    if (!Accept(e, ":"))
        e.failed = true;
    unsigned long no = Conditional(e);
    return condition ? yes : no;
}

// The text after "name=" up to the next ';' (or the end).
std::optional<std::string> Attribute(const std::string& field, const std::string& name)
{
    size_t at = field.find(name);
    while (at != std::string::npos && at > 0 && std::isalnum(static_cast<unsigned char>(field[at - 1])))
        at = field.find(name, at + 1);
    if (at == std::string::npos)
        return std::nullopt;
    size_t eq = field.find_first_not_of(" \t", at + name.size());
    if (eq == std::string::npos || field[eq] != '=')
        return std::nullopt;
    size_t end = field.find(';', eq);
    return field.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
}

constexpr unsigned long SampledNumbers = 1000;

// The form the expression gives for each n sampled, counted per form; false, with why, when
// the expression cannot be evaluated or gives a form beyond the count.
bool CountUses(const std::string& expression, std::vector<unsigned>& uses, std::string& why)
{
    for (unsigned long n = 0; n < SampledNumbers; ++n) {
        Evaluation e{expression};
        e.n = n;
        unsigned long form = Conditional(e);
        Blanks(e);
        if (e.failed || e.i != expression.size())
            return why = "invalid plural expression", false;
        if (e.dividedByZero)
            return why = "the plural expression can divide by zero", false;
        if (form >= uses.size())
            return why = "the plural expression gives form " + std::to_string(form) + " for n = " + std::to_string(n) +
                         ", but nplurals = " + std::to_string(uses.size()), false;
        ++uses[form];
    }
    return true;
}

} // namespace

std::optional<PluralForms> ReadPluralForms(const std::string& field, std::string& why)
{
    std::optional<std::string> count = Attribute(field, "nplurals"), expression = Attribute(field, "plural");
    if (!count || !expression)
        return why = std::string("the header's Plural-Forms lacks \"") + (count ? "plural=EXPRESSION" : "nplurals=INTEGER") + "\"", std::nullopt;
    PluralForms forms;
    forms.count = unsigned(std::strtoul(count->c_str(), nullptr, 10));
    if (forms.count == 0 || forms.count > 100)
        return why = "nplurals must be between 1 and 100", std::nullopt;
    std::vector<unsigned> uses(forms.count, 0);
    if (!CountUses(*expression, uses, why))
        return std::nullopt;
    for (unsigned use : uses)
        forms.severalValues.push_back(use > 1);
    return forms;
}

} // namespace vr::po
