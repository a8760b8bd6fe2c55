// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/ui/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "core/NumberRules.h"
#include "core/qt/QtText.h"
#include "tests/support/Failure.h"
#include "tests/support/Files.h"
#include "ui/design/ControlNames.h"
#include "ui/design/MainFormDesign.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui::testing {

namespace {

// The cell's whole text; what it is given to draw may be less (Window::Cell).
QString CellOf(const QTableWidget& grid, int row, int column) {
  // Rows count from 1 here while the widget counts from 0, so row 1 is item row 0. A cell without
  // an item reads as empty.
  const QTableWidgetItem* item = grid.item(row - 1, column);
  return item ? item->data(Qt::EditRole).toString() : QString();
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

void Fail(const QString& what, const Where& where) {
  zabuki::test::Fail(what.toStdString(), where);
}

}  // namespace

// Checks the column count, the row count, each data cell and then the blank row at the end, and
// stops at the first difference. The answer is a clause that CheckGrid puts after the name of the
// step; an empty one means that grid and table agree.
QString GridMismatch(const QTableWidget& grid, const RowTable& rows) {
  const int n = rows.Count();
  constexpr int kColumns = kRowFieldCount + 1;  // the row numbers, then one a field
  if (grid.columnCount() != kColumns) {
    return QStringLiteral("the grid has %1 columns instead of %2")
        .arg(grid.columnCount())
        .arg(kColumns);
  }
  // The grid has one row more than the table, the blank one for new input: 3 records need a
  // rowCount() of 4.
  if (grid.rowCount() != n + 1) {
    return QStringLiteral("the grid shows %1 data rows and the table has %2")
        .arg(grid.rowCount() - 1)
        .arg(n);
  }
  for (int k = 1; k <= n; ++k) {
    const RowRecord& row = rows.Slot(k);
    QString want[kColumns] = {QString::number(k)};
    for (const FieldDef& def : kRowFields) {
      // Filled by gridColumn, so the order of kRowFields does not matter; entry 0 already holds
      // the row number.
      want[def.gridColumn] = def.IsNumber() ? Q(NumberText(row.*def.number)) : Q(row.*def.text);
    }
    for (int c = 0; c < kColumns; ++c) {
      const QString shown = CellOf(grid, k, c);
      if (shown == want[c]) continue;
      // A number cell stays blank on a row appended from a memo field.
      const FieldDef* field = FieldAt(&FieldDef::gridColumn, c);
      // Blank passes only for a stored 0; over any other number it is still a mismatch.
      if (field && field->IsNumber() && shown.isEmpty() && row.*field->number == 0) continue;
      // Both texts go into one arg call, so a marker such as %4 inside the shown text is not
      // replaced by the wanted one.
      return QStringLiteral("grid row %1 column %2 shows %3 where it must show %4")
          .arg(k)
          .arg(c)
          .arg(Quoted(shown), Quoted(want[c]));
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    const QString shown = CellOf(grid, n + 1, c);
    if (!shown.isEmpty()) {
      return QStringLiteral("the new row (grid row %1) shows %2 in column %3")
          .arg(n + 1)
          .arg(Quoted(shown))
          .arg(c);
    }
  }
  return {};
}

QList<QByteArray> MeasureLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Element 0 is the first line, so this gives the second to the fifth, or fewer from a short
  // file. Only LF is cut, so a CR stays at the end of its line.
  return file.readAll().split('\n').mid(1, 4);
}

void WriteSheet(const QString& path, const std::vector<SampleRow>& rows,
                const WindowGeometry& geometry, const QString& sheetMemo, Where where) {
  std::vector<RowRecord> records;
  for (const SampleRow& row : rows) {
    RowRecord& record = records.emplace_back();
    record.memo1 = U16(row.memo1);
    record.memo2 = U16(row.memo2);
    record.value = row.value;
    for (std::size_t i = 0; i < row.reserved.size(); ++i) record.reserved[i] = U16(row.reserved[i]);
  }
  RowTable table;
  table.ReplaceRows(std::move(records));
  const WriteResult written = WriteSheetFile(ToPath(path), geometry, U16(sheetMemo), table);
  if (!written.ok) {
    Fail(QStringLiteral("cannot write the test sheet %1: %2").arg(path, Q(written.reason)), where);
  } else if (const ReadResult read = ReadSheetFile(ToPath(path)); !read.Ok()) {
    // A save that reports success without its file in place would leave every later step of
    // the test waiting for a load that cannot come.
    Fail(QStringLiteral("the test sheet %1 was written but does not read back: %2")
             .arg(path, Q(read.reason)),
         where);
  }
}

void WriteBytes(const QString& path, const QByteArray& bytes, Where where) {
  zabuki::test::WriteBytes(ToPath(path), std::string_view(bytes.constData(), bytes.size()), where);
}

std::vector<ControlDef> DesignedControls() {
  // Begin and end come from separate calls, so the control tables must be returned as references
  // to, or views of, the same storage, not as fresh containers.
  std::vector<ControlDef> all(MainFormControls().begin(), MainFormControls().end());
  all.insert(all.end(), CalculatorControls().begin(), CalculatorControls().end());
  return all;
}

void RunQueued(Where where) {
  // Shared rather than a plain local: after a timeout the queued call may still run when this
  // function has returned, and it needs a live flag to write to.
  auto ran = std::make_shared<bool>(false);
  // Qt delivers posted events of equal priority in the order they were posted, so once this call
  // has run, those queued before it have had their turn.
  QMetaObject::invokeMethod(
      qApp, [ran] { *ran = true; }, Qt::QueuedConnection);
  if (!QTest::qWaitFor([&] { return *ran; })) {
    Fail(QStringLiteral("the event loop did not come round to a queued call"), where);
  }
}

Snapshot Take(const Window& w) {
  Snapshot s;
  // Goes one past the data rows to take in the blank new row: with 3 data rows it reads rows 1 to
  // 4.
  for (int r = 1; r <= w.DataRows() + 1; ++r) s.rows << w.Row(r);
  for (const char* label : {names::kStatusLabel, names::kTotalLabel, names::kAverageLabel})
    s.labels << w.LabelText(label);
  for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField,
                            names::kSheetMemoField, names::kCalculatorDisplay}) {
    s.fields << w.Field(field)->text();
  }
  s.caption = w.form->windowTitle();
  s.title = w.form->Sheet().documentTitle;
  s.geometry = w.form->geometry();
  for (const QModelIndex& cell : w.Grid()->selectionModel()->selectedIndexes()) {
    s.selected << QPoint(cell.column(), cell.row());
  }
  // The selection model promises no order for its indexes; sorting by row and then by column lets
  // two snapshots of the same selection compare equal.
  std::sort(s.selected.begin(), s.selected.end(), [](const QPoint& a, const QPoint& b) {
    return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
  });
  const QModelIndex current = w.Grid()->currentIndex();
  // (-1, -1) means no current cell. Points here hold the column as x and the row as y, both from
  // 0, unlike the rows of Cell, which count data rows from 1.
  s.current = current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1);
  return s;
}

