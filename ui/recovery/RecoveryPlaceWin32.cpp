// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include "core/qt/QtText.h"
#include "ui/recovery/RecoveryPlace.h"

namespace zabuki::ui {
namespace {

// Gives the recovery copy its place, locks and end-of-program call on Windows. Reading and locking
// open files through one helper that turns links away; writing fills a temporary file and then
// moves it over the real name. A lock lasts as long as its open handle. The function to call at
// the end is shared with the thread that the system starts for console events.
class FileLock final : public CopyLock {
public:
  explicit FileLock(HANDLE file) : file_(file) {}
  ~FileLock() override { CloseHandle(file_); }  // the lock goes with the handle

private:
  HANDLE file_;
};

std::function<void()>* endCall = nullptr;

// Runs on a thread of its own that the system starts; the copy is written on the window's
// thread, and the system ends the program when this returns.
BOOL WINAPI OnConsoleEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  if (endCall && QCoreApplication::instance()) {
    // Blocks until the window's thread has run the call; returning FALSE sooner would pass the
    // event on to the default handler, which ends the process.
    QMetaObject::invokeMethod(QCoreApplication::instance(), *endCall, Qt::BlockingQueuedConnection);
  }
  return FALSE;
}

std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString SystemText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // The system's text ends in a line break, which trimmed drops; if no text is found, length is 0
  // and the result is empty.
  const QString text = QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed();
  LocalFree(buffer);
  return text;
}

// A file is opened as itself, never through a reparse point (a link or a junction), and kept
// only when it is a file on a disk.
HANDLE OpenPrivate(const QString& path, DWORD access, DWORD disposition) {
  // Sharing is wide open because LockFileEx does the excluding, not the open; the delete share
  // lets PutAside remove a lock file whose lock is still held.
  HANDLE file = CreateFileW(
      Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info = {};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

std::optional<QString> Check(const QString& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemText(GetLastError());
  // Tested before the directory bit, since a junction carries both.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Q(kFolderIsLink);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Q(kNotAFolder);
  // The local application data is the user's own; its access list keeps others out.
  return std::nullopt;
}

}  // namespace

std::optional<QString> PrepareFolder(const QString& path) {
  if (!QDir().mkpath(path)) return Q(kCannotMakeFolder);
  return Check(path);
}

std::optional<QString> CheckFolder(const QString& path) {
  if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return Check(path);
}

std::optional<QString> ReplaceWithBytes(const QString& path, std::string_view bytes, bool durable) {
  const QString temporary = path + QStringLiteral(".tmp");
  // A leftover from a write cut short would make CREATE_NEW fail.
  DeleteFileW(Wide(temporary).c_str());
  HANDLE file = CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemText(GetLastError());
  // The error code comes in as an argument, read before the cleanup calls can overwrite it.
  auto fail = [&](DWORD code) {
    CloseHandle(file);
    DeleteFileW(Wide(temporary).c_str());
    return std::optional<QString>(SystemText(code));
  };
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so a piece is at most 1 GiB: 3 GiB take three full writes.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data(), want, &wrote, nullptr)) return fail(GetLastError());
    bytes.remove_prefix(wrote);
  }
  if (durable && !FlushFileBuffers(file)) return fail(GetLastError());
  // Opened with no sharing, the file could not be moved while this handle is open. From here on
  // fail must not be used, as it would close the handle twice.
  CloseHandle(file);
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (!MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), flags)) {
    const DWORD code = GetLastError();
    DeleteFileW(Wide(temporary).c_str());
    return SystemText(code);
  }
  return std::nullopt;
}

std::optional<std::string> ReadPrivateFile(const QString& path, std::size_t maxBytes) {
  HANDLE file = OpenPrivate(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char piece[65536];
  for (;;) {
    DWORD got = 0;
    // Checked before appending: with maxBytes 100000, a piece of 65536 fits, but 40000 more would
    // make 105536 and the whole read gives nothing.
    if (!ReadFile(file, piece, sizeof piece, &got, nullptr) || bytes.size() + got > maxBytes) {
      CloseHandle(file);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(piece, got);
  }
  CloseHandle(file);
  return bytes;
}

std::vector<FolderEntry> PrivateFiles(const QString& folder, const QString& prefix) {
  std::vector<FolderEntry> found;
  const QFileInfoList files = QDir(folder).entryInfoList(
      {prefix + u'*'}, QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System, QDir::Time);
  for (const QFileInfo& file : files) {
    // Milliseconds become the nanoseconds FolderEntry promises: 1500 ms is stored as 1500000000.
    found.push_back({file.fileName(), file.lastModified().toMSecsSinceEpoch() * 1000000});
  }
  return found;
}

QString RecoveryFolder() {
  // The local application data: a copy of one machine's session has no business roaming.
  QString base = qEnvironmentVariable("LOCALAPPDATA");
  if (base.isEmpty()) {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  return QDir::fromNativeSeparators(base) + QStringLiteral("/zabuki");
}

std::unique_ptr<CopyLock> CopyLock::Take(const QString& path) {
  HANDLE file = OpenPrivate(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED at = {};
  // Locks one byte at offset 0, which works on an empty file too, and fails at once instead of
  // waiting for another holder.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<FileLock>(file);
}

void WatchEndRequests(std::function<void()> onEnd) {
  if (endCall) return;
  // Set before the handler is registered, and kept until the process ends because the handler's
  // thread may read it at any time.
  endCall = new std::function<void()>(std::move(onEnd));
  SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
}

QString ProcessName() {
  // Fixed at the first call, so that later calls find the same files. Process 4321 first asking at
  // 1700000000000 ms stays 4321-1700000000000; the time tells it from a later process given the
  // same number.
  static const QString name =
      QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(QDateTime::currentMSecsSinceEpoch());
  return name;
}

}  // namespace zabuki::ui
