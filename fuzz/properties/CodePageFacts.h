// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the code page 932 converter does that a round trip must allow for. Measured over every
// one- and two-byte sequence and every BMP character.

#include <string>
#include <string_view>

#include "core/CodePage.h"

namespace zabuki::fuzz {

// Lead bytes of the second codes of a character: NEC row 13 symbols that JIS row 2 also has
// (0x87..), the NEC-selected IBM extensions (0xED.., 0xEE..) and the IBM extensions' copies of
// NEC row 13 (0xFA..). They decode, and encode back to the character's first code.
inline bool IsDuplicateLead(unsigned char lead) {
  return lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA;
}

// Characters written one way only, as the code of their twin (the converter's own table).
using CodePageTwin = cp932::OneWay;
inline constexpr const auto& kOneWayCharacters = cp932::kOneWayCharacters;

inline std::u16string WithCodePageTwins(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    for (const CodePageTwin& twin : kOneWayCharacters)
      if (c == twin.written) c = twin.readBack;
  return out;
}

}  // namespace zabuki::fuzz
