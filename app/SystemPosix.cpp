#include <QCoreApplication>
#include <iostream>

#include "app/CommandLine.h"
#include "app/System.h"

namespace zabuki::app {

void PrintToConsole(const char* text) { std::cout << text << std::flush; }

QString CommandLineText() { return JoinedArguments(QCoreApplication::arguments().mid(1)); }

}  // namespace zabuki::app
