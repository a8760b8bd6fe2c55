// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A copy of the unsaved sheet in the user's recovery folder, so that nothing typed is lost when
// the program ends without a Save: the close box, a logout, a kill, the display gone. The copy
// is an ordinary sheet file beside a small record of the document's title and folder, named
// after the process that writes it and locked while that process runs.
//
// A change is written at most once a second, and at once when the program is asked to end.
// Save, Open, clear all and the quit dialog's "いいよ" remove the copy: the sheet then is either
// on disk or thrown away on purpose. A start without a file offers the newest copy whose
// process is gone, once: either answer moves it to the discarded folder, which keeps the last
// few.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui {

class CopyLock;
struct SheetChange;

class RecoveryCopy : public QObject {
  Q_OBJECT

public:
  static constexpr int kDelayMs = 1000;
  static constexpr int kDiscardedKept = 5;

  RecoveryCopy(std::function<WindowParts()> parts, QObject* parent);
  ~RecoveryCopy() override;

  void Changed(const SheetChange& change);
  // Writes an unsaved change now; a failure is not told (the program is ending).
  void WriteNow();
  // No copy is left: the user has thrown the sheet away or ended on purpose.
  void Remove();
  // At a start without a file: asks about the newest copy that no running process holds.
  // True when the user took it back.
  bool OfferLeftOver();

  // <folder>/recovery-<process>.123; the record is the same name ending in .json.
  static QString CopyPath(const QString& folder, const QString& process);
  QString OwnCopyPath() const;
  bool Unsaved() const { return unsaved_; }
  // What can be watched from outside: a write waiting for its delay, the writes tried (a folder
  // that cannot be written counts too) and the delays that ran out inside a command.
  bool WritePending() const { return timer_.isActive(); }
  int WritesTried() const { return writesTried_; }
  int HeldBack() const { return heldBack_; }

private:
  void Write(bool tell);
  void RemoveOwnFiles();
  void Tell(const QString& reason);

  std::function<WindowParts()> parts_;
  QString folder_;
  QTimer timer_;
  std::unique_ptr<CopyLock> lock_;
  QString recorded_;  // what the record beside the copy holds; empty: none written
  bool unsaved_ = false;
  bool told_ = false;
  int writesTried_ = 0;
  int heldBack_ = 0;
};

}  // namespace zabuki::ui
