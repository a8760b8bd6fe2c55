// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/print/RecordingPrinter.h"

#include <algorithm>
#include <sstream>

#include "core/Utf.h"

namespace zabuki::test {

namespace {

// These names are the first words of the transcript lines that tests compare with, so renaming one
// changes expected texts. The switch has no default, which lets a compiler that checks enum
// switches point at an enumerator left out; "?" is for values outside the enum.
const char* OpName(PrinterOp op) {
  switch (op) {
    case PrinterOp::FontName:
      return "FontName";
    case PrinterOp::FontSize:
      return "FontSize";
    case PrinterOp::ScaleMode:
      return "ScaleMode";
    case PrinterOp::FontBold:
      return "FontBold";
    case PrinterOp::TextWidth:
      return "TextWidth";
    case PrinterOp::TextHeight:
      return "TextHeight";
    case PrinterOp::Height:
      return "Height";
    case PrinterOp::CurrentX:
      return "CurrentX";
    case PrinterOp::CurrentY:
      return "CurrentY";
    case PrinterOp::Print:
      return "Print";
    case PrinterOp::Line:
      return "Line";
    case PrinterOp::NewPage:
      return "NewPage";
    case PrinterOp::EndDoc:
      return "EndDoc";
  }
  return "?";
}

}  // namespace

// Positions are divided by the cell and line size the printer holds now, not at the time of the
// call, so those must not change between job and reading. With a cell width of 0.75 a recorded x
// of 7.5 reads "CurrentX 10".
std::vector<std::string> RecordingPrinter::Transcript() const {
  std::vector<std::string> lines;
  for (const PrinterCall& call : calls) {
    std::ostringstream line;
    line << OpName(call.op);
    switch (call.op) {
      case PrinterOp::FontName:
      // For the two measuring calls this is the text that was measured; the size returned is not
      // recorded.
      case PrinterOp::TextWidth:
      case PrinterOp::TextHeight:
      case PrinterOp::Print:
        line << ' ' << ToUtf8(call.text);
        break;
      case PrinterOp::FontSize:
      case PrinterOp::ScaleMode:
      case PrinterOp::FontBold:
        line << ' ' << call.a;
        break;
      case PrinterOp::CurrentX:
        line << ' ' << call.a / cellWidth;
        break;
      case PrinterOp::CurrentY:
        line << ' ' << call.a / lineHeight;
        break;
      case PrinterOp::Line:
        line << ' ' << call.a / cellWidth << ',' << call.b / lineHeight << ' ' << call.c / cellWidth
             << ',' << call.d / lineHeight;
        break;
      case PrinterOp::Height:
      case PrinterOp::NewPage:
      case PrinterOp::EndDoc:
        break;
    }
    lines.push_back(line.str());
  }
  return lines;
}

// Replays the calls and keeps the current page, position and weight, which each Print then takes
// as they stand. Neither Print nor NewPage changes position or weight here, so a text printed
// without a new position shows up where the last one was.
std::vector<PlacedText> RecordingPrinter::Texts() const {
  std::vector<PlacedText> texts;
  int page = 1;
  double x = 0, y = 0;
  bool bold = false;
  for (const PrinterCall& call : calls) {
    switch (call.op) {
      case PrinterOp::NewPage:
        ++page;
        break;
      case PrinterOp::FontBold:
        bold = call.a != 0;
        break;
      case PrinterOp::CurrentX:
        x = call.a / cellWidth;
        break;
      case PrinterOp::CurrentY:
        y = call.a / lineHeight;
        break;
      case PrinterOp::Print:
        texts.push_back({page, x, y, bold, call.text});
        break;
      default:
        break;
    }
  }
  return texts;
}

// A Line call carries both its ends, so unlike Texts this needs to follow only the page.
std::vector<PlacedRule> RecordingPrinter::Rules() const {
  std::vector<PlacedRule> rules;
  int page = 1;
  for (const PrinterCall& call : calls) {
    if (call.op == PrinterOp::NewPage) ++page;
    if (call.op == PrinterOp::Line) {
      rules.push_back(
          {page, call.a / cellWidth, call.b / lineHeight, call.c / cellWidth, call.d / lineHeight});
    }
  }
  return rules;
}

std::vector<std::vector<std::u16string>> RecordingPrinter::Pages() const {
  std::vector<std::vector<std::u16string>> pages;
  for (const PrinterCall& call : calls) {
    // A page break opens an entry even if no text follows, so a blank last page shows as an empty
    // vector.
    if (call.op == PrinterOp::NewPage) pages.emplace_back();
    if (call.op != PrinterOp::Print) continue;
    // The first page has no NewPage before it; its first text opens it.
    if (pages.empty()) pages.emplace_back();
    pages.back().push_back(call.text);
  }
  return pages;
}

// Counts recorded calls only, including one after which the printer reports failure; calls beyond
// kCallLimit were never stored.
int RecordingPrinter::Count(PrinterOp op) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [op](const PrinterCall& c) { return c.op == op; }));
}

}  // namespace zabuki::test
