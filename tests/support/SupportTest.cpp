// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The helpers fail the test that called them, with a message that says what went wrong, and the
// program goes on; what they do when all is well is what the other tests rest on.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Program.h"
#include "tests/support/SheetText.h"
#include "tests/support/Skips.h"

namespace zabuki::test {
namespace {

// Checks the test helpers themselves. Each Misuse pairs a wrong call with a part of the message it
// must give, and the parameterised test runs it in a scratch folder of its own. The plain tests
// cover correct use: bytes and file names, scratch folders and, outside Windows, the arguments,
// output, exit code and memory limit of a program.
struct Misuse {
  const char* name;
  std::function<void(const ScratchFolder&)> call;
  const char* message;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const Misuse& c, std::ostream* out) { *out << c.name; }

class Misuses : public ::testing::TestWithParam<Misuse> {};

TEST_P(Misuses, FailTheCurrentTestSayingWhy) {
  const Misuse& c = GetParam();
  const ScratchFolder dir;
  // Passes only on exactly one non-fatal failure with this text in it. The EXPECT_EQ inside some
  // of the calls would add a second one if the helper gave back anything but an empty text.
  EXPECT_NONFATAL_FAILURE(c.call(dir), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Support, Misuses,
    ::testing::Values(
        Misuse{"WriteIntoAMissingFolder",
               [](const ScratchFolder& dir) { WriteBytes(dir / "none" / "x.123", "x"); },
               "cannot write"},
        Misuse{"WriteOverAFolder", [](const ScratchFolder& dir) { WriteBytes(dir.Path(), "x"); },
               "cannot write"},
        Misuse{"ReadAMissingFile",
               [](const ScratchFolder& dir) { EXPECT_EQ(ReadBytes(dir / "none.123"), ""); },
               "cannot read"},
        Misuse{"TextWithoutCodePage932", [](const ScratchFolder&) { EXPECT_EQ(Cp(u"🍣"), ""); },
               "not code page 932"},
        Misuse{"StartAMissingProgram",
               [](const ScratchFolder& dir) { RunProgram(dir / "no-such-program", {}); },
               "cannot start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Support, FilesKeepTheirBytesAndUtf8Names) {
  const ScratchFolder dir;
  // The length is given because the text holds a zero byte; without it the string would stop after
  // three bytes.
  const std::string bytes("a\r\n\0\xff", 5);
  WriteBytes(dir / "家計簿 ü.123", bytes);
  EXPECT_EQ(ReadBytes(dir / "家計簿 ü.123"), bytes);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{"家計簿 ü.123"});
}

TEST(Support, ScratchFoldersAreFreshAndGoAwayEvenReadOnly) {
  // Declared outside the block, so the path can still be checked once both folders have been
  // destroyed.
  fs::path first;
  {
    const ScratchFolder a, b;
    ASSERT_NE(a.Path(), b.Path());
    EXPECT_TRUE(EntriesOf(a.Path()).empty());
    WriteBytes(a / "f", "x");
    // On POSIX a file cannot be removed from a folder without write permission, so the cleanup has
    // to cope with that.
    fs::permissions(a.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    first = a.Path();
  }
  EXPECT_FALSE(fs::exists(first));
}

#ifndef _WIN32
TEST(Support, ProgramsGetTheirArgumentsWholeAndTheirLimit) {
  // The "sh" after the script becomes $0 and the other four are "$@". printf repeats its format
  // for each of them, so the empty one shows as the second of the two bars at the end.
  const Finished plain = RunProgram("/bin/sh", {"-c", "printf '%s|' \"$@\"; echo err >&2", "sh",
                                                "two words", "it's", "$HOME", ""});
  EXPECT_EQ(plain.code, 0);
  EXPECT_EQ(plain.out, "two words|it's|$HOME||");
  EXPECT_EQ(plain.err, "err\n");
  EXPECT_EQ(RunProgram("/bin/sh", {"-c", "exit 3"}).code, 3);

  const Finished limited =
      RunProgram("/bin/sh", {"-c", "ulimit -v"}, {.addressSpaceBytes = 200 * 1024 * 1024});
  EXPECT_EQ(limited.code, 0) << limited.err;
  // 200 * 1024 * 1024 bytes divided by 1024.
  EXPECT_EQ(limited.out, "204800\n");  // in KiB
}
#endif

// A skip stays a skip, except under ZABUKI_REQUIRE_ALL=1 (as CI runs the tests), where only the
// skips on the list do and any other fails its test with the reason.
TEST(Support, SkipsFailUnderRequireAllUnlessAllowed) {
  const Finished allowed = RunProgram(ZABUKI_SKIP_PROBE, {"--gtest_filter=SkipProbe.ForARootCase"});
  EXPECT_EQ(allowed.code, 0) << allowed.out;
  EXPECT_NE(allowed.out.find("[  SKIPPED ] SkipProbe.ForARootCase"), std::string::npos)
      << allowed.out;

  const Finished missing =
      RunProgram(ZABUKI_SKIP_PROBE, {"--gtest_filter=SkipProbe.ForAMissingTool"});
  if (RequireAll()) {
    EXPECT_EQ(missing.code, 1) << missing.out;
    EXPECT_NE(missing.out.find("allows no such skip: probe-tool is not installed"),
              std::string::npos)
        << missing.out;
    EXPECT_NE(missing.out.find("[  FAILED  ] SkipProbe.ForAMissingTool"), std::string::npos)
        << missing.out;
  } else {
    EXPECT_EQ(missing.code, 0) << missing.out;
    EXPECT_NE(missing.out.find("[  SKIPPED ] SkipProbe.ForAMissingTool"), std::string::npos)
        << missing.out;
  }
}

}  // namespace
}  // namespace zabuki::test
