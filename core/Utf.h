// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// UTF-16 code points, UTF-8 <-> UTF-16 for the command-line tool and tests, and decimal numbers
// as UTF-16. Invalid UTF-8 becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace zabuki {

constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The first and the second unit of a surrogate pair.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

struct CodePointRead {
  char32_t codePoint;
  std::size_t units;  // 2 for a surrogate pair, otherwise 1
};

// The code point that starts at text[at]: a high surrogate followed by a low one makes one code
// point beyond U+FFFF; any other unit, a lone surrogate too, stands for itself.
CodePointRead ReadCodePoint(std::u16string_view text, std::size_t at);
// Code points beyond U+FFFF go in as a surrogate pair.
void AppendCodePoint(std::u16string& text, char32_t codePoint);

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// n in decimal digits, a minus sign first when negative.
std::u16string Decimal(long long n);

}  // namespace zabuki
