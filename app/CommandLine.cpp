// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include "core/qt/QtText.h"

using namespace Qt::StringLiterals;

namespace zabuki::app {
namespace {

// Turns the command line into one file path, from split arguments or from raw text. ShareArguments
// sorts the split list into indices for Qt and a file name, while the text functions cut by
// position, taking space and tab as blanks. Indices start after the program's name, so 0 is
// argv[1].
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

QString JoinedArguments(const QStringList& argumentsAfterProgram) {
  return argumentsAfterProgram.join(u' ');
}

QString ArgumentText(QStringView raw) {
  qsizetype i = 0;
  if (!raw.isEmpty() && raw.front() == u'"') {
    // With no closing quote the whole text counts as the program's name, and the result is empty.
    const qsizetype close = raw.indexOf(u'"', 1);
    i = close < 0 ? raw.size() : close + 1;
  } else {
    while (i < raw.size() && !IsBlank(raw[i])) ++i;
  }
  while (i < raw.size() && IsBlank(raw[i])) ++i;
  QStringView rest = raw.mid(i);
  if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"') {
    rest = rest.mid(1, rest.size() - 2);
  }
  return rest.toString();
}

ArgumentShare ShareArguments(const QStringList& arguments,
                             const std::function<bool(const QString&)>& exists) {
  ArgumentShare share;
  // The first "--" divides: a -- b -- c gives Qt index 0 and the name "b -- c".
  const qsizetype end = arguments.indexOf(u"--"_s);
  QStringList named;
  if (end >= 0) {
    for (qsizetype k = 0; k < end; ++k) share.forQt << static_cast<int>(k);
    named = arguments.mid(end + 1);
    // Holds even when nothing follows "--": the empty name is then decided.
    share.named = true;
  } else {
    for (qsizetype k = 0; k < arguments.size(); ++k) {
      if (exists(arguments[k])) {
        named << arguments[k];
        share.named = true;
      } else {
        share.forQt << static_cast<int>(k);
      }
    }
  }
  share.fileName = JoinedArguments(named);
  return share;
}

QString WithoutOptionsEnd(const QString& text) {
  // A blank or the end must follow, so "--help" comes back unchanged.
  if (text != u"--"_s && !text.startsWith(u"-- "_s) && !text.startsWith(u"--\t"_s)) return text;
  qsizetype i = 2;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.mid(i);
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int k = 1; k < argc; ++k) arguments << FromNativeBytes(argv[k]);
  return arguments;
}

}  // namespace zabuki::app
