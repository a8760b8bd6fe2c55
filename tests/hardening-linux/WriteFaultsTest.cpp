// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Saving when the system refuses: a read-only file or folder, a read-only mount, a full file
// system. Each fault is made real for root too (root ignores permission bits): the immutable
// flag, mounts in a private mount namespace, an ordinary user in a child. Each save reports the
// system's reason and leaves the file that was there byte for byte as it was.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/SheetText.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

const std::string kOldSheet = "the old sheet, byte for byte\r\n";

// A sheet a few kilobytes long, longer than the old file.
RowTable SomeRows() {
  RowTable rows;
  std::vector<RowRecord> records(40, RowRecord{u"長めのメモ", u"ﾒﾓ2", 12345.5, {u"予備"}});
  rows.ReplaceRows(std::move(records));
  return rows;
}

std::string Save(const fs::path& path) {
  const WriteResult r = WriteSheetFile(path, {1380, 2265, 6420, 9915}, u"メモ", SomeRows());
  return r.ok ? "saved" : "refused\n" + ToUtf8(r.reason);
}

bool Contains(std::string_view text, std::u16string_view part) {
  return text.find(ToUtf8(part)) != std::string_view::npos;
}

// What a child that saved hands back: "saved", "refused\n<reason>" or "skip\n<why>".
void ExpectRefusedWith(const ChildResult& child, int errorNumber) {
  ASSERT_TRUE(child.exited) << "the saving child died, signal " << child.signal;
  if (child.output.starts_with("skip\n")) GTEST_SKIP() << child.output.substr(5);
  ASSERT_TRUE(child.output.starts_with("refused\n")) << child.output;
  EXPECT_TRUE(Contains(child.output, reasons::SystemText(errorNumber)))
      << child.output << "\nlacks: " << ToUtf8(reasons::SystemText(errorNumber));
}

class WriteFaults : public ::testing::Test {
protected:
  void SetUp() override {
    WriteBytes(Old(), kOldSheet);
    entries_ = EntriesOf(dir_.Path());
  }
  // The old file as it was and nothing new beside it, not even a temporary file.
  void ExpectOldFileUntouched() {
    const std::string now = ReadBytes(Old());
    EXPECT_TRUE(now == kOldSheet) << "the old file was replaced by " << now.size() << " bytes";
    EXPECT_EQ(EntriesOf(dir_.Path()), entries_);
  }
  fs::path Old() const { return dir_ / "old.123"; }

  ScratchFolder dir_;
  std::set<std::string> entries_;
};

// Sets or clears the immutable flag (chattr +i); 0 or the errno of the refusal.
int SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int flags = 0;
  int error = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    error = errno;
  } else {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
  }
  ::close(fd);
  return error;
}

TEST_F(WriteFaults, OverAnImmutableFile) {
  if (const int error = SetImmutable(Old(), true); error != 0)
    GTEST_SKIP() << "cannot set the immutable flag here (needs CAP_LINUX_IMMUTABLE and a file "
                    "system with file flags): "
                 << std::strerror(error);
  const std::string saved = Save(Old());
  ASSERT_EQ(SetImmutable(Old(), false), 0);
  ExpectRefusedWith({true, 0, saved}, EPERM);
  ExpectOldFileUntouched();
}

// Bind-mounts `what` onto itself read-only, in the child's own mount namespace.
std::string MountReadOnly(const fs::path& what) {
  if (::mount(what.c_str(), what.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, what.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return std::string("read-only bind mount: ") + std::strerror(errno);
  return {};
}

TEST_F(WriteFaults, IntoAFolderOnAReadOnlyMount) {
  ExpectRefusedWith(InChild([&] {
                      std::string why = EnterPrivateMounts();
                      if (why.empty()) why = MountReadOnly(dir_.Path());
                      return why.empty() ? Save(Old()) : "skip\n" + why;
                    }),
                    EROFS);
  ExpectOldFileUntouched();
}

TEST_F(WriteFaults, OverAFileThatIsItselfAReadOnlyMount) {
  // The folder is writable, but the file itself is not: refused before any temporary file.
  ExpectRefusedWith(InChild([&] {
                      std::string why = EnterPrivateMounts();
                      if (why.empty()) why = MountReadOnly(Old());
                      return why.empty() ? Save(Old()) : "skip\n" + why;
                    }),
                    EROFS);
  ExpectOldFileUntouched();
}

TEST_F(WriteFaults, IntoAFullFileSystem) {
  // A 64 KB tmpfs over the folder, in the child's own mount namespace: the old file, then a
  // filler that takes every block left. The child checks the files, which only it can see.
  const ChildResult child = InChild([&]() -> std::string {
    std::string why = EnterPrivateMounts();
    if (why.empty() &&
        ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
      why = std::string("mount tmpfs: ") + std::strerror(errno);
    if (!why.empty()) return "skip\n" + why;
    WriteBytes(Old(), kOldSheet);
    const int filler = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    const int fillError = errno;
    ::close(filler);
    if (fillError != ENOSPC) return std::string("filling stopped on: ") + std::strerror(fillError);

    const std::string saved = Save(Old());
    if (ReadBytes(Old()) != kOldSheet) return "the old file changed\n" + saved;
    if (EntriesOf(dir_.Path()) != std::set<std::string>{"old.123", "filler"})
      return "something was left beside the old file\n" + saved;
    return saved;
  });
  ExpectRefusedWith(child, ENOSPC);
  ExpectOldFileUntouched();  // and the real folder below the mount saw nothing
}

// As an ordinary user, permission bits are the fault. Run as root, the child becomes the user
// nobody first, so the bits hold for it too (root would write anyway). These are the read-only
// file and folder cases on Linux, whoever runs the tests.
struct PermissionFault {
  const char* name;
  fs::perms file;
  fs::perms folder;
};

void PrintTo(const PermissionFault& c, std::ostream* out) { *out << c.name; }

class PermissionFaults : public WriteFaults,
                         public ::testing::WithParamInterface<PermissionFault> {};

constexpr uid_t kNobody = 65534;

TEST_P(PermissionFaults, RefuseAnOrdinaryUser) {
  const PermissionFault& c = GetParam();
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir_.Path().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(Old().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
  }
  fs::permissions(Old(), c.file);
  fs::permissions(dir_.Path(), c.folder);
  const ChildResult child = InChild([&] {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return "skip\ncannot become the user nobody: " + std::string(std::strerror(errno));
    return Save(Old());
  });
  // A refused save leaves the file as read-only as it was: nothing opened it up to write.
  EXPECT_EQ(fs::status(Old()).permissions(), c.file);
  fs::permissions(dir_.Path(), fs::perms::owner_all);
  ExpectRefusedWith(child, EACCES);
  ExpectOldFileUntouched();
}

using fs::perms;
INSTANTIATE_TEST_SUITE_P(
    WriteFaults, PermissionFaults,
    ::testing::Values(PermissionFault{"ReadOnlyFile",
                                      perms::owner_read | perms::group_read | perms::others_read,
                                      perms::owner_all},
                      PermissionFault{"ReadOnlyFolder", perms::owner_read | perms::owner_write,
                                      perms::owner_read | perms::owner_exec}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening
