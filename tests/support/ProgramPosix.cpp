#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "tests/support/Failure.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

extern char** environ;

namespace zabuki::test {

Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::source_location& where) {
  // The output goes to files, not pipes: nothing can block however much the program writes.
  const ScratchFolder folder;
  const fs::path out = folder / "out", err = folder / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Finished finished;
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Fail("cannot start " + Utf8Text(program) + ": " + std::strerror(error), where);
    return finished;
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
