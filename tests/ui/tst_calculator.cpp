// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The quick calculator in Frame1 on the real window, driven by keys into Text5 and by its
// buttons. A case is a script: plain characters are typed into the display, a bracketed name
// clicks a button ([+] [-] [*] [/] [=] [C] [合計] [平均]) or presses [Enter] or [BS].

#include <QLineEdit>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::kWarningMessage;
using zabuki::ui::testing::Window;

namespace {

// These texts are compared character for character with what the window reports, so the \r inside
// the second one has to stay a \r.
const QString kCheck = u"式を確認して下さい。"_s;
const QString kTooMany = u"演算子が二つ以上になるとややこしいので、\r一つだけにして下さい。"_s;
const QString kByZero = u"０で割り算しちゃいけません。"_s;
const QString kTooBig = u"計算結果が大きすぎて表示できません。"_s;
// A double ends at about 1.8E+308, a number of 309 digits, so 400 digits are out of range for
// certain.
const QString kNines = QString(400, u'9');
// 309 digits that read as the largest double.
const QString kLargest = u"17976931348623157"_s + QString(292, u'0');

// Looks the bracketed caption up in a small table and gives the control's object name, or null for
// a caption that is not there; Run() turns that null into a failed script.
const char* ButtonFor(const QString& name) {
  static const std::pair<QString, const char*> buttons[] = {
      {u"+"_s, names::kCalcPlusButton},     {u"-"_s, names::kCalcMinusButton},
      {u"*"_s, names::kCalcTimesButton},    {u"/"_s, names::kCalcDivideButton},
      {u"="_s, names::kCalcEqualsButton},   {u"C"_s, names::kCalcClearButton},
      {u"合計"_s, names::kCalcTotalButton}, {u"平均"_s, names::kCalcAverageButton}};
  for (const auto& [caption, button] : buttons) {
    if (caption == name) return button;
  }
  return nullptr;
}

// False when the script names a button that does not exist.
bool Run(const Window& w, const QString& script) {
  QLineEdit* display = w.Field(names::kCalculatorDisplay);
  // No step in the loop header: each branch moves i past what it has used. For "12+30[=]" the text
  // branch types five characters and sets i to 5, then the bracket branch finds the ] at 7 and
  // sets i to 8, the end.
  for (qsizetype i = 0; i < script.size();) {
    if (script[i] != u'[') {
      const qsizetype end = script.indexOf(u'[', i);
      // With no further bracket end is -1, and mid() with length -1 takes the rest of the script.
      const QString typed = script.mid(i, end < 0 ? -1 : end - i);
      // Only typed text gets the focus set for it. A script that begins with a button leaves the
      // move into the display to the window, which evaluates() checks at the end.
      if (!display->hasFocus()) display->setFocus();
      QTest::keyClicks(display, typed);
      i += typed.size();
      continue;
    }
    // Every [ in a script needs its ], because reading goes on right after it; a [ can therefore
    // never be typed as text.
    const qsizetype close = script.indexOf(u']', i);
    const QString name = script.mid(i + 1, close - i - 1);
    i = close + 1;
    if (name == u"Enter"_s) {
      QTest::keyClick(display, Qt::Key_Return);
    } else if (name == u"BS"_s) {
      QTest::keyClick(display, Qt::Key_Backspace);
    } else if (const char* button = ButtonFor(name)) {
      w.Click(button);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

class CalculatorTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  // One row is one run of evaluates() with a new window. Where a message is expected, the display
  // column holds the unchanged input: a refused calculation must leave it there to be corrected.
  void evaluates_data() {
    QTest::addColumn<QStringList>("values");  // rows typed first, for the total and average
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::addColumn<int>("beeps");
    const QStringList none;
    QTest::newRow("12+30") << none << u"12+30[=]"_s << u"42"_s << QString() << 0;
    QTest::newRow("10/4 by Enter") << none << u"10/4[Enter]"_s << u"2.5"_s << QString() << 0;
    QTest::newRow("0/5") << none << u"0/5[=]"_s << u"0"_s << QString() << 0;
    QTest::newRow("7-10") << none << u"7-10[=]"_s << u"-3"_s << QString() << 0;
    // The double sum is 0.30000000000000004; shown with 15 significant digits it is 0.3.
    QTest::newRow("0.1+0.2") << none << u"0.1+0.2[=]"_s << u"0.3"_s << QString() << 0;
    QTest::newRow("1/3") << none << u"1/3[=]"_s << u"0.333333333333333"_s << QString() << 0;
    // The operand is read up to its second point: 1.5 times 2 is 3, while 1.52 would have given
    // 3.04.
    QTest::newRow("1.5.2*2") << none << u"1.5.2*2[=]"_s << u"3"_s << QString() << 0;
    QTest::newRow("operator buttons") << none << u"12[+]30[=]"_s << u"42"_s << QString() << 0;
    QTest::newRow("× and Enter") << none << u"6[*]7[Enter]"_s << u"42"_s << QString() << 0;
    QTest::newRow("÷") << none << u"9[/]3[=]"_s << u"3"_s << QString() << 0;
    QTest::newRow("－") << none << u"9[-]3[=]"_s << u"6"_s << QString() << 0;
    QTest::newRow("a result goes on") << none << u"12+30[=][+]8[=]"_s << u"50"_s << QString() << 0;

    QTest::newRow("an empty display") << none << u"[=]"_s << QString() << kCheck << 0;
    QTest::newRow("5") << none << u"5[=]"_s << u"5"_s << kCheck << 0;
    QTest::newRow("5+") << none << u"5+[=]"_s << u"5+"_s << kCheck << 0;
    // A leading sign counts as an operator with nothing before it, so signed input is refused.
    // With a second operator, as in -3*2, the message about too many operators comes instead.
    QTest::newRow("+5") << none << u"+5[Enter]"_s << u"+5"_s << kCheck << 0;
    QTest::newRow("-5") << none << u"-5[=]"_s << u"-5"_s << kCheck << 0;
    QTest::newRow("-3*2") << none << u"-3*2[=]"_s << u"-3*2"_s << kTooMany << 0;
    QTest::newRow("2*-3") << none << u"2*-3[=]"_s << u"2*-3"_s << kTooMany << 0;
    QTest::newRow("1+2+3") << none << u"1+2+3[Enter]"_s << u"1+2+3"_s << kTooMany << 0;
    QTest::newRow("8/0") << none << u"8/0[=]"_s << u"8/0"_s << kByZero << 0;
    QTest::newRow("8/0.0") << none << u"8/0.0[=]"_s << u"8/0.0"_s << kByZero << 0;
    // A point alone reads as zero.
    QTest::newRow("8/.") << none << u"8/.[=]"_s << u"8/."_s << kByZero << 0;
    QTest::newRow("0/8") << none << u"0/8[=]"_s << u"0"_s << QString() << 0;

    // An operand beyond the double range fails like a result beyond it.
    QTest::newRow("400 nines + 1")
        << none << kNines + u"+1[=]"_s << kNines + u"+1"_s << kTooBig << 0;
    QTest::newRow("400 nines * 10")
        << none << kNines + u"*10[=]"_s << kNines + u"*10"_s << kTooBig << 0;
    // The divisor is 1E+309. The quotient would be tiny, so the refusal can only come from the
    // operand.
    QTest::newRow("1 / 310 digits") << none << u"1/1"_s + QString(309, u'0') + u"[=]"_s
                                    << u"1/1"_s + QString(309, u'0') << kTooBig << 0;
    QTest::newRow("the largest double + 0")
        << none << kLargest + u"+0[=]"_s << u"1.79769313486232E+308"_s << QString() << 0;
    QTest::newRow("the largest double typed into Text3")
        << QStringList{kLargest} << u"[合計]"_s << u"1.79769313486232E+308"_s << QString() << 0;
    // The total label shows a word instead of a number here, and the button copies it without a
    // message; only calculating with it, as in the next two rows, is refused.
    QTest::newRow("a total beyond the double range")
        << QStringList{kLargest, kLargest} << u"[合計]"_s << u"オーバーフロー"_s << QString() << 0;
    QTest::newRow("a total beyond the double range, times 2")
        << QStringList{kLargest, kLargest} << u"[合計][*]2[=]"_s << u"オーバーフロー*2"_s << kTooBig
        << 0;
    // The average of two equal values would itself fit into a double; it is their sum that does
    // not.
    QTest::newRow("2 times an average beyond the double range")
        << QStringList{kLargest, kLargest} << u"2[*][平均][=]"_s << u"2*オーバーフロー"_s << kTooBig
        << 0;

    // The four refused keys are a, the space, = and the comma. A typed = is not the [=] button.
    QTest::newRow("refused keys beep") << none << u"1a2 3=4,5"_s << u"12345"_s << QString() << 4;
    QTest::newRow("Backspace edits") << none << u"123[BS]+1[=]"_s << u"13"_s << QString() << 0;
    QTest::newRow("C empties") << none << u"12+3[C]"_s << QString() << QString() << 0;

    // The total 150 lands in the display and the typed part continues it: 150+50 is 200.
    QTest::newRow("合計 then ＋50＝")
        << QStringList{u"100"_s, u"50"_s} << u"[合計][+]50[=]"_s << u"200"_s << QString() << 0;
    QTest::newRow("平均") << QStringList{u"10"_s, u"20"_s} << u"[平均][*]2[=]"_s << u"30"_s
                          << QString() << 0;
    // Without rows there is no total to fetch, and the 12 already typed stays.
    QTest::newRow("合計 on an empty label") << none << u"12[合計]"_s << u"12"_s << QString() << 0;
    // The sign of a negative total comes in as an operator.
    QTest::newRow("a negative total")
        << QStringList{u"-5"_s} << u"[合計][*]2[=]"_s << u"-5*2"_s << kTooMany << 0;
  }

  void evaluates() {
    QFETCH(QStringList, values);
    QFETCH(QString, script);
    QFETCH(QString, display);
    QFETCH(QString, message);
    QFETCH(int, beeps);
    Window w;
    QVERIFY(w.WaitActive());
    // Entered before the script runs, since the total and average buttons take their figures from
    // these rows.
    for (const QString& value : values) w.TypeAndEnter(names::kNumberField, value);
    w.Field(names::kMemo1Field)->setFocus();  // a button must bring the caret back into the display
    // auto makes this a copy, so it still holds the state before the script when it is compared at
    // the end.
    const auto rows = w.form->Sheet().rows;
    QVERIFY(Run(w, script));

    QLineEdit* text5 = w.Field(names::kCalculatorDisplay);
    QCOMPARE(text5->text(), display);
    if (message.isEmpty()) {
      QVERIFY(w.platform.messages.empty());
    } else {
      // QCOMPARE leaves the function on a mismatch, so messages[0] is read only when exactly one
      // message exists.
      QCOMPARE(w.platform.messages.size(), std::size_t{1});
      QCOMPARE(w.platform.messages[0].text, message);
      QCOMPARE(w.platform.messages[0].title, u"計算できません"_s);
      QCOMPARE(w.platform.messages[0].style, kWarningMessage);
    }
    QCOMPARE(w.platform.beeps, beeps);
    // The caret is in the display, after its last character, nothing selected.
    QCOMPARE(w.Focused(), text5);
    QCOMPARE(text5->cursorPosition(), text5->text().size());
    QVERIFY(!text5->hasSelectedText());
    // The calculator never touches the sheet.
    QVERIFY(w.form->Sheet().rows == rows);
  }
};

// Creates the application object before it runs the slots, so initTestCase() already finds one.
QTEST_MAIN(CalculatorTest)
#include "tst_calculator.moc"
