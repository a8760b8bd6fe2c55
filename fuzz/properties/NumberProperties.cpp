// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/NumberRules.h"
#include "fuzz/properties/FuzzText.h"
#include "fuzz/properties/Properties.h"

namespace zabuki::fuzz {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(const std::string& s, std::size_t i) {
  while (i < s.size() && Digit(s[i])) ++i;
  return i;
}

// The text as narrow characters, anything outside ASCII as DEL, which no number rule takes.
std::string Narrow(std::u16string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char16_t c : text) s.push_back(c < 0x7F ? static_cast<char>(c) : '\x7F');
  return s;
}

// ValueParse read the plain way: drop blanks, tabs and line feeds, take the longest prefix of
// sign? (digits [. digits] | . digits) [e sign? digits] and hand it to strtod. A number beyond
// the double range stands at the largest double.
double ReferenceValueParse(std::u16string_view text) {
  std::string s;
  for (char c : Narrow(text))
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t intEnd = SkipDigits(s, i);
  bool anyDigit = intEnd > i;
  i = intEnd;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fracEnd = SkipDigits(s, i + 1);
    if (anyDigit || fracEnd > i + 1) {
      anyDigit = true;
      i = fracEnd;
    }
  }
  if (!anyDigit) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (const std::size_t expEnd = SkipDigits(s, j); expEnd > j) i = expEnd;
  }
  const double value = std::strtod(s.substr(0, i).c_str(), nullptr);
  return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

// CoerceNumber read the plain way: blanks and tabs at either end, then exactly
// sign? digits (, digits)* [. digits] [e sign? digits] with a digit somewhere before the exponent,
// or nothing when the text is anything else or the number lies beyond the single range.
std::optional<float> ReferenceCoerceNumber(std::u16string_view text) {
  std::string s = Narrow(text);
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
  std::string number;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') number.push_back(s[i++]);
  bool anyDigit = false;
  for (;;) {
    const std::size_t end = SkipDigits(s, i);
    if (end == i) break;
    anyDigit = true;
    number += s.substr(i, end - i);
    i = end;
    if (i + 1 < s.size() && s[i] == ',' && Digit(s[i + 1])) ++i;
  }
  if (i < s.size() && s[i] == '.') {
    const std::size_t end = SkipDigits(s, i + 1);
    anyDigit = anyDigit || end > i + 1;
    number += s.substr(i, end - i);
    i = end;
  }
  if (!anyDigit) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t end = SkipDigits(s, j);
    if (end == j) return std::nullopt;
    number += s.substr(i, end - i);
    i = end;
  }
  if (i != s.size()) return std::nullopt;
  const double value = std::strtod(number.c_str(), nullptr);
  if (!(std::fabs(value) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(value);
}

std::string Show(std::optional<float> value) {
  return value ? Printable(static_cast<double>(*value)) : "failure";
}

bool AllDigits(const std::string& s) {
  return s.find_first_not_of("0123456789") == std::string::npos;
}

// NumberText of a finite double: at most 15 significant digits, no trailing zeros after a point,
// plain or one digit, an optional fraction and a signed exponent of at least two digits.
bool WellFormed(const std::u16string& text) {
  const std::string s = Narrow(text);
  const std::size_t begin = s.starts_with('-') ? 1 : 0;
  const std::size_t exp = s.find('E');
  const std::string mantissa =
      s.substr(begin, exp == std::string::npos ? std::string::npos : exp - begin);
  const std::size_t point = mantissa.find('.');
  const std::string whole = mantissa.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
  if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction)) return false;
  if (point != std::string::npos && (fraction.empty() || fraction.back() == '0')) return false;
  if (whole.size() > 1 && whole[0] == '0') return false;
  const std::string digits = whole + fraction;
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant != std::string::npos && digits.size() - significant > 15) return false;
  if (exp == std::string::npos) return true;
  const std::string e = s.substr(exp + 1);
  return whole.size() == 1 && whole != "0" && e.size() >= 3 && (e[0] == '+' || e[0] == '-') &&
         AllDigits(e.substr(1));
}

}  // namespace

Finding CheckValueParse(std::string_view bytes) {
  const std::u16string text = TextFromBytes(bytes);
  const double value = ValueParse(text);
  if (!std::isfinite(value))
    return "ValueParse(\"" + Printable(text) + "\") is " + Printable(value);
  if (const double expected = ReferenceValueParse(text); value != expected)
    return "ValueParse(\"" + Printable(text) + "\") is " + Printable(value) +
           ", the pattern reads " + Printable(expected);

  const auto v = DoubleFromBytes(bytes);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  const std::u16string shownText = NumberText(*v);
  const double shown = ShownValue(*v);
  if (!WellFormed(shownText))
    return "NumberText(" + Printable(*v) + ") is \"" + Printable(shownText) + "\"";
  if (ValueParse(shownText) != shown)
    return "ValueParse(NumberText(" + Printable(*v) + ")) is not its ShownValue";
  // The 15-digit text of the value, read by the C library.
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.14e", *v);
  double expected = std::strtod(digits, nullptr);
  if (std::isinf(expected)) expected = std::copysign(DBL_MAX, expected);
  if (shown != expected)
    return "ShownValue(" + Printable(*v) + ") is " + Printable(shown) + ", its 15 digits read " +
           Printable(expected);
  if (NumberText(shown) != shownText)
    return "NumberText(ShownValue(" + Printable(*v) + ")) differs from NumberText of the value";
  if (ShownValue(shown) != shown) return "ShownValue(ShownValue(" + Printable(*v) + ")) moved";
  if (ValueParse(FileNumberText(*v)) != shown)
    return "ValueParse(FileNumberText(" + Printable(*v) + ")) is not its ShownValue";
  return std::nullopt;
}

Finding CheckCoerceNumber(std::string_view bytes) {
  const std::u16string text = TextFromBytes(bytes);
  const std::optional<float> value = CoerceNumber(text);
  if (value && !std::isfinite(*value))
    return "CoerceNumber(\"" + Printable(text) + "\") is " + Show(value);
  if (const auto expected = ReferenceCoerceNumber(text);
      value.has_value() != expected.has_value() || (value && *value != *expected))
    return "CoerceNumber(\"" + Printable(text) + "\") is " + Show(value) + ", the pattern reads " +
           Show(expected);

  // A window measure written to a sheet file comes back to the same shown single.
  const auto f = FloatFromBytes(bytes);
  if (!f || !std::isfinite(*f)) return std::nullopt;
  for (const std::u16string& written : {FileNumberText(*f), NumberText(*f)}) {
    const auto back = CoerceNumber(written);
    if (!back) return "CoerceNumber refuses \"" + Printable(written) + "\"";
    if (NumberText(*back) != NumberText(*f))
      return "\"" + Printable(written) + "\" comes back as \"" + Printable(NumberText(*back)) +
             "\"";
  }
  return std::nullopt;
}

}  // namespace zabuki::fuzz
