// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The window for a keyboard user: Tab and Shift+Tab go round every control, Tab leaves the grid,
// Enter and F2 pick the grid's row, a selection grows one row per Shift+arrow in either direction,
// the arrows move between cells, and Enter presses a focused button.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/System.h"
#include "ui/widgets/GridView.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::Window;

namespace {

const QList<QStringList> kFiveRows = {{u"a1"_s, u"b1"_s, u"10"_s},
                                      {u"a2"_s, u"b2"_s, u"20"_s},
                                      {u"a3"_s, u"b3"_s, u"30"_s},
                                      {u"a4"_s, u"b4"_s, u"40"_s},
                                      {u"a5"_s, u"b5"_s, u"50"_s}};

// The keyboard's cursor in the grid, as grid row and column.
QPoint Cursor(const Window& w) {
  const QModelIndex index = w.Grid()->currentIndex();
  return {index.row() + 1, index.column()};
}

// A window with five rows whose grid has the keyboard focus, its cursor on that cell: the user
// picked the row, came back to the grid by Shift+Tab, and went left to the column.
bool FiveRowsWithCursorAt(Window& w, int row, int column) {
  if (!w.WaitActive()) return false;
  w.TypeRows(kFiveRows);
  w.PickCell(row, column);
  w.Grid()->setFocus(Qt::BacktabFocusReason);
  for (int left = Cursor(w).y() - column; left > 0; --left) QTest::keyClick(w.Grid(), Qt::Key_Left);
  return QApplication::focusWidget() == w.Grid() && Cursor(w) == QPoint(row, column);
}

QString Name(const QWidget* widget) { return widget ? widget->objectName() : u"nothing"_s; }

QDialog* ShownDialog(const Window& w) {
  for (QDialog* dialog : w.form->findChildren<QDialog*>()) {
    if (dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void tabLeavesTheGrid_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("next");
    const int none = Qt::NoModifier;
    QTest::newRow("Tab to the first command")
        << int(Qt::Key_Tab) << none << QString::fromLatin1(names::kClearAllButton);
    QTest::newRow("Shift+Tab to the number field") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                                   << QString::fromLatin1(names::kNumberField);
  }

  void tabLeavesTheGrid() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, next);
    // From a middle cell and from the last one, where a grid would wrap to the first.
    for (const QPoint at : {QPoint(3, 1), QPoint(6, 3)}) {
      Window w;
      QVERIFY(FiveRowsWithCursorAt(w, at.x(), at.y()));
      QTest::keyClick(w.Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCOMPARE(Name(QApplication::focusWidget()), next);
    }
  }

  // Every control in the window's order, round and back again, from fields holding texts not
  // yet entered: nothing is committed or refused on the way, and the texts stay.
  void tabAndShiftTabVisitEveryControlInTheWindowsOrder_data() {
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
  }

  void tabAndShiftTabVisitEveryControlInTheWindowsOrder() {
    QFETCH(bool, backwards);
    const char* const order[] = {
        names::kMemo1Box,          names::kMemo2Box,         names::kMemo1Field,
        names::kMemo2Field,        names::kNumberField,      names::kGrid,
        names::kClearAllButton,    names::kSaveButton,       names::kOpenButton,
        names::kPrintButton,       names::kHelpButton,       names::kSystemCalculatorButton,
        names::kQuitButton,        names::kInsertRowButton,  names::kDeleteRowButton,
        names::kSortMemo1Button,   names::kSortMemo2Button,  names::kSortNumberButton,
        names::kDeselectButton,    names::kCalcTotalButton,  names::kCalcAverageButton,
        names::kCalculatorDisplay, names::kCalcPlusButton,   names::kCalcMinusButton,
        names::kCalcTimesButton,   names::kCalcDivideButton, names::kCalcEqualsButton,
        names::kCalcClearButton,   names::kSheetMemoField};
    const qsizetype count = std::size(order);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kFiveRows.mid(0, 1));
    const QStringList typed = {u"memo"_s, u"note"_s, u"12"_s, u"3+4"_s};
    const char* fields[] = {names::kMemo1Field, names::kMemo2Field, names::kNumberField,
                            names::kCalculatorDisplay};
    for (int i = 0; i < 4; ++i) w.Type(fields[i], typed[i]);
    const QList<QStringList> rowsBefore = Take(w).rows;
    w.Field(names::kMemo1Field)->setFocus(Qt::OtherFocusReason);
    const qsizetype start = 2;  // memo 1
    QStringList visited;
    for (qsizetype i = 0; i < count + 1; ++i) {
      QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
      visited << Name(QApplication::focusWidget());
    }
    QStringList expected;
    for (qsizetype i = 1; i <= count + 1; ++i) {
      const qsizetype step = backwards ? -i : i;
      expected << QString::fromLatin1(order[((start + step) % count + count) % count]);
    }
    QCOMPARE(visited, expected);
    for (int i = 0; i < 4; ++i) QCOMPARE(w.Field(fields[i])->text(), typed[i]);
    QCOMPARE(Take(w).rows, rowsBefore);
    QCOMPARE(w.platform.beeps, 0);
    QVERIFY(w.platform.messages.empty());
  }

