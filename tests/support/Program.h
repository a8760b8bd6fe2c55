// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Starting a program of the build from a test: the arguments go to it as a list, each whole, with
// no shell between, and what it wrote comes back byte for byte.

#include <cstddef>
#include <filesystem>
#include <source_location>
#include <string>
#include <vector>

namespace zabuki::test {

struct Finished {
  int code = -1;  // the exit code; -1 when the program did not end by exiting
  std::string out, err;
};

struct RunLimits {
  // The most address space the program may take (POSIX only: RLIMIT_AS), 0 for no limit.
  std::size_t addressSpaceBytes = 0;
};

// Runs the program with these arguments (UTF-8 text) until it ends; standard input is empty.
// A program that cannot be started fails the test.
Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::source_location& where = std::source_location::current());
Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const RunLimits& limits,
                    const std::source_location& where = std::source_location::current());

}  // namespace zabuki::test
