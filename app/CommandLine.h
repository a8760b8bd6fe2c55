// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The command-line text: everything after the program's name, taken as one path.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace zabuki::app {

// Where the system has split the command line already (Linux, macOS): the arguments after the
// program's name joined by one blank.
QString JoinedArguments(const QStringList& argumentsAfterProgram);

// Windows hands over the raw text: the program's name is skipped, and one pair of double
// quotes around all the rest is removed, as the shell quotes a path with blanks.
QString ArgumentText(QStringView rawCommandLine);

// The arguments after the program's name with every byte kept (FromNativeBytes): Qt's own list
// turns a name that is no UTF-8 into another name.
QStringList ArgumentsOf(int argc, char** argv);

// How the arguments are shared between Qt's own options (-reverse, -style NAME, …) and the
// name of the sheet file. Qt never sees "--" nor anything after it, which is the file's name;
// without "--", Qt never sees an argument that names an existing file, and those arguments are
// the file's name ("zabuki -reverse" opens a file named -reverse, "zabuki -style f.123" opens
// f.123). Otherwise every argument goes to Qt, and the file's name is what Qt leaves.
struct ArgumentShare {
  QList<int> forQt;    // indices into the arguments, in order
  bool named = false;  // the file's name is decided: fileName, not what Qt leaves
  QString fileName;    // those arguments joined by one blank
};
ArgumentShare ShareArguments(const QStringList& arguments,
                             const std::function<bool(const QString&)>& exists);

// The command-line text with a leading "--" and the blanks after it taken off ("-- -x.123"
// names the file -x.123).
QString WithoutOptionsEnd(const QString& text);

// This process's command-line text, by the rule of the system it runs on (SystemPosix.cpp:
// argv as the application object has left it; SystemWin32.cpp: the system's own text).
QString CommandLineText(int argc, char** argv);

// The name of the sheet file to open at start-up, from the share and the arguments the
// application object has left: on Linux the file's name when the share decided it, else
// CommandLineText; on Windows the system's own text when it names a file or nothing decided
// otherwise, else the share's name.
QString StartFileName(const ArgumentShare& share, int argc, char** argv);

}  // namespace zabuki::app
