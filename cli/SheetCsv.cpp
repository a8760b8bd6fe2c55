// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/SheetCsv.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "cli/Csv.h"
#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::sheetcsv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The row fields as a CSV file's columns, left to right.
constexpr auto kColumns = FieldsBy(&FieldDef::csvColumn);

using reasons::FileLine;

// The one a field of a record stands for, by its place from 0.
std::u16string ColumnName(std::size_t field) {
  return field < kColumns.size() ? std::u16string(kColumns[field]->header) : std::u16string(u"欄");
}

// What a refusal of a record's field count asks for: "ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"
std::u16string WantedColumns() {
  std::u16string wanted;
  for (const FieldDef* column : kColumns) {
    if (!wanted.empty()) wanted += u"、";
    wanted += column->header;
  }
  return wanted + u"の" + Decimal(kRowFieldCount) + u"個にして下さい。";
}

std::u16string SeparatorText(char separator) {
  if (separator == '\t') return u"タブ";
  return separator == ';' ? u"「;」" : u"「,」";
}

// A line that is not ours but may be a header, refused with the way to say so.
constexpr std::u16string_view kHeaderHint = u"1行目が見出しなら --header を付けて下さい。";

std::u16string TooLong(int line, std::u16string_view column) {
  return FileLine(line) + u"の" + std::u16string(column) + u"が長すぎます（1項目は" +
         Decimal(static_cast<long long>(kMaxLineBytes)) + u"バイトまでです）。";
}

// The reader's fault; hint adds the header hint to a refusal of line 1.
std::u16string FaultText(const csv::Reader& reader, bool hint) {
  const int line = reader.faultLine();
  switch (reader.fault()) {
    case csv::Fault::QuoteInUnquotedField:
      return FileLine(line) + u"で、引用符（\"）で始まらない欄の中に引用符があります。";
    case csv::Fault::TextAfterClosingQuote:
      return FileLine(line) + u"で、閉じた引用符（\"）の後に" + SeparatorText(reader.separator()) +
             u"でも改行でもない文字があります。";
    case csv::Fault::UnclosedQuote:
      return FileLine(line) + u"で始まる引用符（\"）が閉じられないまま、ファイルが終わっています。";
    case csv::Fault::LoneCarriageReturn:
      return reasons::LoneCarriageReturn(line);
    case csv::Fault::TooManyFields:
      return FileLine(line) + u"の欄が" + Decimal(kRowFieldCount + 1) +
             u"個以上あります（区切りは" + SeparatorText(reader.separator()) + u"）。" +
             WantedColumns() + std::u16string(hint && line == 1 ? kHeaderHint : u"");
    case csv::Fault::FieldTooLong:
      return TooLong(line, ColumnName(reader.faultField()));
    case csv::Fault::None:
      break;
  }
  return {};
}

// Nothing when the bytes do not fit the encoding. In UTF-8 a lone byte 82 would turn back into EF
// BF BD, and the difference gives it away.
std::optional<std::u16string> Decode(const std::string& field, Encoding encoding) {
  if (encoding == Encoding::Cp932) return cp932::Decode(field);
  std::u16string text = FromUtf8(field);
  // Invalid bytes would have become U+FFFD, which does not turn back into the same bytes.
  if (ToUtf8(text) != field) return std::nullopt;
  return text;
}

// Why a memo cannot go into a sheet file, or nothing. A sheet file's line holds any character
// of the code page but CR and LF; of the other control characters only the tab belongs in a
// memo, and the rest (ESC, BEL, NUL, …) would reach a terminal that shows the sheet.
std::u16string MemoFault(std::u16string_view memo, int line, std::u16string_view column) {
  const std::u16string name = FileLine(line) + u"の" + std::u16string(column);
  if (memo.find_first_of(u"\r\n") != std::u16string_view::npos) {
    return reasons::HoldsLineBreak(name);
  }
  for (const char16_t c : memo) {
    if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F)) {
      std::u16string code;
      constexpr char16_t kHex[] = u"0123456789ABCDEF";
      for (int shift = 12; shift >= 0; shift -= 4) code += kHex[(c >> shift) & 0xF];
      return name + u"に制御文字（U+" + code +
             u"）があります。シートのファイルのメモに入れられる制御文字はタブだけです。";
    }
  }
  std::size_t failedAt = 0;
  const std::optional<std::string> bytes = cp932::Encode(memo, &failedAt);
  if (!bytes) return reasons::CannotEncode(name, ReadCodePoint(memo, failedAt).codePoint);
  if (bytes->size() > kMaxLineBytes) return TooLong(line, column);
  return {};
}

