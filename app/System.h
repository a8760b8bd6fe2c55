// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the program asks of the system it runs on, one file per system (SystemPosix.cpp,
// SystemWin32.cpp): the console and the command line.

namespace zabuki::app {

// Writes the text to standard output. A window program on Windows starts without a console:
// there the text goes to the console it was started from, unless its output is redirected,
// and as UTF-8.
void PrintToConsole(const char* text);

}  // namespace zabuki::app
