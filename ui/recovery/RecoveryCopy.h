// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A copy of the unsaved sheet in the user's recovery folder, so that nothing typed is lost when
// the program ends without a Save: the close box, a logout, a kill, the display gone. The copy
// is an ordinary sheet file beside a small record of the document's title and folder (or the
// whole sheet in that record, when a sheet file cannot hold it), named after the process that
// writes it and locked while that process runs.
//
// A change is written at most once a second, from a snapshot taken on the window's thread and
// written on a thread of its own, and at once when the program is asked to end. Save, Open,
// clear all and the quit dialog's "いいよ" remove the copy: the sheet then is either on disk or
// thrown away on purpose. Every start offers the newest copy whose process is gone; only the
// answer moves it (and the older ones) to the discarded folder, which keeps the last few.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui {

class CopyLock;
class CopyWriter;
class QuietNotice;
struct SheetChange;
struct CopySnapshot;

class RecoveryCopy : public QObject {
  Q_OBJECT

public:
  static constexpr int kDelayMs = 1000;
  static constexpr int kDiscardedKept = 5;

  RecoveryCopy(std::function<WindowParts()> parts, QObject* parent);
  ~RecoveryCopy() override;

  void Changed(const SheetChange& change);
  // Writes an unsaved change now, on this thread; a failure is not told (the program is ending).
  void WriteNow();
  // No copy is left: the user has thrown the sheet away or ended on purpose.
  void Remove();
  // At start-up, after a new sheet was set up or the named file loaded: clears away what
  // killed runs left in the folder and asks about the newest copy that no running process
  // holds. Taken back, it replaces the sheet in the window. True when the user took it back.
  bool OfferLeftOver();

  // <folder>/recovery-<process>.123; the record is the same name ending in .json.
  static QString CopyPath(const QString& folder, const QString& process);
  QString OwnCopyPath() const;
  // How long a change waits before it is written: kDelayMs, unless a test asks for less.
  void SetDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }
  // What can be watched from outside: a write waiting for its delay or under way, the writes
  // tried (a folder that cannot be written counts too), the delays that ran out inside a
  // command, and a warning waiting for the typing to pause.
  bool WritePending() const;
  int WritesTried() const { return writesTried_; }
  int HeldBack() const { return heldBack_; }
  bool WarningWaiting() const;

private:
  void Write(bool onThisThread);
  CopySnapshot Snapshot();
  bool TakeFolder(bool tell);
  void RemoveOwnFiles();
  void Tell(const QString& reason);

  std::function<WindowParts()> parts_;
  QString folder_;
  QTimer timer_;
  std::unique_ptr<CopyLock> lock_;
  std::unique_ptr<CopyWriter> writer_;
  QuietNotice* notice_ = nullptr;
  bool unsaved_ = false;
  bool told_ = false;
  int writesTried_ = 0;
  int heldBack_ = 0;
};

}  // namespace zabuki::ui
