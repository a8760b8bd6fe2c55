#include "cli/Csv.h"

namespace zabuki::csv {

ParseResult Parse(std::string_view bytes) {
  ParseResult result;
  int line = 1;
  std::size_t i = 0;
  auto fail = [&](Fault fault, int at) {
    result.records.clear();
    result.fault = fault;
    result.faultLine = at;
    return result;
  };
  while (i < bytes.size()) {
    Record record;
    record.line = line;
    // One field per pass; the record ends at a line break or the end of the file.
    for (;;) {
      std::string field;
      if (i < bytes.size() && bytes[i] == '"') {
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= bytes.size()) return fail(Fault::UnclosedQuote, opened);
          const char c = bytes[i++];
          if (c == '"') {
            if (i < bytes.size() && bytes[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        if (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\n' && bytes[i] != '\r') {
          return fail(Fault::TextAfterClosingQuote, line);
        }
      } else {
        while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\n' && bytes[i] != '\r') {
          if (bytes[i] == '"') return fail(Fault::QuoteInUnquotedField, line);
          field += bytes[i++];
        }
      }
      record.fields.push_back(std::move(field));
      if (i < bytes.size() && bytes[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < bytes.size() && bytes[i] == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
        return fail(Fault::LoneCarriageReturn, line);
      }
      ++i;
    }
    if (i < bytes.size() && bytes[i] == '\n') {
      ++i;
      ++line;
    }
    result.records.push_back(std::move(record));
  }
  return result;
}

std::string Field(std::string_view text) {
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
