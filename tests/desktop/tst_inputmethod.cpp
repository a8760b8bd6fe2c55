// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Typing with a real Japanese input method switched on (ibus with anthy, in hiragana): the memo
// fields compose as usual, and the number field and the calculator display take the keys as
// they are, ASCII digits, with one Enter to commit. The keys are real X key events (XTest).

#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::Window;

namespace {

// Real key presses, by X key names, into whatever has the focus.
bool Keys(const QStringList& names) {
  return QProcess::execute(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"30"_s} + names) == 0;
}

// X key names of the characters typed here that are no letters or digits.
QStringList KeyNames(const QString& text) {
  const QHash<QChar, QString> names{{u'+', u"plus"_s},
                                    {u'-', u"minus"_s},
                                    {u'*', u"asterisk"_s},
                                    {u'/', u"slash"_s},
                                    {u'.', u"period"_s}};
  QStringList keys;
  for (const QChar ch : text) keys << names.value(ch, QString(ch));
  return keys;
}

// What the input method sends a field: compositions and commits.
class InputMethodLog : public QObject {
public:
  explicit InputMethodLog(QObject* field) { field->installEventFilter(this); }
  QStringList preedits, commits;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::InputMethod) {
      const auto* im = static_cast<QInputMethodEvent*>(event);
      if (!im->preeditString().isEmpty()) preedits << im->preeditString();
      if (!im->commitString().isEmpty()) commits << im->commitString();
    }
    return false;
  }
};

}  // namespace

class InputMethodTest : public QObject {
  Q_OBJECT

private:
  // Puts anthy into hiragana: the mode carries over between programs, so a letter typed into
  // the memo field tells which mode it is in, and Ctrl+J switches when it came out latin. The
  // switch reaches anthy some time after the key, so letters are tried until one composes.
  static bool Hiragana(const Window& w) {
    QLineEdit* memo = w.Field(names::kMemo1Field);
    memo->setFocus();
    if (!QTest::qWaitFor([&] { return memo->hasFocus(); })) return false;
    InputMethodLog log(memo);
    bool switched = false;
    const bool composed = QTest::qWaitFor(
        [&] {
          if (!Keys({u"a"_s})) return false;
          if (QTest::qWaitFor([&] { return log.preedits.contains(u"あ"_s); }, 1000)) return true;
          // Latin: the letter went into the field as it is.
          (void)QTest::qWaitFor([&] { return !memo->text().isEmpty(); }, 1000);
          memo->clear();
          if (!switched) switched = Keys({u"ctrl+j"_s});
          return false;
        },
        10000);
    if (!composed) return false;
    // Confirmed and taken out again, so that no key of it is left for the next field.
    Keys({u"Return"_s});
    const bool confirmed = QTest::qWaitFor([&] { return memo->text() == u"あ"_s; });
    memo->clear();
    return confirmed && w.DataRows() == 0;
  }

private slots:
  void initTestCase() {
    zabuki::app::PrepareApplication();
    QVERIFY2(qgetenv("QT_IM_MODULE") == "ibus", "runs with ibus as the input method");
  }

  void memoFieldsCompose() {
    Window w;
    QVERIFY(w.WaitActive());
    QVERIFY2(Hiragana(w), "anthy did not go into hiragana");
    QLineEdit* memo = w.Field(names::kMemo1Field);
    InputMethodLog log(memo);
    QVERIFY(Keys(KeyNames(u"kana"_s)));
    QTRY_VERIFY(log.preedits.contains(u"かな"_s));
    // The first Enter confirms the composition, the second commits the memo.
    QVERIFY(Keys({u"Return"_s}));
    QTRY_COMPARE(memo->text(), u"かな"_s);
    QCOMPARE(w.DataRows(), 0);
    QVERIFY(Keys({u"Return"_s}));
    QTRY_COMPARE(w.DataRows(), 1);
    QCOMPARE(w.Cell(1, 1), u"かな"_s);
  }

  void numberFieldsTakeAsciiDigits_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");     // the number cell of row 1 after Enter
    QTest::addColumn<QString>("display");  // Text5 after Enter
    QTest::newRow(names::kNumberField)
        << QByteArray(names::kNumberField) << u"120"_s << u"120"_s << QString();
    QTest::newRow("Text3, negative")
        << QByteArray(names::kNumberField) << u"-2.5"_s << u"-2.5"_s << QString();
    QTest::newRow(names::kCalculatorDisplay)
        << QByteArray(names::kCalculatorDisplay) << u"12+30"_s << QString() << u"42"_s;
    QTest::newRow("Text5, division")
        << QByteArray(names::kCalculatorDisplay) << u"10/4"_s << QString() << u"2.5"_s;
  }

  void numberFieldsTakeAsciiDigits() {
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, display);
    Window w;
    QVERIFY(w.WaitActive());
    QVERIFY2(Hiragana(w), "anthy did not go into hiragana");
    QLineEdit* edit = w.Field(field.constData());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    InputMethodLog log(edit);
    QVERIFY(Keys(KeyNames(typed)));
    QTRY_COMPARE(edit->text(), typed);
    QVERIFY(log.preedits.isEmpty());
    QVERIFY(Keys({u"Return"_s}));
    if (field == names::kNumberField) {
      QTRY_COMPARE(w.DataRows(), 1);
      QCOMPARE(w.Cell(1, 3), cell);
      QVERIFY(edit->text().isEmpty());
    } else {
      QTRY_COMPARE(edit->text(), display);
      QVERIFY(w.platform.messages.empty());
    }
    QVERIFY(log.commits.isEmpty());
    QCOMPARE(w.platform.beeps, 0);
  }
};

QTEST_MAIN(InputMethodTest)
#include "tst_inputmethod.moc"
