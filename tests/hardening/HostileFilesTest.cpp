// Hostile sheet files: each is refused with its reason or read by the rules, a refusal leaves
// the open sheet exactly as it was, and nothing crashes. The big ones are read in a child
// process, which also gives their peak memory.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "HardeningSupport.h"
#include "NumberRules.h"
#include "SheetFile.h"
#include "SheetFileReasons.h"
#include "Texts.h"
#include "Utf.h"

namespace zabuki::hardening {
namespace {

const std::u16string kHeader(texts::kAppTitle);
const std::string kDigits400 = "1" + std::string(399, '0');

// Loads the file over SomeSheet() and checks what a refusal must leave.
struct Loaded {
  ReadResult result;
  SheetState state;
  bool unchanged = false;
};

Loaded Load(const fs::path& path) {
  Loaded loaded{{}, SomeSheet()};
  loaded.result = LoadSheetFile(loaded.state, path);
  loaded.unchanged = loaded.state == SomeSheet();
  return loaded;
}

Loaded LoadBytes(std::string_view bytes) {
  ScratchFolder dir;
  WriteBytes(dir / "hostile.123", bytes);
  return Load(dir / "hostile.123");
}

void ExpectRefused(const Loaded& loaded, ReadStatus status, const std::u16string& reason) {
  EXPECT_EQ(loaded.result.status, status) << ToUtf8(loaded.result.reason);
  EXPECT_EQ(loaded.result.reason, reason);
  EXPECT_TRUE(loaded.unchanged) << "a refused file changed the sheet";
}

SheetState ExpectRead(const Loaded& loaded) {
  EXPECT_TRUE(loaded.result.ok()) << ToUtf8(loaded.result.reason);
  return loaded.state;
}

struct RefusedFile {
  const char* name;
  std::string bytes;
  ReadStatus status;
  std::u16string reason;
};

void PrintTo(const RefusedFile& c, std::ostream* out) { *out << c.name; }

std::string WithoutLastLineEnd(std::string bytes) {
  bytes.resize(bytes.size() - 2);
  return bytes;
}

const std::string kRow = Row(u"a", u"b", " 1 ");

// The bytes of a file with its line n (from 1) replaced by the given bytes.
std::string WithLine(std::string bytes, int n, std::string_view line) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.replace(start, bytes.find("\r\n", start) - start, line);
}

std::vector<RefusedFile> RefusedFiles() {
  const std::string header = Cp(kHeader);
  return {
      {"ZeroBytes", "", ReadStatus::NotASheetFile, std::u16string(texts::kNotASheetFile)},
      {"OnlyTheSignatureLine", Line(kHeader), ReadStatus::Damaged, reasons::EndsInHead(2)},
      {"OnlyTheSignatureWithoutLineEnd", header, ReadStatus::Damaged, reasons::EndsInHead(2)},
      {"SignatureCutInsideACharacter", header.substr(0, 15), ReadStatus::NotASheetFile,
       std::u16string(texts::kNotASheetFile)},
      {"LoneCrInTheSheetMemo", Head(u"a\rb") + kRow, ReadStatus::Damaged,
       reasons::LoneCarriageReturn(6)},
      {"LoneCrInAGeometryLine", WithLine(Head(), 3, " 2265\r ") + kRow, ReadStatus::Damaged,
       reasons::LoneCarriageReturn(3)},
      {"LoneCrInMemo2OfRow2", Head() + kRow + Row(u"a", u"x\ry", " 2 "), ReadStatus::Damaged,
       reasons::LoneCarriageReturn(21)},
      {"CrCrLfEndingMemo1", WithLine(Head() + kRow, 12, "a\r"), ReadStatus::Damaged,
       reasons::LoneCarriageReturn(12)},
      {"CrWithoutLfAtTheEndOfTheFile", WithoutLastLineEnd(Head() + kRow) + "\r",
       ReadStatus::Damaged, reasons::LoneCarriageReturn(19)},
      {"BrokenDoubleByteAtTheEndOfMemo1", WithLine(Head() + kRow, 12, Cp(u"漢") + "\x8a"),
       ReadStatus::Damaged, reasons::NotCodePage932(12)},
      {"BrokenDoubleByteAtTheEndOfAValueLine", Head() + Row(u"a", u"b", " 12\x8a"),
       ReadStatus::Damaged, reasons::NotCodePage932(14)},
      {"BrokenDoubleByteAtTheEndOfTheFile", WithoutLastLineEnd(Head() + kRow) + "\x8a",
       ReadStatus::Damaged, reasons::NotCodePage932(19)},
      {"BrokenDoubleByteAtTheEndOfLine1", header.substr(0, 8) + "\x82", ReadStatus::NotASheetFile,
       std::u16string(texts::kNotASheetFile)},
  };
}

class RefusedFiles_ : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles_, AreRefusedWithTheirReasonAndChangeNothing) {
  const RefusedFile& c = GetParam();
  ExpectRefused(LoadBytes(c.bytes), c.status, c.reason);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, RefusedFiles_, ::testing::ValuesIn(RefusedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFiles, LineBreaksAndBadBytesWhereTheReaderThrowsTheLineAway) {
  // Line 7: a lead byte, then a lone CR. In a value line a CR ends the number.
  const std::string bytes = WithLine(Head(), 7, "\x8a\r") + Row(u"a", u"b", " 5\r7 ");
  const SheetState state = ExpectRead(LoadBytes(bytes));
  ASSERT_EQ(state.rows.count(), 1);
  EXPECT_EQ(state.rows.slot(1).value, 5);
}

TEST(HostileFiles, NulBytesInsideTextsAreKept) {
  const std::u16string nul(1, u'\0');
  std::string bytes = Head(u"a" + nul + u"b") + Line(nul) + Line(u"x" + nul + nul + u"y") +
                      std::string(" 1\0 2 \r\n", 8) + Line(nul + u"予備") + "\r\n\r\n\r\n\r\n";
  const SheetState state = ExpectRead(LoadBytes(bytes));
  EXPECT_EQ(state.sheetMemo, u"a" + nul + u"b");
  ASSERT_EQ(state.rows.count(), 1);
  const RowRecord& row = state.rows.slot(1);
  EXPECT_EQ(row.memo1, nul);
  EXPECT_EQ(row.memo2, u"x" + nul + nul + u"y");
  EXPECT_EQ(row.value, 1);  // a NUL ends the number
  EXPECT_EQ(row.reserved[0], nul + u"予備");

  // And they are written back as they were.
  std::string written;
  ASSERT_TRUE(FormatSheetFile({}, state.sheetMemo, state.rows, written).ok);
  const ReadResult again = ParseSheetFile(written);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.content.sheetMemo, state.sheetMemo);
  EXPECT_EQ(again.content.rows[0], row);
}

