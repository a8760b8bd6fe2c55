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
#include <QScreen>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/place/Twips.h"
#include "ui/widgets/GridView.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::ControlDef;
using zabuki::ui::ResizeRule;
using zabuki::ui::Twips;
using zabuki::ui::testing::DesignedControls;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::Window;

using Widths = QList<int>;

namespace {

// Gives the widths the grid really has, in pixels and in column order: row number, memo 1, memo 2,
// number. The order must match the Widths rows in memoColumnWidths_data, as the lists are compared
// as wholes.
Widths ColumnWidths(const Window& w) {
  const auto* grid = w.Grid();
  Widths px;
  for (int c = 0; c < 4; ++c) px << grid->columnWidth(c);
  return px;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the test
// of the same name, which then runs once per row. Each test opens its own Window, so no clicks,
// sizes or entries carry over from one to the next; what they share is the screen's twips
// conversion. Helpers stay outside the slots section, or they would be run as tests too.
class LayoutTest : public QObject {
  Q_OBJECT

private:
  // Set once in initTestCase and read by the tests after it. Expected sizes are written in twips
  // and converted here, so they follow the screen's resolution.
  Twips twips_;

  // Sets the memo boxes by clicking them, as the user does.
  static void SetMemoBoxes(const Window& w, bool memo1, bool memo2) {
    // A click toggles, so a box is clicked only when it differs from the wanted state. On a new
    // window both boxes are ticked: true, true clicks nothing, and false, false clicks memo 1
    // first and so passes through "memo 2 only".
    if (w.Get<QCheckBox>(names::kMemo1Box)->isChecked() != memo1) w.Click(names::kMemo1Box);
    if (w.Get<QCheckBox>(names::kMemo2Box)->isChecked() != memo2) w.Click(names::kMemo2Box);
  }

  // The pixels the grid shows for the widths in twips the layout is to set.
  void CompareWidths(const Window& w, const Widths& expectedTwips) {
    // Expected twips are turned into pixels, not the grid's pixels into twips: at 96 dpi 15 twips
    // make one pixel, so the way back would lose the remainder. Each column is converted by
    // itself.
    Widths px;
    for (int t : expectedTwips) px << twips_.ToPxX(t);
    QCOMPARE(ColumnWidths(w), px);
  }

private slots:
  // Runs once before the tests. QTEST_MAIN has made the application object by then, so there is a
  // primary screen to take the scale from.
  void initTestCase() {
    zabuki::app::PrepareApplication();
    twips_ = Twips::ForScreen(QGuiApplication::primaryScreen());
  }

  void newSheetAtStartUp() {
    Window w;
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  新規データ"_s);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QVERIFY(w.LabelText(names::kTotalLabel).isEmpty());
    QVERIFY(w.LabelText(names::kAverageLabel).isEmpty());
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField,
                              names::kSheetMemoField, names::kCalculatorDisplay}) {
      QVERIFY(w.Field(field)->text().isEmpty());
    }
    // Other tests start from both boxes being ticked: the steps in focusAfterEachChange_data count
    // on a first click clearing a box.
    QVERIFY(w.Get<QCheckBox>(names::kMemo1Box)->isChecked());
    QVERIFY(w.Get<QCheckBox>(names::kMemo2Box)->isChecked());
    // The fixture's row 0 is the header, so data rows count from 1.
    QCOMPARE(w.Row(0), (QStringList{u"行"_s, u"ﾒﾓ1"_s, u"ﾒﾓ2"_s, u"数値"_s}));
    // The empty new row is there to type into but does not count as data: DataRows() is 0 while
    // row 1 exists with four blank cells, its row number blank as well.
    QCOMPARE(w.DataRows(), 0);
    QCOMPARE(w.Row(1), QStringList(4, QString()));

    // Centred on the screen at the design size.
    const QRect screen = w.form->screen()->geometry();
    // The centring is judged with the title bar and borders, the design size without them. At 96
    // dpi that size is 404 by 424 pixels (6060 / 15 and 6360 / 15).
    const QRect outer = w.form->frameGeometry();
    QCOMPARE(w.form->size(), QSize(twips_.ToPxX(6060), twips_.ToPxY(6360)));
    // One pixel of slack, because halving odd and even widths in whole pixels can put the two
    // centres one apart.
    QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 1);
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));
  }

  void everyControlHasItsName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    // The control's name doubles as the row's tag. An empty caption means the caption is not
    // compared, not that it must be empty.
    const auto add = [](const char* name, const char* cls, const QString& caption) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls) << caption;
    };
    add(names::kMemo1Box, "QCheckBox", u"ﾒﾓ1"_s);
    add(names::kMemo2Box, "QCheckBox", u"ﾒﾓ2"_s);
    add(names::kGrid, "QTableWidget", QString());
    add(names::kCalculatorFrame, "QGroupBox", u"ちょっとした電卓"_s);
    add(names::kClearAllButton, "QPushButton", u"御破算で願いましては"_s);
    add(names::kSystemCalculatorButton, "QPushButton", u"上等な電卓を呼び出す"_s);
    add(names::kQuitButton, "QPushButton", u"終了する"_s);
    add(names::kSortMemo1Button, "QPushButton", u"並替(ﾒﾓ1)"_s);
    add(names::kDeselectButton, "QPushButton", u"選択解除"_s);
    add(names::kCalcDivideButton, "QPushButton", u"÷"_s);
    add(names::kCalcClearButton, "QPushButton", u"C"_s);
    add(names::kNumberCaption, "QLabel", u"数値"_s);
    add(names::kSheetMemoCaption, "QLabel", u"メモ"_s);
    for (const char* name : {names::kMemo1Field, names::kMemo2Field, names::kNumberField,
                             names::kSheetMemoField, names::kCalculatorDisplay}) {
      add(name, "QLineEdit", QString());
    }
    // These labels and the buttons below are checked for name and class alone.
    for (const char* name : {names::kTotalLabel, names::kAverageLabel, names::kTotalCaption,
                             names::kAverageCaption, names::kStatusLabel}) {
      add(name, "QLabel", QString());
    }
    for (const char* name :
         {names::kSortMemo2Button, names::kSortNumberButton, names::kSaveButton, names::kOpenButton,
          names::kPrintButton, names::kHelpButton, names::kInsertRowButton, names::kDeleteRowButton,
          names::kCalcTotalButton, names::kCalcAverageButton, names::kCalcPlusButton,
          names::kCalcMinusButton, names::kCalcTimesButton, names::kCalcEqualsButton}) {
      add(name, "QPushButton", QString());
    }
  }

  void everyControlHasItsName() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    Window w;
    const QList<QWidget*> found = w.form->findChildren<QWidget*>(name);
    // The search goes through nested children too, so a count of one proves that the name exists
    // and that no second control, even inside the calculator's frame, has taken it.
    QCOMPARE(found.size(), 1);
    // inherits() also accepts subclasses, so a control may be a class of the program's own as long
    // as it derives from the named Qt class.
    QVERIFY2(found.front()->inherits(className.toLatin1().constData()), qPrintable(name));
    if (caption.isEmpty()) return;
    // QAbstractButton covers push buttons and check boxes at once. A captioned row of another kind
    // needs a branch of its own here, or its caption goes uncompared.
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
    // The 2550 twips beside the 300 of the row number are shared equally by the number column and
    // the memo columns shown: 3 x 850, 2 x 1275 or 1 x 2550. A hidden memo column is set to 1
    // twip, not 0.
    QTest::newRow("both") << true << true << 0 << Widths{300, 850, 850, 850};
    QTest::newRow("memo 1 only") << true << false << 0 << Widths{300, 1275, 1, 1275};
    QTest::newRow("memo 2 only") << false << true << 0 << Widths{300, 1, 1275, 1275};
    QTest::newRow("neither") << false << false << 0 << Widths{300, 1, 1, 2550};
    // One pixel (15 twips) wider: 2565 / 2 = 1282.5 goes to the even 1282.
    QTest::newRow("wider, halves") << true << false << 1 << Widths{300, 1282, 1, 1282};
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
    // The window is widened before the boxes are clicked, so the widths set on a click must come
    // from the grid's present width and not from the design's. The wait lets the layout reach the
    // grid first.
    if (wider > 0) {
      const int gridWidth = w.Grid()->width();
      w.form->resize(w.form->width() + wider, w.form->height());
      QTRY_COMPARE(w.Grid()->width(), gridWidth + wider);
    }
    SetMemoBoxes(w, memo1, memo2);
    CompareWidths(w, twips);
    QCOMPARE(w.Field(names::kMemo1Field)->isVisible(), memo1);
    QCOMPARE(w.Field(names::kMemo2Field)->isVisible(), memo2);
    // A layout pass gives the same widths again.
    w.form->resize(w.form->width(), w.form->height() + 10);
    // At 96 dpi the grid grows from 241 pixels (3615 / 15) to 251. Only the height changes, so the
    // new height shows that the layout ran while the column widths have no reason to differ.
    QTRY_COMPARE(w.Grid()->height(), twips_.ToPxY(3615) + 10);
    CompareWidths(w, twips);
  }

  void focusAfterEachChange_data() {
    QTest::addColumn<QStringList>(
        "steps");  // names::kMemo1Box, names::kMemo2Box (clicks) or "resize"
    // Both lists must be equally long: focus[i] is checked right after steps[i].
    QTest::addColumn<QStringList>("focus");  // the focused field after each step
    QTest::newRow("clear memo 1, then memo 2")
        << QStringList{QString::fromLatin1(names::kMemo1Box), QString::fromLatin1(names::kMemo2Box)}
        << QStringList{QString::fromLatin1(names::kMemo2Field),
                       QString::fromLatin1(names::kNumberField)};
    QTest::newRow("clear memo 2, then memo 1")
        << QStringList{QString::fromLatin1(names::kMemo2Box), QString::fromLatin1(names::kMemo1Box)}
        << QStringList{QString::fromLatin1(names::kMemo1Field),
                       QString::fromLatin1(names::kNumberField)};
    // Tells the two focus rules apart. Ticking a box focuses the field it brings back, memo 2,
    // though memo 1 shows as well; a resize then goes to the first field shown, memo 1.
    QTest::newRow("tick memo 2 while memo 1 shows, then resize")
        << QStringList{QString::fromLatin1(names::kMemo2Box), QString::fromLatin1(names::kMemo2Box),
                       u"resize"_s}
        << QStringList{QString::fromLatin1(names::kMemo1Field),
                       QString::fromLatin1(names::kMemo2Field),
                       QString::fromLatin1(names::kMemo1Field)};
    QTest::newRow("tick memo 1 back")
        << QStringList{QString::fromLatin1(names::kMemo1Box), QString::fromLatin1(names::kMemo2Box),
                       QString::fromLatin1(names::kMemo1Box)}
        << QStringList{QString::fromLatin1(names::kMemo2Field),
                       QString::fromLatin1(names::kNumberField),
                       QString::fromLatin1(names::kMemo1Field)};
    // With no memo field left, the number field is the first one shown, after the second click and
    // after the resize alike.
    QTest::newRow("both hidden, resize")
        << QStringList{QString::fromLatin1(names::kMemo1Box), QString::fromLatin1(names::kMemo2Box),
                       u"resize"_s}
        << QStringList{QString::fromLatin1(names::kMemo2Field),
                       QString::fromLatin1(names::kNumberField),
                       QString::fromLatin1(names::kNumberField)};
  }

  void focusAfterEachChange() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, focus);
    Window w;
    QVERIFY(w.WaitActive());
    for (qsizetype i = 0; i < steps.size(); ++i) {
      if (steps[i] == u"resize"_s) {
        // The focus is first put where no row expects it. Without this "both hidden, resize" would
        // pass with the focus simply left on the number field.
        w.Field(names::kSheetMemoField)->setFocus();
        const int height = w.form->height();
        w.form->resize(w.form->width(), height + 20);
        QTRY_COMPARE(w.form->height(), height + 20);
      } else {
        w.Click(steps[i].toLatin1().constData());
      }
      QTRY_COMPARE(w.Focused()->objectName(), focus[i]);
    }
  }

  // Every control follows the rule of its row in the design table; the quick calculator's
  // controls keep their places within Frame1, which moves down.
  void resizingMovesAndStretches() {
    Window w;
    QVERIFY(w.WaitActive());
    std::vector<std::pair<ControlDef, QRect>> before;
    for (const ControlDef& def : DesignedControls()) {
      // geometry() is relative to the parent, so a control inside the calculator's frame compares
      // as unmoved when the frame itself moves down.
      before.emplace_back(def, w.Get<QWidget>(def.name)->geometry());
    }
    // Two different amounts, so that a width change applied to a height, or the reverse, shows up.
    const int dw = 90, dh = 60;
    w.form->resize(w.form->width() + dw, w.form->height() + dh);
    QTRY_COMPARE(w.form->width(), twips_.ToPxX(6060) + dw);

    for (const auto& [def, old] : before) {
      // Starts from the old place, so a fixed control must not have moved at all. translate()
      // keeps the size and setWidth() keeps the left edge, which is why the combined rule needs
      // both.
      QRect expected = old;
      switch (def.rule) {
        case ResizeRule::Fixed:
          break;
        case ResizeRule::Widen:
          expected.setWidth(old.width() + dw);
          break;
        case ResizeRule::WidenAndDeepen:
          expected.setSize(old.size() + QSize(dw, dh));
          break;
        case ResizeRule::MoveRight:
          expected.translate(dw, 0);
          break;
        case ResizeRule::MoveDown:
          expected.translate(0, dh);
          break;
        case ResizeRule::MoveDownAndWiden:
          expected.translate(0, dh);
          expected.setWidth(old.width() + dw);
          break;
      }
      QVERIFY2(w.Get<QWidget>(def.name)->geometry() == expected, def.name);
    }
  }

  void theWindowKeepsItsMinimum() {
    Window w;
    QVERIFY(w.WaitActive());
    const QSize minimum(twips_.ToPxX(6060), twips_.ToPxY(6360));
    // Below the minimum both ways: 354 by 384 is asked for at 96 dpi, and 404 by 424 must come
    // back. The window already had that size before, so a QTRY_COMPARE could pass before the
    // resize had been dealt with.
    w.form->resize(minimum.width() - 50, minimum.height() - 40);
    RunQueued();  // the resize as the window system reports it, and what the window did on it
    QCOMPARE(w.form->size(), minimum);
    // The limit holds for each direction by itself: the extra 30 pixels of width stay while the
    // height goes back to the minimum.
    w.form->resize(minimum.width() + 30, minimum.height() - 40);
    QTRY_COMPARE(w.form->size(), QSize(minimum.width() + 30, minimum.height()));
    // The button moves right by the same 30 pixels, from 228 to 258 at 96 dpi, so the layout ran
    // for the corrected size.
    QCOMPARE(w.Get<QWidget>(names::kClearAllButton)->x(), twips_.ToPxX(3420) + 30);
  }

  void minimizingChangesNothingAndRestoringLaysOut() {
    Window w;
    QVERIFY(w.WaitActive());
    // Hides memo 1, so the first field shown is memo 2 and differs from the one focused at
    // start-up.
    w.Click(names::kMemo1Box);
    const QRect grid = w.Grid()->geometry();
    w.form->showMinimized();
    QTRY_VERIFY(w.form->isMinimized());
    QCOMPARE(w.Grid()->geometry(), grid);
    // Moved away while minimized, so the focus found afterwards must come from the restoring.
    w.Field(names::kSheetMemoField)->setFocus();
    w.form->showNormal();
    QVERIFY(w.WaitActive());
    QTRY_COMPARE(w.Focused(), w.Field(names::kMemo2Field));  // the first field shown
    QCOMPARE(w.Grid()->geometry(), grid);
  }

  void screenReadersGetNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow(names::kMemo1Field)
        << QString::fromLatin1(names::kMemo1Field) << u"ﾒﾓ1"_s << QString();
    QTest::newRow(names::kMemo2Field)
        << QString::fromLatin1(names::kMemo2Field) << u"ﾒﾓ2"_s << QString();
    QTest::newRow(names::kNumberField)
        << QString::fromLatin1(names::kNumberField) << u"数値"_s << QString();
    QTest::newRow(names::kSheetMemoField)
        << QString::fromLatin1(names::kSheetMemoField) << u"メモ"_s << QString();
    QTest::newRow(names::kCalculatorDisplay)
        << QString::fromLatin1(names::kCalculatorDisplay) << u"ちょっとした電卓"_s << QString();
    // The status label is read by its current text, with what it stands for as the description.
    QTest::newRow(names::kStatusLabel)
        << QString::fromLatin1(names::kStatusLabel) << u"すべて選択中"_s << u"状態"_s;
    QTest::newRow(names::kTotalLabel)
        << QString::fromLatin1(names::kTotalLabel) << u"12"_s << QString();
    QTest::newRow(names::kAverageLabel)
        << QString::fromLatin1(names::kAverageLabel) << u"12"_s << QString();
    QTest::newRow(names::kGrid) << QString::fromLatin1(names::kGrid) << u"集計表"_s << QString();
    QTest::newRow(names::kMemo1Box)
        << QString::fromLatin1(names::kMemo1Box) << u"ﾒﾓ1"_s << QString();
    QTest::newRow(names::kSaveButton)
        << QString::fromLatin1(names::kSaveButton) << u"保存"_s << QString();
  }

  void screenReadersGetNamesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Window w;
    QVERIFY(w.WaitActive());
    // One row of 12 makes the total and the average both "12", the text the table expects for the
    // two figures.
    w.TypeAndEnter(names::kNumberField, u"12"_s);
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
    w.TypeAndEnter(names::kNumberField, u"12"_s);
    for (const auto& [figure, caption] :
         {std::pair{names::kTotalLabel, u"合計"_s}, {names::kAverageLabel, u"平均"_s}}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.Get<QWidget>(figure));
      QVERIFY(a);
      // Each relation is a pair of the other object's interface and the kind of relation; the
      // interface is the caption's. Exactly one is wanted, so that the figure is not read with two
      // captions.
      const auto labels = a->relations(QAccessible::Label);  // who labels it
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.front().first->text(QAccessible::Name), caption);
    }
  }

  // The stand-in face's digits run wider than the design's: a long figure is drawn smaller, never
  // cut at the label's edge.
  void longFiguresFitTheirLabels_data() {
    QTest::addColumn<QStringList>("values");
    QTest::newRow("fifteen digits") << QStringList{u"1032.83333333333"_s};
    // The total, about -1034.83, and the average, about -517.42, are different long figures with a
    // minus sign. In the one-value rows both labels get the same number.
    QTest::newRow("negative") << QStringList{u"-1032.83333333333"_s, u"-2"_s};
    // 17 digits and 292 zeros make 309 digits, about 1.8e308. Entered twice, the sum no longer
    // fits a double.
    const QString largest = u"17976931348623157"_s + QString(292, u'0');  // the largest double
    QTest::newRow("exponent form") << QStringList{largest};
    QTest::newRow("beyond the double range") << QStringList{largest, largest};
  }

  void longFiguresFitTheirLabels() {
    QFETCH(QStringList, values);
    Window w;
    QVERIFY(w.WaitActive());
    for (const QString& value : values) w.TypeAndEnter(names::kNumberField, value);
    for (const char* name : {names::kTotalLabel, names::kAverageLabel}) {
      auto* label = w.Get<QLabel>(name);
      // Taken from the font the label has now, after the entries, so a figure drawn smaller is
      // measured at its smaller size.
      const QFontMetrics metrics(label->font());
      // Follows QLabel's own rule: a negative indent means half the width of an "x" when the label
      // has a frame, and none when it has not. The text starts after that indent, so it uses up
      // room as well.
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
    w.TypeAndEnter(names::kMemo1Field, u"a"_s);
    w.TypeAndEnter(names::kMemo2Field, u"b"_s);
    w.TypeAndEnter(names::kNumberField, u"3"_s);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.Grid());
    QVERIFY(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    QCOMPARE(table->columnCount(), 4);
    // The header is not counted here, unlike in the fixture's Row(): table row 0 is data row 1. A
    // count of 2 also shows that the three entries went into one row.
    QCOMPARE(table->rowCount(), 2);  // row 1 and the new row
    QCOMPARE(table->columnDescription(3), u"数値"_s);
    const QStringList expected = {u"1"_s, u"a"_s, u"b"_s, u"3"_s};
    for (int c = 0; c < 4; ++c) QCOMPARE(table->cellAt(0, c)->text(QAccessible::Name), expected[c]);
    // The row number once: the hidden row header tells none. Qt hands header cells out
    // unregistered: registering one gives it to Qt's cache, which can then delete it.
    QStringList headerNames;
    for (QAccessibleInterface* header :
         table->cellAt(0, 0)->tableCellInterface()->rowHeaderCells()) {
      // The name is copied out before the next line deletes the interface.
      headerNames << header->text(QAccessible::Name);
      QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    }
    // Compared after the loop, because a failing QCOMPARE returns at once and would leave the
    // remaining header interfaces undeleted.
    for (const QString& name : headerNames) QCOMPARE(name, QString());
    // The caret is in an entry field: no cell claims the focus, the new row's neither.
    QVERIFY(!w.Grid()->hasFocus());
    // Goes over both rows, eight cells in all; a failure names the cell as row,column counted from
    // 0.
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c = 0; c < 4; ++c)
        QVERIFY2(!table->cellAt(r, c)->state().focused, qPrintable(u"%1,%2"_s.arg(r).arg(c)));
    }
  }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
