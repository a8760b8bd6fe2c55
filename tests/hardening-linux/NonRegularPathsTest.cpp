// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Paths that are not regular files, for reading and for saving: a named pipe, a folder,
// devices, links. Each is refused with what it is, nothing blocks (every case runs in a child
// under an alarm, so a pipe that blocked would fail the case instead of hanging the run), and
// nothing that was there is replaced by a file. A link to a file is read and saved through:
// the save replaces the file it names and keeps the link.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

constexpr unsigned kAlarmSeconds = 10;

// A path made in the scratch folder (or outside it) and what it is called.
struct PathCase {
  const char* name;
  // Makes the path in the folder; empty on success, else why the case cannot run here.
  std::string (*make)(const fs::path& folder, fs::path& path);
  std::u16string readReason;  // empty: the file reads
  std::u16string saveReason;  // empty: the save goes through
  bool needsPrivateMounts = false;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

std::string GoodSheet(const fs::path& path) {
  const WriteResult w = WriteSheetFile(path, {1, 2, 3, 4}, u"リンク先", RowTable{});
  return w.ok ? "" : "cannot write a sheet: " + ToUtf8(w.reason);
}

std::string Fifo(const fs::path& folder, fs::path& path) {
  path = folder / "pipe.123";
  return ::mkfifo(path.c_str(), 0600) == 0 ? "" : std::string("mkfifo: ") + std::strerror(errno);
}

std::string Folder(const fs::path& folder, fs::path& path) {
  path = folder / "folder.123";
  fs::create_directory(path);
  return "";
}

// A device node under a name of ours: the device bound onto a file in a private mount
// namespace, so that a save that went wrong could never replace the system's own node.
std::string BoundDevice(const fs::path& folder, fs::path& path, const char* device) {
  path = folder / "device.123";
  WriteBytes(path, "placeholder");
  if (::mount(device, path.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("bind mount of ") + device + ": " + std::strerror(errno);
  return "";
}

std::string DevZero(const fs::path& folder, fs::path& path) {
  return BoundDevice(folder, path, "/dev/zero");
}

std::string DevNull(const fs::path& folder, fs::path& path) {
  return BoundDevice(folder, path, "/dev/null");
}

std::string LinkToAFile(const fs::path& folder, fs::path& path) {
  path = folder / "link.123";
  fs::create_symlink("target.123", path);
  return GoodSheet(folder / "target.123");
}

std::string DanglingLink(const fs::path& folder, fs::path& path) {
  path = folder / "dangling.123";
  fs::create_symlink("gone.123", path);
  return "";
}

std::string LinkToAPipe(const fs::path& folder, fs::path& path) {
  fs::path pipe;
  if (std::string why = Fifo(folder, pipe); !why.empty()) return why;
  path = folder / "pipelink.123";
  fs::create_symlink(pipe.filename(), path);
  return "";
}

const PathCase kPaths[] = {
    {"NamedPipe", Fifo, reasons::NotARegularFile(u"名前付きパイプ"),
     reasons::CannotSaveOver(u"名前付きパイプ")},
    {"Folder", Folder, reasons::NotARegularFile(u"フォルダー"),
     reasons::CannotSaveOver(u"フォルダー")},
    {"DevZero", DevZero, reasons::NotARegularFile(u"キャラクターデバイス"),
     reasons::CannotSaveOver(u"キャラクターデバイス"), true},
    {"DevNull", DevNull, reasons::NotARegularFile(u"キャラクターデバイス"),
     reasons::CannotSaveOver(u"キャラクターデバイス"), true},
    {"LinkToAFile", LinkToAFile, u"", u""},
    {"DanglingLink", DanglingLink, reasons::CannotOpen(reasons::SystemText(ENOENT)),
     reasons::LinkWithoutTarget()},
    {"LinkToANamedPipe", LinkToAPipe, reasons::NotARegularFile(u"名前付きパイプ"),
     reasons::CannotSaveOver(u"名前付きパイプ")},
};

class NonRegularPaths : public ::testing::TestWithParam<PathCase> {
protected:
  // Runs the step in a child, in a private mount namespace when the case needs one; the child
  // is killed by its alarm if anything blocks.
  ChildResult Run(const std::function<std::string(const fs::path&)>& step) {
    const PathCase& c = GetParam();
    return InChild([&]() -> std::string {
      ::alarm(kAlarmSeconds);
      if (c.needsPrivateMounts) {
        if (std::string why = EnterPrivateMounts(); !why.empty()) return "skip\n" + why;
      }
      fs::path path;
      if (std::string why = c.make(dir_.Path(), path); !why.empty()) return "skip\n" + why;
      return step(path);
    });
  }
  static void ExpectDone(const ChildResult& child, const std::string& expected) {
    ASSERT_TRUE(child.exited) << "the child died, signal " << child.signal
                              << (child.signal == SIGALRM ? " (it blocked)" : "");
    if (child.output.starts_with("skip\n")) GTEST_SKIP() << child.output.substr(5);
    EXPECT_EQ(child.output, expected);
  }
  ScratchFolder dir_;
};

TEST_P(NonRegularPaths, AreRefusedOnReadingWithoutBlocking) {
  const PathCase& c = GetParam();
  const ChildResult child = Run([](const fs::path& path) {
    const ReadResult read = ReadSheetFile(path);
    const bool empty = read.content == SheetFileContent{};
    return read.Ok() ? std::string("read") : (empty ? "" : "content with ") + ToUtf8(read.reason);
  });
  ExpectDone(child, c.readReason.empty() ? "read" : ToUtf8(c.readReason));
}

TEST_P(NonRegularPaths, AreNeverReplacedBySaving) {
  const PathCase& c = GetParam();
  const ChildResult child = Run([](const fs::path& path) {
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    const WriteResult written = WriteSheetFile(path, {5, 6, 7, 8}, u"保存", RowTable{});
    struct stat after {};
    const bool exists = ::lstat(path.c_str(), &after) == 0;
    // The entry at the path is the same node of the same kind: a link stays a link.
    if (existed != exists || (exists && (before.st_ino != after.st_ino ||
                                         (before.st_mode & S_IFMT) != (after.st_mode & S_IFMT))))
      return std::string("the path was replaced: ") + ToUtf8(written.reason);
    if (!written.ok) return ToUtf8(written.reason);
    // Saved through a link: the file it names holds the new sheet.
    const ReadResult read = ReadSheetFile(path);
    return read.Ok() && read.content.sheetMemo == u"保存" ? std::string("saved")
                                                          : "not saved: " + ToUtf8(read.reason);
  });
  ExpectDone(child, c.saveReason.empty() ? "saved" : ToUtf8(c.saveReason));
}

INSTANTIATE_TEST_SUITE_P(NonRegularPaths, NonRegularPaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening
