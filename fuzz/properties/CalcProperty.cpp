#include <cmath>

#include "calc/QuickCalc.h"
#include "core/NumberRules.h"
#include "fuzz/properties/FuzzText.h"
#include "fuzz/properties/Properties.h"

namespace zabuki::fuzz {
namespace {

constexpr std::u16string_view kOperators = u"+-*/";

// What the calculator's rule gives for an expression: the failure, or the double result.
struct Expected {
  CalcFailure failure = CalcFailure::None;
  double result = 0;
};

Expected Evaluate(std::u16string_view expression) {
  const std::size_t at = expression.find_first_of(kOperators);
  if (at == std::u16string_view::npos) return {CalcFailure::CheckExpression};
  const std::u16string_view left = expression.substr(0, at);
  const std::u16string_view right = expression.substr(at + 1);
  if (right.find_first_of(kOperators) != std::u16string_view::npos)
    return {CalcFailure::TooManyOperators};
  if (left.empty() || right.empty()) return {CalcFailure::CheckExpression};
  // An operand that no double holds fails as a result beyond the range does.
  if (BeyondDoubleRange(left) || BeyondDoubleRange(right)) return {CalcFailure::NotFinite};
  const double a = ValueParse(left), b = ValueParse(right);
  double result = 0;
  switch (expression[at]) {
    case u'+':
      result = a + b;
      break;
    case u'-':
      result = a - b;
      break;
    case u'*':
      result = a * b;
      break;
    default:
      if (b == 0) return {CalcFailure::DivisionByZero};
      result = a / b;
      break;
  }
  // The operands are finite, so only an overflow of the operation leaves the double range.
  if (!std::isfinite(result)) return {CalcFailure::NotFinite};
  return {CalcFailure::None, result};
}

}  // namespace

Finding CheckQuickCalc(std::string_view bytes) {
  const std::u16string expression = TextFromBytes(bytes);
  const CalcResult got = QuickCalc(expression);
  const Expected expected = Evaluate(expression);
  const std::string what = "QuickCalc(\"" + Printable(expression) + "\")";
  if (got.failure != expected.failure)
    return what + " fails with " + std::to_string(static_cast<int>(got.failure)) +
           ", the rule gives " + std::to_string(static_cast<int>(expected.failure));
  if (!got.Ok()) {
    if (CalcFailureText(got.failure).empty()) return what + " fails without a message";
    if (!got.text.empty()) return what + " fails but leaves a text";
    return std::nullopt;
  }
  const double back = ValueParse(got.text);
  if (!std::isfinite(back) || back != ShownValue(expected.result))
    return what + " gives \"" + Printable(got.text) + "\", which reads " + Printable(back) +
           "; the shown result is " + Printable(ShownValue(expected.result));
  if (NumberText(back) != got.text)
    return what + " gives \"" + Printable(got.text) + "\", not a NumberText";
  return std::nullopt;
}

}  // namespace zabuki::fuzz
