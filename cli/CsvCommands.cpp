// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/CsvCommands.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CliCommands.h"
#include "cli/SheetCsv.h"
#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::cli {

const Syntax kCsvSyntax{
    "csv",
    "csv [--bom] [--cp932] [--raw] FILE.123 [OUT.csv]  the rows as CSV, UTF-8 (to\n"
    "         standard output without OUT); a memo that a spreadsheet would take for a\n"
    "         formula gets a ' in front, but not under --raw; what a CSV cannot hold\n"
    "         (the sheet memo, reserved texts) is named on standard error",
    {{"--bom"}, {"--cp932"}, {"--raw"}},
    1,
    2};

const Syntax kFromCsvSyntax{
    "from-csv",
    "from-csv [OPTIONS] IN.csv OUT.123 | --check IN.csv  a sheet file from a CSV\n"
    "           --cp932            the CSV is code page 932 (Shift_JIS); refused when its bytes\n"
    "                              read as UTF-8 too, unless --force\n"
    "           --separator=, | tab | ;   else the one that splits line 1 into three fields\n"
    "           --header | --no-header   line 1 skipped, or taken as a row; without either it\n"
    "                              is skipped only when it is ﾒﾓ1,ﾒﾓ2,数値\n"
    "           --raw              memos as they are, no apostrophe taken off\n"
    "           --memo TEXT        the sheet memo\n"
    "           --like SHEET.123   the sheet memo, the reserved texts and the window from a sheet\n"
    "           --geometry T,L,H,W the window in twips\n"
    "           --check            only whether the CSV would make a sheet file: \"ok: N rows\"",
    {{"--cp932"},
     {"--force"},
     {"--separator", true},
     {"--header"},
     {"--no-header"},
     {"--raw"},
     {"--memo", true},
     {"--like", true},
     {"--geometry", true},
     {"--check"}},
    1,
    2};

namespace {

// The window of a new sheet file: the design size (outer, in twips) centred on a 1280 x 1024
// screen at 15 twips a pixel.
constexpr float kDesignOuterWidth = 6180, kDesignOuterHeight = 6765;
constexpr float kScreenWidth = 1280 * 15, kScreenHeight = 1024 * 15;
// The members stand in the order Top, Left, Height, Width, so the vertical measure comes first:
// top (15360 - 6765) / 2 = 4297.5, left (19200 - 6180) / 2 = 6510.
constexpr WindowGeometry kCentredGeometry{(kScreenHeight - kDesignOuterHeight) / 2,
                                          (kScreenWidth - kDesignOuterWidth) / 2,
                                          kDesignOuterHeight, kDesignOuterWidth};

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

// The window a sheet file keeps, or nothing when a measure does not read (the window would
// start centred).
std::optional<WindowGeometry> GeometryOf(const WindowGeometryText& text) {
  std::array<float, 4> measures{};
  const std::u16string* texts[] = {&text.top, &text.left, &text.height, &text.width};
  for (std::size_t k = 0; k < measures.size(); ++k) {
    const std::optional<float> measure = CoerceNumber(*texts[k]);
    if (!measure) return std::nullopt;
    measures[k] = *measure;
  }
  return WindowGeometry{measures[0], measures[1], measures[2], measures[3]};
}

// What the CSV of this sheet leaves behind, for standard error; empty when nothing.
std::u16string LeftOut(const SheetState& state) {
  int withReserved = 0;
  for (int k = 1; k <= state.rows.Count(); ++k)
    for (const std::u16string& text : state.rows.Slot(k).reserved)
      if (!text.empty()) {
        ++withReserved;
        break;
      }
  std::u16string parts;
  if (!state.sheetMemo.empty()) parts = u"シートのメモ「" + state.sheetMemo + u"」";
  if (withReserved > 0) {
    if (!parts.empty()) parts += u"と";
    parts += u"予備の欄（" + Decimal(withReserved) + u"件）";
  }
  return parts;
}

struct Frame {
  std::u16string sheetMemo;
  WindowGeometry geometry = kCentredGeometry;
  SheetState like;
};

// The frame the options give, or the exit code of a refusal.
std::variant<Frame, int> FrameOf(const Parsed& a, std::ostream& err) {
  Frame frame;
  if (a.Has("--like")) {
    if (a.Value("--like") == kStandardStream && a.operands[0] == kStandardStream)
      return WrongUsage(kFromCsvSyntax, "標準入力（-）はCSVと --like の両方には使えません。", err);
    if (!LoadSheet(a.Value("--like"), frame.like, err)) return 1;
    frame.sheetMemo = frame.like.sheetMemo;
    frame.geometry = GeometryOf(frame.like.geometry).value_or(kCentredGeometry);
  }
  if (a.Has("--memo")) frame.sheetMemo = FromUtf8(a.Value("--memo"));
  if (a.Has("--geometry")) {
    const std::optional<WindowGeometry> given = ParseGeometry(a.Value("--geometry"));
    if (!given)
      return WrongUsage(
          kFromCsvSyntax,
          "--geometry " + a.Value("--geometry") + ": T,L,H,W の4つの数（twip）にして下さい。", err);
    frame.geometry = *given;
  }
  return frame;
}

}  // namespace

