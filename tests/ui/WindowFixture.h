// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A started main window on a test platform, with helpers that drive it the way a user does:
// keys into fields, clicks on buttons and grid cells. Grid rows are counted as the user sees
// them: 0 the header, 1..n the data rows, n + 1 the new row.
//
// Every step checks the grid against the row table afterwards, and a control name that finds
// nothing fails the current test with that name; both failures point at the test's own line.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "core/RowTable.h"
#include "sheetfile/SheetFile.h"
#include "tests/ui/TestPlatform.h"
#include "ui/design/ControlDef.h"
#include "ui/window/MainForm.h"

class QDialog;
class QLineEdit;
class QLabel;

namespace zabuki::ui::testing {

struct SampleRow {
  QString memo1, memo2;
  double value = 0;
  std::array<QString, 5> reserved = {};
};

using Where = std::source_location;

// The caption of the window before a sheet has a name, and the title of its messages.
inline const QString kAppTitle = QStringLiteral("【ざぶきのすけ】Ver.1.0");

// Writes a sheet file through the sheet file writer; the geometry is in twips. Either fails the
// current test when the file cannot be written.
void WriteSheet(const QString& path, const std::vector<SampleRow>& rows,
                const WindowGeometry& geometry = {1500, 1500, 6360, 6060},
                const QString& sheetMemo = {}, Where where = Where::current());
void WriteBytes(const QString& path, const QByteArray& bytes, Where where = Where::current());
// Lines 2 to 5 of a sheet file: top, left, height and width as written; none when it cannot
// be read.
QList<QByteArray> MeasureLines(const QString& path);
QByteArray Bytes(std::string_view bytes);

// Every control of the main window's design, the quick calculator's after the window's own, so
// that a test over all controls follows the design table as it grows.
std::vector<ControlDef> DesignedControls();

// Waits until the event loop has run everything queued on it so far (a dialog that opens from
// it, the load of a dropped file): a call queued now runs after them. So a check that something
// did not happen waits for the moment it would have happened, not for a guessed time.
void RunQueued(Where where = Where::current());

// Where the grid does not show the table's rows as it must, in words; empty when it does. Data
// row k shows k, both memos and the value's number text (no number yet on a row that a memo
// field appended), and the new row after them is empty.
QString GridMismatch(const QTableWidget& grid, const RowTable& rows);

class Window {
public:
  // recoveryAnswers: the answers to a recovery question at start-up (いいえ when none is left);
  // whileAsking runs while that question is open.
  explicit Window(const QString& commandLine = {}, const QString& executableFolder = {},
                  std::deque<bool> recoveryAnswers = {}, std::function<void()> whileAsking = {});
  ~Window();

  // The recovery copy's delay of the windows made from now on; the program's own second
  // unless a test program shortens it to wait for less.
  static std::chrono::milliseconds recoveryDelay;

  TestPlatform platform;
  std::unique_ptr<MainForm> form;
  bool loaded = false;

  // Waits until the window is shown and active, so that focus can be checked.
  [[nodiscard]] bool WaitActive() const;
  // Waits until done() holds, within the limit of a QTRY wait. A command that refuses with a
  // message ends the wait at once and fails the current test with the message's text, so a
  // load or a drop that went wrong says why instead of sitting out the limit; after an earlier
  // failure of the test it does not wait at all.
  [[nodiscard]] bool WaitUntil(const std::function<bool()>& done,
                               Where where = Where::current()) const;

  // Null, and the current test failed, when no control of that name and class exists.
  template <class W = QWidget>
  W* Get(const char* name, Where where = Where::current()) const {
    W* widget = form->findChild<W*>(QString::fromLatin1(name));
    if (!widget) FailMissing(name, W::staticMetaObject.className(), where);
    return widget;
  }
  QLineEdit* Field(const char* name, Where where = Where::current()) const;
  QString LabelText(const char* name, Where where = Where::current()) const;
  QTableWidget* Grid() const;
  // The grid's current cell as (grid row, column); row 0 is the header row. The view shows it
  // only while the grid has the focus.
  QPoint CurrentCell() const;
  QWidget* Focused() const;

  // Key clicks of ASCII text, then Enter when asked.
  void Type(const char* field, const QString& text, Where where = Where::current()) const;
  void Enter(const char* field, Where where = Where::current()) const;
  void TypeAndEnter(const char* field, const QString& text, Where where = Where::current()) const;
  // One entry pass per row: memo 1, memo 2 and the number, each typed and entered.
  void TypeRows(const QList<QStringList>& rows, Where where = Where::current()) const;
  // Any text as an input method hands it over (kana, kanji, full-width), then Enter.
  void ComposeAndEnter(const char* field, const QString& text,
                       Where where = Where::current()) const;
  void Click(const char* button, Where where = Where::current()) const;
  // 読込み with the file dialog answering this path.
  void Open(const QString& path, Where where = Where::current());
  // The selection a shift-click makes, from the current cell to this one.
  void ShiftClickCell(int row, int column, Where where = Where::current()) const;
  // A drag with the left button down one column: pressed on the cell of the first row, moved
  // over every row between, and released on the last one.
  void DragCells(int fromRow, int toRow, int column, Where where = Where::current()) const;

  // Clicks the button and waits for the dialog of that objectName to show; null if it never
  // does. Answer clicks one of its buttons and waits until it is closed and destroyed.
  [[nodiscard]] QDialog* OpenDialog(const char* button, const char* dialogName,
                                    Where where = Where::current()) const;
  [[nodiscard]] static bool Answer(QDialog* dialog, const char* button,
                                   Where where = Where::current());

  int DataRows() const;
  QString Cell(int row, int column) const;  // what the cell is given to draw
  QStringList Row(int row) const;           // columns 0 to 3
  void PickCell(int row, int column, Where where = Where::current()) const;

private:
  static void FailMissing(const char* name, const char* className, const Where& where);
  void CheckGrid(const QString& step, const Where& where) const;
};

// What a refused command, drop or print job must leave exactly as it was: the rows, the figures,
// the entry fields and the memo, the caption and the sheet's title, the window's place, the grid's
// selected cells and current cell (as column x, row y, so that two windows compare).
struct Snapshot {
  QList<QStringList> rows;
  QStringList labels, fields;
  QString caption;
  std::u16string title;
  QRect geometry;
  QList<QPoint> selected;
  QPoint current;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Window& w);

}  // namespace zabuki::ui::testing
