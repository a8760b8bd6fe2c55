// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Reads a sheet file piece by piece, as it comes off the disk, and decodes each line the sheet
// takes over as its pieces arrive: no line is ever held as bytes. It stops asking for more once
// the verdict is known: a foreign line 1, a damaged line, a line or a file past its limit, or a
// 302nd row.

#include <cstddef>
#include <string>
#include <string_view>

#include "sheetfile/SheetFile.h"

namespace zabuki {

class SheetFileParser {
public:
  // Takes the next bytes of the file. Returns false once the verdict no longer depends on the
  // bytes still to come; the caller may then stop reading and call Finish().
  bool Feed(std::string_view bytes);
  // The end of the file: ends the last line and gives the verdict.
  ReadResult Finish();

  // A file brings in at most this many rows; the first line of one more row ends the reading.
  static constexpr int kMaxRows = RowTable::kCapacity;
  static constexpr int kHeadLines = 11;
  static constexpr int kLinesPerRow = zabuki::kLinesPerRow;

private:
  enum class LineUse { Signature, Text, Value, Ignored };

  static LineUse UseOf(int lineNumber);
  void StartLine();
  void TakeLineBytes(std::string_view bytes);
  void TakeKeptBytes(std::string_view bytes);
  bool Decode(std::string_view bytes);
  void EndLine(bool byLineFeed);
  void PlaceLine();
  void CheckSignature();
  void Refuse(std::u16string reason, ReadStatus status = ReadStatus::Damaged);

  std::size_t fileBytes_ = 0;  // fed so far
  int lineNumber_ = 0;         // the line being read; 0 before the first byte
  bool inLine_ = false;        // a line has begun and has not ended yet
  LineUse use_ = LineUse::Ignored;
  bool done_ = false;  // the verdict no longer needs more bytes
  bool signatureChecked_ = false;
  bool signatureOk_ = false;
  std::u16string fault_;  // why a file with the signature is refused; empty while none is seen
  ReadStatus faultStatus_ = ReadStatus::Damaged;
  std::string lineOne_;  // the first bytes of line 1, enough for the signature

  // The kept line being read: its bytes so far (up to the limit), a lead byte whose second byte
  // is still to come, a CR just past the limit (allowed only before the LF), and its text.
  std::size_t lineBytes_ = 0;
  char carry_ = 0;
  bool hasCarry_ = false;
  bool crPastLimit_ = false;
  std::u16string text_;

  SheetFileContent content_;
};

}  // namespace zabuki
