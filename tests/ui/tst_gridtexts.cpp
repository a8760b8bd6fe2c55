// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the grid's cells draw: a memo as much of it as the cell shows, however long it is, and a
// number whole, in a smaller face where it is wide, or as "###" where even that does not fit;
// never another number. The whole text stays in the row table, the cell pick, the tooltip and
// the accessible name. Run at the design size and at 150 %.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/widgets/FittingFace.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

struct DrawnText {
  QString text;
  QFont font;
  QPointF at;  // the start of its baseline, in the device's pixels
};

// A paint device that keeps the texts drawn on it, with their faces and places, and draws
// nothing else.
class TextRecorder final : public QPaintDevice {
public:
  explicit TextRecorder(const QWidget* like) : like_(like), engine_(this) {}
  std::vector<DrawnText> texts;

  QPaintEngine* paintEngine() const override { return &engine_; }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return like_->width();
      case PdmHeight:
        return like_->height();
      case PdmWidthMM:
        return like_->widthMM();
      case PdmHeightMM:
        return like_->heightMM();
      case PdmNumColors:
        return like_->colorCount();
      case PdmDepth:
        return like_->depth();
      case PdmDpiX:
        return like_->logicalDpiX();
      case PdmDpiY:
        return like_->logicalDpiY();
      case PdmPhysicalDpiX:
        return like_->physicalDpiX();
      case PdmPhysicalDpiY:
        return like_->physicalDpiY();
      case PdmDevicePixelRatio:
        return 1;  // the widget's own coordinates
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        break;
    }
    return QPaintDevice::metric(metric);
  }

private:
  class Engine final : public QPaintEngine {
  public:
    explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      device_->texts.push_back({item.text(), item.font(), transform_.map(p)});
    }
    Type type() const override { return User; }

  private:
    TextRecorder* device_;
    QTransform transform_;
  };

  const QWidget* like_;
  mutable Engine engine_;
};

// The texts drawn inside one cell of the grid when its viewport paints.
std::vector<DrawnText> DrawnInCell(QTableWidget* grid, int row, int column) {
  TextRecorder recorder(grid->viewport());
  {
    QPainter painter(&recorder);
    grid->viewport()->render(&painter, {}, {}, QWidget::DrawChildren);
  }
  const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
  std::vector<DrawnText> inside;
  for (const DrawnText& drawn : recorder.texts) {
    if (cell.contains(drawn.at.toPoint())) inside.push_back(drawn);
  }
  return inside;
}

// The tooltip that a rest of the pointer over the cell shows; empty for none.
QString ToolTipOver(QTableWidget* grid, int row, int column) {
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return u"(tooltip stays)"_s;
  const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
  QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(grid->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString AccessibleName(QTableWidget* grid, int row, int column) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  if (!table || !table->tableInterface()) return u"(no table interface)"_s;
  QAccessibleInterface* cell = table->tableInterface()->cellAt(row - 1, column);
  return cell ? cell->text(QAccessible::Name) : u"(no cell)"_s;
}

}  // namespace

class GridTextsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void numbersAreDrawnWholeOrAsHashes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");       // the cell's number text
    QTest::addColumn<bool>("wholeAtDesign");  // drawn whole at the design size
    QTest::newRow("short") << u"12"_s << u"12"_s << true;
    QTest::newRow("negative, six digits") << u"-312345"_s << u"-312345"_s << true;
    QTest::newRow("seven digits and a fraction") << u"1234567.5"_s << u"1234567.5"_s << true;
    QTest::newRow("four digits and a fraction") << u"1234.5"_s << u"1234.5"_s << true;
    QTest::newRow("an exponent") << u"1000000000000000"_s << u"1E+15"_s << true;
    QTest::newRow("a long exponent")
        << u"-1234567890123456"_s << u"-1.23456789012346E+15"_s << false;
  }

  void numbersAreDrawnWholeOrAsHashes() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, wholeAtDesign);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kMemo1Field, u"m"_s);
    w.TypeAndEnter(names::kMemo2Field, u"n"_s);
    w.TypeAndEnter(names::kNumberField, typed);
    QCOMPARE(w.Cell(1, 3), shown);
    QTableWidget* grid = w.Grid();
    const QFont designFace = grid->font();

    // At the design size, then with the window wide enough for the number in the design's face.
    const int designAdvance = QFontMetrics(designFace).horizontalAdvance(shown);
    for (const bool wide : {false, true}) {
      if (wide) {
        w.form->resize(w.form->width() + 3 * std::max(0, designAdvance + 24 - grid->columnWidth(3)),
                       w.form->height());
        QTRY_VERIFY(grid->columnWidth(3) >= designAdvance + 16);
      }
      const int room = grid->columnWidth(3);
      const std::vector<DrawnText> drawn = DrawnInCell(grid, 1, 3);
      QCOMPARE(drawn.size(), std::size_t{1});
      const DrawnText& number = drawn.front();
      const bool whole = wide || wholeAtDesign;
      QCOMPARE(number.text, whole ? shown : u"###"_s);
      QVERIFY2(number.font.pointSizeF() >= zabuki::ui::kSmallestReadablePoints,
               qPrintable(QString::number(number.font.pointSizeF())));
      QVERIFY(number.font.pointSizeF() <= designFace.pointSizeF());
      QVERIFY2(QFontMetricsF(number.font).horizontalAdvance(number.text) <= room,
               qPrintable(u"%1 in %2 pixels"_s.arg(number.text).arg(room)));
      // A number that fits the design's face keeps it.
      const bool fitsDesignFace = QFontMetricsF(designFace).horizontalAdvance(shown) < room - 8;
      if (fitsDesignFace) QCOMPARE(number.font.pointSizeF(), designFace.pointSizeF());
      // The whole text is told wherever the cell does not show it in the design's face.
      const bool reduced =
          number.text != shown || number.font.pointSizeF() < designFace.pointSizeF();
      QCOMPARE(ToolTipOver(grid, 1, 3), reduced ? shown : QString());
      QVERIFY2(AccessibleName(grid, 1, 3).contains(shown), qPrintable(AccessibleName(grid, 1, 3)));
    }
  }

  void aMemoIsShownAsFarAsItsCellShowsIt_data() {
    QTest::addColumn<QString>("memo");
    QTest::newRow("short") << u"食費"_s;
    QTest::newRow("wider than its cell") << QString(300, u'あ');
    QTest::newRow("the longest a file holds")
        << QString(static_cast<qsizetype>(zabuki::kMaxLineBytes), u'a');
    QTest::newRow("pairs of surrogates") << u"𠮷"_s.repeated(5000);
    // One unit before the pairs: a cut after an even number of units falls inside a pair.
    QTest::newRow("a pair across the cut") << u"a"_s + u"𠮷"_s.repeated(5000);
  }

  void aMemoIsShownAsFarAsItsCellShowsIt() {
    QFETCH(QString, memo);
    QTemporaryDir dir;
    Window w;
    QVERIFY(w.WaitActive());
    // The memo goes in as an input method hands text over, the same into both memo columns.
    w.ComposeAndEnter(names::kMemo1Field, memo);
    w.ComposeAndEnter(names::kMemo2Field, memo);
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QTableWidget* grid = w.Grid();
    const QFontMetrics metrics(grid->font());
    for (const int column : {1, 2}) {
      const QString shown = w.Cell(1, column);
      // As much of it as any cell could show: a few screens of characters at the very most.
      QVERIFY2(shown.size() <= 4096, qPrintable(QString::number(shown.size())));
      if (shown != memo) {
        QVERIFY(shown.endsWith(u'…'));
        QVERIFY(memo.startsWith(shown.chopped(1)));
        QVERIFY(!shown.chopped(1).back().isHighSurrogate());
      }
      // What the cell draws is what the whole text would draw there.
      const int room = grid->columnWidth(column);
      QCOMPARE(metrics.elidedText(shown, Qt::ElideRight, room),
               metrics.elidedText(memo, Qt::ElideRight, room));
      // Drawn from its start, and no more of it than the cell has.
      QString drawn;
      for (const DrawnText& part : DrawnInCell(grid, 1, column)) drawn += part.text;
      QVERIFY(!drawn.isEmpty());
      QVERIFY(drawn.size() <= shown.size());
      QVERIFY(drawn.front() == memo.front());
    }
    QCOMPARE(w.form->Sheet().rows.Slot(1).memo1.size(), static_cast<std::size_t>(memo.size()));
    // The pick and the next commit carry the whole text.
    w.PickCell(1, 2);
    QCOMPARE(w.Field(names::kMemo1Field)->text(), memo);
    QCOMPARE(w.Field(names::kMemo2Field)->text(), memo);
    w.Enter(names::kMemo2Field);
    QCOMPARE(w.form->Sheet().rows.Slot(1).memo2.size(), static_cast<std::size_t>(memo.size()));
    QVERIFY(zabuki::ui::testing::GridMismatch(*grid, w.form->Sheet().rows).isEmpty());
  }
};

QTEST_MAIN(GridTextsTest)
#include "tst_gridtexts.moc"
