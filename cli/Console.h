#pragma once
// What zabuki-cli takes from and gives to the system: its arguments as UTF-8 whatever the code
// page (on Windows they are read as wide text), and UTF-8 output on the console.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zabuki::cli {

// The arguments after the program name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes the console show UTF-8 output (on Windows, whose console has a code page of its own).
void UseUtf8Console();

// Runs fn and hands back its exit code; an exception becomes a message on err and exit code 1.
int Guarded(const std::function<int()>& fn, std::ostream& err);

}  // namespace zabuki::cli
