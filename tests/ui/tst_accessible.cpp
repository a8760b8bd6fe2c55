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
#include "ui/design/ControlNames.h"
#include "ui/platform/QtPlatform.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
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
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("dialog");
    QTest::addColumn<QString>("question");
    QTest::newRow("clear all")
        << QByteArray(names::kClearAllButton) << QByteArray(names::kClearAllDialog)
        << u"現在のデータをすべて破棄して、初期状態にします。よろしいですか？"_s;
    QTest::newRow("print") << QByteArray(names::kPrintButton) << QByteArray(names::kPrintDialog)
                           << u"プリンターの準備はよろしいですか？"_s;
    QTest::newRow("quit") << QByteArray(names::kQuitButton) << QByteArray(names::kQuitDialog)
                          << u"【ざぶきのすけ】を終了してよろしいですか？"_s;
  }

  void dialogsCarryTheirQuestionAsDescription() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, dialog);
    QFETCH(QString, question);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}});
    QDialog* shown = w.OpenDialog(button.constData(), dialog.constData());
    QVERIFY(shown);
    QCOMPARE(shown->findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->text(),
             question);
    QCOMPARE(Description(shown), question);
    QVERIFY(Window::Answer(shown, names::kNoButton));
  }

  // The recovery question gets its text when it opens, and its description with it.
  void theRecoveryQuestionIsItsDescription() {
    const QString question = u"前回保存されなかったデータがあります。\n読み込みますか？"_s;
    QString description, label;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<zabuki::ui::ConfirmDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      label = dialog->findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->text();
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
    QTest::addColumn<QByteArray>("next");
    QTest::newRow("both memos") << true << QByteArray(names::kMemo1Field);
    QTest::newRow("memo 1 hidden") << false << QByteArray(names::kMemo2Field);
  }

  void theFocusMovesBeforeTheFieldsAreEmptied() {
    QFETCH(bool, memo1Shown);
    QFETCH(QByteArray, next);
    Window w;
    QVERIFY(w.WaitActive());
    if (!memo1Shown) w.Click(names::kMemo1Box);
    if (memo1Shown) w.TypeAndEnter(names::kMemo1Field, u"a"_s);
    w.TypeAndEnter(names::kMemo2Field, u"b"_s);
    QLineEdit* emptied = w.Field(next.constData());
    QString focusWhenEmptied = u"not emptied"_s;
    connect(emptied, &QLineEdit::textChanged, this, [&](const QString& text) {
      if (text.isEmpty()) focusWhenEmptied = Name(QApplication::focusWidget());
    });
    w.TypeAndEnter(names::kNumberField, u"12"_s);
    QCOMPARE(focusWhenEmptied, QString::fromLatin1(next));
    QCOMPARE(w.DataRows(), 1);
  }

  // New figures go onto the control that has the focus at the end of the command, and only
  // there; figures that stay as they were are not told again.
  void newFiguresAreTheFocusedControlsDescription() {
    Window w;
    QVERIFY(w.WaitActive());
    QLineEdit* memo1 = w.Field(names::kMemo1Field);
    QLineEdit* memo2 = w.Field(names::kMemo2Field);
    QLineEdit* number = w.Field(names::kNumberField);
    w.TypeRows({{u"a"_s, u"b"_s, u"12"_s}});
    RunQueued();
    QCOMPARE(w.Focused(), memo1);
    QCOMPARE(Description(memo1), u"合計 12 平均 12"_s);

    // A memo changes no figure: memo 2 has nothing to tell, memo 1 keeps the figures.
    w.TypeAndEnter(names::kMemo1Field, u"c"_s);
    RunQueued();
    QCOMPARE(w.Focused(), memo2);
    QCOMPARE(Description(memo2), QString());
    QCOMPARE(Description(memo1), u"合計 12 平均 12"_s);

    // With both memos hidden the focus stays in the number field, which now has the news.
    w.Click(names::kMemo1Box);
    w.Click(names::kMemo2Box);
    w.TypeAndEnter(names::kNumberField, u"3"_s);
    RunQueued();
    QCOMPARE(w.Focused(), number);
    QCOMPARE(Description(number), u"合計 15 平均 7.5"_s);
    QCOMPARE(Description(memo1), QString());

    // A range is said before its figures; the button pressed carries the whole sheet's again.
    w.Click(names::kMemo1Box);
    w.PickCell(1, 3);
    w.ShiftClickCell(2, 3);
    RunQueued();
    QWidget* picked = w.Focused();
    QCOMPARE(Description(picked),
             w.LabelText(names::kStatusLabel).trimmed() + u" 合計 15 平均 7.5"_s);
    QWidget* deselect = w.Get(names::kDeselectButton);
    deselect->setFocus();
    w.Click(names::kDeselectButton);
    RunQueued();
    QCOMPARE(Description(deselect), u"合計 15 平均 7.5"_s);
    QCOMPARE(Description(picked), QString());
  }
};

QTEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
