// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/Utf.h"

namespace zabuki {

// Converts between UTF-8 and UTF-16 one code point at a time: FromUtf8 decodes bytes and writes
// through AppendCodePoint, while ToUtf8 reads through ReadCodePoint and encodes. Both loops
// advance by what was consumed, at least one byte or unit, so they end on malformed input too.
// ReadCodePoint needs an index inside the text.
CodePointRead ReadCodePoint(std::u16string_view text, std::size_t at) {
  const char32_t unit = text[at];
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return {0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
  }
  return {unit, 1};
}

void AppendCodePoint(std::u16string& text, char32_t codePoint) {
  if (codePoint >= 0x10000) {
    text.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(codePoint));
  }
}

std::u16string Decimal(long long n) {
  const std::string digits = std::to_string(n);
  return {digits.begin(), digits.end()};
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
    // A stray continuation byte or a sequence cut off by the end costs one byte and yields one
    // U+FFFD.
    if (len == 0 || i + len > s.size()) {
      ++i;
    } else {
      cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      bool valid = true;
      for (std::size_t j = 1; j < len; ++j) {
        auto c = static_cast<unsigned char>(s[i + j]);
        if ((c >> 6) != 2) valid = false;
        cp = (cp << 6) | (c & 0x3F);
      }
      if (!valid || cp > 0x10FFFF || IsSurrogate(cp)) cp = 0xFFFD;
      // With a bad continuation byte only the lead is skipped, so a character starting right after
      // it is still read: C3 41 becomes U+FFFD and "A". A well-formed sequence for a surrogate is
      // consumed whole.
      i += valid ? len : 1;
    }
    AppendCodePoint(out, cp);
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  // One unit needs at most three bytes, and a pair takes four for its two units, so the buffer
  // never has to grow.
  out.reserve(s.size() * 3);
  for (std::size_t i = 0; i < s.size();) {
    const CodePointRead read = ReadCodePoint(s, i);
    i += read.units;
    const char32_t cp = IsSurrogate(read.codePoint) ? 0xFFFD : read.codePoint;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace zabuki
