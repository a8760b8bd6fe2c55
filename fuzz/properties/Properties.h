// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Properties checked on one input of raw bytes. Each returns what went wrong, or nothing when the
// property holds. A crash or a sanitizer report is a finding too, of course.

#include <optional>
#include <string>
#include <string_view>

namespace zabuki::fuzz {

using Finding = std::optional<std::string>;

// The sheet reader on the bytes of a file: a file that reads formats and reads again to the same
// sheet; read in pieces it gives what it gives whole; a refusal gives a reason.
Finding CheckSheetReader(std::string_view bytes);

// ValueParse on text made of the bytes agrees with a plain reading of the pattern and is never
// NaN; a finite double taken from the bytes reads back from NumberText as its ShownValue.
Finding CheckValueParse(std::string_view bytes);

// CoerceNumber on text made of the bytes accepts exactly one whole number; a finite single taken
// from the bytes comes back from FileNumberText with the same NumberText.
Finding CheckCoerceNumber(std::string_view bytes);

// QuickCalc on text made of the bytes gives a number text that reads back as itself, or a failure
// with its message; on two operands taken from the bytes, what holds for any calculator: a+b =
// b+a, a*b = b*a, a*1 = a+0 = a/1 = a-0, a-a = 0, a-b = -(b-a), a/0 a division by zero, and an
// expression that is not one operation of two operands fails as such.
Finding CheckQuickCalc(std::string_view bytes);

// Code page 932: bytes that decode encode back to the same text (and to the same bytes but for the
// code page's duplicate codes); UTF-16 taken from the bytes encodes, decodes and is measured
// consistently, or is refused at a character the code page lacks.
Finding CheckCodePage(std::string_view bytes);

struct Target {
  std::string_view name;  // the fuzz target is fuzz_<name>, its seeds are in fuzz/corpus/<name>/
  Finding (*check)(std::string_view bytes);
};

inline constexpr Target kTargets[] = {
    {"sheet_reader", CheckSheetReader},
    {"value_parse", CheckValueParse},
    {"coerce_number", CheckCoerceNumber},
    {"quick_calc", CheckQuickCalc},
    {"cp932", CheckCodePage},
};

}  // namespace zabuki::fuzz
