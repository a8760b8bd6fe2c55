// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "core/Utf.h"
#include "tests/support/Failure.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki::test {

namespace {

// One argument as the C runtime splits the command line again: quoted, with the backslashes
// before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
  // Kept apart from the text until the next character is known, since a run of backslashes is
  // written differently before a quote.
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1 and the last one escapes the quote: a\"b gets
    // three backslashes and then the quote. Before other characters they stay as they are, so
    // C:\dir is unchanged.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// wchar_t is 16 bits wide on Windows, so the UTF-16 units are copied one for one, surrogate pairs
// included.
std::wstring Wide(const std::string& utf8) {
  const std::u16string text = FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

// TRUE in the attributes lets a child process inherit the handle. Gives INVALID_HANDLE_VALUE on
// failure, not null; the caller closes the handle.
HANDLE Inheritable(const fs::path& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const RunLimits& limits, const std::source_location& where) {
  if (limits.addressSpaceBytes != 0) {
    Fail("an address space limit is for POSIX systems only", where);
    return {};
  }
  return RunProgram(program, args, where);
}

Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::source_location& where) {
  // The output goes to files, not pipes: nothing can block however much the program writes.
  const ScratchFolder folder;
  const fs::path out = folder / "out", err = folder / "err";
  const fs::path absolute = fs::absolute(program);
  // The program's own path goes first because the child counts it as argument 0.
  std::wstring commandLine = Quoted(absolute.wstring());
  for (const auto& arg : args) commandLine += L" " + Quoted(Wide(arg));

  Finished finished;
  HANDLE input = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE errors = Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  // A handle that failed to open stops the chain before the start. CreateProcessW may write into
  // the command line, hence data() on a string that can be changed.
  const bool started = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                       errors != INVALID_HANDLE_VALUE &&
                       CreateProcessW(absolute.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  // Read before the handles are closed, as CloseHandle may set another error.
  const DWORD startError = GetLastError();
  for (HANDLE handle : {input, output, errors})
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!started) {
    Fail("cannot start " + Utf8Text(absolute) + ": error " + std::to_string(startError), where);
    return finished;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  // Large codes turn negative: 0xC0000005, an access violation, is read as -1073741819.
  finished.code = static_cast<int>(code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  finished.out = ReadBytes(out, where);
  finished.err = ReadBytes(err, where);
  return finished;
}

}  // namespace zabuki::test
