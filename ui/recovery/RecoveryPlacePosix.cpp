// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>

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

}  // namespace

QString RecoveryFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative path is invalid there and is ignored, as the base directory rules say.
  if (base.isEmpty() || QDir::isRelativePath(base))
    base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/zabuki");
}

std::unique_ptr<CopyLock> CopyLock::Take(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
