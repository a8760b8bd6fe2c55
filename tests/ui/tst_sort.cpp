// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The sort buttons on the real window: orders, directions, whole rows moving, and no input
// acted on while a sort lets events run between its passes.

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/ApplicationSetup.h"
#include "core/NumberRules.h"
#include "core/SheetState.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::SortDirection;
using zabuki::SortKey;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

struct TypedRow {
  QString memo1, memo2, value;  // as typed into Text1, Text2 and Text3
};

struct Step {
  const char* button;
  bool ascending;     // the order the click sorts in
  int column;         // the grid column read after it
  QStringList cells;  // that column, rows 1 to n
};

// The steps run one after another on one window, so a second click on a button meets the direction
// the first one left.
struct SortCase {
  const char* name;
  std::vector<TypedRow> rows;
  std::vector<Step> steps;
};

// QByteArray makes == compare the characters; two const char pointers would be compared by
// address. A name that matches neither memo button counts as the number button.
SortKey KeyOf(const char* button) {
  const QByteArray b(button);
  return b == names::kSortMemo1Button   ? SortKey::Memo1
         : b == names::kSortMemo2Button ? SortKey::Memo2
                                        : SortKey::Value;
}

// Built on the first call and kept for the whole run, so sortButtons_data and sortButtons index
// the same list and references into it stay valid.
const std::vector<SortCase>& Cases() {
  static const std::vector<SortCase> cases = {
      {"memo texts by code units, the empty one first",
       {{u"b"_s, {}, u"1"_s}, {u"A"_s, {}, u"2"_s}, {u"a"_s, {}, u"3"_s}, {{}, {}, u"4"_s}},
       {{names::kSortMemo1Button, true, 1, {{}, u"A"_s, u"a"_s, u"b"_s}},
        {names::kSortMemo1Button, false, 1, {u"b"_s, u"a"_s, u"A"_s, {}}}}},
      {"digits in a memo sort as text",
       {{u"9"_s, {}, u"1"_s}, {u"10"_s, {}, u"2"_s}},
       {{names::kSortMemo1Button, true, 1, {u"10"_s, u"9"_s}},
        {names::kSortMemo1Button, false, 1, {u"9"_s, u"10"_s}}}},
      {"hiragana, katakana, kanji, full-width, half-width",
       {{{}, u"ｱ"_s, u"1"_s},
        {{}, u"Ａ"_s, u"2"_s},
        {{}, u"亜"_s, u"3"_s},
        {{}, u"ア"_s, u"4"_s},
        {{}, u"あ"_s, u"5"_s}},
       {{names::kSortMemo2Button, true, 2, {u"あ"_s, u"ア"_s, u"亜"_s, u"Ａ"_s, u"ｱ"_s}}}},
      {"values as numbers, both ways",
       {{{}, {}, u"-5"_s}, {{}, {}, u"10"_s}, {{}, {}, u"2.5"_s}},
       {{names::kSortNumberButton, true, 3, {u"-5"_s, u"2.5"_s, u"10"_s}},
        {names::kSortNumberButton, false, 3, {u"10"_s, u"2.5"_s, u"-5"_s}}}},
      {"equal values keep their order in both directions",
       {{u"x"_s, {}, u"1"_s}, {u"y"_s, {}, u"1"_s}, {u"z"_s, {}, u"0"_s}},
       {{names::kSortNumberButton, true, 1, {u"z"_s, u"x"_s, u"y"_s}},
        {names::kSortNumberButton, false, 1, {u"x"_s, u"y"_s, u"z"_s}}}},
      {"values that show the same number text never exchange",
       {{u"p"_s, {}, u"0.30000000000000004"_s}, {u"q"_s, {}, u"0.3"_s}, {u"r"_s, {}, u"0.2"_s}},
       {{names::kSortNumberButton, true, 1, {u"r"_s, u"p"_s, u"q"_s}},
        {names::kSortNumberButton, false, 1, {u"p"_s, u"q"_s, u"r"_s}}}},
      {"each key keeps its own direction",
       {{u"b"_s, {}, u"1"_s}, {u"a"_s, {}, u"3"_s}, {u"c"_s, {}, u"2"_s}},
       {{names::kSortMemo1Button, true, 1, {u"a"_s, u"b"_s, u"c"_s}},
        {names::kSortNumberButton, true, 1, {u"b"_s, u"c"_s, u"a"_s}},
        {names::kSortMemo1Button, false, 1, {u"c"_s, u"b"_s, u"a"_s}}}},
      {"all keys equal: nothing moves, the direction still flips",
       {{u"s"_s, u"m"_s, u"7"_s}, {u"t"_s, u"m"_s, u"7"_s}},
       {{names::kSortMemo2Button, true, 1, {u"s"_s, u"t"_s}},
        {names::kSortMemo2Button, false, 1, {u"s"_s, u"t"_s}}}},
      {"an empty sheet",
       {},
       {{names::kSortNumberButton, true, 3, {}}, {names::kSortNumberButton, false, 3, {}}}},
  };
  return cases;
}

