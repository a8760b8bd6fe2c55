// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "calc/QuickCalc.h"

#include <cmath>

#include "core/NumberRules.h"

namespace zabuki {

namespace {

bool IsOperator(char16_t ch) { return ch == u'+' || ch == u'-' || ch == u'*' || ch == u'/'; }

}  // namespace

CalcResult QuickCalc(std::u16string_view expression) {
  char16_t op = 0;
  std::u16string left, right;
  // The first operator character splits the text; every other character, whatever it is,
  // belongs to an operand. A second operator ends the scan at once.
  for (char16_t ch : expression) {
    if (IsOperator(ch)) {
      if (op != 0) return {CalcFailure::TooManyOperators, {}};
      op = ch;
    } else {
      (op == 0 ? left : right).push_back(ch);
    }
  }
  if (op == 0 || left.empty() || right.empty()) return {CalcFailure::CheckExpression, {}};

  // ValueParse can only saturate an operand beyond the double range, and the total label's
  // overflow text would read 0: either would show a wrong number as if it were right.
  if (BeyondDoubleRange(left) || BeyondDoubleRange(right)) return {CalcFailure::NotFinite, {}};
  const double a = ValueParse(left);
  const double b = ValueParse(right);
  if (op == u'/' && b == 0) return {CalcFailure::DivisionByZero, {}};

  double result = 0;
  switch (op) {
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
      result = a / b;
      break;
  }
  if (!std::isfinite(result)) return {CalcFailure::NotFinite, {}};
  return {CalcFailure::None, NumberText(result)};
}

std::u16string_view CalcFailureText(CalcFailure failure) {
  switch (failure) {
    case CalcFailure::TooManyOperators:
      // A carriage return alone breaks the message box text into two lines.
      return u"演算子が二つ以上になるとややこしいので、\r一つだけにして下さい。";
    case CalcFailure::CheckExpression:
      return u"式を確認して下さい。";
    case CalcFailure::DivisionByZero:
      return u"０で割り算しちゃいけません。";
    case CalcFailure::NotFinite:
      return u"計算結果が大きすぎて表示できません。";
    case CalcFailure::None:
      break;
  }
  return {};
}

CalcKey CalcKeyRule(char16_t ch) {
  if ((ch >= u'0' && ch <= u'9') || ch == u'.' || IsOperator(ch) || ch == 8) return CalcKey::Insert;
  if (ch == 13) return CalcKey::Evaluate;
  return CalcKey::Refuse;
}

}  // namespace zabuki
