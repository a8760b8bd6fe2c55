// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/CsvCommands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/SheetCsv.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/FileAccess.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::cli {
namespace {

// Two commands carry rows between a sheet file and a CSV. Both split their options the same way,
// refuse to write over their own input and leave the CSV text itself to sheetcsv. Csv loads the
// sheet, formats it whole and then writes it; FromCsv feeds the CSV piece by piece and writes the
// sheet only once the importer has taken all of it, so a refused CSV leaves the target untouched.
// A wrong command line ends with 2, a failure after that with 1, each with a message on err.
constexpr const char* kCsvUsage =
    "csv [--bom] [--cp932] [--raw] FILE.123 [OUT.csv]  the rows as CSV (UTF-8; to stdout "
    "without OUT;\n"
    "         a memo that a spreadsheet would take for a formula gets a ' in front, but not "
    "under --raw)";
constexpr const char* kFromCsvUsage =
    "from-csv [--cp932] [--header | --no-header] [--raw] [--geometry T,L,H,W] IN.csv OUT.123\n"
    "         a sheet file from a CSV; its first line is skipped under --header, taken as a "
    "row\n"
    "         under --no-header, and without either skipped only when it is ﾒﾓ1,ﾒﾓ2,数値";

// The window of a new sheet file: the design size (outer, in twips) centred on a 1280 x 1024
// screen at 15 twips a pixel.
constexpr float kDesignOuterWidth = 6180, kDesignOuterHeight = 6765;
constexpr float kScreenWidth = 1280 * 15, kScreenHeight = 1024 * 15;
// The members stand in the order Top, Left, Height, Width, so the vertical measure comes first:
// top (15360 - 6765) / 2 = 4297.5, left (19200 - 6180) / 2 = 6510.
constexpr WindowGeometry kCentredGeometry{(kScreenHeight - kDesignOuterHeight) / 2,
                                          (kScreenWidth - kDesignOuterWidth) / 2,
                                          kDesignOuterHeight, kDesignOuterWidth};

// Bits to be joined with |. An option whose bit a command leaves out falls through to the "--"
// branch of Split and is refused, as --header is under csv.
enum Takes { kBom = 1, kGeometry = 2, kHeader = 4 };

// When ok is false the other members may be half filled, so a command checks it before using them.
struct Arguments {
  std::vector<std::string> files;
  bool bom = false, cp932 = false, raw = false;
  sheetcsv::Header header = sheetcsv::Header::Own;
  bool headerGiven = false;
  std::optional<std::string> geometry;
  bool ok = true;
};

// Options may stand anywhere; takes says which besides --cp932 and --raw a command admits.
Arguments Split(const std::vector<std::string>& args, int takes) {
  Arguments a;
  // Starts at 1 because args[0] is the command's own name.
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--cp932") {
      a.cp932 = true;
    } else if (arg == "--raw") {
      a.raw = true;
    } else if ((takes & kBom) && arg == "--bom") {
      a.bom = true;
    } else if ((takes & kHeader) && (arg == "--header" || arg == "--no-header")) {
      // Both at once cannot be meant.
      if (a.headerGiven) a.ok = false;
      a.headerGiven = true;
      a.header = arg == "--header" ? sheetcsv::Header::Always : sheetcsv::Header::Never;
    } else if ((takes & kGeometry) && arg == "--geometry" && k + 1 < args.size()) {
      // Takes the next argument as it stands, even one that begins with "--"; given twice, the
      // last one counts. With nothing after it, --geometry fails the size test above and is
      // refused as an unknown option.
      a.geometry = args[++k];
    } else if (arg.starts_with("--")) {
      a.ok = false;
    } else {
      a.files.push_back(arg);
    }
  }
  return a;
}

// Writing over the file being read would lose it; the reason goes on err.
bool SameFile(const std::string& in, const std::string& out, std::ostream& err) {
  // Compares the files themselves, not the spelling, so a.csv and ./a.csv are the same. The
  // error_code form gives false instead of throwing when OUT does not exist yet, which is the
  // usual case.
  std::error_code error;
  if (!std::filesystem::equivalent(std::filesystem::u8path(in), std::filesystem::u8path(out),
                                   error)) {
    return false;
  }
  err << FileReason(out, u"読込むファイルと同じファイルには書き出せません。");
  return true;
}

