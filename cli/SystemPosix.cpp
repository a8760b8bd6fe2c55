// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Console.h"
#include "cli/System.h"

namespace zabuki::cli {

namespace fs = std::filesystem;

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8Output() {}

fs::path OwnPath(const char* argv0) {
  std::error_code error;
  // Linux names the running executable here; elsewhere the path it was started by will do.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return fs::absolute(argv0, error);
}

fs::path ExecutableName(const std::string& program) { return program; }

int StartWithOurArguments(const fs::path& program, char** argv, std::ostream& err) {
  std::vector<char*> args;
  std::string name = program.string();
  args.push_back(name.data());
  for (char** a = argv + 1; *a != nullptr; ++a) args.push_back(*a);
  args.push_back(nullptr);
  err.flush();
  execv(name.c_str(), args.data());
  err << "zabuki-cli: " << name << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace zabuki::cli
