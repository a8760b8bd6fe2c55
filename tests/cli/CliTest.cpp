// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"
#include "tests/support/RefusedFiles.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

// Checks zabuki-cli's show, check and calc commands, its usage errors and its help. Most tests
// call cli::Run inside the test process through RunCli, which collects the exit code and both
// output streams in an Outcome. Tests that depend on the real process, such as its exit code or
// how arguments reach it, start the built program with test::RunProgram. The CliTest fixture
// supplies the input files in a scratch folder. Throughout, 0 means success, 1 a refused file or
// failed calculation, and 2 wrong usage.
struct Outcome {
  int code;
  std::string out, err;
};

// `args` starts with the command, without the program's name, so an empty list stands for a call
// with no words at all.
Outcome RunCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
  // Writes a valid sheet and returns its path. The name is fixed, so a second call in one test
  // replaces the first sheet; take the output of a command before calling this again. The check on
  // the write is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value.
  std::string Sheet(std::vector<std::tuple<std::u16string, std::u16string, double>> rows) {
    RowTable t;
    for (auto& [m1, m2, v] : rows) {
      // The row has to exist before its other fields can be set; AppendRow gives the index that
      // the next two calls need.
      int k = t.AppendRow(RowField::Memo1, m1).row;
      t.SetRowField(k, RowField::Memo2, m2);
      t.SetRowField(k, v);
    }
    fs::path p = dir_ / "sheet.123";
    EXPECT_TRUE(WriteSheetFile(p, {1, 2, 3, 4}, u"memo", t).ok);
    return p.string();
  }

  // Puts the bytes in the file as given, for content that WriteSheetFile would not produce.
  std::string Raw(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    test::WriteBytes(p, bytes);
    return p.string();
  }

  ScratchFolder dir_;
};

TEST_F(CliTest, ShowListsRowsThenTotalAndAverage) {
  // The values show the limit of 15 significant digits. The sum is 1000000000000030.5, shown as
  // 1.00000000000003E+15; a third of it is 333333333333343.5, shown as 333333333333344. An empty
  // memo still keeps its tab, so the columns stay in place.
  std::string path = Sheet({{u"交通費", u"ﾒﾓ", 10}, {u"", u"b", 20.5}, {u"c", u"", 1e15}});
  Outcome o = RunCli({"show", path});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out,
            "1\t交通費\tﾒﾓ\t10\n"
            "2\t\tb\t20.5\n"
            "3\tc\t\t1E+15\n"
            "合計\t1.00000000000003E+15\n"
            "平均\t333333333333344\n");
  EXPECT_EQ(o.err, "");

  // With no rows the average is 0 rather than the result of a division by zero.
  Outcome empty = RunCli({"show", Sheet({})});
  EXPECT_EQ(empty.out, "合計\t0\n平均\t0\n");
}

TEST_F(CliTest, CheckCountsRowsOrGivesTheReason) {
  EXPECT_EQ(RunCli({"check", Sheet({{u"a", u"", 1}, {u"b", u"", 2}})}).out, "ok: 2 rows\n");

  const std::string foreignPath = Raw("foreign.123", "hello\r\n");
  Outcome foreign = RunCli({"check", foreignPath});
  EXPECT_EQ(foreign.code, 1);
  EXPECT_EQ(foreign.out, "");
  EXPECT_EQ(foreign.err, foreignPath + ": これは【ざぶきのすけ】のファイルではありません。\n");

  const std::string missingPath = (dir_ / "missing.123").string();
  Outcome missing = RunCli({"show", missingPath});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(missing.err.starts_with(missingPath + ": ")) << missing.err;
  // The reason for a missing file varies with the system, so only its presence is checked: ": "
  // and the line feed make three characters, and anything beyond them is the reason.
  EXPECT_GT(missing.err.size(), missingPath.size() + 3);
}

// The files the file layer refuses: check and show give the path and the same reason on standard
// error, nothing on standard output, and exit 1.
class CliRefusedFiles : public ::testing::TestWithParam<test::RefusedFile> {};

