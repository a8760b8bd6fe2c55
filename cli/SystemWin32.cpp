// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Console.h"
#include "cli/System.h"
#include "core/Utf.h"

namespace zabuki::cli {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  // argv holds the arguments in the ANSI code page, which cannot hold every file name.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) throw std::runtime_error("cannot read the command line");
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i)
    args.push_back(ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
  LocalFree(wide);
  return args;
}

void UseUtf8Output() {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

fs::path OwnPath(const char*) {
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

const char* HeadlessQtPlatform() { return "windows"; }

fs::path ExecutableName(const std::string& program) { return program + ".exe"; }

std::optional<std::string> UnsafeForHelpers(const fs::path&) { return std::nullopt; }

int StartWithOurArguments(const fs::path& program, char**, std::ostream& err) {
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

}  // namespace zabuki::cli
