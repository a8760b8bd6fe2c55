// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/PrintService.h"

#ifdef ZABUKI_HAVE_CUPS
#include <dlfcn.h>

#include <cstring>
#include <iterator>

#include "print/qt/CupsPosix.h"
#endif

namespace zabuki {

#ifdef ZABUKI_HAVE_CUPS

namespace {

constexpr int kLandscape = 4, kReverseLandscape = 5;

// The queues of one CUPS-Get-Printers answer: the attributes of one queue follow each other,
// a separator (an attribute without a name) stands between two queues.
std::vector<PrintQueue> Queues(const cups::Library& cups, ipp_t* response) {
  std::vector<PrintQueue> queues;
  PrintQueue queue;
  auto flush = [&] {
    if (!queue.name.isEmpty()) queues.push_back(queue);
    queue = {};
  };
  for (ipp_attribute_t* a = cups.first(response); a != nullptr; a = cups.next(response)) {
    const char* name = cups.name(a);
    if (name == nullptr) {
      flush();
    } else if (std::strcmp(name, "printer-name") == 0) {
      queue.name = QString::fromUtf8(cups.string(a, 0, nullptr));
    } else if (std::strcmp(name, "printer-state") == 0) {
      queue.paused = cups.integer(a, 0) == IPP_PSTATE_STOPPED;
    } else if (std::strcmp(name, "orientation-requested-default") == 0) {
      const int orientation = cups.integer(a, 0);
      queue.landscape = orientation == kLandscape || orientation == kReverseLandscape;
    } else if (std::strcmp(name, "printer-resolution-default") == 0) {
      ipp_res_t units = IPP_RES_PER_INCH;
      int y = 0;
      const int x = cups.resolution(a, 0, &y, &units);
      if (units == IPP_RES_PER_INCH && x > 0 && y > 0) {
        queue.dpiX = x;
        queue.dpiY = y;
      }
    }
  }
  flush();
  return queues;
}

}  // namespace

namespace cups {

PrintServiceAnswer AskQueues(const Library& cups, const Connection& http) {
  PrintServiceAnswer answer;
  answer.state = PrintServiceAnswer::State::Silent;
  static const char* const wanted[] = {"printer-name", "printer-state",
                                       "orientation-requested-default",
                                       "printer-resolution-default"};
  ipp_t* request = cups.newRequest(IPP_OP_CUPS_GET_PRINTERS);
  cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
  cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cups.user());
  ipp_t* response = cups.doRequest(http.Http(), request, "/");  // takes the request
  if (response == nullptr) {
    answer.detail = http.LastError();
    return answer;
  }
  const ipp_status_t status = cups.statusCode(response);
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    answer.state = PrintServiceAnswer::State::Answered;
    answer.queues = Queues(cups, response);
  } else if (status == IPP_STATUS_ERROR_NOT_FOUND) {
    answer.state = PrintServiceAnswer::State::Answered;  // a service without printers
  } else {
    answer.detail = http.LastError();
  }
  cups.remove(response);
  return answer;
}

}  // namespace cups

PrintServiceAnswer AskPrintService(std::chrono::milliseconds limit) {
  const cups::Library* cups = cups::Library::Get();
  // Without libcups Qt has no CUPS to print through either: its own answer tells.
  if (cups == nullptr) return {};
  cups::ServiceClock clock(limit);
  const cups::Connection http(*cups, clock);
  if (!http) {
    PrintServiceAnswer silent;
    silent.state = PrintServiceAnswer::State::Silent;
    silent.detail = http.LastError();
    return silent;
  }
  return cups::AskQueues(*cups, http);
}

std::optional<QString> JobRefusal() {
  // Qt hands the finished document to CUPS on this thread and does not read the answer; a
  // queue that refuses the job would lose it unseen. libcups is asked only here: Qt's CUPS
  // support has it loaded already when the job went to CUPS, and without it there is no answer
  // to read.
  void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (cups == nullptr) return std::nullopt;
  using LastError = decltype(&cupsLastError);
  using LastErrorString = decltype(&cupsLastErrorString);
  auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
  auto lastErrorString = reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
  std::optional<QString> refusal;
  if (lastError != nullptr && lastErrorString != nullptr &&
      lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    refusal = QString::fromLocal8Bit(lastErrorString());
  }
  dlclose(cups);
  return refusal;
}

std::u16string_view ChooseDefaultPrinterHint() {
  return u"デスクトップのプリンターの設定か、端末の「lpoptions -d プリンター名」で、"
         u"通常使うプリンターを決めて下さい。";
}

#else

// Built without CUPS: Qt's printer calls answer for themselves.
PrintServiceAnswer AskPrintService(std::chrono::milliseconds) { return {}; }

std::optional<QString> JobRefusal() { return std::nullopt; }

std::u16string_view ChooseDefaultPrinterHint() {
  return u"システムのプリンターの設定で、通常使うプリンターを決めて下さい。";
}

#endif

}  // namespace zabuki
