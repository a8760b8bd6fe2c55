// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/CliCommands.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "calc/QuickCalc.h"
#include "cli/CsvCommands.h"
#include "cli/PdfCommand.h"
#include "cli/ShownText.h"
#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/FileAccess.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileParser.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::cli {

namespace {

// show rows-only leaves out the 合計 and 平均 lines, for pipes.
int Show(const Parsed& parsed, std::ostream& out, std::ostream& err) {
  SheetState state;
  // The command's syntax asks for exactly one operand, so operands[0] exists. LoadSheet has
  // already put the reason on err when it gives false.
  if (!LoadSheet(parsed.operands[0], state, err)) return 1;
  const RowTable& rows = state.rows;
  // Slots count from 1, and the slot number is also the first thing printed on the line.
  for (int k = 1; k <= rows.Count(); ++k) {
    const RowRecord& r = rows.Slot(k);
    out << k;
    // The fields in the order of a CSV file's columns; a text shown safe for a terminal.
    for (const FieldDef* column : FieldsBy(&FieldDef::csvColumn)) {
      out << '\t';
      if (column->IsNumber()) {
        // The column holds a pointer to a member, and -> binds before .*, so this reads the field
        // of r that the column names.
        out << ToUtf8(NumberText(r.*column->number));
      } else {
        out << ShownText(r.*column->text);
      }
    }
    out << '\n';
  }
  if (parsed.Has("--rows-only")) return 0;
  out << "合計\t" << ToUtf8(TotalText(rows)) << '\n';
  out << "平均\t" << ToUtf8(AverageText(rows)) << '\n';
  return 0;
}

int Check(const Parsed& parsed, std::ostream& out, std::ostream& err) {
  SheetState state;
  // Goes through the same loading as show, so "ok" means that the file was read and parsed to its
  // end.
  if (!LoadSheet(parsed.operands[0], state, err)) return 1;
  out << "ok: " << state.rows.Count() << " rows\n";
  return 0;
}

int Calc(const Parsed& parsed, std::ostream& out, std::ostream& err) {
  // The whole expression has to be one word: "calc 1 + 2" has three operands, and ParseArguments
  // refuses it, naming "+".
  CalcResult result = QuickCalc(FromUtf8(parsed.operands[0]));
  if (!result.Ok()) {
    err << ToUtf8(CalcFailureText(result.failure)) << "\n";
    return 1;
  }
  out << ToUtf8(result.text) << "\n";
  return 0;
}

Runner& PdfRunner() {
  // Made at the first call, so the order in which static objects are set up does not matter. Until
  // SetPdfRunner fills it, it is an empty function, which tests as false.
  static Runner run;
  return run;
}

// The one table of zabuki-cli's commands, in the order of its usage. A program without a pdf
// runner (a build without Qt) has no pdf command.
std::vector<Command> Commands() {
  // Built anew on each call, so a pdf runner set in between is seen. The two numbers that end a
  // syntax are the fewest and the most operands.
  std::vector<Command> all = {
      {{"show",
        "show [--rows-only] FILE  rows, total and average of a sheet file; a tab or another\n"
        "         control character of a memo as \\t, \\n, \\r or \\xHH",
        {{"--rows-only"}},
        1,
        1},
       &Show},
      {{"check", "check FILE    whether a sheet file reads", {}, 1, 1}, &Check},
      {{"calc", "calc EXPR     one operation of the quick calculator", {}, 1, 1}, &Calc},
      {kCsvSyntax, &Csv},
      {kFromCsvSyntax, &FromCsv},
  };
  if (PdfRunner()) all.push_back({kPdfSyntax, PdfRunner()});
  return all;
}

void PrintAllUsages(std::ostream& to) {
  bool first = true;
  for (const Command& command : Commands()) {
    // The later lines start with seven blanks, the width of "usage: ", so that the commands line
    // up.
    to << (first ? "usage: zabuki-cli " : "       zabuki-cli ") << command.syntax.usage << "\n";
    first = false;
  }
  to << "       zabuki-cli COMMAND --help | --help | --version\n"
        "A file may be - for standard input or output; -- ends the options.\n"
        "Limits: a memo 1 MiB, a sheet file 64 MiB and 301 rows, a CSV 64 MiB.\n";
}

int Usage(std::string_view message, std::ostream& err) {
  // The message is empty when no command was given at all; then the usage alone is the answer.
  if (!message.empty()) err << "zabuki-cli: " << message << "\n";
  PrintAllUsages(err);
  return 2;
}

}  // namespace

