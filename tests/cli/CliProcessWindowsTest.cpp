// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// zabuki-cli.exe started as Windows starts it, through CreateProcessW: file names that the
// ANSI code page cannot hold reach it whole, and its output comes back as the same UTF-8 bytes
// as on Linux (no CR added before LF).

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;

using test::Finished;

// The program's arguments as UTF-8 text.
Finished Start(const std::vector<std::u8string>& args) {
  std::vector<std::string> words;
  // std::u8string does not convert to std::string, so the bytes are copied one by one; their
  // values stay the same UTF-8.
  for (const auto& arg : args) words.emplace_back(arg.begin(), arg.end());
  return test::RunProgram(ZABUKI_CLI, words);
}

// The label names the test case, because GoogleTest takes only ASCII letters, digits and
// underscores there; the file name itself could not serve.
struct Name {
  const char* label;
  const char16_t* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Name.
// Failure messages then show the label.
void PrintTo(const Name& c, std::ostream* out) { *out << c.label; }

class NamesOnTheCommandLine : public ::testing::TestWithParam<Name> {
protected:
  fs::path Path() const {
    // On Windows wchar_t and char16_t are both 16 bits wide and hold UTF-16, which this cast
    // depends on. Going through std::wstring keeps the ANSI code page out of the path.
    return dir_.Path() / std::wstring(reinterpret_cast<const wchar_t*>(GetParam().name));
  }
  // GoogleTest makes a new fixture for each test, so a sheet written by one test is not there for
  // the test of the missing file.
  test::ScratchFolder dir_;
};

TEST_P(NamesOnTheCommandLine, ReachTheProgramWhole) {
  RowTable rows;
  rows.ReplaceRows({RowRecord{u"家賃", u"ﾒﾓ", 52000, {}}, RowRecord{u"電気", u"", 480, {}}});
  const WriteResult written = WriteSheetFile(Path(), {1, 2, 3, 4}, u"memo", rows);
  ASSERT_TRUE(written.ok) << ToUtf8(written.reason);

  const Finished show = Start({u8"show", Path().u8string()});
  EXPECT_EQ(show.code, 0) << show.err;
  // The empty memo of row 2 still takes its column, hence two tabs in a row. The total is 52000 +
  // 480 = 52480 and the average 52480 / 2 = 26240.
  EXPECT_EQ(show.out, "1\t家賃\tﾒﾓ\t52000\n2\t電気\t\t480\n合計\t52480\n平均\t26240\n");
  EXPECT_EQ(show.err, "");

  const Finished check = Start({u8"check", Path().u8string()});
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(check.out, "ok: 2 rows\n");
}

TEST_P(NamesOnTheCommandLine, OfAMissingFileGiveItsReasonAndExitCode1) {
  const Finished show = Start({u8"show", Path().u8string()});
  EXPECT_EQ(show.code, 1) << show.err;
  EXPECT_EQ(show.out, "");
  // Only the fixed part of the sentence is looked for, since the system's text in the brackets
  // depends on the machine's language.
  EXPECT_NE(show.err.find("ファイルを開けません"), std::string::npos) << show.err;
}

INSTANTIATE_TEST_SUITE_P(CliProcess, NamesOnTheCommandLine,
                         ::testing::Values(Name{"Plain", u"sheet.123"},
                                           Name{"Japanese", u"家計簿.123"},
                                           Name{"AccentedLatin", u"café ü.123"},
                                           Name{"Hangul", u"가계부.123"}),
                         [](const auto& info) { return std::string(info.param.label); });

// What Explorer and the loader read from the program file: version information in Japanese,
// the icon, and the manifest that takes long paths and leaves the code page alone.
class ProgramFile : public ::testing::Test {
protected:
  void SetUp() override {
    // With an absolute path LoadLibraryExW opens just this file and does not go through its search
    // folders.
    program_ = fs::absolute(fs::path(ZABUKI_CLI)).wstring();
    // Both flags map the file for its resources only; none of its code is run.
    module_ = LoadLibraryExW(program_.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when the assertion in SetUp has failed, so the handle can
    // still be null here.
    if (module_) FreeLibrary(module_);
  }
  // Resource 1 of a type: 14 the icon group, 24 the manifest.
  std::string_view Resource(WORD type) const {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(type));
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    // The view points into the mapped module without a copy, so it holds only until TearDown frees
    // the module.
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module_, found)};
  }
  std::wstring program_;
  HMODULE module_ = nullptr;
};

TEST_F(ProgramFile, CarriesVersionInformationInJapanese) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program_.c_str(), &ignored);
  ASSERT_GT(size, 0u) << GetLastError();
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program_.c_str(), 0, size, info.data()));
  auto text = [&](const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hexadecimal: 0411 is Japanese, 04B0 is 1200,
    // Unicode.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    // A missing entry gives an empty string, so the comparison fails with a readable message
    // instead of reading through a null pointer.
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
      return std::u16string();
    return std::u16string(static_cast<const char16_t*>(value));
  };
  EXPECT_EQ(text(L"ProductName"), u"【ざぶきのすけ】");
  EXPECT_EQ(text(L"OriginalFilename"), u"zabuki-cli.exe");
  EXPECT_EQ(text(L"FileVersion"), u"1.0");
  void* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &length));
  const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  EXPECT_EQ(version->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(version->dwFileVersionLS, 0u);
}

TEST_F(ProgramFile, CarriesTheIconAtEverySize) {
  const std::string_view group = Resource(14);
  ASSERT_GE(group.size(), 6u) << "no icon";
  // The group starts with three 16-bit words, low byte first, and the third is the number of
  // images: bytes 6 and 0 give 6. The casts keep a byte above 127 from turning negative.
  const unsigned count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5])
                                                                    << 8;
  EXPECT_EQ(count, 6u);
}

TEST_F(ProgramFile, HasAManifestForLongPathsAndNoUtf8CodePage) {
  const std::string manifest(Resource(24));
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  EXPECT_NE(manifest.find("<longPathAware"), std::string::npos) << manifest;
  // The end of the element is looked for separately, because its start tag may carry attributes
  // such as a namespace.
  EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
  // An active code page set here would change what the ANSI functions of Windows take and return
  // in this process.
  EXPECT_EQ(manifest.find("<activeCodePage"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
}  // namespace zabuki
