// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <iostream>

#include "app/CommandLine.h"
#include "app/System.h"

namespace zabuki::app {

// Writes text to standard output at once, and takes the start-up file's name from the share when
// decided there, else from the arguments in argv.
void PrintToConsole(const char* text) { std::cout << text << std::flush; }

QString CommandLineText(int argc, char** argv) { return JoinedArguments(ArgumentsOf(argc, argv)); }

QString StartFileName(const ArgumentShare& share, int argc, char** argv) {
  return share.named ? share.fileName : CommandLineText(argc, argv);
}

}  // namespace zabuki::app
