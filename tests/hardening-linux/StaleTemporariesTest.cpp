// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A save killed half-way leaves its temporary file beside the target. The first save of that
// target in a run removes it once nobody has written to it for some minutes; a temporary file
// of another target, or of a save that still holds its lock, stays. The saves are killed for real:
// a file-size limit stops the child with SIGXFSZ in the middle of writing.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

RowTable BigRows() {
  std::vector<RowRecord> records(300, RowRecord{std::u16string(200, u'a'), u"b", 1, {}});
  RowTable rows;
  rows.ReplaceRows(std::move(records));
  return rows;
}

// A child that starts saving the sheet at the path and is killed by the system half-way.
bool KilledWhileSaving(const fs::path& path) {
  const ChildResult child = InChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteSheetFile(path, {}, u"", BigRows());
    return std::string("saved");
  });
  return !child.exited && child.signal == SIGXFSZ;
}

std::set<std::string> Temporaries(const fs::path& folder) {
  std::set<std::string> names;
  for (const std::string& name : EntriesOf(folder))
    if (name.ends_with(".tmp")) names.insert(name);
  return names;
}

// The name of a temporary file with another process id in it.
std::string WithProcess(const std::string& name, long pid) {
  const auto pidStart = name.find('-', std::string(".zabuki-").size()) + 1;
  return name.substr(0, pidStart) + std::to_string(pid) + name.substr(name.find('-', pidStart));
}

void Age(const fs::path& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(10));
}

// A process of a number that no process has now: a child that has ended and been waited for.
long EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A child that holds the lock of a save on the file, as a save of another PID namespace or of
// another machine would, until the holder is destroyed.
class LockHolder {
public:
  explicit LockHolder(const fs::path& path) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);  // so that the parent's close ends the read below
      const int fd = ::open(path.c_str(), O_WRONLY);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      char end;
      while (::read(release[0], &end, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 'n';
    held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Held() const { return held_; }

private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST(StaleTemporaries, AreSweptByTheNextSaveOfTheirTarget) {
  ScratchFolder dir;
  ASSERT_TRUE(KilledWhileSaving(dir / "sheet.123"));
  const std::set<std::string> ofSheet = Temporaries(dir.Path());
  ASSERT_EQ(ofSheet.size(), 1u) << "the killed save left no temporary file";
  const std::string killed = *ofSheet.begin();
  ASSERT_TRUE(KilledWhileSaving(dir / "other.123"));
  std::set<std::string> ofOther = Temporaries(dir.Path());
  ofOther.erase(killed);
  ASSERT_EQ(ofOther.size(), 1u);
  WriteBytes(dir / "notes.tmp", "not ours");
  // The same leftover under the id of a process that runs (this test's parent): a number
  // says nothing about a process of another PID namespace, so it decides nothing.
  const std::string ofRunning = WithProcess(killed, ::getppid());
  fs::copy_file(dir / killed, dir / ofRunning);
  // One a save wrote to a moment ago stays: on a file system without locks it may be running.
  const std::string fresh = WithProcess(killed, EndedProcess());
  fs::copy_file(dir / killed, dir / fresh);
  for (const std::string& name : {killed, ofRunning, *ofOther.begin(), std::string("notes.tmp")})
    Age(dir / name);

  const WriteResult saved = WriteSheetFile(dir / "sheet.123", {}, u"memo", RowTable{});
  ASSERT_TRUE(saved.ok) << ToUtf8(saved.reason);
  std::set<std::string> left = ofOther;
  left.insert("notes.tmp");
  left.insert(fresh);
  EXPECT_EQ(Temporaries(dir.Path()), left);
}

TEST(StaleTemporaries, OfASaveStillRunningStay) {
  ScratchFolder dir;
  ASSERT_TRUE(KilledWhileSaving(dir / "sheet.123"));
  const std::set<std::string> before = Temporaries(dir.Path());
  ASSERT_EQ(before.size(), 1u);
  // A save that runs where its process id means nothing here: the id is of no process, but
  // the save holds its lock.
  const std::string running = WithProcess(*before.begin(), EndedProcess());
  fs::rename(dir / *before.begin(), dir / running);
  Age(dir / running);
  LockHolder save(dir / running);
  ASSERT_TRUE(save.Held());

  ASSERT_TRUE(WriteSheetFile(dir / "sheet.123", {}, u"memo", RowTable{}).ok);
  EXPECT_EQ(Temporaries(dir.Path()), std::set<std::string>{running});
}

TEST(StaleTemporaries, AreLookedForOncePerTargetInARun) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSheetFile(dir / "sheet.123", {}, u"", RowTable{}).ok);
  ASSERT_TRUE(KilledWhileSaving(dir / "sheet.123"));
  const std::set<std::string> ofSheet = Temporaries(dir.Path());
  ASSERT_EQ(ofSheet.size(), 1u);
  ASSERT_TRUE(KilledWhileSaving(dir / "other.123"));
  const std::set<std::string> leftovers = Temporaries(dir.Path());
  ASSERT_EQ(leftovers.size(), 2u);
  for (const std::string& name : leftovers) Age(dir / name);

  // The second save of sheet.123 in this run does not look through the folder again; the
  // first save of other.123 does, and takes its own leftover only.
  ASSERT_TRUE(WriteSheetFile(dir / "sheet.123", {}, u"", RowTable{}).ok);
  EXPECT_EQ(Temporaries(dir.Path()), leftovers);
  ASSERT_TRUE(WriteSheetFile(dir / "other.123", {}, u"", RowTable{}).ok);
  EXPECT_EQ(Temporaries(dir.Path()), ofSheet);
}

}  // namespace
}  // namespace zabuki::hardening
