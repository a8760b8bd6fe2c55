// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The pdf command of zabuki-cli, which starts this program with its own arguments.
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "cli/PdfCommand.h"

int main(int argc, char** argv) {
  zabuki::cli::RegisterPdfCommand();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zabuki::cli::RunOverStandardOutput(
      [&](std::ostream& out, std::ostream& err) { return zabuki::cli::Run(args, out, err); });
}
