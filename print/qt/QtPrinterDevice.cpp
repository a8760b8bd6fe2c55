// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/QtPrinterDevice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QRawFont>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cmath>

#include "core/NumberRules.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"

namespace zabuki {

using namespace Qt::Literals::StringLiterals;

namespace {

// IPAMincho stands in where the print face is not installed (Linux as a rule): it has the
// widths the layout counts on, one cell for a half-width character and two for a full-width one.
constexpr QStringView kStandInFace = u"IPAMincho";

constexpr double kTwipsPerInch = 1440;
constexpr double kMillimetresPerInch = 25.4;
// Rules are drawn 1/300 inch wide, one dot of a 300 dpi printer.
constexpr double kRuleWidthInches = 1.0 / 300;
// A face without a bold of its own is drawn for bold with its strokes thickened this much to the
// right (about 1/23 of the print font's size), and never less than one dot of the device.
constexpr double kBoldOffsetInches = 1.0 / 150;
// The passes that fill that offset lie one dot of the device apart, and no more than 1/600 inch,
// less than the thinnest stroke of the print face, for a printer that draws finer than the
// device says.
constexpr double kBoldStepInches = 1.0 / 600;

void SubstituteMissingFace() {
  const QString face = Q(kPrintFontName);
  if (QFontDatabase::families().contains(face)) return;
  if (!QFont::substitutes(face).contains(kStandInFace)) {
    QFont::insertSubstitution(face, kStandInFace.toString());
  }
}

// Collects what Qt warns about while it is alive, so that a failure can say what Qt said.
class QtWarnings {
public:
  QtWarnings() : previous_(qInstallMessageHandler(&Collect)) { active_ = this; }
  ~QtWarnings() {
    qInstallMessageHandler(previous_);
    active_ = nullptr;
  }
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;

  QString Text() const { return messages_.join(u" / "_s); }

private:
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtWarnings* self = active_;
    if (self == nullptr) return;
    if (type != QtDebugMsg && type != QtInfoMsg) self->messages_ << message.trimmed();
    if (self->previous_ != nullptr) self->previous_(type, context, message);
  }

  static inline QtWarnings* active_ = nullptr;
  QtMessageHandler previous_;
  QStringList messages_;
};

// "what" followed by Qt's own words in brackets, when Qt said anything.
QString Reason(QStringView what, const QString& qtSays) {
  if (qtSays.isEmpty()) return what.toString();
  return what.toString() + u"（"_s + qtSays + u"）"_s;
}

}  // namespace

QtPrinterDevice::QtPrinterDevice(QPagedPaintDevice& device) : device_(device) {
  SubstituteMissingFace();
  font_.setKerning(false);
}

QtPrinterDevice::~QtPrinterDevice() {
  if (painter_.isActive()) painter_.end();
}

void QtPrinterDevice::Fail(const QString& reason) {
  if (failure_.empty()) failure_ = reason.toStdU16String();
}

void QtPrinterDevice::SetFontName(std::u16string_view name) {
  font_.setFamily(Q(name));
  glyphs_.clear();
}

void QtPrinterDevice::SetFontSize(double points) {
  font_.setPointSizeF(points);
  glyphs_.clear();
}

void QtPrinterDevice::SetScaleMode(int mode) {
  if (mode != kCharacterCellScale) {
    Fail(u"このプリンターは文字セルの目盛り（4）しか扱えません。指定: %1"_s.arg(mode));
  }
}

// Qt draws a bold the face lacks as the text twice, a fixed 1/16 of the font's line width apart,
// which hardly shows at a low resolution: such a bold is drawn here by an offset that grows with
// the device's resolution instead.
void QtPrinterDevice::SetFontBold(bool bold) {
  font_.setBold(false);
  offsetBold_ = bold && !FaceHasBold();
  font_.setBold(bold && !offsetBold_);
}

