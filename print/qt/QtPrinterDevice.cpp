#include "QtPrinterDevice.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrinter>
#include <QStringList>
#include <QStringView>
#include <cmath>

#ifdef ZABUKI_HAVE_CUPS
#include <cups/cups.h>
#include <dlfcn.h>
#endif

#include "NumberRules.h"
#include "PrintJob.h"
#include "QtTexts.h"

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
  const QString face = ToQString(kPrintFontName);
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

  QString text() const { return messages_.join(u" / "_s); }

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
  if (!painter_.isActive()) return;
  // A job that stopped before EndDoc must not reach the printer half done.
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) printer->abort();
  painter_.end();
}

void QtPrinterDevice::Fail(const QString& reason) {
  if (failure_.empty()) failure_ = reason.toStdU16String();
}

void QtPrinterDevice::SetFontName(std::u16string_view name) { font_.setFamily(ToQString(name)); }

void QtPrinterDevice::SetFontSize(double points) { font_.setPointSizeF(points); }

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
      const QString run = ToQString(text.substr(runStart, end - runStart));
      pieces.push_back({run, metrics.horizontalAdvance(run), false});
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && QChar::isHighSurrogate(text[i]) &&
                      QChar::isLowSurrogate(text[i + 1]);
    const std::u16string_view ch = text.substr(i, pair ? 2 : 1);
    const QString drawn = ToQString(ch);
    const double cells = AnsiWidth(ch) * half;
    if (std::abs(metrics.horizontalAdvance(drawn) - cells) > 1e-3 * half) {
      endRun(i);
      pieces.push_back({drawn, cells, true});
      runStart = i + ch.size();
    }
    i += ch.size();
  }
  endRun(text.size());
  return pieces;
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
    } else if (const double drawn =
                   QFontMetricsF(font_, &device_).horizontalAdvance(piece.text);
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
    Fail(Reason(u"プリンターで次のページを始められません。", warnings.text()));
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
    Fail(Reason(u"プリンターへの出力を終えられません。", warnings.text()));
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
    Fail(Reason(u"プリンターへの出力を始められません。", warnings.text()));
    return false;
  }
  QPen pen(Qt::black);
  pen.setWidthF(kRuleWidthInches * device_.logicalDpiX());
  painter_.setPen(pen);
  CheckPrinterState();
  return failure_.empty();
}

void QtPrinterDevice::CheckPrinterState() {
  auto* printer = dynamic_cast<QPrinter*>(&device_);
  if (printer == nullptr) return;
  if (printer->printerState() == QPrinter::Error) {
    Fail(u"プリンター「%1」でエラーが起きました。"_s.arg(printer->printerName()));
  } else if (printer->printerState() == QPrinter::Aborted) {
    Fail(u"プリンター「%1」の印刷が中止されました。"_s.arg(printer->printerName()));
  }
}

void QtPrinterDevice::CheckSpoolerAnswer() {
#ifdef ZABUKI_HAVE_CUPS
  auto* printer = dynamic_cast<QPrinter*>(&device_);
  if (printer == nullptr || printer->outputFormat() != QPrinter::NativeFormat) return;
  // Qt hands the finished document to CUPS on this thread and does not read the answer; a
  // queue that refuses the job (not accepting jobs, gone, not allowed) would lose it unseen.
  // libcups is asked only here: Qt's CUPS support has it loaded already when the job went to
  // CUPS, and without it there is no answer to read.
  void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (cups == nullptr) return;
  using LastError = decltype(&cupsLastError);
  using LastErrorString = decltype(&cupsLastErrorString);
  auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
  auto lastErrorString = reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
  if (lastError != nullptr && lastErrorString != nullptr &&
      lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    Fail(u"プリンター「%1」が印刷を受け付けませんでした。（%2）"_s.arg(
        printer->printerName(), QString::fromLocal8Bit(lastErrorString())));
  }
  dlclose(cups);
#endif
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
