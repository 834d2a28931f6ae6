// Invariant: the parser reads each character once, recursing only for parentheses, '!' and the
// branches of '?:', each counted against PluralRuleMaxDepth; chains of binary operators are
// loops. The postfix vector holds one node per operand and operator, so evaluation takes one
// step per node and a stack no deeper than the vector. Lazy C evaluation is had by computing
// both sides and keeping the flag of division by zero only of the side C would evaluate.
#include "plural_rule.h"

#include <cassert>
#include <cctype>

namespace vr {

namespace {

struct Parser {
    std::string_view s;
    size_t i = 0;
    unsigned depth = 0;
    std::vector<PluralNode>& out;
    std::string error;

    bool Fail(const std::string& what)
    {
        if (error.empty())
            error = what;
        return false;
    }
};

void Blanks(Parser& p)
{
    while (p.i < p.s.size() && std::isspace(static_cast<unsigned char>(p.s[p.i])))
        ++p.i;
}

// Takes op at the position; "<" does not take the start of "<=", nor "!" that of "!=".
bool Accept(Parser& p, std::string_view op)
{
    Blanks(p);
    if (p.s.substr(p.i, op.size()) != op)
        return false;
    bool longer = op.size() == 1 && p.i + 1 < p.s.size() && p.s[p.i + 1] == '=' &&
                  (op == "<" || op == ">" || op == "!");
    if (longer)
        return false;
    p.i += op.size();
    return true;
}

bool Conditional(Parser& p);

// Entering a nested level; false beyond the limit.
bool Deeper(Parser& p)
{
    if (++p.depth > PluralRuleMaxDepth)
        return p.Fail("the plural expression nests deeper than " + std::to_string(PluralRuleMaxDepth) + " levels");
    return true;
}

bool Number(Parser& p)
{
    uint64_t v = 0;
    for (; p.i < p.s.size() && std::isdigit(static_cast<unsigned char>(p.s[p.i])); ++p.i)
        v = v * 10 + uint64_t(p.s[p.i] - '0');  // wraps as msgfmt's unsigned long does
    p.out.push_back({PluralOp::Number, v});
    return true;
}

bool Primary(Parser& p)
{
    if (Accept(p, "(")) {
        bool ok = Deeper(p) && Conditional(p) && (Accept(p, ")") || p.Fail("invalid plural expression: ')' expected"));
        --p.depth;
        return ok;
    }
    if (Accept(p, "n"))
        return p.out.push_back({PluralOp::N}), true;
    Blanks(p);
    if (p.i < p.s.size() && std::isdigit(static_cast<unsigned char>(p.s[p.i])))
        return Number(p);
    return p.Fail("invalid plural expression");
}

bool Unary(Parser& p)
{
    if (!Accept(p, "!"))
        return Primary(p);
    bool ok = Deeper(p) && Unary(p);
    --p.depth;
    return ok && (p.out.push_back({PluralOp::Not}), true);
}

struct Level {
    bool (*operand)(Parser&);
    std::vector<std::pair<std::string_view, PluralOp>> operators;  // longer spellings first
};

// One level of left-associative binary operators, as a loop.
bool Binary(Parser& p, const Level& level)
{
    if (!level.operand(p))
        return false;
    for (;;) {
        const std::pair<std::string_view, PluralOp>* found = nullptr;
        for (const auto& op : level.operators)
            if (!found && Accept(p, op.first))
                found = &op;
        if (!found)
            return true;
        if (!level.operand(p))
            return false;
        p.out.push_back({found->second});
    }
}

bool Multiplicative(Parser& p)
{
    static const Level level{Unary, {{"*", PluralOp::Multiply}, {"/", PluralOp::Divide}, {"%", PluralOp::Modulo}}};
    return Binary(p, level);
}

bool Additive(Parser& p)
{
    static const Level level{Multiplicative, {{"+", PluralOp::Add}, {"-", PluralOp::Subtract}}};
    return Binary(p, level);
}

bool Relational(Parser& p)
{
    static const Level level{Additive, {{"<=", PluralOp::LessEqual}, {">=", PluralOp::GreaterEqual},
                                        {"<", PluralOp::Less}, {">", PluralOp::Greater}}};
    return Binary(p, level);
}

bool Equality(Parser& p)
{
    static const Level level{Relational, {{"==", PluralOp::Equal}, {"!=", PluralOp::NotEqual}}};
    return Binary(p, level);
}

bool And(Parser& p)
{
    static const Level level{Equality, {{"&&", PluralOp::And}}};
    return Binary(p, level);
}

bool Or(Parser& p)
{
    static const Level level{And, {{"||", PluralOp::Or}}};
    return Binary(p, level);
}

bool Conditional(Parser& p)
{
    if (!Or(p))
        return false;
    if (!Accept(p, "?"))
        return true;
    bool ok = Deeper(p) && Conditional(p) && (Accept(p, ":") || p.Fail("invalid plural expression: ':' expected")) &&
              Conditional(p);
    --p.depth;
    return ok && (p.out.push_back({PluralOp::Conditional}), true);
}

// The text after "name=" up to the next ';' (or the end), where name stands as a word.
bool Attribute(std::string_view field, std::string_view name, std::string_view& value)
{
    size_t at = field.find(name);
    while (at != std::string_view::npos && at > 0 && std::isalnum(static_cast<unsigned char>(field[at - 1])))
        at = field.find(name, at + 1);
    if (at == std::string_view::npos)
        return false;
    size_t eq = field.find_first_not_of(" \t", at + name.size());
    if (eq == std::string_view::npos || field[eq] != '=')
        return false;
    size_t end = field.find(';', eq);
    value = field.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1);
    return true;
}

// nplurals as a decimal number, saturated so that no width of unsigned long wraps it.
bool Forms(std::string_view text, uint64_t& forms)
{
    size_t i = text.find_first_not_of(" \t");
    forms = 0;
    if (i == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        forms = forms > PluralFormsMax ? forms : forms * 10 + uint64_t(text[i] - '0');
    return text.find_first_not_of(" \t", i) == std::string_view::npos && forms >= 1 && forms <= PluralFormsMax;
}

} // namespace

bool ParsePluralRule(std::string_view field, PluralRule& rule, std::string& why)
{
    std::string_view count, expression;
    bool hasCount = Attribute(field, "nplurals", count), hasExpression = Attribute(field, "plural", expression);
    if (!hasCount || !hasExpression)
        return why = std::string("the header's Plural-Forms lacks \"") +
                     (hasCount ? "plural=EXPRESSION" : "nplurals=INTEGER") + "\"", false;
    if (!Forms(count, rule.forms))
        return why = "nplurals must be a number from 1 to " + std::to_string(PluralFormsMax), false;
    rule.postfix.clear();
    Parser p{expression, 0, 0, rule.postfix, ""};
    bool ok = Conditional(p);
    Blanks(p);
    if (ok && p.i != expression.size())
        ok = p.Fail("invalid plural expression");
    return ok || (why = p.error, false);
}

namespace {

PluralValue Pop(std::vector<PluralValue>& stack)
{
    assert(!stack.empty());
    PluralValue v = stack.back();
    stack.pop_back();
    return v;
}

PluralValue Arithmetic(PluralOp op, PluralValue l, PluralValue r)
{
    bool byZero = (op == PluralOp::Divide || op == PluralOp::Modulo) && r.value == 0;
    uint64_t a = l.value, b = r.value, v = 0;
    switch (op) {
    case PluralOp::Multiply: v = a * b; break;
    case PluralOp::Divide: v = byZero ? 0 : a / b; break;
    case PluralOp::Modulo: v = byZero ? 0 : a % b; break;
    case PluralOp::Add: v = a + b; break;
    case PluralOp::Subtract: v = a - b; break;
    case PluralOp::Less: v = a < b; break;
    case PluralOp::Greater: v = a > b; break;
    case PluralOp::LessEqual: v = a <= b; break;
    case PluralOp::GreaterEqual: v = a >= b; break;
    case PluralOp::Equal: v = a == b; break;
    case PluralOp::NotEqual: v = a != b; break;
    default: assert(false);
    }
    return {v, l.dividedByZero || r.dividedByZero || byZero};
}

// && and || keep the right side's flag only when C would evaluate it.
PluralValue Logical(PluralOp op, PluralValue l, PluralValue r)
{
    bool needsRight = op == PluralOp::And ? l.value != 0 : l.value == 0;
    uint64_t v = op == PluralOp::And ? (l.value && r.value) : (l.value || r.value);
    return {v, l.dividedByZero || (needsRight && r.dividedByZero)};
}

void Step(const PluralNode& node, uint64_t n, std::vector<PluralValue>& stack)
{
    if (node.op == PluralOp::Number || node.op == PluralOp::N)
        return stack.push_back({node.op == PluralOp::N ? n : node.value, false});
    if (node.op == PluralOp::Not) {
        PluralValue v = Pop(stack);
        return stack.push_back({v.value == 0, v.dividedByZero});
    }
    if (node.op == PluralOp::Conditional) {
        PluralValue no = Pop(stack), yes = Pop(stack), condition = Pop(stack);
        PluralValue taken = condition.value ? yes : no;
        return stack.push_back({taken.value, condition.dividedByZero || taken.dividedByZero});
    }
    PluralValue r = Pop(stack), l = Pop(stack);
    stack.push_back(node.op == PluralOp::And || node.op == PluralOp::Or ? Logical(node.op, l, r)
                                                                         : Arithmetic(node.op, l, r));
}

} // namespace

PluralValue EvaluatePluralRule(const PluralRule& rule, uint64_t n, std::vector<PluralValue>& scratch)
{
    scratch.clear();
    for (const PluralNode& node : rule.postfix)
        Step(node, n, scratch);
    assert(scratch.size() == 1);
    return scratch.empty() ? PluralValue{} : scratch.back();
}

} // namespace vr
