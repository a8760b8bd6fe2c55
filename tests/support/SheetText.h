// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Sheet file bytes built from readable text, line by line, for tests that write files.

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>

namespace zabuki::test {

// Code page 932 bytes of the text; text that has none fails the test and gives no bytes.
std::string Cp(std::u16string_view text,
               const std::source_location& where = std::source_location::current());
// One line of the file: the text's bytes and CR LF.
std::string Line(std::u16string_view text);
// Lines given as text, each ended by `end`.
std::string Lines(std::initializer_list<std::u16string_view> lines, std::string_view end = "\r\n");
// The 11 head lines of a good sheet with the given memo.
std::string Head(std::u16string_view memo = u"メモ");
// The 8 lines of a row; the value line is taken as raw bytes.
std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::string_view valueLine);
// The bytes with their line n (from 1) replaced by the given bytes.
std::string WithLine(std::string bytes, int n, std::string_view line);

bool Contains(std::u16string_view text, std::u16string_view part);

}  // namespace zabuki::test