QByteArray Bytes(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Shared by all windows and read once by each constructor, so a change affects only windows built
// after it.
std::chrono::milliseconds Window::recoveryDelay{RecoveryCopy::kDelayMs};

Window::Window(const QString& commandLine, const QString& executableFolder,
               std::deque<bool> recoveryAnswers, std::function<void()> whileAsking)
    : form(std::make_unique<MainForm>(platform)) {
  // The delay, the answers and whileAsking are set before Load, so that they already hold for
  // anything asked during start-up.
  form->Recovery().SetDelay(recoveryDelay);
  platform.recoveryAnswers = std::move(recoveryAnswers);
  platform.whileAsking = std::move(whileAsking);
  loaded = form->Load({commandLine, executableFolder});
  if (loaded) CheckGrid(QStringLiteral("the start-up"), Where::current());
}

// The form was built on platform, so it is destroyed here, while platform still exists: members go
// only after this body has run.
Window::~Window() {
  // Dialogs still open belong to the form and go with it.
  form.reset();
}

bool Window::WaitActive() const { return QTest::qWaitForWindowActive(form.get()); }

bool Window::WaitUntil(const std::function<bool()>& done, Where where) const {
  // After an earlier failure no wait is begun, so a test that is already broken does not spend 5 s
  // on each later step.
  if (QTest::currentTestFailed()) return false;
  // Only messages that arrive during the wait end it. With 2 already recorded, before is 2, and a
  // third one, messages[2], stops the wait and is quoted in the failure.
  const std::size_t before = platform.messages.size();
  // Its answer is only whether the wait ended early; done() is asked again below either way.
  (void)QTest::qWaitFor([&] { return done() || platform.messages.size() > before; }, 5000);
  // Asked before the messages are looked at, so a condition that came true wins even if the window
  // also said something.
  if (done()) return true;
  if (platform.messages.size() > before) {
    const TestPlatform::Message& said = platform.messages[before];
    Fail(QStringLiteral("the window said instead: %1 (%2)").arg(said.text, said.title), where);
  } else {
    Fail(QStringLiteral("what the test waits for did not come within 5 s"), where);
  }
  return false;
}

void Window::FailMissing(const char* name, const char* className, const Where& where) {
  Fail(QStringLiteral("the window has no %1 named %2")
           .arg(QLatin1StringView(className), QLatin1StringView(name)),
       where);
}

// The typing, clicking and dragging helpers end here, so a grid that no longer matches the rows is
// reported at the step that caused it.
void Window::CheckGrid(const QString& step, const Where& where) const {
  // Mid-way through a command (a sort letting events run) the grid has not caught up yet; and
  // after one failure the rest would only repeat it.
  if (form->Sheet().busy || QTest::currentTestFailed()) return;
  const QString mismatch = GridMismatch(*Grid(), form->Sheet().rows);
  if (!mismatch.isEmpty()) Fail(QStringLiteral("after %1, %2").arg(step, mismatch), where);
}

QLineEdit* Window::Field(const char* name, Where where) const {
  return Get<QLineEdit>(name, where);
}

QString Window::LabelText(const char* name, Where where) const {
  const QLabel* label = Get<QLabel>(name, where);
  return label ? label->text() : QString();
}

QTableWidget* Window::Grid() const { return Get<QTableWidget>(names::kGrid); }

QPoint Window::CurrentCell() const {
  return {form->Grid().CurrentRow(), form->Grid().CurrentColumn()};
}

QWidget* Window::Focused() const { return QApplication::focusWidget(); }

void Window::Type(const char* field, const QString& text, Where where) const {
  QLineEdit* edit = Field(field, where);
  if (!edit) return;
  QTest::keyClicks(edit, text);
  CheckGrid(QStringLiteral("typing %1 into %2").arg(Quoted(text), QLatin1StringView(field)), where);
}

void Window::Enter(const char* field, Where where) const {
  QLineEdit* edit = Field(field, where);
  if (!edit) return;
  QTest::keyClick(edit, Qt::Key_Return);
  CheckGrid(QStringLiteral("Enter in %1").arg(QLatin1StringView(field)), where);
}

void Window::TypeAndEnter(const char* field, const QString& text, Where where) const {
  // Looked up first so that a missing field stops here, instead of being looked up in vain by both
  // Type and Enter.
  if (!Field(field, where)) return;
  Type(field, text, where);
  Enter(field, where);
}

void Window::ComposeAndEnter(const char* field, const QString& text, Where where) const {
  QLineEdit* edit = Field(field, where);
  if (!edit) return;
  // The whole text arrives in one commit, as from an input method, where Type sends a key for each
  // character. The grid is checked only after the Enter.
  QInputMethodEvent composed;
  composed.setCommitString(text);
  QApplication::sendEvent(edit, &composed);
  Enter(field, where);
}

void Window::Click(const char* button, Where where) const {
  QAbstractButton* target = Get<QAbstractButton>(button, where);
  if (!target) return;
  QTest::mouseClick(target, Qt::LeftButton);
  CheckGrid(QStringLiteral("a click on %1").arg(QLatin1StringView(button)), where);
}

void Window::Open(const QString& path, Where where) {
  // Must come before the click, which opens the dialog that takes the name. A name still queued
  // from earlier would be taken ahead of this one.
  platform.QueueFileName(path);
  Click(names::kOpenButton, where);
}

void Window::ShiftClickCell(int row, int column, Where where) const {
  QTableWidget* grid = Grid();
  const QModelIndex index = grid->model()->index(row - 1, column);
  // Scrolling must come before visualRect, whose rectangle is in viewport coordinates and would be
  // outdated, or out of view, otherwise.
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualRect(index).center());
  CheckGrid(QStringLiteral("a shift-click on grid row %1 column %2").arg(row).arg(column), where);
}

