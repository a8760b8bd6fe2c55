// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/UnixFiles.h"

namespace zabuki::test {

bool MakeFifo(const std::filesystem::path&) { return false; }

bool RunsAsRoot() { return false; }

bool GiveToNobody(const std::filesystem::path&) { return false; }

}  // namespace zabuki::test
