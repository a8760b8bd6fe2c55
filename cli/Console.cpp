#include "cli/Console.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "cli/CheckedOutput.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "core/Utf.h"
#endif

namespace zabuki::cli {

#ifdef _WIN32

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

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8Output() {}

#endif

int Guarded(const std::function<int()>& fn, std::ostream& err) {
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    err << "zabuki-cli: メモリが足りないため、続けられません。\n";
  } catch (const std::exception& e) {
    err << "zabuki-cli: " << e.what() << "\n";
  } catch (...) {
    err << "zabuki-cli: an unexpected error\n";
  }
  return 1;
}

std::string StandardOutputFailure(int error) {
  // The C library's text: on Windows errno values are not the codes the system's own texts
  // are looked up by.
  return "zabuki-cli: 標準出力に書き込めません（" + std::generic_category().message(error) +
         "）。\n";
}

int RunOverStandardOutput(const std::function<int(std::ostream& out, std::ostream& err)>& fn) {
  CheckedOutput buffer(stdout);
  std::ostream out(&buffer);
  const int code = Guarded([&] { return fn(out, std::cerr); }, std::cerr);
  out.flush();
  if (const std::optional<int> error = buffer.Finish()) {
    std::cerr << StandardOutputFailure(*error);
    return 1;
  }
  return code;
}

}  // namespace zabuki::cli
