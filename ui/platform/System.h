// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the window asks of the system that Qt does not answer the same way everywhere: one file
// a system, SystemPosix.cpp and SystemWin32.cpp, which CMake picks.

#include <QStringList>

namespace zabuki::ui {

// The desktop calculators the 電卓 button tries, in order; the first one found is started.
QStringList CalculatorCandidates();

}  // namespace zabuki::ui
