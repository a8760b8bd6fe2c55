// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window tells a screen reader beyond names: every dialog's question as its
// description, the focus in the next field before the entry fields are emptied, and new figures
// on the control that has the focus once the command is done.

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ConfirmDialog.h"
#include "ui/platform/QtPlatform.h"

using namespace Qt::StringLiterals;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::Window;

namespace {

QString Description(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Description) : u"no interface"_s;
}

QString Name(const QWidget* widget) { return widget ? widget->objectName() : u"nothing"_s; }

}  // namespace

class AccessibleTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void dialogsCarryTheirQuestionAsDescription_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("question");
    QTest::newRow("clear all")
        << u"Command4"_s << u"F_gohasan"_s
        << u"現在のデータをすべて破棄して、初期状態にします。よろしいですか？"_s;
    QTest::newRow("print") << u"Command7"_s << u"F_insatsu"_s
                           << u"プリンターの準備はよろしいですか？"_s;
    QTest::newRow("quit") << u"Command10"_s << u"F_owari"_s
                          << u"【ざぶきのすけ】を終了してよろしいですか？"_s;
  }

  void dialogsCarryTheirQuestionAsDescription() {
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QString, question);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}});
    QDialog* shown = w.OpenDialog(qPrintable(button), qPrintable(dialog));
    QVERIFY(shown);
    QCOMPARE(shown->findChild<QLabel*>(u"Label1"_s)->text(), question);
    QCOMPARE(Description(shown), question);
    QVERIFY(Window::Answer(shown, "Command2"));
  }

  // The recovery question gets its text when it opens, and its description with it.
  void theRecoveryQuestionIsItsDescription() {
    const QString question = u"前回保存されなかったデータがあります。\n読み込みますか？"_s;
    QString description, label;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<zabuki::ui::ConfirmDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      label = dialog->findChild<QLabel*>(u"Label1"_s)->text();
      description = Description(dialog);
      dialog->reject();
    });
    zabuki::ui::QtPlatform platform;
    QVERIFY(!platform.AskRecovery(nullptr, question));
    QCOMPARE(label, question);
    QCOMPARE(description, question);
  }

  // Which field has the focus when the next field is emptied: the one the pass starts again
  // from, already.
  void theFocusMovesBeforeTheFieldsAreEmptied_data() {
    QTest::addColumn<bool>("memo1Shown");
    QTest::addColumn<QString>("next");
    QTest::newRow("both memos") << true << u"Text1"_s;
    QTest::newRow("memo 1 hidden") << false << u"Text2"_s;
  }

  void theFocusMovesBeforeTheFieldsAreEmptied() {
    QFETCH(bool, memo1Shown);
    QFETCH(QString, next);
    Window w;
    QVERIFY(w.WaitActive());
    if (!memo1Shown) w.Click("Check1");
    if (memo1Shown) w.TypeAndEnter("Text1", u"a"_s);
    w.TypeAndEnter("Text2", u"b"_s);
    QLineEdit* emptied = w.Field(qPrintable(next));
    QString focusWhenEmptied = u"not emptied"_s;
    connect(emptied, &QLineEdit::textChanged, this, [&](const QString& text) {
      if (text.isEmpty()) focusWhenEmptied = Name(QApplication::focusWidget());
    });
    w.TypeAndEnter("Text3", u"12"_s);
    QCOMPARE(focusWhenEmptied, next);
    QCOMPARE(w.DataRows(), 1);
  }

  // New figures go onto the control that has the focus at the end of the command, and only
  // there; figures that stay as they were are not told again.
  void newFiguresAreTheFocusedControlsDescription() {
    Window w;
    QVERIFY(w.WaitActive());
    QLineEdit* memo1 = w.Field("Text1");
    QLineEdit* memo2 = w.Field("Text2");
    QLineEdit* number = w.Field("Text3");
    w.TypeRows({{u"a"_s, u"b"_s, u"12"_s}});
    RunQueued();
    QCOMPARE(w.Focused(), memo1);
    QCOMPARE(Description(memo1), u"合計 12 平均 12"_s);

    // A memo changes no figure: memo 2 has nothing to tell, memo 1 keeps the figures.
    w.TypeAndEnter("Text1", u"c"_s);
    RunQueued();
    QCOMPARE(w.Focused(), memo2);
    QCOMPARE(Description(memo2), QString());
    QCOMPARE(Description(memo1), u"合計 12 平均 12"_s);

    // With both memos hidden the focus stays in the number field, which now has the news.
    w.Click("Check1");
    w.Click("Check2");
    w.TypeAndEnter("Text3", u"3"_s);
    RunQueued();
    QCOMPARE(w.Focused(), number);
    QCOMPARE(Description(number), u"合計 15 平均 7.5"_s);
    QCOMPARE(Description(memo1), QString());

    // A range is said before its figures; the button pressed carries the whole sheet's again.
    w.Click("Check1");
    w.PickCell(1, 3);
    w.ShiftClickCell(2, 3);
    RunQueued();
    QWidget* picked = w.Focused();
    QCOMPARE(Description(picked), w.LabelText("Label6").trimmed() + u" 合計 15 平均 7.5"_s);
    QWidget* deselect = w.Get("Command11");
    deselect->setFocus();
    w.Click("Command11");
    RunQueued();
    QCOMPARE(Description(deselect), u"合計 15 平均 7.5"_s);
    QCOMPARE(Description(picked), QString());
  }
};

QTEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
