// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The fixture's own guards: the grid check finds each way the grid can drift from the row table,
// and a wrong control name fails the test instead of ending the test program.

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::GridMismatch;
using zabuki::ui::testing::Window;

namespace {

// Rows X, Y, Z with their numbers, then W from memo 1 alone: its number cell is still empty.
void TypeSheet(const Window& w) {
  w.TypeRows({{u"X"_s, u"x"_s, u"1"_s}, {u"Y"_s, u"y"_s, u"2"_s}, {u"Z"_s, u"z"_s, u"3.5"_s}});
  // Leaves four data rows, which is why the cases below expect "the table has 4" and find the new
  // row at grid row 5.
  w.TypeAndEnter(names::kMemo1Field, u"W"_s);
}

// Rows count from 1 here as in the mismatch messages, while QTableWidget counts from 0: row 5 of a
// four-row sheet is item row 4, the new row. Columns pass through unchanged. Only the grid is
// written, never the row table.
void SetText(QTableWidget& grid, int row, int column, const QString& text) {
  auto* item = grid.item(row - 1, column);
  // A cell that was never given an item yields null; setItem hands the new item to the grid, which
  // deletes it.
  if (!item) {
    item = new QTableWidgetItem;
    grid.setItem(row - 1, column, item);
  }
  item->setText(text);
}

}  // namespace

class WindowFixtureTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this once before the other slots, when QTEST_MAIN has already created the
  // application object, so the setup is in place before the first Window.
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void theGridCheckNamesEachDrift() {
    struct Case {
      const char* name;
      std::function<void(QTableWidget&)> drift;
      QString found;
    };
    // An empty number cell passes in row 4, whose number was never typed, but is a mismatch in row
    // 1, which holds 1. With a row too many or too few, the count is reported rather than a
    // shifted cell.
    const Case cases[] = {
        {"a memo 1 cell", [](QTableWidget& g) { SetText(g, 1, 1, u"Q"_s); },
         uR"(grid row 1 column 1 shows "Q" where it must show "X")"_s},
        {"a memo 2 cell", [](QTableWidget& g) { SetText(g, 2, 2, QString()); },
         uR"(grid row 2 column 2 shows "" where it must show "y")"_s},
        {"a number text", [](QTableWidget& g) { SetText(g, 3, 3, u"3.50"_s); },
         uR"(grid row 3 column 3 shows "3.50" where it must show "3.5")"_s},
        {"an emptied number", [](QTableWidget& g) { SetText(g, 1, 3, QString()); },
         uR"(grid row 1 column 3 shows "" where it must show "1")"_s},
        {"a row number", [](QTableWidget& g) { SetText(g, 2, 0, u"3"_s); },
         uR"(grid row 2 column 0 shows "3" where it must show "2")"_s},
        {"a memo in a number cell", [](QTableWidget& g) { SetText(g, 4, 3, u"W"_s); },
         uR"(grid row 4 column 3 shows "W" where it must show "0")"_s},
        {"a row too many", [](QTableWidget& g) { g.insertRow(1); },
         u"the grid shows 5 data rows and the table has 4"_s},
        {"a lost row", [](QTableWidget& g) { g.removeRow(0); },
         u"the grid shows 3 data rows and the table has 4"_s},
        {"text in the new row", [](QTableWidget& g) { SetText(g, 5, 2, u"n"_s); },
         uR"(the new row (grid row 5) shows "n" in column 2)"_s},
    };
    for (const Case& c : cases) {
      // A fresh window for each case, so one drift can't show up in the next.
      Window w;
      TypeSheet(w);
      QTableWidget& grid = *w.Grid();
      const zabuki::RowTable& rows = w.form->Sheet().rows;
      // The grid must match before the drift; otherwise the message found afterwards would prove
      // nothing.
      QVERIFY2(GridMismatch(grid, rows).isEmpty(), qPrintable(GridMismatch(grid, rows)));
      c.drift(grid);
      QVERIFY2(GridMismatch(grid, rows) == c.found,
               qPrintable(QLatin1StringView(c.name) + u": "_s + GridMismatch(grid, rows)));
    }
  }

  void aStepAfterADriftFailsTheTest() {
    Window w;
    TypeSheet(w);
    SetText(*w.Grid(), 2, 1, u"behind the table's back"_s);
    // Applies to the next check that runs, here one reached inside Type. If that check passed, Qt
    // Test would count an unexpected pass as a failure.
    QEXPECT_FAIL("", "the grid was changed without the table", Continue);
    w.Type(names::kMemo2Field, u"w"_s);
  }

  void aWrongNameFailsTheTestAndActsOnNothing() {
    Window w;
    TypeSheet(w);
    QEXPECT_FAIL("", "no button of that name", Continue);
    w.Click("Command99");
    QEXPECT_FAIL("", "Text1 is no label", Continue);
    // The expected failure is used up inside LabelText, so this outer check must truly pass: the
    // field exists but is a QLineEdit, and the answer is a null string.
    QVERIFY(w.LabelText(names::kMemo1Field).isNull());
    QEXPECT_FAIL("", "no field of that name", Continue);
    w.TypeAndEnter("Text9", u"1"_s);
    QEXPECT_FAIL("", "no label of that name", Continue);
    QVERIFY(!w.Get<QLabel>("Label99"));
    // Still the four rows of TypeSheet: the entry into the unknown field appended no fifth.
    QCOMPARE(w.DataRows(), 4);
    QVERIFY(w.Get<QLineEdit>(names::kMemo1Field));
  }
};

QTEST_MAIN(WindowFixtureTest)
#include "tst_windowfixture.moc"
