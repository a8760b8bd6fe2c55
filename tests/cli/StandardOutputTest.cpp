// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Standard output that cannot take the bytes: every command that writes there says so and
// exits 1 instead of ending as if all had gone out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CheckedOutput.h"
#include "cli/Console.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"

// Spawns the command-line program with its standard output sent to a plain file, to /dev/full or
// nowhere, and compares the exit code and the standard error text with what
// cli::StandardOutputFailure gives for the matching errno value. RunCli starts the child and waits
// for it; the fixture supplies the folder and the sheet file the child reads. One test leaves the
// child out and drives cli::CheckedOutput directly over a FILE. The last one needs root, as it
// mounts a small tmpfs inside the test's folder.
extern char** environ;

namespace zabuki {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // The exit code, or -1 when the child could not be started or was ended by a signal, so -1 never
  // equals an expected code.
  int code;
  std::string err;
};

// zabuki-cli with its standard output on the file at stdoutPath (closed when empty) and its
// standard error in errPath.
Outcome RunCli(const std::vector<std::string>& args, const std::string& stdoutPath,
               const fs::path& errPath) {
  // These actions run in the child alone, in the order they are added; the test's own standard
  // output stays as it is.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutPath.empty()) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The file is moved onto descriptor 2 even if descriptor 1 is free at that moment, so a closed
  // standard output stays closed and does not become the error file.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {ZABUKI_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, so all must not change or go away before the spawn.
  // The null pointer after them ends the list.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ZABUKI_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself; errno is not the place to look.
  if (spawned != 0) return {-1, std::strerror(spawned)};
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would stay unreaped and status
  // would still be 0, which reads as success.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(errPath)};
}

class StandardOutputTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Runs before dir_ is destroyed, so the mount is gone from the folder by then. MNT_DETACH
    // takes it out of the tree even if something still holds it open.
    if (mounted_) ::umount2(Path("small").c_str(), MNT_DETACH);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A sheet of rows memos long enough for a CSV of about rows * 2 * memoLength bytes.
  std::string Sheet(int rows, std::size_t memoLength) {
    RowTable t;
    for (int k = 1; k <= rows; ++k) {
      const std::u16string memo(memoLength, static_cast<char16_t>(u'a' + k % 26));
      t.AppendRow(RowField::Memo1, memo);
      // AppendRow has just made row k, counted from 1, so the two calls that follow fill the same
      // row.
      t.SetRowField(k, RowField::Memo2, memo);
      t.SetRowField(k, k * 1.5);
    }
    const std::string path = Path("sheet.123");
    // An ASSERT would not compile here, as it returns without a value and this method returns a
    // string.
    EXPECT_TRUE(WriteSheetFile(path, {1, 2, 3, 4}, u"", t).ok);
    return path;
  }

  test::ScratchFolder dir_;
  bool mounted_ = false;
};

TEST_F(StandardOutputTest, CheckedOutputReportsTheFirstFailureUpToTheClose) {
  struct Case {
    const char* name;
    std::string path;
    const char* mode;
    std::size_t bytes;
    // No value means that Finish must report success.
    std::optional<int> error;
  };
  const std::string file = Path("plain.txt");
  std::ofstream(Path("readonly.txt")) << "kept";
  const Case cases[] = {
      {"a file takes it all", file, "w", 300000, std::nullopt},
      {"a full device, small: the close finds it", "/dev/full", "w", 10, ENOSPC},
      {"a full device, large: a write finds it", "/dev/full", "w", 300000, ENOSPC},
      {"a file opened for reading", Path("readonly.txt"), "r", 10, EBADF},
  };
  for (const Case& c : cases) {
    std::FILE* f = std::fopen(c.path.c_str(), c.mode);
    ASSERT_NE(f, nullptr) << c.name;
    cli::CheckedOutput buffer(f);
    std::ostream out(&buffer);
    std::string text;
    for (std::size_t k = 0; k < c.bytes; ++k) text += static_cast<char>('a' + k % 26);
    out << text.substr(0, c.bytes / 2);
    // The newline takes the place of one character, so the length stays c.bytes: for 10 bytes
    // "abcde", the newline and "ghij" go out, without "f". It also sends a single character
    // between two blocks.
    out.put('\n');
    out << text.substr(c.bytes / 2 + 1);
    // Must come before the file is read back, since bytes may still sit in a buffer until then.
    EXPECT_EQ(buffer.Finish(), c.error) << c.name;
    if (!c.error) {
      EXPECT_EQ(test::ReadBytes(file),
                text.substr(0, c.bytes / 2) + "\n" + text.substr(c.bytes / 2 + 1));
    }
  }
  EXPECT_EQ(test::ReadBytes(Path("readonly.txt")), "kept");
}

