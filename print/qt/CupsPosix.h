// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// libcups as the print job uses it: loaded at the first print, so that a process that never
// prints does not load it, and a connection to the print service whose every wait ends at one
// deadline for the whole exchange.

#include <cups/cups.h>

#include <QElapsedTimer>
#include <QString>

#include <chrono>

#include "print/qt/PrintService.h"

namespace zabuki::cups {

class Library {
public:
  // The library, loaded once and kept (it keeps data of its own per thread, and the libraries
  // it brings in keep caches); null when this system has no libcups.
  static const Library* Get();

  decltype(&cupsServer) server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&cupsUser) user = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&httpClearFields) clearFields = nullptr;
  decltype(&httpSetField) setField = nullptr;
  decltype(&httpSetLength) setLength = nullptr;
  decltype(&httpPost) post = nullptr;
  decltype(&ippNewRequest) newRequest = nullptr;
  decltype(&ippAddString) addString = nullptr;
  decltype(&ippAddStrings) addStrings = nullptr;
  decltype(&ippLength) length = nullptr;
  decltype(&ippWrite) write = nullptr;
  decltype(&cupsDoRequest) doRequest = nullptr;
  decltype(&cupsLastError) lastError = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&ippGetStatusCode) statusCode = nullptr;
  decltype(&ippFirstAttribute) first = nullptr;
  decltype(&ippNextAttribute) next = nullptr;
  decltype(&ippGetName) name = nullptr;
  decltype(&ippGetString) string = nullptr;
  decltype(&ippGetInteger) integer = nullptr;
  decltype(&ippGetResolution) resolution = nullptr;
  decltype(&ippDelete) remove = nullptr;
  decltype(&cupsGetNamedDest) namedDest = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) option = nullptr;
  decltype(&cupsAddOption) addOption = nullptr;
  decltype(&cupsFreeOptions) freeOptions = nullptr;
  decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
  decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
  decltype(&cupsGetDestMediaDefault) mediaDefault = nullptr;
  decltype(&cupsGetDestMediaByName) mediaByName = nullptr;
  decltype(&cupsFindDestDefault) findDefault = nullptr;
  decltype(&cupsCreateDestJob) createJob = nullptr;
  decltype(&cupsStartDestDocument) startDocument = nullptr;
  decltype(&cupsWriteRequestData) writeData = nullptr;
  decltype(&cupsFinishDestDocument) finishDocument = nullptr;

private:
  Library() = default;
  bool Load();
};

// The time the window gives the print service in all. libcups waits on it in short slices and
// asks after each whether to go on; once the time is up, every wait ends. The clock stands
// still while the job works on its own (drawing the pages).
class ServiceClock {
public:
  explicit ServiceClock(std::chrono::milliseconds limit);

  // Whether a wait may go on. libcups waits up to a second more for an HTTP "100 Continue" of
  // its own accord, once for each request and outside these slices: waits end that second
  // (and one slice) before the limit, so that the limit holds for the whole exchange.
  bool MayWait() const { return Elapsed() < limit_ - kUntimedWait - kSlice; }
  // Milliseconds left of the limit itself, at least 1.
  int LeftMs() const;
  void Pause();
  void Resume();

  static constexpr std::chrono::milliseconds kSlice{100};
  static constexpr std::chrono::milliseconds kUntimedWait{1000};

private:
  std::chrono::milliseconds Elapsed() const;

  std::chrono::milliseconds limit_;
  std::chrono::milliseconds stood_{0};  // time the clock stood still
  QElapsedTimer clock_;
  QElapsedTimer pause_;
};

// One connection to the print service, closed with this object; every wait on it ends when
// the clock says.
class Connection {
public:
  Connection(const Library& cups, ServiceClock& clock);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* Http() const { return http_; }
  explicit operator bool() const { return http_ != nullptr; }
  // The server and what libcups said of the last failure, for a message.
  QString LastError() const;

private:
  const Library& cups_;
  http_t* http_ = nullptr;
};

// The check before a job: the service's queues and their state (CUPS-Get-Printers).
PrintServiceAnswer AskQueues(const Library& cups, const Connection& http);

}  // namespace zabuki::cups
