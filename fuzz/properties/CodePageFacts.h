#pragma once
// What the system's code page 932 converter (glibc's "CP932") does that a round trip must allow
// for. Measured over every one- and two-byte sequence and every BMP character.

#include <string>
#include <string_view>

namespace zabuki::fuzz {

// Lead bytes of the second codes of a character: NEC row 13 symbols that JIS row 2 also has
// (0x87..), the NEC-selected IBM extensions (0xED.., 0xEE..) and the IBM extensions' copies of
// NEC row 13 (0xFA..). They decode, and encode back to the character's first code.
inline bool IsDuplicateLead(unsigned char lead) {
  return lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA;
}

// Characters the converter takes one way only: each is written as the code of its twin, so
// a saved text comes back with the twin in its place ("¥" becomes "\", "〜" becomes "～").
struct CodePageTwin {
  char16_t written;
  char16_t readBack;
};
inline constexpr CodePageTwin kOneWayCharacters[] = {
    {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'}, {u'\u00A5', u'\\'},
    {u'\u00AC', u'\uFFE2'}, {u'\u2014', u'\u2015'}, {u'\u2016', u'\u2225'},
    {u'\u203E', u'~'},      {u'\u2212', u'\uFF0D'}, {u'\u301C', u'\uFF5E'},
};

inline std::u16string WithCodePageTwins(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    for (const CodePageTwin& twin : kOneWayCharacters)
      if (c == twin.written) c = twin.readBack;
  return out;
}

}  // namespace zabuki::fuzz
