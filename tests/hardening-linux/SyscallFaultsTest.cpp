// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Results of the system that a save used to ignore: the permissions of the old file that cannot
// be put on the new one, a new file that cannot be synced before the rename, and a folder that
// cannot be synced after it. This test program
// puts its own fchmod and fsync in front of the C library's, failing them on request, so the
// fault comes from the system call the save makes; the file layer is the real one.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <dlfcn.h>
#include <iconv.h>
#include <sys/stat.h>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/support/Files.h"

namespace {

std::atomic<int> fchmodError{0};        // errno for the next fchmod calls, 0 to pass them on
std::atomic<int> fileFsyncError{0};     // the same for fsync of a file
std::atomic<int> folderFsyncError{0};   // the same for fsync of a folder
std::atomic<bool> noConverters{false};  // iconv_open finds no converter

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) {
  if (const int e = fchmodError.load()) {
    errno = e;
    return -1;
  }
  static const auto next = Next<int (*)(int, mode_t)>("fchmod");
  return next(fd, mode);
}

extern "C" iconv_t iconv_open(const char* to, const char* from) {
  if (noConverters.load()) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  static const auto next = Next<iconv_t (*)(const char*, const char*)>("iconv_open");
  return next(to, from);
}

extern "C" int fsync(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    const int e = S_ISDIR(info.st_mode) ? folderFsyncError.load() : fileFsyncError.load();
    if (e != 0) {
      errno = e;
      return -1;
    }
  }
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

const std::string kOld = "the old sheet\r\n";

struct Faults : ::testing::Test {
  void TearDown() override {
    fchmodError = 0;
    fileFsyncError = 0;
    folderFsyncError = 0;
    noConverters = false;
  }
  WriteResult Save() { return WriteSheetFile(dir / "sheet.123", {}, u"新しいメモ", RowTable{}); }
  ScratchFolder dir;
};

TEST_F(Faults, PermissionsThatCannotBeKeptAreReportedAndTheOldFileStays) {
  WriteBytes(dir / "sheet.123", kOld);
  const auto entries = EntriesOf(dir.Path());
  fchmodError = EPERM;
  const WriteResult r = Save();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, reasons::CannotKeepPermissions(reasons::SystemText(EPERM)));
  EXPECT_EQ(ReadBytes(dir / "sheet.123"), kOld);
  EXPECT_EQ(EntriesOf(dir.Path()), entries) << "a temporary file was left";
}

// The new file must be on the disk before it takes the old one's name: a save whose file
// cannot be synced is refused and leaves the old file, and no temporary file, behind.
TEST_F(Faults, ANewFileThatCannotBeSyncedIsRefusedAndTheOldFileStays) {
  WriteBytes(dir / "sheet.123", kOld);
  const auto entries = EntriesOf(dir.Path());
  fileFsyncError = EIO;
  const WriteResult r = Save();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, reasons::CannotWrite(reasons::SystemText(EIO)));
  EXPECT_EQ(ReadBytes(dir / "sheet.123"), kOld);
  EXPECT_EQ(EntriesOf(dir.Path()), entries) << "a temporary file was left";
}

TEST_F(Faults, AFolderThatCannotBeSyncedIsReportedWithTheNewFileInPlace) {
  WriteBytes(dir / "sheet.123", kOld);
  folderFsyncError = EIO;
  const WriteResult r = Save();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, reasons::NotDurable(reasons::SystemText(EIO)));
  const ReadResult read = ReadSheetFile(dir / "sheet.123");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.content.sheetMemo, u"新しいメモ");
}

TEST_F(Faults, NoConverterIsReportedAsWhatItIsNotAsADamagedFile) {
  // The converters are opened once a thread: a new thread opens them while none can be had.
  noConverters = true;
  ReadResult read;
  WriteResult written;
  std::string bytes;
  std::thread([&] {
    read = ParseSheetFile("\x81\x79\x82\xb4\x82\xd4\x82\xab\x82\xcc\x82\xb7\x82\xaf\x81\x7a\r\n");
    written = FormatSheetFile({}, u"メモ", RowTable{}, bytes);
  }).join();
  EXPECT_EQ(read.status, ReadStatus::Unreadable);
  EXPECT_EQ(read.reason, reasons::NoCodePage932Converter());
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, reasons::NoCodePage932Converter());
}

TEST_F(Faults, WithoutFaultsTheSaveSucceeds) {
  WriteBytes(dir / "sheet.123", kOld);
  EXPECT_TRUE(Save().ok);
}

}  // namespace
}  // namespace zabuki::hardening
