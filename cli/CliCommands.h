// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The commands of zabuki-cli, over streams so tests can run them in process.

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"

namespace zabuki {
struct SheetState;
}

namespace zabuki::cli {

// Exit codes: 0 done, 1 refused (reason on err), 2 wrong usage (what is wrong and the usage on
// err). "--help" after any command gives its usage on out and 0.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A sub-command: what it takes, and what it does with the words once they parse.
using Runner = std::function<int(const Parsed& parsed, std::ostream& out, std::ostream& err)>;
struct Command {
  Syntax syntax;
  Runner run;
};
// Every command is a row of the one table in CliCommands.cpp, in the order of the usage. Only
// the pdf command's runner differs between the two programs (zabuki-cli starts zabuki-cli-pdf,
// which prints): each program hands its own in here before Run.
void SetPdfRunner(Runner run);

// "FILE: reason" and a line end: every error about a file names it.
std::string FileReason(const std::string& path, std::u16string_view reason);

// "-" stands for standard input or standard output wherever a command takes a file.
inline constexpr std::string_view kStandardStream = "-";

// Hands the bytes of the input to the sink piece by piece: the file, a pipe or a device named
// (`<(…)`, /dev/stdin), or standard input for "-". The reason why it cannot be read, or nothing.
std::optional<std::u16string> ReadInput(const std::string& path,
                                        const std::function<bool(std::string_view)>& sink);

// Writes the pieces to the file (replaced whole, or not at all) or to out for "-"; false with
// the reason on err.
bool WriteOutput(const std::string& path, std::span<const std::string_view> pieces,
                 std::ostream& out, std::ostream& err);

// Reads the sheet file (or standard input for "-") into the state, or puts its FileReason on
// err.
bool LoadSheet(const std::string& path, SheetState& state, std::ostream& err);

// Writing over the file being read would lose it; the reason goes on err.
bool SameFile(const std::string& in, const std::string& out, std::ostream& err);

}  // namespace zabuki::cli
