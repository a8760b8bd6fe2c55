// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window asks of Windows that Qt does not answer.

#include "ui/platform/System.h"

namespace zabuki::ui {

QStringList CalculatorCandidates() { return {QStringLiteral("calc.exe")}; }

}  // namespace zabuki::ui
