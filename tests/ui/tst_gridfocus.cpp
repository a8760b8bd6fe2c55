// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Where the grid's cursor is, as a keyboard user sees it: a frame round the current cell whose
// colour stands out from the cell's own by at least 3:1 (what WCAG asks of a focus indicator),
// all round and at least two pixels of the design wide, on an empty cell of the new row and on
// a selected one alike. Run at the design size and at 150 %.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
using zabuki::ui::testing::Window;

namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  const auto channel = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where along the cell's edges, in the image's pixels, the frame is missing: for each point
// of each side, the band `band` pixels deep from the edge must hold a pixel that contrasts
// 3:1 with the cell's fill. Empty when the frame is whole.
QString FrameGaps(const QImage& image, const QRect& cell, const QColor& fill, int band) {
  QStringList gaps;
  const auto framed = [&](QPoint from, QPoint inward) {
    for (int depth = 0; depth < band; ++depth) {
      const QPoint at = from + inward * depth;
      if (Contrast(image.pixelColor(at), fill) >= 3.0) return true;
    }
    return false;
  };
  // Corners are left to the drawing; every other point of each side is checked.
  for (int x = cell.left() + band; x <= cell.right() - band; ++x) {
    if (!framed({x, cell.top()}, {0, 1})) gaps << u"top at %1"_s.arg(x);
    if (!framed({x, cell.bottom()}, {0, -1})) gaps << u"bottom at %1"_s.arg(x);
  }
  for (int y = cell.top() + band; y <= cell.bottom() - band; ++y) {
    if (!framed({cell.left(), y}, {1, 0})) gaps << u"left at %1"_s.arg(y);
    if (!framed({cell.right(), y}, {-1, 0})) gaps << u"right at %1"_s.arg(y);
  }
  if (gaps.size() > 4) gaps = gaps.mid(0, 4) << u"and %1 more"_s.arg(gaps.size() - 4);
  return gaps.join(u", "_s);
}

}  // namespace

class GridFocusTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void theCurrentCellHasAFrameThatStandsOut_data() {
    QTest::addColumn<int>("up");  // arrows up from the new row's number cell
    QTest::newRow("the new row, empty") << 0;
    QTest::newRow("a selected number") << 1;
    QTest::newRow("a selected memo") << 2;
  }

  void theCurrentCellHasAFrameThatStandsOut() {
    QFETCH(int, up);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a1"_s, u"b1"_s, u"10"_s}, {u"a2"_s, u"b2"_s, u"20"_s}});
    QTableWidget* grid = w.Grid();
    // Into the grid by Tab from the number field, as a keyboard user comes.
    w.Field(zabuki::ui::names::kNumberField)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    for (int i = 0; i < up; ++i) QTest::keyClick(grid, Qt::Key_Up);
    if (up == 2) QTest::keyClick(grid, Qt::Key_Left);
    const QModelIndex current = grid->currentIndex();
    QVERIFY(current.isValid());
    const bool selected = grid->selectionModel()->isSelected(current);
    QCOMPARE(selected, up > 0);

    const QImage image = grid->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const QRect logical = grid->visualRect(current);
    const QRect cell(
        QPoint(int(std::ceil(logical.left() * ratio)), int(std::ceil(logical.top() * ratio))),
        QPoint(int(std::floor((logical.right() + 1) * ratio)) - 1,
               int(std::floor((logical.bottom() + 1) * ratio)) - 1));
    // The cell's own colour, as an unfocused cell of the same kind shows it.
    const QPalette palette = grid->palette();
    const QColor fill =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    // Two pixels of the design, the grid lines between cells besides.
    const int band = int(std::ceil(2 * ratio)) + 1;
    const QString gaps = FrameGaps(image, cell, fill, band);
    if (!gaps.isEmpty()) {
      image.save(QDir::temp().filePath(
          u"gridfocus-%1.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))));
    }
    QVERIFY2(gaps.isEmpty(), qPrintable(u"no frame at "_s + gaps));
    // Inside the frame the cell keeps its own colour, so that its text stays readable: most of
    // what lies within is the fill.
    std::map<QRgb, int> inside;
    for (int y = cell.top() + band; y <= cell.bottom() - band; ++y) {
      for (int x = cell.left() + band; x <= cell.right() - band; ++x) ++inside[image.pixel(x, y)];
    }
    const auto most = std::max_element(inside.begin(), inside.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    QVERIFY(most != inside.end());
    QCOMPARE(QColor(most->first).name(), fill.name());
  }
};

QTEST_MAIN(GridFocusTest)
#include "tst_gridfocus.moc"
