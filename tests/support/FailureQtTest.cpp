// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <QTest>
#include <string>

#include "tests/support/Failure.h"

namespace zabuki::test {

void Fail(std::string_view what, const std::source_location& where) {
  QTest::qFail(std::string(what).c_str(), where.file_name(), static_cast<int>(where.line()));
}

}  // namespace zabuki::test
