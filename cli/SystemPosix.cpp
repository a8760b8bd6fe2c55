// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <sys/stat.h>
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

const char* HeadlessQtPlatform() { return "offscreen"; }

fs::path ExecutableName(const std::string& program) { return program; }

std::optional<std::string> UnsafeForHelpers(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::string(std::strerror(errno));
  if (info.st_uid != 0 && info.st_uid != ::geteuid())
    return "の所有者が root でもこのユーザーでもありません（uid " + std::to_string(info.st_uid) +
           "）";
  // A group of root's or of this user's own may write; any other group or anybody may not.
  const bool groupOfOurs = info.st_gid == 0 || info.st_gid == ::getegid();
  if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !groupOfOurs))
    return "には他のユーザーが書き込めます";
  return std::nullopt;
}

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
