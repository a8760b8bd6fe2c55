// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/CliCommands.h"

#include <map>

#include "calc/QuickCalc.h"
#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::cli {

namespace {

// Turns an argument list into one command, which writes its result and its errors to the streams
// it is given. Run matches the built-in names together with their argument counts, then looks in a
// table of registered commands, and falls back to the usage text with exit code 2. Commands that
// read a sheet go through LoadSheet into a fresh state and print from that. The table is shared by
// registration, lookup and the usage text, so a command has to be registered before the Run call
// that needs it.
struct Extra {
  std::string usageLine;
  Command command;
};

// The map is built on the first call, so a command may register from a static initializer of
// another source file whatever order those run in.
std::map<std::string, Extra>& Extras() {
  static std::map<std::string, Extra> extras;
  return extras;
}

void PrintUsage(std::ostream& to) {
  to << "usage: zabuki-cli show [--rows-only] FILE  rows, total and average of a sheet file\n"
        "       zabuki-cli check FILE    whether a sheet file reads\n"
        "       zabuki-cli calc EXPR     one operation of the quick calculator\n";
  for (const auto& [name, extra] : Extras()) to << "       zabuki-cli " << extra.usageLine << "\n";
  to << "       zabuki-cli --help | --version\n";
}

int Usage(std::ostream& err) {
  PrintUsage(err);
  return 2;
}

// rowsOnly leaves out the 合計 and 平均 lines, for pipes.
int Show(const std::string& path, bool rowsOnly, std::ostream& out, std::ostream& err) {
  SheetState state;
  if (!LoadSheet(path, state, err)) return 1;
  const RowTable& rows = state.rows;
  // Slots count from 1 up to and including Count(), and the same number is printed as the first
  // column.
  for (int k = 1; k <= rows.Count(); ++k) {
    const RowRecord& r = rows.Slot(k);
    out << k << '\t' << ToUtf8(r.memo1) << '\t' << ToUtf8(r.memo2) << '\t'
        << ToUtf8(NumberText(r.value)) << '\n';
  }
  if (rowsOnly) return 0;
  out << "合計\t" << ToUtf8(TotalText(rows)) << '\n';
  out << "平均\t" << ToUtf8(AverageText(rows)) << '\n';
  return 0;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
  SheetState state;
  if (!LoadSheet(path, state, err)) return 1;
  out << "ok: " << state.rows.Count() << " rows\n";
  return 0;
}

int Calc(const std::string& expression, std::ostream& out, std::ostream& err) {
  CalcResult result = QuickCalc(FromUtf8(expression));
  if (!result.Ok()) {
    err << ToUtf8(CalcFailureText(result.failure)) << "\n";
    return 1;
  }
  out << ToUtf8(result.text) << "\n";
  return 0;
}

}  // namespace

std::string FileReason(const std::string& path, std::u16string_view reason) {
  return path + ": " + ToUtf8(reason) + "\n";
}

bool LoadSheet(const std::string& path, SheetState& state, std::ostream& err) {
  // The path is UTF-8 text; a path made straight from the string would be read in the code page on
  // Windows.
  ReadResult read = ReadSheetFile(std::filesystem::u8path(path));
  if (!read.Ok()) {
    err << FileReason(path, read.reason);
    return false;
  }
  // The state changes only after the whole read has succeeded, so a refused file leaves it as it
  // was.
  ApplySheetFile(state, std::move(read.content));
  return true;
}

void RegisterCommand(const std::string& name, const std::string& usageLine, Command command) {
  // Registering a name again replaces the earlier usage line and command.
  Extras()[name] = {usageLine, command};
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err);
  const std::string& command = args[0];
  if (args.size() == 1 && (command == "--help" || command == "-h")) {
    PrintUsage(out);
    return 0;
  }
  if (args.size() == 1 && command == "--version") {
    out << "zabuki-cli " << ZABUKI_VERSION << "\n" << texts::kLicenceLines;
    return 0;
  }
  if (command == "show" && args.size() == 2) return Show(args[1], false, out, err);
  if (command == "show" && args.size() == 3 && args[1] == "--rows-only") {
    return Show(args[2], true, out, err);
  }
  if (command == "check" && args.size() == 2) return Check(args[1], out, err);
  if (command == "calc" && args.size() == 2) return Calc(args[1], out, err);
  // Registered commands receive args whole, their own name at args[0], and check the argument
  // count themselves. The built-ins are tried first, so one registered as "check" would be reached
  // only with a count other than the built-in's.
  if (auto it = Extras().find(command); it != Extras().end()) {
    return it->second.command(args, out, err);
  }
  return Usage(err);
}

}  // namespace zabuki::cli
