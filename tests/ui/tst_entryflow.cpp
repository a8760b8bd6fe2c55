// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Typing rows in through the entry fields, picking rows from the grid, insert, delete, deselect.

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;

// Drives a real main window with simulated keys and clicks and checks what the user would see:
// grid cells, field texts, focus, total and average, beeps and messages. Each test builds its own
// window, so no rows carry over from one test to the next. The tests follow one pass through the
// entry fields: the first commit on the new row appends a data row, later commits fill that same
// row, and a number commit or Deselect ends the pass. Picking a cell instead makes an existing row
// the target, so commits change it. The functions ending in _data supply the table that the test
// of the same name fetches row by row.
class EntryFlowTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this once before the first test, so each window is built on an application
  // already prepared.
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void bothMemosMakeOneRowPerPass() {
    Window w;
    // Keyboard focus belongs to the active window, so the focus checks mean something only after
    // this wait.
    QVERIFY(w.WaitActive());
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));

    w.TypeAndEnter(names::kMemo1Field, u"a"_s);
    // The number cell stays blank, not 0, because no number has been committed for this row yet.
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"a"_s, QString(), QString()}));
    QCOMPARE(w.Focused(), w.Field(names::kMemo2Field));
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"a"_s);  // a memo commit keeps the fields

    w.TypeAndEnter(names::kMemo2Field, u"b"_s);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    // Still one row: the second memo went into the row that the first one appended.
    QCOMPARE(w.DataRows(), 1);

    // The number closes the pass. The text is read as a number, so the leading zeros of 007 are
    // gone in the cell, and with a single row the total and the average are both 7.
    w.TypeAndEnter(names::kNumberField, u"007"_s);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"a"_s, u"b"_s, u"7"_s}));
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"7"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"7"_s);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField})
      QVERIFY(w.Field(field)->text().isEmpty());
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));

    // The next pass starts on the new row and appends row 2.
    w.TypeAndEnter(names::kMemo1Field, u"c"_s);
    w.TypeAndEnter(names::kMemo2Field, u"d"_s);
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, u"c"_s, u"d"_s, u"5"_s}));
    // Two rows, 7 and 5: the total is 12 and the average 12 / 2 = 6.
    QCOMPARE(w.LabelText(names::kTotalLabel), u"12"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"6"_s);
    QVERIFY(w.platform.messages.empty());
  }

  void memoOneHiddenFillsOneRowFromMemoTwo() {
    Window w;
    QVERIFY(w.WaitActive());
    // Unticking the box hides its field, and the focus moves on to the next field still shown.
    // From here a pass starts at memo 2, which must then append the row that memo 1 would have.
    w.Click(names::kMemo1Box);
    QVERIFY(!w.Field(names::kMemo1Field)->isVisible());
    QCOMPARE(w.Focused(), w.Field(names::kMemo2Field));

    w.TypeAndEnter(names::kMemo2Field, u"b"_s);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), u"b"_s, QString()}));
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), u"b"_s, u"5"_s}));
    // A finished pass returns to the first visible field, here memo 2, not to the hidden memo 1.
    QCOMPARE(w.Focused(), w.Field(names::kMemo2Field));
  }

  void bothMemosHiddenAppendARowPerNumber() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Click(names::kMemo1Box);
    // With neither memo visible, a number is a whole pass by itself: each Enter appends a row and
    // the focus stays where it is.
    w.Click(names::kMemo2Box);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    w.TypeAndEnter(names::kNumberField, u"3"_s);
    w.TypeAndEnter(names::kNumberField, u"4"_s);
    QCOMPARE(w.DataRows(), 2);
    QCOMPARE(w.Cell(1, 3), u"3"_s);
    QCOMPARE(w.Cell(2, 3), u"4"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"7"_s);
    // (3 + 4) / 2 = 3.5, so the average is not cut to a whole number.
    QCOMPARE(w.LabelText(names::kAverageLabel), u"3.5"_s);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
  }

  // The filter judges single keys, not the whole text: a second point is let in, while a minus
  // passes only into an empty field. In "5a" the letter is dropped with one beep and the 5 stays;
  // in "1,=2" two keys are dropped with two beeps.
  void numberKeyFilter_data() {
    QTest::addColumn<QString>("typed");     // ASCII keys, clicked one by one
    QTest::addColumn<QString>("expected");  // the field afterwards
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits and points go in") << u"1.2.3"_s << u"1.2.3"_s << 0;
    QTest::newRow("a letter beeps") << u"5a"_s << u"5"_s << 1;
    QTest::newRow("plus beeps") << u"+5"_s << u"5"_s << 1;
    QTest::newRow("blank beeps") << u"5 6"_s << u"56"_s << 1;
    QTest::newRow("comma and equals beep") << u"1,=2"_s << u"12"_s << 2;
    QTest::newRow("minus on an empty field") << u"-5"_s << u"-5"_s << 0;
    QTest::newRow("minus after a digit beeps") << u"5-"_s << u"5"_s << 1;
    QTest::newRow("a second minus beeps") << u"--"_s << u"-"_s << 1;
  }

  void numberKeyFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    Window w;
    QVERIFY(w.WaitActive());
    w.Type(names::kNumberField, typed);
    QCOMPARE(w.Field(names::kNumberField)->text(), expected);
    QCOMPARE(w.platform.beeps, beeps);
    // Without Enter nothing is committed, whatever the filter let through.
    QCOMPARE(w.DataRows(), 0);
  }

  void numberFieldKeepsBackspace() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Type(names::kNumberField, u"12"_s);
    // Backspace is no digit, point or minus, yet it has to pass the filter and edit the text
    // without a beep.
    QTest::keyClick(w.Field(names::kNumberField), Qt::Key_Backspace);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"1"_s);
    QCOMPARE(w.platform.beeps, 0);
  }

  // The key filter lets through texts that are not numbers, so the commit reads as far as a number
  // goes: "1.2.3" stops at the second point and gives 1.2, and a text with no digits gives 0. The
  // last row has seventeen decimals; at fifteen digits ...34567 rounds up to ...346.
  void numberCommitReadsTheLeadingNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty commits 0") << QString() << u"0"_s;
    QTest::newRow("a lone minus commits 0") << u"-"_s << u"0"_s;
    QTest::newRow("1.2.3 commits 1.2") << u"1.2.3"_s << u"1.2"_s;
    QTest::newRow("fifteen digits shown") << u"0.12345678901234567"_s << u"0.123456789012346"_s;
  }

  void numberCommitReadsTheLeadingNumber() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kNumberField, typed);
    // Enter on an empty field is a commit too and appends a row with 0.
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.Cell(1, 3), shown);
  }

  // No double holds the number: the largest one would stand in for it, shown as if it were the
  // number typed. The field keeps the text, and the sheet stays as it was.
  void numberBeyondTheDoubleRangeIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("onARow");  // editing row 1 instead of appending
    // A 1 with 309 zeros is 10^309, while the largest double is about 1.8 * 10^308.
    const QString digits310 = u"1"_s + QString(309, u'0');
    QTest::newRow("310 digits") << digits310 << false;
    QTest::newRow("400 nines") << QString(400, u'9') << false;
    QTest::newRow("negative") << u"-"_s + digits310 << false;
    QTest::newRow("310 digits on a row") << digits310 << true;
  }

  void numberBeyondTheDoubleRangeIsRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, onARow);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    // Picking the cell loads "5" into the number field, which is why the field is cleared below:
    // otherwise the typed digits would follow the 5.
    if (onARow) w.PickCell(1, 3);
    // Taken after the row is set up and before the refused commit, to show below that the stored
    // rows have not changed either, not just the cells.
    const auto rows = w.form->Sheet().rows;
    w.Field(names::kNumberField)->clear();
    w.Field(names::kNumberField)->setFocus();
    w.TypeAndEnter(names::kNumberField, typed);
    QCOMPARE(w.platform.beeps, 1);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].text, u"数値が大きすぎて扱えません。"_s);
    QCOMPARE(w.platform.messages[0].style, zabuki::ui::kWarningMessage);
    QCOMPARE(w.Field(names::kNumberField)->text(), typed);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    QVERIFY(w.form->Sheet().rows == rows);
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.Cell(1, 3), u"5"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"5"_s);
  }

  // The largest double is shown at fifteen digits, a text just past it; picking its row and
  // committing again keeps it.
  void theLargestDoubleGoesInAndComesBack() {
    Window w;
    QVERIFY(w.WaitActive());
    // Seventeen digits and 292 zeros make 309 digits, 1.7976931348623157 * 10^308, which reads as
    // the largest double. Its fifteen-digit form rounds up to 1.79769313486232E+308, beyond the
    // range, so reading that shown text back as a new number would have it refused.
    w.TypeAndEnter(names::kNumberField, u"17976931348623157"_s + QString(292, u'0'));
    QCOMPARE(w.Cell(1, 3), u"1.79769313486232E+308"_s);
    w.PickCell(1, 3);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"1.79769313486232E+308"_s);
    w.Enter(names::kNumberField);
    QVERIFY(w.platform.messages.empty());
    // Compares the stored value, since the cell's fifteen digits could not reveal a small change.
    QCOMPARE(w.form->Sheet().rows.Slot(1).value, std::numeric_limits<double>::max());
    QCOMPARE(w.Cell(1, 3), u"1.79769313486232E+308"_s);
  }

  void japaneseMemoThroughTheInputMethod() {
    Window w;
    QVERIFY(w.WaitActive());
    QInputMethodEvent commit;
    commit.setCommitString(u"交通費"_s);
    // An input method delivers finished text as one event, not as key presses, so this takes
    // another way into the field than the typed tests.
    QApplication::sendEvent(w.Field(names::kMemo1Field), &commit);
    w.Enter(names::kMemo1Field);
    QCOMPARE(w.Cell(1, 1), u"交通費"_s);
    QCOMPARE(w.form->Sheet().rows.Slot(1).memo1, std::u16string(u"交通費"));
  }

  void pickingARowLoadsItForEditing() {
    Window w;
    QVERIFY(w.WaitActive());
    for (const char* v : {"10", "20", "30"})
      w.TypeAndEnter(names::kNumberField, QString::fromLatin1(v));
    // A click in a memo column loads the entire row but focuses that memo, so the number is ready
    // although the focus is elsewhere.
    w.PickCell(2, 1);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"20"_s);
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));
    w.TypeAndEnter(names::kMemo1Field, u"m"_s);
    // Committing the memo leaves the row's number at 20.
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, u"m"_s, QString(), u"20"_s}));

    w.PickCell(3, 3);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"30"_s);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    // The cursor stands after "30", so the 5 typed next makes 305 rather than 530 or 5. The total
    // becomes 10 + 20 + 305 = 335.
    QCOMPARE(w.Field(names::kNumberField)->cursorPosition(), 2);
    w.Type(names::kNumberField, u"5"_s);
    w.Enter(names::kNumberField);
    QCOMPARE(w.DataRows(), 3);
    QCOMPARE(w.Cell(3, 3), u"305"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"335"_s);

    // The row-number cell sends the focus to the number.
    w.PickCell(1, 0);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    QCOMPARE(w.Field(names::kNumberField)->text(), u"10"_s);

    // The new row empties the fields.
    w.PickCell(4, 1);
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField})
      QVERIFY(w.Field(field)->text().isEmpty());
    // Picking the empty row after the data does not create a row; only a commit does.
    QCOMPARE(w.DataRows(), 3);
  }

  // The column clicked decides the focus at every click, also a click on the row just picked,
  // where neither the row nor the view's current cell changes.
  void everyClickFocusesByTheColumnClicked() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"10"_s}, {u"c"_s, u"d"_s, u"20"_s}, {u"e"_s, u"f"_s, u"30"_s}});
    // The repeated pairs, {3, 3} and {2, 1}, click the same cell twice running. Row 4 is the new
    // row, where the number field is empty and its end is position 0.
    const struct {
      int row, column;
      const char* field;
    } clicks[] = {
        {3, 1, names::kMemo1Field},  {3, 3, names::kNumberField}, {3, 3, names::kNumberField},
        {3, 2, names::kMemo2Field},  {3, 0, names::kNumberField}, {3, 1, names::kMemo1Field},
        {2, 3, names::kNumberField}, {2, 2, names::kMemo2Field},  {2, 1, names::kMemo1Field},
        {2, 1, names::kMemo1Field},  {4, 3, names::kNumberField}, {4, 1, names::kMemo1Field}};
    for (const auto& click : clicks) {
      w.PickCell(click.row, click.column);
      const QByteArray where =
          "row " + QByteArray::number(click.row) + " column " + QByteArray::number(click.column);
      QVERIFY2(w.Focused() == w.Field(click.field), where.constData());
      // Compares the characters; == on two const char* would compare addresses.
      if (QByteArrayView(click.field) == QByteArrayView(names::kNumberField)) {
        QLineEdit* number = w.Field(names::kNumberField);
        QVERIFY2(number->cursorPosition() == number->text().size(), where.constData());
      }
    }
    // The digits typed after the last click on a number cell go into the number.
    w.PickCell(3, 1);
    w.PickCell(3, 3);
    // The keys go to whichever widget has the focus, not to a named field, so the click alone
    // decides where the 5 lands.
    QTest::keyClicks(w.Focused(), u"5"_s);
    QTest::keyClick(w.Focused(), Qt::Key_Return);
    QCOMPARE(w.Row(3), (QStringList{u"3"_s, u"e"_s, u"f"_s, u"305"_s}));
  }

  void deselectEndsAPassOnTheNewRow() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kNumberField, u"4"_s);
    w.TypeAndEnter(names::kMemo1Field, u"x"_s);
    w.Click(names::kDeselectButton);
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, u"x"_s, QString(), QString()}));
    QCOMPARE(w.LabelText(names::kTotalLabel), u"4"_s);
    // The row with only a memo counts as 0 in the average: 4 / 2 = 2.
    QCOMPARE(w.LabelText(names::kAverageLabel), u"2"_s);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QVERIFY(w.Field(names::kMemo1Field)->text().isEmpty());
    // The new row is current again: the next memo appends row 3.
    w.TypeAndEnter(names::kMemo1Field, u"y"_s);
    QCOMPARE(w.DataRows(), 3);
  }

  void insertAndDeleteAsSeenInTheGrid() {
    Window w;
    QVERIFY(w.WaitActive());
    for (const char* memo : {"X", "Y", "Z"}) {
      w.TypeAndEnter(names::kMemo1Field, QString::fromLatin1(memo));
      // Ends the pass after the memo, so that the next memo appends a row of its own.
      w.Click(names::kDeselectButton);
    }
    w.PickCell(2, 1);
    w.Click(names::kInsertRowButton);
    QCOMPARE(w.DataRows(), 4);
    // Rows above the insert are not rewritten: row 1 still shows its memo-only append.
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"X"_s, QString(), QString()}));
    // The inserted row takes place 2 and pushes Y and Z down. It and the rows moved are written
    // anew, which shows a number never entered as 0 instead of blank.
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, QString(), QString(), u"0"_s}));
    QCOMPARE(w.Row(3), (QStringList{u"3"_s, u"Y"_s, QString(), u"0"_s}));
    QCOMPARE(w.Row(4), (QStringList{u"4"_s, u"Z"_s, QString(), u"0"_s}));
    // Four empty cells: the new row after the data carries no row number.
    QCOMPARE(w.Row(5), QStringList(4, QString()));

    w.PickCell(1, 0);
    w.Click(names::kDeleteRowButton);
    QCOMPARE(w.DataRows(), 3);
    // The blank row inserted before has moved up into place 1, and the rows after it are
    // renumbered.
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), QString(), u"0"_s}));
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, u"Y"_s, QString(), u"0"_s}));
    QCOMPARE(w.Row(3), (QStringList{u"3"_s, u"Z"_s, QString(), u"0"_s}));
    QCOMPARE(w.Row(4), QStringList(4, QString()));
    QVERIFY(w.platform.messages.empty());
  }

  void insertAndDeleteOffTheRowsAreRefused() {
    Window w;
    QVERIFY(w.WaitActive());
    // In a fresh window the new row is current, and there is no data row to delete.
    w.Click(names::kDeleteRowButton);
    w.TypeAndEnter(names::kNumberField, u"1"_s);
    w.Click(names::kInsertRowButton);  // the new row is current
    QCOMPARE(w.platform.messages.size(), std::size_t{2});
    QCOMPARE(w.platform.messages[0].text, u"その行は削除できません"_s);
    QCOMPARE(w.platform.messages[1].text, u"そこには行を挿入できません"_s);
    for (const auto& m : w.platform.messages) {
      QVERIFY(m.title.isEmpty());
      QCOMPARE(m.style, zabuki::ui::kWarningMessage);
    }
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), QString(), u"1"_s}));
  }

  void threeHundredRowsRefuseMore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"full.123"_s);
    std::vector<SampleRow> rows;
    // Each row's number equals its position, so a later check can tell which row moved where.
    for (int i = 1; i <= 300; ++i) rows.push_back({u"m"_s, QString(), double(i)});
    zabuki::ui::testing::WriteSheet(path, rows);
    Window w(path);
    QVERIFY(w.WaitActive());
    QCOMPARE(w.DataRows(), 300);

    w.TypeAndEnter(names::kMemo1Field, u"x"_s);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].text, u"これ以上行を追加できません。"_s);
    // A refused commit keeps the text and the focus, so nothing typed is lost.
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"x"_s);
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));

    w.TypeAndEnter(names::kNumberField, u"9"_s);
    QCOMPARE(w.platform.messages.size(), std::size_t{2});
    QCOMPARE(w.Field(names::kNumberField)->text(), u"9"_s);
    QCOMPARE(w.DataRows(), 300);

    // A data row can still be changed, but not get a row inserted before it.
    w.PickCell(300, 3);
    w.TypeAndEnter(names::kNumberField, u"1"_s);  // after the picked "300"
    QCOMPARE(w.Cell(300, 3), u"3001"_s);
    w.PickCell(5, 1);
    w.Click(names::kInsertRowButton);
    QCOMPARE(w.platform.messages.back().text, u"これ以上行を追加できません。"_s);
    QCOMPARE(w.DataRows(), 300);
    // The refused insert left row 5 picked, so that row is deleted. The former row 6, with its
    // number 6, moves up to place 5.
    w.Click(names::kDeleteRowButton);
    QCOMPARE(w.DataRows(), 299);
    QCOMPARE(w.Cell(299, 0), u"299"_s);
    QCOMPARE(w.Cell(5, 3), u"6"_s);
  }
};

// Supplies main(), which creates the application before the tests run. The include after it is
// needed because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(EntryFlowTest)
#include "tst_entryflow.moc"
