// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The window as it stands: controls, memo column widths, focus rules, resizing, accessibility.

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/place/Twips.h"
#include "ui/widgets/GridView.h"

using namespace Qt::StringLiterals;
using zabuki::ui::Twips;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::Window;

using Widths = QList<int>;

namespace {

// Gives the pixel widths of columns 0 to 3 in order: row number, memo 1, memo 2, number. The order
// matches the Widths tables, so one QCOMPARE checks all four.
Widths ColumnWidths(const Window& w) {
  const auto* grid = w.Grid();
  Widths px;
  for (int c = 0; c < 4; ++c) px << grid->columnWidth(c);
  return px;
}

}  // namespace

// Every test builds its own Window, so clicks, entries and sizes in one cannot reach the next; the
// twips scale is all they share. A slot ending in _data fills the table for the slot of the same
// name, which runs once per row.
class LayoutTest : public QObject {
  Q_OBJECT

private:
  // Set once in initTestCase and only read afterwards. Sizes in the tests are written in twips and
  // turned into pixels with it; at 96 dpi 15 twips make one pixel.
  Twips twips_;

  // Sets the memo boxes by clicking them, as the user does.
  static void SetMemoBoxes(const Window& w, bool memo1, bool memo2) {
    // A click toggles, so a box is clicked only when its state differs from the one asked for.
    // Memo 1 goes first: for "neither", both boxes start ticked and both get a click.
    if (w.Get<QCheckBox>("Check1")->isChecked() != memo1) w.Click("Check1");
    if (w.Get<QCheckBox>("Check2")->isChecked() != memo2) w.Click("Check2");
  }

  // The pixels the grid shows for the widths in twips the layout is to set.
  void CompareWidths(const Window& w, const Widths& expectedTwips) {
    Widths px;
    // Each column is converted by itself. 850 twips are 56.67 pixels at 96 dpi, so the rounding is
    // left to ToPxX rather than written into the tables.
    for (int t : expectedTwips) px << twips_.ToPxX(t);
    QCOMPARE(ColumnWidths(w), px);
  }

private slots:
  void initTestCase() {
    zabuki::app::PrepareApplication();
    twips_ = Twips::ForScreen(QGuiApplication::primaryScreen());
  }

  void newSheetAtStartUp() {
    Window w;
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  新規データ"_s);
    QCOMPARE(w.LabelText("Label6"), u"すべて選択中"_s);
    QVERIFY(w.LabelText("Label2").isEmpty());
    QVERIFY(w.LabelText("Label3").isEmpty());
    for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
      QVERIFY(w.Field(field)->text().isEmpty());
    }
    QVERIFY(w.Get<QCheckBox>("Check1")->isChecked());
    QVERIFY(w.Get<QCheckBox>("Check2")->isChecked());
    QCOMPARE(w.Row(0), (QStringList{u"行"_s, u"ﾒﾓ1"_s, u"ﾒﾓ2"_s, u"数値"_s}));
    // Row 1 exists in the grid as the empty new row, yet does not count as data: DataRows is 0
    // while Row(1) gives four empty strings.
    QCOMPARE(w.DataRows(), 0);
    QCOMPARE(w.Row(1), QStringList(4, QString()));

