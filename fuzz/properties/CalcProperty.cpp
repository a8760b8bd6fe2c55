// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <cmath>
#include <string>

#include "calc/QuickCalc.h"
#include "core/NumberRules.h"
#include "fuzz/properties/FuzzText.h"
#include "fuzz/properties/Properties.h"

namespace zabuki::fuzz {
namespace {

constexpr std::u16string_view kOperators = u"+-*/";

std::string Shown(const std::u16string& expression, const CalcResult& r) {
  return "QuickCalc(\"" + Printable(expression) + "\") = " +
         (r.Ok() ? "\"" + Printable(r.text) + "\""
                 : "failure " + std::to_string(static_cast<int>(r.failure)));
}

bool Same(const CalcResult& x, const CalcResult& y) {
  return x.failure == y.failure && x.text == y.text;
}

// Whatever the expression: a number text the display reads back as it is, or a failure with its
// message and no text.
Finding WellFormed(const std::u16string& expression, const CalcResult& r) {
  if (!r.Ok()) {
    if (CalcFailureText(r.failure).empty()) return Shown(expression, r) + ", without a message";
    if (!r.text.empty()) return Shown(expression, r) + ", but leaves a text";
    return std::nullopt;
  }
  const double back = ValueParse(r.text);
  if (!std::isfinite(back) || NumberText(back) != r.text)
    return Shown(expression, r) + ", which is not a number text of its own reading";
  return std::nullopt;
}

// Two expressions that must give the same: the same result text, or the same failure.
Finding Equal(const std::u16string& x, const std::u16string& y, const char* rule) {
  const CalcResult rx = QuickCalc(x), ry = QuickCalc(y);
  if (Same(rx, ry)) return std::nullopt;
  return std::string(rule) + ": " + Shown(x, rx) + " but " + Shown(y, ry);
}

Finding Fails(const std::u16string& expression, CalcFailure failure, const char* rule) {
  const CalcResult r = QuickCalc(expression);
  if (r.failure == failure && !CalcFailureText(r.failure).empty()) return std::nullopt;
  return std::string(rule) + ": " + Shown(expression, r);
}

}  // namespace

// Properties any correct calculator has, checked on the fuzz text itself and on expressions made
// of two operands taken from it; none of them computes the result a second way.
Finding CheckQuickCalc(std::string_view bytes) {
  const std::u16string text = TextFromBytes(bytes);
  if (auto found = WellFormed(text, QuickCalc(text))) return found;

  // Two operands: the text without its operators, cut in two.
  std::u16string operands;
  for (char16_t ch : text)
    if (kOperators.find(ch) == std::u16string_view::npos) operands.push_back(ch);
  const std::u16string a = operands.substr(0, operands.size() / 2);
  const std::u16string b = operands.substr(operands.size() / 2);
  if (a.empty() || b.empty()) return std::nullopt;

  // Not one operator, or an operand missing: the expression is not one operation.
  const struct {
    std::u16string expression;
    CalcFailure failure;
  } wrong[] = {
      {a, CalcFailure::CheckExpression},
      {a + u"+", CalcFailure::CheckExpression},
      {u"*" + b, CalcFailure::CheckExpression},
      {a + u"+" + b + u"-" + a, CalcFailure::TooManyOperators},
      {a + u"//" + b, CalcFailure::TooManyOperators},
  };
  for (const auto& c : wrong)
    if (auto found = Fails(c.expression, c.failure, "one operation of two operands")) return found;

  if (auto found = Equal(a + u"+" + b, b + u"+" + a, "a+b = b+a")) return found;
  if (auto found = Equal(a + u"*" + b, b + u"*" + a, "a*b = b*a")) return found;
  if (auto found = Equal(a + u"*1", a + u"+0", "a*1 = a+0")) return found;
  if (auto found = Equal(a + u"/1", a + u"-0", "a/1 = a-0")) return found;
  if (auto found = Equal(a + u"*1", a + u"/1", "a*1 = a/1")) return found;

  // Where a reads as a number: a-a is zero, a/0 fails as a division by zero, and so does it for
  // every way of writing zero.
  if (QuickCalc(a + u"*1").Ok()) {
    if (auto found = Equal(a + u"-" + a, u"0+0", "a-a = 0")) return found;
    for (const char16_t* zero : {u"0", u"0.0", u"000"})
      if (auto found = Fails(a + u"/" + zero, CalcFailure::DivisionByZero, "a/0")) return found;
  }
  // a-b and b-a read as each other's negation.
  const CalcResult ab = QuickCalc(a + u"-" + b), ba = QuickCalc(b + u"-" + a);
  if (ab.Ok() != ba.Ok() || (ab.Ok() && ValueParse(ab.text) != -ValueParse(ba.text)))
    return "a-b = -(b-a): " + Shown(a + u"-" + b, ab) + " but " + Shown(b + u"-" + a, ba);
  return std::nullopt;
}

}  // namespace zabuki::fuzz
