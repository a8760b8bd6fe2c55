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

// This process's command-line text, by the rule of the system it runs on (SystemPosix.cpp,
// SystemWin32.cpp).
QString CommandLineText();

}  // namespace zabuki::app
