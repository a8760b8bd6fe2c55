// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The converter against the whole of code page 932: every BMP character and every one- and
// two-byte sequence, compared with one table (tests/data/cp932.txt, from a converter apart
// from ours). The same test runs on Linux and on Windows, so both save a sheet to the same
// bytes and read it back to the same text.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CodePage.h"

namespace zabuki {
namespace {

struct Table {
  std::array<std::optional<char16_t>, 256> single;  // by byte
  std::map<unsigned, char16_t> pairs;               // by lead * 256 + trail
};

Table LoadTable() {
  Table table;
  std::ifstream in(std::string(ZABUKI_TEST_DATA) + "/cp932.txt");
  EXPECT_TRUE(in) << "cannot open cp932.txt in " << ZABUKI_TEST_DATA;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, ch;
    fields >> code >> ch;
    const auto c = static_cast<char16_t>(std::stoul(ch, nullptr, 16));
    const auto value = static_cast<unsigned>(std::stoul(code, nullptr, 16));
    if (code.size() == 2)
      table.single[value] = c;
    else
      table.pairs[value] = c;
  }
  return table;
}

const Table& TheTable() {
  static const Table table = LoadTable();
  return table;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", b);
    out += buffer;
  }
  return out;
}

std::string Hex(const std::optional<std::u16string>& text) {
  if (!text) return "refused";
  std::string out;
  char buffer[8];
  for (char16_t c : *text) {
    std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

std::string Hex(const std::optional<std::string>& bytes) {
  return bytes ? HexBytes(*bytes) : "refused";
}

// What a sequence of one or two bytes must read as.
std::optional<std::u16string> ExpectedText(const std::string& bytes) {
  const Table& table = TheTable();
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 2 && cp932::IsLeadByte(first)) {
    const auto it = table.pairs.find(first * 256u + static_cast<unsigned char>(bytes[1]));
    if (it == table.pairs.end()) return std::nullopt;
    return std::u16string(1, it->second);
  }
  std::u16string text;
  for (unsigned char b : bytes) {
    if (!table.single[b]) return std::nullopt;
    text += *table.single[b];
  }
  return text;
}

// What each character must be written as. A character with two codes is written as its first,
// except that the NEC-selected IBM extensions (leads 0xED, 0xEE) are written as their IBM codes
// (0xFA to 0xFC); the one-way characters take their twin's code.
std::map<char16_t, std::string> ExpectedCodes() {
  const Table& table = TheTable();
  std::map<char16_t, std::string> codes;
  for (unsigned b = 0; b < 256; ++b)
    if (table.single[b]) codes.emplace(*table.single[b], std::string(1, static_cast<char>(b)));
  for (const auto& [code, c] : table.pairs) {
    const unsigned lead = code >> 8;
    if (lead == 0xED || lead == 0xEE) continue;
    codes.emplace(c, std::string{static_cast<char>(lead), static_cast<char>(code & 0xFF)});
  }
  for (const auto& [code, c] : table.pairs)
    codes.emplace(c, std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
  for (const cp932::OneWay& oneWay : cp932::kOneWayCharacters) {
    EXPECT_FALSE(codes.count(oneWay.written)) << "a one-way character with a code of its own";
    codes[oneWay.written] = codes.at(oneWay.readBack);
  }
  return codes;
}

// Collects differences and reports the first few and how many.
class Differences {
public:
  void Add(const std::string& what) {
    if (++count_ <= 20) list_ += what + "\n";
  }
  void Check(const char* side) const {
    EXPECT_EQ(count_, 0) << side << ": " << count_ << " differences, the first ones:\n" << list_;
  }

private:
  int count_ = 0;
  std::string list_;
};

TEST(CodePageTable, TheTableIsWhole) {
  // The single bytes of ASCII and half-width katakana, and the two-byte codes.
  int singles = 0;
  for (const auto& c : TheTable().single) singles += c.has_value();
  EXPECT_EQ(singles, 128 + 63);
  EXPECT_GT(TheTable().pairs.size(), 9000u);
}

TEST(CodePageTable, EveryOneAndTwoByteSequenceReadsAsTheTableSays) {
  Differences differences;
  for (unsigned first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    const auto want = ExpectedText(one);
    const auto got = cp932::Decode(one);
    if (got != want) differences.Add(HexBytes(one) + ": " + Hex(got) + " instead of " + Hex(want));
    for (unsigned second = 0; second < 256; ++second) {
      const std::string two{static_cast<char>(first), static_cast<char>(second)};
      const auto wantTwo = ExpectedText(two);
      const auto gotTwo = cp932::Decode(two);
      if (gotTwo != wantTwo)
        differences.Add(HexBytes(two) + ": " + Hex(gotTwo) + " instead of " + Hex(wantTwo));
    }
  }
  differences.Check("reading");
}

TEST(CodePageTable, EveryCharacterIsWrittenAsTheTableSaysOrRefused) {
  const auto codes = ExpectedCodes();
  Differences differences;
  for (unsigned c = 0; c < 0x10000; ++c) {
    const char16_t unit = static_cast<char16_t>(c);
    const auto it = codes.find(unit);
    const std::optional<std::string> want =
        it == codes.end() ? std::nullopt : std::optional<std::string>(it->second);
    const auto got = cp932::Encode(std::u16string_view(&unit, 1));
    if (got != want) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", c);
      differences.Add(std::string(name) + ": " + Hex(got) + " instead of " + Hex(want));
    }
  }
  differences.Check("writing");
}

TEST(CodePageTable, CharactersBeyondThePlaneAreRefused) {
  for (const char16_t* text : {u"😀", u"𠮷", u"\U0001F1EF\U0001F1F5"}) {
    std::size_t at = 99;
    EXPECT_FALSE(cp932::Encode(text, &at)) << Hex(std::optional<std::u16string>(text));
    EXPECT_EQ(at, 0u);
  }
}

}  // namespace
}  // namespace zabuki
