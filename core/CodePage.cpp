// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/Utf.h"

namespace zabuki::cp932 {

namespace {

char16_t Twin(char16_t unit) {
  for (const OneWay& c : kOneWayCharacters)
    if (c.written == unit) return c.readBack;
  return unit;
}

}  // namespace

namespace {

// Through the system's converter, checked by reading the bytes back.
std::optional<std::string> EncodeChecked(std::u16string_view text, std::size_t* failedAt) {
  std::u16string wanted(text);
  for (char16_t& unit : wanted) unit = Twin(unit);
  std::size_t at = 0;
  auto bytes = native::Encode(wanted, &at);
  // Whatever a converter maps onto a look-alike is caught here: the bytes must read back as
  // exactly the text written.
  if (bytes) {
    const auto back = Decode(*bytes, nullptr);
    if (back && *back == wanted) return bytes;
    at = back ? static_cast<std::size_t>(
                    std::mismatch(wanted.begin(), wanted.end(), back->begin(), back->end()).first -
                    wanted.begin())
              : 0;
    // A character that does not come back; a lone trailing surrogate unit belongs to the pair.
    if (at > 0 && at < wanted.size() && IsLowSurrogate(wanted[at]) &&
        IsHighSurrogate(wanted[at - 1]))
      --at;
  }
  if (failedAt) *failedAt = at;
  return std::nullopt;
}

// A run of plain ASCII at least this long is written as its own bytes: every converter of the
// code page maps 0x00 to 0x7F onto themselves, so neither the converter nor the check that
// reads the bytes back has anything to do there. Shorter runs go with the text around them.
constexpr std::size_t kAsciiRun = 256;

std::size_t AsciiRunAt(std::u16string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] < 0x80) ++end;
  return end - at;
}

}  // namespace

std::optional<std::string> Encode(std::u16string_view text, std::size_t* failedAt) {
  std::string bytes;
  std::size_t start = 0;  // of the part not written yet
  const auto flush = [&](std::size_t end) {
    if (end == start) return true;
    std::size_t at = 0;
    auto part = EncodeChecked(text.substr(start, end - start), &at);
    if (!part) {
      if (failedAt) *failedAt = start + at;
      return false;
    }
    bytes += *part;
    return true;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t run = text[i] < 0x80 ? AsciiRunAt(text, i) : 0;
    if (run < kAsciiRun) {
      i += run == 0 ? 1 : run;
      continue;
    }
    if (!flush(i)) return std::nullopt;
    const std::size_t end = bytes.size();
    bytes.resize(end + run);
    std::transform(text.begin() + static_cast<std::ptrdiff_t>(i),
                   text.begin() + static_cast<std::ptrdiff_t>(i + run),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end),
                   [](char16_t unit) { return static_cast<char>(unit); });
    i += run;
    start = i;
  }
  if (!flush(text.size())) return std::nullopt;
  return bytes;
}

std::optional<std::u16string> Decode(std::string_view bytes, std::size_t* failedAt) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(byte)) {
      ++i;
    } else if (IsRefusedSingleByte(byte)) {
      // The system converter may refuse a sequence before this byte; that comes first.
      std::size_t at = i;
      if (native::Decode(bytes.substr(0, i), &at)) at = i;
      if (failedAt) *failedAt = at;
      return std::nullopt;
    }
  }
  return native::Decode(bytes, failedAt);
}

std::optional<std::size_t> DecodeInto(std::string_view bytes, std::u16string& out) {
  // The converter is given the bytes up to the first refused single byte.
  std::size_t end = 0;
  while (end < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[end]);
    if (IsRefusedSingleByte(byte)) break;
    end += IsLeadByte(byte) ? 2 : 1;
  }
  return native::DecodeInto(bytes.substr(0, std::min(end, bytes.size())), out);
}

bool Available() { return native::Available(); }

bool Holds(char32_t codePoint) {
  // 0 unknown, 1 held, 2 not held; filled as characters are asked for.
  thread_local std::vector<unsigned char> known(0x10000, 0);
  if (codePoint >= 0x10000) return false;  // code page 932 holds nothing beyond the BMP
  unsigned char& k = known[codePoint];
  if (k == 0) {
    const char16_t unit = static_cast<char16_t>(codePoint);
    k = Encode(std::u16string_view(&unit, 1)).has_value() ? 1 : 2;
  }
  return k == 1;
}

}  // namespace zabuki::cp932
