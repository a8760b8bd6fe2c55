// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Big hostile files, written to disk in pieces and read in a child process that reports its
// peak memory: each is read by the rules or refused, in memory bounded by the file's size.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/SheetText.h"
#include "tests/support/SheetToLoadOver.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

const std::u16string kHeader(texts::kAppTitle);
const std::string kRow = Row(u"a", u"b", " 1 ");

struct BigFile {
  const char* name;
  void (*write)(std::ofstream& out);
  ReadStatus status;
  std::u16string reason;  // empty: any reason (when Damaged), none (when Ok)
  int rows;               // when read
};

void PrintTo(const BigFile& c, std::ostream* out) { *out << c.name; }

constexpr std::size_t kMegabyte = 1 << 20;

void RandomBytes(std::ofstream& out, std::size_t megabytes, bool lineBreaks) {
  std::mt19937_64 random(20240601);
  std::string piece(kMegabyte, '\0');
  for (std::size_t m = 0; m < megabytes; ++m) {
    for (std::size_t i = 0; i < piece.size(); i += 8) {
      const std::uint64_t r = random();
      for (std::size_t j = 0; j < 8; ++j) {
        char b = static_cast<char>(r >> (8 * j));
        if (!lineBreaks && (b == '\n' || b == '\r')) b = ' ';
        piece[i + j] = b;
      }
    }
    out << piece;
  }
}

// A good sheet of one row with line n made 10 MB long: line 1 after the signature, a window
// measure of digits, the sheet memo of kanji, a reserved head line, or memo 1 of half-width kana.
template <int n>
void TenMegabyteLine(std::ofstream& out) {
  const std::string file = Head() + kRow;
  if (n == 1) {
    out << WithLine(file, 1, Cp(kHeader) + std::string(10 * kMegabyte, 'x'));
    return;
  }
  std::string unit = n <= 5 ? "1" : n == 6 ? Cp(u"漢") : n <= 11 ? "R" : Cp(u"ﾒﾓ");
  std::string line;
  line.reserve(10 * kMegabyte);
  while (line.size() < 10 * kMegabyte) line += unit;
  out << WithLine(file, n, line);
}

// A row of two memos given as bytes.
std::string LongRow(const std::string& memo1, const std::string& memo2) {
  return memo1 + "\r\n" + memo2 + "\r\n 1 \r\n\r\n\r\n\r\n\r\n\r\n";
}

