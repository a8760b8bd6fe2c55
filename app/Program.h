// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The zabuki program: "--help" and "--version" answered without a window, otherwise the main
// window on a new sheet or the file named on the command line, until the window closes.

#include <functional>

class QWidget;

namespace zabuki::app {

// The exit status of the program. watchWindow, when given, sees the window once it exists and
// before it loads (the start-up benchmark's probe of the first paint).
int RunProgram(int argc, char** argv, const std::function<void(QWidget*)>& watchWindow = {});

}  // namespace zabuki::app
