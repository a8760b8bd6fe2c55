// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Comma-separated values as RFC 4180 has them, on bytes: any text encoding whose multi-byte
// characters never use the bytes of the separator, '"', CR or LF (UTF-8 and code page 932 both
// qualify). The reader is strict: a stray quote or an unclosed field is refused with its line,
// never guessed at. It takes its bytes in pieces and hands on each record as it ends, so that a
// caller can stop at a record it refuses without holding the rest.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zabuki::csv {

struct Record {
  std::vector<std::string> fields;
  int line = 0;      // the line of the file the record starts on, from 1
  bool cut = false;  // Limits::firstRecordFree dropped some of it
};

enum class Fault {
  None,
  QuoteInUnquotedField,   // a '"' inside a field that does not start with one
  TextAfterClosingQuote,  // a closing quote followed by something other than ',' or a line end
  UnclosedQuote,          // the file ends inside a quoted field
  LoneCarriageReturn,     // a CR outside quotes that is not followed by LF
  TooManyFields,          // a record past Limits::fields, refused at the first field too many
  FieldTooLong,           // a field past Limits::fieldBytes, refused at the first byte too many
};

// What a record may hold, so that a file of one endless line or of nothing but commas is
// refused as it comes instead of after it has been collected. Unlimited by default.
struct Limits {
  std::size_t fields = static_cast<std::size_t>(-1);
  std::size_t fieldBytes = static_cast<std::size_t>(-1);
  // The first record may hold more (a header line to be skipped): fields and bytes past the
  // limits are counted, not kept, and the record is marked cut.
  bool firstRecordFree = false;
};

// Records end at CR LF or LF; the last line break of the file is optional. An empty line is a
// record of one empty field. Quoted fields keep their line breaks.
class Reader {
public:
  // Takes each record as it ends; false stops the reading.
  using Sink = std::function<bool(Record&& record)>;

  explicit Reader(Sink sink, char separator = ',', Limits limits = {})
      : sink_(std::move(sink)), separator_(separator), limits_(limits) {}

  // The next bytes. False once the reading has stopped: at a fault, or where the sink said so.
  bool Feed(std::string_view piece);
  // The end of the bytes: hands on the last record, or finds a quote left open.
  bool Finish();

  Fault fault() const { return fault_; }
  int faultLine() const { return faultLine_; }  // for an unclosed quote: where the field began
  std::size_t faultField() const { return faultField_; }  // from 0, for the limits' faults
  char separator() const { return separator_; }

private:
  enum class State {
    RecordStart,
    FieldStart,
    Unquoted,
    Quoted,
    QuoteInQuoted,
    AfterCarriageReturn
  };

  // What a byte after a field does: ends the field (and perhaps the record), or not.
  enum class Step { NotAnEnd, Go, Stop };
  Step EndAt(char c);
  bool Fail(Fault fault, int line);
  void EndField();
  bool Append(std::string_view bytes);
  bool EndRecord();

  Sink sink_;
  char separator_;
  Limits limits_;
  bool firstRecord_ = true;
  State state_ = State::RecordStart;
  Record record_;
  std::string field_;
  int line_ = 1;
  int quoteOpened_ = 0;
  bool stopped_ = false;
  Fault fault_ = Fault::None;
  int faultLine_ = 0;
  std::size_t faultField_ = 0;
  std::size_t fieldsSeen_ = 0;  // of the record being read, kept or not
};

struct ParseResult {
  std::vector<Record> records;
  Fault fault = Fault::None;
  int faultLine = 0;
  bool Ok() const { return fault == Fault::None; }
};

// All records of the bytes, or none and the fault.
ParseResult Parse(std::string_view bytes, char separator = ',');

// The field as it stands in a record: quoted when it holds ',', '"', CR or LF, or begins or ends
// with a blank (which some spreadsheets would otherwise trim).
std::string Field(std::string_view text);
// The fields joined by ',' and ended by CR LF.
std::string Line(const std::vector<std::string>& fields);

}  // namespace zabuki::csv
