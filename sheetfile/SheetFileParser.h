#pragma once
// Reads a sheet file piece by piece, so a file can be fed as it comes off the disk. It keeps only
// the bytes of the lines the sheet takes over, and it stops asking for more once the verdict is
// known: a foreign line 1, or a 302nd row.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SheetFile.h"

namespace zabuki {

class SheetFileParser {
public:
  // Takes the next bytes of the file. Returns false once the verdict no longer depends on the
  // bytes still to come; the caller may then stop reading and call finish().
  bool feed(std::string_view bytes);
  // The end of the file: ends the last line and gives the verdict.
  ReadResult finish();

  // A file brings in at most this many rows; the first line of one more row ends the reading.
  static constexpr int kMaxRows = RowTable::kCapacity;
  static constexpr int kHeadLines = 11;
  static constexpr int kLinesPerRow = 8;

private:
  enum class LineUse { Signature, Text, Value, Ignored };
  struct KeptLine {
    int number;
    std::size_t start;  // in kept_
    LineUse use;
  };

  static LineUse useOf(int lineNumber);
  void startLine();
  void takeLineBytes(std::string_view bytes);
  void endLine(bool byLineFeed);
  void checkSignature();

  int lineNumber_ = 0;   // the line being read; 0 before the first byte
  bool inLine_ = false;  // a line has begun and has not ended yet
  LineUse use_ = LineUse::Ignored;
  bool done_ = false;         // the verdict no longer needs more bytes
  bool tooManyRows_ = false;  // the first line of row kMaxRows + 1 exists
  bool signatureChecked_ = false;
  bool signatureOk_ = false;
  int firstLoneCrLine_ = 0;  // a CR that is not part of CR LF inside a text line
  std::string lineOne_;      // the first bytes of line 1, enough for the signature
  std::string kept_;         // the kept lines, each followed by LF
  std::vector<KeptLine> keptLines_;
};

}  // namespace zabuki
