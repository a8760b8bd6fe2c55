#pragma once
// Runs another program of zabuki that lies in the folder of this executable, with this
// process's arguments after the program name, and gives back its exit code.

#include <ostream>
#include <string>

namespace zabuki::cli {

// On Unix the program takes the place of this process and this never returns unless it cannot
// be started; then the reason is on err and the result is 1.
int RunBeside(const std::string& program, char** argv, std::ostream& err);

}  // namespace zabuki::cli
