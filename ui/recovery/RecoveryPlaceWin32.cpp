// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThread>

#include "ui/recovery/RecoveryPlace.h"

namespace zabuki::ui {
namespace {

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
    QMetaObject::invokeMethod(QCoreApplication::instance(), *endCall, Qt::BlockingQueuedConnection);
  }
  return FALSE;
}

}  // namespace

QString RecoveryFolder() {
  // The local application data: a copy of one machine's session has no business roaming.
  QString base = qEnvironmentVariable("LOCALAPPDATA");
  if (base.isEmpty()) {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  return QDir::fromNativeSeparators(base) + QStringLiteral("/zabuki");
}

std::unique_ptr<CopyLock> CopyLock::Take(const QString& path) {
  const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED at = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<FileLock>(file);
}

void WatchEndRequests(std::function<void()> onEnd) {
  if (endCall) return;
  endCall = new std::function<void()>(std::move(onEnd));
  SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
}

QString ProcessName() {
  static const QString name =
      QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(QDateTime::currentMSecsSinceEpoch());
  return name;
}

}  // namespace zabuki::ui
