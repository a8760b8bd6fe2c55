// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/System.h"

namespace zabuki::app {

void PrintToConsole(const char* text) {
  // Output redirected to a file or pipe has a known type, so it is left alone and no console is
  // attached.
  if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    (void)std::freopen("CONOUT$", "w", stdout);
  }
  SetConsoleOutputCP(CP_UTF8);
  std::cout << text << std::flush;
}

QString CommandLineText(int, char**) {
  // wchar_t is 16 bits wide on Windows, so the text can be viewed as UTF-16 without conversion.
  return ArgumentText(QStringView(reinterpret_cast<const char16_t*>(::GetCommandLineW())));
}

}  // namespace zabuki::app