    // Centred on the screen at the design size.
    const QRect screen = w.form->screen()->geometry();
    const QRect outer = w.form->frameGeometry();
    // size() leaves out the window frame and is the design size, 404 by 424 pixels at 96 dpi. The
    // centring below is measured on frameGeometry(), which includes the frame.
    QCOMPARE(w.form->size(), QSize(twips_.ToPxX(6060), twips_.ToPxY(6360)));
    // One pixel of slack for integer halves. A frame 405 wide on a screen of 1920 leaves 1515
    // pixels over, so its left edge is 757 or 758 and its centre 959 or 960, against 959 for the
    // screen.
    QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 1);
    QCOMPARE(w.Focused(), w.Field("Text1"));
  }

  // An empty caption means the caption is not compared, not that it has to be empty. Such rows
  // check only the name and the class.
  void everyControlHasItsName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    const auto add = [](const char* name, const char* cls, const QString& caption) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls) << caption;
    };
    add("Check1", "QCheckBox", u"ﾒﾓ1"_s);
    add("Check2", "QCheckBox", u"ﾒﾓ2"_s);
    add("Grid1", "QTableWidget", QString());
    add("Frame1", "QGroupBox", u"ちょっとした電卓"_s);
    add("Command4", "QPushButton", u"御破算で願いましては"_s);
    add("Command9", "QPushButton", u"上等な電卓を呼び出す"_s);
    add("Command10", "QPushButton", u"終了する"_s);
    add("Command1", "QPushButton", u"並替(ﾒﾓ1)"_s);
    add("Command11", "QPushButton", u"選択解除"_s);
    add("Command19", "QPushButton", u"÷"_s);
    add("Command21", "QPushButton", u"C"_s);
    add("Label1", "QLabel", u"数値"_s);
    add("Label7", "QLabel", u"メモ"_s);
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
      add(name, "QLineEdit", QString());
    }
    for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6"}) {
      add(name, "QLabel", QString());
    }
    for (const char* name : {"Command2", "Command3", "Command5", "Command6", "Command7", "Command8",
                             "Command12", "Command13", "Command14", "Command15", "Command16",
                             "Command17", "Command18", "Command20"}) {
      add(name, "QPushButton", QString());
    }
  }

  void everyControlHasItsName() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    Window w;
    // The search goes through all levels below the form, so a control inside another one is found
    // too, and a name used twice fails the count.
    const QList<QWidget*> found = w.form->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    // inherits() also accepts a subclass of the class in the table.
    QVERIFY2(found.front()->inherits(className.toLatin1().constData()), qPrintable(name));
    if (caption.isEmpty()) return;
    // QAbstractButton covers both the check boxes and the push buttons.
    if (auto* button = qobject_cast<QAbstractButton*>(found.front())) {
      QCOMPARE(button->text(), caption);
    } else if (auto* label = qobject_cast<QLabel*>(found.front())) {
      QCOMPARE(label->text(), caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(found.front())) {
      QCOMPARE(frame->title(), caption);
    }
  }

  void memoColumnWidths_data() {
    QTest::addColumn<bool>("memo1");
    QTest::addColumn<bool>("memo2");
    QTest::addColumn<int>("wider");  // pixels over the design width
    QTest::addColumn<Widths>("twips");
    // Beyond the 300 twips of the row number, 2550 are shared equally by the columns shown: 2550 /
    // 3 = 850 here, 2550 / 2 = 1275 with one memo hidden, and all 2550 for the number with both
    // hidden. A hidden memo column is set to 1 twip, which is not taken from the shared width.
    QTest::newRow("both") << true << true << 0 << Widths{300, 850, 850, 850};
    QTest::newRow("memo 1 only") << true << false << 0 << Widths{300, 1275, 1, 1275};
    QTest::newRow("memo 2 only") << false << true << 0 << Widths{300, 1, 1275, 1275};
    QTest::newRow("neither") << false << false << 0 << Widths{300, 1, 1, 2550};
    // One pixel (15 twips) wider: 2565 / 2 = 1282.5 goes to the even 1282.
    QTest::newRow("wider, halves") << true << false << 1 << Widths{300, 1282, 1, 1282};
    // 2550 + 15 = 2565, and 2565 / 3 = 855 leaves no remainder.
    QTest::newRow("wider, thirds") << true << true << 1 << Widths{300, 855, 855, 855};
  }

  void memoColumnWidths() {
    QFETCH(bool, memo1);
    QFETCH(bool, memo2);
    QFETCH(int, wider);
    QFETCH(Widths, twips);
    QCOMPARE(twips_.ToPxX(15), 1);  // the table's figures are for 96 dpi
    Window w;
    QVERIFY(w.WaitActive());
    if (wider > 0) {
      const int gridWidth = w.Grid()->width();
      w.form->resize(w.form->width() + wider, w.form->height());
      // The new width has to reach the grid before the boxes are clicked, or the click would share
      // out the old width.
      QTRY_COMPARE(w.Grid()->width(), gridWidth + wider);
    }
    SetMemoBoxes(w, memo1, memo2);
    CompareWidths(w, twips);
    QCOMPARE(w.Field("Text1")->isVisible(), memo1);
    QCOMPARE(w.Field("Text2")->isVisible(), memo2);
    // A layout pass gives the same widths again.
    w.form->resize(w.form->width(), w.form->height() + 10);
    // Waits until the layout has reached the grid, 241 + 10 = 251 pixels high at 96 dpi. Comparing
    // the widths earlier could read the ones left by the click and prove nothing about the layout
    // pass.
    QTRY_COMPARE(w.Grid()->height(), twips_.ToPxY(3615) + 10);
    CompareWidths(w, twips);
  }

  void focusAfterEachChange_data() {
    QTest::addColumn<QStringList>("steps");  // "Check1", "Check2" (clicks) or "resize"
    QTest::addColumn<QStringList>("focus");  // the focused field after each step
    // Clearing a box or resizing puts the focus on the first field still shown: Text2 once memo 1
    // is gone, Text3 once both are.
    QTest::newRow("clear memo 1, then memo 2")
        << QStringList{u"Check1"_s, u"Check2"_s} << QStringList{u"Text2"_s, u"Text3"_s};
    QTest::newRow("clear memo 2, then memo 1")
        << QStringList{u"Check2"_s, u"Check1"_s} << QStringList{u"Text1"_s, u"Text3"_s};
    // Ticking a box focuses that box's own field, even when an earlier one shows: Text2 here,
    // though Text1 is visible. The resize then goes back to the first field shown, Text1.
    QTest::newRow("tick memo 2 while memo 1 shows, then resize")
        << QStringList{u"Check2"_s, u"Check2"_s, u"resize"_s}
        << QStringList{u"Text1"_s, u"Text2"_s, u"Text1"_s};
    QTest::newRow("tick memo 1 back") << QStringList{u"Check1"_s, u"Check2"_s, u"Check1"_s}
                                      << QStringList{u"Text2"_s, u"Text3"_s, u"Text1"_s};
    QTest::newRow("both hidden, resize") << QStringList{u"Check1"_s, u"Check2"_s, u"resize"_s}
                                         << QStringList{u"Text2"_s, u"Text3"_s, u"Text3"_s};
  }

  void focusAfterEachChange() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, focus);
    Window w;
    QVERIFY(w.WaitActive());
    // The two lists run in step, so a row needs one focus entry for every step.
    for (qsizetype i = 0; i < steps.size(); ++i) {
      if (steps[i] == u"resize"_s) {
        // Moves the focus away first, so that only the resize can bring it back. With both memos
        // hidden Text3 has it already, and the check would pass without the resize doing anything.
        w.Field("Text4")->setFocus();
        const int height = w.form->height();
        w.form->resize(w.form->width(), height + 20);
        QTRY_COMPARE(w.form->height(), height + 20);
      } else {
        w.Click(steps[i].toLatin1().constData());
      }
      QTRY_COMPARE(w.Focused()->objectName(), focus[i]);
    }
  }

  void resizingMovesAndStretches() {
    Window w;
    QVERIFY(w.WaitActive());
    QList<QPair<QString, QRect>> before;
    // Keeps only the form's own numbered controls; Qt adds child widgets of its own, such as a
    // table's viewport and scroll bars.
    const QRegularExpression control(u"^(Check|Command|Frame|Grid|Label|Text)[0-9]+$"_s);
    for (QWidget* child : w.form->findChildren<QWidget*>()) {
      if (control.match(child->objectName()).hasMatch()) {
        before.append({child->objectName(), child->geometry()});
      }
    }
    // 21 Command, 7 Label, 5 Text, 2 Check, 1 Frame and 1 Grid. A control missing here would
    // otherwise go unchecked in the loop below.
    QCOMPARE(before.size(), 37);
    const int dw = 90, dh = 60;
    w.form->resize(w.form->width() + dw, w.form->height() + dh);
    QTRY_COMPARE(w.form->width(), twips_.ToPxX(6060) + dw);

    const QStringList movedRight = {u"Command4"_s,  u"Command5"_s,  u"Command6"_s,  u"Command7"_s,
                                    u"Command8"_s,  u"Command9"_s,  u"Command10"_s, u"Label6"_s,
                                    u"Label4"_s,    u"Label5"_s,    u"Label2"_s,    u"Label3"_s,
                                    u"Command12"_s, u"Command13"_s, u"Command1"_s,  u"Command2"_s,
                                    u"Command3"_s,  u"Command11"_s};
    const QStringList widened = {u"Text1"_s, u"Text2"_s, u"Text3"_s};
    const QStringList movedDown = {u"Frame1"_s, u"Label7"_s};
    for (const auto& [name, old] : before) {
      const QRect now = w.Get<QWidget>(name.toLatin1().constData())->geometry();
      // Starts from the old rectangle and is changed by whichever list holds the name. Twelve
      // controls are in none and must not move. geometry() is relative to the parent, so a control
      // inside Frame1 keeps its rectangle while the frame moves down.
      QRect expected = old;
      if (movedRight.contains(name)) expected.translate(dw, 0);
      if (widened.contains(name)) expected.setWidth(old.width() + dw);
      if (movedDown.contains(name)) expected.translate(0, dh);
      if (name == u"Grid1"_s) expected.setSize(old.size() + QSize(dw, dh));
      // Text4 does both: it moves down by dh and widens by dw, keeping its height.
      if (name == u"Text4"_s)
        expected = QRect(old.left(), old.top() + dh, old.width() + dw, old.height());
      QVERIFY2(now == expected, qPrintable(name));  // everything else stays, Frame1's insides too
    }
  }

  void theWindowKeepsItsMinimum() {
    Window w;
    QVERIFY(w.WaitActive());
    const QSize minimum(twips_.ToPxX(6060), twips_.ToPxY(6360));
    w.form->resize(minimum.width() - 50, minimum.height() - 40);
    // The window starts at exactly the minimum, so a retrying comparison could pass before the
    // resize has been handled.
    RunQueued();  // the resize as the window system reports it, and what the window did on it
    QCOMPARE(w.form->size(), minimum);
    // Each direction is held by itself: the width may grow by 30 while the height stays at the
    // minimum.
    w.form->resize(minimum.width() + 30, minimum.height() - 40);
    QTRY_COMPARE(w.form->size(), QSize(minimum.width() + 30, minimum.height()));
    // The controls follow the size the window really has: 228 + 30 = 258 at 96 dpi.
    QCOMPARE(w.Get<QWidget>("Command4")->x(), twips_.ToPxX(3420) + 30);
  }

  void minimizingChangesNothingAndRestoringLaysOut() {
    Window w;
    QVERIFY(w.WaitActive());
    // With memo 1 hidden the first field shown is Text2, which tells the focus set on restoring
    // from the Text1 of a fresh window. The grid is measured after this click, as the click
    // changes the layout.
    w.Click("Check1");
    const QRect grid = w.Grid()->geometry();
    w.form->showMinimized();
    QTRY_VERIFY(w.form->isMinimized());
    QCOMPARE(w.Grid()->geometry(), grid);
    // Puts the focus on a field that restoring is not expected to choose, so the move to Text2 is
    // visible.
    w.Field("Text4")->setFocus();
    w.form->showNormal();
    QVERIFY(w.WaitActive());
    QTRY_COMPARE(w.Focused(), w.Field("Text2"));  // the first field shown
    QCOMPARE(w.Grid()->geometry(), grid);
  }

  void screenReadersGetNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("Text1") << u"Text1"_s << u"ﾒﾓ1"_s << QString();
    QTest::newRow("Text2") << u"Text2"_s << u"ﾒﾓ2"_s << QString();
    QTest::newRow("Text3") << u"Text3"_s << u"数値"_s << QString();
    QTest::newRow("Text4") << u"Text4"_s << u"メモ"_s << QString();
    QTest::newRow("Text5") << u"Text5"_s << u"ちょっとした電卓"_s << QString();
    // The name is the label's current text, and the description says what kind of text it is.
    QTest::newRow("Label6") << u"Label6"_s << u"すべて選択中"_s << u"状態"_s;
    // The test enters the single number 12, so the total is 12 and the average 12 / 1 = 12.
    QTest::newRow("Label2") << u"Label2"_s << u"12"_s << QString();
    QTest::newRow("Label3") << u"Label3"_s << u"12"_s << QString();
    QTest::newRow("Grid1") << u"Grid1"_s << u"集計表"_s << QString();
    QTest::newRow("Check1") << u"Check1"_s << u"ﾒﾓ1"_s << QString();
    QTest::newRow("Command5") << u"Command5"_s << u"保存"_s << QString();
  }

  void screenReadersGetNamesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter("Text3", u"12"_s);
    QAccessibleInterface* a =
        QAccessible::queryAccessibleInterface(w.Get<QWidget>(control.toLatin1().constData()));
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Description), description);
  }

  // A figure is read with its caption: "合計 12".
  void figuresAreLabelledByTheirCaptions() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter("Text3", u"12"_s);
    for (const auto& [figure, caption] : {std::pair{"Label2", u"合計"_s}, {"Label3", u"平均"_s}}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.Get<QWidget>(figure));
      QVERIFY(a);
      const auto labels = a->relations(QAccessible::Label);  // who labels it
      // Exactly one label: a second would leave it open which caption is read.
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.front().first->text(QAccessible::Name), caption);
    }
  }

  // The stand-in face's digits run wider than the design's: a long figure is drawn smaller, never
  // cut at the label's edge.
  void longFiguresFitTheirLabels_data() {
    QTest::addColumn<QStringList>("values");
    QTest::newRow("fifteen digits") << QStringList{u"1032.83333333333"_s};
    // Two rows make the two figures differ: the total is -1034.83333333333 and the average
    // -517.416666666665, both with fifteen digits and a sign.
    QTest::newRow("negative") << QStringList{u"-1032.83333333333"_s, u"-2"_s};
    // 17 digits and 292 zeros make 309 digits, about 1.7976931348623157e308 written out in full.
    const QString largest = u"17976931348623157"_s + QString(292, u'0');  // the largest double
    QTest::newRow("exponent form") << QStringList{largest};
    // Two of them add up to more than a double can hold. Only the width of what the labels then
    // show is checked, not the text.
    QTest::newRow("beyond the double range") << QStringList{largest, largest};
  }

  void longFiguresFitTheirLabels() {
    QFETCH(QStringList, values);
    Window w;
    QVERIFY(w.WaitActive());
    for (const QString& value : values) w.TypeAndEnter("Text3", value);
    for (const char* name : {"Label2", "Label3"}) {
      auto* label = w.Get<QLabel>(name);
      // The font is read after the entries, since a long figure may have made it smaller.
      const QFontMetrics metrics(label->font());
      // The indent QLabel applies when drawing: a negative value means half the width of an x if
      // the label has a frame, and none otherwise. Left out, a text could pass here and still be
      // cut on screen.
      const int indent = label->indent() >= 0      ? label->indent()
                         : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                                   : 0;
      QVERIFY2(metrics.horizontalAdvance(label->text()) + indent <= label->contentsRect().width(),
               qPrintable(label->text()));
    }
  }

  void gridCellsReadThroughTheTableInterface() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter("Text1", u"a"_s);
    w.TypeAndEnter("Text2", u"b"_s);
    w.TypeAndEnter("Text3", u"3"_s);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.Grid());
    QVERIFY(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    QCOMPARE(table->columnCount(), 4);
    // The interface does not count the headings as a row, so its row 0 is the grid's row 1, and
    // the new row counts although it holds no data.
    QCOMPARE(table->rowCount(), 2);  // row 1 and the new row
    QCOMPARE(table->columnDescription(3), u"数値"_s);
    const QStringList expected = {u"1"_s, u"a"_s, u"b"_s, u"3"_s};
    for (int c = 0; c < 4; ++c) QCOMPARE(table->cellAt(0, c)->text(QAccessible::Name), expected[c]);
    // The row number once: the hidden row header tells none. Qt hands header cells out
    // unregistered: registering one gives it to Qt's cache, which can then delete it.
    QStringList headerNames;
    for (QAccessibleInterface* header :
         table->cellAt(0, 0)->tableCellInterface()->rowHeaderCells()) {
      headerNames << header->text(QAccessible::Name);
      // deleteAccessibleInterface takes an id, which registering supplies. The name has to be read
      // before this, as the header is gone afterwards.
      QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    }
    // Compared after the loop because a failing QCOMPARE returns at once and would leave the
    // remaining headers unreleased.
    for (const QString& name : headerNames) QCOMPARE(name, QString());
    // The caret is in an entry field: no cell claims the focus, the new row's neither.
    QVERIFY(!w.Grid()->hasFocus());
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c = 0; c < 4; ++c)
        QVERIFY2(!table->cellAt(r, c)->state().focused, qPrintable(u"%1,%2"_s.arg(r).arg(c)));
    }
  }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