struct NumberLine {
  const char* name;
  std::string text;
  double value;                  // as a value line
  std::optional<float> measure;  // as a window measure, when it is applied
};

void PrintTo(const NumberLine& c, std::ostream* out) { *out << c.name; }

const NumberLine kNumberLines[] = {
    {"FourHundredDigits", kDigits400, DBL_MAX, std::nullopt},
    {"FourHundredNines", std::string(400, '9'), DBL_MAX, std::nullopt},
    {"FourHundredNinesNegative", "-" + std::string(400, '9'), -DBL_MAX, std::nullopt},
    {"FourHundredDigitFraction", "0." + std::string(398, '0') + "1", 0, 0.0f},
    {"FourHundredDigitThird", " 0." + std::string(400, '3') + " ", 1.0 / 3, 1.0f / 3},
    {"OneE999", " 1e999 ", DBL_MAX, std::nullopt},
    {"MinusOneE999", "-1e999 ", -DBL_MAX, std::nullopt},
    {"OneEMinus999", " 1e-999 ", 0, 0.0f},
    {"Nan", "nan", 0, std::nullopt},
    {"Inf", "inf", 0, std::nullopt},
    {"MinusInf", "-inf", 0, std::nullopt},
    {"Infinity", " Infinity ", 0, std::nullopt},
    {"HexFloat", " 0x1p3 ", 0, std::nullopt},
};

class NumberLines : public ::testing::TestWithParam<NumberLine> {};

TEST_P(NumberLines, ReadAsValueLinesByTheNumberRule) {
  const NumberLine& c = GetParam();
  const SheetState state =
      ExpectRead(LoadBytes(Head() + Row(u"a", u"b", c.text) + Row(u"c", u"d", c.text)));
  ASSERT_EQ(state.rows.count(), 2);
  EXPECT_EQ(state.rows.slot(1).value, c.value);
  EXPECT_EQ(state.rows.slot(2).value, c.value);
}

TEST_P(NumberLines, ReadAsWindowMeasuresKeepTheirTextUntilApplied) {
  const NumberLine& c = GetParam();
  std::string bytes = Head() + kRow;
  for (int line = 2; line <= 5; ++line) bytes = WithLine(bytes, line, c.text);
  const SheetState state = ExpectRead(LoadBytes(bytes));
  const std::u16string text = FromUtf8(c.text);
  EXPECT_EQ(state.geometry, (WindowGeometryText{text, text, text, text}));
  EXPECT_EQ(CoerceNumber(text), c.measure);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, NumberLines, ::testing::ValuesIn(kNumberLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The big files: written to disk in pieces, read in a child that reports its peak memory.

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
     ReadStatus::Ok, u"", 1},
    {"AHundredThousandRows",
     [](std::ofstream& out) {
       out << Head();
       for (int k = 1; k <= 100000; ++k) out << Row(u"行", u"ﾃﾞｰﾀ", " " + std::to_string(k) + " ");
     },
     ReadStatus::Damaged, reasons::TooManyRows(2420), 0},
    {"TenMegabyteLine1", TenMegabyteLine<1>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteWindowTop", TenMegabyteLine<2>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteSheetMemo", TenMegabyteLine<6>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteReservedHeadLine", TenMegabyteLine<9>, ReadStatus::Ok, u"", 1},
    {"TenMegabyteMemo1", TenMegabyteLine<12>, ReadStatus::Ok, u"", 1},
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
    const Loaded loaded = Load(path);
    return std::to_string(static_cast<int>(loaded.result.status)) + " " +
           std::to_string(loaded.unchanged) + " " + std::to_string(loaded.state.rows.count()) +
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
