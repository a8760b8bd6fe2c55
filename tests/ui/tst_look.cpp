// What the window looks like, read from its widgets and from pictures of them: the row numbers,
// the design colours and a palette of our own, the sizes that follow the texts.

#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "ApplicationSetup.h"
#include "WindowFixture.h"

using namespace Qt::StringLiterals;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;

namespace {

int Lightness(QRgb rgb) { return qGray(rgb); }

// The columns of a picture that hold ink (pixels much darker than the picture's lightest), as
// runs from left to right: one run per digit when the digits stand apart.
struct Ink {
  std::vector<std::pair<int, int>> runs;  // first and last column of each run
  int height = 0;                         // rows from the first to the last with ink
  int width() const { return runs.empty() ? 0 : runs.back().second - runs.front().first + 1; }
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

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::ui::PrepareApplication(); }

  // Column 0 is 300 twips, narrower than "10" with the style's margins: every digit of every row
  // number is drawn whole, smaller where it must be, never elided to nothing or to "…".
  void rowNumbersShowEveryDigit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rows.123"_s);
    std::vector<SampleRow> rows;
    for (int i = 1; i <= 301; ++i) rows.push_back({u"m"_s, QString(), double(i)});
    zabuki::ui::testing::WriteSheet(path, rows);
    Window w(path);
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
    QVERIFY(inks[10].width() > inks[9].width());
    // Three digits take the width there is, at nearly the height of two.
    for (int row : {100, 301}) {
      QVERIFY(inks[row].width() >= inks[99].width() - 1);
      QVERIFY(inks[row].height * 5 >= inks[99].height * 4);
    }
    QCOMPARE(w.Cell(301, 0), u"301"_s);
  }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
