// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the recovery copy needs of the system: the user's folder for it, a lock that shows
// whether the process that wrote a copy still runs, and a call when the system asks the
// program to end (a terminal closed, a kill, a console closed).

#include <QString>
#include <functional>
#include <memory>

namespace zabuki::ui {

// $XDG_STATE_HOME/zabuki (~/.local/state/zabuki by default), or zabuki in the user's local
// application data on Windows. Not created here.
QString RecoveryFolder();

// A lock on a file, held until destroyed. A process that ends in any way, killed included,
// lets go of its locks, so a copy whose lock can be taken belongs to nobody any more. The lock
// is on the open file, not on a process number, so it holds across containers too.
class CopyLock {
public:
  virtual ~CopyLock() = default;
  // Null when another holder has it (or the file cannot be made); creates the file.
  static std::unique_ptr<CopyLock> Take(const QString& path);
};

// From then on, the system's request to end calls onEnd on the user-interface thread and
// then ends the program the way that request would have. Once per process.
void WatchEndRequests(std::function<void()> onEnd);

// Identifies this process among the copies in the folder: its number and when it started.
QString ProcessName();

}  // namespace zabuki::ui
