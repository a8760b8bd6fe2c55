// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the print service tells before a job: whether it answers at all, which printer queues it
// holds and their defaults. It is asked within a time limit, so that a print service that hangs
// cannot hang the window. Where the job goes through Qt's print support, Qt's calls wait without
// a limit of their own, so the job makes them only once the service has answered here; where it
// goes to CUPS over the program's own connection, the check and the job share one limit.

#include <QString>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace zabuki {

// How long the window waits for the print service in all before it gives up on it: for the
// check, and on CUPS for the whole job. A working service answers within milliseconds, even on a
// loaded machine.
inline constexpr std::chrono::milliseconds kPrintServiceLimit{5000};

struct PrintQueue {
  QString name;
  bool paused = false;     // the queue is stopped: jobs wait in it
  bool landscape = false;  // the queue's default orientation
  int dpiX = 0, dpiY = 0;  // the queue's default resolution; 0 when it does not say
};

struct PrintServiceAnswer {
  enum class State {
    Unasked,   // this system has no print service to ask: the printing system answers itself
    Silent,    // the service is not running, or did not answer within the limit
    Answered,  // queues holds every printer queue of the service
  };
  State state = State::Unasked;
  std::vector<PrintQueue> queues;
  QString detail;  // what went wrong, for a silent service
};

// Asks the system's print service for its queues, waiting no longer than limit in all.
PrintServiceAnswer AskPrintService(std::chrono::milliseconds limit);

// Right after a job has been handed to the system's printer on this thread: the print service's
// reason when it refused the job (not accepting jobs, gone, not allowed), which Qt does not read.
// Nothing when it took the job or there is no answer to read.
std::optional<QString> JobRefusal();

// The second line of the message for printers without a default one: how to choose it here.
std::u16string_view ChooseDefaultPrinterHint();

}  // namespace zabuki