void Window::DragCells(int fromRow, int toRow, int column, Where where) const {
  QTableWidget* grid = Grid();
  // Worked out anew at each use, since a drag can scroll the grid and so move the rows within the
  // viewport.
  const auto centre = [grid, column](int row) {
    return grid->visualRect(grid->model()->index(row - 1, column)).center();
  };
  grid->scrollTo(grid->model()->index(fromRow - 1, column));
  QWidget* viewport = grid->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, centre(fromRow));
  // Through every row on the way, as a hand moves, so that the selection grows row by row.
  const int step = toRow >= fromRow ? 1 : -1;
  // Ends one step beyond toRow so that toRow itself is visited: from 2 to 4 it passes 2, 3 and 4,
  // and from 4 to 2 it passes 4, 3 and 2.
  for (int row = fromRow; row != toRow + step; row += step) {
    // The offset of one pixel makes the first move, over the row already pressed, differ from the
    // point of the press.
    QTest::mouseMove(viewport, centre(row) + QPoint(step, step));
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(toRow));
  CheckGrid(QStringLiteral("a drag from grid row %1 to row %2").arg(fromRow).arg(toRow), where);
}

QDialog* Window::OpenDialog(const char* button, const char* dialogName, Where where) const {
  Click(button, where);
  QDialog* dialog = nullptr;
  // Searches again on each turn, as the dialog may appear only after the click. The click must
  // return first, so this does not suit a dialog that blocks in exec(). If none becomes visible in
  // time the result is null, with no failure recorded here, so callers must test it.
  const bool shown = QTest::qWaitFor([&] {
    dialog = form->findChild<QDialog*>(QString::fromLatin1(dialogName));
    return dialog && dialog->isVisible();
  });
  return shown ? dialog : nullptr;
}

