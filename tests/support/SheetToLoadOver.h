// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The sheet a test loads a file over: every part of it set, so that any change a refused file
// made would show.

#include <filesystem>

#include "core/SheetState.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::test {

// Rows 1 to 3, reserved texts "残り" in slots 1 to 4 (slot 4 beyond the rows), a title, a memo,
// a geometry and a sort direction.
SheetState SheetToLoadOver();

// A file loaded over SheetToLoadOver() as the window loads one (read, then taken over when it
// reads whole), and whether the sheet is still SheetToLoadOver() afterwards.
struct Loaded {
  ReadResult result;
  SheetState state;
  bool unchanged = false;
};
Loaded LoadOver(const std::filesystem::path& path);

}  // namespace zabuki::test