int Csv(const Parsed& a, std::ostream& out, std::ostream& err) {
  if (a.Has("--bom") && a.Has("--cp932"))
    return WrongUsage(kCsvSyntax, "「--bom」と「--cp932」は一緒に使えません。", err);
  const std::string& in = a.operands[0];
  const std::string target = a.operands.size() == 2 ? a.operands[1] : std::string(kStandardStream);
  if (SameFile(in, target, err)) return 1;
  SheetState state;
  if (!LoadSheet(in, state, err)) return 1;
  const sheetcsv::FormatOptions options{
      a.Has("--cp932") ? sheetcsv::Encoding::Cp932 : sheetcsv::Encoding::Utf8, a.Has("--bom"),
      a.Has("--raw")};
  // Line by line: to standard output as they are made, to a file in one replace at the end.
  std::vector<std::string> lines;
  sheetcsv::FormatEach(state.rows, options, [&](std::string&& line) {
    if (target == kStandardStream) {
      out.write(line.data(), std::ssize(line));
    } else {
      lines.push_back(std::move(line));
    }
  });
  if (target != kStandardStream &&
      !WriteOutput(target, std::vector<std::string_view>(lines.begin(), lines.end()), out, err))
    return 1;
  if (const std::u16string left = LeftOut(state); !left.empty()) {
    const std::u16string like = in == kStandardStream ? u"SHEET.123" : FromUtf8(in);
    err << FileReason(
        in, left + u"はCSVに入りません。from-csv に --like " + like + u" を付けると戻ります。");
  }
  return 0;
}

// What from-csv puts around the rows: the sheet memo, the window and the reserved texts.
int FromCsv(const Parsed& a, std::ostream& out, std::ostream& err) {
  const bool check = a.Has("--check");
  if (check && a.operands.size() == 2)
    return WrongUsage(
        kFromCsvSyntax,
        "「--check」では書き出すファイル（「" + a.operands[1] + "」）を指定しません。", err);
  if (!check && a.operands.size() == 1)
    return WrongUsage(kFromCsvSyntax, "書き出すシートのファイルの指定がありません。", err);
  if (a.Has("--header") && a.Has("--no-header"))
    return WrongUsage(kFromCsvSyntax, "「--header」と「--no-header」は一緒に使えません。", err);
  sheetcsv::ImportOptions options{
      .encoding = a.Has("--cp932") ? sheetcsv::Encoding::Cp932 : sheetcsv::Encoding::Utf8,
      .header = a.Has("--header")      ? sheetcsv::Header::Always
                : a.Has("--no-header") ? sheetcsv::Header::Never
                                       : sheetcsv::Header::Own,
      .raw = a.Has("--raw"),
      .force = a.Has("--force")};
  if (a.Has("--separator")) {
    const std::optional<char> separator = sheetcsv::SeparatorNamed(a.Value("--separator"));
    if (!separator)
      return WrongUsage(
          kFromCsvSyntax,
          "--separator " + a.Value("--separator") + ": 「,」「tab」「;」のどれかにして下さい。",
          err);
    options.separator = *separator;
  }
  std::variant<Frame, int> framed = FrameOf(a, err);
  if (const int* code = std::get_if<int>(&framed)) return *code;
  const Frame& frame = std::get<Frame>(framed);

  const std::string& in = a.operands[0];
  const std::string target = check ? std::string() : a.operands[1];
  if (!check && SameFile(in, target, err)) return 1;
  // Each row goes into the sheet file's bytes as it is read: neither the CSV nor its rows as
  // text are ever held whole.
  SheetFileWriter writer;
  // Only a memo given with --memo can be refused here: one from --like came from a sheet file.
  if (!writer.Begin(frame.geometry, frame.sheetMemo))
    return WrongUsage(kFromCsvSyntax, "--memo: " + ToUtf8(writer.Reason()), err);
  sheetcsv::OneWayList oneWay;
  const RowTable& like = frame.like.rows;
  auto take = [&](RowRecord&& row, int line) -> std::u16string {
    const int k = writer.Rows() + 1;
    if (k <= like.Count()) row.reserved = like.Slot(k).reserved;
    oneWay.Add(row);
    if (writer.AddRow(row)) return {};
    // The CSV's own checks come first; what is left is the size of the whole sheet file.
    return u"ファイルの" + Decimal(line) + u"行目まで読んだところで、" + writer.Reason();
  };
  sheetcsv::Importer importer(options, take);
  if (auto failure = ReadInput(in, [&](std::string_view piece) { return importer.Feed(piece); })) {
    err << FileReason(in, *failure);
    return 1;
  }
  const sheetcsv::ImportResult imported = importer.Finish();
  if (!imported.Ok()) {
    err << FileReason(in, imported.reason);
    return 1;
  }
  if (check) {
    out << "ok: " << imported.count << " rows\n";
  } else if (!WriteOutput(target, writer.Pieces(), out, err)) {
    return 1;
  }
  if (!oneWay.Text().empty()) {
    err << FileReason(check || target == kStandardStream ? in : target,
                      u"次の文字はShift_JISでは別の文字と同じバイトになるため、読込むと"
                      u"右の文字になります：" +
                          oneWay.Text());
  }
  return 0;
}

}  // namespace zabuki::cli
