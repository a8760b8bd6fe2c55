// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The hourglass while it lives: from the first step of a long command (a sort, a print job) to
// its last, however the command ends.

#include "ui/platform/Platform.h"

namespace zabuki::ui {

class BusyPointer {
public:
  explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.SetBusy(true); }
  ~BusyPointer() { platform_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

private:
  Platform& platform_;
};

}  // namespace zabuki::ui
