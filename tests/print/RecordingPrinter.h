// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A printer for tests: records every call, measures "A" as told, and can fail at a given call or
// once the document has ended.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "print/PrinterDevice.h"

namespace zabuki::test {

enum class PrinterOp {
  FontName,
  FontSize,
  ScaleMode,
  FontBold,
  TextWidth,
  TextHeight,
  Height,
  CurrentX,
  CurrentY,
  Print,
  Line,
  NewPage,
  EndDoc,
};

struct PrinterCall {
  PrinterOp op;
  std::u16string text = {};
  double a = 0, b = 0, c = 0, d = 0;
};

// A text as it lands on paper: page from 1, position in cells and lines.
struct PlacedText {
  int page;
  double x, y;
  bool bold;
  std::u16string text = {};
};

// A line as it lands on paper, in cells and lines.
struct PlacedRule {
  int page;
  double x1, y1, x2, y2;
};

class RecordingPrinter : public PrinterDevice {
public:
  double cellWidth = 0.75;     // TextWidth("A"); not 1 so that a position left in cells shows
  double lineHeight = 1.25;    // TextHeight("A"); not the cell width so that x and y cannot mix
  double paperHeight = 0;      // twips
  std::size_t failAtCall = 0;  // the call (counted from 1) after which Failure() reports; 0: never
  bool failAtEndDoc = false;   // Failure() reports once EndDoc has been called
  std::u16string failReason = u"プリンターの用紙がなくなりました。";
  std::function<void()> onEndDoc;  // runs inside EndDoc, to see the state the job leaves then

  std::vector<PrinterCall> calls;
  mutable int failureQueries = 0;
  // A job that loops without end is stopped here: the printer then fails and records nothing more.
  static constexpr std::size_t kCallLimit = 100'000;
  static constexpr std::u16string_view kRunaway = u"runaway job";

  // Sets the paper height so that the job computes the given lines per page.
  void SetLinesPerPage(int lines) { paperHeight = (lines + 5 + 0.5) * lineHeight * 240; }

  // The calls as readable lines, positions in cells and lines ("Line 10,4 34,4").
  std::vector<std::string> Transcript() const;
  std::vector<PlacedText> Texts() const;
  std::vector<PlacedRule> Rules() const;
  // The printed texts of each page in order; no page before the first text or page break.
  std::vector<std::vector<std::u16string>> Pages() const;
  int Count(PrinterOp op) const;

  void SetFontName(std::u16string_view name) override {
    Record({PrinterOp::FontName, std::u16string(name)});
  }
  void SetFontSize(double points) override { Record({PrinterOp::FontSize, {}, points}); }
  void SetScaleMode(int mode) override { Record({PrinterOp::ScaleMode, {}, double(mode)}); }
  void SetFontBold(bool bold) override { Record({PrinterOp::FontBold, {}, bold ? 1.0 : 0.0}); }
  double TextWidth(std::u16string_view text) override {
    Record({PrinterOp::TextWidth, std::u16string(text)});
    return text == u"A" ? cellWidth : -1;
  }
  double TextHeight(std::u16string_view text) override {
    Record({PrinterOp::TextHeight, std::u16string(text)});
    return text == u"A" ? lineHeight : -1;
  }
  double Height() override {
    Record({PrinterOp::Height});
    return paperHeight;
  }
  void SetCurrentX(double x) override { Record({PrinterOp::CurrentX, {}, x}); }
  void SetCurrentY(double y) override { Record({PrinterOp::CurrentY, {}, y}); }
  void Print(std::u16string_view text) override {
    Record({PrinterOp::Print, std::u16string(text)});
  }
  void Line(double x1, double y1, double x2, double y2) override {
    Record({PrinterOp::Line, {}, x1, y1, x2, y2});
  }
  void NewPage() override { Record({PrinterOp::NewPage}); }
  void EndDoc() override {
    Record({PrinterOp::EndDoc});
    ended_ = true;
    if (onEndDoc) onEndDoc();
  }

  std::u16string Failure() const override {
    ++failureQueries;
    if (calls.size() >= kCallLimit) return std::u16string(kRunaway);
    const bool failed = (failAtCall != 0 && calls.size() >= failAtCall) || (failAtEndDoc && ended_);
    return failed ? failReason : std::u16string();
  }

private:
  void Record(PrinterCall call) {
    if (calls.size() < kCallLimit) calls.push_back(std::move(call));
  }
  bool ended_ = false;
};

}  // namespace zabuki::test
