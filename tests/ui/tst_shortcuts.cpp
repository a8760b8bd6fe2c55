// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The keyboard shortcuts of the main window's buttons, and Ctrl+C on grid rows.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/input/InputHold.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::InputHold;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

// What pressing a button showed and asked for on the platform, and the dialog it opened.
struct Effects {
  int fileDialogs = 0, beeps = 0, messages = 0, helpDocuments = 0;
  QString firstMessage, dialog;
  bool operator==(const Effects&) const = default;
};

QDialog* OpenDialog(const Window& w) {
  for (QDialog* dialog : w.form->findChildren<QDialog*>()) {
    if (dialog->isVisible()) return dialog;
  }
  return nullptr;
}

Effects Observe(Window& w) {
  RunQueued();  // a dialog opens from the event loop
  Effects e{w.platform.fileDialogs,
            w.platform.beeps,
            int(w.platform.messages.size()),
            int(w.platform.openedDocuments.size()),
            w.platform.messages.empty() ? QString() : w.platform.messages.front().text,
            {}};
  if (QDialog* dialog = OpenDialog(w)) {
    e.dialog = dialog->objectName();
    if (!Window::Answer(dialog, names::kNoButton)) e.dialog += u" (did not close)"_s;
  }
  return e;
}

}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void eachShortcutActsAsAClickOnItsButton_data() {
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");  // the dialog the button opens, if any
    QTest::addColumn<int>("fileDialogs");
    QTest::newRow("Ctrl+S 保存") << QKeyCombination(Qt::CTRL, Qt::Key_S)
                                 << QString::fromLatin1(names::kSaveButton) << QString() << 1;
    QTest::newRow("Ctrl+O 読込み") << QKeyCombination(Qt::CTRL, Qt::Key_O)
                                   << QString::fromLatin1(names::kOpenButton) << QString() << 1;
    QTest::newRow("Ctrl+P 印刷") << QKeyCombination(Qt::CTRL, Qt::Key_P)
                                 << QString::fromLatin1(names::kPrintButton)
                                 << QString::fromLatin1(names::kPrintDialog) << 0;
    QTest::newRow("Ctrl+Q 終了する")
        << QKeyCombination(Qt::CTRL, Qt::Key_Q) << QString::fromLatin1(names::kQuitButton)
        << QString::fromLatin1(names::kQuitDialog) << 0;
    QTest::newRow("F1 ヘルプ") << QKeyCombination(Qt::Key_F1)
                               << QString::fromLatin1(names::kHelpButton) << QString() << 0;
  }

  void eachShortcutActsAsAClickOnItsButton() {
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(int, fileDialogs);
    const QTemporaryDir emptyFolder;  // no help document in it

    Window clicked(QString(), emptyFolder.path());
    QVERIFY(clicked.WaitActive());
    clicked.Click(button.toLatin1().constData());
    const Effects byClick = Observe(clicked);
    QCOMPARE(byClick.dialog, dialog);
    QCOMPARE(byClick.fileDialogs, fileDialogs);

    // From each place the focus can be in: an entry field, the number field, the grid.
    for (const char* focus : {names::kMemo1Field, names::kNumberField, names::kGrid}) {
      Window w(QString(), emptyFolder.path());
      QVERIFY(w.WaitActive());
      QWidget* target = w.Get<QWidget>(focus);
      target->setFocus();
      QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
      QCOMPARE(Observe(w), byClick);
    }
  }

  void aShortcutInTheNumberFieldLeavesItAsItWas() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Type(names::kNumberField, u"12"_s);
    QTest::keyClick(w.Field(names::kNumberField), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.platform.fileDialogs, 1);  // the save dialog, cancelled
    QCOMPARE(w.platform.beeps, 0);        // not refused as a character
    QCOMPARE(w.Field(names::kNumberField)->text(), u"12"_s);
    QCOMPARE(w.DataRows(), 0);
    // A Ctrl+letter that is no shortcut is still refused with the beep.
    QTest::keyClick(w.Field(names::kNumberField), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(w.platform.beeps, 1);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"12"_s);
  }

  void noShortcutActsWhileTheButtonCouldNotBeClicked() {
    Window w;
    QVERIFY(w.WaitActive());
    // Each case is followed by the same key once the button can be clicked again.
    auto pressSave = [&w] {
      QTest::keyClick(w.Field(names::kMemo1Field), Qt::Key_S, Qt::ControlModifier);
      return w.platform.fileDialogs;
    };
    {
      // As during a sort, when the user's input is held back.
      const InputHold hold;
      QCOMPARE(pressSave(), 0);
    }
    QCOMPARE(pressSave(), 1);

    // With a confirmation dialog in front of the window.
    QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
    RunQueued();
    QCOMPARE(w.platform.fileDialogs, 1);
    QVERIFY(!w.form->findChild<QDialog*>(QString::fromLatin1(names::kQuitDialog)));
    QVERIFY(Window::Answer(dialog, names::kNoButton));
    w.form->activateWindow();  // the offscreen platform gives the focus back to no one
    QVERIFY(w.WaitActive());
    QCOMPARE(pressSave(), 2);

    // A button that is switched off takes no shortcut either.
    w.Get<QWidget>(names::kSaveButton)->setEnabled(false);
    QCOMPARE(pressSave(), 2);
    w.Get<QWidget>(names::kSaveButton)->setEnabled(true);
    QCOMPARE(pressSave(), 3);
  }

  void ctrlCCopiesTheSelectedRowsAsTabSeparatedLines() {
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"s.123"_s);
    WriteSheet(sheet, {{u"家賃"_s, u"5月"_s, 80000},
                       {u"a\tb"_s, u"\"quoted\""_s, 1.50},
                       {u"say \"hi\""_s, u""_s, 0.1 + 0.2},
                       {u"last"_s, u"row"_s, -12}});
    Window w;
    QVERIFY(w.WaitActive());
    w.platform.QueueFileName(sheet);
    w.Click(names::kOpenButton);
    QCOMPARE(w.DataRows(), 4);
    // A row whose number was never entered shows an empty number cell.
    w.TypeAndEnter(names::kMemo1Field, u"memo only"_s);
    w.Click(names::kDeselectButton);
    QApplication::clipboard()->setText(u"before"_s);

    // Rows 2 to 3 by a pick and a shift-click, copied in the grid.
    w.PickCell(2, 1);
    w.ShiftClickCell(3, 3);
    QTest::keyClick(w.Grid(), Qt::Key_C, Qt::ControlModifier);
    const QString rows23 = u"\"a\tb\"\t\"\"\"quoted\"\"\"\t1.5\nsay \"hi\"\t\t0.3\n"_s;
    QCOMPARE(QApplication::clipboard()->text(), rows23);

    // A range into the new row copies the data rows of it; in a field without selected text
    // Ctrl+C copies the rows as well.
    QApplication::clipboard()->setText(u"before"_s);
    w.PickCell(4, 1);
    w.ShiftClickCell(6, 2);
    QTest::keyClick(w.Field(names::kMemo1Field), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"last\trow\t-12\nmemo only\t\t\n"_s);

    // A pick of one row puts it in the fields; Ctrl+C in the number field copies the row
    // without the beep of a refused key.
    w.PickCell(1, 3);
    QCOMPARE(w.Focused(), w.Field(names::kNumberField));
    QTest::keyClick(w.Field(names::kNumberField), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"家賃\t5月\t80000\n"_s);
    QCOMPARE(w.platform.beeps, 0);

    // Text selected in a field is what is copied.
    w.Field(names::kNumberField)->setSelection(1, 3);
    QTest::keyClick(w.Field(names::kNumberField), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"000"_s);
    w.PickCell(1, 1);
    w.Field(names::kMemo1Field)->selectAll();
    QTest::keyClick(w.Field(names::kMemo1Field), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"家賃"_s);
    QCOMPARE(w.platform.beeps, 0);
    QCOMPARE(w.Field(names::kNumberField)->text(), u"80000"_s);  // nothing typed into a field

    // With only the new row current there is nothing to copy.
    w.Click(names::kDeselectButton);
    QApplication::clipboard()->setText(u"kept"_s);
    QTest::keyClick(w.Field(names::kMemo1Field), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"kept"_s);
    QVERIFY(w.platform.messages.empty());
  }
};

QTEST_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
