// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Files a load must refuse, each with the reason it must give: the broken fixtures of tests/data,
// a missing file, a folder, and hostile bytes written by the test. A refusal leaves the open sheet
// exactly as it was, whoever loads (the file layer, the window, the command line).

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"

namespace zabuki::test {

struct RefusedFile {
  std::string name;     // of the case, a test name
  std::string fixture;  // a file of tests/data ("." the folder itself); empty: `bytes`
  std::string bytes;    // the file's bytes, written by the test
  ReadStatus status;
  std::u16string reason;                  // the whole reason, when it is known exactly
  std::vector<std::u16string> reasonHas;  // parts the reason holds
};

void PrintTo(const RefusedFile& c, std::ostream* out);

std::vector<RefusedFile> RefusedFiles();

// Where the case's file is: the fixture, or its bytes written into the folder.
std::filesystem::path PathOf(const RefusedFile& c, const ScratchFolder& folder);

}  // namespace zabuki::test
