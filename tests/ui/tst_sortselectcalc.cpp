// The sort buttons, the selection figures and the quick calculator, as wired in the window.

#include <QLineEdit>
#include <QTest>

#include "ApplicationSetup.h"
#include "WindowFixture.h"

using namespace Qt::StringLiterals;
using zabuki::ui::testing::Window;

namespace {

// Checks, on a fresh window for each test, that the sort buttons, the figures for selected rows
// and the quick calculator work together with the entry fields. The tests fill the sheet by
// typing, then click and compare the grid, the labels and the fields. TypeValues makes one row for
// each value and enters a memo before it while memos last, so the memo list may be shorter or
// empty.
void TypeValues(const Window& w, std::initializer_list<const char*> memos,
                std::initializer_list<const char*> values) {
  auto memo = memos.begin();
  for (const char* value : values) {
    if (memo != memos.end()) w.TypeAndEnter("Text1", QString::fromUtf8(*memo++));
    w.TypeAndEnter("Text3", QString::fromLatin1(value));
  }
}

QStringList Column(const Window& w, int column) {
  QStringList cells;
  for (int r = 1; r <= w.DataRows(); ++r) cells << w.Cell(r, column);
  return cells;
}

// Rows are counted from 1 here and from 0 in the model; columns agree, as column 0 holds the row
// numbers. The click goes to the viewport because visualRect gives its coordinates.
void ShiftClick(const Window& w, int row, int column) {
  QTableWidget* grid = w.Grid();
  const QModelIndex index = grid->model()->index(row - 1, column);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualRect(index).center());
}

}  // namespace

class SortSelectCalcTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::ui::PrepareApplication(); }

  // The rows are x 1, y 1 and z 0. The last sort, by memo downwards, gives z, y, x, so the value
  // column must read 0, 1, 1 if whole rows moved.
  void sortButtonsToggleTheirOwnDirection() {
    Window w;
    QVERIFY(w.WaitActive());
    TypeValues(w, {"x", "y", "z"}, {"1", "1", "0"});
    w.Click("Command3");  // ascending; equal keys keep their order
    QCOMPARE(Column(w, 1), (QStringList{u"z"_s, u"x"_s, u"y"_s}));
    w.Click("Command3");  // descending, x and y still in that order
    QCOMPARE(Column(w, 1), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    w.Click("Command1");  // memo 1 keeps its own direction: ascending
    QCOMPARE(Column(w, 1), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    w.Click("Command1");
    QCOMPARE(Column(w, 1), (QStringList{u"z"_s, u"y"_s, u"x"_s}));
    QCOMPARE(Column(w, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(Column(w, 3), (QStringList{u"0"_s, u"1"_s, u"1"_s}));
    QCOMPARE(w.platform.busyDepth, 0);
    QCOMPARE(w.LabelText("Label6"), u"すべて選択中"_s);
    // The new row is current again.
    w.TypeAndEnter("Text3", u"5"_s);
    QCOMPARE(w.DataRows(), 4);
  }

  void selectedRowsShowTheirFigures() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Click("Check1");
    w.Click("Check2");
    TypeValues(w, {}, {"10", "20", "30", "40", "50"});
    w.PickCell(2, 3);
    QCOMPARE(w.LabelText("Label6"), u" 2～ 2行を選択中"_s);
    ShiftClick(w, 4, 3);
    QCOMPARE(w.LabelText("Label6"), u" 2～ 4行を選択中"_s);
    // Rows 2 to 4 hold 20, 30 and 40: the total is 90, the average 30.
    QCOMPARE(w.LabelText("Label2"), u"90"_s);
    QCOMPARE(w.LabelText("Label3"), u"30"_s);
    ShiftClick(w, 6, 3);  // into the new row, which is left out
    QCOMPARE(w.LabelText("Label6"), u" 2～ 5行を選択中"_s);
    // Row 5 adds its 50: 140 over four rows is 35. Had the new row been counted, the average would
    // be 28.
    QCOMPARE(w.LabelText("Label2"), u"140"_s);
    QCOMPARE(w.LabelText("Label3"), u"35"_s);
    // A commit now changes the last row summed.
    w.Field("Text3")->clear();
    w.TypeAndEnter("Text3", u"1"_s);
    QCOMPARE(w.Cell(5, 3), u"1"_s);
    QCOMPARE(w.DataRows(), 5);
    QCOMPARE(w.LabelText("Label6"), u"すべて選択中"_s);

    w.PickCell(6, 1);
    QCOMPARE(w.LabelText("Label6"), u"新規行を選択中"_s);
    QCOMPARE(w.LabelText("Label2"), u"0"_s);
    QVERIFY(w.platform.messages.empty());
  }

  void calculatorTakesTheTotalAndEvaluates() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter("Text3", u"150"_s);
    w.Click("Command14");
    QCOMPARE(w.Field("Text5")->text(), u"150"_s);
    QCOMPARE(w.Focused(), w.Field("Text5"));
    // This button adds the plus sign: with the x refused, the field evaluates 150+50 to 200.
    w.Click("Command16");
    w.Type("Text5", u"5x0"_s);  // the letter beeps
    QCOMPARE(w.platform.beeps, 1);
    QTest::keyClick(w.Field("Text5"), Qt::Key_Return);
    QCOMPARE(w.Field("Text5")->text(), u"200"_s);

    // The result 200 stays as the first operand, and this button adds the division sign.
    w.Click("Command19");
    w.Type("Text5", u"0"_s);
    w.Click("Command20");
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].title, u"計算できません"_s);
    QCOMPARE(w.platform.messages[0].text, u"０で割り算しちゃいけません。"_s);
    // A failed evaluation leaves the expression in the field, so that it can be corrected;
    // Command21 then empties it and keeps the focus there.
    QCOMPARE(w.Field("Text5")->text(), u"200/0"_s);
    w.Click("Command21");
    QVERIFY(w.Field("Text5")->text().isEmpty());
    QCOMPARE(w.Focused(), w.Field("Text5"));
  }
};

QTEST_MAIN(SortSelectCalcTest)
#include "tst_sortselectcalc.moc"
