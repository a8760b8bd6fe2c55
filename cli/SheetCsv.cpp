#include "cli/SheetCsv.h"

#include <optional>

#include "cli/Csv.h"
#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::sheetcsv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::u16string_view kColumns[] = {u"ﾒﾓ1", u"ﾒﾓ2", u"数値"};

std::u16string Decimal(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string FileLine(int line) { return u"ファイルの" + Decimal(line) + u"行目"; }

std::u16string FaultText(csv::Fault fault, int line) {
  switch (fault) {
    case csv::Fault::QuoteInUnquotedField:
      return FileLine(line) + u"で、引用符（\"）で始まらない欄の中に引用符があります。";
    case csv::Fault::TextAfterClosingQuote:
      return FileLine(line) + u"で、閉じた引用符（\"）の後に「,」でも改行でもない文字があります。";
    case csv::Fault::UnclosedQuote:
      return FileLine(line) + u"で始まる引用符（\"）が閉じられないまま、ファイルが終わっています。";
    case csv::Fault::LoneCarriageReturn:
      return reasons::LoneCarriageReturn(line);
    case csv::Fault::None:
      break;
  }
  return {};
}

// sign? digits [. digits] [E sign? digits] with blanks around it, at least one digit.
bool IsNumber(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == u'.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

std::optional<std::u16string> Decode(const std::string& field, Encoding encoding) {
  if (encoding == Encoding::Cp932) return cp932::Decode(field);
  std::u16string text = FromUtf8(field);
  // Invalid bytes would have become U+FFFD, which does not turn back into the same bytes.
  if (ToUtf8(text) != field) return std::nullopt;
  return text;
}

char32_t CodePointAt(std::u16string_view text, std::size_t k) {
  const char16_t c = text[k];
  if (c >= 0xD800 && c <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
      text[k + 1] <= 0xDFFF) {
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[k + 1] - 0xDC00);
  }
  return c;
}

// Why a memo cannot go into a sheet file, or nothing.
std::u16string MemoFault(std::u16string_view memo, int line, std::u16string_view column) {
  const std::u16string name = FileLine(line) + u"の" + std::u16string(column);
  if (memo.find_first_of(u"\r\n") != std::u16string_view::npos) {
    return reasons::HoldsLineBreak(name);
  }
  std::size_t failedAt = 0;
  if (!cp932::Encode(memo, &failedAt))
    return reasons::CannotEncode(name, CodePointAt(memo, failedAt));
  return {};
}

}  // namespace

std::string Format(const RowTable& rows, Encoding encoding, bool bom) {
  auto encode = [encoding](std::u16string_view text) {
    // Every text of a sheet came from or goes to code page 932, so it always converts.
    return encoding == Encoding::Cp932 ? cp932::Encode(text).value_or(std::string()) : ToUtf8(text);
  };
  std::string out = bom && encoding == Encoding::Utf8 ? std::string(kBom) : std::string();
  out += csv::Line({encode(kColumns[0]), encode(kColumns[1]), encode(kColumns[2])});
  for (int k = 1; k <= rows.Count(); ++k) {
    const RowRecord& r = rows.Slot(k);
    out += csv::Line({encode(r.memo1), encode(r.memo2), encode(NumberText(r.value))});
  }
  return out;
}

ImportResult Import(std::string_view bytes, Encoding encoding) {
  // A refusal takes no row with it.
  auto refuse = [](std::u16string reason) {
    ImportResult refused;
    refused.reason = std::move(reason);
    return refused;
  };
  ImportResult result;
  const bool bom = bytes.starts_with(kBom);
  if (bom && encoding == Encoding::Cp932) {
    return refuse(
        u"ファイルがUTF-8のBOMで始まっています。UTF-8のファイルには --cp932 を付けないで下さい。");
  }
  if (bom) bytes.remove_prefix(kBom.size());
  const csv::ParseResult parsed = csv::Parse(bytes);
  if (!parsed.Ok()) {
    return refuse(FaultText(parsed.fault, parsed.faultLine));
  }
  bool first = true;
  for (const csv::Record& record : parsed.records) {
    const int line = record.line;
    if (record.fields.size() != 3) {
      return refuse(FileLine(line) + u"の欄が" + Decimal(static_cast<int>(record.fields.size())) +
                    u"個あります。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。");
    }
    std::u16string texts[3];
    for (int c = 0; c < 3; ++c) {
      std::optional<std::u16string> text = Decode(record.fields[c], encoding);
      if (!text) {
        return refuse(encoding == Encoding::Cp932
                          ? reasons::NotCodePage932(line)
                          : FileLine(line) +
                                u"にUTF-8として読めないバイトがあります。Shift_JISのファイルには "
                                u"--cp932 を付けて下さい。");
      }
      texts[c] = std::move(*text);
    }
    const bool header = first && !texts[2].empty() && !IsNumber(texts[2]);
    first = false;
    if (header) continue;
    std::u16string fault = MemoFault(texts[0], line, kColumns[0]);
    if (fault.empty()) fault = MemoFault(texts[1], line, kColumns[1]);
    if (fault.empty() && !texts[2].empty() && !IsNumber(texts[2])) {
      fault = FileLine(line) + u"の数値「" + texts[2] + u"」は数値として読めません。";
    }
    if (fault.empty() && result.rows.size() == static_cast<std::size_t>(RowTable::kCapacity)) {
      fault = reasons::TooManyRows(line);
    }
    if (!fault.empty()) return refuse(std::move(fault));
    RowRecord row;
    row.memo1 = std::move(texts[0]);
    row.memo2 = std::move(texts[1]);
    row.value = ValueParse(texts[2]);
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace zabuki::sheetcsv
