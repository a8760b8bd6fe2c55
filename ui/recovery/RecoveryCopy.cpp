// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/recovery/RecoveryCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/input/InputHold.h"
#include "ui/place/WindowPlacement.h"
#include "ui/platform/Platform.h"
#include "ui/recovery/CopyFiles.h"
#include "ui/recovery/CopyWriter.h"
#include "ui/recovery/QuietNotice.h"
#include "ui/recovery/RecoveryPlace.h"
#include "ui/sheet/SheetChange.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui {
namespace {

constexpr std::u16string_view kCannotWriteTitle = u"復元用のコピーを書き込めません。";
constexpr std::u16string_view kCannotWriteText =
    u"保存されていないデータの復元用のコピーを書き込めません。入力はこのまま続けられますが、"
    u"保存するまでは、プログラムが突然終わるとデータは戻りません。";

const QString kPrefix = QStringLiteral("recovery-");
const QString kDiscarded = QStringLiteral("discarded");
// What one copy's process leaves, by the end of the name.
const QString kCopy = QStringLiteral(".123");
const QString kRecord = QStringLiteral(".json");
const QString kLock = QStringLiteral(".lock");
const QString kTemporaries[] = {QStringLiteral(".123.tmp"), QStringLiteral(".json.tmp")};

QString StemOf(const QString& process) { return kPrefix + process; }

// The files of the folder by the process that wrote them.
struct Stem {
  QString stem;
  std::int64_t copyTime = 0, recordTime = 0;
  std::int64_t Newest() const { return std::max(copyTime, recordTime); }
  bool HasCopy() const { return copyTime != 0 || recordTime != 0; }
};

std::vector<Stem> StemsIn(const QString& folder) {
  std::map<QString, Stem> stems;
  for (const FolderEntry& entry : PrivateFiles(folder, kPrefix)) {
    const auto take = [&](const QString& suffix) -> Stem* {
      if (!entry.name.endsWith(suffix)) return nullptr;
      const QString stem = entry.name.chopped(suffix.size());
      Stem& found = stems[stem];
      found.stem = stem;
      return &found;
    };
    if (Stem* s = take(kCopy)) {
      s->copyTime = entry.modified;
    } else if (Stem* r = take(kRecord)) {
      r->recordTime = entry.modified;
    } else {
      for (const QString& suffix : {kLock, kTemporaries[0], kTemporaries[1]}) {
        if (take(suffix)) break;
      }
    }
  }
  std::vector<Stem> sorted;
  for (auto& [name, stem] : stems) sorted.push_back(stem);
  std::sort(sorted.begin(), sorted.end(),
            [](const Stem& a, const Stem& b) { return a.Newest() > b.Newest(); });
  return sorted;
}

QString Path(const QString& folder, const QString& stem, const QString& suffix) {
  return folder + u'/' + stem + suffix;
}

void RemoveFiles(const QString& folder, const QString& stem, bool lockToo) {
  // QFile::remove unlinks a link itself, never what it points at.
  for (const QString& suffix : {kCopy, kRecord, kTemporaries[0], kTemporaries[1]})
    QFile::remove(Path(folder, stem, suffix));
  if (lockToo) QFile::remove(Path(folder, stem, kLock));
}

// Moves a copy and its record into discarded/ (a real folder of the user's, or they go), and
// lets go of the rest of what its process left.
void PutAside(const QString& folder, const QString& stem) {
  const QString aside = folder + u'/' + kDiscarded;
  if (!PrepareFolder(aside)) {
    for (const QString& suffix : {kCopy, kRecord}) {
      std::error_code ignored;
      if (QFileInfo::exists(Path(folder, stem, suffix)))
        std::filesystem::rename(ToPath(Path(folder, stem, suffix)),
                                ToPath(Path(aside, stem, suffix)), ignored);
    }
  }
  RemoveFiles(folder, stem, true);
}

// Keeps only the newest few copies in discarded/.
void TrimDiscarded(const QString& folder) {
  const QString aside = folder + u'/' + kDiscarded;
  if (CheckFolder(aside)) return;
  const std::vector<Stem> kept = StemsIn(aside);
  for (std::size_t i = RecoveryCopy::kDiscardedKept; i < kept.size(); ++i)
    RemoveFiles(aside, kept[i].stem, true);
}

QString Question(const WindowParts& parts, const LeftOver& left, int others) {
  const QString figures = QStringLiteral("%1行、%2")
                              .arg(left.content.rows.size())
                              .arg(QDateTime::fromMSecsSinceEpoch(left.written / 1000000)
                                       .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
  QString question;
  if (parts.onDisk.path.isEmpty()) {
    question = QStringLiteral("前回保存されずに終わったデータがあります（%1）。元に戻しますか？")
                   .arg(figures);
  } else {
    // A file was named at the start: the copy taken back takes its place in the window.
    question = QStringLiteral(
                   "前回保存されずに終わったデータ「%1」があります（%2）。"
                   "いま開いた「%3」の代わりに、それを元に戻しますか？")
                   .arg(left.title.isEmpty() ? Q(texts::kNewSheet) : Shown(left.title), figures,
                        Shown(QFileInfo(parts.onDisk.path).fileName()));
  }
  if (others > 0) {
    question += QStringLiteral(
                    "\nほかに、より古いデータが%1件あります。どちらを選んでも、それらは"
                    "元に戻さずに「%2」フォルダーに移します（新しい%3件だけが残ります）。")
                    .arg(others)
                    .arg(kDiscarded)
                    .arg(RecoveryCopy::kDiscardedKept);
  }
  return question;
}

}  // namespace

RecoveryCopy::RecoveryCopy(std::function<WindowParts()> parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      folder_(RecoveryFolder()),
      writer_(std::make_unique<CopyWriter>()),
      notice_(new QuietNotice(this)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Half way through a sort the rows are in no order anyone chose: the copy waits for its end.
    if (InputHold::Held()) {
      ++heldBack_;
      timer_.start();
      return;
    }
    Write(false);
  });
}