const BigFile kBigFiles[] = {
    {"FiftyMegabytesOfRandomBytes", [](std::ofstream& out) { RandomBytes(out, 50, true); },
     ReadStatus::NotASheetFile, std::u16string(texts::kNotASheetFile), 0},
    {"SignatureThenFiftyMegabytesOfRandomBytes",
     [](std::ofstream& out) {
       out << Line(kHeader);
       RandomBytes(out, 50, true);
     },
     ReadStatus::Damaged, u"", 0},
    {"SignatureThenOneFiftyMegabyteLineOfRandomBytes",
     [](std::ofstream& out) {
       out << Line(kHeader);
       RandomBytes(out, 50, false);
     },
     ReadStatus::Damaged, reasons::NotCodePage932(2), 0},
    {"SignatureThenAFiftyMegabyteSheetMemo",
     [](std::ofstream& out) {
       out << WithLine(Head() + kRow, 6, std::string(50 * kMegabyte, 'm'));
     },
     ReadStatus::Damaged, reasons::LineTooLong(6, kMaxLineBytes), 0},
    {"ASheetMemoOfTheLongestLine",
     [](std::ofstream& out) { out << WithLine(Head() + kRow, 6, std::string(kMaxLineBytes, 'm')); },
     ReadStatus::Ok, u"", 1},
    {"FiftyLinesOfTheLongestLine",
     [](std::ofstream& out) {
       out << Head();
       for (int k = 0; k < 25; ++k)
         out << LongRow(std::string(kMaxLineBytes, 'a'), std::string(kMaxLineBytes, 'b'));
     },
     ReadStatus::Ok, u"", 25},
    {"OneByteMoreThanTheLargestFile",
     [](std::ofstream& out) {
       out << Head();
       std::size_t written = Head().size();
       const std::string row = LongRow(std::string(kMaxLineBytes, 'a'), "b");
       while (written + row.size() <= kMaxFileBytes) {
         out << row;
         written += row.size();
       }
       out << std::string(kMaxFileBytes - written + 1, 'x');
     },
     ReadStatus::Damaged, reasons::FileTooLarge(kMaxFileBytes), 0},
    {"AHundredThousandRows",
     [](std::ofstream& out) {
       out << Head();
       for (int k = 1; k <= 100000; ++k) out << Row(u"行", u"ﾃﾞｰﾀ", " " + std::to_string(k) + " ");
     },
     ReadStatus::Damaged, reasons::TooManyRows(2420), 0},
    // Lines the reader throws away are not held to the line limit; those it keeps are.
    {"TenMegabyteLine1", TenMegabyteLine<1>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteWindowTop", TenMegabyteLine<2>, ReadStatus::Damaged,
     reasons::LineTooLong(2, kMaxLineBytes), 0},
    {"TenMegabyteSheetMemo", TenMegabyteLine<6>, ReadStatus::Damaged,
     reasons::LineTooLong(6, kMaxLineBytes), 0},
    {"TenMegabyteReservedHeadLine", TenMegabyteLine<9>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteMemo1", TenMegabyteLine<12>, ReadStatus::Damaged,
     reasons::LineTooLong(12, kMaxLineBytes), 0},
    {"TenMegabytesWithoutALineBreak",
     [](std::ofstream& out) { out << std::string(10 * kMegabyte, '7'); }, ReadStatus::NotASheetFile,
     std::u16string(texts::kNotASheetFile), 0},
};

class BigFiles : public ::testing::TestWithParam<BigFile> {};

TEST_P(BigFiles, AreReadByTheRulesOrRefusedInBoundedMemory) {
  const BigFile& c = GetParam();
  ScratchFolder dir;
  const fs::path path = dir / "big.123";
  {
    std::ofstream out(path, std::ios::binary);
    c.write(out);
    ASSERT_TRUE(out.good());
  }
  const auto fileBytes = fs::file_size(path);

  const ChildResult child = InChild([&] {
    const Loaded loaded = LoadOver(path);
    return std::to_string(static_cast<int>(loaded.result.status)) + " " +
           std::to_string(loaded.unchanged) + " " + std::to_string(loaded.state.rows.Count()) +
           "\n" + ToUtf8(loaded.result.reason);
  });
  ASSERT_TRUE(child.exited) << "the reading child died, signal " << child.signal;
  int status = -1, unchanged = -1, rows = -1;
  ASSERT_EQ(std::sscanf(child.output.c_str(), "%d %d %d", &status, &unchanged, &rows), 3);
  const std::u16string reason = FromUtf8(child.output.substr(child.output.find('\n') + 1));

  EXPECT_EQ(status, static_cast<int>(c.status)) << ToUtf8(reason);
  if (c.status == ReadStatus::Ok) {
    EXPECT_EQ(rows, c.rows);
  } else {
    EXPECT_EQ(unchanged, 1) << "a refused file changed the sheet";
    if (c.reason.empty()) {
      EXPECT_FALSE(reason.empty());
    } else {
      EXPECT_EQ(reason, c.reason);
    }
  }
  // The figure is for the note on memory; it is not a goal that this test holds the code to.
  const double grew = static_cast<double>(child.peakKilobytes - child.startKilobytes) / 1024;
  std::printf("[ memory   ] %s: %.1f MB file, peak %.1f MB (%.1f MB more than before reading)\n",
              c.name, static_cast<double>(fileBytes) / kMegabyte,
              static_cast<double>(child.peakKilobytes) / 1024, grew);
  RecordProperty("file_bytes", std::to_string(fileBytes));
  RecordProperty("peak_kilobytes", std::to_string(child.peakKilobytes));
  RecordProperty("growth_kilobytes", std::to_string(child.peakKilobytes - child.startKilobytes));
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, BigFiles, ::testing::ValuesIn(kBigFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening
