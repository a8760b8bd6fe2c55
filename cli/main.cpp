#include <iostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CsvCommands.h"
#ifdef ZABUKI_PDF_COMMAND
#include "PdfCommand.h"
#endif

int main(int argc, char** argv) {
  zabuki::cli::RegisterCsvCommands();
#ifdef ZABUKI_PDF_COMMAND
  zabuki::cli::RegisterPdfCommand();
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return zabuki::cli::Run(args, std::cout, std::cerr);
}