RecoveryCopy::~RecoveryCopy() {
  writer_.reset();  // the write under way ends first
  // The copy outlives the window: a window closed with unsaved rows leaves it for the next
  // start. Only a lock with no copy beside it goes.
  const QString stem = StemOf(ProcessName());
  if (lock_ && !QFileInfo::exists(Path(folder_, stem, kCopy)) &&
      !QFileInfo::exists(Path(folder_, stem, kRecord))) {
    QFile::remove(Path(folder_, stem, kLock));
  }
}

QString RecoveryCopy::CopyPath(const QString& folder, const QString& process) {
  return Path(folder, StemOf(process), kCopy);
}

QString RecoveryCopy::OwnCopyPath() const { return CopyPath(folder_, ProcessName()); }

bool RecoveryCopy::WritePending() const { return timer_.isActive() || writer_->Busy(); }

bool RecoveryCopy::WarningWaiting() const { return notice_->Waiting(); }

void RecoveryCopy::Changed(const SheetChange& change) {
  switch (change.kind) {
    case ChangeKind::Save:
    case ChangeKind::Open:
    case ChangeKind::StartupLoad:
    case ChangeKind::ClearAll:
      // The sheet is as its file is, or a new one.
      Remove();
      return;
    default:
      unsaved_ = true;
      if (!timer_.isActive()) timer_.start();
      return;
  }
}

void RecoveryCopy::WriteNow() {
  timer_.stop();
  Write(true);
}

void RecoveryCopy::Remove() {
  unsaved_ = false;
  timer_.stop();
  RemoveOwnFiles();
}

void RecoveryCopy::RemoveOwnFiles() {
  // A write under way would put the copy back after it was removed.
  writer_->Settle();
  // Only a copy this window wrote is there to remove; a command that brings in a file does not
  // pay for looking.
  if (lock_) RemoveFiles(folder_, StemOf(ProcessName()), false);
}

void RecoveryCopy::Tell(const QString& reason) {
  if (told_) return;
  told_ = true;
  const QString text = Q(kCannotWriteText) + u'\n' + QDir::toNativeSeparators(folder_) +
                       (reason.isEmpty() ? QString() : u'\n' + reason);
  notice_->ShowWhenQuiet([this, text] {
    const WindowParts parts = parts_();
    parts.platform.ShowUnaskedMessage(parts.controls.window, text, Q(kCannotWriteTitle),
                                      kWarningMessage);
  });
}

bool RecoveryCopy::TakeFolder(bool tell) {
  if (lock_) return true;
  if (const std::optional<QString> refused = PrepareFolder(folder_)) {
    if (tell) Tell(*refused);
    return false;
  }
  lock_ = CopyLock::Take(Path(folder_, StemOf(ProcessName()), kLock));
  if (!lock_ && tell) Tell({});
  return lock_ != nullptr;
}

