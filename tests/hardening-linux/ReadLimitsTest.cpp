// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The limits of a sheet file: a line the reader keeps may be 1 MiB long, the whole file 64 MiB.
// The reader refuses a file at the first byte past either, naming the line; the writer refuses
// to write what the reader would refuse. A sparse file of a 1 GiB line is refused in a child
// whose address space is too small to hold the line, and the child's memory stays within a
// stated bound.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/SheetText.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A refused read holds a piece of the file, at most one line's text being decoded and the
// converter's tables: far below this, whatever the size of the file.
constexpr long kRefusedReadBoundKilobytes = 16 * 1024;

const std::string kLong(kMaxLineBytes, 'a');

std::string RowLines(std::string_view memo1, std::string_view value = " 1 ",
                     std::string_view reserved1 = "") {
  return std::string(memo1) + "\r\n\r\n" + std::string(value) + "\r\n" + std::string(reserved1) +
         "\r\n\r\n\r\n\r\n\r\n";
}

struct LimitCase {
  const char* name;
  std::string bytes;
  std::u16string reason;  // empty: the file reads
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

std::vector<LimitCase> LimitCases() {
  const std::string kanji = Cp(u"漢");
  const std::string lead = kanji.substr(0, 1);
  const std::u16string line12 = reasons::LineTooLong(12, kMaxLineBytes);
  std::string memoAtLimit = Head();
  memoAtLimit.replace(memoAtLimit.find(Cp(u"メモ")), Cp(u"メモ").size(), kLong);
  std::string memoPastLimit = Head();
  memoPastLimit.replace(memoPastLimit.find(Cp(u"メモ")), Cp(u"メモ").size(), kLong + "m");
  std::string reservedHeadLine = Head();
  reservedHeadLine.replace(reservedHeadLine.find("RESERVED"), 8, kLong + kLong);
  return {
      {"Memo1OfTheLimit", Head() + RowLines(kLong), u""},
      {"Memo1OfTheLimitWithoutTheLastLineEnd",
       Head() + RowLines("x").substr(0, RowLines("x").size() - 2) + kLong, u""},
      {"Memo1OfOneByteMore", Head() + RowLines(kLong + "a"), line12},
      {"Memo1OfTheLimitThenACrAndMore", Head() + RowLines(kLong + "\rx"), line12},
      {"Memo1OfTheLimitThenACrAtTheEndOfTheFile", Head() + kLong + "\r", line12},
      {"AKanjiAcrossTheLimit", Head() + RowLines(kLong.substr(1) + kanji), line12},
      {"AKanjiEndingAtTheLimit", Head() + RowLines(kLong.substr(2) + kanji), u""},
      {"ALeadByteAtTheLimit", Head() + RowLines(kLong.substr(1) + lead),
       reasons::NotCodePage932(12)},
      {"BadBytesBeforeTheLimit", Head() + RowLines("\x81\x0b" + kLong),
       reasons::NotCodePage932(12)},
      {"SheetMemoOfTheLimit", memoAtLimit + RowLines("x"), u""},
      {"SheetMemoOfOneByteMore", memoPastLimit + RowLines("x"),
       reasons::LineTooLong(6, kMaxLineBytes)},
      {"AValueLineOfOneByteMore", Head() + RowLines("x", " 1" + kLong),
       reasons::LineTooLong(14, kMaxLineBytes)},
      {"AReservedTextOfOneByteMore", Head() + RowLines("x", " 1 ", kLong + "r"),
       reasons::LineTooLong(15, kMaxLineBytes)},
      {"AReservedHeadLineOfTwiceTheLimitIsThrownAway", reservedHeadLine + RowLines("x"), u""},
  };
}

class LineLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LineLimit, HoldsForEveryLineTheReaderKeepsWhereverThePiecesEnd) {
  const LimitCase& c = GetParam();
  const ReadResult whole = ParseSheetFile(c.bytes);
  if (c.reason.empty()) {
    EXPECT_TRUE(whole.Ok()) << ToUtf8(whole.reason);
  } else {
    EXPECT_EQ(whole.status, ReadStatus::Damaged);
    EXPECT_EQ(whole.reason, c.reason);
  }
  // The same file off the disk, in pieces that end anywhere in a line.
  ScratchFolder dir;
  WriteBytes(dir / "limit.123", c.bytes);
  const ReadResult read = ReadSheetFile(dir / "limit.123");
  EXPECT_EQ(read.status, whole.status);
  EXPECT_EQ(read.reason, whole.reason);
  if (!c.reason.empty()) {
    EXPECT_EQ(read.content, SheetFileContent{}) << "a refused file handed back content";
  }
}

