// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/Failure.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

extern char** environ;

namespace zabuki::test {

namespace {

[[noreturn]] void Die(const char* what) {
  (void)!::write(STDERR_FILENO, what, std::strlen(what));
  ::_exit(127);
}

// In the forked child: the limit, the standard files, then the program. Only calls that are safe
// between fork and exec; a failure ends the child with 127 and says which step on standard error.
[[noreturn]] void Become(const char* program, char* const argv[], const char* out, const char* err,
                         const RunLimits& limits) {
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int e = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
    Die("cannot open the standard files\n");
  const rlimit limit{limits.addressSpaceBytes, limits.addressSpaceBytes};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) Die("cannot limit the address space\n");
  ::execve(program, argv, environ);
  Die("cannot start the program\n");
}

}  // namespace

Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::source_location& where) {
  return RunProgram(program, args, RunLimits{}, where);
}

Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const RunLimits& limits, const std::source_location& where) {
  // The output goes to files, not pipes: nothing can block however much the program writes.
  const ScratchFolder folder;
  const fs::path out = folder / "out", err = folder / "err";
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Finished finished;
  pid_t child = 0;
  if (limits.addressSpaceBytes == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      Fail("cannot start " + Utf8Text(program) + ": " + std::strerror(error), where);
      return finished;
    }
  } else {
    // posix_spawn sets no resource limits: a forked child sets its own, then execs.
    child = ::fork();
    if (child < 0) {
      Fail(std::string("cannot fork: ") + std::strerror(errno), where);
      return finished;
    }
    if (child == 0) Become(program.c_str(), argv.data(), out.c_str(), err.c_str(), limits);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) finished.code = WEXITSTATUS(status);
  finished.out = ReadBytes(out, where);
  finished.err = ReadBytes(err, where);
  return finished;
}

}  // namespace zabuki::test
