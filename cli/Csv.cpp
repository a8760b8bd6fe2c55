// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Csv.h"

namespace zabuki::csv {

// Reads separated values byte by byte through a state machine, and writes fields and lines in the
// comma form. The open field, the open record and the state stay in the Reader between calls, so a
// piece may end anywhere, even between CR and LF or between two quotes. Each finished record moves
// to the sink; a fault or a refusal by the sink sets stopped_, and from then on Feed and Finish
// return false. Finish has to follow the last Feed, since a file may end without a line break.
bool Reader::Fail(Fault fault, int line) {
  fault_ = fault;
  faultLine_ = line;
  stopped_ = true;
  return false;
}

void Reader::EndField() {
  record_.fields.push_back(std::move(field_));
  // A moved-from string has no specified content, so the next field needs this clear to start
  // empty.
  field_.clear();
}

bool Reader::EndRecord() {
  // Back at RecordStart, a final line break leaves nothing for Finish to add: "a\n" gives one
  // record, "a\n\n" two, the second with one empty field.
  state_ = State::RecordStart;
  Record ended = std::move(record_);
  record_ = Record{};
  if (!sink_(std::move(ended))) stopped_ = true;
  return !stopped_;
}

Reader::Step Reader::EndAt(char c) {
  if (c != separator_ && c != '\r' && c != '\n') return Step::NotAnEnd;
  EndField();
  if (c == separator_) {
    state_ = State::FieldStart;
  } else if (c == '\r') {
    state_ = State::AfterCarriageReturn;
  } else {
    // Counted before the record is handed on, so the next one starts with the right line number.
    ++line_;
    if (!EndRecord()) return Step::Stop;
  }
  return Step::Go;
}

bool Reader::Feed(std::string_view piece) {
  if (stopped_) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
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
          field_.append(piece.substr(i, end - i));
          // The loop's ++i then lands on the byte that ended the run: for "abc,d" end is 3, i
          // becomes 2, and the comma is handled next.
          i = end - 1;
          state_ = State::Unquoted;
        }
        break;
      case State::Quoted:
        if (c == '"') {
          // Only the next byte tells whether this quote closes the field or is half of a doubled
          // one, and that byte may come with the next piece.
          state_ = State::QuoteInQuoted;
        } else {
          if (c == '\n') ++line_;
          field_ += c;
        }
        break;
      case State::QuoteInQuoted:
        if (c == '"') {
          field_ += '"';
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
      // By now line_ has moved past every line break inside the open field, so the line of its
      // opening quote is reported.
      return Fail(Fault::UnclosedQuote, quoteOpened_);
    case State::AfterCarriageReturn:
      return Fail(Fault::LoneCarriageReturn, line_);
    case State::FieldStart:
    case State::Unquoted:
    case State::QuoteInQuoted:
      // After a trailing separator the field is empty but still counts: "a," gives two fields.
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
  if (!reader.Feed(bytes) || !reader.Finish()) {
    result.records.clear();
    result.fault = reader.fault();
    result.faultLine = reader.faultLine();
  }
  return result;
}

std::string Field(std::string_view text) {
  // Quoting goes by the comma whatever separator a Reader uses. For example, a"b becomes "a""b".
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
  line += "\r\n";
  return line;
}

}  // namespace zabuki::csv
