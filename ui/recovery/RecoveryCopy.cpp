// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/recovery/RecoveryCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/SheetState.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/input/InputHold.h"
#include "ui/place/WindowPlacement.h"
#include "ui/platform/Platform.h"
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

QString Sibling(const QString& copy, const QString& suffix) {
  return copy.left(copy.size() - 4) + suffix;  // ".123" replaced
}

// The sort directions as three letters, U D or blank-for-unset.
QString DirectionsText(const std::array<SortDirection, 3>& directions) {
  QString text;
  for (const SortDirection d : directions) {
    text += d == SortDirection::Up ? u'U' : d == SortDirection::Down ? u'D' : u'-';
  }
  return text;
}

std::array<SortDirection, 3> DirectionsFrom(const QString& text) {
  std::array<SortDirection, 3> directions{SortDirection::Down, SortDirection::Down,
                                          SortDirection::Down};
  if (text.size() != 3) return directions;
  for (std::size_t i = 0; i < 3; ++i) {
    const QChar ch = text[static_cast<qsizetype>(i)];
    directions[i] = ch == u'U'   ? SortDirection::Up
                    : ch == u'-' ? SortDirection::Unset
                                 : SortDirection::Down;
  }
  return directions;
}

struct Record {
  QString title, folder, directions;
};

// Written beside the copy and renamed over the last one; it is not flushed to disk as the copy
// is, since a record lost with the power loses only the title that Save would propose.
bool WriteRecord(const QString& path, const Record& record) {
  QJsonObject object;
  object[QStringLiteral("title")] = record.title;
  object[QStringLiteral("folder")] = record.folder;
  object[QStringLiteral("sort")] = record.directions;
  const QString temporary = path + QStringLiteral(".tmp");
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  std::error_code failed;
  if (written) std::filesystem::rename(ToPath(temporary), ToPath(path), failed);
  if (!written || failed) {
    QFile::remove(temporary);
    return false;
  }
  return true;
}

Record ReadRecord(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A record is a few hundred bytes; anything larger is not ours.
  const QJsonObject object = QJsonDocument::fromJson(file.read(1 << 16)).object();
  return {object.value(QStringLiteral("title")).toString(),
          object.value(QStringLiteral("folder")).toString(),
          object.value(QStringLiteral("sort")).toString()};
}

// Moves a copy and its record into discarded/, then keeps only the newest copies there.
void PutAside(const QString& folder, const QString& copy) {
  const QString aside = folder + u'/' + kDiscarded;
  QDir().mkpath(aside);
  for (const QString& path : {copy, Sibling(copy, QStringLiteral(".json"))}) {
    const QString target = aside + u'/' + QFileInfo(path).fileName();
    QFile::remove(target);
    if (!QFile::rename(path, target)) QFile::remove(path);
  }
  const QFileInfoList kept =
      QDir(aside).entryInfoList({kPrefix + QStringLiteral("*.123")}, QDir::Files, QDir::Time);
  for (qsizetype i = RecoveryCopy::kDiscardedKept; i < kept.size(); ++i) {
    QFile::remove(kept[i].filePath());
    QFile::remove(Sibling(kept[i].filePath(), QStringLiteral(".json")));
  }
}

}  // namespace

RecoveryCopy::RecoveryCopy(std::function<WindowParts()> parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), folder_(RecoveryFolder()) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Half way through a sort the rows are in no order anyone chose: the copy waits for its end.
    if (InputHold::Held()) {
      ++heldBack_;
      timer_.start();
      return;
    }
    Write(true);
  });
}

RecoveryCopy::~RecoveryCopy() {
  // The copy outlives the window: a window closed with unsaved rows leaves it for the next
  // start. Only a lock with no copy beside it goes.
  if (lock_ && !QFileInfo::exists(OwnCopyPath())) {
    QFile::remove(Sibling(OwnCopyPath(), QStringLiteral(".lock")));
  }
}

QString RecoveryCopy::CopyPath(const QString& folder, const QString& process) {
  return folder + u'/' + kPrefix + process + QStringLiteral(".123");
}

QString RecoveryCopy::OwnCopyPath() const { return CopyPath(folder_, ProcessName()); }

