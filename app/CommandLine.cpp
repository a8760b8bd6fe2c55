// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include "core/qt/QtText.h"

namespace zabuki::app {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

// No quoting is added, so the arguments "a", "b.123" give the text "a b.123", which is taken as
// one path.
QString JoinedArguments(const QStringList& argumentsAfterProgram) {
  return argumentsAfterProgram.join(u' ');
}

// Traced: "C:\z.exe" "a b.123" loses the quoted name, then the blanks, then the outer quotes,
// leaving a b.123.
QString ArgumentText(QStringView raw) {
  qsizetype i = 0;
  if (!raw.isEmpty() && raw.front() == u'"') {
    const qsizetype close = raw.indexOf(u'"', 1);
    // An unclosed quote makes the whole text the program's name, so the result is empty.
    i = close < 0 ? raw.size() : close + 1;
  } else {
    while (i < raw.size() && !IsBlank(raw[i])) ++i;
  }
  while (i < raw.size() && IsBlank(raw[i])) ++i;
  QStringView rest = raw.mid(i);
  // Two characters at least, or a lone quote would count as both ends.
  if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"') {
    rest = rest.mid(1, rest.size() - 2);
  }
  return rest.toString();
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int k = 1; k < argc; ++k) arguments << FromNativeBytes(argv[k]);
  return arguments;
}

}  // namespace zabuki::app
