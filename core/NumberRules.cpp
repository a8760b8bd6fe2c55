// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/NumberRules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/CodePage.h"
#include "core/Utf.h"

namespace zabuki {

namespace {

bool IsSkipped(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The significant digits of an ASCII decimal text, without trailing zeros (empty for zero), and
// the power of ten of the first of them.
struct Significand {
  std::string digits;
  long long exponent = 0;
};

Significand SignificandOf(const std::string& number) {
  std::size_t begin = (!number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
  std::size_t expAt = number.find_first_of("eE", begin);
  std::string_view mantissa(number.data() + begin,
                            (expAt == std::string::npos ? number.size() : expAt) - begin);
  std::size_t pointAt = mantissa.find('.');
  long long integerDigits =
      static_cast<long long>(pointAt == std::string_view::npos ? mantissa.size() : pointAt);
  Significand s;
  long long digitIndex = 0;
  for (char c : mantissa) {
    if (c == '.') continue;
    if (s.digits.empty() && c == '0') {
      ++digitIndex;
      continue;
    }
    if (s.digits.empty()) s.exponent = integerDigits - 1 - digitIndex;
    s.digits.push_back(c);
  }
  while (!s.digits.empty() && s.digits.back() == '0') s.digits.pop_back();
  if (expAt != std::string::npos) {
    long long exponent = 0;
    std::size_t j = expAt + 1;
    bool expNegative = j < number.size() && number[j] == '-';
    if (j < number.size() && (number[j] == '-' || number[j] == '+')) ++j;
    for (; j < number.size(); ++j) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[j] - '0');
    }
    s.exponent += expNegative ? -exponent : exponent;
  }
  return s;
}

// Converts an ASCII decimal text that from_chars rejected as out of range: overflow saturates,
// underflow gives zero.
double OutOfRange(const std::string& number) {
  const bool negative = !number.empty() && number[0] == '-';
  const Significand s = SignificandOf(number);
  if (s.digits.empty() || s.exponent < 0) return negative ? -0.0 : 0.0;
  const double max = std::numeric_limits<double>::max();
  return negative ? -max : max;
}

double ParseAscii(const std::string& number) {
  double result = 0;
  const char* first = number.data();
  const char* last = first + number.size();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  auto [ptr, ec] = std::from_chars(first, last, result, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return OutOfRange(number);
  if (ec != std::errc()) return 0;
  return result;
}

// Digits, exponent and sign of a value rounded to `digits` significant digits.
struct Decimal {
  bool negative = false;
  char digits[32];  // significant digits without trailing zeros, at least one
  int count = 0;
  int exponent = 0;  // power of ten of the first digit
};

// Reads to_chars' scientific form "-d.ddde+XX".
Decimal ParseScientific(const char* p, const char* end) {
  Decimal d;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  d.exponent = exponent;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

Decimal Round(double value, int digits) {
  char buffer[64];
  // The shortest text that reads back as the value comes first, because it is fast. When it
  // has at most `digits` digits it is the rounded value too: the value lies within half a unit
  // in the last place of it, and up to 15 digits half a step of the decimals is wider than that
  // (not below the normal range, where the unit in the last place grows).
  if (digits <= 15 && std::fabs(value) >= std::numeric_limits<double>::min()) {
    auto [shortEnd, shortEc] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)shortEc;  // 64 bytes hold any double
    Decimal shortest = ParseScientific(buffer, shortEnd);
    if (shortest.count <= digits) return shortest;
  }
  // to_chars rounds exactly to nearest, like printf's %.*e, and much faster.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, digits - 1);
  (void)ec;  // 64 bytes hold any double at 15 digits
  return ParseScientific(buffer, end);
}

// Built in place, without a text on the heap until the result: the grid formats every number
// of the sheet after each sort.
std::u16string Format(double value, int digits) {
  if (std::isnan(value)) return u"非数";
  if (std::isinf(value)) return (value < 0 ? u"-" : u"") + std::u16string(kOverflowText);
  if (value == 0) return u"0";
  const Decimal d = Round(value, digits);
  char16_t out[80];
  int n = 0;
  auto put = [&out, &n](char c) { out[n++] = static_cast<char16_t>(c); };
  auto putDigits = [&d, &put](int from, int to) {
    for (int i = from; i < to; ++i) put(d.digits[i]);
  };
  if (d.negative) put('-');
  // Exponent form from 10^digits upward, and for magnitudes below 10^-4.
  if (d.exponent >= digits || d.exponent < -4) {
    put(d.digits[0]);
    if (d.count > 1) {
      put('.');
      putDigits(1, d.count);
    }
    const int e = std::abs(d.exponent);  // at least two digits
    put('E');
    put(d.exponent < 0 ? '-' : '+');
    if (e >= 100) put(static_cast<char>('0' + e / 100));
    put(static_cast<char>('0' + e / 10 % 10));
    put(static_cast<char>('0' + e % 10));
  } else if (d.exponent < 0) {
    put('0');
    put('.');
    for (int i = 0; i < -d.exponent - 1; ++i) put('0');
    putDigits(0, d.count);
  } else {
    const int integerDigits = d.exponent + 1;
    if (d.count <= integerDigits) {
      putDigits(0, d.count);
      for (int i = d.count; i < integerDigits; ++i) put('0');
    } else {
      putDigits(0, integerDigits);
      put('.');
      putDigits(integerDigits, d.count);
    }
  }
  return std::u16string(out, static_cast<std::size_t>(n));
}

// Bytes one character takes in code page 932; one for a character it lacks (stored as "?").
// Measured on the converter's own output: it writes a few characters as the one-byte code of a
// twin ("¥" as the backslash, "‾" as "~").
int EncodedWidth(char32_t codePoint) {
  if (codePoint >= 0x10000) return 1;  // code page 932 holds nothing beyond the BMP
  // 0 unknown, otherwise the width; filled as characters are asked for.
  thread_local std::vector<unsigned char> known(0x10000, 0);
  unsigned char& width = known[codePoint];
  if (width == 0) {
    const char16_t unit = static_cast<char16_t>(codePoint);
    const auto bytes = cp932::Encode(std::u16string_view(&unit, 1));
    width = bytes ? static_cast<unsigned char>(bytes->size()) : 1;
  }
  return width;
}

std::u16string WithSignPlace(std::u16string text) {
  if (text.empty() || text[0] != u'-') text.insert(text.begin(), u' ');
  text.push_back(u' ');
  return text;
}

// The leading number of a text as an ASCII decimal that from_chars takes: sign? digits [.] digits
// [e sign? digits], blanks skipped; empty when the text has none.
std::string LeadingNumber(std::u16string_view text) {
  enum class Step { Sign, Mantissa, ExponentSign, ExponentDigits } step = Step::Sign;
  std::string number;
  bool point = false, anyDigit = false;
  std::size_t mantissaEnd = 0;
  for (char16_t c : text) {
    if (IsSkipped(c)) continue;
    if (step == Step::Sign) {
      step = Step::Mantissa;
      if (c == u'+' || c == u'-') {
        number.push_back(static_cast<char>(c));
        continue;
      }
    }
    if (step == Step::Mantissa) {
      if (IsDigit(c)) {
        number.push_back(static_cast<char>(c));
        anyDigit = true;
        continue;
      }
      if (c == u'.' && !point) {
        point = true;
        number.push_back('.');
        continue;
      }
      if ((c == u'e' || c == u'E') && anyDigit) {
        mantissaEnd = number.size();
        number.push_back('e');
        step = Step::ExponentSign;
        continue;
      }
      break;
    }
    if (step == Step::ExponentSign) {
      step = Step::ExponentDigits;
      if (c == u'+' || c == u'-') {
        number.push_back(static_cast<char>(c));
        continue;
      }
    }
    if (IsDigit(c)) {  // exponent digits
      number.push_back(static_cast<char>(c));
      continue;
    }
    break;
  }
  if (!anyDigit) return {};
  // An exponent mark without digits is not part of the number.
  if (step == Step::ExponentSign || step == Step::ExponentDigits) {
    char lastChar = number.back();
    if (lastChar == 'e' || lastChar == '+' || lastChar == '-') number.resize(mantissaEnd);
  }
  if (number.back() == '.') number.pop_back();
  if (std::size_t e = number.find('e'); e != std::string::npos && number[e - 1] == '.') {
    number.erase(e - 1, 1);
  }
  if (number == "-" || number == "+" || number.empty()) return {};
  if (number[0] == '.' || ((number[0] == '-' || number[0] == '+') && number[1] == '.')) {
    number.insert(number.begin() + (number[0] == '.' ? 0 : 1), '0');
  }
  return number;
}

}  // namespace

double ValueParse(std::u16string_view text) {
  const std::string number = LeadingNumber(text);
  return number.empty() ? 0 : ParseAscii(number);
}

bool BeyondDoubleRange(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSkipped(text[i])) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  while (i < text.size() && IsSkipped(text[i])) ++i;
  if (text.substr(i).starts_with(kOverflowText)) return true;
  const std::string number = LeadingNumber(text);
  if (number.empty()) return false;
  // The largest magnitude NumberText writes is that of the largest double at 15 digits; every
  // number up to it reads back as a double, saturated at the largest one where needed.
  constexpr std::string_view kLargestDigits = "179769313486232";
  constexpr long long kLargestExponent = 308;
  const Significand s = SignificandOf(number);
  if (s.digits.empty() || s.exponent != kLargestExponent) {
    return !s.digits.empty() && s.exponent > kLargestExponent;
  }
  return std::string_view(s.digits) > kLargestDigits;  // no trailing zeros on either side
}

std::u16string NumberText(double value) { return Format(value, 15); }
std::u16string NumberText(float value) { return Format(static_cast<double>(value), 7); }

double ShownValue(double value) { return ValueParse(NumberText(value)); }

std::u16string FileNumberText(double value) { return WithSignPlace(NumberText(value)); }
std::u16string FileNumberText(float value) { return WithSignPlace(NumberText(value)); }

std::optional<float> CoerceNumber(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // sign? digits with "," between them, optional "." digits, optional exponent; one whole number.
  std::string number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number.push_back('-');
    ++i;
  }
  bool digits = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      number.push_back(static_cast<char>(text[i]));
      digits = true;
    } else if (text[i] == u',' && digits && i + 1 < text.size() && IsDigit(text[i + 1])) {
      continue;  // a thousands separator between digits
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == u'.') {
    number.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      number.push_back(static_cast<char>(text[i]));
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    number.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      number.push_back(static_cast<char>(text[i]));
      ++i;
    }
    bool expDigits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      number.push_back(static_cast<char>(text[i]));
      expDigits = true;
    }
    if (!expDigits) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (OutOfRange(number) == 0) return 0.0f;
    return std::nullopt;
  }
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

int AnsiWidth(std::u16string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const CodePointRead read = ReadCodePoint(text, i);
    i += read.units;
    const char32_t cp = read.codePoint;
    width += cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : EncodedWidth(cp);
  }
  return width;
}

std::int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  double nearest = std::round(value);
  if (std::fabs(value - std::trunc(value)) == 0.5) {
    double down = std::floor(value);
    nearest = std::fmod(down, 2.0) == 0 ? down : down + 1;
  }
  return static_cast<std::int32_t>(nearest);
}

std::u16string RightAlignText(std::u16string_view text, int cells) {
  std::u16string out;
  if (static_cast<int>(text.size()) < cells) {
    out.assign(static_cast<std::size_t>(cells) - text.size(), u' ');
  }
  out += text;
  return out;
}

}  // namespace zabuki