bool QtPrinterDevice::FaceHasBold() const {
  const QString family = QFontInfo(font_).family();
  const QStringList styles = QFontDatabase::styles(family);
  return std::any_of(styles.begin(), styles.end(),
                     [&](const QString& style) { return QFontDatabase::bold(family, style); });
}

std::vector<QtPrinterDevice::Piece> QtPrinterDevice::Pieces(std::u16string_view text) const {
  // The layout gives every character as many half-width cells as its bytes in the code page.
  // The face may draw a few otherwise ("¥" and "‾" are stored as the one-byte "\\" and "~" but
  // drawn full-width by the stand-in face): such a character is fitted into its cells on its own,
  // so that the columns after it stay where the layout put them. A character the face lacks is
  // drawn by a fallback face of other measures: its ink is fitted into its cells.
  const QFontMetricsF metrics(font_, &device_);
  const double half = metrics.horizontalAdvance(u'A');
  std::vector<Piece> pieces;
  std::size_t runStart = 0;
  auto endRun = [&](std::size_t end) {
    if (end > runStart) {
      const QString run = Q(text.substr(runStart, end - runStart));
      pieces.push_back({run, metrics.horizontalAdvance(run), Fit::None});
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && QChar::isHighSurrogate(text[i]) &&
                      QChar::isLowSurrogate(text[i + 1]);
    const std::u16string_view ch = text.substr(i, pair ? 2 : 1);
    const double cells = AnsiWidth(ch) * half;
    const Glyph& glyph = GlyphOf(ch, metrics);
    if (glyph.fallback || std::abs(glyph.advance - cells) > 1e-3 * half) {
      endRun(i);
      pieces.push_back({Q(ch), cells, glyph.fallback ? Fit::Ink : Fit::Advance});
      runStart = i + ch.size();
    }
    i += ch.size();
  }
  endRun(text.size());
  return pieces;
}

// A sheet holds few distinct characters, and measuring one shapes it: each is measured once
// per font of the job.
const QtPrinterDevice::Glyph& QtPrinterDevice::GlyphOf(std::u16string_view ch,
                                                       const QFontMetricsF& metrics) const {
  std::uint64_t key = font_.bold() ? 1 : 0;
  for (char16_t unit : ch) key = (key << 16) | unit;
  const auto [at, added] = glyphs_.try_emplace(key);
  if (added) {
    Glyph& glyph = at->second;
    const QString text = Q(ch);
    glyph.advance = metrics.horizontalAdvance(text);
    const char32_t code =
        text.size() == 2 ? QChar::surrogateToUcs4(text[0], text[1]) : text[0].unicode();
    // The metrics find a character in any face that has it; the face itself is asked here.
    glyph.fallback = !QChar::isSpace(code) && !QRawFont::fromFont(font_).supportsCharacter(code);
    if (glyph.fallback) {
      const QRectF ink = metrics.tightBoundingRect(text);
      glyph.inkLeft = ink.left();
      glyph.inkWidth = ink.width();
    }
  }
  return at->second;
}

double QtPrinterDevice::TextWidth(std::u16string_view text) {
  double dots = 0;
  for (const Piece& piece : Pieces(text)) dots += piece.dots;
  return dots / DotsPerCellX();
}

double QtPrinterDevice::TextHeight(std::u16string_view) {
  return QFontMetricsF(font_, &device_).height() / DotsPerLineY();
}

double QtPrinterDevice::Height() {
  // Qt rounds page measures to two decimals; in millimetres that keeps every standard size exact.
  return device_.pageLayout().fullRect(QPageLayout::Millimeter).height() / kMillimetresPerInch *
         kTwipsPerInch;
}

void QtPrinterDevice::Print(std::u16string_view text) {
  if (!Begin()) return;
  painter_.setFont(font_);
  // The position is the top-left corner of the first character; Qt places the baseline.
  const QPointF start = DevicePoint(x_, y_) + QPointF(0, painter_.fontMetrics().ascent());
  const std::vector<Piece> pieces = Pieces(text);
  // The offset is filled, one pass a step, so that a stroke thinner than the offset does not
  // come out as two lines with a gap between them.
  const double dpi = device_.logicalDpiX();
  const double boldOffset = std::max(1.0, std::round(kBoldOffsetInches * dpi));
  const double step = std::min(1.0, dpi * kBoldStepInches);
  const int passes = offsetBold_ ? static_cast<int>(std::ceil(boldOffset / step)) : 0;
  for (int pass = 0; pass <= passes; ++pass) {
    QPointF baseline = start + QPointF(passes > 0 ? boldOffset * pass / passes : 0, 0);
    for (const Piece& piece : pieces) {
      DrawPiece(piece, baseline);
      baseline.rx() += piece.dots;
    }
  }
}

void QtPrinterDevice::DrawPiece(const Piece& piece, QPointF baseline) {
  if (piece.fit == Fit::None) {
    painter_.drawText(baseline, piece.text);
    return;
  }
  const QFontMetricsF metrics(font_, &device_);
  const Glyph& glyph = GlyphOf(piece.text.toStdU16String(), metrics);
  double scale = 1, shift = 0;  // drawn at baseline + shift, scaled across by scale
  if (piece.fit == Fit::Advance) {
    if (!(glyph.advance > 0)) return;
    scale = piece.dots / glyph.advance;
  } else {
    if (!(glyph.inkWidth > 0)) return;
    scale = std::min(1.0, piece.dots / glyph.inkWidth);
    shift = (piece.dots - glyph.inkWidth * scale) / 2 - glyph.inkLeft * scale;
  }
  painter_.save();
  painter_.translate(baseline + QPointF(shift, 0));
  painter_.scale(scale, 1);
  painter_.drawText(QPointF(0, 0), piece.text);
  painter_.restore();
}

void QtPrinterDevice::Line(double x1, double y1, double x2, double y2) {
  if (!Begin()) return;
  painter_.drawLine(DevicePoint(x1, y1), DevicePoint(x2, y2));
}

void QtPrinterDevice::NewPage() {
  if (!Begin()) return;
  QtWarnings warnings;
  if (!device_.newPage()) {
    Fail(Reason(u"プリンターで次のページを始められません。", warnings.Text()));
    return;
  }
  CheckPrinterState();
}

void QtPrinterDevice::EndDoc() {
  if (!Begin()) return;
  QtWarnings warnings;
  const bool ended = painter_.end();
  ended_ = true;
  if (!ended) {
    Fail(Reason(u"プリンターへの出力を終えられません。", warnings.Text()));
    return;
  }
  CheckPrinterState();
  CheckSpoolerAnswer();
}

bool QtPrinterDevice::Begin() {
  if (!failure_.empty()) return false;
  if (ended_) {
    Fail(u"印刷は既に終了しています。"_s);
    return false;
  }
  if (painter_.isActive()) return true;
  QtWarnings warnings;
  if (!painter_.begin(&device_)) {
    Fail(Reason(u"プリンターへの出力を始められません。", warnings.Text()));
    return false;
  }
  QPen pen(Qt::black);
  pen.setWidthF(kRuleWidthInches * device_.logicalDpiX());
  painter_.setPen(pen);
  CheckPrinterState();
  return failure_.empty();
}

// One horizontal unit is 120 twips, one vertical unit 240 twips.
double QtPrinterDevice::DotsPerCellX() const {
  return device_.logicalDpiX() * kTwipsPerHorizontalUnit / kTwipsPerInch;
}

double QtPrinterDevice::DotsPerLineY() const {
  return device_.logicalDpiY() * kTwipsPerVerticalUnit / kTwipsPerInch;
}

QPointF QtPrinterDevice::DevicePoint(double x, double y) const {
  return {x * DotsPerCellX(), y * DotsPerLineY()};
}

}  // namespace zabuki