TEST_P(CliRefusedFiles, GiveThePathAndTheReason) {
  const test::RefusedFile& c = GetParam();
  // A folder of its own, as this fixture takes a parameter and does not derive from CliTest.
  const ScratchFolder dir;
  const std::string path = test::PathOf(c, dir).string();
  for (const char* command : {"check", "show"}) {
    const Outcome o = RunCli({command, path});
    EXPECT_EQ(o.code, 1) << command;
    EXPECT_EQ(o.out, "") << command;
    EXPECT_TRUE(o.err.starts_with(path + ": ")) << command << ": " << o.err;
    EXPECT_TRUE(o.err.ends_with("\n")) << command << ": " << o.err;
    // An empty `reason` marks a case whose full wording is not fixed; such a case can still list
    // fragments in `reasonHas`, which must appear in the message.
    if (!c.reason.empty()) {
      EXPECT_EQ(o.err, path + ": " + ToUtf8(c.reason) + "\n") << command;
    }
    for (const auto& part : c.reasonHas)
      EXPECT_NE(o.err.find(ToUtf8(part)), std::string::npos) << command << ": " << o.err;
  }
}

// The names become part of the gtest test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cli, CliRefusedFiles, ::testing::ValuesIn(test::RefusedFiles()),
                         [](const auto& info) { return info.param.name; });

TEST_F(CliTest, CalcPrintsTheResultOrTheFailure) {
  struct Case {
    std::string expression;
    int code;
    std::string out, err;
  };
  // The result goes to standard output and the failure to standard error, one of them always
  // empty. The bare \r inside the operator message belongs to the calculator's text and is printed
  // unchanged.
  const Case cases[] = {
      {"12+30", 0, "42\n", ""},
      {"1/3", 0, "0.333333333333333\n", ""},
      {"8/0", 1, "", "０で割り算しちゃいけません。\n"},
      {"5", 1, "", "式を確認して下さい。\n"},
      {"1+2+3", 1, "", "演算子が二つ以上になるとややこしいので、\r一つだけにして下さい。\n"},
  };
  for (const auto& c : cases) {
    Outcome o = RunCli({"calc", c.expression});
    EXPECT_EQ(o.code, c.code) << c.expression;
    EXPECT_EQ(o.out, c.out) << c.expression;
    EXPECT_EQ(o.err, c.err) << c.expression;
  }
}

TEST_F(CliTest, WrongUsageGivesTheUsageAndExitCode2) {
  // The first list is empty: calling the program with no words is wrong usage too.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"show"}, {"frobnicate", "x"}, {"check", "a", "b"}, {"calc"}}) {
    Outcome o = RunCli(args);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("usage: zabuki-cli"), std::string::npos);
  }
}

// A command that returns keeps its own code, here 2, and writes nothing. Each exception gives code
// 1 and one line: bad_array_new_length derives from bad_alloc and shares its message, and a thrown
// int, which has no what(), gets a general one.
TEST(CliGuard, TurnsAnyExceptionIntoAMessageAndExitCode1) {
  struct Case {
    const char* name;
    std::function<int()> command;
    int code;
    std::string err;
  };
  // The lambdas that only throw need `-> int`: without it their return type would be void, and
  // they would not convert to std::function<int()>.
  const Case cases[] = {
      {"returns", [] { return 2; }, 2, ""},
      {"runtime_error", []() -> int { throw std::runtime_error("cannot read"); }, 1,
       "zabuki-cli: cannot read\n"},
      {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 1,
       "zabuki-cli: メモリが足りないため、続けられません。\n"},
      {"bad_array_new_length", []() -> int { throw std::bad_array_new_length(); }, 1,
       "zabuki-cli: メモリが足りないため、続けられません。\n"},
      {"anything else", []() -> int { throw 42; }, 1, "zabuki-cli: an unexpected error\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(cli::Guarded(c.command, err), c.code) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
  }
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutputWithExitCode0) {
  struct Case {
    std::vector<std::string> args;
    std::string start;
  };
  for (const Case& c : std::vector<Case>{
           {{"--help"}, "usage: zabuki-cli show "},
           {{"-h"}, "usage: zabuki-cli show "},
           {{"--version"},
            "zabuki-cli " ZABUKI_VERSION "\nCopyright (c) 2026 The zabuki authors\n"}}) {
    Outcome o = RunCli(c.args);
    EXPECT_EQ(o.code, 0) << c.args[0];
    // Only the start is compared, because the usage and the licence text go on after it.
    EXPECT_EQ(o.out.substr(0, c.start.size()), c.start) << c.args[0];
    EXPECT_EQ(o.err, "") << c.args[0];
  }
  EXPECT_NE(RunCli({"--version"}).out.find("MIT License"), std::string::npos);
  // Asked for with more words, or spelt otherwise, it is wrong usage.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help", "show"}, {"--version", "x"}, {"-help"}, {"--Version"}}) {
    Outcome o = RunCli(args);
    EXPECT_EQ(o.code, 2) << args[0];
    EXPECT_EQ(o.out, "") << args[0];
    EXPECT_NE(o.err.find("usage: zabuki-cli"), std::string::npos) << args[0];
  }
}