TEST_F(StandardOutputTest, EveryCommandThatWritesThereFailsOnAFullOrClosedOutput) {
  const std::string sheet = Sheet(3, 4);
  const std::vector<std::vector<std::string>> commands = {
      {"show", sheet},   {"show", "--rows-only", sheet},
      {"check", sheet},  {"csv", sheet},
      {"calc", "12+30"}, {"--help"},
      {"--version"},
  };
  const std::string full = cli::StandardOutputFailure(ENOSPC);
  const std::string closed = cli::StandardOutputFailure(EBADF);
  // Pins the wording once as a literal; the checks below compare with the function's own result
  // and would accept any wording.
  EXPECT_EQ(full, "zabuki-cli: 標準出力に書き込めません（" +
                      std::generic_category().message(ENOSPC) + "）。\n");
  for (const auto& args : commands) {
    // The run on a plain file shows that the command works and does write something, so the
    // failures that follow come from the output alone.
    const Outcome fine = RunCli(args, Path("out.txt"), Path("err.txt"));
    EXPECT_EQ(fine.code, 0) << args[0] << fine.err;
    EXPECT_NE(test::ReadBytes(Path("out.txt")), "") << args[0];
    const Outcome onFull = RunCli(args, "/dev/full", Path("err.txt"));
    EXPECT_EQ(onFull.code, 1) << args[0];
    EXPECT_EQ(onFull.err, full) << args[0];
    const Outcome onClosed = RunCli(args, "", Path("err.txt"));
    EXPECT_EQ(onClosed.code, 1) << args[0];
    EXPECT_EQ(onClosed.err, closed) << args[0];
  }
  // A refusal keeps its own code and message, and nothing is added for an output not used.
  const Outcome refused = RunCli({"show", Path("missing.123")}, "/dev/full", Path("err.txt"));
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(refused.err.starts_with(Path("missing.123") + ": ")) << refused.err;
  EXPECT_EQ(refused.err.find("標準出力"), std::string::npos) << refused.err;
}

TEST_F(StandardOutputTest, ACsvLargerThanTheDiskIsReportedNotCut) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string small = Path("small");
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  // Set only after the mount succeeded, and before any ASSERT that may leave the test early, so
  // that TearDown unmounts exactly what was mounted.
  mounted_ = true;
  const std::string sheet = Sheet(300, 250);  // a CSV of about 150 KB
  const Outcome whole = RunCli({"csv", sheet}, Path("whole.csv"), Path("err.txt"));
  ASSERT_EQ(whole.code, 0) << whole.err;
  const std::string expected = test::ReadBytes(Path("whole.csv"));
  // The CSV must be over 131072 bytes, twice the size of the tmpfs; otherwise it might fit and the
  // next run would prove nothing.
  ASSERT_GT(expected.size(), 2u * 64 * 1024);

  const std::string cut = small + "/out.csv";
  const Outcome onSmall = RunCli({"csv", sheet}, cut, Path("err.txt"));
  EXPECT_EQ(onSmall.code, 1);
  EXPECT_EQ(onSmall.err, cli::StandardOutputFailure(ENOSPC));
  // What did go out is the start of the CSV, and less than all of it.
  const std::string written = test::ReadBytes(cut);
  EXPECT_LT(written.size(), expected.size());
  EXPECT_EQ(written, expected.substr(0, written.size()));
}

}  // namespace
}  // namespace zabuki
