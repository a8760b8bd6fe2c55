// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The writer: its exact bytes, the round trip of every character the code page holds, the texts
// it refuses before writing anything, and faults of the disk that must leave the old file alone.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/SaveTemporaries.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/support/Files.h"
#include "tests/support/SheetBytes.h"
#include "tests/support/SheetText.h"
#include "tests/support/SystemErrors.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#endif

namespace zabuki {
namespace {

using namespace zabuki::test;

RowTable Table(std::vector<RowRecord> rows) {
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

const WindowGeometry kGeometry{-350, 2265, 6420, 9915.5f};

TEST(FormatSheetFile, WritesTheExactBytes) {
  const RowTable rows = Table({
      RowRecord{u"食費", u"ｽｰﾊﾟｰ", 2.5, {u"", u"", u"予備の三", u"", u""}},
      RowRecord{u"", u"", -350, {}},
      RowRecord{u"  空白  ", u"x", 1.0 / 3, {}},
  });
  const std::string empty5 = "\r\n\r\n\r\n\r\n\r\n";
  const std::string expected =
      std::string(test::kFirstLineBytes) +
      "-350 \r\n"
      " 2265 \r\n"
      " 6420 \r\n"
      " 9915.5 \r\n"
      "\x89\xc6\x8c\x76\x95\xeb\x81\x60\r\n"  // 家計簿～, "～" is 0x8160
      "RESERVED\r\nRESERVED\r\nRESERVED\r\nRESERVED\r\nRESERVED\r\n"
      "\x90\x48\x94\xef\r\n"      // 食費
      "\xbd\xb0\xca\xdf\xb0\r\n"  // ｽｰﾊﾟｰ in single bytes
      " 2.5 \r\n"
      "\r\n\r\n"
      "\x97\x5c\x94\xf5\x82\xcc\x8e\x4f\r\n"  // 予備の三: 0x5C as a trail byte
      "\r\n\r\n"
      "\r\n\r\n"
      "-350 \r\n" +
      empty5 +
      "  \x8b\xf3\x94\x92  \r\n"
      "x\r\n"
      " 0.333333333333333 \r\n" +
      empty5;
  std::string bytes = "left over";
  const WriteResult r = FormatSheetFile(kGeometry, u"家計簿～", rows, bytes);
  ASSERT_TRUE(r.ok) << ToUtf8(r.reason);
  EXPECT_EQ(bytes, expected);
}

TEST(FormatSheetFile, WritesASheetWithoutRowsAsElevenLines) {
  std::string bytes;
  ASSERT_TRUE(FormatSheetFile({}, u"", RowTable(), bytes).ok);
  EXPECT_EQ(bytes, Cp(u"【ざぶきのすけ】Ver.1.0") +
                       "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n\r\n"
                       "RESERVED\r\nRESERVED\r\nRESERVED\r\nRESERVED\r\nRESERVED\r\n");
}

// The window measures are singles: a fractional twip from a screen that is not 96 dpi keeps seven
// digits, never the fifteen of a double.
TEST(FormatSheetFile, WritesTheWindowMeasuresInSinglePrecision) {
  struct Case {
    double pixels, dpi;
    const char* line;
  };
  const Case cases[] = {
      {100, 105.6, " 1363.636 "},  // a double would write 1363.63636363636
      {-7, 105.6, "-95.45454 "},
      {1000, 144, " 10000 "},
      {1, 120, " 12 "},
  };
  for (const Case& c : cases) {
    const double twips = c.pixels * 1440 / c.dpi;
    std::string bytes;
    ASSERT_TRUE(
        FormatSheetFile(WindowGeometry{0, static_cast<float>(twips), 0, 0}, u"", RowTable(), bytes)
            .ok);
    const std::string lines = Cp(u"【ざぶきのすけ】Ver.1.0") + "\r\n 0 \r\n" + c.line + "\r\n";
    EXPECT_EQ(bytes.substr(0, lines.size()), lines) << c.pixels << " px at " << c.dpi << " dpi";
  }
}

// Every character the code page decodes to, one text per lead byte (and one for the single
// bytes), spread over all the text fields of the file.
std::vector<std::u16string> EveryCodePageCharacter(std::size_t& count) {
  std::vector<std::u16string> texts;
  std::u16string single;
  for (int b = 0; b <= 0xFF; ++b) {
    if (b == '\r' || b == '\n') continue;
    if (auto c = cp932::Decode(std::string(1, static_cast<char>(b)))) single += *c;
  }
  texts.push_back(single);
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    std::u16string text;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      auto c = cp932::Decode(std::string_view(pair, 2));
      if (c && c->size() == 1) text += *c;
    }
    if (!text.empty()) texts.push_back(text);
  }
  count = 0;
  for (const auto& t : texts) count += t.size();
  return texts;
}

// A yen sign, typed with the yen key (U+00A5), is saved as byte 0x5C and comes back as typed; so
// does a "\" come back as the ¥ that byte is on a Japanese system. The bytes are the same for
// both and stay so through a second save.
TEST(WriteSheetFile, AYenSignComesBackAsTypedAndTheBytesStay) {
  struct Case {
    std::u16string typed;
    std::string bytes;
    std::u16string back;
  };
  const Case cases[] = {
      {u"¥500",
       "\x5c"
       "500",
       u"¥500"},
      {u"C:\\x", "C:\x5cx", u"C:¥x"},
      {u"表¥", "\x95\x5c\x5c", u"表¥"},  // 0x5C as a trail byte is part of 表
      {u"〜", "\x81\x60", u"～"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_TRUE(FormatSheetFile({}, u"", Table({RowRecord{c.typed, u"", 1, {c.typed}}}), bytes).ok);
    EXPECT_NE(bytes.find("\r\n" + c.bytes + "\r\n"), std::string::npos) << ToUtf8(c.typed);
    const ReadResult read = ParseSheetFile(bytes);
    ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
    ASSERT_EQ(read.content.rows.size(), 1u);
    EXPECT_EQ(read.content.rows[0].memo1, c.back) << ToUtf8(c.typed);
    EXPECT_EQ(read.content.rows[0].reserved[0], c.back) << ToUtf8(c.typed);
    EXPECT_EQ(ReadBackAs(c.typed.back()), c.back.back());
    std::string again;
    ASSERT_TRUE(FormatSheetFile({}, u"", Table(read.content.rows), again).ok);
    EXPECT_EQ(again, bytes) << ToUtf8(c.typed);
  }
}

TEST(WriteSheetFile, EveryCharacterOfTheCodePageComesBack) {
  std::size_t count = 0;
  const std::vector<std::u16string> texts = EveryCodePageCharacter(count);
  ASSERT_GT(count, 7000u) << "the code page holds far more characters than that";

  const std::vector<double> values = {0,         2.5,  -2.5, 1.0 / 3,
                                      0.1 + 0.2, 1380, 1e20, -123456789012345678.0};
  std::vector<RowRecord> rows;
  std::size_t next = 1;  // texts[0] goes to the sheet memo
  auto take = [&] {
    return next < texts.size() ? texts[next++] : std::u16string(u"  blanks kept  ");
  };
  for (std::size_t i = 0; next < texts.size() || i < values.size(); ++i) {
    RowRecord r{take(), take(), values[i % values.size()], {}};
    for (auto& reserved : r.reserved) reserved = take();
    rows.push_back(r);
  }
  ASSERT_LE(rows.size(), static_cast<std::size_t>(RowTable::kCapacity));

  ScratchFolder dir;
  const WindowGeometry geometry{-350, 1380.5f, 6420, 9915};
  const RowTable table = Table(rows);
  ASSERT_TRUE(WriteSheetFile(dir / "all.123", geometry, texts[0], table).ok);
  const ReadResult r = ReadSheetFile(dir / "all.123");
  ASSERT_TRUE(r.Ok()) << ToUtf8(r.reason);

  // Every character comes back as itself but "\", which comes back as the ¥ its byte shows.
  auto back = [](std::u16string t) {
    for (char16_t& c : t) c = c == u'\\' ? u'¥' : c;
    return t;
  };
  EXPECT_EQ(r.content.sheetMemo, back(texts[0]));
  EXPECT_EQ(r.content.geometry,
            (WindowGeometryText{FileNumberText(geometry.top), FileNumberText(geometry.left),
                                FileNumberText(geometry.height), FileNumberText(geometry.width)}));
  EXPECT_EQ(CoerceNumber(r.content.geometry.left), 1380.5f);
  ASSERT_EQ(r.content.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RowRecord expected = rows[i];
    expected.value = ShownValue(expected.value);
    expected.memo1 = back(expected.memo1);
    expected.memo2 = back(expected.memo2);
    for (auto& reserved : expected.reserved) reserved = back(reserved);
    EXPECT_EQ(r.content.rows[i], expected) << "row " << i + 1;
  }
}

// Where a refused text stands, and what the reason must name.
struct BadText {
  const char* name;
  int row;    // 0 for the sheet memo
  int field;  // 0 memo 1, 1 memo 2, 2..6 reserved 1..5
  std::u16string text;
  std::vector<std::u16string> reasonParts;
};

void PrintTo(const BadText& c, std::ostream* out) { *out << c.name; }

class BadTexts : public ::testing::TestWithParam<BadText> {
protected:
  // Three rows of good texts, or 301 when the bad text is in row 301, with the bad one put in.
  void SetUp() override {
    const BadText& c = GetParam();
    std::vector<RowRecord> rows(c.row > 3 ? c.row : 3, RowRecord{u"ﾒﾓ", u"メモ", 1, {u"予備"}});
    memo_ = u"シートのメモ";
    if (c.row == 0) {
      memo_ = c.text;
    } else {
      RowRecord& r = rows[static_cast<std::size_t>(c.row - 1)];
      std::u16string& target = c.field == 0   ? r.memo1
                               : c.field == 1 ? r.memo2
                                              : r.reserved[c.field - 2];
      target = c.text;
    }
    rows_ = Table(rows);
  }
  std::u16string memo_;
  RowTable rows_;
};

TEST_P(BadTexts, AreRefusedNamingRowAndFieldBeforeAnyByteIsWritten) {
  const BadText& c = GetParam();
  std::string bytes;
  const WriteResult formatted = FormatSheetFile(kGeometry, memo_, rows_, bytes);
  ASSERT_FALSE(formatted.ok);
  EXPECT_TRUE(bytes.empty());
  for (const auto& part : c.reasonParts)
    EXPECT_TRUE(Contains(formatted.reason, part))
        << ToUtf8(formatted.reason) << " lacks " << ToUtf8(part);

  ScratchFolder dir;
  const WriteResult fresh = WriteSheetFile(dir / "new.123", kGeometry, memo_, rows_);
  EXPECT_FALSE(fresh.ok);
  EXPECT_EQ(fresh.reason, formatted.reason);
  EXPECT_TRUE(EntriesOf(dir.Path()).empty()) << "no file, not even a temporary one";

  const std::string old = "old bytes\r\n";
  WriteBytes(dir / "old.123", old);
  EXPECT_FALSE(WriteSheetFile(dir / "old.123", kGeometry, memo_, rows_).ok);
  EXPECT_EQ(ReadBytes(dir / "old.123"), old);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"old.123"});
}

