#include "cli/Beside.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zabuki::cli {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

fs::path OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The command line as this process got it, with the program part left off: the arguments
// reach the other program exactly as they were typed, quotes included.
std::wstring ArgumentsPart() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

int Start(const fs::path& program, char**, std::ostream& err) {
  std::wstring commandLine = L"\"" + program.wstring() + L"\"" + ArgumentsPart();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    const std::u8string name = program.u8string();
    err << "zabuki-cli: " << std::string(name.begin(), name.end()) << ": "
        << std::system_category().message(static_cast<int>(GetLastError())) << "\n";
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

#else

fs::path OwnPath(const char* argv0) {
  std::error_code error;
  // Linux names the running executable here; elsewhere the path it was started by will do.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return fs::absolute(argv0, error);
}

int Start(const fs::path& program, char** argv, std::ostream& err) {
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

#endif

}  // namespace

int RunBeside(const std::string& program, const std::vector<std::string>& otherFolders, char** argv,
              std::ostream& err) {
#ifdef _WIN32
  const fs::path folder = OwnPath().parent_path();
  const fs::path name = program + ".exe";
#else
  const fs::path folder = OwnPath(argv[0]).parent_path();
  const fs::path name = program;
#endif
  std::vector<fs::path> places{folder / name};
  for (const std::string& other : otherFolders) {
    const fs::path place = (folder / fs::path(other) / name).lexically_normal();
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  }
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) return Start(place, argv, err);
  }
  err << "zabuki-cli: " << program << " が見つかりません:";
  for (const fs::path& place : places) {
    const std::u8string text = place.u8string();
    err << " " << std::string(text.begin(), text.end());
  }
  err << "\n";
  return 1;
}

}  // namespace zabuki::cli