std::string FileReason(const std::string& path, std::u16string_view reason) {
  // "-" is shown as standard input, never as output: WriteOutput and SameFile come here only after
  // they have ruled "-" out.
  return (path == kStandardStream ? std::string("標準入力") : path) + ": " + ToUtf8(reason) + "\n";
}

std::optional<std::u16string> ReadInput(const std::string& path,
                                        const std::function<bool(std::string_view)>& sink) {
  if (path == kStandardStream) return fileaccess::ReadStandardInput(sink);
  // The path is UTF-8, which u8path states; on Windows a plain path constructor would read the
  // bytes in the system's code page.
  return fileaccess::ReadInPieces(std::filesystem::u8path(path), sink, fileaccess::Accept::Streams);
}

bool WriteOutput(const std::string& path, std::span<const std::string_view> pieces,
                 std::ostream& out, std::ostream& err) {
  if (path == kStandardStream) {
    // zabuki-cli puts its standard output in binary mode at start, so CR LF reaches a Windows
    // pipe as it is; a failed write is reported when the output is closed.
    for (const std::string_view piece : pieces) out.write(piece.data(), std::ssize(piece));
    return true;
  }
  // The optional holds the reason for a failure, so having a value is the bad case, as with
  // ReadInput.
  if (auto failure = fileaccess::ReplaceAtomically(std::filesystem::u8path(path), pieces)) {
    err << FileReason(path, *failure);
    return false;
  }
  return true;
}

bool LoadSheet(const std::string& path, SheetState& state, std::ostream& err) {
  SheetFileParser parser;
  std::optional<std::u16string> failure;
  try {
    failure = ReadInput(path, [&parser](std::string_view piece) { return parser.Feed(piece); });
  } catch (const std::bad_alloc&) {
    // Caught here so that the message names the file; further out, Guarded would report only that
    // memory ran out.
    failure = reasons::OutOfMemoryReading();
  }
  ReadResult read;
  // Finish runs only when the bytes could be read. A reading failure is reported from failure, a
  // refusal by the parser from read.reason.
  if (!failure) read = parser.Finish();
  if (failure || !read.Ok()) {
    err << FileReason(path, failure ? *failure : read.reason);
    return false;
  }
  // The state is changed only here, after both checks, so a refused file leaves it as it was.
  ApplySheetFile(state, std::move(read.content));
  return true;
}

bool SameFile(const std::string& in, const std::string& out, std::ostream& err) {
  if (in == kStandardStream || out == kStandardStream) return false;
  std::error_code error;
  // The overload with an error code does not throw, so an output file that does not exist yet
  // simply counts as a different one.
  if (!std::filesystem::equivalent(std::filesystem::u8path(in), std::filesystem::u8path(out),
                                   error)) {
    return false;
  }
  err << FileReason(out, u"読込むファイルと同じファイルには書き出せません。");
  return true;
}

void SetPdfRunner(Runner run) { PdfRunner() = std::move(run); }

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // No words at all is wrong usage: the text goes on err with code 2, where --help puts it on out
  // with 0.
  if (args.empty()) return Usage("", err);
  const std::string& name = args[0];
  // Only a lone --help is answered here. "show --help" is left to ParseArguments, and "--help
  // show" falls through to the lookup below, which finds no such command.
  if (args.size() == 1 && (name == "--help" || name == "-h")) {
    PrintAllUsages(out);
    return 0;
  }
  if (args.size() == 1 && name == "--version") {
    out << "zabuki-cli " << ZABUKI_VERSION << "\n" << texts::kLicenceLines;
    return 0;
  }
  // Kept in a local because the iterator points into it until the runner is called; two separate
  // calls of Commands would give iterators of different vectors.
  const std::vector<Command> commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& c) { return c.syntax.name == name; });
  if (command == commands.end()) {
    // "--version x" is told that nothing may follow it, while a lone "--foo" is told that there is
    // no such command.
    return Usage(name.starts_with("-") && args.size() > 1
                     ? "「" + name + "」の後には何も付けられません。"
                     : "「" + name + "」というコマンドはありません。",
                 err);
  }
  Parsed parsed;
  // ParseArguments has already printed what Help and Wrong need, so only the exit code is chosen
  // here.
  switch (ParseArguments(command->syntax, {args.begin() + 1, args.end()}, parsed, out, err)) {
    case Parse::Help:
      return 0;
    case Parse::Wrong:
      return 2;
    case Parse::Run:
      break;
  }
  // Reached only with an operand count the syntax allows; the runners rely on this when they index
  // operands unchecked.
  return command->run(parsed, out, err);
}

}  // namespace zabuki::cli
