// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The one-operation calculator: left operand, one of + - * /, right operand, all in one text.

#include <optional>
#include <string>
#include <string_view>

namespace zabuki {

enum class CalcFailure { None, TooManyOperators, CheckExpression, DivisionByZero, NotFinite };

struct CalcResult {
  CalcFailure failure = CalcFailure::None;
  std::u16string text;  // the result text when failure is None
  bool Ok() const { return failure == CalcFailure::None; }
};

inline constexpr std::u16string_view kCalcFailureTitle = u"計算できません";

CalcResult QuickCalc(std::u16string_view expression);

// The message box text of a failure (empty for None).
std::u16string_view CalcFailureText(CalcFailure failure);

// What a typed character does to the display.
enum class CalcKey { Insert, Evaluate, Refuse };
CalcKey CalcKeyRule(char16_t ch);

}  // namespace zabuki
