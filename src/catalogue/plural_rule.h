// Plural rules as PO headers give them: "nplurals=N; plural=EXPRESSION;", where the expression
// is C over the number n (?:, ||, &&, == !=, < > <= >=, + -, * / %, !, n, numbers, parentheses).
// A rule is parsed once into a tree, flattened in postfix order, and evaluated from it without
// recursion. Arithmetic is unsigned and 64 bits wide on every build, so that every build of the
// library and of the tools gives one answer; a division by zero is flagged, not trapped.
// Standard C++ only: the library and the tools share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vr {

// Parentheses, '!' and '?:' nested deeper than this are refused: no real rule comes near, and
// it bounds the parser's recursion whatever the input.
constexpr unsigned PluralRuleMaxDepth = 64;

// The most forms a rule may have.
constexpr uint64_t PluralFormsMax = 100;

enum class PluralOp : uint8_t {
    Number, N, Not, Multiply, Divide, Modulo, Add, Subtract, Less, Greater, LessEqual, GreaterEqual,
    Equal, NotEqual, And, Or, Conditional
};

struct PluralNode {
    PluralOp op;
    uint64_t value = 0;  // of a Number
};

struct PluralRule {
    uint64_t forms = 0;               // nplurals
    std::vector<PluralNode> postfix;  // the expression's tree, every operand before its operator
};

// The rule of a Plural-Forms value; false, with why set, for a missing or bad nplurals (0, or
// more than PluralFormsMax), a syntax error or nesting deeper than PluralRuleMaxDepth.
bool ParsePluralRule(std::string_view field, PluralRule& rule, std::string& why);

struct PluralValue {
    uint64_t value = 0;
    bool dividedByZero = false;  // a division or remainder by zero on the way, where C would trap
};

// The expression's value for n, evaluated as C would: only the branch of ?: that is taken, the
// right side of && and || only when needed. scratch is reused between calls.
PluralValue EvaluatePluralRule(const PluralRule& rule, uint64_t n, std::vector<PluralValue>& scratch);

} // namespace vr