  void enterAndF2PickTheRowAsAClickDoes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("focus");
    for (const auto& [name, key, modifiers] : {std::tuple{"Enter", Qt::Key_Return, Qt::NoModifier},
                                               {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                                               {"F2", Qt::Key_F2, Qt::NoModifier}}) {
      QTest::addRow("%s on memo 1", name)
          << int(key) << int(modifiers) << 1 << QString::fromLatin1(names::kMemo1Field);
      QTest::addRow("%s on memo 2", name)
          << int(key) << int(modifiers) << 2 << QString::fromLatin1(names::kMemo2Field);
      QTest::addRow("%s on the number", name)
          << int(key) << int(modifiers) << 3 << QString::fromLatin1(names::kNumberField);
    }
  }

  void enterAndF2PickTheRowAsAClickDoes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, column);
    QFETCH(QString, focus);
    Window w;
    QVERIFY(FiveRowsWithCursorAt(w, 1, column));
    // Down to row 3, then the key: the fields get row 3, the focus goes by the column.
    QTest::keyClick(w.Grid(), Qt::Key_Down);
    QTest::keyClick(w.Grid(), Qt::Key_Down);
    QCOMPARE(Cursor(w), QPoint(3, column));
    QTest::keyClick(w.Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"a3"_s);
    QCOMPARE(w.Field(names::kMemo2Field)->text(), u"b3"_s);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"30"_s);
    QCOMPARE(Name(QApplication::focusWidget()), focus);
    // The picked row is the one the next commit changes.
    w.Field(names::kNumberField)->clear();
    w.TypeAndEnter(names::kNumberField, u"33"_s);
    QCOMPARE(w.Row(3), (QStringList{u"3"_s, u"a3"_s, u"b3"_s, u"33"_s}));
    QCOMPARE(w.DataRows(), 5);
  }

  void enterOnTheNewRowEmptiesTheFields() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kFiveRows.mid(0, 2));
    w.PickCell(3, 1);  // the new row
    w.Type(names::kMemo1Field, u"typed"_s);
    w.Grid()->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(w.Grid(), Qt::Key_Return);
    QCOMPARE(w.Field(names::kMemo1Field)->text(), QString());
    QCOMPARE(Name(QApplication::focusWidget()), QString::fromLatin1(names::kMemo1Field));
    QCOMPARE(w.DataRows(), 2);
  }

  void eachShiftArrowMovesOneEndOfTheSelection_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<QPoint>>("ranges");  // first and last row after each key
    const int up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("upwards") << 5 << QList<int>{up, up, up, up}
                             << QList<QPoint>{{4, 5}, {3, 5}, {2, 5}, {1, 5}};
    QTest::newRow("downwards") << 1 << QList<int>{down, down, down}
                               << QList<QPoint>{{1, 2}, {1, 3}, {1, 4}};
    QTest::newRow("up, then back down") << 4 << QList<int>{up, up, down, down, down}
                                        << QList<QPoint>{{3, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 5}};
    QTest::newRow("down, then back up") << 2 << QList<int>{down, down, up, up, up}
                                        << QList<QPoint>{{2, 3}, {2, 4}, {2, 3}, {2, 2}, {1, 2}};
  }

  void eachShiftArrowMovesOneEndOfTheSelection() {
    QFETCH(int, from);
    QFETCH(QList<int>, keys);
    QFETCH(QList<QPoint>, ranges);
    for (const int column : {1, 3}) {
      Window w;
      QVERIFY(FiveRowsWithCursorAt(w, from, column));
      for (qsizetype i = 0; i < keys.size(); ++i) {
        QTest::keyClick(w.Grid(), Qt::Key(keys[i]), Qt::ShiftModifier);
        const zabuki::ui::GridView::Selection s = w.form->Grid().CurrentSelection();
        QCOMPARE(QPoint(s.startRow, s.endRow), ranges[i]);
        QCOMPARE(w.LabelText(names::kStatusLabel),
                 u"%1～%2行を選択中"_s.arg(s.startRow, 2).arg(s.endRow, 2));
        // The commands act on the last row the figures read, the cursor stays at the moved end.
        QCOMPARE(w.form->Grid().CurrentRow(), s.endRow);
        const int moved = ranges[i].x() == from ? ranges[i].y() : ranges[i].x();
        QCOMPARE(Cursor(w), QPoint(moved, column));
      }
    }
  }

  void theArrowsMoveBetweenCells() {
    Window w;
    QVERIFY(FiveRowsWithCursorAt(w, 2, 1));
    const struct {
      Qt::Key key;
      QPoint cursor;
    } steps[] = {{Qt::Key_Right, {2, 2}}, {Qt::Key_Right, {2, 3}}, {Qt::Key_Left, {2, 2}},
                 {Qt::Key_Down, {3, 2}},  {Qt::Key_Left, {3, 1}},  {Qt::Key_Up, {2, 1}}};
    for (const auto& step : steps) {
      QTest::keyClick(w.Grid(), step.key);
      QCOMPARE(Cursor(w), step.cursor);
      QCOMPARE(w.LabelText(names::kStatusLabel), u"%1～%1行を選択中"_s.arg(step.cursor.x(), 2));
    }
    // Enter picks the row under the cursor, and the focus goes by its column.
    QTest::keyClick(w.Grid(), Qt::Key_Return);
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"a2"_s);
    QCOMPARE(Name(QApplication::focusWidget()), QString::fromLatin1(names::kMemo1Field));
  }

  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }

  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window w;
    QVERIFY(w.WaitActive());
    w.platform.SetProgramsOnPath({zabuki::ui::CalculatorCandidates().constFirst()});
    const QList<QPushButton*> buttons = w.form->findChildren<QPushButton*>();
    const std::vector<zabuki::ui::ControlDef> controls = zabuki::ui::testing::DesignedControls();
    QCOMPARE(buttons.size(),
             std::count_if(controls.begin(), controls.end(), [](const zabuki::ui::ControlDef& def) {
               return def.kind == zabuki::ui::ControlKind::Button;
             }));
    const std::map<QString, QString> dialogNames{
        {QString::fromLatin1(names::kClearAllButton), QString::fromLatin1(names::kClearAllDialog)},
        {QString::fromLatin1(names::kPrintButton), QString::fromLatin1(names::kPrintDialog)},
        {QString::fromLatin1(names::kQuitButton), QString::fromLatin1(names::kQuitDialog)}};
    for (QPushButton* button : buttons) {
      button->setFocus(Qt::TabFocusReason);
      QCOMPARE(Name(QApplication::focusWidget()), button->objectName());
      QSignalSpy clicked(button, &QPushButton::clicked);
      QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QVERIFY2(clicked.count() == 1, qPrintable(button->objectName()));
      // The clear-all, print and quit dialogs open from the event loop; each is answered "no".
      const auto opens = dialogNames.find(button->objectName());
      if (opens == dialogNames.end()) {
        QVERIFY2(!ShownDialog(w), qPrintable(button->objectName()));
        continue;
      }
      QDialog* dialog = nullptr;
      QVERIFY2(QTest::qWaitFor([&] { return (dialog = ShownDialog(w)) != nullptr; }),
               qPrintable(button->objectName()));
      QCOMPARE(dialog->objectName(), opens->second);
      QVERIFY(Window::Answer(dialog, names::kNoButton));
      w.form->activateWindow();
      QVERIFY(w.WaitActive());
    }
    // What the presses did: one file dialog each for 保存 and 読込み, the help message, one
    // calculator, and the displays of the quick calculator.
    QCOMPARE(w.platform.fileDialogs, 2);
    QCOMPARE(w.platform.startedPrograms.size(), std::size_t{1});
    QVERIFY(!w.platform.exitCode);
  }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
