// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Conversion between UTF-16 and code page 932 (the Japanese ANSI code page). The system's own
// converter does the work (iconv "CP932" on Linux, the Windows API under _WIN32) under one set
// of rules, so that a sheet saves to the same bytes and reads back to the same text on both.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zabuki::cp932 {

// Bytes of the text, or nothing when a character has no mapping; failedAt (if given) then gets
// the index (in UTF-16 units) of the first such character. Nothing is replaced by a look-alike:
// a character is written only when its bytes read back as itself or as its twin below.
std::optional<std::string> Encode(std::u16string_view text, std::size_t* failedAt = nullptr);

// The text of the bytes, or nothing when they are not valid code page 932; failedAt (if given)
// then gets the byte offset of the first invalid sequence.
std::optional<std::u16string> Decode(std::string_view bytes, std::size_t* failedAt = nullptr);

// Appends the text of the bytes to out and gives how many bytes it took: all of them, or up to
// the first sequence that is not code page 932 or that the end of the bytes cuts off. A reader
// that gets its bytes in pieces keeps what was not taken and tries again with the next piece.
// Nothing when the system has no converter for the code page (out is then as it was).
std::optional<std::size_t> DecodeInto(std::string_view bytes, std::u16string& out);

// Whether the system can convert to and from the code page at all.
bool Available();

// Whether the code page holds the character (one code point).
bool Holds(char32_t codePoint);

// The characters written one way only: each is written as the code of its twin, so a saved text
// comes back with the twin in its place ("¥" becomes "\", "〜" becomes "～").
struct OneWay {
  char16_t written;
  char16_t readBack;
};
inline constexpr OneWay kOneWayCharacters[] = {
    {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'}, {u'\u00A5', u'\\'},
    {u'\u00AC', u'\uFFE2'}, {u'\u2014', u'\u2015'}, {u'\u2016', u'\u2225'},
    {u'\u203E', u'~'},      {u'\u2212', u'\uFF0D'}, {u'\u301C', u'\uFF5E'},
};

// Single bytes that are neither a character nor the lead byte of one: 0x80, 0xA0, 0xFD to 0xFF.
// Some converters give them private characters; the sheet file refuses them.
constexpr bool IsRefusedSingleByte(unsigned char byte) {
  return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace native {
// The system converter alone, with best fit and default characters off; the rules above are
// applied around it.
std::optional<std::string> Encode(std::u16string_view text, std::size_t* failedAt);
std::optional<std::u16string> Decode(std::string_view bytes, std::size_t* failedAt);
std::optional<std::size_t> DecodeInto(std::string_view bytes, std::u16string& out);
bool Available();
}  // namespace native

}  // namespace zabuki::cp932
