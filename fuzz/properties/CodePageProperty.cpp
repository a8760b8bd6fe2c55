// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <cstdio>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "fuzz/properties/CodePageFacts.h"
#include "fuzz/properties/FuzzText.h"
#include "fuzz/properties/Properties.h"

namespace zabuki::fuzz {
namespace {

// Tests the cp932 converter in both directions on one fuzz input. The bytes are first decoded as
// they stand, encoded again and compared; then the same bytes are paired into UTF-16 units,
// encoded and decoded back. Both directions also hold AnsiWidth to the encoded byte count. The
// first mismatch is returned as a Finding, and an empty one means that both directions held.
std::string Hex(std::string_view bytes) {
  std::string out;
  for (char b : bytes) {
    // Two hex digits and the terminator fit in four bytes only because of the cast below: a
    // negative char would widen to eight digits, 0x8A to FFFFFF8A.
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(b));
    out += buffer;
  }
  return out;
}

// 0xA1 to 0xDF are left out because half-width katakana take a single byte there; counting them as
// leads would put the walk in CheckDecoding out of step.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

Finding CheckDecoding(std::string_view bytes) {
  std::size_t failedAt = 0;
  const auto text = cp932::Decode(bytes, &failedAt);
  if (!text) {
    // The reader names the line of the first bad byte from this offset.
    if (failedAt >= bytes.size()) return "Decode(" + Hex(bytes) + ") fails past the end";
    // The offset must point at the start of the bad sequence: for 41 81 20, offset 2 would leave a
    // prefix ending in half a character.
    if (!cp932::Decode(bytes.substr(0, failedAt)))
      return "Decode(" + Hex(bytes) + ") fails at " + std::to_string(failedAt) +
             ", but the bytes before do not decode either";
    return std::nullopt;
  }
  const auto again = cp932::Encode(*text);
  if (!again) return "the text of " + Hex(bytes) + " does not encode";
  // A failed Decode gives an empty optional, which compares unequal to the text, so it is reported
  // here too.
  if (cp932::Decode(*again) != *text) return "the text of " + Hex(bytes) + " does not come back";
  if (AnsiWidth(*text) != static_cast<int>(bytes.size()))
    return "AnsiWidth of the text of " + Hex(bytes) + " is " + std::to_string(AnsiWidth(*text));
  // Byte for byte the same, but where the code page has two codes for one character.
  if (again->size() != bytes.size()) return Hex(bytes) + " encodes back as " + Hex(*again);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    // Equal sizes, checked above, let one index walk both strings. The lead byte comes from the
    // input: 87 90 may come back as 81 E0.
    const std::string_view was = bytes.substr(i, n), now = std::string_view(*again).substr(i, n);
    if (was != now && !(n == 2 && IsDuplicateLead(static_cast<unsigned char>(bytes[i]))))
      return Hex(was) + " encodes back as " + Hex(now);
    i += n;
  }
  return std::nullopt;
}

Finding CheckEncoding(std::string_view bytes) {
  // Units are read low byte first and an odd last byte is dropped: 42 30 41 gives the single unit
  // U+3042.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  std::size_t failedAt = 0;
  const auto encoded = cp932::Encode(text, &failedAt);
  if (!encoded) {
    if (failedAt >= text.size()) return "Encode(\"" + Printable(text) + "\") fails past the end";
    if (!cp932::Encode(std::u16string_view(text).substr(0, failedAt)))
      return "Encode(\"" + Printable(text) + "\") fails at " + std::to_string(failedAt) +
             ", but the text before does not encode either";
    const char16_t unit = text[failedAt];
    // Holds is not asked about surrogates, so a refusal at one passes.
    if (!(unit >= 0xD800 && unit <= 0xDFFF) && cp932::Holds(unit))
      return "Encode(\"" + Printable(text) + "\") fails at a character the code page holds";
    return std::nullopt;
  }
  const auto decoded = cp932::Decode(*encoded);
  if (!decoded) return "Encode(\"" + Printable(text) + "\") gives bytes that do not decode";
  if (*decoded != WithCodePageTwins(text))
    return "Encode(\"" + Printable(text) + "\") comes back as \"" + Printable(*decoded) + "\"";
  if (AnsiWidth(text) != static_cast<int>(encoded->size()))
    return "AnsiWidth(\"" + Printable(text) + "\") is " + std::to_string(AnsiWidth(text)) +
           ", the text takes " + std::to_string(encoded->size()) + " bytes";
  return std::nullopt;
}

}  // namespace

Finding CheckCodePage(std::string_view bytes) {
  if (auto finding = CheckDecoding(bytes)) return finding;
  return CheckEncoding(bytes);
}

}  // namespace zabuki::fuzz
