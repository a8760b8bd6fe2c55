// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/SheetCsv.h"

#include <optional>

#include "cli/Csv.h"
#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::sheetcsv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::u16string_view kColumns[] = {u"ﾒﾓ1", u"ﾒﾓ2", u"数値"};

using reasons::FileLine;

std::u16string FaultText(csv::Fault fault, int line, char separator) {
  switch (fault) {
    case csv::Fault::QuoteInUnquotedField:
      return FileLine(line) + u"で、引用符（\"）で始まらない欄の中に引用符があります。";
    case csv::Fault::TextAfterClosingQuote:
      return FileLine(line) + u"で、閉じた引用符（\"）の後に" +
             (separator == '\t' ? std::u16string(u"タブ") : std::u16string(u"「,」")) +
             u"でも改行でもない文字があります。";
    case csv::Fault::UnclosedQuote:
      return FileLine(line) + u"で始まる引用符（\"）が閉じられないまま、ファイルが終わっています。";
    case csv::Fault::LoneCarriageReturn:
      return reasons::LoneCarriageReturn(line);
    case csv::Fault::None:
      break;
  }
  return {};
}

std::optional<std::u16string> Decode(const std::string& field, Encoding encoding) {
  if (encoding == Encoding::Cp932) return cp932::Decode(field);
  std::u16string text = FromUtf8(field);
  // Invalid bytes would have become U+FFFD, which does not turn back into the same bytes.
  if (ToUtf8(text) != field) return std::nullopt;
  return text;
}

// Why a memo cannot go into a sheet file, or nothing.
std::u16string MemoFault(std::u16string_view memo, int line, std::u16string_view column) {
  const std::u16string name = FileLine(line) + u"の" + std::u16string(column);
  if (memo.find_first_of(u"\r\n") != std::u16string_view::npos) {
    return reasons::HoldsLineBreak(name);
  }
  std::size_t failedAt = 0;
  if (!cp932::Encode(memo, &failedAt))
    return reasons::CannotEncode(name, ReadCodePoint(memo, failedAt).codePoint);
  return {};
}

bool IsFormulaStart(char16_t c) {
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// A line that is not ours but may be a header, refused with the way to say so.
constexpr std::u16string_view kHeaderHint = u"1行目が見出しなら --header を付けて下さい。";

}  // namespace

bool NeedsFormulaGuard(std::u16string_view memo) {
  std::size_t k = 0;
  while (k < memo.size() && memo[k] == u'\'') ++k;
  return k < memo.size() && IsFormulaStart(memo[k]);
}

std::string Format(const RowTable& rows, const FormatOptions& options) {
  auto encode = [&options](std::u16string_view text) {
    // Every text of a sheet came from or goes to code page 932, so it always converts.
    return options.encoding == Encoding::Cp932 ? cp932::Encode(text).value_or(std::string())
                                               : ToUtf8(text);
  };
  auto memo = [&](const std::u16string& text) {
    return encode(!options.raw && NeedsFormulaGuard(text) ? u"'" + text : text);
  };
  std::string out =
      options.bom && options.encoding == Encoding::Utf8 ? std::string(kBom) : std::string();
  out += csv::Line({encode(kColumns[0]), encode(kColumns[1]), encode(kColumns[2])});
  for (int k = 1; k <= rows.Count(); ++k) {
    const RowRecord& r = rows.Slot(k);
    out += csv::Line({memo(r.memo1), memo(r.memo2), encode(NumberText(r.value))});
  }
  return out;
}

