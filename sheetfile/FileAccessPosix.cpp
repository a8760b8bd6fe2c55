// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/Utf.h"
#include "sheetfile/SaveTemporaries.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::fileaccess {

namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // The result of close(2): on some file systems the last write error only shows here.
  bool Close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

private:
  int fd_;
};

// What a file that is not a regular file is, in the user's words.
std::u16string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return u"フォルダー";
  if (S_ISFIFO(mode)) return u"名前付きパイプ";
  if (S_ISCHR(mode)) return u"キャラクターデバイス";
  if (S_ISBLK(mode)) return u"ブロックデバイス";
  if (S_ISSOCK(mode)) return u"ソケット";
  return u"特殊なファイル";
}

// Opens a file for reading without waiting: a named pipe with no writer would otherwise block
// the open for good. Anything but a regular file is refused before a byte is read.
// Under Accept::Streams a pipe or a character device is taken too, and then read blocking.
std::optional<std::u16string> OpenRegularForReading(const std::filesystem::path& path,
                                                    Descriptor& file, Accept accept) {
  file.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return reasons::CannotOpen(reasons::SystemText(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return reasons::CannotOpen(reasons::SystemText(errno));
  // O_NONBLOCK stays: it changes nothing for a regular file.
  if (S_ISREG(info.st_mode)) return std::nullopt;
  const bool stream = S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode);
  if (accept != Accept::Streams || !stream) return reasons::NotARegularFile(KindOf(info.st_mode));
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    return reasons::CannotOpen(reasons::SystemText(errno));
  return std::nullopt;
}

std::optional<std::u16string> ReadDescriptor(int fd,
                                             const std::function<bool(std::string_view)>& sink) {
  std::vector<char> piece(kPieceBytes);
  for (;;) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return reasons::CannotRead(reasons::SystemText(errno));
    }
    if (got == 0) return std::nullopt;
    if (!sink(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return std::nullopt;
  }
}

// A save goes to a regular file or makes a new one. It never replaces a folder, a pipe or a
// device with a file, and never replaces a link whose file is gone (nor saves into nowhere).
std::optional<std::u16string> CheckSaveTarget(const std::filesystem::path& requested,
                                              const std::filesystem::path& resolved) {
  struct stat link {};
  if (::lstat(requested.c_str(), &link) != 0) return std::nullopt;  // a new file
  struct stat info {};
  if (::stat(resolved.c_str(), &info) != 0)
    return S_ISLNK(link.st_mode) && errno == ENOENT ? std::optional(reasons::LinkWithoutTarget())
                                                    : std::nullopt;
  if (!S_ISREG(info.st_mode)) return reasons::CannotSaveOver(KindOf(info.st_mode));
  return std::nullopt;
}

constexpr std::string_view kPrefix = ".zabuki-";  // hidden

std::string TemporaryName(const std::filesystem::path& target) {
  return TemporaryStemOf(target) + std::to_string(::getpid()) + "-" +
         std::to_string(NextTemporaryNumber()) + ".tmp";
}

// A save holds a lock on its temporary file until it is done. An fcntl lock is seen by every
// process on the machine, whatever PID namespace it runs in, and on network folders by the
// other machines too. A file system without locks still saves.
void LockForSave(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ::fcntl(fd, F_SETLK, &lock);
}

// Whether a save holds the file open for writing; nothing when the file system cannot tell.
std::optional<bool> HeldBySave(int fd) {
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &probe) == 0) return false;
  if (errno == EACCES || errno == EAGAIN) return true;
  return std::nullopt;
}