INSTANTIATE_TEST_SUITE_P(ReadLimits, LineLimit, ::testing::ValuesIn(LimitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLimits, ALineOfTheLimitComesBackWhole) {
  const ReadResult read = ParseSheetFile(Head() + RowLines(kLong));
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  ASSERT_EQ(read.content.rows.size(), 1u);
  EXPECT_EQ(read.content.rows[0].memo1, std::u16string(kMaxLineBytes, u'a'));
}

struct WriteCase {
  const char* name;
  std::u16string memo, memo1;
  std::u16string reason;  // empty: written
};

TEST(ReadLimits, TheWriterRefusesWhatTheReaderWouldRefuse) {
  const std::u16string atLimit(kMaxLineBytes, u'a');
  // Each kanji takes two bytes: half the limit in characters already fills the line.
  const std::u16string kanjiPastLimit(kMaxLineBytes / 2 + 1, u'漢');
  const WriteCase cases[] = {
      {"Memo1OfTheLimit", u"m", atLimit, u""},
      {"Memo1OfOneCharacterMore", u"m", atLimit + u"a",
       reasons::FieldTooLong(reasons::FieldName(1, u"ﾒﾓ1"), kMaxLineBytes)},
      {"SheetMemoOfKanjiPastTheLimitInBytes", kanjiPastLimit, u"x",
       reasons::FieldTooLong(u"メモ", kMaxLineBytes)},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    RowTable rows;
    rows.ReplaceRows({RowRecord{c.memo1, u"", 1, {}}});
    std::string bytes;
    const WriteResult written = FormatSheetFile({}, c.memo, rows, bytes);
    EXPECT_EQ(written.reason, c.reason);
    EXPECT_EQ(written.ok, c.reason.empty());
    if (!written.ok) continue;
    const ReadResult again = ParseSheetFile(bytes);
    ASSERT_TRUE(again.Ok()) << ToUtf8(again.reason);
    EXPECT_EQ(again.content.rows.at(0).memo1, c.memo1);
  }
}

TEST(ReadLimits, TheWriterRefusesASheetPastTheFileLimit) {
  // Rows of two memos of the line limit: 33 of them pass 64 MiB.
  const std::u16string memo(kMaxLineBytes, u'a');
  std::vector<RowRecord> records(33, RowRecord{memo, memo, 1, {}});
  RowTable rows;
  rows.ReplaceRows(std::move(records));
  std::string bytes;
  const WriteResult written = FormatSheetFile({}, u"", rows, bytes);
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, reasons::SheetTooLarge(kMaxFileBytes));
  EXPECT_TRUE(bytes.empty());
}

long AddressSpaceBytes() {
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * ::sysconf(_SC_PAGESIZE);
}

