// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The reasons a sheet file is refused or cannot be written, as the window and the tool show them.
// Lines are numbered from 1 as in the file; rows as in the grid.

#include <cstddef>
#include <string>
#include <string_view>

namespace zabuki::reasons {

// "ファイルの3行目": the line of a file that a reason names, the CSV reader's reasons too.
std::u16string FileLine(int line);

// Reading.
std::u16string EndsInHead(int missingLine);
std::u16string EndsInRow(int row, int missingLine);
std::u16string TooManyRows(int firstLineOfExtraRow);
std::u16string NotCodePage932(int line);
std::u16string LoneCarriageReturn(int line);
std::u16string LineTooLong(int line, std::size_t limitBytes);
std::u16string FileTooLarge(std::size_t limitBytes);
std::u16string NoCodePage932Converter();
std::u16string OutOfMemoryReading();
std::u16string NotARegularFile(std::u16string_view kind);  // kind: "フォルダー", …
std::u16string CannotOpen(std::u16string_view systemText);
std::u16string CannotRead(std::u16string_view systemText);

// Writing. The field is named as the user sees it: "メモ" for the sheet memo, "3行目のﾒﾓ1",
// "3行目の予備2".
std::u16string FieldName(int row, std::u16string_view field);
std::u16string HoldsLineBreak(std::u16string_view fieldName);
std::u16string CannotEncode(std::u16string_view fieldName, char32_t codePoint);
std::u16string FieldTooLong(std::u16string_view fieldName, std::size_t limitBytes);
std::u16string SheetTooLarge(std::size_t limitBytes);
std::u16string OutOfMemoryWriting();
std::u16string CannotSaveOver(std::u16string_view kind);  // an existing target that is no file
std::u16string LinkWithoutTarget();
std::u16string CannotKeepPermissions(std::u16string_view systemText);
std::u16string NotDurable(std::u16string_view systemText);
std::u16string CannotCreateTemporary(std::u16string_view systemText);
std::u16string CannotWrite(std::u16string_view systemText);
std::u16string CannotReplace(std::u16string_view systemText);

// The system's own text for one of its error codes: an errno value, or on Windows a
// GetLastError() code (FileAccessPosix.cpp, FileAccessWin32.cpp).
std::u16string SystemText(int systemError);

}  // namespace zabuki::reasons