int Usage(std::ostream& err, const char* usageLine) {
  err << "usage: zabuki-cli " << usageLine << "\n";
  return 2;
}

// Top, Left, Height and Width in twips, as a sheet file stores them.
std::optional<WindowGeometry> ParseGeometry(const std::string& text) {
  std::vector<float> measures;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // A count of npos makes substr take the rest of the text, which is how the last measure is
    // read.
    const std::optional<float> measure = CoerceNumber(
        FromUtf8(text.substr(from, comma == std::string::npos ? comma : comma - from)));
    if (!measure) return std::nullopt;
    measures.push_back(*measure);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Counted only after each piece has read as a number: "100,200,6765,6180" passes, "100,200,6765"
  // does not.
  if (measures.size() != 4) return std::nullopt;
  return WindowGeometry{measures[0], measures[1], measures[2], measures[3]};
}

int Csv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Split(args, kBom);
  // --bom with --cp932 is refused here, since Format would drop the mark without a word.
  if (!a.ok || a.files.empty() || a.files.size() > 2 || (a.bom && a.cp932)) {
    return Usage(err, kCsvUsage);
  }
  if (a.files.size() == 2 && SameFile(a.files[0], a.files[1], err)) return 1;
  SheetState state;
  if (!LoadSheet(a.files[0], state, err)) return 1;
  const std::string text = sheetcsv::Format(
      state.rows, {a.cp932 ? sheetcsv::Encoding::Cp932 : sheetcsv::Encoding::Utf8, a.bom, a.raw});
  if (a.files.size() == 1) {
    // zabuki-cli puts its standard output in binary mode at start, so the CSV's CR LF reaches a
    // Windows pipe as it is.
    out << text;
    return 0;
  }
  if (auto failure = fileaccess::ReplaceAtomically(std::filesystem::u8path(a.files[1]), text)) {
    err << FileReason(a.files[1], *failure);
    return 1;
  }
  return 0;
}

int FromCsv(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  // Without kBom, so from-csv refuses --bom; a mark in the CSV is found by the importer itself.
  const Arguments a = Split(args, kGeometry | kHeader);
  if (!a.ok || a.files.size() != 2) return Usage(err, kFromCsvUsage);
  WindowGeometry geometry = kCentredGeometry;
  if (a.geometry) {
    const std::optional<WindowGeometry> given = ParseGeometry(*a.geometry);
    if (!given) {
      err << "--geometry " << *a.geometry << ": four numbers in twips, T,L,H,W\n";
      return 2;
    }
    geometry = *given;
  }
  const std::string& in = a.files[0];
  const std::string& target = a.files[1];
  if (SameFile(in, target, err)) return 1;
  // Read as it comes: a refused line or the size limit stops the reading there.
  sheetcsv::Importer importer(
      {a.cp932 ? sheetcsv::Encoding::Cp932 : sheetcsv::Encoding::Utf8, a.header, a.raw});
  if (auto failure = fileaccess::ReadInPieces(
          std::filesystem::u8path(in),
          [&importer](std::string_view piece) { return importer.Feed(piece); })) {
    err << FileReason(in, *failure);
    return 1;
  }
  // Needed even after Feed has returned false: a failure from ReadInPieces tells of the reading,
  // while the importer's refusal comes out only here.
  sheetcsv::ImportResult imported = importer.Finish();
  if (!imported.Ok()) {
    err << FileReason(in, imported.reason);
    return 1;
  }
  // Has to come before the rows are moved into the table below.
  const std::u16string oneWay = sheetcsv::OneWayCharacters(imported.rows);
  RowTable rows;
  rows.ReplaceRows(std::move(imported.rows));
  const WriteResult written = WriteSheetFile(std::filesystem::u8path(target), geometry, {}, rows);
  if (!written.ok) {
    err << FileReason(target, written.reason);
    return 1;
  }
  // A notice, not a failure: the file is already written and the exit code stays 0.
  if (!oneWay.empty()) {
    err << FileReason(target,
                      u"次の文字はShift_JISでは別の文字と同じバイトになるため、読込むと"
                      u"右の文字になります：" +
                          oneWay);
  }
  return 0;
}

}  // namespace

void RegisterCsvCommands() {
  RegisterCommand("csv", kCsvUsage, &Csv);
  RegisterCommand("from-csv", kFromCsvUsage, &FromCsv);
}

}  // namespace zabuki::cli