void RecoveryCopy::Changed(const SheetChange& change) {
  switch (change.kind) {
    case ChangeKind::Save:
    case ChangeKind::Open:
    case ChangeKind::StartupLoad:
    case ChangeKind::ClearAll:
      // The sheet is as its file is, or a new one.
      unsaved_ = false;
      timer_.stop();
      RemoveOwnFiles();
      return;
    default:
      unsaved_ = true;
      if (!timer_.isActive()) timer_.start();
      return;
  }
}

void RecoveryCopy::WriteNow() {
  timer_.stop();
  Write(false);
}

void RecoveryCopy::Remove() {
  unsaved_ = false;
  timer_.stop();
  RemoveOwnFiles();
}

void RecoveryCopy::RemoveOwnFiles() {
  // Only a copy this window wrote is there to remove; a command that brings in a file does not
  // pay for looking.
  if (!lock_) return;
  recorded_.clear();
  const QString copy = OwnCopyPath();
  QFile::remove(copy);
  QFile::remove(Sibling(copy, QStringLiteral(".json")));
}

void RecoveryCopy::Tell(const QString& reason) {
  if (told_) return;
  told_ = true;
  const WindowParts parts = parts_();
  parts.platform.ShowMessage(parts.controls.window,
                             Q(kCannotWriteText) + u'\n' + QDir::toNativeSeparators(folder_) +
                                 (reason.isEmpty() ? QString() : u'\n' + reason),
                             Q(kCannotWriteTitle), kWarningMessage);
}

void RecoveryCopy::Write(bool tell) {
  if (!unsaved_) return;
  const WindowParts parts = parts_();
  const SheetState& sheet = parts.sheet;
  // A sheet with nothing in it needs no copy.
  if (sheet.rows.Count() == 0 && sheet.sheetMemo.empty() && sheet.documentTitle.empty()) {
    RemoveOwnFiles();
    return;
  }
  ++writesTried_;
  const QString copy = OwnCopyPath();
  if (!lock_) {
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    lock_ = CopyLock::Take(Sibling(copy, QStringLiteral(".lock")));
    if (!lock_) {
      if (tell) Tell({});
      return;
    }
  }
  const WriteResult written = WriteSheetFile(
      ToPath(copy), OuterGeometry(parts.controls.window, parts.twips), sheet.sheetMemo, sheet.rows);
  const bool recorded = written.ok && WriteRecord(Sibling(copy, QStringLiteral(".json")),
                                                  {Q(sheet.documentTitle), parts.sheetFolder,
                                                   DirectionsText(sheet.sortDirections)});
  if (!recorded && tell) Tell(Q(written.reason));
}

bool RecoveryCopy::OfferLeftOver() {
  const QString own = QFileInfo(OwnCopyPath()).fileName();
  const QFileInfoList copies =
      QDir(folder_).entryInfoList({kPrefix + QStringLiteral("*.123")}, QDir::Files, QDir::Time);
  for (const QFileInfo& found : copies) {
    if (found.fileName() == own) continue;
    const QString copy = found.filePath();
    // A copy whose lock is held belongs to a window that still runs.
    const std::unique_ptr<CopyLock> lock = CopyLock::Take(Sibling(copy, QStringLiteral(".lock")));
    if (!lock) continue;
    ReadResult read = ReadSheetFile(ToPath(copy));
    const Record record = ReadRecord(Sibling(copy, QStringLiteral(".json")));
    const QDateTime when = found.lastModified();
    PutAside(folder_, copy);
    QFile::remove(Sibling(copy, QStringLiteral(".lock")));
    if (!read.Ok()) continue;  // a damaged copy is kept aside and not offered

    const WindowParts parts = parts_();
    const QString question =
        QStringLiteral("前回保存されずに終わったデータがあります（%1行、%2）。元に戻しますか？")
            .arg(read.content.rows.size())
            .arg(when.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    if (!parts.platform.AskRecovery(parts.controls.window, question)) return false;

    SheetState& sheet = parts.sheet;
    sheet.documentTitle = U16(record.title);
    if (!record.folder.isEmpty()) parts.sheetFolder = record.folder;
    ApplySheetFile(sheet, std::move(read.content));
    sheet.sortDirections = DirectionsFrom(record.directions);
    CommitChange(parts, {ChangeKind::Restore, sheet.rows.Count() + 1, RowField::Value,
                         parts.grid.CurrentRow()});
    ApplyOuterGeometry(parts.controls.window, parts.twips, sheet.geometry);
    WriteNow();  // the copy taken back is this process's own from now on
    return true;
  }
  return false;
}

}  // namespace zabuki::ui