CopySnapshot RecoveryCopy::Snapshot() {
  const WindowParts parts = parts_();
  const SheetState& sheet = parts.sheet;
  return {OuterGeometry(parts.controls.window, parts.twips),
          sheet.sheetMemo,
          sheet.documentTitle,
          sheet.rows,
          parts.sheetFolder,
          sheet.sortDirections};
}

void RecoveryCopy::Write(bool onThisThread) {
  if (!unsaved_) return;
  const SheetState& sheet = parts_().sheet;
  // A sheet with nothing in it needs no copy.
  if (sheet.rows.Count() == 0 && sheet.sheetMemo.empty() && sheet.documentTitle.empty()) {
    RemoveOwnFiles();
    return;
  }
  ++writesTried_;
  if (!TakeFolder(!onThisThread)) return;
  const QString folder = folder_, stem = StemOf(ProcessName());
  if (onThisThread) {
    writer_->Settle();
    (void)WriteCopyFiles(folder, stem, Snapshot());
    return;
  }
  auto snapshot = std::make_shared<const CopySnapshot>(Snapshot());
  writer_->Post([this, folder, stem, snapshot] {
    if (std::optional<QString> failed = WriteCopyFiles(folder, stem, *snapshot)) {
      // Told on the window's thread; the writer is gone before this object is.
      QMetaObject::invokeMethod(
          this, [this, reason = *failed] { Tell(reason); }, Qt::QueuedConnection);
    }
  });
}

bool RecoveryCopy::OfferLeftOver() {
  if (const std::optional<QString> refused = CheckFolder(folder_)) {
    Tell(*refused);
    return false;
  }
  const QString own = StemOf(ProcessName());
  std::vector<Stem> stems = StemsIn(folder_);
  // What killed runs left beside no copy: a lock, a write cut short.
  for (const Stem& stem : stems) {
    if (stem.HasCopy() || stem.stem == own) continue;
    if (CopyLock::Take(Path(folder_, stem.stem, kLock))) RemoveFiles(folder_, stem.stem, true);
  }
  std::erase_if(stems, [&](const Stem& s) { return !s.HasCopy() || s.stem == own; });

  // The newest copy that no running window holds and that reads back is the one asked about.
  std::unique_ptr<CopyLock> held;
  std::optional<LeftOver> left;
  std::size_t offered = 0;
  bool putAside = false;
  for (; offered < stems.size(); ++offered) {
    const Stem& stem = stems[offered];
    held = CopyLock::Take(Path(folder_, stem.stem, kLock));
    if (!held) continue;  // its window still runs
    left = ReadCopyFiles(folder_, stem.stem, stem.copyTime, stem.recordTime);
    if (left) break;
    held.reset();
    PutAside(folder_, stem.stem);  // a damaged copy is kept aside and not offered
    putAside = true;
  }
  if (!left) {
    if (putAside) TrimDiscarded(folder_);
    return false;
  }
  // The older ones go aside with the answer, so that a start never asks more than once.
  std::vector<QString> others;
  for (std::size_t i = offered + 1; i < stems.size(); ++i) {
    if (CopyLock::Take(Path(folder_, stems[i].stem, kLock))) others.push_back(stems[i].stem);
  }

  const WindowParts parts = parts_();
  const bool yes = parts.platform.AskRecovery(
      parts.controls.window, Question(parts, *left, static_cast<int>(others.size())));
  // Only an answer moves the copy: a question that was never answered (a kill, a logout) is
  // asked again at the next start.
  PutAside(folder_, stems[offered].stem);
  held.reset();
  for (const QString& other : others) {
    if (CopyLock::Take(Path(folder_, other, kLock))) PutAside(folder_, other);
  }
  TrimDiscarded(folder_);
  if (!yes) return false;

  SheetState& sheet = parts.sheet;
  sheet.documentTitle = U16(left->title);
  if (!left->folder.isEmpty()) parts.sheetFolder = left->folder;
  parts.onDisk = {};
  ApplySheetFile(sheet, std::move(left->content));
  sheet.sortDirections = left->sortDirections;
  CommitChange(parts, {ChangeKind::Restore, sheet.rows.Count() + 1, RowField::Value,
                       parts.grid.CurrentRow()});
  ApplyOuterGeometry(parts.controls.window, parts.twips, sheet.geometry);
  WriteNow();  // the copy taken back is this process's own from now on
  return true;
}

}  // namespace zabuki::ui