std::optional<double> SpreadsheetNumber(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0.0;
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

std::u16string OneWayCharacters(const std::vector<RowRecord>& rows) {
  std::u16string seen, listed;
  for (const RowRecord& row : rows) {
    for (const std::u16string* memo : {&row.memo1, &row.memo2}) {
      for (const char16_t c : *memo) {
        if (ReadBackAs(c) == c || seen.find(c) != std::u16string::npos) continue;
        seen += c;
        if (!listed.empty()) listed += u"、";
        listed += c;
        listed += u" → ";
        listed += ReadBackAs(c);
      }
    }
  }
  return listed;
}

struct Importer::State {
  enum class Source { Unknown, Utf8, Cp932, Utf16Le, Utf16Be };

  explicit State(const ImportOptions& o) : options(o) {}

  bool Refuse(std::u16string why) {
    if (reason.empty()) reason = std::move(why);
    return false;
  }
  bool Refused() const { return !reason.empty(); }

  bool TakeRecord(csv::Record&& record);
  bool Detect();
  bool Transcode(std::string_view bytes);
  bool Pass(std::string_view bytes);
  bool FeedReader(std::string_view bytes);
  bool ReaderFault();
  bool End();

  ImportOptions options;
  std::u16string reason;
  std::vector<RowRecord> rows;
  std::size_t total = 0;
  Source source = Source::Unknown;
  std::string head;  // the first bytes, until they show the encoding
  // UTF-16: a byte of a unit cut by the end of a piece, a high surrogate waiting for its low
  // half, the line reached, and the text up to the first line end, which decides the separator.
  std::string oddByte;
  char16_t high = 0;
  int utf16Line = 1;
  std::string firstLine;
  std::optional<csv::Reader> reader;
  bool first = true;
};

bool Importer::State::TakeRecord(csv::Record&& record) {
  const int line = record.line;
  const bool firstLineHere = first;
  first = false;
  if (firstLineHere && options.header == Header::Always) return true;
  const std::u16string hint =
      firstLineHere && options.header == Header::Own ? std::u16string(kHeaderHint) : u"";
  if (record.fields.size() != 3) {
    return Refuse(FileLine(line) + u"の欄が" + Decimal(static_cast<int>(record.fields.size())) +
                  u"個あります。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。" + hint);
  }
  const Encoding encoding = source == Source::Cp932 ? Encoding::Cp932 : Encoding::Utf8;
  std::u16string texts[3];
  for (int c = 0; c < 3; ++c) {
    std::optional<std::u16string> text = Decode(record.fields[c], encoding);
    if (!text) {
      return Refuse(encoding == Encoding::Cp932
                        ? reasons::NotCodePage932(line)
                        : FileLine(line) +
                              u"にUTF-8として読めないバイトがあります。Shift_JISのファイルには "
                              u"--cp932 を付けて下さい。");
    }
    texts[c] = std::move(*text);
  }
  if (firstLineHere && options.header == Header::Own && texts[0] == kColumns[0] &&
      texts[1] == kColumns[1] && texts[2] == kColumns[2])
    return true;
  if (!options.raw) {
    for (int c = 0; c < 2; ++c)
      if (texts[c].starts_with(u'\'') && NeedsFormulaGuard(std::u16string_view(texts[c]).substr(1)))
        texts[c].erase(0, 1);
  }
  std::u16string fault = MemoFault(texts[0], line, kColumns[0]);
  if (fault.empty()) fault = MemoFault(texts[1], line, kColumns[1]);
  const std::optional<double> value = SpreadsheetNumber(texts[2]);
  if (fault.empty() && !value) {
    fault = FileLine(line) + u"の数値「" + texts[2] + u"」は数値として読めません。" + hint;
  }
  if (fault.empty() && rows.size() == static_cast<std::size_t>(RowTable::kCapacity)) {
    fault = reasons::TooManyRows(line);
  }
  if (!fault.empty()) return Refuse(std::move(fault));
  RowRecord row;
  row.memo1 = std::move(texts[0]);
  row.memo2 = std::move(texts[1]);
  row.value = *value;
  rows.push_back(std::move(row));
  return true;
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
  auto sink = [this](csv::Record&& record) { return TakeRecord(std::move(record)); };
  // A UTF-16 text chooses its separator with its first line.
  if (source == Source::Utf8 || source == Source::Cp932) reader.emplace(sink);
  const std::string rest(bytes);
  head.clear();
  return Pass(rest);
}

// The reader's fault as the reason, unless a record was refused first.
bool Importer::State::ReaderFault() {
  if (!Refused()) Refuse(FaultText(reader->fault(), reader->faultLine(), reader->separator()));
  return false;
}

bool Importer::State::FeedReader(std::string_view bytes) {
  return reader->Feed(bytes) || ReaderFault();
}

bool Importer::State::Pass(std::string_view bytes) {
  if (source == Source::Utf16Le || source == Source::Utf16Be) return Transcode(bytes);
  return FeedReader(bytes);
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
  const std::string utf8 = ToUtf8(whole);
  if (!reader) {
    firstLine += utf8;
    const std::size_t end = firstLine.find('\n');
    if (end == std::string::npos) return true;
    return End();
  }
  return FeedReader(utf8);
}

// The separator of a UTF-16 text is known: its first line went by, or the text ended.
bool Importer::State::End() {
  const std::string_view line = std::string_view(firstLine).substr(0, firstLine.find('\n'));
  // "Unicode text" exports separate by tabs.
  const bool tabs =
      line.find('\t') != std::string_view::npos && line.find(',') == std::string_view::npos;
  reader.emplace([this](csv::Record&& record) { return TakeRecord(std::move(record)); },
                 tabs ? '\t' : ',');
  const std::string text = std::move(firstLine);
  firstLine.clear();
  return FeedReader(text);
}

Importer::Importer(const ImportOptions& options) : state_(std::make_unique<State>(options)) {}
Importer::~Importer() = default;

bool Importer::Feed(std::string_view piece) {
  State& s = *state_;
  if (s.Refused()) return false;
  s.total += piece.size();
  if (s.total > kMaxCsvBytes) {
    return s.Refuse(u"ファイルが大きすぎます（CSVのファイルは" +
                    Decimal(static_cast<long long>(kMaxCsvBytes)) + u"バイトまでです）。");
  }
  if (s.source == State::Source::Unknown) {
    s.head += piece;
    if (s.head.size() < kBom.size()) return true;
    return s.Detect();
  }
  return s.Pass(piece);
}

ImportResult Importer::Finish() {
  State& s = *state_;
  auto refused = [&s] {
    ImportResult result;
    result.reason = s.reason;
    return result;
  };
  if (s.Refused()) return refused();
  if (s.source == State::Source::Unknown && !s.Detect()) return refused();
  if ((s.source == State::Source::Utf16Le || s.source == State::Source::Utf16Be)) {
    if (!s.oddByte.empty() || s.high != 0)
      s.Refuse(u"ファイルがUTF-16の文字の途中で終わっています。");
    else if (!s.reader)
      s.End();
    if (s.Refused()) return refused();
  }
  if (!s.reader->Finish()) {
    s.ReaderFault();
    return refused();
  }
  ImportResult result;
  result.rows = std::move(s.rows);
  return result;
}

ImportResult Import(std::string_view bytes, const ImportOptions& options) {
  Importer importer(options);
  importer.Feed(bytes);
  return importer.Finish();
}

}  // namespace zabuki::sheetcsv
