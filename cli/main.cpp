// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <ostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#ifdef ZABUKI_PDF_PROGRAM
#include "cli/Beside.h"
#include "cli/PdfCommand.h"
#endif

int main(int argc, char** argv) {
#ifdef ZABUKI_PDF_PROGRAM
  // The printout needs Qt, which the other commands should not pay for: it is a program of its
  // own, beside this one or in the helpers' folder of an installed tree, started only for the
  // pdf command.
  static char** arguments = argv;
  // Its words are checked here first, so that --help and wrong usage need no second program.
  zabuki::cli::SetPdfRunner([](const zabuki::cli::Parsed&, std::ostream&, std::ostream& err) {
    return zabuki::cli::RunBeside(
        ZABUKI_PDF_PROGRAM,
        {ZABUKI_PDF_FROM_PROGRAM, ZABUKI_PDF_BUILD_FOLDER, ZABUKI_PDF_BUILD_TOP}, arguments, err);
  });
#endif
  zabuki::cli::UseUtf8Output();
  return zabuki::cli::RunOverStandardOutput([&](std::ostream& out, std::ostream& err) {
    return zabuki::cli::Run(zabuki::cli::ProgramArguments(argc, argv), out, err);
  });
}
