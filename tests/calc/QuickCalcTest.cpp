// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "calc/QuickCalc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/Utf.h"

namespace zabuki {
namespace {

struct CalcCase {
  std::u16string_view expression;
  CalcFailure failure;
  std::u16string_view text;  // the result text when failure is None
};

const char* FailureName(CalcFailure failure) {
  switch (failure) {
    case CalcFailure::None:
      return "None";
    case CalcFailure::TooManyOperators:
      return "TooManyOperators";
    case CalcFailure::CheckExpression:
      return "CheckExpression";
    case CalcFailure::DivisionByZero:
      return "DivisionByZero";
    case CalcFailure::NotFinite:
      return "NotFinite";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const CalcCase& c) {
  return os << '"' << ToUtf8(c.expression) << '"';
}

class QuickCalcTest : public ::testing::TestWithParam<CalcCase> {};

TEST_P(QuickCalcTest, EvaluatesOrFails) {
  const CalcCase& c = GetParam();
  const CalcResult result = QuickCalc(c.expression);
  EXPECT_STREQ(FailureName(result.failure), FailureName(c.failure));
  EXPECT_EQ(result.Ok(), c.failure == CalcFailure::None);
  EXPECT_EQ(ToUtf8(result.text), ToUtf8(c.text));
}

constexpr CalcFailure kOk = CalcFailure::None;
const std::u16string kTinyTimesOne = u"0." + std::u16string(400, u'0') + u"1*1";

INSTANTIATE_TEST_SUITE_P(
    Results, QuickCalcTest,
    ::testing::Values(CalcCase{u"12+30", kOk, u"42"}, CalcCase{u"10/4", kOk, u"2.5"},
                      CalcCase{u"0/5", kOk, u"0"}, CalcCase{u"7-10", kOk, u"-3"},
                      CalcCase{u"6*7", kOk, u"42"}, CalcCase{u"0.1+0.2", kOk, u"0.3"},
                      CalcCase{u"1/3", kOk, u"0.333333333333333"},
                      // Operands are the leading numbers of their texts, whatever else they hold.
                      CalcCase{u"1.5.2*2", kOk, u"3"}, CalcCase{u" 12 + 30 ", kOk, u"42"},
                      CalcCase{u"abc+1", kOk, u"1"}, CalcCase{u"150+50", kOk, u"200"},
                      CalcCase{u"1e308*1", kOk, u"1E+308"}));

INSTANTIATE_TEST_SUITE_P(
    CheckExpression, QuickCalcTest,
    ::testing::Values(CalcCase{u"", CalcFailure::CheckExpression, u""},
                      CalcCase{u"5", CalcFailure::CheckExpression, u""},
                      CalcCase{u"5+", CalcFailure::CheckExpression, u""},
                      CalcCase{u"+5", CalcFailure::CheckExpression, u""},
                      // A leading minus is the operator, leaving the left operand empty.
                      CalcCase{u"-5", CalcFailure::CheckExpression, u""}));

INSTANTIATE_TEST_SUITE_P(
    TooManyOperators, QuickCalcTest,
    ::testing::Values(CalcCase{u"-3*2", CalcFailure::TooManyOperators, u""},
                      CalcCase{u"2*-3", CalcFailure::TooManyOperators, u""},
                      CalcCase{u"1+2+3", CalcFailure::TooManyOperators, u""},
                      CalcCase{u"++", CalcFailure::TooManyOperators, u""},
                      // The scan stops at the second operator before any other check.
                      CalcCase{u"8/0+1", CalcFailure::TooManyOperators, u""},
                      // The exponent sign of a pasted number counts as an operator.
                      CalcCase{u"1.5E+20*2", CalcFailure::TooManyOperators, u""}));

INSTANTIATE_TEST_SUITE_P(DivisionByZero, QuickCalcTest,
                         ::testing::Values(CalcCase{u"8/0", CalcFailure::DivisionByZero, u""},
                                           CalcCase{u"8/0.0", CalcFailure::DivisionByZero, u""},
                                           CalcCase{u"8/.", CalcFailure::DivisionByZero, u""},
                                           CalcCase{u"8/x", CalcFailure::DivisionByZero, u""},
                                           CalcCase{u"0/8", kOk, u"0"}));

INSTANTIATE_TEST_SUITE_P(
    NotFinite, QuickCalcTest,
    ::testing::Values(CalcCase{u"1e308*10", CalcFailure::NotFinite, u""},
                      CalcCase{u"1e308+1e308", CalcFailure::NotFinite, u""},
                      CalcCase{u"1e300/0.0000000001", CalcFailure::NotFinite, u""},
                      // An operand beyond the double range is refused like a result beyond it,
                      // whatever the operation would make of the largest double.
                      CalcCase{u"1e400*2", CalcFailure::NotFinite, u""},
                      CalcCase{u"1e400+0", CalcFailure::NotFinite, u""},
                      CalcCase{u"0+1e400", CalcFailure::NotFinite, u""},
                      CalcCase{u"1/1e400", CalcFailure::NotFinite, u""},
                      CalcCase{u"1e400/0", CalcFailure::NotFinite, u""},
                      // The total label's text for a total beyond the range, pasted by 合計.
                      CalcCase{u"オーバーフロー*2", CalcFailure::NotFinite, u""},
                      CalcCase{u"2*オーバーフロー", CalcFailure::NotFinite, u""},
                      // The largest double as the display shows it still reads as that double,
                      // and a number too small for a double reads 0.
                      CalcCase{u"1.79769313486232E308/1", kOk, u"1.79769313486232E+308"},
                      CalcCase{kTinyTimesOne, kOk, u"0"}));

TEST(CalcFailureTextTest, GivesTheMessageOfEveryFailure) {
  EXPECT_TRUE(CalcFailureText(CalcFailure::None).empty());
  EXPECT_EQ(ToUtf8(CalcFailureText(CalcFailure::CheckExpression)), "式を確認して下さい。");
  EXPECT_EQ(ToUtf8(CalcFailureText(CalcFailure::DivisionByZero)),
            "\xEF\xBC\x90で割り算しちゃいけません。");  // full-width zero U+FF10
  EXPECT_EQ(ToUtf8(CalcFailureText(CalcFailure::NotFinite)),
            "計算結果が大きすぎて表示できません。");
  EXPECT_EQ(ToUtf8(kCalcFailureTitle), "計算できません");
}

TEST(CalcFailureTextTest, TooManyOperatorsBreaksWithACarriageReturnOnly) {
  const std::u16string_view text = CalcFailureText(CalcFailure::TooManyOperators);
  EXPECT_EQ(ToUtf8(text), "演算子が二つ以上になるとややこしいので、\x0D一つだけにして下さい。");
  EXPECT_EQ(text.find(u'\n'), std::u16string_view::npos);
}

TEST(CalcKeyRuleTest, AdmitsOnlyTheExpressionKeysAndEnter) {
  const std::u16string_view admitted = u"0123456789.-+*/\b";
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const auto ch = static_cast<char16_t>(code);
    const CalcKey expected = admitted.find(ch) != std::u16string_view::npos ? CalcKey::Insert
                             : ch == 13                                     ? CalcKey::Evaluate
                                                                            : CalcKey::Refuse;
    ASSERT_EQ(CalcKeyRule(ch), expected) << "character code " << code;
  }
}

}  // namespace
}  // namespace zabuki
