// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A stand-in for the system calculator, which Wine does not ship: put in the prefix's system
// folder as calc.exe, it writes its command line into the file that ZABUKI_CALC_STARTED names
// and ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR arguments, int show) {
  (void)instance, (void)previous, (void)show;
  wchar_t mark[MAX_PATH];
  if (!GetEnvironmentVariableW(L"ZABUKI_CALC_STARTED", mark, MAX_PATH)) return 2;
  HANDLE file =
      CreateFileW(mark, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, arguments, (DWORD)(lstrlenW(arguments) * sizeof(wchar_t)), &written, NULL);
  CloseHandle(file);
  return 0;
}
