// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window looks like, read from its widgets and from pictures of them: the row numbers,
// the design colours and a palette of our own, the sizes that follow the texts.

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::DesignedControls;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;

namespace {

int Lightness(QRgb rgb) { return qGray(rgb); }

// The columns of a picture that hold ink (pixels much darker than the picture's lightest), as
// runs from left to right: one run per digit when the digits stand apart.
struct Ink {
  std::vector<std::pair<int, int>> runs;  // first and last column of each run
  int height = 0;                         // rows from the first to the last with ink
  int Width() const { return runs.empty() ? 0 : runs.back().second - runs.front().first + 1; }
};

Ink InkOf(const QImage& picture) {
  int lightest = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      lightest = std::max(lightest, Lightness(picture.pixel(x, y)));
    }
  }
  Ink ink;
  bool inRun = false;
  for (int x = 0; x < picture.width(); ++x) {
    bool dark = false;
    for (int y = 0; y < picture.height() && !dark; ++y) {
      dark = Lightness(picture.pixel(x, y)) < lightest - 110;
    }
    if (dark && !inRun) ink.runs.push_back({x, x});
    if (dark) ink.runs.back().second = x;
    inRun = dark;
  }
  int top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (Lightness(picture.pixel(x, y)) < lightest - 110) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  ink.height = bottom - top + 1;
  return ink;
}

bool IsGrey(QRgb rgb) { return qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb); }

// A sheet of 301 rows, the values 1 to 301, written where the fixture can start from it.
QString SheetOf301Rows(const QTemporaryDir& dir) {
  const QString path = dir.filePath(u"rows.123"_s);
  std::vector<SampleRow> rows;
  for (int i = 1; i <= 301; ++i) rows.push_back({u"m"_s, QString(), double(i)});
  zabuki::ui::testing::WriteSheet(path, rows);
  return path;
}

