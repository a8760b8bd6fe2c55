// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "fuzz/properties/FuzzText.h"

#include <cstdio>
#include <cstring>

namespace zabuki::fuzz {
namespace {

// Turns raw fuzz bytes into text and floating-point values, and renders text and doubles as ASCII
// for findings. This table supplies the characters for bytes from 0x80 up, picked by remainder, so
// adding or reordering entries changes what existing seeds mean.
constexpr char16_t kOthers[] = {
    u'０',
    u'９',
    u'＋',
    u'－',
    u'．',
    u'ｅ',
    u'Ｅ',
    u'，',
    u'\u3000',
    u'\u00A0',
    u'\u2212',
    u'\u00A5',
    u'\uFFE5',
    u'～',
    u'\u301C',
    u'ｱ',
    u'ﾞ',
    u'あ',
    u'漢',
    char16_t{0xD800},
    char16_t{0xDC00},
    u'\uE000',
    u'\uFFFD',
    u'\u0085',
    u'\u2028',
    u'٣',
    u'\u00B2',
    u'Ⅻ',
};

}  // namespace

std::u16string TextFromBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    // With 28 entries, byte 0x80 (128) picks index 16. Each byte gives exactly one UTF-16 unit.
    text.push_back(u < 0x80 ? static_cast<char16_t>(u) : kOthers[u % std::size(kOthers)]);
  }
  return text;
}

std::optional<double> DoubleFromBytes(std::string_view bytes) {
  if (bytes.size() < sizeof(double)) return std::nullopt;
  double value = 0;
  // Copying avoids an unaligned read. Any bit pattern may result, NaN and infinities included, so
  // callers test for finiteness themselves.
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

std::optional<float> FloatFromBytes(std::string_view bytes) {
  if (bytes.size() < sizeof(float)) return std::nullopt;
  float value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

std::string Printable(double value) {
  char buffer[40];
  // Seventeen significant digits tell any two different finite doubles apart in a finding.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace zabuki::fuzz