// The bytes as UTF-8, when they are valid UTF-8.
std::optional<std::u16string> AlsoUtf8(const std::string& field) {
  std::u16string text = FromUtf8(field);
  if (ToUtf8(text) != field) return std::nullopt;
  return text;
}

// The start of a text, for a message.
std::u16string Sample(std::u16string_view text) {
  constexpr std::size_t kShown = 20;
  return text.size() <= kShown ? std::u16string(text)
                               : std::u16string(text.substr(0, kShown)) + u"…";
}

// How many fields line 1 (up to its first line feed outside quotes) has with this separator.
std::size_t FieldsOfFirstLine(std::string_view bytes, char separator) {
  std::size_t fields = 1;
  bool quoted = false;
  for (const char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    if (c == separator) ++fields;
  }
  return fields;
}

// The separator that splits line 1 into three fields; else the one that splits it most (a
// comma when none splits it at all), so that the refusal counts the fields a reader expects.
char ChooseSeparator(std::string_view firstLine) {
  constexpr char kSeparators[] = {',', '\t', ';'};
  char best = ',';
  std::size_t most = 1;
  for (const char separator : kSeparators) {
    const std::size_t fields = FieldsOfFirstLine(firstLine, separator);
    if (fields == kColumns.size()) return separator;
    if (fields > most) {
      most = fields;
      best = separator;
    }
  }
  return best;
}

// Whether line 1 ends within these next bytes of it (a line feed outside quotes); quoted
// carries the state from one piece to the next.
bool HoldsFirstLineEnd(std::string_view bytes, bool& quoted) {
  for (const char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\n') return true;
  }
  return false;
}

// A field of a CSV becomes a text of at most kMaxLineBytes in code page 932, which takes at
// least a byte for every three of UTF-8.
constexpr std::size_t kMaxFieldBytes = 3 * kMaxLineBytes;
// Line 1 is looked at this far for its separator; a longer one is read with the separator its
// start shows, so that holding it never costs more than a field may.
constexpr std::size_t kFirstLineLookBytes = kMaxFieldBytes;

bool IsFormulaStart(char16_t c) {
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

}  // namespace

bool NeedsFormulaGuard(std::u16string_view memo) {
  // Apostrophes are skipped so that the guard can be undone. The memo '=1 goes out as ''=1 and
  // comes back as '=1; left unguarded, it would lose its own apostrophe on import. 'abc needs none
  // and stays as it is in both directions.
  std::size_t k = 0;
  while (k < memo.size() && memo[k] == u'\'') ++k;
  return k < memo.size() && IsFormulaStart(memo[k]);
}

void FormatEach(const RowTable& rows, const FormatOptions& options,
                const std::function<void(std::string&& line)>& take) {
  auto encode = [&options](std::u16string_view text) {
    // Every text of a sheet came from or goes to code page 932, so it always converts.
    return options.encoding == Encoding::Cp932 ? cp932::Encode(text).value_or(std::string())
                                               : ToUtf8(text);
  };
  // A text that a spreadsheet would take for a formula gets a quote in front; a number stands
  // as its NumberText.
  auto field = [&](const RowRecord& row, const FieldDef& def) {
    if (def.IsNumber()) return encode(NumberText(row.*def.number));
    const std::u16string& text = row.*def.text;
    return encode(!options.raw && NeedsFormulaGuard(text) ? u"'" + text : text);
  };
  std::string head =
      options.bom && options.encoding == Encoding::Utf8 ? std::string(kBom) : std::string();
  std::vector<std::string> fields;
  for (const FieldDef* column : kColumns) fields.push_back(encode(column->header));
  head += csv::Line(fields);
  take(std::move(head));
  for (int k = 1; k <= rows.Count(); ++k) {
    fields.clear();
    for (const FieldDef* column : kColumns) fields.push_back(field(rows.Slot(k), *column));
    take(csv::Line(fields));
  }
}

