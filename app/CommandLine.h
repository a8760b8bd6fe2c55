// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The command-line text: everything after the program's name, taken as one path.

#include <QString>
#include <QStringList>
#include <QStringView>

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

// This process's command-line text, by the rule of the system it runs on (SystemPosix.cpp:
// argv as the application object has left it; SystemWin32.cpp: the system's own text).
QString CommandLineText(int argc, char** argv);

}  // namespace zabuki::app
