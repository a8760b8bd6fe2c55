// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <cstdio>
#include <iostream>

#include <QFileInfo>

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
  return WithoutOptionsEnd(
      ArgumentText(QStringView(reinterpret_cast<const char16_t*>(::GetCommandLineW()))));
}

// The system's text is the rule; the arguments, which the C library has taken from it in the
// ANSI code page, only when that text names no file and they do.
QString StartFileName(const ArgumentShare& share, int argc, char** argv) {
  const QString text = CommandLineText(argc, argv);
  if (!share.named || text.isEmpty() || QFileInfo::exists(text)) return text;
  return share.fileName;
}

}  // namespace zabuki::app