// Asks the built program which commands it has, since pdf is there only in some builds, then
// expects each command's own usage from --help and -h. The form with "x.123" shows that help wins
// over an operand: no such file is made, yet the code is 0 and standard error stays empty.
TEST_F(CliTest, EveryCommandAnswersHelpOnStandardOutput) {
  std::vector<std::string> commands = {"show", "check", "calc", "csv", "from-csv"};
  const test::Finished all = test::RunProgram(ZABUKI_CLI, {"--help"});
  if (all.out.find("zabuki-cli pdf ") != std::string::npos) commands.push_back("pdf");
  for (const std::string& command : commands) {
    // The blank after the command makes the whole word match, not just the start of a longer one.
    EXPECT_NE(all.out.find("zabuki-cli " + command + " "), std::string::npos) << command;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {command, "--help"}, {command, "-h"}, {command, "x.123", "--help"}}) {
      const test::Finished help = test::RunProgram(ZABUKI_CLI, args);
      EXPECT_EQ(help.code, 0) << command;
      EXPECT_TRUE(help.out.starts_with("usage: zabuki-cli " + command + " ")) << help.out;
      EXPECT_EQ(help.err, "") << command;
    }
  }
}

TEST(CliReadme, ShowsTheUsageThatHelpPrints) {
  const std::string help = test::RunProgram(ZABUKI_CLI, {"--help"}).out;
  const std::string readme =
      test::ReadBytes(fs::path(ZABUKI_TEST_DATA).parent_path().parent_path() / "README.md");
  const std::size_t section = readme.find("## zabuki-cli");
  // Without the heading, `section` is npos, the search from there finds nothing, and the ASSERT
  // below stops the test before the text is cut.
  const std::size_t start = readme.find("```text\n", section);
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```", start + 8);
  // The 8 is the length of the opening fence, "```text" with its line feed, so `shown` begins at
  // the first line of the usage.
  std::string shown = readme.substr(start + 8, end - start - 8);
  // A build without the window's libraries has no pdf command, and its usage no such line.
  if (help.find("zabuki-cli pdf ") == std::string::npos) {
    const std::size_t pdf = shown.find("       zabuki-cli pdf ");
    ASSERT_NE(pdf, std::string::npos);
    // Removes the pdf line together with its line feed; otherwise an empty line would remain and
    // the comparison would fail. This relies on the pdf usage taking one line in the README.
    shown.erase(pdf, shown.find('\n', pdf) + 1 - pdf);
  }
  EXPECT_EQ(shown, help);
}

