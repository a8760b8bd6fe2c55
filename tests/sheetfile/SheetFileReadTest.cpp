// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Reading real files: the fixtures of tests/data, paths that cannot be read, huge files, and
// what a load does to the open sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/SheetText.h"
#include "tests/support/SheetToLoadOver.h"

namespace zabuki {
namespace {

using namespace zabuki::test;

SheetFileContent NormalContent() {
  SheetFileContent c;
  c.geometry = {u" 1380 ", u" 2265 ", u" 6420 ", u" 9915 "};
  c.sheetMemo = u"2024年 家計簿～ﾒﾓ";
  c.rows = {
      RowRecord{u"食費", u"ｽｰﾊﾟｰ ﾏﾙｴﾂ", 2.5, {}},
      RowRecord{u"ひらがな～カタカナ",
                u"漢字と記号【】①",
                -350,
                {u"reserved 1", u"", u"予備の三", u"", u"ﾖﾋﾞ5"}},
      RowRecord{u"  前後に空白  ", u"", 0, {}},
      RowRecord{u"", u"値だけ", 1380, {}},
      RowRecord{u"ＡＢＣ全角", u"abc half", 0.333333333333333, {u"", u"", u"", u"", u"最後の予備"}},
  };
  return c;
}

TEST(ReadSheetFile, ReadsTheNormalSheetInEveryLineEndForm) {
  for (const char* name : {"normal.123", "lf_only.123", "no_final_newline.123"}) {
    const ReadResult r = ReadSheetFile(Fixture(name));
    ASSERT_EQ(r.status, ReadStatus::Ok) << name << ": " << ToUtf8(r.reason);
    EXPECT_EQ(r.content, NormalContent()) << name;
  }
}

TEST(ReadSheetFile, LoadsAFullTableOf301Rows) {
  ReadResult r = ReadSheetFile(Fixture("rows301.123"));
  ASSERT_TRUE(r.Ok()) << ToUtf8(r.reason);
  SheetState state = SheetToLoadOver();
  ApplySheetFile(state, std::move(r.content));
  ASSERT_EQ(state.rows.Count(), 301);
  EXPECT_EQ(state.rows.Slot(1).memo1, u"行1");
  EXPECT_EQ(state.rows.Slot(301).memo1, u"行301");
  EXPECT_EQ(state.rows.Slot(301).memo2, u"ﾃﾞｰﾀ301");
  EXPECT_EQ(state.rows.Slot(301).value, 301);
  EXPECT_EQ(state.sheetMemo, u"行数の試験");
  // Editing cannot go past what the file brought in.
  EXPECT_FALSE(state.rows.AppendRow(1.0).Ok());
}

class RefusedFiles : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles, AreRefusedWithTheirReasonAndLeaveTheSheetExactlyAsItWas) {
  const RefusedFile& c = GetParam();
  ScratchFolder dir;
  const Loaded loaded = LoadOver(PathOf(c, dir));
  EXPECT_EQ(loaded.result.status, c.status) << ToUtf8(loaded.result.reason);
  if (!c.reason.empty()) {
    EXPECT_EQ(ToUtf8(loaded.result.reason), ToUtf8(c.reason));
  }
  for (const auto& part : c.reasonHas)
    EXPECT_TRUE(Contains(loaded.result.reason, part))
        << ToUtf8(loaded.result.reason) << " lacks " << ToUtf8(part);
  EXPECT_TRUE(loaded.unchanged) << "a refused file changed the sheet";
}

INSTANTIATE_TEST_SUITE_P(SheetFiles, RefusedFiles,
                         ::testing::ValuesIn(zabuki::test::RefusedFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(ReadSheetFile, ForeignFileReasonIsTheSystemsOwnText) {
  EXPECT_EQ(ReadSheetFile(Fixture("foreign.123")).reason, texts::kNotASheetFile);
}

#ifdef __linux__
// The bytes this process has read through the system so far.
std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// How many bytes a read of the prefix followed by `total` bytes of one endless line takes from
// the file (a sparse one, so nothing is written).
std::uint64_t BytesTakenFromFile(const fs::path& path, const std::string& prefix, std::size_t total,
                                 ReadResult& result) {
  WriteBytes(path, prefix);
  fs::resize_file(path, prefix.size() + total);
  const std::uint64_t before = BytesReadSoFar();
  result = ReadSheetFile(path);
  return BytesReadSoFar() - before;
}

TEST(ReadSheetFile, StopsReadingOnceTheVerdictIsKnown) {
  // A foreign line 1, or the first byte of a 302nd row, decides: the rest is never read or held.
  ScratchFolder dir;
  const auto path = dir / "big.123";
  constexpr std::size_t kOffered = 256 * 1024 * 1024;
  constexpr std::size_t kAtMost = 4 * 1024 * 1024;  // read pieces

  ReadResult r;
  EXPECT_LT(BytesTakenFromFile(path, "hello\r\n", kOffered, r), kAtMost);
  EXPECT_EQ(r.status, ReadStatus::NotASheetFile);

  EXPECT_LT(BytesTakenFromFile(path, ReadBytes(Fixture("rows302.123")), kOffered, r), kAtMost);
  EXPECT_EQ(r.status, ReadStatus::Damaged);
  EXPECT_TRUE(Contains(r.reason, u"ファイルの2420行目")) << ToUtf8(r.reason);
}
#endif

TEST(ApplySheetFile, EmptiesTheOldRowsKeepingReservedTextsThenTakesTheFileOver) {
  SheetState state = SheetToLoadOver();  // rows 1..3, reserved texts "残り" in slots 1..4
  SheetFileContent content;
  content.geometry = {u" 10 ", u" 20 ", u" 30 ", u" 40 "};
  content.sheetMemo = u"新しいメモ";
  content.rows = {RowRecord{u"新1", u"", 7, {u"a", u"", u"", u"", u""}}};

  ApplySheetFile(state, content);

  EXPECT_EQ(state.rows.Count(), 1);
  EXPECT_EQ(state.rows.Slot(1), content.rows[0]) << "a row is taken over whole";
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(state.rows.Slot(k).memo1, u"") << k;
    EXPECT_EQ(state.rows.Slot(k).value, 0) << k;
    EXPECT_EQ(state.rows.Slot(k).reserved[2], u"残り")
        << "slot " << k << " keeps its reserved texts";
  }
  EXPECT_EQ(state.sheetMemo, u"新しいメモ");
  EXPECT_EQ(state.geometry, content.geometry);
  EXPECT_EQ(state.documentTitle, u"old.123") << "the title is the window's business";
  EXPECT_EQ(state.Direction(SortKey::Memo2), SortDirection::Up)
      << "a load keeps the sort directions";
}

}  // namespace
}  // namespace zabuki
