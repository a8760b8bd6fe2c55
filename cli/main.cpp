#include <iostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CsvCommands.h"
#ifdef ZABUKI_PDF_PROGRAM
#include "Beside.h"
#include "PdfCommand.h"
#endif

int main(int argc, char** argv) {
  zabuki::cli::RegisterCsvCommands();
#ifdef ZABUKI_PDF_PROGRAM
  // The printout needs Qt, which the other commands should not pay for: it is a program of its
  // own beside this one, started only for the pdf command.
  static char** arguments = argv;
  zabuki::cli::RegisterCommand("pdf", zabuki::cli::kPdfUsageLine,
                               [](const std::vector<std::string>&, std::ostream&, std::ostream& err) {
                                 return zabuki::cli::RunBeside(ZABUKI_PDF_PROGRAM, arguments, err);
                               });
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return zabuki::cli::Run(args, std::cout, std::cerr);
}
