// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// How text becomes a number and a number becomes text, everywhere in the sheet.
// The decimal point is always "." whatever the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zabuki {

// The leading number of a text; blanks, tabs and line feeds are skipped wherever they stand.
// 0 when there is no digit. A number beyond the double range saturates to the largest double.
double ValueParse(std::u16string_view text);

// What NumberText shows for a value beyond the double range (after "-" when negative).
inline constexpr std::u16string_view kOverflowText = u"オーバーフロー";

// Whether the leading number of a text lies beyond every number NumberText can write (the
// largest double at 15 digits, 1.79769313486232E+308), where ValueParse can only saturate; also
// true for the overflow text itself. A number too small for a double is not beyond: it reads 0.
bool BeyondDoubleRange(std::u16string_view text);

// Display text: 15 significant digits for a double, 7 for a single; exponent form from 1E+15
// (1E+07 for a single) and below 1E-04 ("1E-05"). Infinities read "オーバーフロー".
std::u16string NumberText(double value);
std::u16string NumberText(float value);

// The value the 15-digit text of a value stands for.
double ShownValue(double value);

// Sheet-file number: sign place (blank or "-"), the digits of NumberText, one trailing blank.
std::u16string FileNumberText(double value);
std::u16string FileNumberText(float value);

// Strict conversion to a single: blanks around one whole number; anything else fails.
std::optional<float> CoerceNumber(std::u16string_view text);

// Bytes the text takes in code page 932 (a character the code page lacks counts one, as "?").
int AnsiWidth(std::u16string_view text);

// Nearest 32-bit integer, halves to even; out of range clamps to the 32-bit limits, NaN gives 0.
std::int32_t RoundHalfEven(double value);

// The text at the right of a field of n cells; never cut.
std::u16string RightAlignText(std::u16string_view text, int cells);

}  // namespace zabuki