INSTANTIATE_TEST_SUITE_P(
    SheetFile, BadTexts,
    ::testing::Values(BadText{"LfInMemo1", 2, 0, u"一行目\n二行目", {u"2行目のﾒﾓ1", u"改行"}},
                      BadText{"CrInMemo2", 1, 1, u"a\rb", {u"1行目のﾒﾓ2", u"改行"}},
                      BadText{"CrLfInSheetMemo", 0, 0, u"前\r\n後", {u"メモ", u"改行"}},
                      BadText{"LfInReserved4", 3, 5, u"\n", {u"3行目の予備4", u"改行"}},
                      BadText{"EmojiInMemo1", 1, 0, u"ok😀", {u"1行目のﾒﾓ1", u"😀", u"U+1F600"}},
                      BadText{"HangulInReserved1", 2, 2, u"한글", {u"2行目の予備1", u"U+D55C"}},
                      BadText{"AccentedLatinInMemo2", 3, 1, u"café", {u"3行目のﾒﾓ2", u"U+00E9"}},
                      BadText{"LoneSurrogateInSheetMemo",
                              0,
                              0,
                              std::u16string(1, char16_t(0xD800)),
                              {u"メモ", u"U+D800"}},
                      BadText{"EmojiInRow301", 301, 1, u"🍣", {u"301行目のﾒﾓ2", u"U+1F363"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails on the way: the reason carries the system's text, the old file keeps its
// bytes and the folder holds nothing new.
struct Fault {
  const char* name;
  void (*prepare)(const ScratchFolder&);
  const char* target;          // inside the scratch folder
  SystemError error;           // the fault whose text the reason carries
  std::u16string reason = {};  // what the reason holds instead, when it is not empty
};

void Nothing(const ScratchFolder&) {}
void PlainFileAsFolder(const ScratchFolder& dir) { WriteBytes(dir / "plain.txt", "not a folder"); }
void FolderAsTarget(const ScratchFolder& dir) {
  fs::create_directory(dir / "folder.123");
  WriteBytes(dir / "folder.123" / "inside.txt", "kept");
}

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

#ifdef _WIN32
const Fault kFolderAsTarget{"TargetIsAFolder", FolderAsTarget, "folder.123", kIsAFolder};
#else
// Refused for what it is before a temporary file is made.
const Fault kFolderAsTarget{"TargetIsAFolder", FolderAsTarget, "folder.123", kIsAFolder,
                            u"フォルダー"};
#endif

class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, ReportTheSystemsReasonAndTouchNothing) {
  const Fault& c = GetParam();
  ScratchFolder dir;
  WriteBytes(dir / "old.123", "the old sheet\r\n");
  c.prepare(dir);
  const auto entries = EntriesOf(dir.Path());

  const WriteResult r =
      WriteSheetFile(dir / c.target, kGeometry, u"メモ", Table({RowRecord{u"a", u"b", 1, {}}}));
  ASSERT_FALSE(r.ok);
  const std::u16string expected = c.reason.empty() ? SystemText(c.error) : c.reason;
  EXPECT_TRUE(Contains(r.reason, expected)) << ToUtf8(r.reason);
  EXPECT_EQ(EntriesOf(dir.Path()), entries);
  EXPECT_EQ(ReadBytes(dir / "old.123"), "the old sheet\r\n");
  if (fs::is_regular_file(dir / "plain.txt")) {
    EXPECT_EQ(ReadBytes(dir / "plain.txt"), "not a folder");
  }
  if (fs::is_directory(dir / "folder.123")) {
    EXPECT_EQ(EntriesOf(dir / "folder.123"), std::set<std::string>{"inside.txt"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    SheetFile, Faults,
    ::testing::Values(Fault{"FolderDoesNotExist", Nothing, "no such folder/a.123", kNoSuchFolder},
                      Fault{"FolderIsAFile", PlainFileAsFolder, "plain.txt/a.123", kFolderIsAFile},
                      kFolderAsTarget),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST(WriteSheetFile, DiskRefusingTheBytesLeavesTheOldFile) {
  // A file-size limit makes write(2) fail part-way, as a full disk would.
  ScratchFolder dir;
  const std::string old = "the old sheet\r\n";
  WriteBytes(dir / "old.123", old);
  std::vector<RowRecord> rows(50, RowRecord{u"長めのメモ", u"もうひとつ", 12345.5, {}});

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteResult r = WriteSheetFile(dir / "old.123", kGeometry, u"メモ", Table(rows));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

  ASSERT_FALSE(r.ok);
  EXPECT_TRUE(Contains(r.reason, reasons::SystemText(EFBIG))) << ToUtf8(r.reason);
  EXPECT_EQ(ReadBytes(dir / "old.123"), old);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"old.123"});
}

TEST(WriteSheetFile, ReplacesTheFileBehindALinkKeepingLinkAndPermissions) {
  ScratchFolder dir;
  WriteBytes(dir / "real.123", "old");
  fs::permissions(dir / "real.123",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.123", dir / "link.123");

  const RowTable rows = Table({RowRecord{u"a", u"b", 3, {}}});
  ASSERT_TRUE(WriteSheetFile(dir / "link.123", kGeometry, u"メモ", rows).ok);

  std::string expected;
  ASSERT_TRUE(FormatSheetFile(kGeometry, u"メモ", rows, expected).ok);
  EXPECT_TRUE(fs::is_symlink(dir / "link.123"));
  EXPECT_EQ(ReadBytes(dir / "real.123"), expected);
  EXPECT_EQ(fs::status(dir / "real.123").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesOf(dir.Path()), (std::set<std::string>{"link.123", "real.123"}));
}
#endif

// What a killed save left is removed by the first save of its target: only once nobody has
// written to it for some minutes, and (on Windows) not while a save holds it open.
TEST(WriteSheetFile, SweepsOnlyTheOldLeftoversOfItsTarget) {
  ScratchFolder dir;
  const std::filesystem::path target = dir / "sheet.123";
  const std::string stem = fileaccess::TemporaryStemOf(target);
  const std::string old = stem + "999999-1.tmp", fresh = stem + "999998-1.tmp",
                    other = fileaccess::TemporaryStemOf(dir / "other.123") + "999999-1.tmp",
                    notOurs = stem + "x-1.tmp";
  for (const std::string& name : {old, fresh, other, notOurs}) WriteBytes(dir / name, "half");
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const std::string& name : {old, other, notOurs})
    std::filesystem::last_write_time(dir / name, longAgo);
  std::set<std::string> left = {fresh, other, notOurs, "sheet.123"};
#ifdef _WIN32
  const std::string held = stem + "999997-1.tmp";
  WriteBytes(dir / held, "half");
  std::filesystem::last_write_time(dir / held, longAgo);
  const HANDLE open = CreateFileW((dir / held).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  left.insert(held);
#endif
  ASSERT_TRUE(WriteSheetFile(target, {}, u"", RowTable()).ok);
  EXPECT_EQ(EntriesOf(dir.Path()), left);
#ifdef _WIN32
  CloseHandle(open);
#endif
}

TEST(WriteSheetFile, ReplacesAnExistingFileWhole) {
  ScratchFolder dir;
  WriteBytes(dir / "sheet.123", std::string(5000, 'x'));  // longer than the new content
  const RowTable rows = Table({RowRecord{u"a", u"b", 3, {}}});
  ASSERT_TRUE(WriteSheetFile(dir / "sheet.123", kGeometry, u"メモ", rows).ok);
  std::string expected;
  ASSERT_TRUE(FormatSheetFile(kGeometry, u"メモ", rows, expected).ok);
  EXPECT_EQ(ReadBytes(dir / "sheet.123"), expected);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"sheet.123"});
}

#ifdef _WIN32
// A read-only file is refused, even though a rename would replace it (Wine's MoveFileEx does).
// On Linux the permission faults are made real for root too, in tests/hardening-linux.
TEST(WriteSheetFile, ReadOnlyFileIsRefusedAndKept) {
  ScratchFolder dir;
  WriteBytes(dir / "old.123", "old");
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(dir / "old.123", readOnly);
  const WriteResult r = WriteSheetFile(dir / "old.123", kGeometry, u"", RowTable());
  EXPECT_EQ(fs::status(dir / "old.123").permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(dir / "old.123", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_FALSE(r.ok);
  EXPECT_TRUE(Contains(r.reason, SystemText(kReadOnly))) << ToUtf8(r.reason);
  EXPECT_EQ(ReadBytes(dir / "old.123"), "old");
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"old.123"});
}

// As the file's permissions on Linux, its attributes on Windows stay across a save.
TEST(WriteSheetFile, KeepsTheAttributesOfTheFileItReplaces) {
  // The archive attribute is left out: a file with new content is to be backed up again.
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  for (const DWORD attributes :
       {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        DWORD{FILE_ATTRIBUTE_NOT_CONTENT_INDEXED}}) {
    ScratchFolder dir;
    const fs::path path = dir / "old.123";
    WriteBytes(path, "old");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << GetLastError();
    if ((GetFileAttributesW(path.c_str()) & kKept) != attributes) {
      // Wine stores hidden and system, not the not-indexed attribute; Windows stores all three.
      std::printf("[ skipped  ] attributes %lx: this system does not store them\n", attributes);
      continue;
    }

    const WriteResult r = WriteSheetFile(path, kGeometry, u"メモ", RowTable());
    ASSERT_TRUE(r.ok) << ToUtf8(r.reason);
    EXPECT_NE(ReadBytes(path), "old");
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & kKept, attributes) << std::hex << attributes;
    EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"old.123"});
  }
}
#endif

}  // namespace
}  // namespace zabuki
