// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/SheetText.h"

#include "core/CodePage.h"
#include "core/Utf.h"
#include "tests/support/Failure.h"

namespace zabuki::test {

// Builds sheet files as bytes from readable text. Cp does the conversion, Line and Lines add the
// line ends, and Head and Row stack lines into parts that callers join with +. WithLine then swaps
// one line of the joined bytes, which is how a test puts in a fault.
std::string Cp(std::u16string_view text, const std::source_location& where) {
  auto bytes = cp932::Encode(text);
  if (!bytes) Fail("not code page 932: " + ToUtf8(text), where);
  return bytes.value_or(std::string());
}

std::string Line(std::u16string_view text) { return Cp(text) + "\r\n"; }

std::string Lines(std::initializer_list<std::u16string_view> lines, std::string_view end) {
  std::string bytes;
  for (auto line : lines) bytes += Cp(line) + std::string(end);
  return bytes;
}

std::string Head(std::u16string_view memo) {
  return Lines({u"【ざぶきのすけ】Ver.1.0", u" 1380 ", u" 2265 ", u" 6420 ", u" 9915 ", memo,
                u"RESERVED", u"RESERVED", u"RESERVED", u"RESERVED", u"RESERVED"});
}

std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::string_view valueLine) {
  // The value line goes round Cp so that it can hold broken bytes. The five bare line ends fill
  // the row up to 8 lines.
  return Line(memo1) + Line(memo2) + std::string(valueLine) + "\r\n" + "\r\n\r\n\r\n\r\n\r\n";
}

std::string WithLine(std::string bytes, int n, std::string_view line) {
  std::size_t start = 0;
  // Each step moves past one CR LF, two of them for n = 3. Line n must exist and end in CR LF,
  // which stays in place.
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.replace(start, bytes.find("\r\n", start) - start, line);
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

}  // namespace zabuki::test