void TypeRows(const Window& w, const std::vector<TypedRow>& rows) {
  for (const TypedRow& row : rows) {
    w.ComposeAndEnter(names::kMemo1Field, row.memo1);
    w.ComposeAndEnter(names::kMemo2Field, row.memo2);
    w.TypeAndEnter(names::kNumberField, row.value);
  }
}

// Reads the grid's text rather than the sheet. Rows count from 1 and the new row is left out, so
// an empty sheet gives an empty list.
QStringList Column(const Window& w, int column) {
  QStringList cells;
  for (int r = 1; r <= w.DataRows(); ++r) cells << w.Cell(r, column);
  return cells;
}

QStringList Numbers(int n) {
  QStringList numbers;
  for (int i = 1; i <= n; ++i) numbers << QString::number(i);
  return numbers;
}

}  // namespace

class SortTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void sortButtons_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i) {
      QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }
  }

  void sortButtons() {
    QFETCH(int, index);
    const SortCase& c = Cases()[static_cast<std::size_t>(index)];
    Window w;
    QVERIFY(w.WaitActive());
    TypeRows(w, c.rows);
    QCOMPARE(w.DataRows(), static_cast<int>(c.rows.size()));
    for (const Step& step : c.steps) {
      const SortKey key = KeyOf(step.button);
      // A copy from before the click. The expected directions are built from it by changing the
      // clicked key alone, so a click that disturbs another key's direction fails.
      const auto others = w.form->Sheet().sortDirections;
      // Text set without Enter, so that the check for an empty field after the sort has something
      // to find.
      w.Field(names::kMemo1Field)->setText(u"half typed"_s);
      w.Click(step.button);
      QCOMPARE(Column(w, step.column), step.cells);
      // Whole rows moved: the memos and the value of a row are still side by side.
      const zabuki::RowTable& rows = w.form->Sheet().rows;
      // mid(1) drops the row number, which belongs to the place and not to the row; the check
      // after this loop wants that column to read 1 to n again.
      for (int r = 1; r <= w.DataRows(); ++r) {
        QCOMPARE(w.Row(r).mid(1),
                 (QStringList{zabuki::Q(rows.Slot(r).memo1), zabuki::Q(rows.Slot(r).memo2),
                              zabuki::Q(zabuki::NumberText(rows.Slot(r).value))}));
      }
      QCOMPARE(Column(w, 0), Numbers(w.DataRows()));
      auto after = others;
      // The key's integer value is its slot in the array. In the case of b 1, a 3, c 2, the clicks
      // on memo 1, number and memo 1 leave memo 1 Up, then the number Up, then memo 1 Down with
      // the number still Up.
      after[static_cast<std::size_t>(key)] =
          step.ascending ? SortDirection::Up : SortDirection::Down;
      QCOMPARE(w.form->Sheet().sortDirections, after);
      // The summary refresh: whole-sheet figures, empty entry fields, the new row current.
      QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
      QCOMPARE(w.LabelText(names::kTotalLabel), zabuki::Q(zabuki::TotalText(rows)));
      QCOMPARE(w.LabelText(names::kAverageLabel), zabuki::Q(zabuki::AverageText(rows)));
      QVERIFY(w.Field(names::kMemo1Field)->text().isEmpty());
      QCOMPARE(w.CurrentCell().x(), w.DataRows() + 1);
      // The depth is 1 while a sort runs, as inputDuringASortIsNotActedOn checks, so 0 shows that
      // the sort has taken back its busy state.
      QCOMPARE(w.platform.busyDepth, 0);
    }
    if (c.rows.empty()) QCOMPARE(w.LabelText(names::kTotalLabel), u"0"_s);
    QVERIFY(w.platform.messages.empty());
    // With the new row current again, the next commit appends a row.
    w.Field(names::kMemo1Field)->clear();
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QCOMPARE(w.DataRows(), static_cast<int>(c.rows.size()) + 1);
    QCOMPARE(w.Cell(w.DataRows(), 3), u"5"_s);
  }

  // In a fresh window the first click on a key sorts ascending; after a load at start-up it sorts
  // descending, and the second click turns it round. With b 1, a 3, c 2 the number button gives a,
  // c, b first and b, c, a later.
  void afterAStartUpLoadEveryKeySortsDescendingFirst() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"start.123"_s);
    std::vector<SampleRow> rows;
    for (const auto& [memo, value] : {std::pair{u"b"_s, 1.0}, {u"a"_s, 3.0}, {u"c"_s, 2.0}}) {
      // The reference is used before the next emplace_back, which may move the elements. Each text
      // names its row: row b gets mb and b-0 to b-4.
      SampleRow& row = rows.emplace_back(SampleRow{memo, u"m"_s + memo, value});
      for (int i = 0; i < 5; ++i) row.reserved[std::size_t(i)] = memo + u'-' + QString::number(i);
    }
    WriteSheet(path, rows);
    Window w(path);
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());

    w.Click(names::kSortMemo1Button);
    QCOMPARE(Column(w, 1), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    w.Click(names::kSortNumberButton);
    QCOMPARE(Column(w, 1), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    w.Click(names::kSortMemo2Button);
    QCOMPARE(Column(w, 2), (QStringList{u"mc"_s, u"mb"_s, u"ma"_s}));
    w.Click(names::kSortMemo1Button);  // now "down": ascending
    QCOMPARE(Column(w, 1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    w.Click(names::kSortNumberButton);
    QCOMPARE(Column(w, 1), (QStringList{u"b"_s, u"c"_s, u"a"_s}));

    // The reserved texts went with their rows: saved and read back, each row still has its own.
    const QString saved = dir.filePath(u"sorted.123"_s);
    w.platform.QueueFileName(saved);
    w.Click(names::kSaveButton);
    QVERIFY(w.platform.messages.empty());
    // The checks above read grid columns 1 and 2, so the reserved texts are looked up in the saved
    // file.
    const zabuki::ReadResult read = zabuki::ReadSheetFile(zabuki::ToPath(saved));
    QVERIFY(read.Ok());
    QCOMPARE(read.content.rows.size(), std::size_t{3});
    QStringList order;
    for (const zabuki::RowRecord& row : read.content.rows) {
      const QString memo = zabuki::Q(row.memo1);
      order << memo;
      QCOMPARE(zabuki::Q(row.memo2), u"m"_s + memo);
      for (int i = 0; i < 5; ++i) {
        QCOMPARE(zabuki::Q(row.reserved[std::size_t(i)]), memo + u'-' + QString::number(i));
      }
    }
    QCOMPARE(order, (QStringList{u"b"_s, u"c"_s, u"a"_s}));
  }

  // The grid tells its view of the cells a sort rewrote, so that they are repainted; and a
  // text read from the grid keeps its characters through the next sort.
  void theViewHearsOfEveryCellASortRewrites() {
    Window w;
    QVERIFY(w.WaitActive());
    TypeRows(w, {{u"b"_s, u"y"_s, u"2"_s}, {u"a"_s, u"z"_s, u"1"_s}, {u"c"_s, u"x"_s, u"3"_s}});
    // Created after the rows are typed, so the signals collected come from the sort alone.
    QSignalSpy changed(w.Grid()->model(), &QAbstractItemModel::dataChanged);
    w.Click(names::kSortMemo1Button);
    QCOMPARE(Column(w, 1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QRect told;
    for (const QList<QVariant>& signal : changed) {
      const auto from = signal.at(0).value<QModelIndex>(), to = signal.at(1).value<QModelIndex>();
      // Columns become x and rows y. The areas are united, so it does not matter whether the sort
      // reports single cells or a block; told starts as a null rectangle, which adds nothing to
      // the first.
      told |= QRect(QPoint(from.column(), from.row()), QPoint(to.column(), to.row()));
    }
    // Model rows and columns count from 0 and both corners are included: rows 0 to 2 are the three
    // data rows, columns 1 to 3 the memos and the number.
    QVERIFY(told.contains(QRect(QPoint(1, 0), QPoint(3, 2))));

    // item and index count rows from 0, Cell from 1, so all three texts are of the first data row,
    // which holds a, z, 1. After the next sort that row holds c, x, 3, so a text still tied to its
    // cell would have changed.
    const QString memo = w.Grid()->item(0, 1)->text();
    const QString number = w.Cell(1, 3);
    const QVariant shown = w.Grid()->model()->data(w.Grid()->model()->index(0, 2));
    w.Click(names::kSortMemo1Button);
    QCOMPARE(Column(w, 1), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    QCOMPARE(memo, u"a"_s);
    QCOMPARE(number, u"1"_s);
    QCOMPARE(shown.toString(), u"z"_s);
  }

  void inputDuringASortIsNotActedOn() {
    Window w;
    QVERIFY(w.WaitActive());
    // Descending values, sorted ascending: one pass for each row, events run after each.
    for (int v = 6; v >= 1; --v) {
      w.ComposeAndEnter(names::kMemo1Field, u"m"_s + QString::number(v));
      w.ComposeAndEnter(names::kMemo2Field, {});
      w.TypeAndEnter(names::kNumberField, QString::number(v));
    }
    // Shows that the lambda ran inside the sort. Without it the test could pass with the input
    // sent too early or too late.
    bool ranDuringTheSort = false;
    zabuki::RowTable halfSorted;
    // The timer waits until events are processed. The click below does not return until the sort
    // is over, so the lambda gets its turn while the sort lets events run.
    QTimer::singleShot(0, w.form.get(), [&] {
      ranDuringTheSort = w.platform.busyDepth == 1;
      // A copy, taken between passes. No pass goes on while the lambda runs, so a difference at
      // its end comes from the input sent here.
      halfSorted = w.form->Sheet().rows;
      w.Click(names::kSortMemo1Button);              // another sort
      w.Click(names::kInsertRowButton);              // insert a row
      w.TypeAndEnter(names::kNumberField, u"99"_s);  // a new row
      w.PickCell(2, 3);                              // a cell pick into the entry fields
      QTest::keyClick(w.form.get(), Qt::Key_Tab);    // and a key anywhere
      QVERIFY(w.form->Sheet().rows == halfSorted);
    });
    w.Click(names::kSortNumberButton);
    QVERIFY(ranDuringTheSort);
    QVERIFY(halfSorted.Count() == 6);
    QCOMPARE(Column(w, 3), Numbers(6));
    QCOMPARE(w.DataRows(), 6);
    // Slot 0 is memo 1. Its direction is still that of a fresh window, so the click sent during
    // the sort was dropped and not kept for later.
    QCOMPARE(w.form->Sheet().sortDirections[0], SortDirection::Down);
    QVERIFY(w.Field(names::kNumberField)->text().isEmpty());
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    // Once the sort has ended, the window takes input again.
    w.Click(names::kSortMemo1Button);
    QCOMPARE(w.form->Sheet().sortDirections[0], SortDirection::Up);
  }
};

QTEST_MAIN(SortTest)
#include "tst_sort.moc"
