// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/SheetPrinting.h"

#ifdef ZABUKI_HAVE_CUPS
#include <QBuffer>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "core/qt/QtText.h"
#include "print/qt/CupsPosix.h"
#include "print/qt/PrintService.h"
#endif

namespace zabuki {

#ifdef ZABUKI_HAVE_CUPS

namespace {

using namespace Qt::Literals::StringLiterals;

// The resolution the pages are laid out at when the queue does not give its own.
constexpr int kDefaultDpi = 600;
constexpr qsizetype kWriteChunk = 64 * 1024;
constexpr double kHundredthsPerMillimetre = 100;
constexpr int kLandscape = 4, kReverseLandscape = 5;
// What the user's and the server's settings for the printer may say, and the job takes along.
constexpr const char* kJobSettings[] = {"copies", "sides", "media-source"};

template <typename T>
using Owned = std::unique_ptr<T, std::function<void(T*)>>;

DefaultPrinterResult NotPrinted(const QString& reason,
                                PrintOutcome outcome = PrintOutcome::DeviceFailed) {
  return {true, {outcome, U16(reason), 0}, {}};
}

QString WithHint(const QString& line) { return line + u'\r' + Q(ChooseDefaultPrinterHint()); }

// The default printer that the environment or an lpoptions file names, where libcups looks
// before it asks the service: LPDEST, PRINTER (but "lp"), then the "Default" line of the
// user's lpoptions and of the system's. Empty when none names one.
QString NamedDefault() {
  QString name = qEnvironmentVariable("LPDEST");
  if (name.isEmpty()) {
    name = qEnvironmentVariable("PRINTER");
    if (name == u"lp"_s) name.clear();
  }
  QStringList files;
  if (const QString home = qEnvironmentVariable("HOME"); !home.isEmpty()) {
    files << home + u"/.cups/lpoptions"_s;
  }
  const QString root = qEnvironmentVariable("CUPS_SERVERROOT");
  files << (root.isEmpty() ? u"/etc/cups"_s : root) + u"/lpoptions"_s;
  static const QRegularExpression blanks(u"\\s+"_s);
  for (const QString& path : files) {
    if (!name.isEmpty()) break;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd() && name.isEmpty()) {
      const QStringList words =
          QString::fromUtf8(file.readLine()).trimmed().split(blanks, Qt::SkipEmptyParts);
      if (words.size() >= 2 && words[0].compare(u"default"_s, Qt::CaseInsensitive) == 0) {
        name = words[1];
      }
    }
  }
  return name.section(u'/', 0, 0);  // without the instance
}

// The page the printer's default paper gives, in the orientation its settings ask for; the
// margins are the border the printer cannot print on, turned with the page.
QPageLayout PageOf(const cups_size_t& size, int orientation) {
  const auto mm = [](int hundredths) { return hundredths / kHundredthsPerMillimetre; };
  const QPageSize paper(QSizeF(mm(size.width), mm(size.length)), QPageSize::Millimeter,
                        QString::fromUtf8(size.media));
  // A landscape page is turned a quarter counter-clockwise onto the paper (reverse landscape
  // clockwise): its top lies along the paper's left edge.
  QMarginsF margins(mm(size.left), mm(size.top), mm(size.right), mm(size.bottom));
  QPageLayout::Orientation turned = QPageLayout::Portrait;
  if (orientation == kLandscape) {
    margins = QMarginsF(mm(size.bottom), mm(size.left), mm(size.top), mm(size.right));
    turned = QPageLayout::Landscape;
  } else if (orientation == kReverseLandscape) {
    margins = QMarginsF(mm(size.top), mm(size.right), mm(size.bottom), mm(size.left));
    turned = QPageLayout::Landscape;
  }
  QPageLayout page(paper, turned, {}, QPageLayout::Millimeter);
  page.setMinimumMargins({});
  page.setMargins(margins);
  return page;
}

// One job on the default printer of the print service, over one connection, within the clock.
class CupsJob {
public:
  CupsJob(const cups::Library& cups, std::u16string_view documentTitle)
      : cups_(cups),
        clock_(kPrintServiceLimit),
        http_(cups, clock_),
        title_(DocumentName(documentTitle).toUtf8()) {}
  ~CupsJob() {
    if (jobId_ != 0 && !released_) CancelJob();
  }
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  DefaultPrinterResult Run(const RowTable& rows, std::u16string_view documentTitle,
                           std::u16string_view sheetMemo);

private:
  bool Silent() const { return !clock_.MayWait(); }
  // What the service said of the last failure, or that it stopped answering.
  DefaultPrinterResult Failed(const QString& what) const {
    if (Silent()) return NotPrinted(Q(jobId_ != 0 ? kPrintServiceStopped : kPrintServiceSilent));
    return NotPrinted(what.arg(printer_, QString::fromLocal8Bit(cups_.lastErrorString())));
  }
  DefaultPrinterResult NoDefault(const PrintServiceAnswer& service) const;
  // A setting for the printer: the user's own (lpoptions) or the server's, else the queue's
  // default; empty when neither says.
  QByteArray Setting(const char* name) const;
  bool Send(const QByteArray& pdf, int numOptions, cups_option_t* options);
  bool JobRequest(ipp_op_t operation, http_t* http) const;
  void CancelJob() const;
  QByteArray JobUri() const { return "ipp://localhost/jobs/" + QByteArray::number(jobId_); }