bool Window::Answer(QDialog* dialog, const char* button, Where where) {
  auto* target = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
  if (!target) {
    FailMissing(button, QAbstractButton::staticMetaObject.className(), where);
    return false;
  }
  // Becomes null when the dialog is destroyed, which may happen during the click, so the raw
  // pointers must not be used after it. True therefore means deleted, not merely hidden; a dialog
  // that stays gives false without recording a failure.
  QPointer<QDialog> guard(dialog);
  QTest::mouseClick(target, Qt::LeftButton);
  return QTest::qWaitFor([&] { return guard.isNull(); });
}

void Window::TypeRows(const QList<QStringList>& rows, Where where) const {
  for (const QStringList& row : rows) {
    // Each row needs at least three texts, in the order memo 1, memo 2, number; they are indexed
    // without a check.
    TypeAndEnter(names::kMemo1Field, row[0], where);
    TypeAndEnter(names::kMemo2Field, row[1], where);
    TypeAndEnter(names::kNumberField, row[2], where);
  }
}

int Window::DataRows() const { return Grid()->rowCount() - 1; }

QString Window::Cell(int row, int column) const {
  // Row 0 is the header, and row 1 is item row 0. The text returned is the one given to draw,
  // where CellOf reads the edit text.
  const QTableWidgetItem* item =
      row == 0 ? Grid()->horizontalHeaderItem(column) : Grid()->item(row - 1, column);
  return item ? item->text() : QString();
}

QStringList Window::Row(int row) const {
  QStringList cells;
  // This 4 is not tied to the kColumns of GridMismatch; a change in the grid's columns has to be
  // made here too, or snapshots will not follow it.
  for (int c = 0; c < 4; ++c) cells << Cell(row, c);
  return cells;
}

void Window::PickCell(int row, int column, Where where) const {
  QTableWidget* grid = Grid();
  const QModelIndex index = grid->model()->index(row - 1, column);
  // Brings the cell into view before its rectangle is asked for, so that the click lands on it.
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  CheckGrid(QStringLiteral("a click on grid row %1 column %2").arg(row).arg(column), where);
}

}  // namespace zabuki::ui::testing
