// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/CupsPosix.h"

#include <dlfcn.h>

#include <sys/socket.h>

#include <algorithm>

namespace zabuki::cups {

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads libcups at run time, fills a table with its functions, and opens connections through that
// table under a shared time budget. A null from Library::Get means there is no table to work with,
// so callers check it first. Connecting is bounded by the time the ServiceClock has left; after
// that libcups calls back into the same clock during its waits. Time between Pause and Resume is
// not charged to the limit.
void* Open() {
  for (const char* name : {"libcups.so.2", "libcups.2.dylib"}) {
    if (void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) return handle;
  }
  return nullptr;
}

template <typename F>
bool Bind(void* handle, F& function, const char* symbol) {
  function = reinterpret_cast<F>(dlsym(handle, symbol));
  return function != nullptr;
}

// Called by libcups after every slice of a wait: 1 waits on, 0 gives up.
int WaitOn(http_t*, void* clock) { return static_cast<const ServiceClock*>(clock)->MayWait(); }

}  // namespace

// The static initialiser runs once, even with several threads, so a failed load is remembered too
// and not tried again.
const Library* Library::Get() {
  static const Library* const library = [] {
    static Library loaded;
    return loaded.Load() ? &loaded : nullptr;
  }();
  return library;
}

// All or nothing: the chain stops at the first missing symbol, and Get then yields null, so no
// caller sees a half-filled table.
bool Library::Load() {
  void* h = Open();
  if (h == nullptr) return false;
  return Bind(h, server, "cupsServer") && Bind(h, port, "ippPort") &&
         Bind(h, encryption, "cupsEncryption") && Bind(h, user, "cupsUser") &&
         Bind(h, connect, "httpConnect2") && Bind(h, setTimeout, "httpSetTimeout") &&
         Bind(h, close, "httpClose") && Bind(h, clearFields, "httpClearFields") &&
         Bind(h, setField, "httpSetField") && Bind(h, setLength, "httpSetLength") &&
         Bind(h, post, "httpPost") && Bind(h, newRequest, "ippNewRequest") &&
         Bind(h, addString, "ippAddString") && Bind(h, addStrings, "ippAddStrings") &&
         Bind(h, length, "ippLength") && Bind(h, write, "ippWrite") &&
         Bind(h, doRequest, "cupsDoRequest") && Bind(h, lastError, "cupsLastError") &&
         Bind(h, lastErrorString, "cupsLastErrorString") &&
         Bind(h, statusCode, "ippGetStatusCode") && Bind(h, first, "ippFirstAttribute") &&
         Bind(h, next, "ippNextAttribute") && Bind(h, name, "ippGetName") &&
         Bind(h, string, "ippGetString") && Bind(h, integer, "ippGetInteger") &&
         Bind(h, resolution, "ippGetResolution") && Bind(h, remove, "ippDelete") &&
         Bind(h, namedDest, "cupsGetNamedDest") && Bind(h, freeDests, "cupsFreeDests") &&
         Bind(h, option, "cupsGetOption") && Bind(h, addOption, "cupsAddOption") &&
         Bind(h, freeOptions, "cupsFreeOptions") && Bind(h, copyDestInfo, "cupsCopyDestInfo") &&
         Bind(h, freeDestInfo, "cupsFreeDestInfo") &&
         Bind(h, mediaDefault, "cupsGetDestMediaDefault") &&
         Bind(h, mediaByName, "cupsGetDestMediaByName") &&
         Bind(h, findDefault, "cupsFindDestDefault") && Bind(h, createJob, "cupsCreateDestJob") &&
         Bind(h, startDocument, "cupsStartDestDocument") &&
         Bind(h, writeData, "cupsWriteRequestData") &&
         Bind(h, finishDocument, "cupsFinishDestDocument");
}

ServiceClock::ServiceClock(std::chrono::milliseconds limit) : limit_(limit) { clock_.start(); }

// A running pause still counts here until Resume adds it to stood_: 900 ms on the clock with 600
// ms stood gives 300.
std::chrono::milliseconds ServiceClock::Elapsed() const {
  return std::chrono::milliseconds(clock_.elapsed()) - stood_;
}

int ServiceClock::LeftMs() const {
  // With a limit of 5000 and 5200 elapsed the difference is -200, and the result is 1.
  return static_cast<int>(std::max<long long>((limit_ - Elapsed()).count(), 1));
}

void ServiceClock::Pause() { pause_.start(); }

void ServiceClock::Resume() {
  // The validity check makes a Resume without a Pause harmless, and invalidating afterwards keeps
  // a second Resume from adding the same pause again.
  if (pause_.isValid()) stood_ += std::chrono::milliseconds(pause_.elapsed());
  pause_.invalidate();
}

Connection::Connection(const Library& cups, ServiceClock& clock) : cups_(cups) {
  http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                       clock.LeftMs(), nullptr);
  if (http_ != nullptr) {
    // libcups keeps the clock's address for its callback, so the clock must outlive this
    // connection.
    cups.setTimeout(http_, std::chrono::duration<double>(ServiceClock::kSlice).count(), &WaitOn,
                    &clock);
  }
}

Connection::~Connection() {
  if (http_ != nullptr) cups_.close(http_);
}

// The text is libcups' latest error, not one stored per connection, so read it before making
// another call.
QString Connection::LastError() const {
  return QString::fromLocal8Bit(cups_.server()) + u": "_s +
         QString::fromLocal8Bit(cups_.lastErrorString());
}

}  // namespace zabuki::cups
