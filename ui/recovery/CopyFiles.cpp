// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/recovery/CopyFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

#include "core/NumberRules.h"
#include "core/qt/QtText.h"
#include "ui/recovery/RecoveryPlace.h"

namespace zabuki::ui {
namespace {

// A record with a whole sheet holds texts of up to the sheet file's limits, escaped.
constexpr std::size_t kMaxRecordBytes = 4 * kMaxFileBytes;

QString Path(const QString& folder, const QString& stem, const char* suffix) {
  return folder + u'/' + stem + QLatin1StringView(suffix);
}

// The sort directions as one letter a key, U D or - for unset.
QString DirectionsText(const SortDirections& directions) {
  QString text;
  for (const SortDirection d : directions) {
    text += d == SortDirection::Up ? u'U' : d == SortDirection::Down ? u'D' : u'-';
  }
  return text;
}

// Reads the letters back by position. Text of the wrong length, such as the empty text of a
// missing record, leaves Down for every key, and an unknown letter also reads as Down: U, - and x
// give Up, Unset and Down.
SortDirections DirectionsFrom(const QString& text) {
  SortDirections directions = AllDirections(SortDirection::Down);
  if (text.size() != static_cast<qsizetype>(directions.size())) return directions;
  for (std::size_t i = 0; i < directions.size(); ++i) {
    const QChar ch = text[static_cast<qsizetype>(i)];
    directions[i] = ch == u'U'   ? SortDirection::Up
                    : ch == u'-' ? SortDirection::Unset
                                 : SortDirection::Down;
  }
  return directions;
}

// Writer and reader share these keys, so a renamed key makes records already on disk lose that
// value. The presence of "sheet" marks a record that holds the whole sheet.
const QString kTitle = QStringLiteral("title");
const QString kFolder = QStringLiteral("folder");
const QString kSort = QStringLiteral("sort");
const QString kSheet = QStringLiteral("sheet");
const QString kGeometry = QStringLiteral("geometry");
const QString kMemo = QStringLiteral("memo");
const QString kRows = QStringLiteral("rows");

// The sheet as the lines of a sheet file would hold it, each text whole: a row as its 8 lines.
QJsonObject WholeSheet(const CopySnapshot& sheet) {
  QJsonArray geometry;
  // SheetFrom takes the four measures by position, so their order is part of the record's format.
  // They go in as strings because toString() there would give an empty text for a JSON number.
  for (const float measure :
       {sheet.geometry.top, sheet.geometry.left, sheet.geometry.height, sheet.geometry.width})
    geometry.append(Q(FileNumberText(measure)));
  QJsonArray rows;
  for (int k = 1; k <= sheet.rows.Count(); ++k) {
    const RowRecord& row = sheet.rows.Slot(k);
    QJsonArray lines;
    // The lines follow the order of kRowLines, which SheetFrom walks too. A line without a field
    // carries one of the row's reserved texts, so these also survive the round trip.
    for (const RowLine& line : kRowLines) {
      const FieldDef* field = line.field;
      lines.append(!field              ? Q(row.reserved[static_cast<std::size_t>(line.reserved)])
                   : field->IsNumber() ? Q(FileNumberText(row.*field->number))
                                       : Q(row.*field->text));
    }
    rows.append(lines);
  }
  return {{kGeometry, geometry}, {kMemo, Q(sheet.sheetMemo)}, {kRows, rows}};
}

// Rejects the whole sheet rather than return part of it: one row with the wrong number of lines is
// enough. Missing geometry reads as an empty array and fails the size check, while missing rows or
// a missing memo give an empty sheet or an empty memo.
std::optional<SheetFileContent> SheetFrom(const QJsonObject& object) {
  const QJsonArray geometry = object.value(kGeometry).toArray();
  const QJsonArray rows = object.value(kRows).toArray();
  if (geometry.size() != 4 || rows.size() > RowTable::kCapacity) return std::nullopt;
  SheetFileContent content;
  content.geometry = {U16(geometry[0].toString()), U16(geometry[1].toString()),
                      U16(geometry[2].toString()), U16(geometry[3].toString())};
  content.sheetMemo = U16(object.value(kMemo).toString());
  for (const QJsonValue& value : rows) {
    const QJsonArray lines = value.toArray();
    if (lines.size() != kLinesPerRow) return std::nullopt;
    RowRecord row;
    for (std::size_t i = 0; i < kRowLines.size(); ++i) {
      const RowLine& line = kRowLines[i];
      const std::u16string text = U16(lines[static_cast<qsizetype>(i)].toString());
      if (line.field) {
        row.Set(line.field->field, text);  // a number by ValueParse
      } else {
        row.reserved[static_cast<std::size_t>(line.reserved)] = text;
      }
    }
    content.rows.push_back(std::move(row));
  }
  return content;
}

std::string Bytes(const QJsonObject& object) {
  const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
  return std::string(json.constData(), static_cast<std::size_t>(json.size()));
}

}  // namespace

std::optional<QString> WriteCopyFiles(const QString& folder, const QString& stem,
                                      const CopySnapshot& sheet) {
  QJsonObject record{{kTitle, Q(sheet.title)},
                     {kFolder, sheet.folder},
                     {kSort, DirectionsText(sheet.sortDirections)}};
  std::string bytes;
  if (FormatSheetFile(sheet.geometry, sheet.sheetMemo, sheet.rows, bytes).ok) {
    // The copy goes first: an older record may hold the only whole sheet, and replacing it before
    // the new copy exists could lose both. When this write fails, the record stays as it was.
    if (auto failed = ReplaceWithBytes(Path(folder, stem, ".123"), bytes, true)) return failed;
    // The record is not flushed to disk as the copy is: lost with the power, it loses only the
    // title that Save would propose.
    return ReplaceWithBytes(Path(folder, stem, ".json"), Bytes(record), false);
  }
  // Reached only when the sheet file's format refuses the sheet. The old copy is removed after the
  // record is written, so a failed write still leaves it to be read.
  record[kSheet] = WholeSheet(sheet);
  if (auto failed = ReplaceWithBytes(Path(folder, stem, ".json"), Bytes(record), true))
    return failed;
  // The record is newer than any copy left beside it; the copy goes all the same.
  QFile::remove(Path(folder, stem, ".123"));
  return std::nullopt;
}

std::optional<LeftOver> ReadCopyFiles(const QString& folder, const QString& stem,
                                      std::int64_t copyTime, std::int64_t recordTime) {
  LeftOver left;
  std::optional<SheetFileContent> whole;
  if (recordTime != 0) {
    const std::optional<std::string> bytes =
        ReadPrivateFile(Path(folder, stem, ".json"), kMaxRecordBytes);
    // An unreadable or malformed record becomes an empty object: title and folder stay empty, the
    // directions fall back to Down, and the copy can still be read.
    const QJsonObject record =
        bytes ? QJsonDocument::fromJson(QByteArray::fromStdString(*bytes)).object() : QJsonObject();
    left.title = record.value(kTitle).toString();
    left.folder = record.value(kFolder).toString();
    left.sortDirections = DirectionsFrom(record.value(kSort).toString());
    if (record.contains(kSheet)) whole = SheetFrom(record.value(kSheet).toObject());
  } else {
    left.sortDirections = DirectionsFrom({});
  }
  // A tie goes to the record: with both times 100 its sheet is used, with 99 against a copy of 100
  // the copy is read instead. Title, folder and directions come from the record either way.
  if (whole && recordTime >= copyTime) {
    left.content = std::move(*whole);
    left.written = recordTime;
    return left;
  }
  // Without a usable sheet in the record, only the copy can supply content, so a title alone is
  // not returned.
  if (copyTime == 0) return std::nullopt;
  const std::optional<std::string> bytes =
      ReadPrivateFile(Path(folder, stem, ".123"), kMaxFileBytes);
  if (!bytes) return std::nullopt;
  ReadResult read = ParseSheetFile(*bytes);
  if (!read.Ok()) return std::nullopt;
  left.content = std::move(read.content);
  left.written = copyTime;
  return left;
}

}  // namespace zabuki::ui
