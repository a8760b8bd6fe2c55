// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// QSKIP for the Qt Test programs: under ZABUKI_REQUIRE_ALL=1 a skip that Skips.cpp does not
// allow fails the test function with its reason (Skips.h).

#include <QByteArray>
#include <QTest>

#include "tests/support/Skips.h"

#define ZABUKI_QSKIP(reason)                                                                 \
  do {                                                                                       \
    if (::zabuki::test::RequireAll() && ::zabuki::test::WhySkipIsAllowed(reason).empty()) {  \
      QTest::qFail(                                                                          \
          (QByteArray("skipped, and ZABUKI_REQUIRE_ALL=1 allows no such skip: ") + (reason)) \
              .constData(),                                                                  \
          __FILE__, __LINE__);                                                               \
      return;                                                                                \
    }                                                                                        \
    QSKIP(reason);                                                                           \
  } while (false)
