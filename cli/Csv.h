#pragma once
// Comma-separated values as RFC 4180 has them, on bytes: any text encoding whose multi-byte
// characters never use the bytes of ',', '"', CR or LF (UTF-8 and code page 932 both qualify).
// The reader is strict: a stray quote or an unclosed field is refused with its line, never
// guessed at.

#include <string>
#include <string_view>
#include <vector>

namespace zabuki::csv {

struct Record {
  std::vector<std::string> fields;
  int line = 0;  // the line of the file the record starts on, from 1
};

enum class Fault {
  None,
  QuoteInUnquotedField,   // a '"' inside a field that does not start with one
  TextAfterClosingQuote,  // a closing quote followed by something other than ',' or a line end
  UnclosedQuote,          // the file ends inside a quoted field
  LoneCarriageReturn,     // a CR outside quotes that is not followed by LF
};

struct ParseResult {
  std::vector<Record> records;
  Fault fault = Fault::None;
  int faultLine = 0;  // where the fault stands (for an unclosed quote: where the field began)
  bool Ok() const { return fault == Fault::None; }
};

// Records end at CR LF or LF; the last line break of the file is optional. An empty line is a
// record of one empty field. Quoted fields keep their line breaks.
ParseResult Parse(std::string_view bytes);

// The field as it stands in a record: quoted when it holds ',', '"', CR or LF, or begins or ends
// with a blank (which some spreadsheets would otherwise trim).
std::string Field(std::string_view text);
// The fields joined by ',' and ended by CR LF.
std::string Line(const std::vector<std::string>& fields);

}  // namespace zabuki::csv
