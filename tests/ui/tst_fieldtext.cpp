// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Text that reaches an entry field whole instead of key by key: pasted by the context menu,
// Ctrl+V, Shift+Insert or the middle button, dropped, or committed by an input method. The
// number field and the calculator display take it only as their key rules allow; the memo
// fields take anything and keep their input method.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/support/QtSkip.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::Window;

namespace {

// How long a test waits for a field to get the focus: the window must become active first.
constexpr int kFocusWait = 30000;

enum class Way { Menu, CtrlV, ShiftInsert, MiddleButton, Drop, InputMethod };

const struct {
  Way way;
  const char* name;
} kWays[] = {
    {Way::Menu, "menu"},           {Way::CtrlV, "Ctrl+V"}, {Way::ShiftInsert, "Shift+Insert"},
    {Way::MiddleButton, "middle"}, {Way::Drop, "drop"},    {Way::InputMethod, "input method"},
};

// The one action of the field's context menu that pastes, found by its shortcut text.
QAction* PasteAction(const QMenu& menu) {
  const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* action : menu.actions()) {
    if (!keys.isEmpty() && action->text().endsWith(u'\t' + keys)) return action;
  }
  return nullptr;
}

QPoint AtTheCaret(const QLineEdit* field) {
  return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Hands the text to the field the given way; false when the platform has no such way.
bool Deliver(QLineEdit* field, Way way, const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  switch (way) {
    case Way::Menu: {
      clipboard->setText(text);
      const QPoint at = field->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
      QApplication::sendEvent(field, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return false;
      QAction* paste = PasteAction(*menu);
      if (paste) paste->trigger();
      menu->close();
      return paste != nullptr;
    }
    case Way::CtrlV:
      clipboard->setText(text);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      return true;
    case Way::ShiftInsert:
      clipboard->setText(text);
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
      return true;
    case Way::MiddleButton:
      if (!clipboard->supportsSelection()) return false;
      clipboard->setText(text, QClipboard::Selection);
      QTest::mouseClick(field, Qt::MiddleButton, {}, AtTheCaret(field));
      return true;
    case Way::Drop: {
      // As a drag from another program arrives: enter, move, drop.
      QMimeData data;
      data.setText(text);
      const QPoint at = AtTheCaret(field);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(field, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(field, &move);
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(field, &drop);
      return true;
    }
    case Way::InputMethod: {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(field, &commit);
      return true;
    }
  }
  return false;
}

bool AsksForInputMethod(QLineEdit* field) {
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QApplication::sendEvent(field, &query);
  return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

class FieldTextTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void onlyTheMemoFieldsTakeAnInputMethod_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("takes");
    QTest::newRow(names::kMemo1Field) << QByteArray(names::kMemo1Field) << true;
    QTest::newRow(names::kMemo2Field) << QByteArray(names::kMemo2Field) << true;
    QTest::newRow(names::kNumberField) << QByteArray(names::kNumberField) << false;
    QTest::newRow(names::kSheetMemoField) << QByteArray(names::kSheetMemoField) << true;
    QTest::newRow(names::kCalculatorDisplay) << QByteArray(names::kCalculatorDisplay) << false;
  }

  void onlyTheMemoFieldsTakeAnInputMethod() {
    QFETCH(QByteArray, field);
    QFETCH(bool, takes);
    Window w;
    QLineEdit* edit = w.Field(field.constData());
    edit->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), edit, kFocusWait);
    // What the input method asks the field, and what the field says of itself.
    QCOMPARE(AsksForInputMethod(edit), takes);
    QCOMPARE(edit->inputMethodQuery(Qt::ImEnabled).toBool(), takes);
  }

  void wholeTextsGoThroughTheKeyRules_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");  // the field afterwards; before when refused
    const struct {
      const char* name;
      const char* field;
      QString before, text, after;
    } cases[] = {
        {"digits go in", names::kNumberField, {}, u"120"_s, u"120"_s},
        {"digits after digits", names::kNumberField, u"1"_s, u"20"_s, u"120"_s},
        {"minus first into an empty field", names::kNumberField, {}, u"-5.5"_s, u"-5.5"_s},
        {"a comma refuses all", names::kNumberField, {}, u"1,234"_s, {}},
        {"letters refuse all", names::kNumberField, u"7"_s, u"abc12"_s, u"7"_s},
        {"minus into a field with text", names::kNumberField, u"3"_s, u"-5"_s, u"3"_s},
        {"minus after a digit", names::kNumberField, {}, u"5-"_s, {}},
        {"full-width digits", names::kNumberField, {}, u"１２０"_s, {}},
        {"a line break", names::kNumberField, {}, u"1\n2"_s, {}},
        {"an expression goes in", names::kCalculatorDisplay, u"12"_s, u"+30"_s, u"12+30"_s},
        {"an equals sign refuses all", names::kCalculatorDisplay, {}, u"12=30"_s, {}},
        {"a blank refuses all", names::kCalculatorDisplay, u"1"_s, u"+ 2"_s, u"1"_s},
        {"full-width plus", names::kCalculatorDisplay, {}, u"1＋2"_s, {}},
        {"memo 1 takes anything", names::kMemo1Field, {}, u"1,234 円"_s, u"1,234 円"_s},
        {"the sheet memo takes anything", names::kSheetMemoField, u"a"_s, u"bc"_s, u"abc"_s},
    };
    for (const auto& way : kWays) {
      for (const auto& c : cases) {
        QTest::addRow("%s, %s", way.name, c.name)
            << static_cast<int>(way.way) << QByteArray(c.field) << c.before << c.text << c.after;
      }
    }
  }

  void wholeTextsGoThroughTheKeyRules() {
    QFETCH(int, way);
    QFETCH(QByteArray, field);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Window w;
    QLineEdit* edit = w.Field(field.constData());
    edit->setText(before);  // the caret stands at its end
    // The text goes to a field that has the focus, as a user's does. That needs the window to
    // be active, which a loaded machine may take several seconds to get to.
    edit->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), edit, kFocusWait);
    if (static_cast<Way>(way) == Way::MiddleButton &&
        !QGuiApplication::clipboard()->supportsSelection()) {
      const QByteArray why =
          "no selection clipboard on the " + QGuiApplication::platformName().toUtf8() + " platform";
      ZABUKI_QSKIP(why.constData());
    }
    QVERIFY(Deliver(edit, static_cast<Way>(way), text));
    QCOMPARE(edit->text(), after);
    QCOMPARE(w.platform.beeps, before + text == after ? 0 : 1);
    QCOMPARE(w.DataRows(), 0);  // nothing was committed
    QVERIFY(w.platform.messages.empty());
  }

  // A refused text leaves the field as it was, caret included, and typing goes on from there.
  void aRefusedPasteKeepsTheCaretAndWhatWasTyped() {
    Window w;
    QLineEdit* edit = w.Field(names::kNumberField);
    edit->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), edit, kFocusWait);
    w.Type(names::kNumberField, u"15"_s);
    edit->setCursorPosition(1);
    QVERIFY(Deliver(edit, Way::CtrlV, u"x"_s));
    QCOMPARE(edit->text(), u"15"_s);
    QCOMPARE(edit->cursorPosition(), 1);
    QVERIFY(Deliver(edit, Way::CtrlV, u"0"_s));
    QCOMPARE(edit->text(), u"105"_s);
    QCOMPARE(w.platform.beeps, 1);
    w.Enter(names::kNumberField);
    QCOMPARE(w.Cell(1, 3), u"105"_s);
  }
};

QTEST_MAIN(FieldTextTest)
#include "tst_fieldtext.moc"