std::string Format(const RowTable& rows, const FormatOptions& options) {
  std::string out;
  FormatEach(rows, options, [&out](std::string&& line) { out += line; });
  return out;
}

std::optional<char> SeparatorNamed(std::string_view name) {
  if (name == ",") return ',';
  if (name == ";") return ';';
  if (name == "tab" || name == "\t") return '\t';
  return std::nullopt;
}

std::optional<double> SpreadsheetNumber(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0.0;
  // Japanese books write amounts as "1,234円", and a negative one as "△1,234" or "▲1,234".
  if (text.ends_with(u'円')) {
    text.remove_suffix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
  }
  // Full-width forms as their ASCII twins; every yen sign as U+00A5 (a Shift_JIS file's yen
  // sign reads as a backslash).
  std::u16string folded;
  for (char16_t c : text) {
    if (c >= u'０' && c <= u'９') c = static_cast<char16_t>(u'0' + (c - u'０'));
    if (c == u'＋') c = u'+';
    if (c == u'－' || c == u'\u2212') c = u'-';
    if (c == u'．') c = u'.';
    if (c == u'，') c = u',';
    if (c == u'￥' || c == u'\\') c = u'¥';
    if ((c == u'△' || c == u'▲') && folded.empty()) c = u'-';
    folded += c;
  }
  std::size_t i = 0;
  std::u16string number;  // sign, digits, point, exponent: what ValueParse reads
  auto at = [&](char16_t c) { return i < folded.size() && folded[i] == c; };
  auto digit = [&] { return i < folded.size() && folded[i] >= u'0' && folded[i] <= u'9'; };
  auto sign = [&] {
    if (!at(u'+') && !at(u'-')) return false;
    number += folded[i++];
    return true;
  };
  auto digits = [&] {
    std::size_t n = 0;
    for (; digit(); ++n) number += folded[i++];
    return n;
  };
  const bool signFirst = sign();
  if (at(u'¥')) {
    ++i;
    if (!signFirst) sign();
  }
  std::size_t mantissa = digits();
  if (at(u',')) {
    // Grouped by thousands: one to three digits, then groups of exactly three.
    if (mantissa == 0 || mantissa > 3) return std::nullopt;
    while (at(u',')) {
      ++i;
      if (digits() != 3) return std::nullopt;
    }
    if (digit()) return std::nullopt;
  }
  if (at(u'.')) {
    number += folded[i++];
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (at(u'e') || at(u'E')) {
    number += folded[i++];
    sign();
    if (digits() == 0) return std::nullopt;
  }
  if (i != folded.size()) return std::nullopt;
  return ValueParse(number);
}

void OneWayList::Add(const RowRecord& row) {
  for (const FieldDef& def : kRowFields) {
    if (def.IsNumber()) continue;
    for (const char16_t c : row.*def.text) {
      if (ReadBackAs(c) == c || seen_.find(c) != std::u16string::npos) continue;
      seen_ += c;
      if (!listed_.empty()) listed_ += u"、";
      listed_ += c;
      listed_ += u" → ";
      listed_ += ReadBackAs(c);
    }
  }
}

std::u16string OneWayCharacters(const std::vector<RowRecord>& rows) {
  OneWayList list;
  for (const RowRecord& row : rows) list.Add(row);
  return list.Text();
}

struct Importer::State {
  enum class Source { Unknown, Utf8, Cp932, Utf16Le, Utf16Be };

  State(const ImportOptions& o, RowSink s) : options(o), sink(std::move(s)) {}

  // Keeps the first reason and returns false, so a caller can return it directly. An empty reason
  // means not refused, so why must hold text.
  bool Refuse(std::u16string why) {
    if (reason.empty()) reason = std::move(why);
    return false;
  }
  bool Refused() const { return !reason.empty(); }

  bool TakeRecord(csv::Record&& record);
  bool TakeRow(std::array<std::u16string, kRowFieldCount>& texts, int line, bool hint);
  void NoteUtf8Look(const std::string& field, int line);
  bool Detect();
  bool Transcode(std::string_view bytes);
  bool Pass(std::string_view bytes);
  bool ToReader(std::string_view bytes);
  bool StartReader();
  bool FeedReader(std::string_view bytes);
  bool ReaderFault();
  bool End();

  ImportOptions options;
  RowSink sink;
  std::u16string reason;
  std::vector<RowRecord> rows;
  int count = 0;
  std::size_t total = 0;
  Source source = Source::Unknown;
  std::string head;  // the first bytes, until they show the encoding
  // UTF-16: a byte of a unit cut by the end of a piece, a high surrogate waiting for its low
  // half, and the line reached.
  std::string oddByte;
  char16_t high = 0;
  int utf16Line = 1;
  // The bytes up to the end of line 1, which decides the separator, until the reader starts.
  std::string firstLine;
  bool firstLineQuoted = false;
  std::optional<csv::Reader> reader;
  bool first = true;
  int blankLine = 0;  // the first of the blank lines read since the last row, or 0
  // Under code page 932: where a field first read as UTF-8 too, and whether any did not.
  int utf8Line = 0;
  std::u16string utf8Text, cp932Text;
  bool notUtf8 = false;
};

void Importer::State::NoteUtf8Look(const std::string& field, int line) {
  if (notUtf8 || options.force) return;
  if (std::all_of(field.begin(), field.end(), [](char c) { return (c & 0x80) == 0; })) return;
  std::optional<std::u16string> asUtf8 = AlsoUtf8(field);
  if (!asUtf8) {
    notUtf8 = true;
  } else if (utf8Line == 0) {
    utf8Line = line;
    utf8Text = Sample(*asUtf8);
    cp932Text = Sample(cp932::Decode(field).value_or(u""));
  }
}

bool Importer::State::TakeRecord(csv::Record&& record) {
  const int line = record.line;
  const bool firstLineHere = first;
  first = false;
  if (firstLineHere && options.header == Header::Always) return true;
  const bool hint = firstLineHere && options.header == Header::Own;
  // Blank lines: skipped at the end of the file, which many exports leave; refused before a row.
  if (record.fields.size() == 1 && record.fields[0].empty()) {
    if (blankLine == 0) blankLine = line;
    return true;
  }
  if (blankLine != 0) {
    return Refuse(FileLine(blankLine) + u"が空です。空の行を置けるのはファイルの終わりだけです。" +
                  std::u16string(blankLine == 1 ? kHeaderHint : u""));
  }
  if (record.fields.size() != kColumns.size()) {
    return Refuse(FileLine(line) + u"の欄が" + Decimal(static_cast<int>(record.fields.size())) +
                  u"個あります（区切りは" + SeparatorText(reader->separator()) + u"）。" +
                  WantedColumns() + std::u16string(hint ? kHeaderHint : u""));
  }
  const Encoding encoding = source == Source::Cp932 ? Encoding::Cp932 : Encoding::Utf8;
  std::array<std::u16string, kRowFieldCount> texts;  // by CSV column
  for (std::size_t c = 0; c < texts.size(); ++c) {
    std::optional<std::u16string> text = Decode(record.fields[c], encoding);
    if (!text) {
      return Refuse(encoding == Encoding::Cp932
                        ? reasons::NotCodePage932(line) +
                              std::u16string(AlsoUtf8(record.fields[c])
                                                 ? u"UTF-8のファイルなら --cp932 を外して下さい。"
                                                 : u"")
                        : FileLine(line) +
                              u"にUTF-8として読めないバイトがあります。Shift_JISのファイルには "
                              u"--cp932 を付けて下さい。");
    }
    if (source == Source::Cp932) NoteUtf8Look(record.fields[c], line);
    std::string().swap(record.fields[c]);
    texts[c] = std::move(*text);
  }
  bool header = hint;
  for (std::size_t c = 0; c < texts.size(); ++c) header = header && texts[c] == kColumns[c]->header;
  if (header) return true;
  return TakeRow(texts, line, hint);
}

bool Importer::State::TakeRow(std::array<std::u16string, kRowFieldCount>& texts, int line,
                              bool hint) {
  // The texts first, then the numbers: a memo's fault is told before a number's.
  std::u16string fault;
  for (std::size_t c = 0; c < texts.size(); ++c) {
    if (kColumns[c]->IsNumber()) continue;
    std::u16string& text = texts[c];
    if (!options.raw && text.starts_with(u'\'') &&
        NeedsFormulaGuard(std::u16string_view(text).substr(1)))
      text.erase(0, 1);
    if (fault.empty()) fault = MemoFault(text, line, kColumns[c]->header);
  }
  RowRecord row;
  for (std::size_t c = 0; c < texts.size() && fault.empty(); ++c) {
    const FieldDef& column = *kColumns[c];
    if (!column.IsNumber()) {
      row.*column.text = std::move(texts[c]);
    } else if (const std::optional<double> number = SpreadsheetNumber(texts[c])) {
      row.*column.number = *number;
    } else {
      fault = FileLine(line) + u"の" + std::u16string(column.header) + u"「" + Sample(texts[c]) +
              u"」は数値として読めません。" + std::u16string(hint ? kHeaderHint : u"");
    }
  }
  if (fault.empty() && count == RowTable::kCapacity) fault = reasons::TooManyRows(line);
  if (!fault.empty()) return Refuse(std::move(fault));
  ++count;
  if (!sink) {
    rows.push_back(std::move(row));
    return true;
  }
  std::u16string refused = sink(std::move(row), line);
  return refused.empty() || Refuse(std::move(refused));
}

// Takes the byte order mark off the head and decides how the rest reads.
bool Importer::State::Detect() {
  std::string_view bytes = head;
  if (bytes.starts_with(kBom)) {
    if (options.encoding == Encoding::Cp932) {
      return Refuse(
          u"ファイルがUTF-8のBOMで始まっています。UTF-8のファイルには --cp932 "
          u"を付けないで下さい。");
    }
    source = Source::Utf8;
    bytes.remove_prefix(kBom.size());
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    // Neither pair starts a code page 932 text, so the mark decides whatever was asked.
    source = bytes[0] == '\xFF' ? Source::Utf16Le : Source::Utf16Be;
    bytes.remove_prefix(2);
  } else {
    source = options.encoding == Encoding::Cp932 ? Source::Cp932 : Source::Utf8;
  }
  const std::string rest(bytes);
  head.clear();
  return Pass(rest);
}

// The reader's fault as the reason, unless a record was refused first.
bool Importer::State::ReaderFault() {
  if (!Refused()) Refuse(FaultText(*reader, options.header == Header::Own));
  return false;
}

bool Importer::State::FeedReader(std::string_view bytes) {
  return reader->Feed(bytes) || ReaderFault();
}

bool Importer::State::Pass(std::string_view bytes) {
  if (source == Source::Utf16Le || source == Source::Utf16Be) return Transcode(bytes);
  return ToReader(bytes);
}

// Line 1 is held until it ends, which chooses the separator; then everything goes straight on.
bool Importer::State::ToReader(std::string_view bytes) {
  if (reader) return FeedReader(bytes);
  firstLine += bytes;
  if (!HoldsFirstLineEnd(bytes, firstLineQuoted) && firstLine.size() < kFirstLineLookBytes)
    return true;
  return StartReader();
}

bool Importer::State::StartReader() {
  const char separator = options.separator != 0 ? options.separator : ChooseSeparator(firstLine);
  reader.emplace([this](csv::Record&& record) { return TakeRecord(std::move(record)); }, separator,
                 csv::Limits{.fields = kColumns.size(),
                             .fieldBytes = kMaxFieldBytes,
                             .firstRecordFree = options.header == Header::Always});
  std::string held = std::move(firstLine);
  firstLine = std::string();
  return FeedReader(held);
}

bool Importer::State::Transcode(std::string_view bytes) {
  if (bytes.empty()) return true;
  std::string pair = oddByte;
  oddByte.clear();
  auto unit = [&](unsigned char a, unsigned char b) {
    return static_cast<char16_t>(source == Source::Utf16Le ? a | b << 8 : a << 8 | b);
  };
  std::u16string text;
  std::size_t i = 0;
  if (!pair.empty()) {
    text += unit(static_cast<unsigned char>(pair[0]), static_cast<unsigned char>(bytes[0]));
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2)
    text += unit(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
  if (i < bytes.size()) oddByte = bytes.substr(i);
  std::u16string whole;
  for (char16_t c : text) {
    const bool lowHalf = IsLowSurrogate(c);
    if (high != 0) {
      if (!lowHalf) return Refuse(FileLine(utf16Line) + u"にUTF-16として読めない文字があります。");
      whole += high;
      whole += c;
      high = 0;
      continue;
    }
    if (lowHalf) return Refuse(FileLine(utf16Line) + u"にUTF-16として読めない文字があります。");
    if (IsHighSurrogate(c)) {
      high = c;
      continue;
    }
    if (c == u'\n') ++utf16Line;
    whole += c;
  }
  return ToReader(ToUtf8(whole));
}

// The bytes have all come: the reader starts now if line 1 never ended.
bool Importer::State::End() {
  if (source == Source::Unknown && !Detect()) return false;
  if (source == Source::Utf16Le || source == Source::Utf16Be) {
    if (!oddByte.empty() || high != 0)
      return Refuse(u"ファイルがUTF-16の文字の途中で終わっています。");
  }
  if (!reader && !StartReader()) return false;
  if (!reader->Finish()) return ReaderFault();
  if (Refused()) return false;
  if (utf8Line != 0 && !notUtf8) {
    return Refuse(FileLine(utf8Line) + u"の「" + cp932Text + u"」は、UTF-8として読むと「" +
                  utf8Text +
                  u"」です。UTF-8のファイルなら --cp932 を外して下さい。Shift_JISとして"
                  u"正しければ --force を付けて下さい。");
  }
  return true;
}

Importer::Importer(const ImportOptions& options, RowSink sink)
    : state_(std::make_unique<State>(options, std::move(sink))) {}
Importer::~Importer() = default;

bool Importer::Feed(std::string_view piece) {
  State& s = *state_;
  if (s.Refused()) return false;
  s.total += piece.size();
  // Tested before the piece is kept or parsed, so the piece that crosses the limit is not taken
  // even in part.
  if (s.total > kMaxCsvBytes) {
    return s.Refuse(u"ファイルが大きすぎます（CSVのファイルは" +
                    Decimal(static_cast<long long>(kMaxCsvBytes)) + u"バイトまでです）。");
  }
  if (s.source == State::Source::Unknown) {
    s.head += piece;
    // Waits for three bytes, the length of the longest mark; fewer could be the start of a UTF-8
    // mark that is still coming.
    if (s.head.size() < kBom.size()) return true;
    return s.Detect();
  }
  return s.Pass(piece);
}

ImportResult Importer::Finish() {
  State& s = *state_;
  ImportResult result;
  if (s.Refused() || !s.End()) {
    result.reason = s.reason;
    return result;
  }
  result.rows = std::move(s.rows);
  result.count = s.count;
  return result;
}

ImportResult Import(std::string_view bytes, const ImportOptions& options) {
  Importer importer(options);
  // The result can be ignored, because Finish gives back the same refusal with its reason.
  importer.Feed(bytes);
  return importer.Finish();
}

}  // namespace zabuki::sheetcsv