// Removes the temporary files that killed saves of this target left, as large as the sheet: a
// file goes only when no save holds its lock and nobody has written to it for a while. Files
// of other targets and of other users stay. A run looks through a folder once per target.
void SweepStaleTemporaries(const std::filesystem::path& folder,
                           const std::filesystem::path& target) {
  const std::string stem = TemporaryStemOf(target);
  const std::filesystem::path where = folder.empty() ? "." : folder;
  if (!FirstSweepOf(where, stem)) return;
  const auto staleBefore = std::chrono::system_clock::now() -
                           std::chrono::duration_cast<std::chrono::seconds>(kStaleAfter);
  const std::time_t stale = std::chrono::system_clock::to_time_t(staleBefore);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
    const std::string name = entry.path().filename().string();
    unsigned long pid = 0;
    if (!name.starts_with(stem) ||
        !TemporaryProcess(std::string_view(name).substr(stem.size()), pid))
      continue;
    if (pid == static_cast<unsigned long>(::getpid())) continue;  // this process's own save
    Descriptor file(
        ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || info.st_mtime > stale)
      continue;
    // The read lock this takes is held until the file is gone, so no save can take it up.
    if (HeldBySave(file.Get()) == false) ::unlink(entry.path().c_str());
  }
}

std::filesystem::path Resolved(const std::filesystem::path& target) {
  // Saving through a link replaces the file it points at and keeps the link.
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  auto real = std::filesystem::canonical(target, error);
  return error ? target : real;
}

}  // namespace

std::string TemporaryStemOf(const std::filesystem::path& target) {
  return TemporaryStem(kPrefix, target);
}

void SweepSaveLeftovers(const std::filesystem::path& target) {
  SweepStaleTemporaries(target.parent_path(), target);
}

std::optional<std::u16string> ReadInPieces(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& sink,
                                           Accept accept) {
  Descriptor file(-1);
  if (auto refusal = OpenRegularForReading(path, file, accept)) return refusal;
  return ReadDescriptor(file.Get(), sink);
}

std::optional<std::u16string> ReadStandardInput(const std::function<bool(std::string_view)>& sink) {
  return ReadDescriptor(STDIN_FILENO, sink);
}

std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& requested,
                                                std::span<const std::string_view> pieces) {
  const std::filesystem::path target = Resolved(requested);
  const std::filesystem::path folder = target.parent_path();
  if (auto refusal = CheckSaveTarget(requested, target)) return refusal;
  // A rename would replace a file that the user may not write to; refuse as writing in place
  // would (and as the system does on Windows).
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
    return reasons::CannotReplace(reasons::SystemText(errno));
  std::filesystem::path temporary;
  int error = 0;
  Descriptor file(-1);
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    // A short name of its own: the target's name may already be as long as the system allows.
    temporary = folder / TemporaryName(target);
    file.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    error = errno;
    if (!file.Valid() && error != EEXIST) break;
  }
  if (!file.Valid()) return reasons::CannotCreateTemporary(reasons::SystemText(error));
  LockForSave(file.Get());

  auto fail = [&](int errorNumber, auto reason) -> std::optional<std::u16string> {
    file.Close();
    ::unlink(temporary.c_str());
    return reason(reasons::SystemText(errorNumber));
  };
  // The new file keeps the permissions of the one it replaces.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(file.Get(), old.st_mode & 07777) != 0)
    return fail(errno, reasons::CannotKeepPermissions);

  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(file.Get(), bytes.data(), bytes.size());
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return fail(errno, reasons::CannotWrite);
      }
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
  if (::fsync(file.Get()) != 0) return fail(errno, reasons::CannotWrite);
  if (!file.Close()) return fail(errno, reasons::CannotWrite);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno, reasons::CannotReplace);

  SweepStaleTemporaries(folder, target);
  // Make the rename itself durable. The new file is in place either way; a folder that cannot
  // be synced is reported, since the save may not survive a power cut.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid() || ::fsync(dir.Get()) != 0)
    return reasons::NotDurable(reasons::SystemText(errno));
  return std::nullopt;
}

}  // namespace zabuki::fileaccess

namespace zabuki::reasons {

std::u16string SystemText(int systemError) {
  return FromUtf8(std::generic_category().message(systemError));
}

}  // namespace zabuki::reasons
