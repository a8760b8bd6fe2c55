// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A test that skips for want of a tool or a service passes as far as ctest can tell. Where
// ZABUKI_REQUIRE_ALL=1 is set (CI sets it), such a skip fails the test with its reason instead;
// only the skips named in Skips.cpp, right by design wherever they happen, stay skips. GoogleTest
// programs apply this to every GTEST_SKIP (FailureGTest.cpp); Qt Test programs skip through
// ZABUKI_QSKIP (QtSkip.h).

#include <string_view>

namespace zabuki::test {

// Whether ZABUKI_REQUIRE_ALL asks that nothing be skipped but what the list allows.
bool RequireAll();

// Why a skip with this reason is right by design, or empty when it is not on the list.
std::string_view WhySkipIsAllowed(std::string_view reason);

}  // namespace zabuki::test
