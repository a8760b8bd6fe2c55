// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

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

// Output goes out as the UTF-8 bytes written: on Windows the console is told to show UTF-8 and
// stdout and stderr stop turning LF into CR LF (a CSV's CR LF would become CR CR LF).
void UseUtf8Output();

// Runs fn and hands back its exit code; an exception becomes a message on err and exit code 1,
// a failed allocation one in Japanese.
int Guarded(const std::function<int()>& fn, std::ostream& err);

// Runs fn over standard output and standard error, guarded as above. Every write to standard
// output is checked up to its close: when one fails, the reason goes on standard error and the
// exit code is 1 whatever fn returned.
int RunOverStandardOutput(const std::function<int(std::ostream& out, std::ostream& err)>& fn);

// The message for a write to standard output that failed with this errno value.
std::string StandardOutputFailure(int error);

}  // namespace zabuki::cli
