// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "tests/support/Failure.h"

namespace zabuki::test {

void Fail(std::string_view what, const std::source_location& where) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
}

}  // namespace zabuki::test
