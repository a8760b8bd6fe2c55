// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/PrintService.h"

#include <QElapsedTimer>

#ifdef ZABUKI_HAVE_CUPS
#include <cups/cups.h>
#include <dlfcn.h>

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#endif

namespace zabuki {

using namespace Qt::Literals::StringLiterals;

#ifdef ZABUKI_HAVE_CUPS

namespace {

// libcups, loaded only when a job is about to print (Qt's CUPS support loads the same one), so
// that a process that never prints does not load it.
class Cups {
public:
  Cups() {
    for (const char* name : {"libcups.so.2", "libcups.2.dylib"}) {
      handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
      if (handle_ != nullptr) break;
    }
    if (handle_ == nullptr) return;
    ok_ = Bind(server, "cupsServer") && Bind(port, "ippPort") &&
          Bind(encryption, "cupsEncryption") && Bind(user, "cupsUser") &&
          Bind(connect, "httpConnect2") && Bind(setTimeout, "httpSetTimeout") &&
          Bind(close, "httpClose") && Bind(newRequest, "ippNewRequest") &&
          Bind(addString, "ippAddString") && Bind(addStrings, "ippAddStrings") &&
          Bind(doRequest, "cupsDoRequest") && Bind(lastErrorString, "cupsLastErrorString") &&
          Bind(statusCode, "ippGetStatusCode") && Bind(first, "ippFirstAttribute") &&
          Bind(next, "ippNextAttribute") && Bind(name, "ippGetName") &&
          Bind(string, "ippGetString") && Bind(integer, "ippGetInteger") &&
          Bind(resolution, "ippGetResolution") && Bind(remove, "ippDelete");
  }
  // Never unloaded: libcups keeps data of its own per thread (the last error, the server
  // name) and the libraries it brings in keep caches; unloading it would strand them, and Qt's
  // printing loads it again anyway.
  ~Cups() = default;
  Cups(const Cups&) = delete;
  Cups& operator=(const Cups&) = delete;

  bool Ok() const { return ok_; }

  decltype(&cupsServer) server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&cupsUser) user = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&ippNewRequest) newRequest = nullptr;
  decltype(&ippAddString) addString = nullptr;
  decltype(&ippAddStrings) addStrings = nullptr;
  decltype(&cupsDoRequest) doRequest = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&ippGetStatusCode) statusCode = nullptr;
  decltype(&ippFirstAttribute) first = nullptr;
  decltype(&ippNextAttribute) next = nullptr;
  decltype(&ippGetName) name = nullptr;
  decltype(&ippGetString) string = nullptr;
  decltype(&ippGetInteger) integer = nullptr;
  decltype(&ippGetResolution) resolution = nullptr;
  decltype(&ippDelete) remove = nullptr;

private:
  template <typename F>
  bool Bind(F& function, const char* symbol) {
    function = reinterpret_cast<F>(dlsym(handle_, symbol));
    return function != nullptr;
  }

  void* handle_ = nullptr;
  bool ok_ = false;
};

// Every wait of the connection ends at the deadline: the callback tells libcups to give up.
int GiveUp(http_t*, void*) { return 0; }

constexpr int kLandscape = 4, kReverseLandscape = 5;

// The queues of one CUPS-Get-Printers answer: the attributes of one queue follow each other,
// a separator (an attribute without a name) stands between two queues.
std::vector<PrintQueue> Queues(const Cups& cups, ipp_t* response) {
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

PrintServiceAnswer AskPrintService(std::chrono::milliseconds limit) {
  const Cups cups;
  // Without libcups Qt has no CUPS to print through either: its own answer tells.
  if (!cups.Ok()) return {};

  QElapsedTimer clock;
  clock.start();
  PrintServiceAnswer answer;
  answer.state = PrintServiceAnswer::State::Silent;
  const QString server = QString::fromLocal8Bit(cups.server());
  http_t* http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                              static_cast<int>(limit.count()), nullptr);
  if (http == nullptr) {
    answer.detail = server + u": "_s + QString::fromLocal8Bit(cups.lastErrorString());
    return answer;
  }
  const double left = std::max<double>(limit.count() - clock.elapsed(), 1) / 1000;
  cups.setTimeout(http, left, &GiveUp, nullptr);

  static const char* const wanted[] = {"printer-name", "printer-state",
                                       "orientation-requested-default",
                                       "printer-resolution-default"};
  ipp_t* request = cups.newRequest(IPP_OP_CUPS_GET_PRINTERS);
  cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
  cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cups.user());
  ipp_t* response = cups.doRequest(http, request, "/");  // takes the request
  if (response == nullptr) {
    answer.detail = server + u": "_s + QString::fromLocal8Bit(cups.lastErrorString());
  } else {
    const ipp_status_t status = cups.statusCode(response);
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
      answer.state = PrintServiceAnswer::State::Answered;
      answer.queues = Queues(cups, response);
    } else if (status == IPP_STATUS_ERROR_NOT_FOUND) {
      answer.state = PrintServiceAnswer::State::Answered;  // a service without printers
    } else {
      answer.detail = server + u": "_s + QString::fromLocal8Bit(cups.lastErrorString());
    }
    cups.remove(response);
  }
  cups.close(http);
  return answer;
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
