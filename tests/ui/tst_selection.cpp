// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The selection figures on the real window: the rows the user selects in the grid, the labels
// they fill, the current cell they leave, the busy flag and the range that has no first row.

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::kPlainMessage;
using zabuki::ui::testing::Window;

namespace {

void TypeValues(const Window& w, const QStringList& values) {
  for (const QString& value : values) w.TypeAndEnter(names::kNumberField, value);
}

}  // namespace

class SelectionTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void selectedRowsShowTheirFigures_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("from");  // the row picked first
    QTest::addColumn<int>("to");    // the row shift-clicked
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("average");
    QTest::addColumn<int>("currentRow");  // where the current cell is left, column 3 if read
    const QStringList tens{u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s};
    QTest::newRow("rows 2 to 4") << tens << 2 << 4 << u" 2～ 4行を選択中"_s << u"90"_s << u"30"_s
                                 << 4;
    QTest::newRow("upwards from 4 to 2")
        << tens << 4 << 2 << u" 2～ 4行を選択中"_s << u"90"_s << u"30"_s << 4;
    QTest::newRow("into the new row")
        << tens << 4 << 6 << u" 4～ 5行を選択中"_s << u"90"_s << u"45"_s << 5;
    QTest::newRow("row 5 and the new row")
        << tens << 5 << 6 << u" 5～ 5行を選択中"_s << u"50"_s << u"50"_s << 5;
    QTest::newRow("one data row") << tens << 3 << 3 << u" 3～ 3行を選択中"_s << u"30"_s << u"30"_s
                                  << 3;
    QTest::newRow("only the new row")
        << tens << 6 << 6 << u"新規行を選択中"_s << u"0"_s << u"0"_s << 6;
    QTest::newRow("only the new row of an empty sheet")
        << QStringList() << 1 << 1 << u"新規行を選択中"_s << u"0"_s << u"0"_s << 1;
    QTest::newRow("values that cancel out")
        << QStringList{u"5"_s, u"-5"_s} << 1 << 2 << u" 1～ 2行を選択中"_s << u"0"_s << u"0"_s << 2;
  }

  void selectedRowsShowTheirFigures() {
    QFETCH(QStringList, values);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, status);
    QFETCH(QString, total);
    QFETCH(QString, average);
    QFETCH(int, currentRow);
    for (const bool drag : {false, true}) {
      Window w;
      QVERIFY(w.WaitActive());
      TypeValues(w, values);
      const bool newRowOnly = from == to && from == w.DataRows() + 1;
      const int column = 1;
      if (drag) {
        w.DragCells(from, to, column);
      } else {
        w.PickCell(from, column);
        if (to != from) w.ShiftClickCell(to, column);
      }
      const QByteArray gesture = drag ? "a drag" : "a shift-click";
      QVERIFY2(w.LabelText(names::kStatusLabel) == status, gesture.constData());
      QVERIFY2(w.LabelText(names::kTotalLabel) == total, gesture.constData());
      QVERIFY2(w.LabelText(names::kAverageLabel) == average, gesture.constData());
      // Reading the number cells leaves the last one read current, whatever the view does with
      // its own current cell under the mouse afterwards; the new row alone reads none.
      QVERIFY2(w.CurrentCell() == QPoint(currentRow, newRowOnly ? column : 3),
               (gesture + ": current cell " + QByteArray::number(w.CurrentCell().x()) + ", " +
                QByteArray::number(w.CurrentCell().y()))
                   .constData());
      // The view shows the same cell as current once the mouse has let go (a drag within one
      // cell is a click, which sends the focus to a field).
      if (drag && from != to) {
        QVERIFY2(w.Grid()->currentIndex() == w.Grid()->model()->index(currentRow - 1, 3),
                 gesture.constData());
      }
      QVERIFY(w.platform.messages.empty());
      QCOMPARE(w.DataRows(), values.size());
    }
  }

  // What 行削除, 行挿入 and a number commit act on after a drag: the last row the figures summed.
  void theRowCommandsAfterADragActOnTheLastRowSummed() {
    const struct {
      const char* name;
      int from, to;
      const char* command;  // a button, or null for a number commit of 1
      QList<double> values;
    } cases[] = {
        {"行削除 after a drag into the new row", 4, 6, names::kDeleteRowButton, {10, 20, 30, 40}},
        {"a number after a drag into the new row", 4, 6, nullptr, {10, 20, 30, 40, 1}},
        {"行削除 after a drag upwards", 4, 2, names::kDeleteRowButton, {10, 20, 30, 50}},
        {"行挿入 after a drag upwards", 4, 2, names::kInsertRowButton, {10, 20, 30, 0, 40, 50}},
        {"a number after a drag upwards", 4, 2, nullptr, {10, 20, 30, 1, 50}},
    };
    for (const auto& c : cases) {
      Window w;
      QVERIFY(w.WaitActive());
      w.Click(names::kMemo1Box);  // both memos hidden: Text3 alone makes the rows
      w.Click(names::kMemo2Box);
      TypeValues(w, {u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s});
      w.DragCells(c.from, c.to, 3);
      if (c.command) {
        w.Click(c.command);
      } else {
        w.TypeAndEnter(names::kNumberField, u"1"_s);
      }
      QList<double> values;
      const zabuki::RowTable& rows = w.form->Sheet().rows;
      for (int k = 1; k <= rows.Count(); ++k) values << rows.Slot(k).value;
      QVERIFY2(values == c.values, c.name);
      QVERIFY2(w.platform.messages.empty(), c.name);
    }
  }

  void aCommitAfterASelectionChangesTheLastRowRead() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Click(names::kMemo1Box);  // both memos hidden: Text3 alone makes the rows
    w.Click(names::kMemo2Box);
    TypeValues(w, {u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s});
    w.PickCell(2, 3);
    w.ShiftClickCell(6, 3);  // into the new row, which is left out
    QCOMPARE(w.LabelText(names::kStatusLabel), u" 2～ 5行を選択中"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"140"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"35"_s);
    // The figures left row 5 current: the commit changes it instead of appending a row.
    w.Field(names::kNumberField)->clear();
    w.TypeAndEnter(names::kNumberField, u"1"_s);
    QCOMPARE(w.Cell(5, 3), u"1"_s);
    QCOMPARE(w.DataRows(), 5);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"101"_s);
    QVERIFY(w.platform.messages.empty());
  }

  void theFiguresAddWhatTheCellsShow() {
    Window w;
    QVERIFY(w.WaitActive());
    TypeValues(w, {u"0.12345678901234549"_s, u"0.12345678901234549"_s});
    // The whole sheet adds the stored values; the selection, the shown ones.
    QCOMPARE(w.LabelText(names::kTotalLabel), u"0.246913578024691"_s);
    w.PickCell(1, 3);
    w.ShiftClickCell(2, 3);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"0.24691357802469"_s);
  }

  void nothingHappensWhileTheSheetIsBusy() {
    Window w;
    QVERIFY(w.WaitActive());
    TypeValues(w, {u"10"_s, u"20"_s, u"30"_s});
    // As during the rebuild of a clear all or a load: the flag is all that is set.
    const_cast<zabuki::SheetState&>(w.form->Sheet()).busy = true;
    w.PickCell(3, 1);
    w.ShiftClickCell(1, 1);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"60"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"20"_s);
    // The figures would have left row 3 current, and the pick would have taken that row.
    QCOMPARE(w.CurrentCell().x(), 1);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"10"_s);
    QVERIFY(w.platform.messages.empty());
    const_cast<zabuki::SheetState&>(w.form->Sheet()).busy = false;
    w.ShiftClickCell(2, 1);  // from the row first picked
    QCOMPARE(w.LabelText(names::kStatusLabel), u" 2～ 3行を選択中"_s);
  }

  void aRangeWithNoFirstRowShowsTheWholeSheet() {
    Window w;
    QVERIFY(w.WaitActive());
    // A new sheet before its first entry has no current cell; a selection emptied then has no
    // first row at all.
    w.Type(names::kMemo1Field, u"abc"_s);
    w.Type(names::kNumberField, u"12"_s);
    QItemSelectionModel* selection = w.Grid()->selectionModel();
    QCOMPARE(w.CurrentCell().x(), 0);
    selection->select(w.Grid()->model()->index(0, 2), QItemSelectionModel::Select);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"新規行を選択中"_s);
    selection->clearSelection();

    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].title, u"選択された範囲が不正です。"_s);
    QCOMPARE(w.platform.messages[0].text, u"全体の合計と平均を表示します。"_s);
    QCOMPARE(w.platform.messages[0].style, kPlainMessage);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"0"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"0"_s);
    // Nothing else of the summary refresh: the entry fields keep their text, no row is made
    // current.
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"abc"_s);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"12"_s);
    QCOMPARE(w.CurrentCell().x(), 0);
  }
};

QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