TEST_F(CliTest, UsageErrorsNameTheWordThatIsWrong) {
  const std::string sheet = Sheet({{u"a", u"", 1}});
  struct Case {
    std::vector<std::string> args;
    std::string first;  // the first line on standard error; the usage follows
  };
  const Case cases[] = {
      {{"show", "--frob", sheet}, "zabuki-cli show: 「--frob」というオプションはありません。"},
      {{"check", sheet, "b.123"}, "zabuki-cli check: 「b.123」は余分です。"},
      {{"show"}, "zabuki-cli show: 指定が足りません。"},
      {{"show", "--rows-only=yes", sheet},
       "zabuki-cli show: 「--rows-only」は値を取りません（「--rows-only=yes」）。"},
      {{"show", "--rows-only", "--rows-only", sheet},
       "zabuki-cli show: 「--rows-only」が二度あります。"},
      {{"frobnicate", "x"}, "zabuki-cli: 「frobnicate」というコマンドはありません。"},
      {{"--help", "show"}, "zabuki-cli: 「--help」の後には何も付けられません。"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.code, 2) << c.args[0];
    EXPECT_EQ(o.out, "");
    // The first line must match to its end, and the usage must follow at once, so an extra line
    // between them fails.
    EXPECT_TRUE(o.err.starts_with(c.first + "\nusage: zabuki-cli ")) << o.err;
  }
  const test::Finished value = test::RunProgram(ZABUKI_CLI, {"from-csv", "in.csv", "--geometry"});
  EXPECT_TRUE(value.err.starts_with("zabuki-cli from-csv: 「--geometry」の後に値がありません。\n"))
      << value.err;
}

TEST_F(CliTest, OptionsStandAnywhereAndDoubleDashEndsThem) {
  const std::string sheet = Sheet({{u"a", u"b", 2}});
  EXPECT_EQ(RunCli({"show", sheet, "--rows-only"}).out, "1\ta\tb\t2\n");
  // Names that look like options, after --.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Path());
  fs::copy_file(sheet, "--rows-only");
  fs::copy_file(sheet, "-h");
  const Outcome named = RunCli({"show", "--", "--rows-only"});
  // The same kind of word on both sides of the divider: --rows-only before it is the option, -h
  // after it is the file.
  const Outcome both = RunCli({"show", "--rows-only", "--", "-h"});
  const Outcome checked = RunCli({"check", "--", "-h"});
  fs::current_path(before);
  EXPECT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(named.out, "1\ta\tb\t2\n合計\t2\n平均\t2\n");
  EXPECT_EQ(both.out, "1\ta\tb\t2\n");
  EXPECT_EQ(checked.out, "ok: 1 rows\n");
  // An expression that starts with a minus is an operand, with or without --: the calculator
  // answers it.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"calc", "-5+3"}, {"calc", "--", "-5+3"}}) {
    const Outcome o = RunCli(args);
    // "-5+3" holds two operators, so the calculator refuses it. Code 1 with its message, rather
    // than 2 with the usage, proves that the text was not taken for an option.
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "演算子が二つ以上になるとややこしいので、\r一つだけにして下さい。\n");
  }
}

TEST_F(CliTest, TheProgramExitsWithTheCommandsCode) {
  const auto exitCode = [](const std::vector<std::string>& args) {
    return test::RunProgram(ZABUKI_CLI, args).code;
  };
  EXPECT_EQ(exitCode({"check", Sheet({{u"a", u"", 1}})}), 0);
  EXPECT_EQ(exitCode({"check", Raw("x.123", "x")}), 1);
  EXPECT_EQ(exitCode({}), 2);
}

TEST_F(CliTest, TheProgramGetsEachArgumentWhole) {
  // Blanks, quotes, a shell's special characters and a name outside ASCII: each argument is one
  // word of the program, so the reason names the path exactly as given.
  for (const char* name : {"two words.123", "it's $HOME & `x`.123", "家計簿 ü.123"}) {
    // The files are never created: the error message is what gives the path back. The path is made
    // as UTF-8 text so that it can be compared with the bytes the program prints.
    const std::string path = test::Utf8Text(dir_ / name);
    const test::Finished missing = test::RunProgram(ZABUKI_CLI, {"check", path});
    EXPECT_EQ(missing.code, 1) << name;
    EXPECT_EQ(missing.out, "") << name;
    EXPECT_TRUE(missing.err.starts_with(path + ": ")) << missing.err;
  }
}

}  // namespace
}  // namespace zabuki
