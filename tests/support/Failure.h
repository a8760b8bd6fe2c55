// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// How a helper fails the test that called it: the failure is that test's, with the caller's line,
// and the test program goes on with the next test. GoogleTest and Qt Test programs each link their
// own definition (FailureGTest.cpp, FailureQtTest.cpp).

#include <source_location>
#include <string_view>

namespace zabuki::test {

void Fail(std::string_view what,
          const std::source_location& where = std::source_location::current());

}  // namespace zabuki::test
