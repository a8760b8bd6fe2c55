// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Failure.h"
#include "tests/support/Skips.h"

namespace zabuki::test {

void Fail(std::string_view what, const std::source_location& where) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
}

namespace {

// Under ZABUKI_REQUIRE_ALL=1, a test that ended skipped for a reason the list does not allow
// fails with that reason. The failure is added while the test is still the current one, before
// the printer (which hears of a test's end after this listener) reports it.
class SkipsFail : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const ::testing::TestResult& result = *info.result();
    if (!result.Skipped() || !RequireAll()) return;
    for (int i = 0; i < result.total_part_count(); ++i) {
      const ::testing::TestPartResult& part = result.GetTestPartResult(i);
      if (!part.skipped()) continue;
      // GoogleTest puts "Skipped" and a line feed before the reason a test gives.
      std::string reason = part.message();
      if (reason.starts_with("Skipped\n")) reason.erase(0, 8);
      if (!WhySkipIsAllowed(reason).empty()) continue;
      ADD_FAILURE_AT(part.file_name() ? part.file_name() : "", part.line_number())
          << "skipped, and ZABUKI_REQUIRE_ALL=1 allows no such skip: " << reason;
    }
  }
};

// Every GoogleTest program links this file, its own main() or not.
const bool kSkipsFail = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
  return true;
}();

}  // namespace
}  // namespace zabuki::test