// A dark desktop: light text on dark backgrounds in every role the controls use.
QPalette DarkDesktopPalette() {
  QPalette dark;
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
    dark.setColor(role, QColor(0x30, 0x30, 0x30));
  }
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
  }
  return dark;
}

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  // Column 0 is 300 twips, narrower than "10" with the style's margins: every digit of every row
  // number is drawn whole, smaller where it must be, never elided to nothing or to "…".
  void rowNumbersShowEveryDigit() {
    QTemporaryDir dir;
    Window w(SheetOf301Rows(dir));
    QVERIFY(w.WaitActive());
    QCOMPARE(w.DataRows(), 301);
    QTableWidget* grid = w.Grid();
    std::map<int, Ink> inks;
    for (int row : {9, 10, 99, 100, 301}) {
      grid->scrollToItem(grid->item(row - 1, 0));
      const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0)).adjusted(0, 0, -1, -1);
      const QImage picture = grid->viewport()->grab().toImage().copy(cell);
      const Ink ink = InkOf(picture);
      const QString digits = QString::number(row);
      QVERIFY2(ink.runs.size() == std::size_t(digits.size()),
               qPrintable(u"row %1: %2 runs of ink"_s.arg(row).arg(ink.runs.size())));
      // Nothing is cut at the cell's edges.
      QVERIFY2(ink.runs.front().first > 0 && ink.runs.back().second < picture.width() - 1,
               qPrintable(u"row %1 touches the cell's edge"_s.arg(row)));
      inks[row] = ink;
    }
    QVERIFY(inks[10].Width() > inks[9].Width());
    // Three digits take the width there is, at nearly the height of two.
    for (int row : {100, 301}) {
      QVERIFY(inks[row].Width() >= inks[99].Width() - 1);
      QVERIFY(inks[row].height * 5 >= inks[99].height * 4);
    }
    QCOMPARE(w.Cell(301, 0), u"301"_s);
  }

  // The window's colours are fixed, so its text colours are too: a dark desktop palette set
  // before the program's own must not turn any text light on the design's light backgrounds.
  void everyTextIsDarkOnALightBackgroundWhateverTheDesktop() {
    QApplication::setPalette(DarkDesktopPalette());
    zabuki::app::PrepareApplication();
    Window w;
    QVERIFY(w.WaitActive());
    for (const zabuki::ui::ControlDef& def : DesignedControls()) {
      const QWidget* widget = w.Get<QWidget>(def.name);
      QVERIFY(widget);
      const QPalette& p = widget->palette();
      const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
          {QPalette::WindowText, QPalette::Window},
          {QPalette::Text, QPalette::Base},
          {QPalette::ButtonText, QPalette::Button},
      };
      for (auto [text, background] : pairs) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
          const QString what =
              u"%1 role %2 on %3"_s.arg(widget->objectName()).arg(text).arg(background);
          QVERIFY2(qGray(p.color(group, text).rgb()) < 80, qPrintable(what));
          QVERIFY2(qGray(p.color(group, background).rgb()) > 170, qPrintable(what));
        }
      }
    }
    QCOMPARE(w.Grid()->horizontalHeader()->palette().color(QPalette::ButtonText),
             QColor(Qt::black));
  }

  // The design's colours where the style paints them: a check box fills with its Button role,
  // and a button is one flat colour from top to bottom (no gradient).
  void designColoursArePaintedFlat_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("colour");
    QTest::newRow(names::kMemo1Box)
        << QString::fromLatin1(names::kMemo1Box) << QColor(0xC0, 0xFF, 0xC0);
    QTest::newRow(names::kMemo2Box)
        << QString::fromLatin1(names::kMemo2Box) << QColor(0xC0, 0xFF, 0xC0);
    QTest::newRow("a grey button")
        << QString::fromLatin1(names::kSaveButton) << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("a white button")
        << QString::fromLatin1(names::kSortMemo1Button) << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("a plain button")
        << QString::fromLatin1(names::kInsertRowButton) << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("a calculator button")
        << QString::fromLatin1(names::kCalcEqualsButton) << QColor(0xF0, 0xF0, 0xF0);
  }

  void designColoursArePaintedFlat() {
    QFETCH(QString, control);
    QFETCH(QColor, colour);
    Window w;
    QVERIFY(w.WaitActive());
    w.Field(names::kSheetMemoField)->setFocus();  // no focus line on the control
    auto* widget = w.Get<QWidget>(control.toLatin1().constData());
    QCOMPARE(widget->palette().color(QPalette::Button), colour);
    const QImage picture = widget->grab().toImage();
    QList<QPoint> points;
    // The right end, where no caption stands, from top to bottom.
    for (int y = 1; y < picture.height() - 1; ++y) points << QPoint(picture.width() - 3, y);
    // And along a button, the rows just inside its outline.
    if (control.startsWith(u"Command"_s)) {
      for (int x = 1; x < picture.width() - 1; ++x) {
        points << QPoint(x, 1) << QPoint(x, picture.height() - 2);
      }
    }
    for (const QPoint& point : points) {
      QVERIFY2(picture.pixelColor(point) == colour,
               qPrintable(u"%1 at %2, %3: %4"_s.arg(control).arg(point.x()).arg(point.y()).arg(
                   picture.pixelColor(point).name())));
    }
  }

  // Frame1's border runs through the middle of its caption, above the calculator's buttons.
  void theFrameLineStaysAboveTheCalculatorButtons() {
    Window w;
    QVERIFY(w.WaitActive());
    auto* frame = w.Get<QWidget>(names::kCalculatorFrame);
    const QImage picture = frame->grab().toImage();
    const QColor yellow(0xFF, 0xFF, 0xC0);
    for (const char* name :
         {names::kCalcPlusButton, names::kCalcTimesButton, names::kCalcEqualsButton}) {
      const QRect button = w.Get<QWidget>(name)->geometry();
      // Just left of the button, where only the frame's background and border can be.
      const int x = button.left() - 2;
      int line = -1;
      for (int y = 0; y < button.bottom() && line < 0; ++y) {
        if (picture.pixelColor(x, y) != yellow) line = y;
      }
      QVERIFY2(line >= 0, name);
      QVERIFY2(line < button.top() - 1,
               qPrintable(u"%1: the line at %2, the button from %3"_s.arg(QString::fromLatin1(name))
                              .arg(line)
                              .arg(button.top())));
    }
  }

  // The grid keeps the platform's neutral colours: its header's empty end and its lines are
  // grey, not the window's green.
  void theGridIsNotGreen() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QTableWidget* grid = w.Grid();
    QHeaderView* header = grid->horizontalHeader();
    QVERIFY(header->length() < header->width() - 4);
    const QImage head = header->grab().toImage();
    QVERIFY2(IsGrey(head.pixel(header->length() + 2, header->height() / 2)),
             qPrintable(head.pixelColor(header->length() + 2, header->height() / 2).name()));
    const QImage cells = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    // The lines stand just right of and just below a cell's rectangle.
    for (const QPoint& onLine : {QPoint(cell.right() + 1, cell.center().y()),
                                 QPoint(cell.center().x(), cell.bottom() + 1)}) {
      QVERIFY2(IsGrey(cells.pixel(onLine)) && qGray(cells.pixel(onLine)) < 0xF0,
               qPrintable(cells.pixelColor(onLine).name()));
    }
  }

  // The status label is sized to its text; a long range status is drawn smaller rather than cut
  // at the command column's edge, also after a resize.
  void theStatusLabelShowsALongRangeWhole() {
    QTemporaryDir dir;
    Window w(SheetOf301Rows(dir));
    QVERIFY(w.WaitActive());
    w.PickCell(100, 3);
    w.ShiftClickCell(301, 3);
    auto* status = w.Get<QLabel>(names::kStatusLabel);
    QCOMPARE(status->text(), u" 100～ 301行を選択中"_s);
    for (int grow : {0, 90}) {
      w.form->resize(w.form->width() + grow, w.form->height());
      QTRY_VERIFY(status->x() == w.Get<QWidget>(names::kTotalLabel)->x());
      const QFontMetrics metrics(status->font());
      QVERIFY2(metrics.horizontalAdvance(status->text()) <= status->contentsRect().width(),
               qPrintable(QString::number(status->width())));
      QVERIFY(status->geometry().right() <=
              w.Get<QWidget>(names::kClearAllButton)->geometry().right());
    }
    // A short status goes back to the design's face.
    w.Click(names::kDeselectButton);
    QCOMPARE(status->text(), u"すべて選択中"_s);
    QCOMPARE(status->font().pointSizeF(), QApplication::font().pointSizeF());
    QCOMPARE(status->width(), status->sizeHint().width());
  }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