// In the child: no more address space than it has now and the given room.
bool LimitAddressSpace(long roomBytes) {
  const rlimit limit{static_cast<rlim_t>(AddressSpaceBytes() + roomBytes),
                     static_cast<rlim_t>(AddressSpaceBytes() + roomBytes)};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

struct SparseCase {
  const char* name;
  std::string before;  // the bytes before the 1 GiB of NULs
  std::u16string reason;
};

void PrintTo(const SparseCase& c, std::ostream* out) { *out << c.name; }

const std::string kSignatureLine = Line(u"【ざぶきのすけ】Ver.1.0");

std::vector<SparseCase> SparseCases() {
  const std::string head = Head();
  return {
      {"InLine1AfterTheSignature", kSignatureLine.substr(0, kSignatureLine.size() - 2),
       reasons::FileTooLarge(kMaxFileBytes)},
      {"AsTheWindowTop", kSignatureLine, reasons::LineTooLong(2, kMaxLineBytes)},
      {"AsTheSheetMemo", head.substr(0, head.find(Cp(u"メモ"))),
       reasons::LineTooLong(6, kMaxLineBytes)},
      {"AsAReservedHeadLine", head.substr(0, head.find("RESERVED")),
       reasons::FileTooLarge(kMaxFileBytes)},
      {"AsMemo1", head, reasons::LineTooLong(12, kMaxLineBytes)},
      {"AsAValueLine", head + "a\r\nb\r\n 12", reasons::LineTooLong(14, kMaxLineBytes)},
  };
}

class SparseGigabyteLine : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseGigabyteLine, IsRefusedInBoundedMemory) {
  const SparseCase& c = GetParam();
  ScratchFolder dir;
  const fs::path path = dir / "sparse.123";
  WriteBytes(path, c.before);
  fs::resize_file(path, c.before.size() + (std::uintmax_t{1} << 30));

  const ChildResult child = InChild([&] {
    // Far less room than the line: a reader that kept it would fail to allocate. The sanitizer
    // runtime needs terabytes of address space, so there only the peak is measured.
    if (!kAddressSanitizer && !LimitAddressSpace(256L << 20)) return std::string("no limit");
    const ReadResult read = ReadSheetFile(path);
    return std::to_string(static_cast<int>(read.status)) + " " +
           std::to_string(read.content == SheetFileContent{}) + "\n" + ToUtf8(read.reason);
  });
  ASSERT_TRUE(child.exited) << "the reading child died, signal " << child.signal;
  ASSERT_EQ(child.output,
            std::to_string(static_cast<int>(ReadStatus::Damaged)) + " 1\n" + ToUtf8(c.reason));
  const long grew = child.peakKilobytes - child.startKilobytes;
  EXPECT_LE(grew, kRefusedReadBoundKilobytes);
  std::printf("[ memory   ] %s: refused, peak grew by %ld KiB\n", c.name, grew);
  RecordProperty("growth_kilobytes", std::to_string(grew));
}

INSTANTIATE_TEST_SUITE_P(ReadLimits, SparseGigabyteLine, ::testing::ValuesIn(SparseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLimits, AFailedAllocationIsReportedAndTheSheetStaysAsItWas) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer runtime needs an unlimited address space";
  // A file that reads, 50 lines of the limit: its text takes about 100 MiB, twice the room.
  ScratchFolder dir;
  const fs::path path = dir / "big.123";
  {
    std::ofstream out(path, std::ios::binary);
    out << Head();
    for (int k = 0; k < 25; ++k)
      out << kLong << "\r\n" << kLong << "\r\n 1 \r\n\r\n\r\n\r\n\r\n\r\n";
  }
  const ChildResult child = InChild([&] {
    if (!LimitAddressSpace(48L << 20)) return std::string("no limit");
    const ReadResult read = ReadSheetFile(path);
    return std::to_string(static_cast<int>(read.status)) + " " +
           std::to_string(read.content == SheetFileContent{}) + "\n" + ToUtf8(read.reason);
  });
  ASSERT_TRUE(child.exited) << "the reading child died, signal " << child.signal;
  EXPECT_EQ(child.output, std::to_string(static_cast<int>(ReadStatus::Unreadable)) + " 1\n" +
                              ToUtf8(reasons::OutOfMemoryReading()));
}

}  // namespace
}  // namespace zabuki::hardening
