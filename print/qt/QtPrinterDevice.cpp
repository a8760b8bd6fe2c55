#include "print/qt/QtPrinterDevice.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QStringList>
#include <QStringView>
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
  advances_.clear();
}

void QtPrinterDevice::SetFontSize(double points) {
  font_.setPointSizeF(points);
  advances_.clear();
}

void QtPrinterDevice::SetScaleMode(int mode) {
  if (mode != kCharacterCellScale) {
    Fail(u"このプリンターは文字セルの目盛り（4）しか扱えません。指定: %1"_s.arg(mode));
  }
}

void QtPrinterDevice::SetFontBold(bool bold) { font_.setBold(bold); }

std::vector<QtPrinterDevice::Piece> QtPrinterDevice::Pieces(std::u16string_view text) const {
  // The layout gives every character as many half-width cells as its bytes in the code page.
  // The face may draw a few otherwise ("¥" and "‾" are stored as the one-byte "\\" and "~" but
  // drawn full-width by the stand-in face): such a character is fitted into its cells on its own,
  // so that the columns after it stay where the layout put them.
  const QFontMetricsF metrics(font_, &device_);
  const double half = metrics.horizontalAdvance(u'A');
  std::vector<Piece> pieces;
  std::size_t runStart = 0;
  auto endRun = [&](std::size_t end) {
    if (end > runStart) {
      const QString run = Q(text.substr(runStart, end - runStart));
      pieces.push_back({run, metrics.horizontalAdvance(run), false});
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && QChar::isHighSurrogate(text[i]) &&
                      QChar::isLowSurrogate(text[i + 1]);
    const std::u16string_view ch = text.substr(i, pair ? 2 : 1);
    const double cells = AnsiWidth(ch) * half;
    if (std::abs(CharacterAdvance(ch, metrics) - cells) > 1e-3 * half) {
      endRun(i);
      pieces.push_back({Q(ch), cells, true});
      runStart = i + ch.size();
    }
    i += ch.size();
  }
  endRun(text.size());
  return pieces;
}

// A sheet holds few distinct characters, and measuring one shapes it: each is measured once
// per font of the job.
double QtPrinterDevice::CharacterAdvance(std::u16string_view ch,
                                         const QFontMetricsF& metrics) const {
  std::uint64_t key = font_.bold() ? 1 : 0;
  for (char16_t unit : ch) key = (key << 16) | unit;
  const auto [at, added] = advances_.try_emplace(key, 0.0);
  if (added) at->second = metrics.horizontalAdvance(Q(ch));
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
  QPointF baseline = DevicePoint(x_, y_) + QPointF(0, painter_.fontMetrics().ascent());
  for (const Piece& piece : Pieces(text)) {
    if (!piece.fitted) {
      painter_.drawText(baseline, piece.text);
    } else if (const double drawn = QFontMetricsF(font_, &device_).horizontalAdvance(piece.text);
               drawn > 0) {
      painter_.save();
      painter_.translate(baseline);
      painter_.scale(piece.dots / drawn, 1);
      painter_.drawText(QPointF(0, 0), piece.text);
      painter_.restore();
    }
    baseline.rx() += piece.dots;
  }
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
