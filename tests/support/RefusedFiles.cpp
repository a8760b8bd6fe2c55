// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/RefusedFiles.h"

#include "core/Texts.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/support/SheetText.h"
#include "tests/support/SystemErrors.h"

namespace zabuki::test {

// Builds the table of loads that must be refused and gives each case a path to load. A case either
// names something in the fixtures and lists parts of its reason, or carries the file's bytes and
// the exact reason; PathOf tells the two apart by the fixture name and writes the bytes out when
// there is none. The line numbers in the expected reasons follow from the layout that Head and Row
// produce, so a change there moves them.
void PrintTo(const RefusedFile& c, std::ostream* out) { *out << c.name; }

namespace {

// The bytes must end in CR LF: the last two are dropped without a look at what they are.
std::string WithoutLastLineEnd(std::string bytes) {
  bytes.resize(bytes.size() - 2);
  return bytes;
}

// Filled by position: bytes and the exact reason stay empty, so the order here must follow the
// fields of RefusedFile.
RefusedFile FromFixture(std::string name, std::string fixture, ReadStatus status,
                        std::vector<std::u16string> reasonHas) {
  return {std::move(name), std::move(fixture), {}, status, {}, std::move(reasonHas)};
}

RefusedFile FromBytes(std::string name, std::string bytes, ReadStatus status,
                      std::u16string reason) {
  return {std::move(name), {}, std::move(bytes), status, std::move(reason), {}};
}

#ifdef _WIN32
// Windows refuses to open a folder.
std::u16string FolderReason() { return SystemText(kIsAFolder); }
#else
// A folder opens on POSIX; it is refused for what it is before anything is read.
std::u16string FolderReason() { return u"フォルダー"; }
#endif

}  // namespace

std::vector<RefusedFile> RefusedFiles() {
  const std::u16string kHeader(texts::kAppTitle);
  // Among the cases made from bytes, a spoilt or absent first line expects this reason; once the
  // first line is whole, the file counts as damaged and the reason names a line.
  const std::u16string kNotASheet(texts::kNotASheetFile);
  const std::string header = Cp(kHeader);
  const std::string row = Row(u"a", u"b", " 1 ");
  using S = ReadStatus;
  return {
      FromFixture("Foreign", "foreign.123", S::NotASheetFile, {kNotASheet}),
      FromFixture("Rows302", "rows302.123", S::Damaged, {u"301件", u"ファイルの2420行目"}),
      FromFixture("SignatureOnly", "signature_only.123", S::Damaged, {u"ファイルの2行目"}),
      FromFixture("EndsInARow", "ends_in_row.123", S::Damaged, {u"2件目", u"ファイルの23行目"}),
      FromFixture("InvalidBytes", "invalid_bytes.123", S::Damaged, {u"ファイルの13行目"}),
      FromFixture("NoSuchFile", "no_such_file.123", S::Unreadable, {SystemText(kNoSuchFile)}),
      FromFixture("Folder", ".", S::Unreadable, {FolderReason()}),

      FromBytes("ZeroBytes", "", S::NotASheetFile, kNotASheet),
      FromBytes("OnlyTheSignatureLine", Line(kHeader), S::Damaged, reasons::EndsInHead(2)),
      FromBytes("OnlyTheSignatureWithoutLineEnd", header, S::Damaged, reasons::EndsInHead(2)),
      FromBytes("SignatureCutInsideACharacter", header.substr(0, 15), S::NotASheetFile, kNotASheet),
      FromBytes("LoneCrInTheSheetMemo", Head(u"a\rb") + row, S::Damaged,
                reasons::LoneCarriageReturn(6)),
      FromBytes("LoneCrInAGeometryLine", WithLine(Head(), 3, " 2265\r ") + row, S::Damaged,
                reasons::LoneCarriageReturn(3)),
      FromBytes("LoneCrInMemo2OfRow2", Head() + row + Row(u"a", u"x\ry", " 2 "), S::Damaged,
                reasons::LoneCarriageReturn(21)),
      FromBytes("CrCrLfEndingMemo1", WithLine(Head() + row, 12, "a\r"), S::Damaged,
                reasons::LoneCarriageReturn(12)),
      FromBytes("CrWithoutLfAtTheEndOfTheFile", WithoutLastLineEnd(Head() + row) + "\r", S::Damaged,
                reasons::LoneCarriageReturn(19)),
      FromBytes("BrokenDoubleByteAtTheEndOfMemo1", WithLine(Head() + row, 12, Cp(u"漢") + "\x8a"),
                S::Damaged, reasons::NotCodePage932(12)),
      FromBytes("BrokenDoubleByteAtTheEndOfAValueLine", Head() + Row(u"a", u"b", " 12\x8a"),
                S::Damaged, reasons::NotCodePage932(14)),
      FromBytes("BrokenDoubleByteAtTheEndOfTheFile", WithoutLastLineEnd(Head() + row) + "\x8a",
                S::Damaged, reasons::NotCodePage932(19)),
      FromBytes("BrokenDoubleByteAtTheEndOfLine1", header.substr(0, 8) + "\x82", S::NotASheetFile,
                kNotASheet),
  };
}

std::filesystem::path PathOf(const RefusedFile& c, const ScratchFolder& folder) {
  // The fixture name decides, not the bytes: ZeroBytes has no bytes either and must still be
  // written, as an empty file.
  if (!c.fixture.empty()) return Fixture(c.fixture);
  // One name serves for all cases, so a second case put into the same folder replaces the first.
  const auto path = folder / "refused.123";
  WriteBytes(path, c.bytes);
  return path;
}

}  // namespace zabuki::test