  const cups::Library& cups_;
  cups::ServiceClock clock_;
  cups::Connection http_;
  QByteArray title_;
  QString printer_;
  Owned<cups_dest_t> dest_;
  Owned<cups_dinfo_t> info_;
  int jobId_ = 0;
  bool released_ = false;
};

DefaultPrinterResult CupsJob::Run(const RowTable& rows, std::u16string_view documentTitle,
                                  std::u16string_view sheetMemo) {
  if (!http_) return NotPrinted(Q(kPrintServiceSilent));
  const PrintServiceAnswer service = cups::AskQueues(cups_, http_);
  if (service.state != PrintServiceAnswer::State::Answered)
    return NotPrinted(Q(kPrintServiceSilent));

  // The default printer with the server's settings for it and the user's own (lpoptions), as
  // lp finds them.
  dest_ = Owned<cups_dest_t>(cups_.namedDest(http_.Http(), nullptr, nullptr),
                             [this](cups_dest_t* d) { cups_.freeDests(1, d); });
  if (dest_ == nullptr) return Silent() ? NotPrinted(Q(kPrintServiceSilent)) : NoDefault(service);
  printer_ = QString::fromUtf8(dest_->name);
  info_ = Owned<cups_dinfo_t>(cups_.copyDestInfo(http_.Http(), dest_.get()),
                              [this](cups_dinfo_t* i) { cups_.freeDestInfo(i); });
  if (info_ == nullptr) return Failed(u"プリンター「%1」の設定を読めません。（%2）"_s);
  // The paper and orientation the pages are laid out for, and that the job asks for.
  const QByteArray media = Setting("media");
  cups_size_t size{};
  const bool named = !media.isEmpty() && cups_.mediaByName(http_.Http(), dest_.get(), info_.get(),
                                                           media.constData(), 0, &size);
  if (!named && !cups_.mediaDefault(http_.Http(), dest_.get(), info_.get(), 0, &size)) {
    return Failed(u"プリンター「%1」の用紙の大きさが分かりません。（%2）"_s);
  }
  const QByteArray orientation = Setting("orientation-requested");
  const QPageLayout page = PageOf(size, orientation.toInt());
  const auto queue = std::find_if(service.queues.begin(), service.queues.end(),
                                  [&](const PrintQueue& q) { return q.name == printer_; });
  const bool known = queue != service.queues.end();
  const int dpi = known && queue->dpiX > 0 ? std::max(queue->dpiX, queue->dpiY) : kDefaultDpi;

  // The pages, drawn while the clock stands still.
  clock_.Pause();
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  DefaultPrinterResult result;
  result.job = PrintToPdf(pdf, page, dpi, rows, documentTitle, sheetMemo);
  clock_.Resume();
  if (result.job.outcome != PrintOutcome::Printed) {
    result.offerPdf = true;
    return result;
  }

  int numOptions = 0;
  cups_option_t* options = nullptr;
  // The user's and the server's settings for the printer; without them the service takes the
  // queue's own defaults.
  for (const char* name : kJobSettings) {
    if (const char* value = cups_.option(name, dest_->num_options, dest_->options)) {
      numOptions = cups_.addOption(name, value, numOptions, &options);
    }
  }
  if (!orientation.isEmpty()) {
    numOptions =
        cups_.addOption("orientation-requested", orientation.constData(), numOptions, &options);
  }
  numOptions = cups_.addOption("media", size.media, numOptions, &options);
  // Held until the whole document is in, so that a job the service takes only in part never
  // prints.
  numOptions = cups_.addOption("job-hold-until", "indefinite", numOptions, &options);
  const bool sent = Send(pdf.data(), numOptions, options);
  cups_.freeOptions(numOptions, options);
  if (!sent) {
    return Failed(jobId_ == 0 ? Q(kJobRefused)
                              : u"プリンター「%1」に印刷を渡せませんでした。（%2）"_s);
  }
  if (known && queue->paused) result.queueNote = U16(Q(kQueuePaused).arg(printer_));
  return result;
}

QByteArray CupsJob::Setting(const char* name) const {
  if (const char* value = cups_.option(name, dest_->num_options, dest_->options)) return value;
  ipp_attribute_t* fallback = cups_.findDefault(http_.Http(), dest_.get(), info_.get(), name);
  if (fallback == nullptr) return {};
  if (const char* keyword = cups_.string(fallback, 0, nullptr)) return keyword;
  return QByteArray::number(cups_.integer(fallback, 0));
}

DefaultPrinterResult CupsJob::NoDefault(const PrintServiceAnswer& service) const {
  const QString named = NamedDefault();
  const bool gone =
      !named.isEmpty() && std::none_of(service.queues.begin(), service.queues.end(),
                                       [&](const PrintQueue& q) { return q.name == named; });
  if (gone) return NotPrinted(WithHint(Q(kDefaultPrinterGone).arg(named)));
  if (service.queues.empty()) return NotPrinted(Q(kNoPrinter));
  return NotPrinted(WithHint(Q(kNoDefaultPrinter)));
}

bool CupsJob::Send(const QByteArray& pdf, int numOptions, cups_option_t* options) {
  http_t* http = http_.Http();
  cups_.createJob(http, dest_.get(), info_.get(), &jobId_, title_.constData(), numOptions, options);
  if (jobId_ == 0) return false;
  if (cups_.startDocument(http, dest_.get(), info_.get(), jobId_, title_.constData(),
                          CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    return false;
  }
  for (qsizetype at = 0; at < pdf.size(); at += kWriteChunk) {
    const qsizetype length = std::min(kWriteChunk, pdf.size() - at);
    if (cups_.writeData(http, pdf.constData() + at, static_cast<size_t>(length)) !=
        HTTP_STATUS_CONTINUE) {
      return false;
    }
  }
  if (cups_.finishDocument(http, dest_.get(), info_.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return false;
  }
  released_ = JobRequest(IPP_OP_RELEASE_JOB, http);
  return released_;
}

bool CupsJob::JobRequest(ipp_op_t operation, http_t* http) const {
  ipp_t* request = cups_.newRequest(operation);
  cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                  JobUri().constData());
  cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                  cups_.user());
  ipp_t* response = cups_.doRequest(http, request, "/jobs/");  // takes the request
  cups_.remove(response);
  return cups_.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The service has part of the job, held: it is asked on a connection of its own to cancel it.
// A service that has stopped answering reads the request once it goes on; it is written
// without waiting for the "100 Continue" or the answer, so that it costs no time.
void CupsJob::CancelJob() const {
  const auto left = std::chrono::milliseconds(clock_.LeftMs());
  cups::ServiceClock clock(std::max(left, cups::ServiceClock::kSlice));
  const cups::Connection http(cups_, clock);
  if (!http) return;
  ipp_t* request = cups_.newRequest(IPP_OP_CANCEL_JOB);
  cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                  JobUri().constData());
  cups_.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                  cups_.user());
  cups_.clearFields(http.Http());
  cups_.setField(http.Http(), HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  cups_.setLength(http.Http(), cups_.length(request));
  if (cups_.post(http.Http(), "/jobs/") == 0) {
    ipp_state_t state = IPP_STATE_IDLE;
    do {
      state = cups_.write(http.Http(), request);
    } while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR);
  }
  cups_.remove(request);
}

}  // namespace

DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo) {
  if (rows.Count() == 0) {
    return {false, {PrintOutcome::NothingToPrint, std::u16string(kNothingToPrint), 0}, {}};
  }
  const cups::Library* cups = cups::Library::Get();
  // Without libcups there is no CUPS to talk to; Qt's printing answers for itself.
  if (cups == nullptr) return PrintThroughQtPrinter(rows, documentTitle, sheetMemo);
  return CupsJob(*cups, documentTitle).Run(rows, documentTitle, sheetMemo);
}

#else

// Built without libcups: Qt's printing answers for itself.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo) {
  return PrintThroughQtPrinter(rows, documentTitle, sheetMemo);
}

#endif

}  // namespace zabuki
