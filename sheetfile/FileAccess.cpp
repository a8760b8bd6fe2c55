#include "sheetfile/FileAccess.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheetfile/SheetFileReasons.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace zabuki::fileaccess {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

#ifdef _WIN32

namespace {

std::u16string WindowsText(DWORD code) { return reasons::SystemText(static_cast<int>(code)); }

class Handle {
public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  void Reset(HANDLE h) {
    Close();
    h_ = h;
  }
  bool Close() {
    if (!Valid()) return true;
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

private:
  HANDLE h_;
};

}  // namespace

std::optional<std::u16string> ReadInPieces(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& sink) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return reasons::CannotOpen(WindowsText(GetLastError()));
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return reasons::NotARegularFile(u"デバイス");
  std::vector<char> piece(kPieceBytes);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr))
      return reasons::CannotRead(WindowsText(GetLastError()));
    if (got == 0) return std::nullopt;
    if (!sink(std::string_view(piece.data(), got))) return std::nullopt;
  }
}

std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& target,
                                                std::string_view bytes) {
  // A read-only file is refused here: Windows refuses to rename over it, but not every system
  // that runs Windows programs does. The new file keeps the old one's hidden, system and
  // not-indexed attributes (the archive attribute comes with the new content anyway).
  const DWORD oldAttributes = GetFileAttributesW(target.c_str());
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && !(oldAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (oldAttributes & FILE_ATTRIBUTE_READONLY)
      return reasons::CannotReplace(WindowsText(ERROR_ACCESS_DENIED));
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (oldAttributes & kKept) attributes = oldAttributes & kKept;
  }
  const std::filesystem::path folder = target.parent_path();
  std::filesystem::path temporary;
  Handle file(INVALID_HANDLE_VALUE);
  DWORD error = 0;
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    // A short name of its own: the target's name may already be as long as the system allows.
    temporary = folder / (L"~zabuki-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(temporaryCounter++) + L".tmp");
    file.Reset(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    error = GetLastError();
    if (!file.Valid() && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  if (!file.Valid()) return reasons::CannotCreateTemporary(WindowsText(error));

  auto fail = [&](std::u16string reason) -> std::optional<std::u16string> {
    file.Close();
    DeleteFileW(temporary.c_str());
    return reason;
  };
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(file.Get(), bytes.data(), want, &wrote, nullptr))
      return fail(reasons::CannotWrite(WindowsText(GetLastError())));
    bytes.remove_prefix(wrote);
  }
  if (!FlushFileBuffers(file.Get())) return fail(reasons::CannotWrite(WindowsText(GetLastError())));
  if (!file.Close()) return fail(reasons::CannotWrite(WindowsText(GetLastError())));
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail(reasons::CannotReplace(WindowsText(GetLastError())));
  return std::nullopt;
}

#else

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
std::optional<std::u16string> OpenRegularForReading(const std::filesystem::path& path,
                                                    Descriptor& file) {
  file.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return reasons::CannotOpen(reasons::SystemText(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return reasons::CannotOpen(reasons::SystemText(errno));
  // O_NONBLOCK stays: it changes nothing for a regular file.
  if (!S_ISREG(info.st_mode)) return reasons::NotARegularFile(KindOf(info.st_mode));
  return std::nullopt;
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

// The temporary file of a save: hidden, short (the target's name may already be as long as the
// system allows), and named after a hash of the target's name and the saving process, so that
// one a crashed save left behind can be told from one a running save still writes.
std::string TemporaryStem(const std::filesystem::path& target) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : target.filename().string()) hash = (hash ^ c) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
  return ".zabuki-" + std::string(text) + "-";
}

std::string TemporaryName(const std::filesystem::path& target, pid_t pid, unsigned counter) {
  return TemporaryStem(target) + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

// Removes the temporary files of saves of this target whose process is gone: a save that was
// killed half-way leaves its temporary file, as large as the sheet. Files of other targets, of
// running processes and of other users stay.
void SweepStaleTemporaries(const std::filesystem::path& folder,
                           const std::filesystem::path& target) {
  const std::string stem = TemporaryStem(target);
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) continue;
    const std::string rest = name.substr(stem.size(), name.size() - stem.size() - 4);
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos)
      continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
    ::unlink(entry.path().c_str());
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

std::optional<std::u16string> ReadInPieces(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& sink) {
  Descriptor file(-1);
  if (auto refusal = OpenRegularForReading(path, file)) return refusal;
  std::vector<char> piece(kPieceBytes);
  for (;;) {
    const ssize_t got = ::read(file.Get(), piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return reasons::CannotRead(reasons::SystemText(errno));
    }
    if (got == 0) return std::nullopt;
    if (!sink(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return std::nullopt;
  }
}

std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& requested,
                                                std::string_view bytes) {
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
    temporary = folder / TemporaryName(target, ::getpid(), temporaryCounter++);
    file.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    error = errno;
    if (!file.Valid() && error != EEXIST) break;
  }
  if (!file.Valid()) return reasons::CannotCreateTemporary(reasons::SystemText(error));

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

  while (!bytes.empty()) {
    const ssize_t wrote = ::write(file.Get(), bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(errno, reasons::CannotWrite);
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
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

#endif

}  // namespace zabuki::fileaccess
