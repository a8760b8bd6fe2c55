// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "core/qt/QtText.h"
#include "ui/recovery/RecoveryPlace.h"

namespace zabuki::ui {
namespace {

class FileLock final : public CopyLock {
public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override { ::close(fd_); }  // closing the last descriptor lets go of the lock

private:
  int fd_;
};

int endPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int signo) {
  const unsigned char byte = static_cast<unsigned char>(signo);
  // Nothing else is safe in a signal handler; the event loop does the rest.
  [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
}

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// Closes the descriptor when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

bool OwnRegular(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Opens without following a link at the last step and without waiting for a pipe's writer,
// and keeps the descriptor only for a regular file of the user's.
int OpenPrivate(const QString& path, int flags) {
  Descriptor fd(
      ::open(Name(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !OwnRegular(info)) return -1;
  return fd.Release();
}

std::optional<QString> Check(const QString& path) {
  struct stat info {};
  if (::lstat(Name(path).constData(), &info) != 0) return SystemText(errno);
  if (S_ISLNK(info.st_mode)) return Q(kFolderIsLink);
  if (!S_ISDIR(info.st_mode)) return Q(kNotAFolder);
  if (info.st_uid != ::geteuid()) return Q(kOthersFolder);
  if ((info.st_mode & 077) == 0) return std::nullopt;
  // The user's own folder that others may enter is closed to them.
  if (::chmod(Name(path).constData(), info.st_mode & 0700) == 0) return std::nullopt;
  return Q(kOpenToOthers);
}

}  // namespace

std::optional<QString> PrepareFolder(const QString& path) {
  const QString parent = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(parent)) return Q(kCannotMakeFolder);
  if (::mkdir(Name(path).constData(), 0700) != 0 && errno != EEXIST) return SystemText(errno);
  return Check(path);
}

std::optional<QString> CheckFolder(const QString& path) {
  struct stat info {};
  if (::lstat(Name(path).constData(), &info) != 0 && errno == ENOENT) return std::nullopt;
  return Check(path);
}

std::optional<QString> ReplaceWithBytes(const QString& path, std::string_view bytes, bool durable) {
  const QString temporary = path + QStringLiteral(".tmp");
  const QByteArray name = Name(temporary);
  // A file left at the temporary name by a write that was cut short goes first; unlink never
  // follows a link.
  ::unlink(name.constData());
  Descriptor fd(
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.Get() < 0) return SystemText(errno);
  auto fail = [&](int error) {
    ::unlink(name.constData());
    return std::optional<QString>(SystemText(error));
  };
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd.Get(), bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (durable && ::fsync(fd.Get()) != 0) return fail(errno);
  if (::close(fd.Release()) != 0) return fail(errno);
  // rename replaces whatever has the name, a link too, and never follows it.
  if (::rename(name.constData(), Name(path).constData()) != 0) return fail(errno);
  if (durable) {
    const Descriptor folder(::open(Name(QFileInfo(path).absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
  }
  return std::nullopt;
}

std::optional<std::string> ReadPrivateFile(const QString& path, std::size_t maxBytes) {
  const Descriptor fd(OpenPrivate(path, O_RDONLY));
  if (fd.Get() < 0) return std::nullopt;
  std::string bytes;
  char piece[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}

std::vector<FolderEntry> PrivateFiles(const QString& folder, const QString& prefix) {
  std::vector<FolderEntry> found;
  DIR* dir = ::opendir(Name(folder).constData());
  if (!dir) return found;
  const QByteArray start = Name(prefix);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, start.constData(), static_cast<std::size_t>(start.size())))
      continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !OwnRegular(info))
      continue;
    found.push_back({QFile::decodeName(entry->d_name),
                     std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec});
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.name > b.name;
  });
  return found;
}

QString RecoveryFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative path is invalid there and is ignored, as the base directory rules say.
  if (base.isEmpty() || QDir::isRelativePath(base))
    base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/zabuki");
}

std::unique_ptr<CopyLock> CopyLock::Take(const QString& path) {
  const int fd = OpenPrivate(path, O_RDWR | O_CREAT);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileLock>(fd);
}

void WatchEndRequests(std::function<void()> onEnd) {
  if (endPipe[0] >= 0) return;
  if (::pipe(endPipe) != 0) return;
  for (const int fd : endPipe) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
  }
  auto* notifier =
      new QSocketNotifier(endPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onEnd = std::move(onEnd)] {
    unsigned char byte = 0;
    if (::read(endPipe[0], &byte, 1) != 1) return;
    onEnd();
    // Ends as the signal would have, so that whoever sent it sees the usual status.
    std::signal(byte, SIG_DFL);
    std::raise(byte);
  });
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signo : kEndSignals) ::sigaction(signo, &action, nullptr);
}

QString ProcessName() {
  static const QString name =
      QStringLiteral("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
  return name;
}

}  // namespace zabuki::ui
