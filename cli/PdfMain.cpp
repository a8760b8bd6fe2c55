// The pdf command of zabuki-cli, which starts this program with its own arguments.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/PdfCommand.h"

int main(int argc, char** argv) {
  zabuki::cli::RegisterPdfCommand();
  std::vector<std::string> args(argv + 1, argv + argc);
  return zabuki::cli::Run(args, std::cout, std::cerr);
}
