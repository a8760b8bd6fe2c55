// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Console.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <system_error>

#include "cli/CheckedOutput.h"

namespace zabuki::cli {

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
