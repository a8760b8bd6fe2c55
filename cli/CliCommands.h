// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The commands of zabuki-cli, over streams so tests can run them in process.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zabuki {
struct SheetState;
}

namespace zabuki::cli {

// Exit codes: 0 done, 1 refused (reason on err), 2 wrong usage (usage text on err).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Commands that need more than the headless libraries (the PDF printout) register here.
using Command = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void RegisterCommand(const std::string& name, const std::string& usageLine, Command command);

// "FILE: reason" and a line end: every error about a file names it.
std::string FileReason(const std::string& path, std::u16string_view reason);
// Reads the sheet file into the state, or puts its FileReason on err.
bool LoadSheet(const std::string& path, SheetState& state, std::ostream& err);

}  // namespace zabuki::cli
