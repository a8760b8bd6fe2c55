// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Csv.h"

#include <algorithm>

namespace zabuki::csv {

// Once stopped_ is set, Feed and Finish do nothing but return false, so the first fault stays. The
// false given back lets callers fail in one return statement.
bool Reader::Fail(Fault fault, int line) {
  fault_ = fault;
  faultLine_ = line;
  stopped_ = true;
  return false;
}

// A field past the limit has been refused where it began; only a free first record gets one.
void Reader::EndField() {
  // fieldsSeen_ counts dropped fields too. With a limit of 2 and a free first record a,b,c, the
  // third field finds 2 seen, is dropped and marks the record cut.
  const bool keep = fieldsSeen_ < limits_.fields;
  ++fieldsSeen_;
  if (keep) {
    record_.fields.push_back(std::move(field_));
  } else {
    record_.cut = true;
  }
  field_.clear();
}

// A field's bytes, up to its limit.
bool Reader::Append(std::string_view bytes) {
  if (field_.size() + bytes.size() <= limits_.fieldBytes) {
    field_.append(bytes);
    return true;
  }
  if (firstRecord_ && limits_.firstRecordFree) {
    // field_ never grows past the limit, so the subtraction cannot wrap. With a limit of 4, "abc"
    // followed by "de" keeps "abcd".
    field_.append(bytes.substr(0, limits_.fieldBytes - field_.size()));
    record_.cut = true;
    return true;
  }
  // The number of fields already ended is also the index, from 0, of the one being read.
  faultField_ = fieldsSeen_;
  return Fail(Fault::FieldTooLong, line_);
}

bool Reader::EndRecord() {
  state_ = State::RecordStart;
  // The record is moved out and the members reset before the sink runs, so the next record starts
  // clean. A sink that gives false stops the reading but leaves the fault at None.
  Record ended = std::move(record_);
  record_ = Record{};
  fieldsSeen_ = 0;
  firstRecord_ = false;
  if (!sink_(std::move(ended))) stopped_ = true;
  return !stopped_;
}

Reader::Step Reader::EndAt(char c) {
  if (c != separator_ && c != '\r' && c != '\n') return Step::NotAnEnd;
  EndField();
  if (c == separator_) {
    // A separator past the last field allowed starts one too many: refused here, unread.
    if (fieldsSeen_ >= limits_.fields && !(firstRecord_ && limits_.firstRecordFree)) {
      faultField_ = fieldsSeen_;
      Fail(Fault::TooManyFields, record_.line);
      return Step::Stop;
    }
    state_ = State::FieldStart;
  } else if (c == '\r') {
    // The CR ends only the field; the record waits for the LF that must follow.
    state_ = State::AfterCarriageReturn;
  } else {
    ++line_;
    if (!EndRecord()) return Step::Stop;
  }
  return Step::Go;
}

bool Reader::Feed(std::string_view piece) {
  if (stopped_) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    // A record begins with its first byte, not with the line end before it, so a final line break
    // adds no empty record.
    if (state_ == State::RecordStart) {
      record_.line = line_;
      state_ = State::FieldStart;
    }
    switch (state_) {
      case State::RecordStart:
      case State::FieldStart:
      case State::Unquoted:
        if (c == '"') {
          if (state_ == State::Unquoted) return Fail(Fault::QuoteInUnquotedField, line_);
          // Kept because line_ moves on inside the quotes, and Finish reports an unclosed quote at
          // the line where it opened.
          quoteOpened_ = line_;
          state_ = State::Quoted;
        } else if (const Step step = EndAt(c); step == Step::Stop) {
          return false;
        } else if (step == Step::NotAnEnd) {
          // Runs of plain bytes go in at once: the reader's cost is a scan of the bytes.
          std::size_t end = i + 1;
          while (end < piece.size() && piece[end] != separator_ && piece[end] != '"' &&
                 piece[end] != '\r' && piece[end] != '\n')
            ++end;
          if (!Append(piece.substr(i, end - i))) return false;
          // The loop's own step then lands on the byte that ended the run. In "ab,c" the run "ab"
          // leaves i at 1, and the comma is read next.
          i = end - 1;
          state_ = State::Unquoted;
        }
        break;
      case State::Quoted:
        if (c == '"') {
          state_ = State::QuoteInQuoted;
        } else {
          // Up to the next quote at once, line feeds counted.
          const std::size_t end = std::min(piece.find('"', i), piece.size());
          const std::string_view run = piece.substr(i, end - i);
          line_ += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
          if (!Append(run)) return false;
          i = end - 1;
        }
        break;
      // The byte after a quote decides: another quote is one literal quote, a separator or line
      // end closes the field, anything else is a fault. Being a state, it also holds when a piece
      // ends between two quotes.
      case State::QuoteInQuoted:
        if (c == '"') {
          if (!Append("\"")) return false;
          state_ = State::Quoted;
        } else if (const Step step = EndAt(c); step == Step::Stop) {
          return false;
        } else if (step == Step::NotAnEnd) {
          return Fail(Fault::TextAfterClosingQuote, line_);
        }
        break;
      case State::AfterCarriageReturn:
        if (c != '\n') return Fail(Fault::LoneCarriageReturn, line_);
        ++line_;
        if (!EndRecord()) return false;
        break;
    }
  }
  return true;
}

bool Reader::Finish() {
  if (stopped_) return false;
  switch (state_) {
    case State::RecordStart:
      return true;
    case State::Quoted:
      return Fail(Fault::UnclosedQuote, quoteOpened_);
    case State::AfterCarriageReturn:
      return Fail(Fault::LoneCarriageReturn, line_);
    case State::FieldStart:
    case State::Unquoted:
    case State::QuoteInQuoted:
      // The last line has no line break. After a final separator, as in "a,", this adds the empty
      // last field.
      EndField();
      return EndRecord();
  }
  return true;
}

ParseResult Parse(std::string_view bytes, char separator) {
  ParseResult result;
  Reader reader(
      [&result](Record&& record) {
        result.records.push_back(std::move(record));
        return true;
      },
      separator);
  // This sink never stops the reading, so false here means a fault, and the records before it are
  // dropped.
  if (!reader.Feed(bytes) || !reader.Finish()) {
    result.records.clear();
    result.fault = reader.fault();
    result.faultLine = reader.faultLine();
  }
  return result;
}

std::string Field(std::string_view text) {
  // The test for empty text comes before front and back, which need a character. A quote inside is
  // doubled: a"b becomes "a""b".
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    line += Field(fields[k]);
  }
  // An empty list gives a bare line end, which Reader takes as one empty field.
  line += "\r\n";
  return line;
}

}  // namespace zabuki::csv
